/*
 * Builds a trail behind a moving object by keeping a list of vertices, pushing them with forces,
 * ageing them and handing them to a LineRenderer. Positions, remaining lives and velocities sit in
 * three parallel vectors, oldest vertex first, which must grow, shrink and clear together. A tick
 * adds vertices towards the object, updates velocities, moves the points, drops expired ones and
 * sends the rest out, smoothed if asked. SetActive has to run first, as it finds the line and
 * plants the anchor vertex.
 */
#include "fx/PYR3_TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/CurveFields.h"
#include "engine/tween/MathUtil.h"

namespace client {

namespace {

// Cubic Bezier over four control points; at t = 0.5 their weights are 1/8, 3/8, 3/8 and 1/8.
glm::vec3 Bezier(const glm::vec3* c, float t) {
  const float u = 1.0f - t;
  return c[0] * (u * u * u) + c[1] * (3.0f * u * u * t) + c[2] * (3.0f * u * t * t) + c[3] * (t * t * t);
}

float SquaredDistance(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d);
}

// Inserts the points of [t0, t1] between its ends, splitting while the curve bends there.
void Subdivide(const glm::vec3* c, float t0, float t1, std::vector<glm::vec3>& out) {
  const glm::vec3 p0 = Bezier(c, t0);
  const glm::vec3 p1 = Bezier(c, t1);
  // The limit is a squared distance, so a piece whose ends lie less than 0.1 units apart is not
  // split.
  if (SquaredDistance(p0, p1) < 0.01f) return;
  const float mid = (t0 + t1) * 0.5f;
  const glm::vec3 m = Bezier(c, mid);
  const glm::vec3 a = p0 - m;
  const glm::vec3 b = p1 - m;
  // On a straight piece a and b point in opposite directions and their dot product is close to
  // -|a||b|; a split needs an angle below about 172 degrees. The whole curve, with mid at 0.5,
  // skips that test, which catches an S shape whose middle lies in line with its ends.
  if (std::abs(mid - 0.5f) < 0.0001f || glm::dot(a, b) > -0.99f * glm::length(a) * glm::length(b)) {
    // Left half, midpoint, right half: this order keeps the output sorted along the curve.
    Subdivide(c, t0, mid, out);
    out.push_back(m);
    Subdivide(c, mid, t1, out);
  }
}

}  // namespace

void PYR3_TrailRenderer::DeclareFields(engine::FieldList<PYR3_TrailRenderer>& fields) {
  DeclareTrailParameterFields(fields, &PYR3_TrailRenderer::Trail);
}

void PYR3_TrailRenderer::RegisterType() {
  static const bool registered =
      (ReusableFx::RegisterScript<PYR3_TrailRenderer>("PYR3_TrailRenderer"), true);
  (void)registered;
}

// Lays one Bezier curve between each pair of neighbours, so the result passes through the original
// vertices. An end vertex adds two control points and an inner one three: 4 vertices give 10
// control points and 3 curves.
std::vector<glm::vec3> PYR3_TrailRenderer::SmoothedPoints(const std::vector<glm::vec3>& vertices) {
  constexpr float kScale = 0.5f;
  std::vector<glm::vec3> control;
  const size_t n = vertices.size();
  if (n < 2) return vertices;
  for (size_t i = 0; i < n; ++i) {
    const glm::vec3& p = vertices[i];
    if (i == 0) {
      control.push_back(p);
      control.push_back(p + kScale * (vertices[1] - p));
    } else if (i == n - 1) {
      control.push_back(p - kScale * (p - vertices[i - 1]));
      control.push_back(p);
    } else {
      const glm::vec3& q = vertices[i - 1];
      const glm::vec3& next = vertices[i + 1];
      const glm::vec3 span = next - q;
      // Neighbours at the same place give no tangent, and normalizing a zero vector would give
      // NaN; the handles then fall onto the vertex itself.
      const glm::vec3 u = glm::dot(span, span) > 0.0f ? glm::normalize(span) : glm::vec3(0.0f);
      // Both handles lie on one line through p, so the two curves meet there without a corner.
      // Each reaches half the distance to its neighbour.
      control.push_back(p - kScale * u * glm::length(p - q));
      control.push_back(p);
      control.push_back(p + kScale * u * glm::length(next - p));
    }
  }
  const size_t curves = (control.size() - 1) / 3;
  std::vector<glm::vec3> points;
  for (size_t k = 0; k < curves; ++k) {
    // Curve k uses control points 3k to 3k + 3 and shares the last one with the next curve.
    const glm::vec3* c = &control[3 * k];
    // Every curve after the first starts where the previous one ended.
    if (k == 0) points.push_back(Bezier(c, 0.0f));
    Subdivide(c, 0.0f, 1.0f, points);
    points.push_back(Bezier(c, 1.0f));
  }
  return points;
}

void PYR3_TrailRenderer::AddVertex(const glm::vec3& position, float life) {
  positions_.push_back(position);
  currentTimes_.push_back(life);
  velocities_.emplace_back(0.0f);
}

void PYR3_TrailRenderer::SetActive(bool active) {
  if (active) {
    if (!isInitialized_) {
      isInitialized_ = true;
      line_ = GetComponent<engine::LineRenderer>();
    }
    lifeClock_ = 0.0f;
    previousPosition_ = startPosition_ = GetTransform().Position();
    positions_.clear();
    currentTimes_.clear();
    velocities_.clear();
    if (line_ != nullptr) {
      line_->SetPositionCount(0);
      line_->SetColors(glm::vec4(1.0f), glm::vec4(1.0f));
    }
    // The anchor vertex: it is never counted down.
    AddVertex(startPosition_, 0.0f);
    turbulenceOffset_ =
        Trail.RandomTurbulenceOffset ? static_cast<float>(GetEngine().GetRandom().Range(0, 10000)) / 1000.0f : 0.0f;
  } else if (isInitialized_) {
    positions_.clear();
    currentTimes_.clear();
    velocities_.clear();
  }
  if (line_ != nullptr) line_->SetEnabled(active);
  ReusableFx::SetActive(active);
}

void PYR3_TrailRenderer::Update() { Tick(GetEngine().GetTime().DeltaTime()); }

void PYR3_TrailRenderer::AddVerticesTowards(const glm::vec3& position) {
  // A trail that lost every vertex starts again where the object is.
  if (positions_.empty()) {
    AddVertex(position, 0.0f);
    return;
  }
  // A copy, because the vector may reallocate while AddVertex appends below.
  const glm::vec3 newest = positions_.back();
  const float distance = glm::distance(position, newest);
  if (distance <= Trail.MinVertexDistance) return;
  // Without a spacing, one vertex a frame: floor(distance / 0) would never end.
  const int n = Trail.MinVertexDistance > 0.0f
                    ? static_cast<int>(std::floor(distance / Trail.MinVertexDistance))
                    : 1;
  // With a spacing of 0.5, a move of 1.7 gives n = 3 vertices about 0.57 apart, the last one on
  // the object.
  for (int k = 1; k <= n; ++k) {
    AddVertex(newest + (position - newest) * (static_cast<float>(k) / static_cast<float>(n)), Trail.VertexLifeTime);
  }
}

// Changes velocities only; Tick moves the points afterwards.
void PYR3_TrailRenderer::ApplyForces(float dt) {
  const float time = GetEngine().GetTime().TimeSinceStart();
  const glm::vec3 force = GetTransform().Rotation() * Trail.Force;
  const bool turbulent = Trail.TurbulenceStrength > 1e-6f;
  const float a = Trail.Amplitude * dt * Trail.TurbulenceStrength * 0.1f;
  const float shift = (time + turbulenceOffset_) * Trail.OffsetSpeed;
  for (size_t i = 0; i < positions_.size(); ++i) {
    glm::vec3 f = glm::vec3(0.0f, -Trail.Gravity, 0.0f) * dt + force * dt;
    if (turbulent) {
      // Dividing by the frequency means a larger value gives broader noise. Each axis samples the
      // other two coordinates, and 2x - 1 maps noise of 0..1 to -1..1.
      const glm::vec3 q = positions_[i] / Trail.Frequency - glm::vec3(shift);
      using engine::tween::PerlinNoise;
      f += a * glm::vec3(2.0f * PerlinNoise(q.z, q.y) - 1.0f, 2.0f * PerlinNoise(q.x, q.z) - 1.0f,
                         2.0f * PerlinNoise(q.y, q.x) - 1.0f);
    }
    if (Trail.AproximatedFlyDistance > 0.01f) {
      // At 2.5 units from the start with a fly distance of 10 the curve is read at 0.25; farther
      // than 10 it stays at 1.
      const float along = glm::distance(positions_[i], startPosition_) / Trail.AproximatedFlyDistance;
      f *= Trail.VelocityByDistance.Evaluate(std::clamp(along, 0.0f, 1.0f));
    }
    velocities_[i] += f;
  }
}

void PYR3_TrailRenderer::RemoveExpired() {
  // The newest vertex whose life ran out takes every older one with it.
  size_t cut = 0;
  // Index 0 is skipped because the anchor's life is 0 from the start. Lives of {0, -0.1, 0.4} give
  // a cut of 2 and leave only the last vertex.
  for (size_t i = 1; i < currentTimes_.size(); ++i) {
    if (currentTimes_[i] <= 0.0f) cut = i + 1;
  }
  if (cut == 0) return;
  positions_.erase(positions_.begin(), positions_.begin() + static_cast<std::ptrdiff_t>(cut));
  currentTimes_.erase(currentTimes_.begin(), currentTimes_.begin() + static_cast<std::ptrdiff_t>(cut));
  velocities_.erase(velocities_.begin(), velocities_.begin() + static_cast<std::ptrdiff_t>(cut));
}

void PYR3_TrailRenderer::Tick(float delta) {
  // A lifetime of about zero means no limit.
  if (Trail.TrailLifeTime > 0.0001f && lifeClock_ > Trail.TrailLifeTime) {
    SetActive(false);
    return;
  }
  lifeClock_ += delta;
  const glm::vec3 position = GetTransform().Position();
  AddVerticesTowards(position);
  ApplyForces(delta);

  const glm::vec3 moved = position - previousPosition_;
  const float distance = glm::length(moved);
  currentSpeed_ = delta > 0.0f ? distance / delta : 0.0f;
  if (distance > 0.0f && !velocities_.empty()) {
    // Speed times delta is the distance moved, so this adds the step scaled by InheritVelocity: a
    // step of 0.2 with 0.5 adds 0.1.
    velocities_.back() += (moved / distance) * currentSpeed_ * Trail.InheritVelocity * delta;
  }
  previousPosition_ = position;

  for (size_t i = 0; i < positions_.size(); ++i) {
    glm::vec3& v = velocities_[i];
    if (Trail.Drag > 1e-5f) {
      // A drag of 2 at a delta of 0.1 leaves 80% of the velocity.
      v -= v * Trail.Drag * delta;
      if (glm::length(v) < 1e-5f) v = glm::vec3(0.0f);
    }
    positions_[i] += v * delta;
  }
  // Whichever vertex is at index 0 does not age; it goes only when a later one expires.
  for (size_t i = 1; i < currentTimes_.size(); ++i) currentTimes_[i] -= delta;
  RemoveExpired();

  if (line_ == nullptr) return;
  if (Trail.SmoothCurves && positions_.size() > 2) line_->SetPositions(SmoothedPoints(positions_));
  else line_->SetPositions(positions_);
}

}  // namespace client
