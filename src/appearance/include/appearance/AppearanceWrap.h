// The scripts' class table of the appearance layer: `CGhostEffectMan.CreateGhostModel(skillId,
// model, r, g, b, pow)` and `CGhostEffectMan.ReleaseGhostModel(skillId, ghost)`, with which the
// skill scripts leave afterimages behind a model and take them back.
#pragma once

struct lua_State;

namespace client {

class AppearanceWrap {
 public:
  // Adds the class bindings to those made when a state is bound, and registers the components.
  static void Install();
  // Registers the appearance components by name, so that copies of a model carry them.
  static void RegisterTypes();
  // Binds the classes into `L` at once (the tests' states).
  static void Register(lua_State* L);
};

}  // namespace client
