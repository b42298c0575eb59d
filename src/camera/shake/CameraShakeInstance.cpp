/*
 * Turns strength, roughness and fade times into a per-call offset. Set fills in the envelope,
 * SetTimer turns its durations into absolute times, and UpdateShake samples the noise, moves the
 * fade on and advances the tick. SetTimer has to follow the Set that takes fade times, because it
 * adds up the durations stored there.
 */
#include "camera/shake/CameraShakeInstance.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/tween/MathUtil.h"

namespace client::Jolter {

namespace {
// A random start on the noise keeps shakes begun together from moving in step.
float RandomTick(engine::Random& random) { return static_cast<float>(random.Range(-100, 100)); }
}  // namespace

// Leaves the durations alone: on a fresh instance they are zero, so UpdateShake holds the fade at
// its initial 1 and the shake is at full strength at once.
void CameraShakeInstance::Set(float magnitude, float roughness, engine::Random& random) {
  Magnitude = magnitude;
  Roughness = roughness;
  sustain = true;
  tick = RandomTick(random);
}

void CameraShakeInstance::Set(float magnitude, float roughness, float fadeInTime, float fadeOutTime, float keepTime,
                              engine::Random& random) {
  Magnitude = magnitude;
  Roughness = roughness;
  // The floor of 0.01 keeps UpdateShake from dividing by zero when a caller asks for no fade.
  fadeOutDuration = std::max(0.01f, fadeOutTime);
  fadeInDuration = std::max(0.01f, fadeInTime);
  keepDuration = keepTime;
  sustain = fadeInDuration > 0.0f;
  currentFadeTime = fadeInDuration > 0.0f ? 0.0f : 1.0f;
  tick = RandomTick(random);
}

// At now 10 with a fade-in of 0.15 and a keep of 1.5, the keep starts at 10.15 and the fade-out at
// 11.65.
void CameraShakeInstance::SetTimer(float now) {
  TimeStartFadeIn = now;
  TimeStartKeep = now + fadeInDuration;
  TimeStartFadeOut = TimeStartKeep + keepDuration;
}

glm::vec3 CameraShakeInstance::UpdateShake(float now, float deltaTime) {
  // Three different lines through one noise field let a single tick drive three unlike axes;
  // taking off a half lets the offset swing both ways.
  amt.x = engine::tween::PerlinNoise(tick, 0.0f) - 0.5f;
  amt.y = engine::tween::PerlinNoise(0.0f, tick) - 0.5f;
  amt.z = engine::tween::PerlinNoise(tick, tick) - 0.5f;

  if (fadeInDuration > 0.0f && sustain) {
    if (currentFadeTime < 1.0f) {
      currentFadeTime = (now - TimeStartFadeIn) / fadeInDuration;
    } else if (keepDuration > 0.0f) {
      // Held until the keep time below runs out.
    } else if (fadeOutDuration > 0.0f) {
      sustain = false;
    }
  }
  if (!sustain) currentFadeTime = 1.0f - (now - TimeStartFadeOut) / fadeOutDuration;
  // From here on keepDuration is the time left. With the fade-out due at 11.65, a call at 11.6
  // stores 0.05 and one at 11.7 stores -0.05, so the call after that clears sustain.
  if (sustain && keepDuration > 0.0f && currentFadeTime > 0.99f) keepDuration = TimeStartFadeOut - now;

  float walk = deltaTime * Roughness * roughMod;
  if (!sustain) walk *= currentFadeTime;
  tick += walk;
  return amt * (Magnitude * magnMod * currentFadeTime);
}

void CameraShakeInstance::StartFadeOut(float fadeOutTime) {
  fadeOutDuration = fadeOutTime;
  fadeInDuration = 0.0f;
  sustain = false;
  // A zero fade ends at once: CameraShaker::ShakeFrame skips a shake with no fade left and sustain
  // off, so the division by fadeOutDuration isn't reached from there.
  if (fadeOutTime == 0.0f) currentFadeTime = 0.0f;
}

void CameraShakeInstance::StartFadeIn(float fadeInTime) {
  fadeInDuration = fadeInTime;
  // With no fade-out and no keep time, UpdateShake leaves sustain set, and the shake holds after
  // fading in.
  fadeOutDuration = 0.0f;
  sustain = true;
  if (fadeInTime == 0.0f) currentFadeTime = 1.0f;
}

CameraShakeState CameraShakeInstance::CurrentState() const {
  // Both fading states also count as shaking, so they are tested before IsShaking.
  if (IsFadingIn()) return CameraShakeState::FadingIn;
  if (IsFadingOut()) return CameraShakeState::FadingOut;
  if (!IsShaking()) return CameraShakeState::Inactive;
  return CameraShakeState::Sustained;
}

void CameraShakeInstance::OnResetState() { *this = CameraShakeInstance{}; }

}  // namespace client::Jolter
