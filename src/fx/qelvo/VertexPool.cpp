/*
 * Packs the geometry of many render objects into shared vertex and index lists and uploads them as
 * one mesh. The Add methods claim a run of both lists through GetVertices and hand that segment to
 * the new object; LateUpdate then passes the used front of the lists to the mesh, guided by the
 * changed flags. Without a bound mesh nothing is uploaded, so after a reset or a release Bind has
 * to come before the next useful LateUpdate.
 */
#include "fx/qelvo/VertexPool.h"

#include <algorithm>
#include <type_traits>

#include "engine/bundles/Mesh.h"
#include "fx/qelvo/RenderObjects.h"

namespace client::Qelvo {

VertexPool::VertexPool(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material)
    : Mesh(std::move(mesh)), Material(std::move(material)) {
  // Sizes the lists first, so the totals GetVertices tests against match real storage.
  InitArrays();
  ++CreateCount;
}

void VertexPool::Bind(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
  Mesh = std::move(mesh);
  Material = std::move(material);
  // Whatever the mesh held before is replaced at the next upload.
  VertCountChanged = true;
}

// Empties the pool for another use. Clearing SegmentList destroys the segments, so pointers
// obtained from GetVertices dangle from here on and must not be used again.
void VertexPool::OnResetState() {
  SegmentList.clear();
  InitArrays();
  ActualVetices.clear();
  VertexUsed = 0;
  IndexUsed = 0;
  FirstUpdate = true;
  VertCountChanged = true;
  IndiceChanged = ColorChanged = UVChanged = VertChanged = UV2Changed = false;
  ElapsedTime = 0.0f;
  BoundsScheduleTime = 1.0f;
  // The mesh is shared: emptying it before letting go keeps another holder from showing the old
  // geometry.
  if (Mesh) Mesh->Clear();
  Mesh.reset();
  Material.reset();
}

void VertexPool::OnReleaseResources() {
  // Swapping with an empty temporary gives the storage back, where clear() would keep the
  // capacity. decay_t strips the reference from the parameter's type so that the temporary can be
  // built.
  const auto drop = [](auto& list) { std::decay_t<decltype(list)>().swap(list); };
  drop(Vertices);
  drop(Indices);
  drop(UVs);
  drop(Colors);
  drop(UVs2);
  drop(ActualVetices);
  drop(SegmentList);
  drop(uploadUVs_);
  drop(uploadUVs2_);
  drop(uploadColors_);
  drop(uploadIndices_);
  // Zero totals match the emptied lists, so the next GetVertices grows them from nothing.
  VertexTotal = VertexUsed = IndexTotal = IndexUsed = 0;
  Mesh.reset();
  Material.reset();
}

void VertexPool::InitArrays() {
  Vertices.assign(4, glm::vec3(0.0f));
  UVs.assign(4, glm::vec2(0.0f));
  UVs2.assign(4, glm::vec2(0.0f));
  Colors.assign(4, glm::vec4(0.0f));
  Indices.assign(6, 0);
  VertexTotal = 4;
  IndexTotal = 6;
}

VertexSegment* VertexPool::GetVertices(int vertexCount, int indexCount) {
  // Growth is the request rounded down to whole blocks plus one block, hence larger than the
  // request itself. An exact fit grows too: the first sprite after InitArrays asks for 4 of 4
  // vertices and 6 of 6 indices, and both lists are enlarged.
  if (VertexUsed + vertexCount >= VertexTotal) EnlargeArrays((vertexCount / BlockSize) * BlockSize + BlockSize, 0);
  if (IndexUsed + indexCount >= IndexTotal) EnlargeArrays(0, (indexCount / BlockSize) * BlockSize + BlockSize);
  auto segment = std::make_unique<VertexSegment>();
  // Offsets, unlike pointers, stay valid when a later request reallocates the lists.
  segment->VertStart = VertexUsed;
  segment->IndexStart = IndexUsed;
  segment->VertCount = vertexCount;
  segment->IndexCount = indexCount;
  segment->Pool = this;
  VertexUsed += vertexCount;
  IndexUsed += indexCount;
  SegmentList.push_back(std::move(segment));
  // The segment is held by unique_ptr, so its address survives growth of SegmentList; the pool
  // keeps ownership.
  return SegmentList.back().get();
}

// Raises capacity only: sizes and totals stay, so GetVertices still enlarges at the same points
// but with fewer reallocations. Negative counts are taken as zero.
void VertexPool::Reserve(int segments, int vertexCount, int indexCount) {
  // Whole blocks beyond what is needed, as the arrays would grow to.
  const auto vertices = Vertices.size() + static_cast<size_t>(std::max(0, vertexCount) + BlockSize);
  const auto indices = Indices.size() + static_cast<size_t>(std::max(0, indexCount) + BlockSize);
  Vertices.reserve(vertices);
  UVs.reserve(vertices);
  UVs2.reserve(vertices);
  Colors.reserve(vertices);
  Indices.reserve(indices);
  SegmentList.reserve(SegmentList.size() + static_cast<size_t>(std::max(0, segments)));
}

void VertexPool::EnlargeArrays(int vertexCount, int indexCount) {
  // Vertices grows first because the other per-vertex lists copy its new size; all four must stay
  // equally long for one index to address the same vertex in each.
  Vertices.resize(Vertices.size() + static_cast<size_t>(vertexCount), glm::vec3(0.0f));
  UVs.resize(Vertices.size(), glm::vec2(0.0f));
  UVs2.resize(Vertices.size(), glm::vec2(0.0f));
  Colors.resize(Vertices.size(), glm::vec4(0.0f));
  Indices.resize(Indices.size() + static_cast<size_t>(indexCount), 0);
  VertexTotal = static_cast<int>(Vertices.size());
  IndexTotal = static_cast<int>(Indices.size());
  // Makes the next LateUpdate clear the mesh and send every list again.
  VertCountChanged = true;
  IndiceChanged = ColorChanged = UVChanged = VertChanged = UV2Changed = true;
}

ObjectPtr<QelvoSprite> VertexPool::AddSprite(float width, float height, STYPE type, ORIPOINT anchor, bool simple,
                                             ObjectBlock* block) {
  return MakeObject<QelvoSprite>(block, GetVertices(4, 6), width, height, type, anchor, simple);
}

ObjectPtr<RibbonTrail> VertexPool::AddRibbonTrail(bool useFaceObject, engine::Transform* faceObject, float width,
                                                  int maxElements, float length, const glm::vec3& startPos,
                                                  ObjectBlock* block) {
  const int elements = maxElements < 0 ? 0 : maxElements;
  // Two vertices per element and six indices per gap between neighbours: 8 elements take 16
  // vertices and 42 indices, 1 element takes 2 and none. The zero case is split off because the
  // formula would give -6.
  VertexSegment* segment = GetVertices(elements * 2, elements > 0 ? elements * 6 - 6 : 0);
  return MakeObject<RibbonTrail>(block, segment, useFaceObject, faceObject, width, maxElements, length, startPos);
}

ObjectPtr<Cone> VertexPool::AddCone(const glm::vec2& size, int segments, float angle, const glm::vec3& direction,
                                    bool useDeltaAngle, const engine::tween::AnimationCurve& deltaAngle,
                                    ObjectBlock* block) {
  // At least one segment is built, and the clamped count goes to both the allocation and the cone
  // so they agree. With 12 segments that is 26 vertices and 72 indices.
  const int n = segments < 1 ? 1 : segments;
  return MakeObject<Cone>(block, GetVertices(2 * n + 2, 6 * n), size, n, angle, direction, useDeltaAngle, deltaAngle);
}

ObjectPtr<CustomMesh> VertexPool::AddCustomMesh(const std::shared_ptr<engine::Mesh>& mesh, const glm::vec3& direction,
                                                ObjectBlock* block) {
  // A null mesh gets an empty segment instead of being dereferenced.
  const int vertices = mesh ? static_cast<int>(mesh->Vertices().size()) : 0;
  const int indices = mesh ? static_cast<int>(mesh->Triangles().size()) : 0;
  return MakeObject<CustomMesh>(block, GetVertices(vertices, indices), mesh, direction);
}

void VertexPool::RecalculateBounds() {
  if (Mesh) Mesh->RecalculateBounds();
}

void VertexPool::LateUpdate(float dt) {
  // Returning before the flags are lowered keeps changes pending until a mesh is bound.
  if (!Mesh) return;
  const size_t used = static_cast<size_t>(VertexUsed);
  const size_t indexUsed = static_cast<size_t>(IndexUsed);
  if (VertCountChanged) {
    Mesh->Clear();
    // A cleared mesh holds nothing, so every list goes up again.
    IndiceChanged = ColorChanged = UVChanged = VertChanged = UV2Changed = true;
  }
  // The list swapped back from the mesh may have another length, and the loop below writes by
  // index.
  ActualVetices.resize(used);
  const glm::vec3 first = used > 0 ? Vertices[0] : glm::vec3(0.0f);
  for (size_t i = 0; i < used; ++i) {
    const glm::vec3& v = Vertices[i];
    // Vertices nobody has written yet collapse onto vertex 0 instead of stretching the bounds
    // to the origin.
    ActualVetices[i] = (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) ? first : v;
  }
  // The mesh takes the list and hands back last frame's, which the next frame refills.
  Mesh->SwapVertices(ActualVetices);
  if (UVChanged) {
    // Only the used front is copied; the spare tail of the block-sized lists stays out of the
    // mesh. The member list keeps its capacity between uploads.
    uploadUVs_.assign(UVs.begin(), UVs.begin() + static_cast<std::ptrdiff_t>(used));
    Mesh->SetUV(0, uploadUVs_);
  }
  if (UV2Changed) {
    uploadUVs2_.assign(UVs2.begin(), UVs2.begin() + static_cast<std::ptrdiff_t>(used));
    Mesh->SetUV(1, uploadUVs2_);
  }
  if (ColorChanged) {
    uploadColors_.assign(Colors.begin(), Colors.begin() + static_cast<std::ptrdiff_t>(used));
    Mesh->SetColors(uploadColors_);
  }
  if (IndiceChanged) {
    uploadIndices_.assign(Indices.begin(), Indices.begin() + static_cast<std::ptrdiff_t>(indexUsed));
    Mesh->SetTriangles(uploadIndices_);
  }
  ElapsedTime += dt;
  // Bounds are refreshed on the first upload and then only once the schedule time is exceeded.
  // With a time of 1 and steps of 0.4 the sum runs 0.4, 0.8, 1.2, so every third step
  // recalculates; the excess is dropped, not carried over.
  if (FirstUpdate || ElapsedTime > BoundsScheduleTime) {
    RecalculateBounds();
    ElapsedTime = 0.0f;
    FirstUpdate = false;
  }
  IndiceChanged = ColorChanged = UVChanged = VertChanged = UV2Changed = false;
  VertCountChanged = false;
}

}  // namespace client::Qelvo
