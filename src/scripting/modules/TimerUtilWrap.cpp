/*
 * Binds the TimerUtil functions through which scripts add, remove and reset timers, per object or
 * global. A call reads its arguments, finds the timer list through the process-wide owners set by
 * the host, and passes the work on. Adding stores the callback as a registry reference and answers
 * the timer's id, or -1 when the callback is nil or no list is found. Until the host sets the
 * owners, calls log an error and change nothing.
 */
#include "scripting/modules/TimerUtilWrap.h"

#include <string>

#include "core/NiloDebuger.h"
#include "luadll/LuaDLL.h"
#include "scripting/gameutil/ModuleRows.h"

namespace client {
namespace {

struct Owners {
  TimerUtilWrap::ObjectTimerLookup objectTimers;
  GlobalTimers* globalTimers = nullptr;
};

// One instance for the process, built on first use, so the owners are shared by whichever Lua
// states call in.
Owners& TheOwners() {
  static Owners owners;
  return owners;
}

// The object's timer list, or null after logging why there is none.
CTimerList* ObjectTimers(const char* function, engine::SceneObject* object) {
  if (object == nullptr) {
    NiloDebuger::LogErrorFormat("{0}: param 1 must be SceneObject", function);
    return nullptr;
  }
  // With no lookup set the result is null, just as for an object without a list, so both cases log
  // the same message.
  CTimerList* list = TheOwners().objectTimers ? TheOwners().objectTimers(*object) : nullptr;
  if (list == nullptr) {
    NiloDebuger::LogErrorFormat("{0}: param 1 must have ObjectBehaviour", function);
  }
  return list;
}

GlobalTimers* Globals(const char* function) {
  GlobalTimers* timers = TheOwners().globalTimers;
  if (timers == nullptr) {
    NiloDebuger::LogErrorFormat("{0}: the global timer lists do not exist yet", function);
  }
  return timers;
}

// A registry reference to the function at pos; taken only once every check has passed.
int ReferenceTo(lua_State* L, int pos) {
  // luaL_ref pops what it references, so a copy is pushed first and the argument stays at its
  // position.
  LuaDLL::lua_pushvalue(L, pos);
  return LuaDLL::luaL_ref(L, LUA_REGISTRYINDEX);
}

void AddTimer(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  const float ttl = call.Float(2);
  const bool once = call.Bool(3);
  // Position 5 is read only when five arguments came; a nil there gives an empty text. The string
  // is made after the other reads because a Lua raise in one of them would skip its destructor.
  const std::string debugInfo = call.Count() == 5 ? call.OptString(5).value_or("") : std::string();
  // A nil callback would fire into nothing, every frame for a repeating timer.
  if (call.IsNil(4)) {
    ModuleBinder::LogParamError(kTimerUtilModule, "AddTimer", call.Count());
    LuaDLL::lua_pushinteger(L, -1);
    return;
  }
  CTimerList* list = ObjectTimers("AddTimer", object);
  if (list == nullptr) {
    LuaDLL::lua_pushinteger(L, -1);
    return;
  }
  // The reference is taken while the arguments are evaluated, before the id is pushed. From here
  // the list holds the callback's reference; this function does not free it.
  LuaDLL::lua_pushinteger(L, list->AddTimer(ttl, once, ReferenceTo(L, 4), debugInfo));
}

// One body for both global adders: Late picks the logged name and is passed on to the timers. With
// no object argument the positions move down by one, so the callback is 3 and the debug text is 4.
template <bool Late>
void AddGlobalTimer(lua_State* L, const ModuleCall& call) {
  const char* name = Late ? "AddGlobalLateTimer" : "AddGlobalTimer";
  const float ttl = call.Float(1);
  const bool once = call.Bool(2);
  const std::string debugInfo = call.Count() == 4 ? call.OptString(4).value_or("") : std::string();
  if (call.IsNil(3)) {
    ModuleBinder::LogParamError(kTimerUtilModule, name, call.Count());
    LuaDLL::lua_pushinteger(L, -1);
    return;
  }
  GlobalTimers* timers = Globals(name);
  if (timers == nullptr) {
    LuaDLL::lua_pushinteger(L, -1);
    return;
  }
  LuaDLL::lua_pushinteger(L, timers->AddTimer(ttl, once, ReferenceTo(L, 3), debugInfo, Late));
}

void RemoveTimer(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  const std::int32_t id = call.Int(2);
  // A null list has already been logged by ObjectTimers, so the call just ends without a result.
  if (CTimerList* list = ObjectTimers("RemoveTimer", object)) {
    list->RemoveTimer(id);
  }
}

void ResetTimer(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  const std::int32_t id = call.Int(2);
  if (CTimerList* list = ObjectTimers("ResetTimer", object)) {
    list->ResetTimer(id);
  }
}

// Takes no late flag: ids from both global adders go through this same call.
void RemoveGlobalTimer(lua_State*, const ModuleCall& call) {
  const std::int32_t id = call.Int(1);
  if (GlobalTimers* timers = Globals("RemoveGlobalTimer")) {
    timers->RemoveTimer(id);
  }
}

void ResetGlobalTimer(lua_State*, const ModuleCall& call) {
  const std::int32_t id = call.Int(1);
  if (GlobalTimers* timers = Globals("ResetGlobalTimer")) {
    timers->ResetTimer(id);
  }
}

// The signature letters follow the positions the function reads: in "onbFs" the callback is fourth
// and the text fifth, and "onbF" is the form without text. The adders carry 1 and push one integer
// on every path, while the others carry 0 and push nothing.
constexpr ModuleFunction kAddTimer{"AddTimer", {"onbFs", "onbF"}, "m", 1, &AddTimer};
constexpr ModuleFunction kAddGlobalTimer{"AddGlobalTimer", {"nbFs", "nbF"}, "m", 1, &AddGlobalTimer<false>};
constexpr ModuleFunction kAddGlobalLateTimer{"AddGlobalLateTimer", {"nbFs", "nbF"}, "m", 1, &AddGlobalTimer<true>};
constexpr ModuleFunction kRemoveTimer{"RemoveTimer", {"oi"}, "", 0, &RemoveTimer};
constexpr ModuleFunction kRemoveGlobalTimer{"RemoveGlobalTimer", {"i"}, "", 0, &RemoveGlobalTimer};
constexpr ModuleFunction kResetTimer{"ResetTimer", {"oi"}, "", 0, &ResetTimer};
constexpr ModuleFunction kResetGlobalTimer{"ResetGlobalTimer", {"i"}, "", 0, &ResetGlobalTimer};

constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kTimerUtilModule, kAddTimer>(),
    ModuleBinder::Row<kTimerUtilModule, kAddGlobalTimer>(),
    ModuleBinder::Row<kTimerUtilModule, kAddGlobalLateTimer>(),
    ModuleBinder::Row<kTimerUtilModule, kRemoveTimer>(),
    ModuleBinder::Row<kTimerUtilModule, kRemoveGlobalTimer>(),
    ModuleBinder::Row<kTimerUtilModule, kResetTimer>(),
    ModuleBinder::Row<kTimerUtilModule, kResetGlobalTimer>(),
};

// Register and PrepareRows must work on the same ModuleRows, hence the single static built on
// first call.
ModuleRows& List() {
  static ModuleRows rows(kRows);
  return rows;
}

}  // namespace

void TimerUtilWrap::SetObjectTimerLookup(ObjectTimerLookup lookup) { TheOwners().objectTimers = std::move(lookup); }
// The pointer is borrowed: it must stay valid until replaced, and null makes the global functions
// log and do nothing.
void TimerUtilWrap::UseGlobalTimers(GlobalTimers* timers) { TheOwners().globalTimers = timers; }
std::span<const LuaMethod> TimerUtilWrap::Rows() { return kRows; }
void TimerUtilWrap::Register(lua_State* L) { List().Register(L, "TimerUtil"); }
void TimerUtilWrap::PrepareRows() { List().Prepare(); }

}  // namespace client
