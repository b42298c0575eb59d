// What a node looks like: a quad, a ribbon trail, a cone or a copy of a mesh, each writing its own
// segment of its layer's vertex pool. Geometry is rebuilt at most once per refresh interval (30 a
// second of real time), so a fast frame rate or a slowed game never costs more rebuilds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/Handle.h"
#include "engine/tween/AnimationCurve.h"
#include "fx/qelvo/ObjectBlock.h"
#include "fx/qelvo/QelvoTypes.h"

namespace engine {
class Camera;
class Mesh;
class Transform;
}  // namespace engine

namespace client::Qelvo {

class EffectLayer;
class EffectNode;
struct VertexSegment;
class VertexPool;

class RenderObject {
 public:
  virtual ~RenderObject() = default;
  virtual void Initialize(EffectNode* node) { Node = node; }
  virtual void Reset() = 0;
  virtual void Update(float dt) = 0;
  // Hands two values to the material's shader through every vertex's second UV.
  void ApplyShaderParam(float x, float y);
  // The refresh interval: 1/30 s of real time, in the steps the node is given.
  float Fps() const;
  // How many times the geometry was rebuilt; the refresh rate is watched through it.
  int RefreshCount() const { return refreshCount_; }
  bool InBlock() const { return inBlock_; }
  void MarkInBlock() { inBlock_ = true; }

  EffectNode* Node = nullptr;
  VertexSegment* Vertexsegment = nullptr;

 protected:
  // Gathers `dt` and answers whether a refresh is due (then takes one interval off).
  bool RefreshDue(float dt, bool inclusive);
  // The same with the interval already read.
  bool RefreshDueEvery(float dt, float interval, bool inclusive) {
    elapsed_ += dt;
    const bool due = inclusive ? elapsed_ >= interval : elapsed_ > interval;
    if (!due) return false;
    elapsed_ -= interval;
    // A long stall must not leave a backlog of rebuilds behind it.
    if (elapsed_ > interval) elapsed_ = 0.0f;
    return true;
  }
  engine::Camera* NodeCamera() const;
  static void TakeFlippedUV(const EffectNode& node, glm::vec2& lowerLeft, glm::vec2& size);
  // Copies a colour; answers whether it changed.
  static bool TakeColor(const glm::vec4& from, glm::vec4& into);
  void CountRefresh() { ++refreshCount_; }
  float elapsed_ = 0.0f;

 private:
  int refreshCount_ = 0;
  bool inBlock_ = false;
};

class QelvoSprite final : public RenderObject {
 public:
  QelvoSprite(VertexSegment* segment, float width, float height, STYPE type, ORIPOINT anchor, bool simple);

  void Initialize(EffectNode* node) override;
  void Reset() override;
  void Update(float dt) override;
  void SetRotationTo(const glm::vec3& direction);
  void Transform();
  void UpdateUV();
  void UpdateColor();
  // One step of every live node of a sprite layer: each node's own update and its sprite's, run
  // in one loop with the layer's per-step values read once. A node whose render object is not
  // its sprite takes its own update.
  static void StepLayer(EffectLayer& layer, float dt);

  // The quad's corners in vertex order, in the sprite's local x-z plane.
  glm::vec3 Corner(size_t i) const;

  // Laid out tight: a frame streams every live sprite's bytes.
  bool UVChanged = true;
  bool ColorChanged = true;
  bool Simple;
  glm::vec2 LowerLeftUV{0.0f};
  glm::vec2 UVDimensions{1.0f};
  XTransform MyTransform;
  glm::vec4 Color{1.0f};
  glm::vec3 ScaleVector{1.0f};
  glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 RotateAxis{0.0f, 1.0f, 0.0f};
  STYPE Type;
  ORIPOINT OriPoint;

 private:
  void TakeUVFromNode();
  // Takes the node's scale, colour, UV (with a texture affector), turn and place.
  void FollowNode(const EffectNode& node, bool syncRotation, bool texture);
  // The quad of a camera-facing sprite turned in the facing's plane, from the facing's axes.
  void PlaceInPlane(const glm::vec3& facingX, const glm::vec3& facingZ);
  // The four corners are a rectangle in the local x-z plane: the first two share their x, the
  // last two theirs, the first and the last their z, the middle two theirs. Four values hold them.
  float left_ = 0.0f, right_ = 0.0f, top_ = 0.0f, bottom_ = 0.0f;
  // The segment's first vertex and pool, kept beside the object: a segment never moves once
  // taken, and reading them here spares the frame a trip through the segment list.
  uint32_t vertStart_ = 0;
  VertexPool* pool_ = nullptr;
};

class RibbonTrail : public RenderObject {
 public:
  static constexpr int CHAIN_EMPTY = 99999;
  struct Element {
    glm::vec3 Position{0.0f};
    glm::vec3 Normal{0.0f};
    float Width = 1.0f;
  };

  RibbonTrail(VertexSegment* segment, bool useFaceObject, engine::Transform* faceObject, float width, int maxElements,
              float length, const glm::vec3& startPos);

  void Initialize(EffectNode* node) override;
  void Reset() override;
  void Update(float dt) override;
  // The head of the trail, where the node is; moved at emission too.
  void SetHeadPosition(const glm::vec3& position) { HeadPosition = position; }

  // The chain from head to tail, for tests and debug displays.
  std::vector<glm::vec3> ChainPositions() const;
  float TrailLength = 0.0f;
  float ElemLength = 0.0f;
  float SquaredElemLength = 0.0f;
  int MaxElements = 0;
  int Head = CHAIN_EMPTY;
  int Tail = CHAIN_EMPTY;
  glm::vec3 HeadPosition{0.0f};
  float UnitWidth = 1.0f;
  bool IndexDirty = true;
  glm::vec2 LowerLeftUV{0.0f};
  glm::vec2 UVDimensions{1.0f};
  glm::vec4 Color{1.0f};
  int StretchCount = 0;
  glm::vec3 OriHeadPos{0.0f};
  bool UseFaceObject = false;
  engine::Handle<engine::Transform> FaceObject;
  glm::vec3 mLastClientPos{0.0f};
  float mOriLen = 0.0f;

 private:
  int Next(int slot) const { return slot + 1 == MaxElements ? 0 : slot + 1; }
  int Prev(int slot) const { return slot == 0 ? MaxElements - 1 : slot - 1; }
  void AddElement(int element);
  void ResetChain(const glm::vec3& position);
  void Refresh();
  void UpdateVertices();
  void UpdateIndices();
  float Scale() const;

  std::vector<Element> elements_;   // the chain's and the pool's elements, made once
  std::vector<int> ElementPool;     // spare elements
  std::vector<int> ElementArray;    // ring slot -> element, -1 when empty
  float lastHeadDistance_ = 0.0f;
};

class Cone : public RenderObject {
 public:
  Cone(VertexSegment* segment, const glm::vec2& size, int segments, float angle, const glm::vec3& direction,
       bool useDeltaAngle, const engine::tween::AnimationCurve& deltaAngle);

  void Initialize(EffectNode* node) override;
  void Reset() override;
  void Update(float dt) override;

  glm::vec2 Size{1.0f};
  glm::vec3 Direction{0.0f, 1.0f, 0.0f};
  int NumSegment = 12;
  float SpreadAngle = 0.0f;
  float OriSpreadAngle = 0.0f;
  float OriRotAngle = 0.0f;
  bool UseDeltaAngle = false;
  engine::tween::AnimationCurve CurveAngle;
  int NumVerts = 0;
  float SegmentAngle = 30.0f;
  std::vector<glm::vec3> Verts;
  std::vector<glm::vec3> VertsTemp;
  bool UVChanged = true;
  bool ColorChanged = true;
  glm::vec3 Position{0.0f};
  glm::vec4 Color{1.0f};
  glm::vec2 Scale{1.0f};
  glm::vec2 LowerLeftUV{0.0f};
  glm::vec2 UVDimensions{1.0f};

 private:
  void BuildRings();
  void BuildSecondRing();
  void Refresh();
  void UpdateUV();
};

class CustomMesh : public RenderObject {
 public:
  CustomMesh(VertexSegment* segment, const std::shared_ptr<engine::Mesh>& mesh, const glm::vec3& direction);

  void Initialize(EffectNode* node) override;
  void Reset() override;
  void Update(float dt) override;

  std::shared_ptr<engine::Mesh> MyMesh;
  std::vector<glm::vec3> MeshVerts;
  glm::vec4 MyColor{1.0f};
  glm::vec3 MyPosition{0.0f};
  glm::vec2 MyScale{1.0f};
  glm::quat MyRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 MyDirection{0.0f, 1.0f, 0.0f};
  bool ColorChanged = true;
  bool UVChanged = true;
  glm::vec2 LowerLeftUV{0.0f};
  glm::vec2 UVDimensions{1.0f};
  std::vector<glm::vec2> m_oriUvs;

 private:
  void Refresh();
  void UpdateUV();
};

}  // namespace client::Qelvo
