/*
 * Overwrites particle velocities so that particles circle an axis through the origin of their
 * coordinates while keeping their speed along it. LateTick reads the live particles into a reused
 * buffer, changes them and writes them back. Start and SetActive both look up the particle system,
 * so either may run first.
 */
#include "fx/ParticleVortex.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/ComponentTypeRegistry.h"
#include "engine/tween/CurveFields.h"

namespace client {

namespace {
bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void ParticleVortex::DeclareFields(engine::FieldList<ParticleVortex>& fields) {
  fields.Add("direction", &ParticleVortex::direction)
      .Add("strength", &ParticleVortex::strength)
      .Add("useCurve", &ParticleVortex::useCurve)
      .Add("vortexOverLifetime", &ParticleVortex::vortexOverLifetime);
}

void ParticleVortex::RegisterType() {
  static const bool registered =
      (ReusableFx::RegisterScript<ParticleVortex>("ParticleVortex"), true);
  (void)registered;
}

void ParticleVortex::Start() {
  if (m_ParticleSystem == nullptr) m_ParticleSystem = GetComponent<engine::ParticleSystem>();
}

void ParticleVortex::SetActive(bool active) {
  if (active && m_ParticleSystem == nullptr) m_ParticleSystem = GetComponent<engine::ParticleSystem>();
  ReusableFx::SetActive(active);
}

void ParticleVortex::LateTick(float) {
  if (m_ParticleSystem == nullptr || !m_ParticleSystem->IsPlaying() || std::abs(strength) <= 0.00001f) return;
  const int count = m_ParticleSystem->ParticleCount();
  if (static_cast<int>(m_Particles.size()) < count) m_Particles.resize(static_cast<size_t>(count));
  const int n = m_ParticleSystem->GetParticles(m_Particles);
  // A zero direction cannot be normalized; the particles are left untouched.
  if (glm::dot(direction, direction) < 1e-12f) return;
  const glm::vec3 axis = glm::normalize(direction);
  for (int i = 0; i < n; ++i) {
    engine::Particle& p = m_Particles[static_cast<size_t>(i)];
    // A broken particle is left as it is rather than spread NaN through the system.
    if (!IsFinite(p.position) || !IsFinite(p.velocity)) continue;
    // The origin has no outward direction, and dividing by r = 0 below would give NaN.
    if (p.position == glm::vec3(0.0f)) continue;
    const float r = glm::length(p.position);
    const glm::vec3 along = glm::dot(p.velocity, axis) * axis;
    const glm::vec3 side = glm::cross(p.position / r, axis);
    // On the axis there is no way round it: the particle only keeps its speed along the axis.
    glm::vec3 swirl{0.0f};
    // The swirl is at right angles to both the axis and the outward direction, and grows with
    // distance from the origin: r = 2 with strength 3 gives speed 6.
    if (glm::dot(side, side) > 1e-12f) swirl = glm::normalize(side) * r * strength;
    if (useCurve && p.startLifetime > 0.0f) swirl *= vortexOverLifetime.Evaluate(1.0f - p.remainingLifetime / p.startLifetime);
    // Replaces the velocity, so movement towards or away from the axis is dropped.
    p.velocity = swirl + along;
  }
  m_ParticleSystem->SetParticles(m_Particles, n);
}

}  // namespace client
