// Every component type of the engine and of the client, known by name before the first frame:
// templates in bundles and the scripts' class ids name components before any of them has been
// made, and a type that only registered itself when its first instance was built answered
// "missing" until then.
#pragma once

namespace client {

// Registers every type of the list; registering again changes nothing.
void RegisterComponentTypes();

}  // namespace client
