/*
 * Converts colours between RGB and hue, saturation and brightness, with hue running from 0 to 1,
 * and uses the round trip to give a colour a new hue while keeping its brightness and alpha.
 */
#include "fx/PYR3_ColorHelper.h"

#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>

namespace client {

namespace {
constexpr float kEqual = 0.0001f;
}

HSBColor PYR3_ColorHelper::ColorToHSV(const glm::vec4& color) {
  const float r = color.r, g = color.g, b = color.b;
  const float high = std::max({r, g, b});
  const float low = std::min({r, g, b});
  const float range = high - low;
  HSBColor hsb;
  hsb.A = color.a;
  hsb.B = high;
  if (high <= kEqual || range <= kEqual) return hsb;  // grey: no hue, no saturation
  hsb.S = range / high;
  float h;
  if (std::abs(high - r) < kEqual) h = (g - b) / range;
  else if (std::abs(high - g) < kEqual) h = 2.0f + (b - r) / range;
  else h = 4.0f + (r - g) / range;
  h /= 6.0f;
  // When red is highest and blue exceeds green the hue comes out negative; adding a turn brings it
  // into 0 to 1. (1, 0, 0.5) gives -0.083, then 0.917.
  if (h < 0.0f) h += 1.0f;
  hsb.H = h;
  return hsb;
}

glm::vec4 PYR3_ColorHelper::HSVToColor(const HSBColor& hsb) {
  const float v = hsb.B;
  if (hsb.S <= 0.0f) return {v, v, v, hsb.A};
  // Only the fraction of the hue counts, so 1.25 and -0.75 both act as 0.25, which is sector 1
  // with f = 0.5.
  const float h = (hsb.H - std::floor(hsb.H)) * 6.0f;
  const int sector = static_cast<int>(std::floor(h)) % 6;
  const float f = h - std::floor(h);
  const float p = v * (1.0f - hsb.S);
  const float q = v * (1.0f - hsb.S * f);
  const float t = v * (1.0f - hsb.S * (1.0f - f));
  switch (sector) {
    case 0: return {v, t, p, hsb.A};
    case 1: return {q, v, p, hsb.A};
    case 2: return {p, v, t, hsb.A};
    case 3: return {p, q, v, hsb.A};
    case 4: return {t, p, v, hsb.A};
    default: return {v, p, q, hsb.A};
  }
}

glm::vec4 PYR3_ColorHelper::ConvertRGBColorByHUE(const glm::vec4& color, float hue) {
  // Scaling by the brightest channel makes the fixed tolerances of ColorToHSV relative to the
  // colour's brightness, and the result is scaled back afterwards. The floor keeps black from
  // dividing by zero.
  const float k = std::max(ColorToHSV(color).B, 0.0001f);
  HSBColor hsb = ColorToHSV(glm::vec4(glm::vec3(color) / k, color.a));
  hsb.H = hue;
  glm::vec4 result = HSVToColor(hsb);
  result = glm::vec4(glm::vec3(result) * k, color.a);
  return result;
}

}  // namespace client
