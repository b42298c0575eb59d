// What a look sets on a post-process chain: the switches and parameters of the passes, the bloom
// values and the two colour-grading image effects. The graphics layer's chain exposes one of these
// for the blender to write (WorldServices::postProcessLook); the chain draws from it.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace client {

// The values of the chain's two colour-grading image effects (Tintwork's), as a look sets them.
// Brightness, contrast and gamma; off (skipped by the chain) while it changes nothing.
struct BrightnessContrastGammaValues {
  float Brightness = 0.0f;
  float Contrast = 0.0f;
  float Gamma = 1.0f;
  bool CanTurnOff() const { return Brightness == 0.0f && Contrast == 0.0f && Gamma == 1.0f; }
};

struct ShadowsMidtonesHighlightsValues {
  glm::vec4 Shadows{1.0f, 1.0f, 1.0f, 0.5f};
  glm::vec4 Midtones{1.0f, 1.0f, 1.0f, 0.5f};
  glm::vec4 Highlights{1.0f, 1.0f, 1.0f, 0.5f};
  float Amount = 1.0f;
  bool CanTurnOff() const { return Amount <= 0.0f; }
};

struct BloomHDValues {
  float Threshold = 2.0f;
  float Intensity = 1.0f;
  float Radius = 0.5f;
  int Iteration = 8;
  float SoftKneeA = 0.0f;
  bool WithFlicker = false;
};

struct PostProcessLook {
  bool EnableFog = false;
  glm::vec4 fog_color{1.0f};
  glm::vec4 fog_paramter{0.0f};
  bool EnableHsvAdjust = false;
  glm::vec3 hsv_adjust_paramters{0.0f};
  bool EnableDepthOfField = false;
  glm::vec3 depthoffield_paramter{0.0f};
  glm::vec3 brightness_contrast_paramters{0.0f};
  bool EnableSpecialVision = false;
  glm::vec2 special_vision_paramters{0.0f};
  bool EnableBloomHD = false;
  BloomHDValues BloomHDComp;
  BrightnessContrastGammaValues BCGammaComp;
  ShadowsMidtonesHighlightsValues SMHComp;
};

}  // namespace client
