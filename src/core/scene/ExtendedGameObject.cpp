/*
 * Clones a scene object beside its template and finds descendants by name.
 */
#include "core/scene/ExtendedGameObject.h"

#include "core/scene/CEngineUtil.h"
#include "engine/Transform.h"

namespace client {

engine::SceneObject* ExtendedGameObject::Clone(const engine::SceneObject* templateObject) {
  engine::SceneObject* copy = CEngineUtil::Instantiate(templateObject);
  if (copy == nullptr) return nullptr;
  // Instantiate leaves the copy at the scene root, so it is moved under the template's parent; the
  // local scale comes last, so reparenting cannot alter the final value.
  copy->GetTransform().SetParent(templateObject->GetTransform().Parent());
  copy->GetTransform().SetLocalScale(templateObject->GetTransform().LocalScale());
  return copy;
}

engine::SceneObject* ExtendedGameObject::GetChildByName(const engine::SceneObject* obj, std::string_view name) {
  if (obj == nullptr) return nullptr;
  engine::Transform* found = obj->GetTransform().FindDeep(name);
  return found == nullptr ? nullptr : &found->GetSceneObject();
}

}  // namespace client
