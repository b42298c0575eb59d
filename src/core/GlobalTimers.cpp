/*
 * Keeps one timer list for normal updates and one for late updates. A flag picks the list when a
 * timer is added, while removing, resetting and clearing are sent to both.
 */
#include "core/GlobalTimers.h"

#include <utility>

namespace client {

namespace {

// The scripts add and remove a handful of timers from inside timer callbacks.
constexpr std::size_t kPendingRoom = 16;

}  // namespace

GlobalTimers::GlobalTimers() {
  TimerList.ReservePending(kPendingRoom);
  LateTimerList.ReservePending(kPendingRoom);
}

std::int32_t GlobalTimers::AddTimer(float ttl, bool once, int cb, std::string_view debugInfo, bool bLateUpdate) {
  CTimerList& list = bLateUpdate ? LateTimerList : TimerList;
  return list.AddTimer(ttl, once, cb, debugInfo);
}

std::int32_t GlobalTimers::AddTimer(float ttl, bool once, std::function<void()> cb, bool bLateUpdate) {
  CTimerList& list = bLateUpdate ? LateTimerList : TimerList;
  return list.AddTimer(ttl, once, std::move(cb));
}

// The id does not tell which list holds the timer, so both are asked, and an id has to be unique
// across the two. Zero and negative ids are ignored.
void GlobalTimers::RemoveTimer(std::int32_t id) {
  if (id <= 0) {
    return;
  }
  TimerList.RemoveTimer(id);
  LateTimerList.RemoveTimer(id);
}

void GlobalTimers::ResetTimer(std::int32_t id) {
  if (id <= 0) {
    return;
  }
  TimerList.ResetTimer(id);
  LateTimerList.ResetTimer(id);
}

void GlobalTimers::Clear() {
  TimerList.Clear();
  LateTimerList.Clear();
}

}  // namespace client
