// Noise displacement of the particles of the part's particle system. It runs at a fixed rate of
// its own (80 or 40 updates a second) and treats half of the particles per update, so a dense
// effect costs a steady share of the frame whatever the frame rate.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/FieldList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/AnimationCurve.h"
#include "fx/ReusableFx.h"

namespace client {

enum class MoveMethodEnum : int { Position = 0, Velocity = 1, RelativePosition = 2 };
enum class PerfomanceEnum : int { High = 0, Low = 1 };

class PYR3_Turbulence : public ReusableFx {
 public:
  PYR3_Turbulence() { RegisterType(); }

  float TurbulenceStrenght = 1.0f;
  bool TurbulenceByTime = false;
  float TimeDelay = 0.0f;
  engine::tween::AnimationCurve TurbulenceStrengthByTime{{{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}};
  glm::vec3 Frequency{1.0f};
  glm::vec3 OffsetSpeed{0.5f};
  glm::vec3 Amplitude{5.0f};
  glm::vec3 GlobalForce{0.0f};
  bool UseGlobalOffset = true;
  MoveMethodEnum MoveMethod = MoveMethodEnum::Position;
  PerfomanceEnum Perfomance = PerfomanceEnum::High;
  float ThreshholdSpeed = 0.0f;
  engine::tween::AnimationCurve VelocityByDistance{{{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}};
  float AproximatedFlyDistance = -1.0f;

  void SetActive(bool active) override;
  void Tick(float delta) override;

  // Updates run since the script was made, and the slice the next one treats.
  int UpdateCount() const { return updateCount_; }
  int CurrentSlice() const { return currentSlice_; }
  int UpdatesPerSecond() const { return updateRate_; }

  static void DeclareFields(engine::FieldList<PYR3_Turbulence>& fields);
  static void RegisterType();

 protected:
  void OnEnable() override { SetActive(true); }
  void OnDisable() override { SetActive(false); }
  void Update() override;

 private:
  static constexpr int kSlices = 2;

  void ApplyRateSettings();
  void RunUpdate(float dt);

  bool isInitialized_ = false;
  engine::ParticleSystem* system_ = nullptr;
  std::vector<engine::Particle> particles_;
  glm::vec3 noiseOffset_{0.0f};
  float frameClock_ = 0.0f;
  float sinceUpdate_ = 0.0f;
  float delayClock_ = 0.0f;
  int frameCounter_ = 0;
  int currentSlice_ = 0;
  int updateRate_ = 80;
  int vSyncCount_ = 0;
  int updateCount_ = 0;
  PerfomanceEnum appliedPerformance_ = PerfomanceEnum::High;
};

}  // namespace client
