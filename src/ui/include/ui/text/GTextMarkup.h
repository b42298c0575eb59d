// The markup of the client's rich text, read apart from the widget so that a chat line from
// another player costs one pass over its bytes whatever it holds. "[e]<name>[-]" is an emoji,
// "[l]<content>[-]" a link; a match is the shortest run of at least one character up to the next
// "[-]", across line breaks, and markup does not nest. An opener that no "[-]" closes is plain
// text, as is everything after the last closer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/Rect.h"

namespace client {

struct GEmotionAsset;

struct GTextEmotionModel {
  int _TextIndex = 0;
  std::string _SpriteName;
  int _Size = 0;
  glm::vec3 _TextLowerLeftPosition{0.0f};
  glm::vec3 PosMin{0.0f};
  glm::vec3 PosMax{0.0f};

  // The atlas entry of `_SpriteName`, null when it is not a number or not in the atlas.
  const GEmotionAsset* GetEmotionAsset() const;
  glm::vec2 GetSizeVector2() const { return {static_cast<float>(_Size), static_cast<float>(_Size)}; }
  glm::vec3 GetSizeVector3() const { return {static_cast<float>(_Size), static_cast<float>(_Size), 0.0f}; }
};

struct GTextLinkModel {
  int _StartIndex = 0;
  int _EndIndex = 0;
  std::string _LinkText;
  std::vector<engine::ui::Rect> _Rects;

  void AddRect(const engine::ui::Rect& rect) { _Rects.push_back(rect); }
};

// The drawn text and the models of one translation.
struct GTextMarkup {
  std::vector<GTextEmotionModel> emoji;
  std::vector<GTextLinkModel> links;

  // Appends the drawn form of `text` to `out` (markup as the toolkit's rich-text tags, the quad
  // of an emoji sized from `fontSize` and `graphicScale`) and fills the models, in text order.
  // Indices count the UTF-16 code units of `out` from where it stood on entry.
  void Translate(std::string_view text, int fontSize, float graphicScale, std::string& out);
};

}  // namespace client
