/*
 * Looks up scene objects by name, turns failed lookups into exceptions, and merges renderers that
 * share a material name into static batches. The plain lookups yield null on a null start or a
 * miss; the requiring versions build on them and throw. Batching gathers its groups in
 * _BatchInfos, which each run clears first.
 */
#include "core/scene/CEngineHelper.h"

#include <cstdio>

#include "engine/Engine.h"

namespace client {

engine::SceneObject* CEngineHelper::FindChild(const engine::SceneObject* obj, std::string_view name) {
  if (obj == nullptr) return nullptr;
  engine::Transform* found = obj->GetTransform().Find(name);
  return found == nullptr ? nullptr : &found->GetSceneObject();
}

engine::SceneObject* CEngineHelper::FindChild(const engine::SceneObject* obj,
                                              std::span<const std::string_view> names) {
  // An empty list of names returns obj itself; otherwise each name is searched under the object
  // found for the one before.
  const engine::SceneObject* at = obj;
  for (const std::string_view name : names) {
    at = FindChild(at, name);
    if (at == nullptr) return nullptr;
  }
  return const_cast<engine::SceneObject*>(at);
}

engine::SceneObject* CEngineHelper::FindChildRecursively(const engine::SceneObject* obj, std::string_view name) {
  if (obj == nullptr) return nullptr;
  if (obj->Name() == name) return const_cast<engine::SceneObject*>(obj);
  engine::Transform* found = obj->GetTransform().FindDeep(name);
  return found == nullptr ? nullptr : &found->GetSceneObject();
}

void CEngineHelper::RequireChild(const engine::SceneObject* obj, engine::SceneObject*& child, std::string_view name) {
  // Child is overwritten before the check, so it is null when the exception leaves.
  child = FindChild(obj, name);
  if (child == nullptr) {
    throw RequireChildError("Child with name " + std::string(name) + " not found in " + Describe(obj));
  }
}

void CEngineHelper::RequireChild(const engine::SceneObject* obj, engine::SceneObject*& child,
                                 std::span<const std::string_view> names) {
  child = FindChild(obj, names);
  if (child == nullptr) throw RequireChildError("Child not found in " + Describe(obj));
}

engine::Log::HandlerId CEngineHelper::RegisterLogCallback(engine::Log::Handler handler) {
  return engine::Log::AddHandler(std::move(handler));
}

void CEngineHelper::UnregisterLogCallback(engine::Log::HandlerId id) { engine::Log::RemoveHandler(id); }

std::string CEngineHelper::RGBHexString(const glm::u8vec4& color) {
  // Six hex digits and the closing zero; alpha is left out, so (255, 128, 0) gives ff8000.
  char digits[7];
  std::snprintf(digits, sizeof digits, "%02x%02x%02x", color.r, color.g, color.b);
  return digits;
}

std::string CEngineHelper::Describe(const engine::SceneObject* obj) {
  return obj == nullptr ? std::string("null") : obj->Name();
}

void CEngineHelper::StaticBatching(engine::SceneObject* obj) {
  _BatchInfos.clear();
  if (obj == nullptr) return;
  for (engine::MeshRenderer* renderer : obj->GetComponentsInChildren<engine::MeshRenderer>(false)) {
    const std::shared_ptr<engine::Material> material = renderer->SharedMaterial();
    // Renderers without a material share the group of the empty name.
    _BatchInfos[material ? material->Name() : std::string()].renderers.emplace_back(renderer);
  }
  int counter = 0;
  for (auto& [name, info] : _BatchInfos) {
    // One renderer alone has nothing to merge with; a skipped group uses up no batch number.
    if (info.renderers.size() < 2) continue;
    engine::SceneObject& batch = obj->GetEngine().CreateObject("Batch" + std::to_string(counter++));
    const std::shared_ptr<engine::Material> shared = info.renderers.front()->SharedMaterial();
    for (size_t i = 0; i < info.renderers.size(); ++i) {
      engine::MeshRenderer* renderer = info.renderers[i].Get();
      if (renderer == nullptr) continue;
      // Groups go by name, so distinct materials of the same name are replaced by the first
      // renderer's.
      if (i > 0) renderer->SetSharedMaterial(shared);
      // Obj itself stays where it is: the batch ends up under obj, so moving obj under the batch
      // would close a loop.
      if (&renderer->GetSceneObject() != obj) renderer->GetTransform().SetParent(&batch.GetTransform(), true);
    }
    engine::CombineStaticBatch(batch);
    batch.GetTransform().SetParent(&obj->GetTransform(), true);
  }
}

}  // namespace client
