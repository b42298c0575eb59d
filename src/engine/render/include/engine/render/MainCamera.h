// The engine's main-camera lookup: the first enabled camera on an active object tagged
// "MainCamera", or null; and every enabled camera in the order they draw.
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Camera.h"

namespace engine {

inline constexpr const char* kMainCameraTag = "MainCamera";

Camera* FindMainCamera(const Engine& engine);

// Rising depth; cameras of one depth keep the scene's order. The list is the engine's own and
// holds until the next call.
const std::vector<Camera*>& AllEnabledCameras(const Engine& engine);

}  // namespace engine
