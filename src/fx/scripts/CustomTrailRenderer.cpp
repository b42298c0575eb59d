/*
 * Draws a ribbon behind a moving object by stamping its world position and rotation as it travels
 * and rebuilding the whole mesh from the live stamps each late frame. LateTick drops old stamps,
 * may add one, refreshes the world-to-local matrix and then hands over to BuildPlain or
 * BuildSmoothed. Both turn stamps into pairs of vertices through AddCrossSection and end in
 * FinishMesh, which adds UVs and triangles and fills the mesh. SetActive must have found a mesh
 * first, otherwise LateTick does nothing.
 */
#include "fx/CustomTrailRenderer.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/tween/MathUtil.h"

namespace client {

namespace {

// The spherical blend of two position vectors: the direction turns, the length runs straight.
glm::vec3 SlerpVector(const glm::vec3& a, const glm::vec3& b, float t) {
  const float la = glm::length(a);
  const float lb = glm::length(b);
  // A vector of almost no length has no direction to turn, so the blend falls back to a straight
  // line and avoids dividing by zero.
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  const glm::vec3 da = a / la;
  const glm::vec3 db = b / lb;
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
  const float cosine = glm::clamp(glm::dot(da, db), -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  const float length = la + (lb - la) * t;
  // Nearly parallel or opposite directions have no unique arc between them.
  if (angle < 1e-4f || std::abs(angle - 3.14159265f) < 1e-4f) return glm::normalize(da + (db - da) * t) * length;
  const float s = std::sin(angle);
  // For a = (1,0,0), b = (0,2,0) and t = 0.5 the direction is 45 degrees between the axes and the
  // length 1.5, giving about (1.06, 1.06, 0).
  const glm::vec3 dir = da * (std::sin((1.0f - t) * angle) / s) + db * (std::sin(t * angle) / s);
  return dir * length;
}

}  // namespace

void CustomTrailRenderer::DeclareFields(engine::FieldList<CustomTrailRenderer>& fields) {
  fields.Add("DurationTime", &CustomTrailRenderer::DurationTime)
      .Add("StartWidth", &CustomTrailRenderer::StartWidth)
      .Add("EndWidth", &CustomTrailRenderer::EndWidth)
      .Add("VertexDistance", &CustomTrailRenderer::VertexDistance)
      .Add("WithFixedUpdate", &CustomTrailRenderer::WithFixedUpdate)
      .Add("WithSlerp", &CustomTrailRenderer::WithSlerp);
}

void CustomTrailRenderer::RegisterType() {
  static const bool registered =
      (ReusableFx::RegisterScript<CustomTrailRenderer>("CustomTrailRenderer"), true);
  (void)registered;
}

void CustomTrailRenderer::SetActive(bool active) {
  if (!active) {
    // A reused effect starts a fresh ribbon.
    _Positions.clear();
    _Vertexs.clear();
    _UVs.clear();
    _Indexs.clear();
    if (_Mesh != nullptr) _Mesh->Clear();
  } else if (_MeshFilter == nullptr) {
    _MeshFilter = GetComponent<engine::MeshFilter>();
    if (_MeshFilter != nullptr) {
      if (_MeshFilter->SharedMesh() == nullptr) _MeshFilter->SetSharedMesh(std::make_shared<engine::Mesh>("TrailMesh"));
      _Mesh = _MeshFilter->SharedMesh();
    }
    // Taken while no mesh filter is held yet, so a later change of StartWidth does not reach a
    // ribbon that has one. It is an offset to either side: a StartWidth of 0.5 gives a ribbon 1
    // unit wide.
    _Width = glm::vec3(0.0f, 0.0f, 1.0f) * StartWidth;
  }
  // Squared once here so that distances can be compared without a square root; refreshed at each
  // SetActive, not when VertexDistance changes.
  _SqrVertexDistance = VertexDistance * VertexDistance;
  ReusableFx::SetActive(active);
}

void CustomTrailRenderer::LateUpdate() { LateTick(GetEngine().GetTime().DeltaTime()); }

void CustomTrailRenderer::LateTick(float) {
  if (_Mesh == nullptr) return;
  const float now = GetEngine().GetTime().TimeSinceStart();
  size_t expired = 0;
  // Stamps are appended in time order, so the expired ones are all at the front and their count is
  // enough to erase them.
  for (const Stamp& stamp : _Positions) {
    if (now >= stamp.time + DurationTime) ++expired;
  }
  _Positions.erase(_Positions.begin(), _Positions.begin() + static_cast<std::ptrdiff_t>(expired));

  const engine::Transform& transform = GetTransform();
  const glm::vec3 position = transform.Position();
  // An empty list takes a stamp at once, whatever the distance moved, so there is a point to
  // measure the next step from.
  if (_Positions.empty()) {
    _Positions.push_back({position, transform.Rotation(), now});
  } else {
    const glm::vec3 d = position - _Positions.back().position;
    if (glm::dot(d, d) > _SqrVertexDistance) _Positions.push_back({position, transform.Rotation(), now});
  }
  // Must precede the build: stamps stay in world space while the mesh is in the object's space, so
  // old sections hold their place only if converted with this frame's matrix.
  worldToLocal_ = transform.WorldToLocalMatrix();
  if (WithSlerp) BuildSmoothed();
  else BuildPlain();
}

void CustomTrailRenderer::AddCrossSection(const glm::vec3& position, const glm::quat& rotation) {
  const glm::vec3 offset = rotation * _Width;
  _Vertexs.push_back(glm::vec3(worldToLocal_ * glm::vec4(position + offset, 1.0f)));
  _Vertexs.push_back(glm::vec3(worldToLocal_ * glm::vec4(position - offset, 1.0f)));
}

void CustomTrailRenderer::BuildPlain() {
  _Vertexs.clear();
  _UVs.clear();
  _Indexs.clear();
  _Mesh->Clear();
  // One stamp makes no strip, and FinishMesh divides by the section count less one. The mesh is
  // already cleared, so nothing of the old ribbon remains.
  if (_Positions.size() < 2) return;
  for (const Stamp& stamp : _Positions) AddCrossSection(stamp.position, stamp.quaternion);
  FinishMesh();
}

void CustomTrailRenderer::BuildSmoothed() {
  _Vertexs.clear();
  _UVs.clear();
  _Indexs.clear();
  _Mesh->Clear();
  if (_Positions.size() < 2) return;
  for (size_t i = 0; i + 1 < _Positions.size(); ++i) {
    const Stamp& a = _Positions[i];
    const Stamp& b = _Positions[i + 1];
    const glm::vec3 d = b.position - a.position;
    if (glm::dot(d, d) > _SqrVertexDistance) {
      // A long step gives two sections between its stamps and none on the stamps themselves, which
      // rounds the corners. Three stamps far apart give 2 + 2 sections plus the closing one, 5 in
      // all.
      for (const float t : {1.0f / 3.0f, 2.0f / 3.0f}) {
        AddCrossSection(SlerpVector(a.position, b.position, t), engine::tween::Slerp(a.quaternion, b.quaternion, t));
      }
    } else {
      AddCrossSection(a.position, a.quaternion);
    }
  }
  AddCrossSection(_Positions.back().position, _Positions.back().quaternion);
  FinishMesh();
}

void CustomTrailRenderer::FinishMesh() {
  const int sections = static_cast<int>(_Vertexs.size() / 2);
  for (int k = 0; k < sections; ++k) {
    // Runs from 0 at the oldest section to 1 at the newest: three sections get 0, 0.5 and 1.
    const float u = static_cast<float>(k) / static_cast<float>(sections - 1);
    _UVs.emplace_back(u, 0.0f);
    _UVs.emplace_back(u, 1.0f);
  }
  for (int k = 0; k < 2 * sections - 2; k += 2) {
    // Section k/2 owns vertices k and k + 1, the next one k + 2 and k + 3. For k = 0 the quad is
    // the triangles 3,0,1 and 0,3,2.
    _Indexs.insert(_Indexs.end(), {k + 3, k, k + 1, k, k + 3, k + 2});
  }
  _Mesh->SetVertices(_Vertexs);
  _Mesh->SetUV(0, _UVs);
  _Mesh->SetTriangles(_Indexs);
  _Mesh->RecalculateBounds();
}

}  // namespace client
