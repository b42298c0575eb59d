// The shader-name rules of the census. The names are those of the shaders as the game's
// materials name them; every test is an exact, case-sensitive match.
#include <algorithm>
#include <array>
#include <string_view>

#include "datacheck/ShaderResourceCheck.h"

namespace client {

namespace {

// N is deduced from the table passed in, so one helper serves tables of different lengths. The
// length written in a table's type has to equal its number of names: a longer one leaves empty
// views at the end, and an empty shader name would then match them.
template <size_t N>
bool Listed(const std::array<std::string_view, N>& names, const std::string& shader) {
  // The scan is linear and compares whole strings, so a name that merely starts with a listed one
  // does not match. "Tessmark/PYR3/WaterSplash" and "Tessmark/PYR3/WaterSplashTex" therefore need
  // an entry apiece.
  return std::find(names.begin(), names.end(), shader) != names.end();
}

// Common tail of the rules below: the caller decides the match and picks the list, and the same
// answer comes back as the result. The list is taken by reference because the entry must land in
// the checker's own member.
bool Record(bool matches, std::vector<ShaderResourceCheck::CUsedShaderEntry>& list, const std::string& shader,
            const std::string& mat, const std::string& go, const std::string& prefab) {
  // There is no test for duplicates. A shader met on three objects gives three entries, which
  // differ in material, object or prefab, so every place of use can be found from the list.
  if (matches) list.push_back({shader, mat, go, prefab});
  return matches;
}

// Shaders that read the screen behind them; the game's devices cannot afford the grab.
constexpr std::array<std::string_view, 11> kGrabPassShaders = {
    "NEREA/Camera Effects/Under Water",
    "NEREA/Camera Effects/Wet Lens",
    "NEREA/Desktop and Web/Double-Sided/Double-Textured",
    "NEREA/Desktop and Web/Double-Sided/Single-Textured",
    "NEREA/Desktop and Web/Double-Sided/Triple-Textured Bumpy",
    "NEREA/Desktop and Web/One-Sided/Double-Textured",
    "NEREA/Desktop and Web/Double-Sided/River",
    "NEREA/Desktop and Web/One-Sided/Single-Textured",
    "Tessmark/PYR3/Decal/Ice",
    "Tessmark/PYR3/WaterSplash",
    "Tessmark/PYR3/WaterSplashTex",
};

// Distortion belongs to the lowest detail level of an effect only.
constexpr std::array<std::string_view, 4> kDistortionShaders = {
    "Tessmark/PYR3/DistortionParticles",
    "Tessmark/PYR3/DistortionParticlesAdditive",
    "Tessmark/PYR3/Ice",
    "Qelvo/displacement/screen",
};

// Shaders that need the camera's depth texture.
constexpr std::array<std::string_view, 8> kDepthTextureShaders = {
    "NEREA/Desktop and Web/Double-Sided/Double-Textured",
    "NEREA/Desktop and Web/One-Sided/Double-Textured",
    "NEREA/Desktop and Web/Double-Sided/River",
    "NEREA/Desktop and Web/One-Sided/Single-Textured",
    "Hidden/Tintwork/Bilateral Gaussian Blur",
    "ElumPP/DepthOfField",
    "ElumPP/Fog",
    "Elum/FoamyBiColor",
};

// Shaders that are not in the Output folder, so no bundle carries them.
constexpr std::array<std::string_view, 5> kNoOutputShaders = {
    "Environment/Env_fadeoutrim",
    "Character/Character_NPC_vip_old",
    "Character/Character_Heroic_Female",
    "Hidden/InternalErrorShader",
    "Toony/DiffuseAnisoOutline",
};

// Looked up by CheckShader_Clip. Letter case counts here: one entry begins with "ELUM/" while its
// neighbours begin with "Elum/", and changing either spelling alters what is matched.
// "NEREA/Camera Effects/Wet Lens" also stands in the grab-pass table, so one material can be
// recorded under both rules.
constexpr std::array<std::string_view, 34> kClipShaders = {
    "NEREA/Camera Effects/Wet Lens",
    "BuildinShader/Legacy Shaders/Transparent/Cutout/VertexLit",
    "BuildinShader/Hidden/Nature/Tree Soft Occlusion Leaves Rendertex",
    "Character/Character_Heroic",
    "Character/Character_Heroic_Creat",
    "Character/Character_Heroic_Face",
    "Character/Character_Heroic_Face_Female",
    "Character/Character_Heroic_Face_Creat",
    "Character/Character_Heroic_Face2",
    "Character/Character_Heroic_Face3",
    "Character/Character_Heroic_Fashion",
    "Character/Character_Heroic_Fashion_Transparent",
    "Character/Character_Heroic_withFX",
    "Character/Character_Heroic_Hair",
    "Character/Character_Heroic_Hair_Creat",
    "Character/Character_Heroic_Hair_test",
    "Character/Character_Heroic_Hair_test_strandSP",
    "Character/Character_Heroic_WeaponWing",
    "Character/Character_Heroic_Weapon_Creat",
    "Character/Character_Heroic2",
    "Character/Character_Heroic3",
    "Character/Character_NPC",
    "Character/Character_NPC_vip",
    "Character/CharacterHair",
    "Environment/Env_Dstveiw_TransparentCutout",
    "Environment/FX_Water_Distortadd_masked",
    "Elum/MobileCamtrans",
    "Elum/MobileCamtransOpaque",
    "Elum/MobileDiffuseBumpEnvMapTwoSide",
    "Elum/MobileDiffuseBumpTwoSide",
    "ELUM/Environment/MobileDiffuseTwoSide",
    "Elum/MobileDiffuseTwoSideWithEmission",
    "Elum/MobileDiffuseTwoSideWithEmissionVertexAnim",
    "Elum/MobileDiffuseTwoSideVertexAnim",
};

}  // namespace

// The same name is in kNoOutputShaders, so a material with this shader is also recorded by
// CheckShader_NoOutput when both rules are run on it. The rules do not exclude one another.
bool ShaderResourceCheck::CheckShader_InternalError(const std::string& shader, const std::string& mat,
                                                    const std::string& go, const std::string& prefab) {
  return Record(shader == "Hidden/InternalErrorShader", _UsedShaders_InternalError, shader, mat, go, prefab);
}

// Just the bare name counts. A longer name such as "Standard (Specular setup)" returns false and
// leaves the list as it was.
bool ShaderResourceCheck::CheckShader_Standard(const std::string& shader, const std::string& mat,
                                               const std::string& go, const std::string& prefab) {
  return Record(shader == "Standard", _UsedShaders_Standard, shader, mat, go, prefab);
}

// Four of the names, the two Double-Textured ones, River and the One-Sided Single-Textured one,
// also need the depth texture. A caller that stops at the first true result would lose their entry
// in the depth list.
bool ShaderResourceCheck::CheckShader_NoUsed_GrabPass(const std::string& shader, const std::string& mat,
                                                      const std::string& go, const std::string& prefab) {
  return Record(Listed(kGrabPassShaders, shader), _UsedShaders_NoUsedGrabPass, shader, mat, go, prefab);
}

// The one rule here that looks at the material's keywords as well as the shader name.
bool ShaderResourceCheck::CheckShader_TessmarkParticle(const std::string& shader, const std::string& mat,
                                                       const std::string& go, const std::string& prefab,
                                                       const Keywords& keywords) {
  // Both conditions must hold: the particle shader without FrameBlend_ON is neither recorded nor
  // reported as a match. The name is compared first, so keywords are not searched for other
  // shaders.
  const bool matches = shader == "Tessmark/PYR3/Particle" && ContainsKeyword(keywords, "FrameBlend_ON");
  return Record(matches, _UsedShaders_TessmarkParticle, shader, mat, go, prefab);
}

// The flag chooses the list and has no influence on the result. A distortion shader returns true
// at either level, so a caller that wants to treat the levels differently has to look at isL3 or
// at the lists itself.
bool ShaderResourceCheck::CheckShader_Distortion(const std::string& shader, const std::string& mat,
                                                 const std::string& go, const std::string& prefab, bool isL3) {
  // Both arms are members of the same type, so the conditional yields the member itself and not a
  // copy, and Record's entry stays in it. "Tessmark/PYR3/Ice" matches here, whereas
  // "Tessmark/PYR3/Decal/Ice" belongs to the grab-pass table.
  return Record(Listed(kDistortionShaders, shader), isL3 ? _UsedShaders_Distortion_L3 : _UsedShaders_Distortion_NoL3,
                shader, mat, go, prefab);
}

// Independent of the grab-pass rule although the tables overlap: River, for example, yields an
// entry in both lists when both checks are called.
bool ShaderResourceCheck::CheckShader_DepthTexture(const std::string& shader, const std::string& mat,
                                                   const std::string& go, const std::string& prefab) {
  return Record(Listed(kDepthTextureShaders, shader), _UsedShaders_DepthTexture, shader, mat, go, prefab);
}

// Tests a single name directly, so it needs no table; a second shader for this rule would call for
// one and for Listed.
bool ShaderResourceCheck::CheckShader_CutoutBorder(const std::string& shader, const std::string& mat,
                                                   const std::string& go, const std::string& prefab) {
  return Record(shader == "Tessmark/PYR3/CutoutBorder", _UsedShaders_CutoutBorder, shader, mat, go, prefab);
}

// Near names are kept apart by the exact match: "Character/Character_NPC_vip_old" is recorded
// here, while "Character/Character_NPC_vip" is not and is found in the clip table instead.
bool ShaderResourceCheck::CheckShader_NoOutput(const std::string& shader, const std::string& mat,
                                               const std::string& go, const std::string& prefab) {
  return Record(Listed(kNoOutputShaders, shader), _UsedShaders_NoOutput, shader, mat, go, prefab);
}

// Depends on the name alone. Material keywords are not passed in, so a listed shader counts
// whatever variant the material has switched on.
bool ShaderResourceCheck::CheckShader_Clip(const std::string& shader, const std::string& mat, const std::string& go,
                                           const std::string& prefab) {
  return Record(Listed(kClipShaders, shader), _UsedShaders_CutoutBorder, shader, mat, go, prefab);
}

}  // namespace client
