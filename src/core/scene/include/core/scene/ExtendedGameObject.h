// Operations on scene objects: a clone that keeps its template's parent and scale, and a search
// by name among an object's descendants.
#pragma once

#include <string_view>

#include "engine/SceneObject.h"

namespace client {

class ExtendedGameObject {
 public:
  // A copy beside the template (same parent, same local scale); null for null.
  static engine::SceneObject* Clone(const engine::SceneObject* templateObject);
  // Depth first over the children in order; `obj` itself is never the answer.
  static engine::SceneObject* GetChildByName(const engine::SceneObject* obj, std::string_view name);
};

}  // namespace client
