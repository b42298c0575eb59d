// The scripts' GameUtil functions of entities: attaching the entity component to a model, its
// colliders, attachments, body parts, spring bones, ground alignment, height, wing and animation
// speed, and starting, tuning, testing and removing the movement behaviours.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilEntity {
 public:
  static std::span<const LuaMethod> Rows();
};

}  // namespace client
