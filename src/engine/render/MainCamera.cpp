#include "engine/render/MainCamera.h"

#include <algorithm>

#include "engine/SceneObject.h"

namespace engine {

Camera* FindMainCamera(const Engine& engine) {
    for (SceneObject* object : engine.GetSceneManager().AllObjects(false)) {
        if (!object->CompareTag(kMainCameraTag)) continue;
        for (Camera* camera : object->GetComponents<Camera>()) {
            if (camera->IsActiveAndEnabled()) return camera;
        }
    }
    return nullptr;
}

}  // namespace engine

namespace engine {

std::vector<Camera*> AllEnabledCameras(const Engine& engine) {
    std::vector<Camera*> cameras;
    for (SceneObject* object : engine.GetSceneManager().AllObjects(false)) {
        for (Camera* camera : object->GetComponents<Camera>()) {
            if (camera->IsActiveAndEnabled()) cameras.push_back(camera);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    return cameras;
}

}  // namespace engine
