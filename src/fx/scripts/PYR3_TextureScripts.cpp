/*
 * Drives texture scale and offset on an object's run-time material: one script steps through the
 * tiles of a sheet, the other slides a texture along. Both fetch the material on first activation
 * through RunTimeEffectMaterial, then write vectors with the scale in xy and the offset in zw as
 * they tick. Without a material both stay idle.
 */
#include "fx/PYR3_TextureScripts.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "fx/RunTimeMaterial.h"

namespace client {

namespace {
float Now(const engine::Component& c) { return c.GetEngine().GetTime().TimeSinceStart(); }
}  // namespace

// ---- PYR3_UVAnimation ----

void PYR3_UVAnimation::DeclareFields(engine::FieldList<PYR3_UVAnimation>& fields) {
  fields.Add("TilesX", &PYR3_UVAnimation::TilesX)
      .Add("TilesY", &PYR3_UVAnimation::TilesY)
      .Add("FPS", &PYR3_UVAnimation::FPS)
      .Add("IsLoop", &PYR3_UVAnimation::IsLoop)
      .Add("IsReverse", &PYR3_UVAnimation::IsReverse)
      .Add("IsInterpolateFrames", &PYR3_UVAnimation::IsInterpolateFrames)
      .Add<std::vector<int>>(
          "TextureNames",
          [](const PYR3_UVAnimation& a) {
            std::vector<int> names;
            for (PYR3_TextureShaderProperties name : a.TextureNames) names.push_back(static_cast<int>(name));
            return names;
          },
          [](PYR3_UVAnimation& a, const std::vector<int>& names) {
            a.TextureNames.clear();
            for (int name : names) {
              // A texture this client does not know is left out rather than written under "".
              if (name >= 0 && name <= static_cast<int>(PYR3_TextureShaderProperties::_EmissionTex)) {
                a.TextureNames.push_back(static_cast<PYR3_TextureShaderProperties>(name));
              }
            }
          });
}

void PYR3_UVAnimation::RegisterType() {
  static const bool registered =
      (ReusableFx::RegisterScript<PYR3_UVAnimation>("PYR3_UVAnimation"), true);
  (void)registered;
}

// Tiles run row by row from the top left, while v grows upwards, so row 0 starts at 1 minus the
// tile height. With 4 by 2 tiles, frame 5 is column 1, row 1 and gives (0.25, 0).
glm::vec2 PYR3_UVAnimation::FrameOffset(int frame) const {
  const int column = frame % TilesX;
  const int row = frame / TilesX;
  return {frameSize_.x * static_cast<float>(column), 1.0f - frameSize_.y - frameSize_.y * static_cast<float>(row)};
}

void PYR3_UVAnimation::Initialise() {
  isInitialized_ = true;
  material_ = RunTimeEffectMaterial(GetSceneObject());
  // A sheet without tiles is shown as one tile.
  TilesX = std::max(TilesX, 1);
  TilesY = std::max(TilesY, 1);
  // At least 1 after the clamping above, which keeps the modulo in Tick from dividing by zero.
  totalFrames_ = TilesX * TilesY;
  frameSize_ = {1.0f / static_cast<float>(TilesX), 1.0f / static_cast<float>(TilesY)};
  WriteScaleOffset({0.0f, 0.0f});
}

void PYR3_UVAnimation::WriteScaleOffset(const glm::vec2& offset) {
  if (material_ == nullptr) return;
  for (PYR3_TextureShaderProperties texture : TextureNames) {
    material_->SetVector(TextureScaleOffsetName(texture), {frameSize_.x, frameSize_.y, offset.x, offset.y});
  }
}

void PYR3_UVAnimation::ShowOnRenderer(bool on) {
  // The projector is touched only when the object has no mesh renderer.
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(on);
  else if (auto* projector = GetComponent<engine::Projector>()) projector->SetEnabled(on);
}

void PYR3_UVAnimation::SetActive(bool active) {
  if (active) {
    if (!isInitialized_) Initialise();
    startTime_ = frameChangedAt_ = Now(*this);
    // Lower than the first index, so the first tick counts as a frame change and is not taken for
    // the end of a cycle.
    previousIndex_ = -1;
    canUpdate_ = material_ != nullptr;
  }
  ShowOnRenderer(active);
  ReusableFx::SetActive(active);
}

void PYR3_UVAnimation::Update() { Tick(GetEngine().GetTime().DeltaTime()); }

// The delta is ignored: the frame follows from the time since activation, so a slow frame skips
// tiles instead of delaying the cycle.
void PYR3_UVAnimation::Tick(float) {
  if (!canUpdate_) return;
  const float now = Now(*this);
  // With FPS 10 and 8 tiles, 0.95 s after activation gives floor(9.5) % 8 = 1, the second tile of
  // the second cycle.
  const int index = static_cast<int>(std::floor((now - startTime_) * static_cast<float>(FPS))) % totalFrames_;
  // A falling index means the modulo has wrapped, which is how the end of a single cycle is
  // noticed.
  if (!IsLoop && index < previousIndex_) {
    canUpdate_ = false;  // one cycle shown: the last tile stays
    return;
  }
  if (index != previousIndex_) frameChangedAt_ = now;
  previousIndex_ = index;
  shownFrame_ = IsReverse ? totalFrames_ - 1 - index : index;
  WriteScaleOffset(FrameOffset(shownFrame_));
  if (!IsInterpolateFrames) return;
  // The last tile blends into itself, not into the first one, even when looping.
  int next = index + 1 < totalFrames_ ? index + 1 : index;
  if (IsReverse) next = totalFrames_ - 1 - next;
  const glm::vec2 nextOffset = FrameOffset(next);
  material_->SetVector("_Tex_NextFrame", {frameSize_.x, frameSize_.y, nextOffset.x, nextOffset.y});
  // The share of the current tile's time already used: at 10 FPS, 0.05 s after the change gives
  // 0.5.
  material_->SetFloat("InterpolationValue",
                      std::clamp((now - frameChangedAt_) * static_cast<float>(FPS), 0.0f, 1.0f));
}

// ---- PYR3_UVScroll ----

void PYR3_UVScroll::DeclareFields(engine::FieldList<PYR3_UVScroll>& fields) {
  fields.Add("UvScrollMultiplier", &PYR3_UVScroll::UvScrollMultiplier)
      .Add<int>(
          "TextureName", [](const PYR3_UVScroll& s) { return static_cast<int>(s.TextureName); },
          [](PYR3_UVScroll& s, const int& v) { s.TextureName = static_cast<PYR3_TextureShaderProperties>(v); });
}

void PYR3_UVScroll::RegisterType() {
  static const bool registered =
      (ReusableFx::RegisterScript<PYR3_UVScroll>("PYR3_UVScroll"), true);
  (void)registered;
}

void PYR3_UVScroll::SetActive(bool active) {
  // Only the material lookup belongs to the first activation. The offset is kept, so a replay
  // scrolls on from where it stopped.
  if (active && !isInitialized_) {
    isInitialized_ = true;
    material_ = RunTimeEffectMaterial(GetSceneObject());
  }
  ReusableFx::SetActive(active);
}

void PYR3_UVScroll::Update() { Tick(GetEngine().GetTime().DeltaTime()); }

void PYR3_UVScroll::Tick(float delta) {
  if (material_ == nullptr) return;
  offset_ += UvScrollMultiplier * delta;
  const std::string name = TextureScaleOffsetName(TextureName);
  // Only zw is replaced below, so the tiling already on the material survives; a property without
  // a value counts as scale 1.
  const glm::vec4 current = material_->GetVector(name).value_or(glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));
  material_->SetVector(name, {current.x, current.y, offset_.x, offset_.y});
}

}  // namespace client
