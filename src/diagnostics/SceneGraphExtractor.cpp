/*
 * Walks the scene tree below a root at construction and records the instance id of each scene
 * object met, parents before children.
 */
#include "diagnostics/SceneGraphExtractor.h"

#include <algorithm>

#include "engine/Transform.h"

namespace client {

SceneGraphExtractor::SceneGraphExtractor(const engine::Object* root) : m_root(root) {
  for (const std::string& category : MemCategories) MemObjectIDs[category] = {};
  // The cast gives null for a null root or another kind of object, and then nothing is walked.
  if (const auto* object = dynamic_cast<const engine::SceneObject*>(root)) ProcessRecursively(*object);
}

void SceneGraphExtractor::ProcessRecursively(const engine::SceneObject& obj) {
  const std::int32_t id = obj.InstanceId();
  // An id already listed is not added twice.
  if (std::find(GameObjectIDs.begin(), GameObjectIDs.end(), id) == GameObjectIDs.end()) GameObjectIDs.push_back(id);
  const engine::Transform& transform = obj.GetTransform();
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
    if (const engine::Transform* child = transform.GetChild(i)) ProcessRecursively(child->GetSceneObject());
  }
}

}  // namespace client
