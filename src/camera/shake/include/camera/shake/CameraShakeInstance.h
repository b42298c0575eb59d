// One running shake of a `CameraShaker`: a noise walk scaled by a fade-in, keep and fade-out
// envelope. The envelope runs on real time so a paused game still lets a shake die out; the noise
// walk runs on scaled frame time so a pause freezes the picture instead of jittering in place.
#pragma once

#include <glm/vec3.hpp>

#include "core/PooledObject.h"

namespace engine {
class Random;
}

namespace client::Jolter {

enum class CameraShakeState { FadingIn = 0, FadingOut = 1, Sustained = 2, Inactive = 3 };

class CameraShakeInstance : public PooledObject {
 public:
  float Magnitude = 0.0f;
  float Roughness = 0.0f;
  glm::vec3 PositionInfluence{0.0f};
  glm::vec3 RotationInfluence{0.0f};
  bool DeleteOnInactive = true;
  float roughMod = 1.0f;
  float magnMod = 1.0f;
  float fadeOutDuration = 0.0f;
  float fadeInDuration = 0.0f;
  float keepDuration = 0.0f;
  bool sustain = false;
  float currentFadeTime = 1.0f;
  float tick = 0.0f;
  glm::vec3 amt{0.0f};
  float TimeStartFadeIn = 0.0f;
  float TimeStartKeep = 0.0f;
  float TimeStartFadeOut = 0.0f;

  // A shake that holds until faded out by hand.
  void Set(float magnitude, float roughness, engine::Random& random);
  void Set(float magnitude, float roughness, float fadeInTime, float fadeOutTime, float keepTime, engine::Random& random);
  // `now`: real seconds since the application started.
  void SetTimer(float now);

  // One step of the walk; `deltaTime` is the scaled frame time. Answers the offset of this step.
  glm::vec3 UpdateShake(float now, float deltaTime);

  void StartFadeOut(float fadeOutTime);
  void StartFadeIn(float fadeInTime);

  void ScaleRoughness(float scale) { roughMod = scale; }
  void ScaleMagnitude(float scale) { magnMod = scale; }
  float NormalizedFadeTime() const { return currentFadeTime; }

  bool IsShaking() const { return currentFadeTime > 0.0f || sustain; }
  bool IsFadingOut() const { return !sustain && currentFadeTime > 0.0f; }
  bool IsFadingIn() const { return currentFadeTime < 1.0f && sustain && fadeInDuration > 0.0f; }
  CameraShakeState CurrentState() const;

  // A shake taken from the pool again starts from the state the shaker gives new ones.
  void OnResetState() override;
};

}  // namespace client::Jolter
