// Registers the widget layer's component types with the engine, so panel templates and bundles
// can name them; safe to call again.
#pragma once

namespace client {

void RegisterUiFrameworkTypes();

}  // namespace client
