// The sky of a scene: cross-fades two copies of the sky material on the sky sphere while a look
// blends, and blends two environment cube maps through the global shader values.
#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/bundles/Asset.h"
#include "engine/bundles/Material.h"
#include "engine/render/MeshRenderer.h"

namespace client {

class Sky : public engine::Component {
 public:
  static constexpr int RENDER_QUEUE = 2300;

  bool TicksEachFrame() const override { return false; }

  const std::shared_ptr<engine::Asset>& SkyCubeMap() const { return _SkyCubeMap; }
  void SetSkyCubeMap(std::shared_ptr<engine::Asset> cubeMap);

  static void SetGolbalPara(float lightmapFeedback, const glm::vec4& addonDirection, float headlightIntesity,
                            float reflectionIntensity, const glm::vec4& refColor, const glm::vec4& windDirection,
                            float windNoise, float windFrequency);
  void PushSkyMaterial(const engine::Material* src, const engine::Material* dest);
  void Blend(float lerpValue);
  void SetEnvCubeMap(std::shared_ptr<engine::Asset> startCubeMap, std::shared_ptr<engine::Asset> destCubeMap,
                     float lerpValue);
  void Reset();
  void Release();

  engine::Handle<engine::MeshRenderer> SkySphere;

  // ---- State, for tests ----
  const std::shared_ptr<engine::Material>& SrcMaterial() const { return _SrcMaterial; }
  const std::shared_ptr<engine::Material>& DestMaterial() const { return _DestMaterial; }
  bool NeedLerping() const { return _NeedLerping; }

 private:
  std::shared_ptr<engine::Asset> _SkyCubeMap;
  std::shared_ptr<engine::Material> _SrcMaterial, _DestMaterial;
  bool _NeedLerping = false;
  float _CurLerpValue = 0.0f;
  std::shared_ptr<engine::Asset> _StartCubeMap, _DestCubeMap;
};

}  // namespace client
