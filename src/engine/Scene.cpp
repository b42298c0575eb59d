#include "engine/Scene.h"

#include <algorithm>

namespace engine {

void Scene::AddRoot(SceneObject* object) {
    if (std::find(roots_.begin(), roots_.end(), object) == roots_.end()) roots_.push_back(object);
}

void Scene::RemoveRoot(SceneObject* object) { roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end()); }

void Scene::MoveRoot(SceneObject* object, size_t index) {
    RemoveRoot(object);
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(std::min(index, roots_.size())), object);
}

}  // namespace engine
