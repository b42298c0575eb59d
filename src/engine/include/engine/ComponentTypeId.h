// The numeric id of a registered component type (see ComponentTypeRegistry).
#pragma once

namespace engine {

using ComponentTypeId = int;
inline constexpr ComponentTypeId kNoComponentType = -1;

}  // namespace engine
