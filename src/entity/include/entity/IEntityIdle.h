// A model that idles by itself between the scripts' commands (a mount, an NPC): its idle routine
// is started and stopped from outside.
#pragma once

namespace client {

class IEntityIdle {
 public:
  virtual ~IEntityIdle() = default;
  virtual void StartIdle() = 0;
  virtual void StopIdle() = 0;
};

}  // namespace client
