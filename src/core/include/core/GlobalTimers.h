// The client's two global timer lists, owned by the start-up component: the frame list, ticked
// first in the per-frame tick, and the late list, ticked first in the late tick. The Lua timer
// functions and the cut-scene manager add, remove and reset timers through it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/CTimerList.h"

namespace client {

class GlobalTimers {
 public:
  GlobalTimers();

  // A Lua timer: takes over the registry reference `cb`.
  std::int32_t AddTimer(float ttl, bool once, int cb, std::string_view debugInfo, bool bLateUpdate);
  // A host timer.
  std::int32_t AddTimer(float ttl, bool once, std::function<void()> cb, bool bLateUpdate);
  // Ids of 0 or below are ignored; otherwise the frame list, then the late list.
  void RemoveTimer(std::int32_t id);
  void ResetTimer(std::int32_t id);

  // Both are global lists.
  void TickFrame() { TimerList.Tick(true); }
  void TickLate() { LateTimerList.Tick(true); }
  void Clear();

  CTimerList TimerList;
  CTimerList LateTimerList;
};

}  // namespace client
