// The UI passes name the engine's remembered component cast as their own.
#pragma once

#include "engine/ComponentCast.h"

namespace engine::ui {
using engine::ComponentCast;
}  // namespace engine::ui
