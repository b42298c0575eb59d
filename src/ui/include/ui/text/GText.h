// The client's text widget: ordinary text with two markups the scripts write into chat, mail,
// quest and item texts. "[e]<id>[-]" (or "[e]E_<id>[-]") leaves an inline space over which the
// child board draws that emoji from the atlas; "[l]<text>[-]" (or "[l]#RRGGBB <text>[-]") draws a
// coloured link whose rectangles are kept, so a tap reports which link it hit (1-based, 0 for
// none). Indices count UTF-16 code units of the drawn text, four vertices each, as the generator
// lays them out.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/bundles/Texture2D.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "ui/text/GTextMarkup.h"

namespace client {

// Draws the emoji of its text over the spaces the text left for them.
class GTextGraphicBoard : public engine::ui::MaskableGraphic {
 public:
  void SetVertexData(const std::vector<GTextEmotionModel>& models);
  const std::vector<GTextEmotionModel>& Models() const { return _Models; }
  // The atlas texture, or the white texture when the atlas or its texture is missing.
  std::shared_ptr<const engine::Texture2D> MainTexture() const;

 protected:
  void OnPopulateMesh(engine::ui::VertexHelper& vh) override;

 private:
  std::vector<GTextEmotionModel> _Models;
};

class GText : public engine::ui::Text, public engine::ui::PointerClickHandler {
 public:
  static constexpr const char* ID_EMOTION = "e";
  static constexpr const char* ID_LINK = "l";
  static constexpr const char* TEXT_QUAD = "<quad name={0} size={1} width={2} />";

  using OnGTextClick = std::function<void(int textId, int linkId)>;
  OnGTextClick OnClick;
  glm::vec3 GraphicOffset{0.0f};
  float GraphicScale = 1.25f;

  const std::string& OriginText() const { return _OriginText; }
  const std::string& BuildText() const;
  int TextID() const { return _TextID; }
  void SetTextID(int id) { _TextID = id; }
  const std::vector<GTextEmotionModel>& GraphicItemModels() const;
  const std::vector<GTextLinkModel>& TextLinkModels() const;
  GTextGraphicBoard* GraphicBoard() const { return _GraphicBoard.Get(); }

  // Stretches the emoji board over the text again, with the text's pivot.
  void FormatBoard();
  void OnPointerClick(engine::ui::PointerEventData& eventData) override;

  static void DeclareFields(engine::FieldList<GText>& fields);

 protected:
  void Awake() override;
  void OnPopulateMesh(engine::ui::VertexHelper& vh) override;
  const std::string& TextToGenerate() const override { return BuildText(); }

 private:
  // Rebuilds the drawn text and the models when the text, its size or the emoji scale changed.
  void Translate() const;
  // Moves the emoji quads of the text; answers how many emoji got quads (the first ones).
  std::size_t PlaceEmoji(engine::ui::VertexHelper& vh);
  void MeasureLinks(const engine::ui::VertexHelper& vh);

  mutable std::vector<GTextEmotionModel> _GraphicItemModels;
  mutable std::vector<GTextLinkModel> _TextLinkModels;
  engine::Handle<GTextGraphicBoard> _GraphicBoard;
  mutable std::string _OriginText;
  mutable std::string _BuildText;
  int _TextID = 0;
  mutable bool translated_ = false;
  mutable int translatedSize_ = 0;
  mutable float translatedScale_ = 0.0f;
};

}  // namespace client
