// The engine's main-camera lookup: the first enabled camera on an active object tagged
// "MainCamera", or null.
#pragma once

#include "engine/Engine.h"
#include "engine/physics/Camera.h"

namespace engine {

inline constexpr const char* kMainCameraTag = "MainCamera";

Camera* FindMainCamera(const Engine& engine);

}  // namespace engine
