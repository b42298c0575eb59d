// Hue, saturation and brightness of effect colours, for the gradients that recolour a whole effect
// to one hue (an element's colour on a shared effect) while keeping its light and dark parts.
#pragma once

#include <glm/vec4.hpp>

namespace client {

struct HSBColor {
  float H = 0.0f;  // 0..1 (degrees / 360)
  float S = 0.0f;
  float B = 0.0f;
  float A = 1.0f;
};

class PYR3_ColorHelper {
 public:
  static HSBColor ColorToHSV(const glm::vec4& color);
  static glm::vec4 HSVToColor(const HSBColor& hsb);
  // The colour with its hue replaced; colours brighter than 1 (HDR) keep their brightness.
  static glm::vec4 ConvertRGBColorByHUE(const glm::vec4& color, float hue);
};

}  // namespace client
