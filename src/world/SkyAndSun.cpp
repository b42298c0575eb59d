/*
 * Publishes sun and sky settings as global shader values and crossfades from one sky to the next.
 * PushSkyMaterial puts two material copies on the sky sphere and raises _NeedLerping; Blend then
 * moves their alphas against each other until the blend value nears 1 and lowers the flag.
 * SetEnvCubeMap stores the pair of environment maps whose merge Blend also drives, so it has to
 * run before Blend can finish on the right map.
 */
#include <algorithm>
#include <cmath>

#include "core/NiloDebuger.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/render/ShaderGlobals.h"
#include "world/Sky.h"
#include "world/Sun.h"

namespace client {

namespace {
using engine::ShaderGlobals;

int Id(std::string_view name) { return ShaderGlobals::PropertyToID(name); }

// A light with forward (0, -1, 0) gives (0, 1, 0, 0): the vector points back to the light, and w
// stays 0 because it is a direction.
glm::vec4 AwayFromLight(const engine::Component& component) {
  const glm::vec3 forward = component.GetSceneObject().GetTransform().Forward();
  return {-forward.x, -forward.y, -forward.z, 0.0f};
}
}  // namespace

void Sun::Apply() {
  static const int sunDir = Id("_SunDir"), sunColor = Id("_SunColor"), ambient = Id("_SunAmbientColor");
  ShaderGlobals::SetVector(sunDir, AwayFromLight(*this));
  // _Color is a scratch value used twice, with the intensity carried in the fourth component;
  // after the call it holds the ambient set.
  _Color = {SunColor.r, SunColor.g, SunColor.b, SunColorIntensity};
  ShaderGlobals::SetVector(sunColor, _Color);
  _Color = {AmbientColor.r, AmbientColor.g, AmbientColor.b, AmbientColorIntensity};
  ShaderGlobals::SetVector(ambient, _Color);
}

void Sky::SetSkyCubeMap(std::shared_ptr<engine::Asset> cubeMap) {
  static const int envMap = Id("_EnvMap");
  _SkyCubeMap = std::move(cubeMap);
  // A null map drops the held reference but leaves the global texture as it was.
  if (_SkyCubeMap) ShaderGlobals::SetTexture(envMap, _SkyCubeMap);
}

void Sky::SetGolbalPara(float lightmapFeedback, const glm::vec4& addonDirection, float headlightIntesity,
                        float reflectionIntensity, const glm::vec4& refColor, const glm::vec4& windDirection,
                        float windNoise, float windFrequency) {
  static const int night = Id("_Night"), addonDir = Id("_SunDirchar1"), addon = Id("_Addon"), refint = Id("_Refint"),
                   refColorId = Id("_ReflectionColor"), wind = Id("_Wind"), windnoise = Id("_Windnoise"),
                   windfreq = Id("_Windfreq");
  ShaderGlobals::SetFloat(night, lightmapFeedback);
  ShaderGlobals::SetVector(addonDir, addonDirection);
  ShaderGlobals::SetFloat(addon, headlightIntesity);
  ShaderGlobals::SetFloat(refint, reflectionIntensity);
  ShaderGlobals::SetVector(refColorId, refColor);
  ShaderGlobals::SetVector(wind, windDirection);
  ShaderGlobals::SetFloat(windnoise, windNoise);
  ShaderGlobals::SetFloat(windfreq, windFrequency);
}

void Sky::PushSkyMaterial(const engine::Material* src, const engine::Material* dest) {
  engine::MeshRenderer* sphere = SkySphere.Get();
  if (sphere == nullptr) {
    NiloDebuger::LogWarning("Can not PushSkyMaterial when SkySphere is not ready.");
    return;
  }
  // The first push needs both materials. Once the copies exist, either argument may be null, and
  // that side then keeps its properties and alpha.
  if (!_SrcMaterial || !_DestMaterial) {
    // The copies keep the shaders of the first pair; later pushes only bring properties.
    if (src == nullptr || dest == nullptr) return;
    _SrcMaterial = engine::Material::CopyOf(*src);
    _DestMaterial = engine::Material::CopyOf(*dest);
    _SrcMaterial->SetRenderQueue(RENDER_QUEUE);
    _DestMaterial->SetRenderQueue(RENDER_QUEUE + 1);
    sphere->SetSharedMaterials({_SrcMaterial, _DestMaterial});
  }
  const auto prepare = [this](engine::Material& copy, const engine::Material& from, float alpha) {
    // The copy comes first, since it would otherwise overwrite the blend factors and alpha set
    // below.
    copy.CopyPropertiesFromMaterial(from);
    copy.SetInt("_BlendFactorSrc", 5);
    copy.SetInt("_BlendFactorDest", 10);
    copy.SetFloat("_Alpha", alpha);
    _NeedLerping = true;
  };
  if (src != nullptr) prepare(*_SrcMaterial, *src, 1.0f);
  if (dest != nullptr) prepare(*_DestMaterial, *dest, 0.0f);
}

void Sky::Blend(float lerpValue) {
  static const int merge = Id("_EnvMapMerge"), env1 = Id("_EnvMap1"), env2 = Id("_EnvMap2");
  ShaderGlobals::SetFloat(merge, lerpValue);
  // At the end of a blend the destination map moves into the first slot and the merge value
  // written just above is put back to 0. This runs even when no material blend is pending.
  if (lerpValue > 0.9999f) {
    ShaderGlobals::SetTexture(env1, _DestCubeMap);
    ShaderGlobals::SetTexture(env2, nullptr);
    ShaderGlobals::SetFloat(merge, 0.0f);
  }
  if (!_NeedLerping) return;
  _CurLerpValue = std::clamp(lerpValue, 0.0f, 1.0f);
  if (std::abs(lerpValue - 1.0f) < 0.001f) {
    _NeedLerping = false;
    return;
  }
  // The two alphas add up to 1: a blend value of 0.25 gives the source 0.75 and the destination
  // 0.25.
  if (_SrcMaterial) _SrcMaterial->SetFloat("_Alpha", 1.0f - _CurLerpValue);
  if (_DestMaterial) _DestMaterial->SetFloat("_Alpha", _CurLerpValue);
}

void Sky::SetEnvCubeMap(std::shared_ptr<engine::Asset> startCubeMap, std::shared_ptr<engine::Asset> destCubeMap,
                        float lerpValue) {
  static const int merge = Id("_EnvMapMerge"), env1 = Id("_EnvMap1"), env2 = Id("_EnvMap2");
  _StartCubeMap = std::move(startCubeMap);
  _DestCubeMap = std::move(destCubeMap);
  if (_DestCubeMap && !(lerpValue > 0.9999f)) {
    ShaderGlobals::SetTexture(env1, _StartCubeMap);
    ShaderGlobals::SetTexture(env2, _DestCubeMap);
    ShaderGlobals::SetFloat(merge, lerpValue);
    return;
  }
  // With the blend finished, or with no destination map, the first slot alone is used, which is
  // the state Blend also ends in.
  ShaderGlobals::SetTexture(env1, _DestCubeMap);
  ShaderGlobals::SetTexture(env2, nullptr);
  ShaderGlobals::SetFloat(merge, 0.0f);
}

void Sky::Reset() {
  _CurLerpValue = 0.0f;
  _NeedLerping = false;
}

// Dropping the material copies makes the next PushSkyMaterial build new ones from its arguments,
// but SkySphere must be set again before that.
void Sky::Release() {
  Reset();
  _SkyCubeMap.reset();
  SkySphere = {};
  _SrcMaterial.reset();
  _DestMaterial.reset();
  _StartCubeMap.reset();
  _DestCubeMap.reset();
}

}  // namespace client
