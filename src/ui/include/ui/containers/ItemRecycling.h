// What every container does with its item objects: clone them from the template under itself, and
// park spare ones hidden in its pool, destroying one the pool refuses.
#pragma once

#include "core/scene/CEngineUtil.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "ui/GNewPrivatePool.h"
#include "ui/GNewUITools.h"

namespace client {

template <class T>
void ParkOrDestroy(GNewPrivatePool<T>& pool, T* item) {
  if (item == nullptr) return;
  if (pool.PutIn(item)) {
    GNewUITools::SetVisible(&item->GetTransform(), false);
  } else {
    engine::Object::Destroy(&item->GetSceneObject());
  }
}

// A clone of the template made a child of `parent` without keeping its world position; null
// without a template.
inline engine::SceneObject* CloneTemplate(const engine::ui::RectTransform* cell, engine::Transform& parent) {
  if (cell == nullptr) return nullptr;
  engine::SceneObject* clone = CEngineUtil::Instantiate(&cell->GetSceneObject());
  if (clone != nullptr) clone->GetTransform().SetParent(&parent, false);
  return clone;
}

}  // namespace client
