// The effect scripts that move textures on the effect's material: a flip-book of tiles and a
// steady scroll.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/FieldList.h"
#include "engine/bundles/Material.h"
#include "fx/PYR3_ShaderProperties.h"
#include "fx/ReusableFx.h"

namespace client {

// Shows the tiles of a sheet one after another (rows from the top), optionally blending towards
// the next tile in the shader.
class PYR3_UVAnimation : public ReusableFx {
 public:
  PYR3_UVAnimation() { RegisterType(); }

  int TilesX = 4;
  int TilesY = 4;
  int FPS = 30;
  bool IsLoop = true;
  bool IsReverse = false;
  bool IsInterpolateFrames = false;
  std::vector<PYR3_TextureShaderProperties> TextureNames{PYR3_TextureShaderProperties::_MainTex};

  void SetActive(bool active) override;
  void Tick(float delta) override;

  // The tile shown last (after any reversal), -1 before the first.
  int ShownFrame() const { return shownFrame_; }
  bool IsUpdating() const { return canUpdate_; }
  // (x, y) offset of a tile of the sheet.
  glm::vec2 FrameOffset(int frame) const;

  static void DeclareFields(engine::FieldList<PYR3_UVAnimation>& fields);
  static void RegisterType();

 protected:
  void OnEnable() override { SetActive(true); }
  void Start() override { SetActive(true); }
  void OnDisable() override { SetActive(false); }
  void Update() override;

 private:
  void Initialise();
  void ShowOnRenderer(bool on);
  void WriteScaleOffset(const glm::vec2& offset);

  bool isInitialized_ = false;
  bool canUpdate_ = false;
  std::shared_ptr<engine::Material> material_;
  int totalFrames_ = 1;
  glm::vec2 frameSize_{1.0f};
  float startTime_ = 0.0f;
  int previousIndex_ = -1;
  int shownFrame_ = -1;
  float frameChangedAt_ = 0.0f;
};

// Scrolls one texture of the material by a speed; the offset carries over to the next play.
class PYR3_UVScroll : public ReusableFx {
 public:
  PYR3_UVScroll() { RegisterType(); }

  glm::vec2 UvScrollMultiplier{1.0f, 0.0f};
  PYR3_TextureShaderProperties TextureName = PYR3_TextureShaderProperties::_MainTex;

  void SetActive(bool active) override;
  void Tick(float delta) override;
  const glm::vec2& Offset() const { return offset_; }

  static void DeclareFields(engine::FieldList<PYR3_UVScroll>& fields);
  static void RegisterType();

 protected:
  void OnEnable() override { SetActive(true); }
  void Update() override;

 private:
  bool isInitialized_ = false;
  std::shared_ptr<engine::Material> material_;
  glm::vec2 offset_{0.0f};
};

}  // namespace client
