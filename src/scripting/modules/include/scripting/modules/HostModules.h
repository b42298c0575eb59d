// Installs the bridge's hand-written modules into its binding: the GameUtil registration sliced
// over frames, and the TimerUtil, EngineUtil and VoiceUtil tables among the manual binders. The
// start-up component calls this once, after handing in the GameUtil rows of the layers above
// the bridge (GameUtilWrap::AddRows).
#pragma once

namespace client {

class HostModules {
 public:
  static void Install();
  // Makes every module's row list again, for a program that binds a second Lua state.
  static void PrepareRows();
};

}  // namespace client
