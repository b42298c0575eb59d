/*
 * Swaps the materials of scene objects that a ray hits for pooled see-through copies, and puts the
 * originals back once the ray no longer hits them. Each AdjustBuildings call compares its fresh
 * hits with the objects still held from earlier calls, then fades the newcomers and reverts those
 * that dropped out. A per-renderer entry keeps the original materials and the copies between the
 * two steps. CleanupAll undoes everything at once.
 */
#include "world/CEnvTransparentEffectMan.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "assets/MaterialPool.h"
#include "core/NiloDebuger.h"
#include "core/scene/CEngineUtil.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace client {

namespace {
// Compares what the handles point to now. A null object would match a handle whose object is gone,
// so callers pass live objects only.
bool Holds(const std::vector<engine::Handle<engine::SceneObject>>& list, const engine::SceneObject* object) {
  return std::any_of(list.begin(), list.end(), [object](const auto& held) { return held.Get() == object; });
}
}  // namespace

// Fills each set only while it is empty, so repeated calls are cheap. MakeRenderTransparent needs
// both sets filled, or it treats every shader as unsupported.
void CEnvTransparentEffectMan::FillShaderNames() {
  if (_CamtransOpaqueShaderNames.empty()) {
    _CamtransOpaqueShaderNames = {"Mobile/Bumped Diffuse", "ELUM/Environment/MobileDiffuse",
                                  "ELUM/Environment/MobileDiffuseBump"};
  }
  if (_MobileCamtransShaderNames.empty()) {
    _MobileCamtransShaderNames = {"ELUM/Environment/MobileDiffuseTwoSide",
                                  "ELUM/Environment/MobileDiffuseTwoSideWithEmission",
                                  "ELUM/Environment/MobileDiffuseBumpTwoSide",
                                  "ELUM/Environment/MobileDiffuseBumpEnvMapTwoSide"};
  }
}

void CEnvTransparentEffectMan::AdjustBuildings(const glm::vec3& vStart, const glm::vec3& vDelta) {
  // Counts calls, including those with a zero vDelta that cast no ray.
  ++_RayCount;
  _LastRayStart = vStart;
  FillShaderNames();
  _RaycastHittedObjects.clear();
  const float distance = glm::length(vDelta);
  if (distance > 0.0f) {
    const glm::vec3 dir = vDelta / distance;
    // The ray starts 2 units behind vStart and is 2 units longer, so it still ends at vStart +
    // vDelta: a delta of length 10 gives a cast of 12.
    const auto hits = engine::Physics::RaycastAll(vStart - 2.0f * dir, dir, distance + 2.0f,
                                                  CEngineUtil::LayerMaskCameraTrans);
    for (const engine::RaycastHit& hit : hits) {
      engine::SceneObject* object = hit.Object();
      if (object == nullptr || !object->ActiveInHierarchy()) continue;
      _RaycastHittedObjects.emplace_back(object);
      // Already faded, or hit twice in this cast; its renderers were handled the first time.
      if (Holds(_CameraTransObjects, object)) continue;
      for (engine::MeshRenderer* renderer : object->GetComponentsInChildren<engine::MeshRenderer>()) {
        MakeRenderTransparent(renderer);
      }
      _CameraTransObjects.emplace_back(object);
    }
  }
  // Drops destroyed objects, so the revert loop below can use its pointers unchecked. Running
  // backwards keeps the indexes still to visit valid after an erase.
  for (size_t i = _CameraTransObjects.size(); i-- > 0;) {
    if (_CameraTransObjects[i].Get() == nullptr) _CameraTransObjects.erase(_CameraTransObjects.begin() + static_cast<std::ptrdiff_t>(i));
  }
  _ToRevertCameraTransObjects.clear();
  // Collected in a separate list because reverting erases from _CameraTransObjects. With a zero
  // vDelta the hit list is empty, so every held object is reverted.
  for (const auto& object : _CameraTransObjects) {
    if (!Holds(_RaycastHittedObjects, object.Get())) _ToRevertCameraTransObjects.push_back(object);
  }
  for (const auto& handle : _ToRevertCameraTransObjects) {
    engine::SceneObject* object = handle.Get();
    for (engine::MeshRenderer* renderer : object->GetComponentsInChildren<engine::MeshRenderer>(true)) {
      MakeRenderOpaque(renderer);
    }
    std::erase_if(_CameraTransObjects, [object](const auto& held) { return held.Get() == object; });
  }
  _ToRevertCameraTransObjects.clear();
}

void CEnvTransparentEffectMan::MakeRenderTransparent(engine::MeshRenderer* renderer) {
  if (renderer == nullptr) return;
  // A parent and its child both hit: the child's renderer is already see-through.
  for (const CTransparentObject& entry : _AlphaRenderInfos) {
    if (entry.RendererObject.Get() == renderer) return;
  }
  auto free = std::find_if(_AlphaRenderInfos.begin(), _AlphaRenderInfos.end(),
                           [](const CTransparentObject& entry) { return !entry.IsInUsed(); });
  if (free == _AlphaRenderInfos.end()) free = _AlphaRenderInfos.insert(_AlphaRenderInfos.end(), CTransparentObject{});
  CTransparentObject& entry = *free;
  entry.RendererObject = renderer;
  entry.OriginMaterials = renderer->SharedMaterials();
  entry.CurrentMaterials.clear();
  MaterialPool& pool = MaterialPool::Instance();
  for (const auto& material : entry.OriginMaterials) {
    if (!material) {
      // Empty slots stay in place so that copies and originals match by index.
      entry.CurrentMaterials.push_back(nullptr);
      continue;
    }
    std::shared_ptr<engine::Material> copy = pool.Get(material.get());
    const std::string& shader = material->Shader();
    if (_CamtransOpaqueShaderNames.contains(shader)) {
      copy->SetShader(kCamtransOpaqueShader);
    } else if (_MobileCamtransShaderNames.contains(shader)) {
      copy->SetShader(kCamtransShader);
    } else if (_UnsupportedSet.insert(shader).second) {
      NiloDebuger::LogWarningFormat("CRenderInfo.InitFromRenderer Unsupported Shader - {0}", shader);
    }
    entry.CurrentMaterials.push_back(std::move(copy));
  }
  const size_t slots = entry.OriginMaterials.size();
  // One scratch array is kept per slot count, so renderers with three materials share the array of
  // length 3.
  auto array = std::find_if(_ReusableMatArrays.begin(), _ReusableMatArrays.end(),
                            [slots](const auto& a) { return a.size() == slots; });
  if (array == _ReusableMatArrays.end()) {
    array = _ReusableMatArrays.insert(_ReusableMatArrays.end(), std::vector<std::shared_ptr<engine::Material>>(slots));
  }
  std::copy(entry.CurrentMaterials.begin(), entry.CurrentMaterials.end(), array->begin());
  renderer->SetSharedMaterials(*array);
  // Emptied so that the scratch array does not keep the copies alive.
  std::fill(array->begin(), array->end(), nullptr);
}

void CEnvTransparentEffectMan::MakeRenderOpaque(engine::MeshRenderer* renderer) {
  if (renderer == nullptr) return;
  for (CTransparentObject& entry : _AlphaRenderInfos) {
    if (entry.RendererObject.Get() != renderer) continue;
    // The originals go back on before the copies are recycled, so the pool does not receive
    // materials this renderer still wears.
    renderer->SetSharedMaterials(entry.OriginMaterials);
    entry.RendererObject = {};
    entry.OriginMaterials.clear();
    for (auto& copy : entry.CurrentMaterials) {
      if (copy) MaterialPool::Instance().Recycle(std::move(copy));
    }
    entry.CurrentMaterials.clear();
    return;
  }
}

void CEnvTransparentEffectMan::CleanupAll() {
  _RaycastHittedObjects.clear();
  _CameraTransObjects.clear();
  _ToRevertCameraTransObjects.clear();
  for (CTransparentObject& entry : _AlphaRenderInfos) {
    if (engine::MeshRenderer* renderer = entry.RendererObject.Get()) {
      // This searches the list being looped over, which is fine because it empties the entry
      // without erasing it.
      MakeRenderOpaque(renderer);
      continue;
    }
    // A destroyed renderer's copies still go back to the pool, so its count balances.
    for (auto& copy : entry.CurrentMaterials) {
      if (copy) MaterialPool::Instance().Recycle(std::move(copy));
    }
    entry.CurrentMaterials.clear();
    entry.OriginMaterials.clear();
  }
}

}  // namespace client
