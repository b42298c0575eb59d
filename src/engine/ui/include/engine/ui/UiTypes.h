// Registers every UI component type under its engine name, so templates and scripts can name a
// UI type before the first one is made.
#pragma once

namespace engine::ui {

void RegisterUiTypes();

}  // namespace engine::ui
