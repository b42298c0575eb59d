/*
 * Turns authored motion records into typed motion models and computes the points that the path
 * motions travel through. An entry chooses its model by the Type string, copies over the fields
 * that kind uses, then adds the duration, delay and ease shared by all kinds. The two curve models
 * work out their path on request from a start point and keep nothing between calls, so one model
 * can serve many texts at once.
 */
#include "ui/hud/GMotionModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/NiloDebuger.h"
#include "engine/Random.h"

namespace client {

namespace {
// An authored density below one would divide by zero and fill the path with NaN points; it
// counts as one segment, the straight way from start to end.
int Segments(int density) { return std::max(1, density); }

// The sign multiplies the horizontal offset alone; heights are the same for both directions.
float Side(GMotionCurveModel::CurveDirection direction) {
  return direction == GMotionCurveModel::CurveDirection::Left ? -1.0f : 1.0f;
}

// Any number other than the one for Left counts as Right, so an unknown authored value still gives
// a usable direction.
GMotionCurveModel::CurveDirection DirectionOf(int authored) {
  return authored == static_cast<int>(GMotionCurveModel::CurveDirection::Left) ? GMotionCurveModel::CurveDirection::Left
                                                                              : GMotionCurveModel::CurveDirection::Right;
}
}  // namespace

// Half a circle that starts at p, rises to _Radius above it and comes down 2 * _Radius to the
// side. With radius 10, density 2, direction Right and p at the origin the points are (0, 0), (10,
// 10) and (20, 0).
std::vector<glm::vec3> GMotionCurveModel::GetCurvePath(const glm::vec3& p) const {
  const int n = Segments(_Density);
  const float r = _Radius;
  const float side = Side(_FloatingDirection);
  std::vector<glm::vec3> points;
  points.reserve(static_cast<std::size_t>(n) + 1);
  // The bound is inclusive: n segments need n + 1 points, and the last one closes the half circle.
  for (int i = 0; i <= n; ++i) {
    const float a = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
    points.emplace_back(p.x + side * (r - r * std::cos(a)), p.y + r * std::sin(a), p.z);
  }
  return points;
}

// Draws a new shift on each call, so texts that share one style fly along different arcs.
std::vector<glm::vec3> GMotionParaCurveModel::GetParaCurvePath(const glm::vec3& p, engine::Random& random) const {
  return GetParaCurvePath(p, random.Range(_RandomRange.x, _RandomRange.y));
}

// Samples y = _K * x * x from the shifted start to _EndX. With _StartX -2, shift 0, _EndX 4,
// density 3, _K -1, direction Right and p at the origin, the step is 2 and the points are (-2,
// -4), (2, 4), (4, 0) and (6, -12).
std::vector<glm::vec3> GMotionParaCurveModel::GetParaCurvePath(const glm::vec3& p, float shift) const {
  const float s = _StartX + shift;
  const int n = Segments(_Density);
  // The shift moves the start but not _EndX, so a larger shift towards the end shortens the whole
  // flight.
  const float step = (_EndX - s) / static_cast<float>(n);
  const float side = Side(_Direction);
  std::vector<glm::vec3> points;
  points.reserve(static_cast<std::size_t>(n) + 1);
  // The first point stands apart from the others (z 0, no side): the styles were tuned on it.
  points.emplace_back(p.x + s, p.y + _K * s * s, 0.0f);
  for (int i = 1; i <= n; ++i) {
    const float d = step * static_cast<float>(i);
    // Subtracting the parabola's height at s makes the offset relative to p: it would be zero at d
    // = 0.
    points.emplace_back(p.x + side * d, p.y + _K * (s + d) * (s + d) - _K * s * s, p.z);
  }
  return points;
}

// Returns null for an unknown Type, after logging it, so callers must check the result.
std::unique_ptr<GMotionModel> GMotionEntry::MakeModel() const {
  std::unique_ptr<GMotionModel> made;
  if (Type == "GMotionAlphaModel") {
    // The concrete pointer is kept until the kind's own fields are set, because the base pointer
    // does not give access to them.
    auto m = std::make_unique<GMotionAlphaModel>();
    m->_Alpha = _Alpha;
    made = std::move(m);
  } else if (Type == "GMotionLinearModel") {
    auto m = std::make_unique<GMotionLinearModel>();
    m->_IsOffsetMode = _IsOffsetMode;
    m->_Dest = _Dest;
    m->_Offset = _Offset;
    made = std::move(m);
  } else if (Type == "GMotionScaleModel") {
    auto m = std::make_unique<GMotionScaleModel>();
    m->_Scale = _Scale;
    made = std::move(m);
  } else if (Type == "GMotionCurveModel") {
    auto m = std::make_unique<GMotionCurveModel>();
    m->_FloatingDirection = DirectionOf(_FloatingDirection);
    m->_Radius = _Radius;
    m->_Density = _Density;
    made = std::move(m);
  } else if (Type == "GMotionParaCurveModel") {
    auto m = std::make_unique<GMotionParaCurveModel>();
    m->_StartX = _StartX;
    m->_EndX = _EndX;
    m->_Density = _Density;
    m->_K = _K;
    m->_RandomRange = _RandomRange;
    m->_Direction = DirectionOf(_Direction);
    made = std::move(m);
  } else {
    NiloDebuger::LogError("HUD text motion of unknown kind: " + Type);
    return nullptr;
  }
  made->_Duration = _Duration;
  made->_Delay = _Delay;
  made->_EaseType = engine::tween::EaseFromNumber(_EaseType);
  return made;
}

// One flat record serves all the kinds, so an entry may carry values its kind does not read. A new
// field has to be added here and also copied in MakeModel to have an effect.
void GMotionEntry::DeclareFields(engine::RecordFieldList<GMotionEntry>& fields) {
  fields.Add("Type", &GMotionEntry::Type)
      .Add("_Duration", &GMotionEntry::_Duration)
      .Add("_Delay", &GMotionEntry::_Delay)
      .Add("_EaseType", &GMotionEntry::_EaseType)
      .Add("_Alpha", &GMotionEntry::_Alpha)
      .Add("_IsOffsetMode", &GMotionEntry::_IsOffsetMode)
      .Add("_Dest", &GMotionEntry::_Dest)
      .Add("_Offset", &GMotionEntry::_Offset)
      .Add("_Scale", &GMotionEntry::_Scale)
      .Add("_FloatingDirection", &GMotionEntry::_FloatingDirection)
      .Add("_Radius", &GMotionEntry::_Radius)
      .Add("_Density", &GMotionEntry::_Density)
      .Add("_StartX", &GMotionEntry::_StartX)
      .Add("_EndX", &GMotionEntry::_EndX)
      .Add("_K", &GMotionEntry::_K)
      .Add("_RandomRange", &GMotionEntry::_RandomRange)
      .Add("_Direction", &GMotionEntry::_Direction);
}

}  // namespace client
