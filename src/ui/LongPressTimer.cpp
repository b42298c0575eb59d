/*
 * Adds up unscaled frame time while a pointer is set; past one second it makes that press
 * ineligible for a click, stops itself and returns true.
 */
#include "ui/LongPressTimer.h"

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/StandaloneInputModule.h"

namespace client {

bool LongPressTimer::Tick(engine::Engine& engine) {
  if (!pointer_) return false;
  time_ += engine.GetTime().UnscaledDeltaTime();
  if (time_ <= 1.0f) return false;
  if (auto* system = engine::ui::EventSystem::Current(engine)) {
    if (auto* module = system->CurrentInputModule()) {
      if (engine::ui::PointerEventData* press = module->GetPointerData(*pointer_)) press->eligibleForClick = false;
    }
  }
  Stop();
  return true;
}

}  // namespace client
