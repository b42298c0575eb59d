/*
 * Turns a transform to face a direction, at once or over time. SetDir applies the rotation
 * immediately; SetDestDir only stores a target, a duration and a start time, and TickAdjustDir,
 * called until it returns true, carries the transform there. Both setters read the ground normal
 * settings when called, so those must be set first.
 */
#include "scripting/CTransformWrap.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/NiloDebuger.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace client {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// Cosine of about 1.8 degrees. Closer than that to straight up or down, the cross product with kUp
// is too short for a steady right axis.
constexpr float kNearVertical = 0.9995f;

float AngleDegrees(const glm::quat& a, const glm::quat& b) {
  // q and -q are the same rotation, hence the absolute value; the cap keeps a dot rounded above 1
  // from making acos return NaN.
  const float dot = std::min(std::abs(glm::dot(a, b)), 1.0f);
  return glm::degrees(2.0f * std::acos(dot));
}

// The right axis of a direction, or false for a direction too close to vertical to have one.
bool RightOf(const glm::vec3& dir, glm::vec3& normalized, glm::vec3& right) {
  if (glm::length(dir) < 1e-6f) {
    return false;
  }
  normalized = glm::normalize(dir);
  if (std::abs(glm::dot(normalized, kUp)) > kNearVertical) {
    return false;
  }
  right = glm::normalize(glm::cross(kUp, normalized));
  return true;
}

}  // namespace

float CTransformWrap::Now() const {
  engine::Transform* transform = Transform.Get();
  return transform != nullptr ? transform->GetSceneObject().GetEngine().GetTime().TimeSinceStart() : 0.0f;
}

void CTransformWrap::SetDir(const glm::vec3& dir) {
  engine::Transform* transform = Transform.Get();
  if (transform == nullptr) {
    return;
  }
  glm::vec3 d, right;
  if (!RightOf(dir, d, right)) {
    NiloDebuger::LogError("CTransformWrap.SetDir vDir is WRONG!");
    return;
  }
  glm::quat rotation;
  if (UseGroundNormal) {
    const glm::vec3 g = GroundNormal;
    // Drops the normal's sideways lean, then blends in a quarter of straight up. Facing +z, right
    // is +x, so a normal of (0.6, 0.8, 0) becomes (0, 0.8, 0) and n is (0, 1, 0): no roll.
    const glm::vec3 n = glm::normalize(0.75f * (g - glm::dot(g, right) * right) + 0.25f * kUp);
    const glm::vec3 f = glm::normalize(glm::cross(right, n));
    rotation = engine::Transform::LookRotation(f, n);
  } else {
    const glm::vec3 f = glm::normalize(glm::cross(right, kUp));
    rotation = engine::Transform::LookRotation(f, kUp);
  }
  DestRotation = rotation;
  transform->SetRotation(rotation);
}

void CTransformWrap::SetDestDir(const glm::vec3& dir) {
  engine::Transform* transform = Transform.Get();
  if (transform == nullptr) {
    return;
  }
  glm::vec3 d, right;
  if (!RightOf(dir, d, right)) {
    NiloDebuger::LogError("CTransformWrap.SetDestDir vDir is WRONG!");
    return;
  }
  if (UseGroundNormal) {
    const glm::vec3 g = GroundNormal;
    const glm::vec3 n = g - glm::dot(g, right) * right;
    const glm::vec3 f = glm::normalize(glm::cross(right, n));
    DestRotation = engine::Transform::LookRotation(f, n);
  } else {
    DestRotation = engine::Transform::LookRotation(d, kUp);
  }
  // One second for a full turn, so 90 degrees takes 0.25. The floor below keeps TickAdjustDir from
  // dividing by zero.
  RotationLerpTime = AngleDegrees(transform->Rotation(), DestRotation) / 360.0f;
  if (RotationLerpTime <= 0.001f) {
    RotationLerpTime = 0.01f;
  }
  LerpStartTime = Now();
}

void CTransformWrap::SetUseGroundNormal(bool use, const glm::vec3& normal) {
  UseGroundNormal = use;
  if (use) {
    GroundNormal = normal;
  }
}

glm::vec3 CTransformWrap::GetDir() const {
  engine::Transform* transform = Transform.Get();
  return transform != nullptr ? transform->Rotation() * glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
}

bool CTransformWrap::TickAdjustDir(float /*dt*/) {
  engine::Transform* transform = Transform.Get();
  if (transform == nullptr) {
    return true;
  }
  const glm::quat current = transform->Rotation();
  if (AngleDegrees(current, DestRotation) < StopRange) {
    transform->SetRotation(DestRotation);
    return true;
  }
  // The slerp starts from the current rotation, not the one at the start, so each tick covers the
  // fraction t of what is left; at t = 1 it lands on the target.
  const float t = std::min((Now() - LerpStartTime) / RotationLerpTime, 1.0f);
  transform->SetRotation(glm::slerp(current, DestRotation, t));
  return false;
}

}  // namespace client
