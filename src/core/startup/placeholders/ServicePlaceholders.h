// Placeholders of the world, camera and input, UI and effect services
// that the start-up chain and the frame loop call, until each subsystem lands: every call is
// recorded in the start-up trace under its name (which is also where a test makes one fail) and
// otherwise does nothing, or answers what the subsystem answers with nothing loaded. The ticks and
// clean-ups are recorded by the frame loop and quit that call them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "core/startup/StartupTrace.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "entity/CLogicObjectMan.h"
#include "entity/appearance/EntityEffectComponent.h"
#include "entity/ObjectBehaviour.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/bundles/Texture2D.h"

namespace engine {
class Component;
class SceneObject;
}

namespace client {

// ---- Effects and graphics ----
class UISfxBehaviour {
 public:
  static void Tick(float dt);
  // A panel's UI effect, recorded; nothing plays until the effects land.
  static engine::SceneObject* Play(const std::string& path, engine::SceneObject& target, engine::SceneObject& hook,
                                   engine::SceneObject* clipper, float duration, float cacheStay, int orderOffset);
};

}  // namespace client
