// The image widgets of the panels: an image that mirrors half or a quarter of a symmetrical
// picture (or covers its rectangle keeping the picture's aspect), a raw image with rounded
// corners, a set of sprites shown one at a time by index or name, and that set played as a frame
// animation on game time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/bundles/Sprite.h"
#include "engine/bundles/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/VertexHelper.h"
#include "ui/GNewUIBase.h"

namespace client {

enum class UVFillMethod { SymmetryLR = 0, SymmetryUD = 1, SymmetryLRUD = 2, Contain = 3, None = 4 };

class GImage : public engine::ui::Image {
 public:
  UVFillMethod uvFillMethod() const { return m_UvFillMethod; }
  // Takes effect at the next rebuild: callers usually set several things at once.
  void set_uvFillMethod(UVFillMethod method) { m_UvFillMethod = method; }

  // The mirrored layouts draw the sprite twice (or four times) across, so the native size doubles
  // on those axes.
  void SetNativeSize();
  // (x0, y0, x1, y1) of the sprite's opaque part inside the rectangle.
  glm::vec4 GetDrawingDimensions(bool shouldPreserveAspect) const;

  static void AddQuad(engine::ui::VertexHelper& vh, glm::vec2 min, glm::vec2 max, const glm::vec4& color, glm::vec2 uvMin,
                      glm::vec2 uvMax);
  static void DeclareFields(engine::FieldList<GImage>& fields);

  UVFillMethod m_UvFillMethod = UVFillMethod::SymmetryLR;

 protected:
  void OnPopulateMesh(engine::ui::VertexHelper& vh) override;

 private:
  void BuildOwnLayout(engine::ui::VertexHelper& vh) const;
};

class GRawImage : public engine::ui::RawImage {
 public:
  float Radius = 10.0f;
  int TriangleNum = 6;

  // A vertex at `position` whose texture coordinate follows its place in the rectangle.
  static void AddVert(glm::vec2 position, float width, float height, engine::ui::VertexHelper& vh,
                      engine::ui::UIVertex vertex);
  static std::vector<glm::vec2> GetTextureUVS(const std::vector<glm::vec2>& points, float width, float height);
  static void DeclareFields(engine::FieldList<GRawImage>& fields);

 protected:
  void OnPopulateMesh(engine::ui::VertexHelper& vh) override;
};

// Sprites listed for lookup by name, as a data asset of the panels.
struct GAtlas {
  std::shared_ptr<const engine::Texture2D> Tex;
  std::vector<std::shared_ptr<const engine::Sprite>> SpriteList;

  std::shared_ptr<const engine::Sprite> FindSprite(const std::string& name) const;
};

class GImageGroup : public GBase {
 public:
  std::shared_ptr<const GAtlas> Atlas;
  std::vector<std::shared_ptr<const engine::Sprite>> _Sprites;
  bool UseNativeSize = false;

  // A string names the sprite to show; other data leaves the group as it is.
  void SetData(std::any data) override;
  void SetImage(const std::string& name);
  void SetImageIndex(int index);
  std::shared_ptr<const engine::Sprite> GetSprite(int index) const;
  std::shared_ptr<const engine::Sprite> GetSprite(const std::string& name) const;
  void ApplySprite(const std::shared_ptr<const engine::Sprite>& sprite);

  static void DeclareFields(engine::FieldList<GImageGroup>& fields);

 private:
  engine::Handle<engine::ui::Image> _Image;
};

class GImageGroupPlayer : public GBase {
 public:
  bool TicksEachFrame() const override { return true; }

  bool IsLoop = false;
  int _FrameSpeed = 7;
  int _MaxCount = 0;

  void Play(std::function<void()> onComplete);
  void Stop();
  void ResetAnimation();
  bool IsPlaying() const { return _IsPlaying; }

  static void DeclareFields(engine::FieldList<GImageGroupPlayer>& fields);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Show(int frame);

  engine::Handle<GImageGroup> _Group;
  bool _IsPlaying = false;
  std::function<void()> _OnComplete;
  double _StartTime = 0.0;
};

}  // namespace client
