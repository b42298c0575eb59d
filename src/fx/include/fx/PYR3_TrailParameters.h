// The authored shape of a PYR3 line trail: how long its vertices live, how far apart they are laid
// and the forces and noise that bend it. A particle trail hands its copy of these to every trail it
// starts.
#pragma once

#include <type_traits>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/FieldList.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/CurveFields.h"

namespace client {

struct PYR3_TrailParameters {
  float VertexLifeTime = 2.0f;
  float TrailLifeTime = 2.0f;
  float MinVertexDistance = 0.01f;
  float Gravity = 0.01f;
  glm::vec3 Force{0.0f};
  float InheritVelocity = 0.0f;
  float Drag = 0.01f;
  float Frequency = 1.0f;
  float OffsetSpeed = 0.5f;
  bool RandomTurbulenceOffset = false;
  float Amplitude = 2.0f;
  float TurbulenceStrength = 0.1f;
  engine::tween::AnimationCurve VelocityByDistance{{{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}};
  float AproximatedFlyDistance = -1.0f;
  bool SmoothCurves = false;
};

// Declares the parameters as template fields of a component that holds them in `member`.
template <class T>
void DeclareTrailParameterFields(engine::FieldList<T>& fields, PYR3_TrailParameters T::*member) {
  const auto add = [&fields, member](const char* name, auto field) {
    using V = std::remove_cvref_t<decltype(std::declval<PYR3_TrailParameters>().*field)>;
    fields.template Add<V>(
        name, [member, field](const T& t) { return (t.*member).*field; },
        [member, field](T& t, const V& v) { (t.*member).*field = v; });
  };
  add("VertexLifeTime", &PYR3_TrailParameters::VertexLifeTime);
  add("TrailLifeTime", &PYR3_TrailParameters::TrailLifeTime);
  add("MinVertexDistance", &PYR3_TrailParameters::MinVertexDistance);
  add("Gravity", &PYR3_TrailParameters::Gravity);
  add("Force", &PYR3_TrailParameters::Force);
  add("InheritVelocity", &PYR3_TrailParameters::InheritVelocity);
  add("Drag", &PYR3_TrailParameters::Drag);
  add("Frequency", &PYR3_TrailParameters::Frequency);
  add("OffsetSpeed", &PYR3_TrailParameters::OffsetSpeed);
  add("RandomTurbulenceOffset", &PYR3_TrailParameters::RandomTurbulenceOffset);
  add("Amplitude", &PYR3_TrailParameters::Amplitude);
  add("TurbulenceStrength", &PYR3_TrailParameters::TurbulenceStrength);
  add("VelocityByDistance", &PYR3_TrailParameters::VelocityByDistance);
  add("AproximatedFlyDistance", &PYR3_TrailParameters::AproximatedFlyDistance);
  add("SmoothCurves", &PYR3_TrailParameters::SmoothCurves);
}

}  // namespace client
