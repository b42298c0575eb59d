#include "core/CTimerList.h"

#include <atomic>
#include <utility>

#include "core/ActiveLuaState.h"
#include "core/GameClock.h"
#include "core/NiloDebuger.h"
#include "luadll/LuaDLL.h"

namespace client {

static_assert(CTimerList::kNoRef == LUA_NOREF);

namespace {

void ReleaseRef(lua_State* L, int ref) {
  if (L != nullptr && ref != LUA_NOREF && ref != LUA_REFNIL) {
    LuaDLL::luaL_unref(L, LUA_REGISTRYINDEX, ref);
  }
}

}  // namespace

void CTimerList::Timer::OnResetState() {
  Id = 0;
  TTL = 0.0f;
  EndTime = 0.0;
  LuaCallbackRef = kNoRef;
  CallbackAction = nullptr;
  IsOnce = true;
  DebugInfo.clear();
}

CTimerList::~CTimerList() {
  DropAll(_List);
  DropAll(_TempList);
}

ObjectPool<CTimerList::Timer>& CTimerList::SharedPool() {
  static ObjectPool<Timer> pool(10, 50);
  return pool;
}

const ObjectPool<CTimerList::Timer>& CTimerList::TimerPool() { return SharedPool(); }

std::int32_t CTimerList::NextId() {
  static std::atomic<std::int32_t> uniqueId{1};
  return uniqueId.fetch_add(1, std::memory_order_relaxed);
}

std::int32_t CTimerList::Append(TimerHandle timer) {
  const std::int32_t id = timer->Id;
  if (_IsTicking) {
    _TempList.push_back(std::move(timer));
  } else {
    _List.push_back(std::move(timer));
  }
  return id;
}

std::int32_t CTimerList::AddTimer(float ttl, bool bOnce, int cb_ref, std::string_view debugInfo) {
  TimerHandle timer = SharedPool().GetObject();
  timer->Id = NextId();
  timer->TTL = ttl;
  timer->LuaCallbackRef = cb_ref;
  timer->CallbackAction = nullptr;
  timer->IsOnce = bOnce;
  timer->DebugInfo.assign(debugInfo);
  const double now = GameClock::Now();
  timer->EndTime = bOnce ? now + ttl : now;
  return Append(std::move(timer));
}

std::int32_t CTimerList::AddTimer(float ttl, bool bOnce, std::function<void()> cb) {
  TimerHandle timer = SharedPool().GetObject();
  timer->Id = NextId();
  timer->TTL = ttl;
  timer->LuaCallbackRef = kNoRef;
  timer->CallbackAction = std::move(cb);
  timer->IsOnce = bOnce;
  timer->DebugInfo.clear();
  const double now = GameClock::Now();
  timer->EndTime = bOnce ? now + ttl : now;
  return Append(std::move(timer));
}

void CTimerList::RemoveTimer(std::int32_t id) {
  if (_IsTicking) {
    _TempDelList.push_back(id);
    return;
  }
  for (auto it = _List.begin(); it != _List.end(); ++it) {
    if ((*it)->Id == id) {
      ReleaseRef(ActiveLuaState::Get(), (*it)->LuaCallbackRef);
      _List.erase(it);
      return;
    }
  }
}

void CTimerList::ReservePending(std::size_t count) {
  _TempList.reserve(count);
  _TempDelList.reserve(count);
}

void CTimerList::ResetTimer(std::int32_t id) {
  for (const TimerHandle& timer : _List) {
    if (timer->Id == id) {
      timer->EndTime = GameClock::Now() + timer->TTL;
      return;
    }
  }
}

const CTimerList::Timer* CTimerList::GetTimer(int index) const {
  if (index < 0 || index >= static_cast<int>(_List.size())) {
    return nullptr;
  }
  return _List[static_cast<std::size_t>(index)].get();
}

void CTimerList::DropAll(std::vector<TimerHandle>& timers) const {
  lua_State* const L = ActiveLuaState::Get();
  for (const TimerHandle& timer : timers) {
    ReleaseRef(L, timer->LuaCallbackRef);
  }
  timers.clear();
}

void CTimerList::Clear() {
  // The pending additions and removals belong to the list too: dropping them here keeps their
  // references from leaking and their ids from acting on a later timer list state.
  DropAll(_TempList);
  _TempDelList.clear();
  if (_IsTicking) {
    _ClearRequested = true;
    return;
  }
  DropAll(_List);
}

void CTimerList::FireLua(Timer& timer, bool global) const {
  lua_State* const L = ActiveLuaState::Get();
  const auto logError = [&timer, global](const char* text) {
    NiloDebuger::LogErrorFormat("LuaScriptException: {0} at {1} Timer Id:{2}, ttl:{3}, once:{4}, debug:{5}",
                                text != nullptr ? std::string_view(text) : std::string_view("Unknown Lua Error!"),
                                global ? "Global" : "Object", timer.Id, timer.TTL, timer.IsOnce,
                                timer.DebugInfo);
  };
  LuaDLL::lua_rawgeti(L, LUA_REGISTRYINDEX, timer.LuaCallbackRef);
  if (const ActiveLuaState::ProtectedCall call = ActiveLuaState::Caller()) {
    call(L, 0, logError);
    return;
  }
  // A state opened without the scripting layer (core's own use of a bare state).
  const int top = LuaDLL::lua_gettop(L) - 1;
  const int handlerRef = ActiveLuaState::TracebackRef();
  const bool ok = handlerRef != LUA_NOREF ? LuaDLL::lua_pcall(L, 0, 0, LUA_REGISTRYINDEX, handlerRef)
                                          : LuaDLL::lua_pcall(L, 0, 0, 0) == 0;
  if (!ok) logError(LuaDLL::lua_isstring(L, -1) ? LuaDLL::lua_tostring(L, -1) : nullptr);
  LuaDLL::lua_settop(L, top);
}

bool CTimerList::Settle(std::size_t index) {
  Timer& timer = *_List[index];
  if (timer.IsOnce) {
    ReleaseRef(ActiveLuaState::Get(), timer.LuaCallbackRef);
    _List.erase(_List.begin() + static_cast<std::ptrdiff_t>(index));
    return false;
  }
  // Re-armed from its previous due time, so a timer that fell behind catches up one firing per tick.
  timer.EndTime += timer.TTL;
  return true;
}

void CTimerList::FinishTick() {
  _IsTicking = false;
  if (_ClearRequested) {
    _ClearRequested = false;
    DropAll(_List);
  }
  for (TimerHandle& timer : _TempList) {
    _List.push_back(std::move(timer));
  }
  _TempList.clear();
  // Out of the tick RemoveTimer erases at once and never adds to the pending list, so the list is
  // walked in place and keeps its room for the next tick.
  for (const std::int32_t id : _TempDelList) {
    RemoveTimer(id);
  }
  _TempDelList.clear();
}

void CTimerList::Tick(bool global) {
  if (_List.empty() || _IsTicking) {
    return;
  }
  const double now = GameClock::Now();
  _IsTicking = true;
  // Whatever a host callback does, the list leaves its ticking state with its pending additions
  // and removals applied.
  struct TickEnd {
    CTimerList* list;
    ~TickEnd() { list->FinishTick(); }
  } const tickEnd{this};

  std::size_t index = 0;
  while (index < _List.size() && !_ClearRequested) {
    Timer& timer = *_List[index];
    if (now < timer.EndTime) {
      ++index;
      continue;
    }
    if (timer.LuaCallbackRef != LUA_NOREF) {
      if (ActiveLuaState::Get() == nullptr) {
        ++index;  // no state to call into: the timer waits with its reference
        continue;
      }
      FireLua(timer, global);
    } else if (timer.CallbackAction) {
      try {
        timer.CallbackAction();
      } catch (...) {
        if (!_ClearRequested) {
          Settle(index);
        }
        throw;
      }
    } else {
      ++index;
      continue;
    }
    if (_ClearRequested) {
      break;
    }
    if (Settle(index)) {
      ++index;
    }
  }
}

}  // namespace client
