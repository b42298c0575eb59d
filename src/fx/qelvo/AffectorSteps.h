// The rules of the affectors nearly every layer carries, written once: each affector's own update
// runs them, and so does the node's update, inline and without a call through the affector's
// table. A frame runs every affector of every live node, so those calls add up.
#pragma once

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Random.h"
#include "engine/Transform.h"
#include "fx/qelvo/Affectors.h"
#include "fx/qelvo/EffectLayer.h"
#include "fx/qelvo/EffectNode.h"

namespace client::Qelvo::detail {

inline float Magnitude(MAGTYPE type, float fixed, const engine::tween::AnimationCurve& curve,
                       const XCurveParam& curveX, const EffectNode& node) {
  switch (type) {
    case MAGTYPE::Curve_OBSOLETE:
      return curve.Evaluate(node.ElapsedTime);
    case MAGTYPE::Curve01:
      return curveX.Evaluate(node.ElapsedTime, &node);
    case MAGTYPE::Fixed:
    default:
      return fixed;
  }
}

inline glm::vec3 SafeNormalize(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 1e-12f ? v / length : glm::vec3(0.0f);
}

// The normalised life position of a curve over `length` seconds, or over the node's life when
// the length is negative.
inline float LifeU(const EffectNode& node, float length) {
  const float span = length < 0.0f ? node.GetLifeTime() : length;
  return span != 0.0f ? node.ElapsedTime / span : 1.0f;
}

inline void StepRotate(RotateAffector& a, float dt) {
  EffectNode& node = *a.Node;
  const EffectLayer& layer = *node.Owner;
  if (a.IsFirst) {
    a.Delta = a.RType == RSTYPE::RANDOM ? layer.Rand().Range(layer.RotateSpeedMin, layer.RotateSpeedMax)
                                        : layer.DeltaRot;
    a.IsFirst = false;
  }
  switch (a.RType) {
    case RSTYPE::SIMPLE:
    case RSTYPE::RANDOM:
      node.RotateAngle += a.Delta * dt;
      break;
    case RSTYPE::CURVE:
      node.RotateAngle = std::trunc(layer.RotateCurve.Evaluate(node.ElapsedTime));
      break;
    case RSTYPE::CURVE01: {
      const float u = WrapTime(LifeU(node, layer.RotateCurveTime), layer.RotateCurveWrap);
      node.RotateAngle = std::trunc(layer.RotateCurve01.Evaluate(u) * layer.RotateCurveMaxValue);
      break;
    }
    case RSTYPE::NONE:
      break;
  }
}

// Gravity towards a field, or with a curve or the client's turn; out of line, as it is rare.
void StepGravityField(GravityAffector& a, float dt);

inline void StepGravity(GravityAffector& a, float dt) {
  EffectNode& node = *a.Node;
  const EffectLayer& layer = *node.Owner;
  // The common pull, a fixed one along a fixed direction, without the rest of the rule around it.
  if (a.GType == GAFTTYPE::Planar && layer.GravityMagType == MAGTYPE::Fixed && !layer.GravityInheritRotation) {
    if (a.IsAccelerate) node.Velocity += a.Dir * layer.GravityMag * dt;
    else node.Position += a.Dir * layer.GravityMag * dt;
    return;
  }
  StepGravityField(a, dt);
}

inline void StepJet(JetAffector& a, float dt) {
  EffectNode& node = *a.Node;
  const EffectLayer& layer = *node.Owner;
  // Only the fixed magnitude is a rate; the curves give a push per update.
  const float s =
      a.MType == MAGTYPE::Fixed ? a.Mag * dt : Magnitude(a.MType, a.Mag, layer.JetCurve, layer.JetCurveX, node);
  const glm::vec3 v = node.Velocity;
  const glm::vec3 next = v + SafeNormalize(v) * s;
  node.Velocity = glm::dot(next, v) <= 0.0f ? glm::vec3(0.0f) : next;
}

// One affector's update: the kinds above inline, the others through their own.
[[gnu::always_inline]] inline void StepAffector(Affector& a, float dt) {
  switch (a.Type) {
    case AFFECTORTYPE::RotateAffector:
      StepRotate(static_cast<RotateAffector&>(a), dt);
      break;
    case AFFECTORTYPE::GravityAffector:
      StepGravity(static_cast<GravityAffector&>(a), dt);
      break;
    case AFFECTORTYPE::JetAffector:
      StepJet(static_cast<JetAffector&>(a), dt);
      break;
    default:
      a.Update(dt);
      break;
  }
}

// A node's own move of a step, before its render object follows it.
[[gnu::always_inline]] inline void MoveNode(EffectNode& node, float dt) {
  node.ElapsedTime += dt;
  for (const auto& affector : node.AffectorList) StepAffector(*affector, dt);
  node.Position += node.Velocity * dt;
  node.CurWorldPos = node.SyncClient ? node.Position + node.GetRealClientPos() : node.Position;
}

}  // namespace client::Qelvo::detail
