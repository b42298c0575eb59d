// The material an effect script may change. Bundle materials are shared by every instance of an
// effect, so a script works on a copy named "[RunTime]" followed by the material's name, made once
// per renderer and put on it: every script of the instance then shares the copy, and a parked
// instance keeps it for its next play.
#pragma once

#include <memory>
#include <string_view>

#include "engine/SceneObject.h"
#include "engine/bundles/Material.h"

namespace client {

inline constexpr std::string_view kRunTimeMaterialPrefix = "[RunTime]";

// The object's renderer material (a mesh, particle or line renderer), else its projector's;
// null when it has neither or they carry no material.
std::shared_ptr<engine::Material> SharedEffectMaterial(const engine::SceneObject& object);
// The same material as a run-time copy, made and put in place on first use.
std::shared_ptr<engine::Material> RunTimeEffectMaterial(engine::SceneObject& object);

}  // namespace client
