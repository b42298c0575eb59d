// The engine's static service classes as the scripts see them: `Time` (the frame clock),
// `Application` (platform, paths, frame rate), `SystemInfo` (device facts) and `Resources` (the
// application's packaged texts and object templates). Their members read the current engine; without
// one they answer zeros and empty texts.
#pragma once

struct lua_State;

namespace client {

class EngineServicesWrap {
 public:
  static void Register(lua_State* L);
};

}  // namespace client
