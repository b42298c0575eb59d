#include "engine/render/MainCamera.h"

#include <cstdint>

#include "engine/SceneObject.h"

namespace engine {
namespace {

// The enabled cameras in scene order. Every change that could add, drop or reorder one (a
// component enabled, disabled, added or destroyed, an object activated, moved or destroyed)
// changes the hierarchy version, so the walk runs only after such a change.
// Kept per engine, as an extension of it.
struct SceneCameras : EngineExtension {
    explicit SceneCameras(Engine&) {}
    uint64_t version = 0;
    bool built = false;
    std::vector<Camera*> cameras;
    std::vector<Camera*> byDepth;
};

SceneCameras& Kept(const Engine& engine) {
    // The list is a cache of the scene, not a change of the engine.
    return const_cast<Engine&>(engine).Extension<SceneCameras>();
}

const std::vector<Camera*>& CamerasInSceneOrder(SceneCameras& kept, const Engine& engine) {
    if (kept.built && kept.version == SceneObject::HierarchyVersion()) return kept.cameras;
    kept.cameras.clear();
    engine.GetSceneManager().ForEachObject(false, [&kept](SceneObject& object) {
        object.ForEachComponent([&kept](Component* component) {
            if (auto* camera = ComponentCast<Camera>(component); camera != nullptr && camera->IsActiveAndEnabled()) {
                kept.cameras.push_back(camera);
            }
        });
        return true;
    });
    kept.version = SceneObject::HierarchyVersion();
    kept.built = true;
    return kept.cameras;
}

}  // namespace

Camera* FindMainCamera(const Engine& engine) {
    for (Camera* camera : CamerasInSceneOrder(Kept(engine), engine)) {
        if (camera->GetSceneObject().CompareTag(kMainCameraTag)) return camera;
    }
    return nullptr;
}

const std::vector<Camera*>& AllEnabledCameras(const Engine& engine) {
    SceneCameras& kept = Kept(engine);
    const std::vector<Camera*>& cameras = CamerasInSceneOrder(kept, engine);
    std::vector<Camera*>& ordered = kept.byDepth;
    ordered.assign(cameras.begin(), cameras.end());
    // Depth may change without a change of the hierarchy, so the order is made each time: an
    // insertion sort, stable and without a buffer, over the handful of cameras a scene has.
    for (size_t i = 1; i < ordered.size(); ++i) {
        Camera* const moving = ordered[i];
        size_t j = i;
        for (; j > 0 && moving->Depth() < ordered[j - 1]->Depth(); --j) ordered[j] = ordered[j - 1];
        ordered[j] = moving;
    }
    return ordered;
}

}  // namespace engine
