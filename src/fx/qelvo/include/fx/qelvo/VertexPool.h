// The geometry of every layer of an effect that draws with one material: one mesh, rewritten in
// world space by the render objects through the segments they hold, and uploaded once per late
// frame. Arrays grow in whole blocks and never shrink, so a warm effect allocates nothing.
// A pool is a pooled object: handed back, it forgets its segments and geometry but keeps its
// storage, so the next effect that binds it to a mesh grows into memory already there.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/PooledObject.h"
#include "fx/ParticlePoolStats.h"
#include "fx/qelvo/ObjectBlock.h"
#include "fx/qelvo/QelvoTypes.h"

namespace engine {
class Material;
class Mesh;
class Transform;
}  // namespace engine

namespace client::Qelvo {

class VertexPool;
class QelvoSprite;
class RibbonTrail;
class Cone;
class CustomMesh;

struct VertexSegment {
  int VertStart = 0;
  int IndexStart = 0;
  int VertCount = 0;
  int IndexCount = 0;
  VertexPool* Pool = nullptr;
};

class VertexPool : public PooledObject {
 public:
  VertexPool() : VertexPool(nullptr, nullptr) {}
  VertexPool(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material);

  std::vector<glm::vec3> Vertices;
  std::vector<int> Indices;
  std::vector<glm::vec2> UVs;
  std::vector<glm::vec4> Colors;
  std::vector<glm::vec2> UVs2;
  // The upload list: traded with the mesh's own at every upload, so it holds the frame before.
  std::vector<glm::vec3> ActualVetices;
  bool IndiceChanged = false;
  bool ColorChanged = false;
  bool UVChanged = false;
  bool VertChanged = false;
  bool UV2Changed = false;
  std::shared_ptr<engine::Mesh> Mesh;
  std::shared_ptr<engine::Material> Material;
  int VertexTotal = 0;
  int VertexUsed = 0;
  int IndexTotal = 0;
  int IndexUsed = 0;
  bool FirstUpdate = true;
  bool VertCountChanged = false;
  float BoundsScheduleTime = 1.0f;
  float ElapsedTime = 0.0f;
  std::vector<std::unique_ptr<VertexSegment>> SegmentList;

  // The count the effect cache's diagnostics report.
  static inline int& CreateCount = ParticlePoolStats::VertexPoolCreateCount;
  static constexpr int BlockSize = 30;

  VertexSegment* GetVertices(int vertexCount, int indexCount);
  ObjectPtr<QelvoSprite> AddSprite(float width, float height, STYPE type, ORIPOINT anchor, bool simple,
                                   ObjectBlock* block = nullptr);
  ObjectPtr<RibbonTrail> AddRibbonTrail(bool useFaceObject, engine::Transform* faceObject, float width,
                                        int maxElements, float length, const glm::vec3& startPos,
                                        ObjectBlock* block = nullptr);
  ObjectPtr<Cone> AddCone(const glm::vec2& size, int segments, float angle, const glm::vec3& direction,
                          bool useDeltaAngle, const engine::tween::AnimationCurve& deltaAngle,
                          ObjectBlock* block = nullptr);
  ObjectPtr<CustomMesh> AddCustomMesh(const std::shared_ptr<engine::Mesh>& mesh, const glm::vec3& direction,
                                      ObjectBlock* block = nullptr);
  void EnlargeArrays(int vertexCount, int indexCount);
  // Room for `segments` more segments of `vertexCount` vertices and `indexCount` indices in all,
  // without changing any count: a layer building its nodes takes its storage in one piece
  // instead of growing block by block, which leaves the nodes' own objects side by side.
  void Reserve(int segments, int vertexCount, int indexCount);
  void InitArrays();
  void RecalculateBounds();
  void LateUpdate(float dt);
  // Gives a fresh or handed-back pool the mesh it uploads into and the material it draws with.
  void Bind(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material);

  // Back to the state of a new pool (segments forgotten, arrays at their first four vertices and
  // six indices); the storage stays for the next user. Render objects holding segments of the
  // pool must be gone first.
  void OnResetState() override;
  // Frees the storage and lets go of the mesh and the material.
  void OnReleaseResources() override;

 private:
  // Upload copies trimmed to the used counts; kept so that their storage is reused.
  std::vector<glm::vec2> uploadUVs_;
  std::vector<glm::vec2> uploadUVs2_;
  std::vector<glm::vec4> uploadColors_;
  std::vector<int> uploadIndices_;
};

}  // namespace client::Qelvo
