#include "engine/render/MainCamera.h"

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
