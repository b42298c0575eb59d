// The scripts' GameUtil functions of the world: asset loading by project path with a Lua
// completion, bundle and cache controls, the scene blocks around a point, the entity model
// cache, and the hooks with which the scripts report the host player, the main camera and the
// world scene being created, entered and released.
#pragma once

#include <span>
#include <string>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilWorld {
 public:
  static std::span<const LuaMethod> Rows();

  // Queues the load and calls the Lua function under `callbackRef` once with the object (or nil)
  // when it completes; the reference is released then.
  static void DoAsyncLoadResource(lua_State* L, const std::string& path, int callbackRef, bool instantiate,
                                  const std::string& bundle);
  // Destroys the post-process chain, shaker and black mask of the registered main camera.
  static void RemoveMainCameraEffect();
};

}  // namespace client
