// The shader properties effect scripts may animate, as authored on effect templates: the property
// name is the value's name.
#pragma once

#include <string>
#include <string_view>

namespace client {

enum class PYR3_ShaderProperties : int {
  _TintColor = 0, _Cutoff = 1, _Color = 2, _EmissionColor = 3, _MaskPow = 4, _Cutout = 5, _Speed = 6, _BumpAmt = 7,
};

enum class PYR3_TextureShaderProperties : int {
  _MainTex = 0, _DistortTex = 1, _Mask = 2, _Cutout = 3, _CutoutTex = 4, _Bump = 5, _BumpTex = 6, _EmissionTex = 7,
};

// "" for a value outside the enumeration (a template authored against a newer client).
std::string_view PropertyName(PYR3_ShaderProperties property);
std::string_view PropertyName(PYR3_TextureShaderProperties property);
// The vector a texture's scale (x, y) and offset (z, w) are kept in: the name followed by "_ST".
std::string TextureScaleOffsetName(PYR3_TextureShaderProperties property);

}  // namespace client
