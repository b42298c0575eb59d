/*
 * Gathers the number, vector and rotation helpers used for movement: springs that follow a target,
 * blends, angle differences, rounding and noise. The functions hold no state of their own. The
 * spring ones keep theirs in the velocity the caller passes by reference, which must be kept from
 * one step to the next for the motion to stay smooth.
 */
#include "engine/tween/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/noise.hpp>

namespace engine::tween {
namespace {

// One step of the critically damped spring (the closed-form solution, its exponential taken by a
// Padé-style approximation that is exact to about 0.1 % for the steps a frame takes).
struct Spring {
    float omega;
    float decay;
    Spring(float smoothTime, float deltaTime) {
        // The floor on the smoothing time prevents a division by zero.
        omega = 2.0f / std::max(0.0001f, smoothTime);
        const float x = omega * deltaTime;
        // Stands in for exp(-x). With a smoothing time of 0.5 and a step of 0.1, omega is 4 and x
        // is 0.4, giving about 0.6703.
        decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    }
};

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    const Spring spring(smoothTime, deltaTime);
    const float maxChange = maxSpeed * std::max(0.0001f, smoothTime);
    // The speed limit works by shortening the distance the spring sees, so a far target is
    // replaced by a nearer `goal` for this step.
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;
    const float temp = (velocity + spring.omega * change) * deltaTime;
    velocity = (velocity - spring.omega * temp) * spring.decay;
    float output = goal + (change + temp) * spring.decay;
    // Past the target: stop on it.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        // The spring comes to rest here; a zero step is kept apart because 0 / 0 is no number.
        velocity = deltaTime > 0.0f ? (output - target) / deltaTime : 0.0f;
    }
    return output;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed) {
    const Spring spring(smoothTime, deltaTime);
    const float maxChange = maxSpeed * std::max(0.0001f, smoothTime);
    glm::vec3 change = current - target;
    const float length = glm::length(change);
    // The limit applies to the length, not to each axis, so the direction to the target is kept.
    if (length > maxChange) change *= maxChange / length;
    const glm::vec3 goal = current - change;
    const glm::vec3 temp = (velocity + spring.omega * change) * deltaTime;
    velocity = (velocity - spring.omega * temp) * spring.decay;
    glm::vec3 output = goal + (change + temp) * spring.decay;
    // A positive dot product means the output lies beyond the target, seen from the current point.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = glm::vec3(0.0f);
    }
    return output;
}

// The shortest signed turn in degrees, in [-180, 180). From 350 to 10 the difference -340 becomes
// 20; an exact half turn gives -180.
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d < -180.0f) d += 360.0f;
    if (d >= 180.0f) d -= 360.0f;
    return d;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    // The target is restated relative to the current angle so the spring takes the short way
    // round. Going from 350 to 10 it heads for 370, so the result may leave the range 0 to 360.
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime, maxSpeed);
}

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    // The same rotation has two quaternions; turn toward the nearer one.
    const glm::quat to = glm::dot(a, b) < 0.0f ? -b : b;
    // Normalizing keeps rounding errors from building up when results are fed back in.
    return glm::normalize(glm::slerp(a, to, std::clamp(t, 0.0f, 1.0f)));
}

// Also works with a above b: from 10 to 0, the value 2.5 gives 0.75. Equal ends give 0 instead of
// dividing by zero.
float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return std::clamp((value - a) / (b - a), 0.0f, 1.0f);
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, with a floor of about 1e-6 so that numbers near
    // zero can still match.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::epsilon() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

float RoundHalfToEven(float value) {
    const float floor = std::floor(value);
    const float rest = value - floor;
    if (rest > 0.5f) return floor + 1.0f;
    if (rest < 0.5f) return floor;
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3,
    // which is odd, so it gives -2.
    return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

// The rounded value must fit in an int, as the cast is undefined beyond that.
int RoundToInt(float value) { return static_cast<int>(RoundHalfToEven(value)); }

float PerlinNoise(float x, float y) {
    // glm's noise stays within about [-1, 1]; mapped to [0, 1] and held there.
    return std::clamp(glm::perlin(glm::vec2(x, y)) * 0.5f + 0.5f, 0.0f, 1.0f);
}

}  // namespace engine::tween
