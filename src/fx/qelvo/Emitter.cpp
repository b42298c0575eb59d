/*
 * Decides how many nodes a layer starts on a tick, and where and in which direction each one
 * begins. GetNodes picks one of three counting methods and does not return more than the layer has
 * free. The layer then calls SetEmitPosition and GetEmitRotation for each node, in that order,
 * because the direction can depend on the position. Timers, loop count and travelled distance are
 * kept here and restored by Reset, while the settings are read from the layer.
 */
#include "fx/qelvo/Emitter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/bundles/Mesh.h"
#include "fx/qelvo/EffectLayer.h"
#include "fx/qelvo/EffectNode.h"

namespace client::Qelvo {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

glm::quat AngleAxis(float degrees, const glm::vec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }

// A rotation by three random whole angles of 0 to 359 degrees about x, y and z.
glm::quat RandomEuler(engine::Random& random) {
  const float x = static_cast<float>(random.Range(0, 360));
  const float y = static_cast<float>(random.Range(0, 360));
  const float z = static_cast<float>(random.Range(0, 360));
  return engine::Transform::EulerToQuat({x, y, z});
}

// Returns zero for a vector too short to divide by its length. GetEmitRotation checks for that
// result before it measures an angle.
glm::vec3 Normalized(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 1e-12f ? v / length : glm::vec3(0.0f);
}

}  // namespace

Emitter::Emitter(EffectLayer* layer) : Layer(layer) { Reset(); }

void Emitter::Reset() {
  EmitterElapsedTime = 0.0f;
  IsFirstEmit = true;
  // Works on a copy, so counting loops down leaves the layer's authored number intact for the next
  // Reset.
  EmitLoop = static_cast<float>(Layer->EmitLoop);
  m_emitCount = 0;
  CurveEmitDone = false;
  // Starting with the full distance already covered lets ByDistance emit on its first call, before
  // the client has moved.
  EmitDist = Layer->DiffDistance;
  mElapsedTime = 0.0f;
  const engine::Transform* client = Layer->ClientTransform.Get();
  LastClientPos = client != nullptr ? client->Position() : glm::vec3(0.0f);
}

int Emitter::GetNodes(float dt) {
  switch (Layer->EmitWay) {
    case EEmitWay::ByRate:
      return ByRate(dt);
    case EEmitWay::ByDistance:
      return ByDistance();
    case EEmitWay::ByCurve:
      return ByCurve(dt);
  }
  return 0;
}

// Emits at a steady rate or as one burst, within cycles of EmitDuration. With EmitLoop at 2 and a
// duration of 3 seconds, the cycles end at about 3 and 6 seconds, and after the second nothing
// more is emitted. A duration of zero or less gives a cycle that does not end by time.
int Emitter::ByRate(float dt) {
  const EffectLayer& layer = *Layer;
  EmitterElapsedTime += dt;
  if (layer.EmitDuration > 0.0f && EmitterElapsedTime >= layer.EmitDuration) {
    if (EmitLoop > 0.0f) EmitLoop -= 1.0f;
    EmitterElapsedTime = 0.0f;
    mElapsedTime = 0.0f;
    m_emitCount = 0;
  }
  if (std::abs(EmitLoop) < 1e-5f) return 0;
  if (layer.IsBurstEmit) {
    if (!IsFirstEmit) {
      // A burst is one cycle: once it has gone off the layer counts as done emitting.
      EmitLoop = 0.0f;
      return 0;
    }
    IsFirstEmit = false;
    const int burst = std::max(0, static_cast<int>(layer.EmitRate));
    return std::min(burst, layer.AvailableNodeCount);
  }
  // Time is not gathered while the pool is full, so a freed slot does not set off a rush of
  // overdue nodes.
  if (layer.AvailableNodeCount <= 0) return 0;
  mElapsedTime += dt;
  // Waits until a whole node is due. At a rate of 10 and steps of 0.04 seconds, the product goes
  // 0.4, 0.8, 1.2, so the third call returns 1 and the timer restarts from zero.
  int n = static_cast<int>(std::floor(mElapsedTime * layer.EmitRate));
  n = std::min(n, layer.AvailableNodeCount);
  if (n < 1) return 0;
  mElapsedTime = 0.0f;
  m_emitCount += n;
  return n;
}

// Adds up the path the client travels, not its distance from a fixed point, and gives at most one
// node per call. With DiffDistance at 2, a jump of 7 still yields one. Movement is also tracked
// while stopped or full, so a due node waits for a free slot.
int Emitter::ByDistance() {
  const EffectLayer& layer = *Layer;
  const engine::Transform* client = layer.ClientTransform.Get();
  const glm::vec3 position = client != nullptr ? client->Position() : glm::vec3(0.0f);
  EmitDist += glm::length(position - LastClientPos);
  LastClientPos = position;
  if (layer.mStopped || layer.AvailableNodeCount <= 0 || EmitDist < layer.DiffDistance) return 0;
  EmitDist = 0.0f;
  return 1;
}

// Reads the curve as the running total of nodes, not as a rate. If 4 have been started and the
// curve now says 7, 3 are due.
int Emitter::ByCurve(float dt) {
  EffectLayer& layer = *Layer;
  if (!layer.EmitterCurveX.HasCurve()) {
    layer.LogOnce(engine::LogType::Warning, "emitter hasn't set a curve yet!");
    return 0;
  }
  if (CurveEmitDone) return 0;
  mElapsedTime += dt;
  const float length = layer.EmitterCurveX.TimeLen;
  // The last step reads the curve's end, so the count it reaches is the one authored.
  if (mElapsedTime >= length) CurveEmitDone = true;
  // The small addition keeps a value such as 4.99999 from being cut down to 4.
  const int target = static_cast<int>(layer.EmitterCurveX.Evaluate(std::min(mElapsedTime, length)) + 1e-4f);
  // A falling curve gives a negative difference, which becomes zero. Only nodes really granted are
  // counted, so those held back by a full pool are asked for again on the next call, as long as
  // the curve has not ended.
  const int n = std::clamp(target - m_emitCount, 0, layer.AvailableNodeCount);
  m_emitCount += n;
  return n;
}

void Emitter::SetEmitPosition(EffectNode& node) {
  EffectLayer& layer = *Layer;
  engine::Random& random = layer.Rand();
  const glm::vec3 c = node.GetRealClientPos();
  const glm::quat rotation = node.ClientRotation();
  const glm::vec3& ep = layer.EmitPoint;
  const bool sync = layer.SyncClient;
  glm::vec3 position(0.0f);
  switch (layer.EmitType) {
    case EMITTYPE::POINT:
      position = sync ? rotation * ep : c + ep;
      break;
    case EMITTYPE::BOX: {
      const glm::vec3 half = layer.BoxSize * 0.5f;
      const glm::vec3 p = ep + glm::vec3(random.Range(-half.x, half.x), random.Range(-half.y, half.y),
                                         random.Range(-half.z, half.z));
      position = sync ? rotation * p : c + rotation * p;
      break;
    }
    case EMITTYPE::SPHERE: {
      const glm::vec3 center = sync ? ep : c + ep;
      // Turning a vector of length Radius puts the node on the sphere's surface, not inside it.
      position = center + RandomEuler(random) * glm::vec3(0.0f, layer.Radius, 0.0f);
      break;
    }
    case EMITTYPE::CIRCLE: {
      // Uniform spacing goes by slot, not by order of emission. With MaxENodes at 4, the slots get
      // 90, 180, 270 and 360 degrees.
      const float angle = layer.EmitUniform
                              ? static_cast<float>(node.Cold().Index + 1) / static_cast<float>(layer.MaxENodes) * 360.0f
                              : static_cast<float>(random.Range(0, 360));
      const float radius = layer.UseRandomCircle ? random.Range(layer.CircleRadiusMin, layer.CircleRadiusMax)
                                                 : layer.Radius;
      glm::vec3 offset = AngleAxis(angle, kUp) * glm::vec3(radius, 0.0f, 0.0f);
      // The offset is made in the horizontal plane, then tilted so that the circle's normal
      // follows CircleDir as turned by the client.
      offset = FromToRotation(kUp, rotation * layer.CircleDir) * offset;
      position = sync ? offset + ep : c + offset + ep;
      break;
    }
    case EMITTYPE::LINE: {
      const engine::Transform* start = layer.LineStartObj.Get();
      const engine::Transform* end = layer.LineEndObj.Get();
      const glm::vec3 a = start != nullptr ? start->Position() : glm::vec3(0.0f);
      const glm::vec3 b = end != nullptr ? end->Position() : glm::vec3(0.0f);
      const float span = glm::length(b - a);
      // With 4 nodes on a span of 8, the uniform distances are 2, 4, 6 and 8, so the last slot
      // sits on the end object. A missing end object counts as the origin.
      const float distance = layer.EmitUniform
                                 ? span * static_cast<float>(node.Cold().Index + 1) / static_cast<float>(layer.MaxENodes)
                                 : random.Range(0.0f, span);
      const glm::vec3 p = a + Normalized(b - a) * distance;
      position = sync ? p - c : p;
      break;
    }
    case EMITTYPE::Mesh: {
      const engine::Mesh* mesh = layer.EmitMesh.get();
      const bool byTriangles = layer.EmitMeshType == 1;
      const size_t vertexCount = mesh != nullptr ? mesh->Vertices().size() : 0;
      const size_t triangleCount = mesh != nullptr ? mesh->Triangles().size() / 3 : 0;
      if (layer.EmitMeshType != 0 && !byTriangles) break;
      const size_t count = byTriangles ? triangleCount : vertexCount;
      if (count == 0) {
        layer.LogOnce(engine::LogType::Warning, "please set a mesh to the emitter.");
        // Returning here skips the final SetLocalPosition, so the node keeps the position it had.
        return;
      }
      // The last element is never chosen, as the assets were authored; a mesh of one element
      // takes that one rather than a remainder by zero.
      const int choices = static_cast<int>(count) - 1;
      int i = 0;
      if (choices > 0) i = layer.EmitUniform ? node.Cold().Index % choices : random.Range(0, choices);
      glm::vec3 p(0.0f);
      if (byTriangles) {
        const auto& t = mesh->Triangles();
        const auto& v = mesh->Vertices();
        // Three consecutive indices make a triangle, so triangle 2 starts at index 6. The node
        // goes to the average of its corners.
        const size_t base = static_cast<size_t>(i) * 3;
        p = (v[t[base]] + v[t[base + 1]] + v[t[base + 2]]) / 3.0f;
      } else {
        p = mesh->Vertices()[static_cast<size_t>(i)];
      }
      position = sync ? p + ep : c + p + ep;
      break;
    }
  }
  node.SetLocalPosition(position);
}

glm::vec3 Emitter::RandomRotated(const glm::vec3& v) const { return RandomEuler(Layer->Rand()) * v; }

// Returns a direction of any length, which AddNodes normalises.
glm::vec3 Emitter::GetEmitRotation(EffectNode& node) {
  EffectLayer& layer = *Layer;
  engine::Random& random = layer.Rand();
  switch (layer.DirType) {
    case DIRECTION_TYPE::Planar:
      return layer.OriVelocityAxis;
    case DIRECTION_TYPE::Sphere:
    case DIRECTION_TYPE::Cylindrical: {
      glm::vec3 d = node.GetOriginalPos() - node.ClientPosition();
      // A node exactly on the client has no outward direction, so a random one is used.
      if (glm::dot(d, d) == 0.0f) d = RandomRotated(kUp);
      if (layer.DirType == DIRECTION_TYPE::Cylindrical) {
        const glm::vec3 axis = Normalized(layer.OriVelocityAxis);
        // Takes away the part along the axis. With the axis at (0,1,0), an offset of (3,4,0)
        // becomes (3,0,0).
        d -= axis * glm::dot(layer.OriVelocityAxis, d);
      }
      return d;
    }
    case DIRECTION_TYPE::Cone: {
      const int a = layer.UseRandomDirAngle ? random.Range(layer.AngleAroundAxis, layer.AngleAroundAxisMax)
                                            : layer.AngleAroundAxis;
      if (layer.EmitType == EMITTYPE::CIRCLE && layer.EmitUniform) {
        const glm::vec3 center = layer.SyncClient ? layer.EmitPoint : node.GetRealClientPos() + layer.EmitPoint;
        const glm::vec3 r = node.Position - center;
        const glm::vec3 target = Normalized(layer.CircleDir);
        const glm::vec3 from = Normalized(r);
        if (glm::dot(from, from) == 0.0f || glm::dot(target, target) == 0.0f) return r;
        // Rounding can push the dot product slightly past 1, where acos would give NaN, hence the
        // clamp.
        const float between = glm::degrees(std::acos(std::clamp(glm::dot(from, target), -1.0f, 1.0f)));
        // Turns the outward vector toward CircleDir until it stands a degrees from it. If it
        // starts at 90 degrees and a is 30, the turn is 60, and slerp gets 60 / 90 of the full
        // rotation.
        const float turn = std::min(between, 90.0f - static_cast<float>(a));
        if (between <= 0.0f) return r;
        return glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), FromToRotation(from, target), turn / between) * r;
      }
      // Tilts up by the cone angle, spins it about up by a random whole angle, then carries up
      // onto the velocity axis. The spin must come before that last rotation, or it would not go
      // round the cone's own axis.
      glm::vec3 d = AngleAxis(static_cast<float>(a), {0.0f, 0.0f, 1.0f}) * kUp;
      d = AngleAxis(static_cast<float>(random.Range(0, 360)), kUp) * d;
      return FromToRotation(kUp, layer.OriVelocityAxis) * d;
    }
    case DIRECTION_TYPE::Spline:
    default:
      return glm::vec3(0.0f);
  }
}

}  // namespace client::Qelvo
