// One look of a scene (fog, ambient light, the scene and player lights, sun, sky, post-process
// values and a scene effect object) as the looks file authors it and the weather blender mixes
// it. Every section exists with the look; fresh values are what a look shows for what its file
// leaves out. Strings that the file can leave absent are optional: absent and empty differ.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace client {

// The day phase of the server-wide day cycle.
enum class DynamicEffectType : int32_t { Morning = 0, Day = 1, Dusk = 2, Night = 3, None = 99 };

using LookColor = glm::vec4;
inline constexpr LookColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};

struct SunConfig {
  LookColor _SunColor = kWhite;
  float _Intensity = 0.0f;
  LookColor _AmbientColor = kWhite;
  float _AmbientColorIntensity = 0.0f;
};

struct LightConfig {
  float _RotationX = 0.0f, _RotationY = 0.0f, _RotationZ = 0.0f;
  LookColor _LightColor = kWhite;
  float _Intensity = 0.0f;
  float _BounceIntensity = 0.0f;
  float _Strength = 0.0f;
  float _Bias = 0.0f;
  float _NormalBias = 0.0f;
  float _ShadowNearPlane = 0.0f;
};

struct SkyConfig {
  std::optional<std::string> _CubeMapPath;
  int32_t _CubeMapBias = 0;
  float _ReflectionIntensity = 0.0f;
  float _HeadlightIntesity = 0.0f;
  LookColor _RefColor{0.0f};
  glm::vec4 _WindDirection{0.0f};
  float _WindNoise = 0.0f;
  float _WindFrequency = 0.0f;
  float _LightmapFeedback = 0.0f;
  std::optional<std::string> _EnvCubeMapPath;
  glm::vec4 _AddonDirection{0.0f};
};

struct EnvironmentConfig {
  LookColor _SkyColor = kWhite, _EquatorColor = kWhite, _GroundColor = kWhite;
  float _AmbientIntensity = 0.0f;
};

struct FogConfig {
  bool _IsFogOn = false;
  LookColor _FogColor = kWhite;
  int32_t _FogMode = 1;
  float _FogBeginDis = 0.0f;
  float _FogEndDis = 0.0f;
};

struct PostEffectConfig {
  struct Fog {
    bool _FogEnabled = false;
    LookColor _FogColor = kWhite;
    float _FogParamter0 = 0.0f, _FogParamter1 = 0.0f, _FogParamter2 = 0.0f, _FogParamter3 = 0.0f;
  };
  struct HSV {
    bool _HSVEnabled = false;
    float HsvParamter0 = 0.0f, HsvParamter1 = 0.0f, HsvParamter2 = 0.0f;
  };
  struct DOF {
    bool _DOFEnabled = false;
    float DOFParamter0 = 0.0f, DOFParamter1 = 0.0f, DOFParamter2 = 0.0f;
  };
  struct BrightnessAndContrast {
    bool BrightnessAndConstrastEnabled = false;
    float BrightnessAndConstrastParamter0 = 0.0f, BrightnessAndConstrastParamter1 = 0.0f,
          BrightnessAndConstrastParamter2 = 0.0f;
  };
  struct Bloom {
    bool BloomEnabled = false;
    float BloomParamter0 = 0.0f, BloomParamter1 = 0.0f;
  };
  struct SpecialVision {
    bool SpecialVisionEnabled = false;
    LookColor SpecialVisionColor = kWhite;
    float SpecialVisionParamter0 = 0.0f, SpecialVisionParamter1 = 0.0f;
  };

  float Threshold = 1.2f;
  float Intensity = 1.0f;
  float Radius = 0.5f;
  int32_t Iteration = 10;
  float SoftKneeA = 0.0f;
  bool WithFlicker = false;
  Fog _Fog;
  HSV _HSV;
  DOF _DOF;
  BrightnessAndContrast _BrightnessAndContrast;
  Bloom _Bloom;
  SpecialVision _SpecialVision;
};

struct BrightnessContrastGammaConfig {
  float Brightness = 0.0f, Contrast = 0.0f;
};

struct ShadowsMidtonesHighlightsConfig {
  LookColor Shadows{1.0f, 1.0f, 1.0f, 0.5f};
  LookColor Midtones{1.0f, 1.0f, 1.0f, 0.5f};
  LookColor Highlights{1.0f, 1.0f, 1.0f, 0.5f};
  float Amount = 1.0f;
};

struct WeatherData {
  int32_t _DataGuid = 0;
  SunConfig _SunConfig;
  LightConfig _GlobalLightConfig;
  std::optional<std::string> _SkyBoxMatPath{std::string()};
  std::optional<std::string> _SkyBoxMatPathEX{std::string()};
  std::optional<std::string> _SfxPath{std::string()};
  SkyConfig _SkyConifg;
  LightConfig _PlayerLightConfig;
  EnvironmentConfig _EnvironmentConfig;
  FogConfig _FogConfig;
  PostEffectConfig _PostEffectConfig;
  float _ShadowConfig = 0.0f;
  std::optional<std::string> WwiseEvent{std::string()};
  BrightnessContrastGammaConfig _GammaConfig;
  ShadowsMidtonesHighlightsConfig _HightLightConfig;
};

// The text of an optional path, empty when absent.
inline const std::string& PathText(const std::optional<std::string>& path) {
  static const std::string empty;
  return path ? *path : empty;
}

}  // namespace client
