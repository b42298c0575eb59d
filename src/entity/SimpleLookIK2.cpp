/*
 * Turns a head towards a look target, limited by a maximum angle and eased over time. OnEnable
 * resets the blend to the head's present rotation. LateUpdate then either picks a new goal when
 * the target's angle has changed or advances the running blend, and writes the result to the head.
 */
#include "entity/SimpleLookIK2.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace client {
namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
  const float cosine = std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f);
  return glm::degrees(std::acos(cosine));
}

// Normalised linear interpolation along the shorter way round.
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
  // A quaternion and its negative are the same rotation; flipping the sign avoids the long way
  // round.
  if (glm::dot(from, to) < 0.0f) to = -to;
  return glm::normalize(from * (1.0f - t) + to * t);
}

}  // namespace

float SimpleLookIK2::TurnFraction(float angle, float lookAngleMax) {
  const float m = 1.0f - lookAngleMax / 180.0f;
  const float k = 1.0f - angle / 180.0f;
  // Axis already on the target, or no limit at all: the head turns the whole way (the quotients
  // below would divide by zero).
  if (1.0f - k <= 0.0f || m <= 0.0f) return 1.0f;
  // Up to the limit the fraction is 1. Beyond it the turn shrinks, down to none at 180 degrees.
  // Limit 90 and angle 120 give 0.75 * 0.667 = 0.5, a turn of 60 degrees.
  return Clamp01(1.0f - (m - k) / (1.0f - k)) * Clamp01(k / m);
}

void SimpleLookIK2::Awake() { SetEnabled(false); }

void SimpleLookIK2::Start() {
  curve = engine::tween::AnimationCurve({{0.0f, 0.1f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 1.0f}});
}

void SimpleLookIK2::OnEnable() {
  // This value differs from every real angle, so the first LateUpdate picks a goal and resets
  // elapse.
  targetAngle = std::numeric_limits<float>::max();
  const engine::Transform* head = HeadNode.Get();
  const glm::quat present = head != nullptr ? head->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  targetQuat = startQuat = lastQuat = present;
}

void SimpleLookIK2::LateUpdate() {
  if (EyeNode.Get() == nullptr) EyeNode = HeadNode;
  engine::Transform* head = HeadNode.Get();
  const engine::Transform* target = LookTarget.Get();
  const engine::Transform* eye = EyeNode.Get();
  if (head == nullptr || target == nullptr || eye == nullptr) return;

  const glm::vec3 toTarget = target->Position() - eye->Position();
  if (glm::length(toTarget) <= 0.0f) return;
  const glm::vec3 dir = glm::normalize(toTarget);
  const float angle = AngleBetween(dir, GetTransform().Forward());

  if (std::fabs(targetAngle - angle) > 0.5f) {
    targetAngle = angle;
    const glm::quat present = head->Rotation();
    const glm::vec3 lookAxis = glm::normalize(present * glm::vec3(0.0f, 1.0f, 0.0f));
    const float fraction = TurnFraction(AngleBetween(lookAxis, dir), LookAngleMax);
    const glm::quat turn = glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::rotation(lookAxis, dir), fraction);
    targetQuat = glm::normalize(turn * present);
    // Starting from the last written rotation keeps the head from jumping when the goal changes
    // midway.
    startQuat = lastQuat;
    elapse = 0.0f;
  } else if (elapse < time) {
    elapse += GetEngine().GetTime().DeltaTime();
  }

  // A zero duration skips the division and goes straight to the goal.
  const float w = time > 0.0f ? curve.Evaluate(elapse / time) : 1.0f;
  lastQuat = Nlerp(startQuat, targetQuat, w);
  head->SetRotation(lastQuat);
}

}  // namespace client
