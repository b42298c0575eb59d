// The scripts' GameUtil functions of positions and navigation: child lookup and path names of
// scene objects, layer switches, ground and model heights, line of sight, navigation-mesh
// position tests, reachability and paths, the host's current path, the current map and the
// remembered and forced weather looks.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include <glm/vec3.hpp>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilNavigation {
 public:
  static std::span<const LuaMethod> Rows();
  // The host's active walk target, answered by the entities; nil while unset or walking nowhere.
  static inline std::function<std::optional<glm::vec3>()> CurrentTargetPos;
};

}  // namespace client
