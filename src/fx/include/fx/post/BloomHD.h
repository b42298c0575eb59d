// The chain's bloom: a camera component of its own on the chain's object, with the parameters the
// weather blender sets. A bright pass at a fraction of the screen size, a pyramid of halved levels
// down and back up, a blend and a final composite onto the frame; every work target is a temporary
// one, released in the same render. While enabled it switches its camera's high dynamic range on.
#pragma once

#include <array>
#include <memory>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/bundles/Material.h"
#include "engine/render/RenderTexture.h"

namespace client::PostProcess {

// Shader pass numbers of the bloom shader.
enum class BloomHDPass : int { Bright = 0, BrightWithFlicker = 1, Downsample = 2, DownsampleWithFlicker = 3,
                               Upsample = 4, Blend = 5, Final = 6 };

class BloomHD final : public engine::Component {
 public:
  static constexpr const char* kShaderName = "Hidden/PostProcessing/BloomHD";
  static constexpr size_t kMaxLevels = 16;

  BloomHD();
  bool TicksEachFrame() const override { return false; }

  float Threshold = 1.2f;  // in gamma space
  float Intensity = 1.0f;
  float Radius = 0.5f;
  int Iteration = 8;
  float SoftKneeA = 0.0f;
  bool WithFlicker = false;

  std::shared_ptr<engine::Material> _material;
  std::array<engine::RenderTexture*, kMaxLevels> rtCache{};
  std::array<engine::RenderTexture*, kMaxLevels> rtCache1{};
  int _Level = 1;
  int _Iteration = 8;
  // The simple bloom of mobile platforms: its resolution shift, and its level cap (also the level
  // count outside the game world there).
  static inline int _LEVEL = 2;
  static inline int _ITERATION = 4;

  // The work size and level count for this frame, from the quality setting and the platform.
  void UpdateParams();
  void Render(engine::RenderTexture& src, engine::RenderTexture& dest);
  // The down-sampling levels the last render made.
  int LastLevelCount() const { return lastLevels_; }

  void OnEnable() override;
  void OnDisable() override;

  static void DeclareFields(engine::FieldList<BloomHD>& fields);
  static void RegisterType();

 private:
  void SwitchCameraHDR(bool on);

  int _ThresholdId;
  int _CurveId;
  int _UpSampleScaleId;
  int _IntensityId;
  int _BloomTexId;
  int lastLevels_ = 0;
};

}  // namespace client::PostProcess
