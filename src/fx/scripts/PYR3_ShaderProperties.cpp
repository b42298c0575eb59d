/*
 * Turns shader property enumerators into the names a material is addressed by, using each
 * enumerator's number as an index into a fixed table, so a table must keep the order of its
 * enumeration.
 */
#include "fx/PYR3_ShaderProperties.h"

#include <array>

namespace client {

std::string_view PropertyName(PYR3_ShaderProperties property) {
  static constexpr std::array<std::string_view, 8> kNames = {"_TintColor", "_Cutoff", "_Color", "_EmissionColor",
                                                             "_MaskPow", "_Cutout", "_Speed", "_BumpAmt"};
  const auto i = static_cast<size_t>(property);
  // A negative number turns into a huge size_t and fails the same bound check, giving an empty
  // name.
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::string_view PropertyName(PYR3_TextureShaderProperties property) {
  static constexpr std::array<std::string_view, 8> kNames = {"_MainTex", "_DistortTex", "_Mask", "_Cutout",
                                                             "_CutoutTex", "_Bump", "_BumpTex", "_EmissionTex"};
  const auto i = static_cast<size_t>(property);
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::string TextureScaleOffsetName(PYR3_TextureShaderProperties property) {
  return std::string(PropertyName(property)) + "_ST";
}

}  // namespace client
