// The two number shapes of the update screens: a whole number and one decimal, each rounded half
// away from zero, as the screens' texts were authored.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace client::numbertext {

inline std::string Whole(double value) { return std::to_string(std::llround(value)); }

inline std::string OneDecimal(double value) {
  const double tenths = std::round(value * 10.0);
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
  return text;
}

}  // namespace client::numbertext
