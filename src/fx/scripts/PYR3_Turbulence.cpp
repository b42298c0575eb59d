/*
 * Pushes the live particles of a ParticleSystem about with moving Perlin noise. Tick decides when
 * to work, from a start delay and a schedule picked by the vSync count, and scrolls the noise;
 * RunUpdate then reads the particles, changes one slice of them and writes them back. The slices
 * take turns, which spreads the cost, and a push is scaled up for the turns a particle sits out.
 * SetActive has to come first, as it finds the system, sizes the particle buffer and stores the
 * vSync count.
 */
#include "fx/PYR3_Turbulence.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/render/QualitySettings.h"
#include "engine/tween/CurveFields.h"
#include "engine/tween/MathUtil.h"

namespace client {

void PYR3_Turbulence::DeclareFields(engine::FieldList<PYR3_Turbulence>& fields) {
  // Numbers for the two enumerations are forced into range on reading: MoveMethod is clamped to
  // 0..2, and Perfomance is low for 1 and high for the rest.
  fields.Add("TurbulenceStrenght", &PYR3_Turbulence::TurbulenceStrenght)
      .Add("TurbulenceByTime", &PYR3_Turbulence::TurbulenceByTime)
      .Add("TimeDelay", &PYR3_Turbulence::TimeDelay)
      .Add("TurbulenceStrengthByTime", &PYR3_Turbulence::TurbulenceStrengthByTime)
      .Add("Frequency", &PYR3_Turbulence::Frequency)
      .Add("OffsetSpeed", &PYR3_Turbulence::OffsetSpeed)
      .Add("Amplitude", &PYR3_Turbulence::Amplitude)
      .Add("GlobalForce", &PYR3_Turbulence::GlobalForce)
      .Add("UseGlobalOffset", &PYR3_Turbulence::UseGlobalOffset)
      .Add<int>(
          "MoveMethod", [](const PYR3_Turbulence& t) { return static_cast<int>(t.MoveMethod); },
          [](PYR3_Turbulence& t, const int& v) { t.MoveMethod = static_cast<MoveMethodEnum>(std::clamp(v, 0, 2)); })
      .Add<int>(
          "Perfomance", [](const PYR3_Turbulence& t) { return static_cast<int>(t.Perfomance); },
          [](PYR3_Turbulence& t, const int& v) { t.Perfomance = v == 1 ? PerfomanceEnum::Low : PerfomanceEnum::High; })
      .Add("ThreshholdSpeed", &PYR3_Turbulence::ThreshholdSpeed)
      .Add("VelocityByDistance", &PYR3_Turbulence::VelocityByDistance)
      .Add("AproximatedFlyDistance", &PYR3_Turbulence::AproximatedFlyDistance);
}

void PYR3_Turbulence::RegisterType() {
  static const bool registered =
      (ReusableFx::RegisterScript<PYR3_Turbulence>("PYR3_Turbulence"), true);
  (void)registered;
}

// The rate is in updates per second and counts only when the vSync count is 0. Remembering the
// applied setting lets Tick notice a change during play.
void PYR3_Turbulence::ApplyRateSettings() {
  updateRate_ = Perfomance == PerfomanceEnum::Low ? 40 : 80;
  appliedPerformance_ = Perfomance;
}

void PYR3_Turbulence::SetActive(bool active) {
  if (active) {
    if (!isInitialized_) {
      isInitialized_ = true;
      system_ = GetComponent<engine::ParticleSystem>();
      ApplyRateSettings();
      vSyncCount_ = engine::QualitySettings::vSyncCount;
    }
    // The buffer follows the system's capacity when an effect raised it between plays.
    if (system_ != nullptr && particles_.size() < static_cast<size_t>(std::max(system_->Main().maxParticles, 0))) {
      // The buffer grows here and does not shrink.
      particles_.resize(static_cast<size_t>(system_->Main().maxParticles));
    }
    delayClock_ = 0.0f;
  }
  ReusableFx::SetActive(active);
}

void PYR3_Turbulence::Update() { Tick(GetEngine().GetTime().DeltaTime()); }

void PYR3_Turbulence::Tick(float delta) {
  delayClock_ += delta;
  if (delayClock_ < TimeDelay) return;
  // The global offset depends on engine time alone, so scripts with equal speeds sample the same
  // moving noise; otherwise the offset builds up from this script's own ticks.
  if (UseGlobalOffset) noiseOffset_ = OffsetSpeed * GetEngine().GetTime().TimeSinceStart();
  else noiseOffset_ += OffsetSpeed * delta;
  if (Perfomance != appliedPerformance_) ApplyRateSettings();
  switch (vSyncCount_) {
    case 0:
      frameClock_ += delta;
      // At a rate of 80 the step is 0.0125 s. With 5 ms frames the clock reaches 0.015 on the
      // third, which runs with its own 0.005 plus the 0.010 gathered in sinceUpdate_.
      if (frameClock_ >= 1.0f / static_cast<float>(updateRate_)) {
        frameClock_ = 0.0f;
        RunUpdate(delta);
      } else {
        sinceUpdate_ += delta;
      }
      break;
    case 1:
      // High runs on each frame and does not touch the counter; low runs on each second one.
      if (Perfomance == PerfomanceEnum::High || (++frameCounter_ % 2) == 0) RunUpdate(delta);
      break;
    case 2:
      RunUpdate(delta);
      break;
    default:
      break;
  }
}

void PYR3_Turbulence::RunUpdate(float dt) {
  if (system_ == nullptr) return;
  const int n = system_->GetParticles(particles_);
  // Each slice ends where the next begins, so none is skipped or taken twice by rounding. Were
  // kSlices 4, 10 particles would split at 0, 2, 5, 7 and 10.
  const int begin = n * currentSlice_ / kSlices;
  const int end = n * (currentSlice_ + 1) / kSlices;
  const float s = dt + sinceUpdate_;
  const bool local = system_->Main().simulationSpace == engine::ParticleSystemSimulationSpace::Local;
  // Local particle positions are already relative to the emitter, so it sits at the origin.
  const glm::vec3 emitter = local ? glm::vec3(0.0f) : GetTransform().Position();
  // The tiny addition keeps a frequency of 0 from dividing by zero.
  const glm::vec3 q0 = Frequency + glm::vec3(1e-7f);
  const glm::vec3& o = noiseOffset_;
  using engine::tween::PerlinNoise;
  for (int i = begin; i < end; ++i) {
    engine::Particle& p = particles_[static_cast<size_t>(i)];
    float factor = 1.0f;
    if (TurbulenceByTime && p.startLifetime > 0.0f) {
      // The curve is read by age: 3 s left of 4 s gives 0.25.
      factor = TurbulenceStrengthByTime.Evaluate(1.0f - p.remainingLifetime / p.startLifetime);
    }
    // Too weak to show: nothing this update is worth writing back.
    if (ThreshholdSpeed > 1e-7f && factor < ThreshholdSpeed) return;
    const glm::vec3 q = p.position / q0;
    glm::vec3 noise = s * glm::vec3(Amplitude.x * (2.0f * PerlinNoise(q.z - o.z, q.y - o.y) - 1.0f),
                                    Amplitude.y * (2.0f * PerlinNoise(q.x - o.x, q.z - o.z) - 1.0f),
                                    Amplitude.z * (2.0f * PerlinNoise(q.y - o.y, q.x - o.x) - 1.0f));
    // A particle is visited once in kSlices runs, so its push is multiplied by that number.
    noise *= TurbulenceStrenght * factor * static_cast<float>(kSlices);
    float d = 1.0f;
    if (AproximatedFlyDistance > 0.0f) {
      d = VelocityByDistance.Evaluate(std::clamp(glm::distance(p.position, emitter) / AproximatedFlyDistance, 0.0f, 1.0f));
    }
    switch (MoveMethod) {
      case MoveMethodEnum::Position: p.position += noise * d; break;
      case MoveMethodEnum::Velocity: p.velocity += noise * d; break;
      case MoveMethodEnum::RelativePosition: {
        // The noise both moves the particle and becomes its new heading, while the speed is kept.
        // Here the distance curve scales only GlobalForce.
        const float speed = glm::length(p.velocity);
        p.position += noise * speed;
        if (glm::dot(noise, noise) > 0.0f) p.velocity = glm::normalize(noise) * speed;
        p.velocity += GlobalForce * d;
        break;
      }
    }
  }
  system_->SetParticles(particles_, n);
  currentSlice_ = (currentSlice_ + 1) % kSlices;
  sinceUpdate_ = 0.0f;
  ++updateCount_;
}

}  // namespace client
