// The small numeric helpers that camera moves, widgets and effects share with the tweens:
// critically damped following, interpolation, tolerant comparison, the engine's rounding and
// smooth 2-D noise.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::tween {

// Moves `current` toward `target` like a critically damped spring that takes about `smoothTime`
// seconds, never faster than `maxSpeed`; `velocity` carries the spring's state between calls.
// It never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed = 1e30f);
// The same for an angle in degrees, turning the short way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = 1e30f);

// The signed shortest turn from `from` to `to` in degrees, in [-180, 180).
float DeltaAngle(float from, float to);

// `t` clamped to [0, 1].
float Lerp(float a, float b, float t);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
float LerpUnclamped(float a, float b, float t);
// The shortest rotation between `a` and `b`, `t` clamped to [0, 1].
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
// The inverse of Lerp: where `value` lies from `a` to `b`, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);

// Equal within a relative tolerance of 1e-6, or an absolute one of a few float steps near 0.
bool Approximately(float a, float b);

// The nearest whole number, halves going to the even neighbour (2.5 -> 2, 3.5 -> 4).
float RoundHalfToEven(float value);
int RoundToInt(float value);

// Smooth gradient noise over the plane in [0, 1]; nearby points give nearby values and the same
// point always the same value.
float PerlinNoise(float x, float y);

}  // namespace engine::tween
