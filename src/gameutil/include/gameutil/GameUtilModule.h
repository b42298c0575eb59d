// The whole GameUtil module as the client binds it: the rows of the bridge's own functions and
// of the layers above it (templates, session), handed to the one registration list, and the
// hand-written modules installed into the bridge's binding. The start-up component calls Install
// once before it runs LuaScriptMgr::Bind.
#pragma once

namespace client {

class GameUtilModule {
 public:
  static void Install();
};

}  // namespace client
