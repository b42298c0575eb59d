// Swirls the particles of the part's particle system around an axis by rewriting their velocities
// every late frame: each particle keeps its speed along the axis and circles it at a speed that
// grows with its distance from the system's origin.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/FieldList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/AnimationCurve.h"
#include "fx/ReusableFx.h"

namespace client {

class ParticleVortex : public ReusableFx {
 public:
  ParticleVortex() { RegisterType(); }

  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  float strength = 1.0f;
  bool useCurve = false;
  engine::tween::AnimationCurve vortexOverLifetime;

  void SetActive(bool active) override;
  void LateTick(float delta) override;

  static void DeclareFields(engine::FieldList<ParticleVortex>& fields);
  static void RegisterType();

 protected:
  void Start() override;
  void LateUpdate() override { LateTick(0.0f); }

 private:
  engine::ParticleSystem* m_ParticleSystem = nullptr;
  std::vector<engine::Particle> m_Particles;
};

}  // namespace client
