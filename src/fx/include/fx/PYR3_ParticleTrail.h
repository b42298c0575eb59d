// Line trails behind up to four particles of the part's particle system (the particles themselves
// are not drawn). Each particle is known from frame to frame by its rotation. Line renderers and
// their records come from two pools shared by every particle trail of the process, so a play makes
// no scene objects once the pools are warm.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/bundles/Material.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "fx/PYR3_TrailParameters.h"
#include "fx/PYR3_TrailRenderer.h"
#include "fx/ReusableFx.h"

namespace client {

class PYR3_ParticleTrail : public ReusableFx {
 public:
  struct LineRendererInfo {
    engine::Handle<engine::LineRenderer> LineRendererComp;
    float LifeEndTime = -1.0f;  // engine time; -1: no time limit
    engine::Handle<PYR3_TrailRenderer> TrailRendererComp;
  };

  PYR3_ParticleTrail();

  engine::Handle<engine::SceneObject> Target;
  glm::vec2 DefaultSizeMultiplayer{1.0f, 1.0f};
  std::shared_ptr<engine::Material> TrailMaterial;
  PYR3_TrailParameters Trail;

  void SetActive(bool active) override;
  void Tick(float delta) override;

  // The process-wide pools. A pooled line renderer destroyed with its scene is skipped and dropped.
  static std::unique_ptr<LineRendererInfo> GetLineRendererInfo();
  static void RecycleLineRendererInfo(std::unique_ptr<LineRendererInfo> info);
  static engine::LineRenderer* GetLineRenderer();
  static void RecycleLineRenderer(engine::LineRenderer* lr);
  static size_t FreeLineRendererCount();
  static size_t FreeLineRendererInfoCount();
  void InitTrailRenderer(LineRendererInfo& info);

  // The trails alive, by particle key.
  size_t TrailCount() const { return dict.size(); }
  const std::unordered_map<int32_t, std::unique_ptr<LineRendererInfo>>& Trails() const { return dict; }
  static int32_t ParticleKey(const engine::Particle& particle);

  static void DeclareFields(engine::FieldList<PYR3_ParticleTrail>& fields);
  static void RegisterType();

 protected:
  void OnEnable() override { SetActive(true); }
  void Update() override;

 private:
  void FollowParticle(LineRendererInfo& info, const engine::Particle& particle, float dt);
  void StartTrail(int32_t key, float now);
  void ExpireTrails(float now);

  std::unordered_map<int32_t, std::unique_ptr<LineRendererInfo>> dict;
  engine::ParticleSystem* ps = nullptr;
  engine::ParticleSystemRenderer* psr = nullptr;
  std::vector<engine::Particle> particles;
  glm::vec4 psColor{1.0f};
  engine::Transform* targetT = nullptr;
  int layer = 0;
  bool isLocalSpace = false;
  bool isInitialized = false;
  std::vector<int32_t> released_;
};

}  // namespace client
