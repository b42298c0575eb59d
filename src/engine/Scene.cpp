#include "engine/Scene.h"

#include <algorithm>

#include "engine/SceneObject.h"

namespace engine {

// Callers never add a root twice: an object leaves one root list before it joins another.
// A root joining or leaving changes what a walk of the scenes meets.
void Scene::AddRoot(SceneObject* object) {
    roots_.push_back(object);
    SceneObject::HierarchyChanged();
}

void Scene::RemoveRoot(SceneObject* object) {
    // From the back: scenes are torn down last root first, which keeps that linear overall.
    const auto it = std::find(roots_.rbegin(), roots_.rend(), object);
    if (it != roots_.rend()) roots_.erase(std::next(it).base());
    SceneObject::HierarchyChanged();
}

void Scene::MoveRoot(SceneObject* object, size_t index) {
    RemoveRoot(object);
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(std::min(index, roots_.size())), object);
}

}  // namespace engine
