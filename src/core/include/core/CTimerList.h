// An ordered list of timers, each firing once or repeating after its time to live, that call a
// Lua function held by a registry reference or a host callback. The owner ticks the list once per
// frame; the start-up component owns the frame and late lists, and entity components own theirs.
// Timer ids come from one process-wide counter, so an id names one timer across all lists.
// Main thread only. Times are game seconds in double precision, so long sessions keep their
// resolution.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ObjectPool.h"
#include "core/PooledObject.h"

namespace client {

class CTimerList {
 public:
  static constexpr int kNoRef = -2;  // LUA_NOREF

  struct Timer : PooledObject {
    std::int32_t Id = 0;
    float TTL = 0.0f;
    double EndTime = 0.0;
    int LuaCallbackRef = kNoRef;
    std::function<void()> CallbackAction;
    bool IsOnce = true;
    std::string DebugInfo;

    void OnResetState() override;
  };

  CTimerList() = default;
  ~CTimerList();
  CTimerList(const CTimerList&) = delete;
  CTimerList& operator=(const CTimerList&) = delete;

  // Takes over the registry reference `cb_ref` (the list releases it when the timer ends).
  std::int32_t AddTimer(float ttl, bool bOnce, int cb_ref, std::string_view debugInfo);
  std::int32_t AddTimer(float ttl, bool bOnce, std::function<void()> cb);
  void RemoveTimer(std::int32_t id);
  void ResetTimer(std::int32_t id);
  // Room for `count` additions and removals made while the list ticks, for a list that lives as
  // long as the client: its ticks then never grow the pending lists.
  void ReservePending(std::size_t count);

  // Fires the due timers. `global` only picks "Global" or "Object" for the error text. A host
  // callback that throws ends the walk and passes the exception on, with the list settled and
  // usable.
  void Tick(bool global);

  // Drops every timer and releases the Lua references while a Lua state is open. During a tick
  // no further timer fires and the records go once the walk ends.
  void Clear();

  int GetTimerCount() const { return static_cast<int>(_List.size()); }
  // The timer at a position of the list, or null.
  const Timer* GetTimer(int index) const;
  void ShowDiagnostics() const {}

  bool IsTicking() const { return _IsTicking; }

  // The shared record pool, for the diagnostics.
  static const ObjectPool<Timer>& TimerPool();

 private:
  using TimerHandle = ObjectPool<Timer>::Handle;

  static ObjectPool<Timer>& SharedPool();
  static std::int32_t NextId();

  std::int32_t Append(TimerHandle timer);
  void FireLua(Timer& timer, bool global) const;
  // Ends a timer that fired: a once-timer leaves the list, a repeating one is re-armed.
  // Answers whether the walk moves past index.
  bool Settle(std::size_t index);
  void FinishTick();
  void DropAll(std::vector<TimerHandle>& timers) const;

  std::vector<TimerHandle> _List;
  std::vector<TimerHandle> _TempList;
  std::vector<std::int32_t> _TempDelList;
  bool _IsTicking = false;
  bool _ClearRequested = false;
};

}  // namespace client
