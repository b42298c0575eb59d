/*
 * Owns the Lua state and connects it with the host: it opens the state, runs the startup scripts,
 * finds functions and tables by dotted name, calls scripts and frees registry slots. The
 * constructor publishes the state and its generation; Start then loads the value types and caches
 * their functions. Named handles live in one cache, while slots dropped by destructors or other
 * threads wait in a ring that Tick empties at intervals. Destroy closes the state and sets the
 * generation to 0, after which handles still held elsewhere no longer touch the registry.
 */
#include "scripting/LuaScriptMgr.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

#include "core/ActiveLuaState.h"
#include "core/NiloDebuger.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Profiler.h"
#include "nilo/LuaApi.h"
#include "luadll/LuaDLL.h"
#include "nilo/LuaModules.h"
#include "nilo/LuaStateHelpers.h"
#include "scripting/LuaCall.h"
#include "scripting/LuaException.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaState.h"
#include "scripting/LuaStatic.h"
#include "scripting/LuaTable.h"
#include "scripting/ObjectTranslator.h"

namespace client {
namespace {

// A full ring does not lose references: EnqueueRelease waits or drains until there is room.
constexpr std::size_t kReleaseRingCapacity = 1024;
constexpr std::int64_t kReleaseFrameInterval = 30;

// Never destroyed: handles held in other statics may still be dropped while the process exits.
LockFreeQueue<LuaRef>& ReleaseRing() {
  static auto* ring = new LockFreeQueue<LuaRef>(kReleaseRingCapacity);
  return *ring;
}

// 0 means that no state is open. Atomic, because handles may be dropped on other threads and
// compare their own generation with it.
std::atomic<std::uint64_t> liveGeneration{0};
std::atomic<std::thread::id> mainThread{};
// This pointer and the next are kept in step with the generation: the constructor sets them, and
// Destroy and the destructor clear them before closing the state.
lua_State* liveState = nullptr;
ObjectTranslator* liveTranslator = nullptr;
// Holds a share of its own beside the name cache, so the raw pointer given to
// LuaFunction::SetCallHandler stays valid even if the name leaves the cache.
std::shared_ptr<LuaFunction>& TracebackFunction() {
  static std::shared_ptr<LuaFunction> traceback;
  return traceback;
}
std::function<std::int64_t()>& FrameCounter() {
  static std::function<std::int64_t()> counter;
  return counter;
}
std::function<void()>& GroundTapRecovery() {
  static std::function<void()> recovery;
  return recovery;
}

// The four registry functions behind class tables and enumerations. Each chunk returns one
// function; the globals they use are captured when the chunk runs, so scripts that replace
// them later do not change member lookup.
const char* const kLuaIndex = R"lua(
local rawget, rawset, getmetatable, type, error, tostring = rawget, rawset, getmetatable, type, error, tostring
return function(obj, name)
  local own = getmetatable(obj)
  local meta = own
  while meta ~= nil do
    local v = rawget(meta, name)
    if v ~= nil then
      if meta ~= own then
        rawset(own, name, v)
      end
      if type(v) ~= "table" then
        return v
      end
      local getter = rawget(v, 1)
      if getter ~= nil then
        return getter(obj)
      end
      break
    end
    meta = getmetatable(meta)
  end
  error("unknown member name " .. tostring(name), 2)
end
)lua";

// A property entry is a table with the getter at 1 and the setter at 2. The setter is called as
// (obj, nil, value), so it finds the value at argument 3. An entry found in a parent is copied
// into the object's own metatable; the next access is a direct hit, but a later change to the
// parent's entry is not seen there. A plain value, or an entry without a setter, ends in the
// error.
const char* const kLuaNewIndex = R"lua(
local rawget, rawset, getmetatable, type, error, tostring = rawget, rawset, getmetatable, type, error, tostring
return function(obj, name, value)
  local own = getmetatable(obj)
  local meta = own
  while meta ~= nil do
    local v = rawget(meta, name)
    if v ~= nil then
      if meta ~= own then
        rawset(own, name, v)
      end
      if type(v) == "table" then
        local setter = rawget(v, 2)
        if setter ~= nil then
          return setter(obj, nil, value)
        end
      end
      break
    end
    meta = getmetatable(meta)
  end
  error("field or property " .. tostring(name) .. " does not exist", 2)
end
)lua";

// Lets a class table be called like a constructor: the arguments go on to New without the table
// itself. New is read raw from the object's own metatable, so parents are not searched.
const char* const kLuaTableCall = R"lua(
local rawget, getmetatable, error = rawget, getmetatable, error
return function(obj, ...)
  local new = rawget(getmetatable(obj), "New")
  if new ~= nil then
    return new(...)
  end
  error("unknow function __call", 2)
end
)lua";

// An enumeration value is made by its function on first use and then stored in the table itself,
// so later reads find that same value without calling the function again.
const char* const kLuaEnumIndex = R"lua(
local rawget, rawset, getmetatable, type, error, tostring = rawget, rawset, getmetatable, type, error, tostring
return function(obj, name)
  local v = rawget(obj, name)
  if v ~= nil then
    return v
  end
  local f = rawget(getmetatable(obj), name)
  if type(f) == "function" then
    v = f()
    rawset(obj, name, v)
    return v
  end
  error("field " .. tostring(name) .. " does not exist", 2)
end
)lua";

// Belongs on the main thread, since luaL_unref changes the registry of the open state.
void DrainRing() {
  LockFreeQueue<LuaRef>& ring = ReleaseRing();
  const std::uint64_t generation = liveGeneration.load(std::memory_order_acquire);
  while (std::optional<LuaRef> ref = ring.Dequeue()) {
    // A reference of a closed state is never freed in the state that replaced it.
    if (ref->generation == generation && ref->L == liveState && ref->reference > 0) {
      luaL_unref(ref->L, LUA_REGISTRYINDEX, ref->reference);
    }
  }
}

}  // namespace

// The value-type modules come first so that Start finds their functions as globals right after
// this chunk. Filling package.loaded makes a later require "Tessel_config" return this table
// without searching for a file. With level at Strict (2) the three checking flags are true; at
// Limited (1) just declare_checking would be.
const char* const LuaScriptMgr::kPreload = R"lua(
require "EngineClass.Math"
require "EngineClass.Vector3"
require "EngineClass.Vector2"
require "EngineClass.Quaternion"
require "EngineClass.Vector4"
require "EngineClass.Color"
require "EngineClass.Ray"
require "EngineClass.Rect"

local CheckLevel = { None = 0, Limited = 1, Strict = 2 }
local level = CheckLevel.Strict
package.loaded["Tessel_config"] = {
  reflection = false,
  declare_checking = level >= CheckLevel.Limited,
  accessing_checking = level >= CheckLevel.Strict,
  calling_checking = level >= CheckLevel.Strict,
  reload = false,
}
)lua";

LuaScriptMgr::LuaScriptMgr() {
  // The thread that constructs the manager becomes the main thread for IsMainThread, and so the
  // one that may free slots directly.
  mainThread.store(std::this_thread::get_id());
  lua_ = std::make_unique<LuaState>();
  lua_State* L = lua_->L();
  liveState = L;
  liveTranslator = &lua_->Translator();
  // Stored after the two pointers: the release order makes them visible to a thread that reads
  // this generation with acquire.
  liveGeneration.store(lua_->Generation(), std::memory_order_release);
  ActiveLuaState::Set(L);
  // The core services' calls (the timers) go through the same shape as every host call.
  ActiveLuaState::SetCaller([](lua_State* state, int nArgs, const std::function<void(const char*)>& logError) {
    return CallOnStack(state, nArgs, {LuaHandler::Registered, 0, nullptr}, logError);
  });

  // The native modules, in the order the scripts expect; their results are not used.
  LuaDLL::setup_luastate(L);
  for (const lua_CFunction opener : {&LuaDLL::luaopen_pb, &LuaDLL::luaopen_lfs, &LuaDLL::luaopen_bit,
                                     &LuaDLL::tolua_openlibs, &LuaDLL::luaopen_profiler,
                                     &LuaDLL::luaopen_LuaUInt64, &LuaDLL::luaopen_SkillCollision,
                                     &LuaDLL::luaopen_cbinary}) {
    // Called as a plain C function on the current stack and not through lua_call, so whatever it
    // leaves has to be cleared before the next one.
    opener(L);
    lua_settop(L, 0);
  }

  const std::pair<const char*, const char*> chunks[] = {
      {"ToLua_Index", kLuaIndex},
      {"ToLua_NewIndex", kLuaNewIndex},
      {"luaTableCall", kLuaTableCall},
      {"ToLua_EnumIndex", kLuaEnumIndex},
  };
  for (const auto& [key, chunk] : chunks) {
    // The key goes under the chunk's result, the order in which lua_rawset takes them. On failure
    // the error text lies where the function would, and popping two removes it together with the
    // key.
    lua_pushstring(L, key);
    if (luaL_loadstring(L, chunk) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
      NiloDebuger::LogError(lua_tostring(L, -1));
      lua_pop(L, 2);
      continue;
    }
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
  lua_settop(L, 0);

  // The developer pages' script heap: the Lua state's own count, which has no reserve apart from
  // what is in use.
  engine::Profiler::SetScriptHeap(
      this,
      [this] {
        lua_State* state = GetL();
        if (state == nullptr) return engine::ScriptHeapFigures{};
        // Lua reports whole kilobytes and the remaining bytes separately: 300 and 512 give 300 *
        // 1024 + 512 = 307712 bytes.
        const auto bytes = static_cast<std::uint64_t>(lua_gc(state, LUA_GCCOUNT, 0)) * 1024u +
                           static_cast<std::uint64_t>(lua_gc(state, LUA_GCCOUNTB, 0));
        return engine::ScriptHeapFigures{bytes, bytes};
      },
      [this] {
        if (lua_State* state = GetL()) lua_gc(state, LUA_GCCOLLECT, 0);
      });
}

LuaScriptMgr::~LuaScriptMgr() {
  // The registered callbacks capture this, so they are withdrawn before the state they read goes
  // away.
  engine::Profiler::ClearScriptHeap(this);
  // After Destroy lua_ is empty and the block is skipped. Otherwise the generation drops to 0
  // first, so handles that die while the cache is cleared neither touch the registry nor queue
  // their slots; closing the state frees those.
  if (lua_ != nullptr && lua_->L() != nullptr) {
    // Dropped without Destroy: close the state the same way, minus the script-side steps.
    liveGeneration.store(0, std::memory_order_release);
    TracebackFunction().reset();
    LuaFunction::SetCallHandler(nullptr);
    dict_.clear();
    ReleaseRing().Clear();
    ActiveLuaState::Clear();
    liveState = nullptr;
    liveTranslator = nullptr;
    lua_->Close();
  }
}

lua_State* LuaScriptMgr::GetL() const { return lua_ != nullptr ? lua_->L() : nullptr; }

ObjectTranslator* LuaScriptMgr::GetTranslator(lua_State* L) {
  if (L == nullptr) {
    return nullptr;
  }
  // The open state's main thread is the common case; its coroutines and any other state find
  // their translator through their "_translator" global.
  return L == liveState ? liveTranslator : ObjectTranslator::FromState(L);
}

// There is one manager instance, so the state is not consulted; null tells that no manager exists.
LuaScriptMgr* LuaScriptMgr::GetMgrFromLuaState(lua_State* /*L*/) {
  return HasInstance() ? &Instance() : nullptr;
}

// The preload chunk has to run first, because it defines the globals that the lookups read; a
// function not found is stored as -1. The function numbers kept in valueRefs_ belong to handles in
// the name cache, so taking such a name out of the cache can free a slot that is still in use
// here.
void LuaScriptMgr::Start() {
  DoString(kPreload);
  valueRefs_.unpackVec3 = CacheFunctionRef("Vector3.Get");
  valueRefs_.unpackVec2 = CacheFunctionRef("Vector2.Get");
  valueRefs_.unpackVec4 = CacheFunctionRef("Vector4.Get");
  valueRefs_.unpackQuat = CacheFunctionRef("Quaternion.Get");
  valueRefs_.unpackColor = CacheFunctionRef("Color.Get");
  valueRefs_.unpackRay = CacheFunctionRef("Ray.Get");
  valueRefs_.packVec3 = CacheFunctionRef("Vector3.New");
  valueRefs_.packVec2 = CacheFunctionRef("Vector2.New");
  valueRefs_.packVec4 = CacheFunctionRef("Vector4.New");
  valueRefs_.packQuat = CacheFunctionRef("Quaternion.New");
  valueRefs_.packColor = CacheFunctionRef("Color.New");
  valueRefs_.packRect = CacheFunctionRef("Rect.New");
  // Rays and bounds get constructors too when the scripts define them, so that no conversion
  // ever calls an empty registry slot.
  lua_State* L = GetL();
  // Only when their module defines them; a missing module is not worth a log line here.
  const auto optional = [this, L](const char* table, const char* name) {
    lua_getglobal(L, table);
    const bool present = lua_istable(L, -1);
    lua_pop(L, 1);
    // The table is tested first because IsFuncExists would log an error for a missing one. An
    // absent function is marked 0 here, unlike the -1 of CacheFunctionRef.
    return present && IsFuncExists(name) ? CacheFunctionRef(name) : 0;
  };
  valueRefs_.packRay = optional("Ray", "Ray.New");
  valueRefs_.packBounds = optional("Bounds", "Bounds.New");
  valueRefs_.unpackBounds = optional("Bounds", "Bounds.Get");
  lua_getglobal(L, "Vector3");
  // The address serves as the table's identity, and the reference taken next keeps the table from
  // being collected and its address from being reused. luaL_ref pops the table; a value that is
  // not a table is popped by hand and 0 is stored.
  valueRefs_.vec3ClassTable = lua_istable(L, -1) ? lua_topointer(L, -1) : nullptr;
  valueRefs_.vec3Class = lua_istable(L, -1) ? luaL_ref(L, LUA_REGISTRYINDEX) : (lua_pop(L, 1), 0);
  // Keeps an axis name in the registry, where it can be pushed by slot number without hashing the
  // string again.
  const auto keep = [L](const char* key) {
    lua_pushstring(L, key);
    return luaL_ref(L, LUA_REGISTRYINDEX);
  };
  valueRefs_.keyX = keep("x");
  valueRefs_.keyY = keep("y");
  valueRefs_.keyZ = keep("z");
  // When the scripts define no traceback this is null, and LuaFunction::PushHandler falls back to
  // PushTraceBack.
  TracebackFunction() = GetLuaFunction("traceback");
  LuaFunction::SetCallHandler(TracebackFunction().get());
}

int LuaScriptMgr::CacheFunctionRef(std::string_view name) {
  const int reference = GetLuaReference(name);
  return reference;
}

// Needs an open state: lua_ is used without a test, so this must not be called after Destroy.
std::optional<LuaValues> LuaScriptMgr::DoString(std::string_view chunk) {
  return lua_->DoString(chunk);
}

std::optional<LuaValues> LuaScriptMgr::DoFile(std::string_view name) { return lua_->DoFile(name); }

void LuaScriptMgr::SetFrameCounter(std::function<std::int64_t()> counter) {
  FrameCounter() = std::move(counter);
}

// The frame source is chosen in order: the installed counter, the current engine, then the
// manager's own tick count. The last one keeps releases going where there is no engine.
void LuaScriptMgr::Tick(float /*dt*/) {
  ++tickCount_;
  if (FrameCounter()) {
    TickUnref(FrameCounter()());
  } else if (const engine::Engine* engine = engine::Engine::Current()) {
    TickUnref(engine->GetTime().FrameCount());
  } else {
    TickUnref(tickCount_);
  }
}

// Drains on multiples of 30: frame 60 does, frame 61 does not, and frame 0 counts too.
void LuaScriptMgr::TickUnref(std::int64_t frameCount) {
  if (frameCount % kReleaseFrameInterval != 0) {
    return;
  }
  DrainReleases();
}

void LuaScriptMgr::DrainReleases() { DrainRing(); }

// The order matters: references that need a live registry are freed first, then the generation is
// cleared, and the state is closed last. With no state open, just the final resets run.
void LuaScriptMgr::Destroy() {
  engine::Profiler::ClearScriptHeap(this);
  lua_State* L = GetL();
  if (L != nullptr) {
    SafeUnRef(enumMetaRef_);
    SafeUnRef(typeMetaRef_);
    SafeUnRef(delegateMetaRef_);
    SafeUnRef(iterMetaRef_);
    LuaDLL::clear_luastate(L);
    lua_gc(L, LUA_GCCOLLECT, 0);
    TracebackFunction().reset();
    LuaFunction::SetCallHandler(nullptr);
    // Dispose and not Release, which would take names out of dict_ in the middle of this loop.
    // Handles that others still share are marked disposed, so their destructors do nothing later.
    for (auto& [name, handle] : dict_) {
      handle->Dispose();
    }
    dict_.clear();
    fileList_.clear();
    // Whatever is still queued belongs to this state, and closing frees it.
    ReleaseRing().Clear();
    liveGeneration.store(0, std::memory_order_release);
    // These are slot numbers of the old registry; in another state the same numbers would name
    // other values.
    valueRefs_ = ValueRefs{};
    arrayMetaRef_ = -1;
    ActiveLuaState::Clear();
    liveState = nullptr;
    liveTranslator = nullptr;
    lua_->Close();
  }
  lua_.reset();
  ClearInstance();
}

// Runs the listed files again on the same state, so globals that they do not assign keep their
// values.
void LuaScriptMgr::ReloadAll() {
  for (const std::string& name : fileList_) {
    lua_->DoFile(name);
  }
}

// ---- references ----

bool LuaScriptMgr::PushLuaFunction(lua_State* L, std::string_view fullPath) {
  const int top = lua_gettop(L);
  const std::size_t dot = fullPath.rfind('.');
  // A name without a dot, or with its last dot in front, is looked up whole among the globals.
  // lua_gettable honours a metatable on the globals table, while the raw reads for dotted names do
  // not.
  if (dot == std::string_view::npos || dot == 0) {
    lua_pushlstring(L, fullPath.data(), fullPath.size());
    lua_gettable(L, LUA_GLOBALSINDEX);
    if (lua_isfunction(L, -1)) {
      return true;
    }
    lua_settop(L, top);
    return false;
  }
  // "Vector3.Get" splits at the last dot into the table "Vector3" and the field "Get". The field
  // is read raw, so a function inherited through a metatable is not found.
  if (PushLuaTable(L, fullPath.substr(0, dot))) {
    const std::string_view last = fullPath.substr(dot + 1);
    lua_pushlstring(L, last.data(), last.size());
    lua_rawget(L, -2);
    if (lua_isfunction(L, -1)) {
      // The function takes the table's place, so success leaves one new value on the stack.
      lua_replace(L, top + 1);
      lua_settop(L, top + 1);
      return true;
    }
  }
  // This also drops the nil that PushLuaTable leaves when the first part is missing.
  lua_settop(L, top);
  return false;
}

bool LuaScriptMgr::PushLuaTable(lua_State* L, std::string_view fullPath) {
  const int top = lua_gettop(L);
  std::size_t start = 0;
  std::size_t dot = fullPath.find('.');
  // For "A.B.C" this is "A"; the loop then takes "B" at position 2 and "C" from position 4 to the
  // end. Without a dot, substr takes the whole text and the loop does not run.
  const std::string_view first = fullPath.substr(0, dot);
  lua_pushlstring(L, first.data(), first.size());
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (!lua_istable(L, -1)) {
    lua_settop(L, top);
    // This failure leaves a nil on the stack, while one further down the path leaves nothing, so
    // callers restore the top they saved themselves.
    lua_pushnil(L);
    engine::Log::Error("Push lua table " + std::string(first) + " failed");
    return false;
  }
  bool several = false;
  while (dot != std::string_view::npos) {
    several = true;
    start = dot + 1;
    dot = fullPath.find('.', start);
    const std::string_view part = fullPath.substr(start, dot == std::string_view::npos ? dot : dot - start);
    lua_pushlstring(L, part.data(), part.size());
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
      lua_settop(L, top);
      engine::Log::Error("Push lua table " + std::string(fullPath) + " failed");
      return false;
    }
  }
  // The tables passed on the way still lie below the last one; it moves to the first new slot and
  // the rest are dropped.
  if (several) {
    lua_replace(L, top + 1);
    lua_settop(L, top + 1);
  }
  return true;
}

// A cached name returns the shared handle with one more use, which the caller gives back through
// Release. Otherwise push looks the name up and the new reference is stored under it. A failed
// lookup is not stored, so a function defined later is found on the next try.
template <class Ref>
std::shared_ptr<Ref> LuaScriptMgr::GetCachedRef(std::string_view name, bool (*push)(lua_State*, std::string_view),
                                                bool warnWhenMissing) {
  const auto found = dict_.find(name);
  if (found != dict_.end()) {
    // A cached reference of the other kind under this name answers null without a new use.
    auto cached = std::dynamic_pointer_cast<Ref>(found->second);
    if (cached != nullptr) {
      cached->AddRef();
    }
    return cached;
  }
  lua_State* L = GetL();
  if (L == nullptr) {
    return nullptr;
  }
  const int top = lua_gettop(L);
  std::shared_ptr<Ref> made;
  if (push(L, name)) {
    made = std::make_shared<Ref>(luaL_ref(L, LUA_REGISTRYINDEX), *lua_);
    made->SetName(std::string(name));
    dict_.emplace(std::string(name), made);
  } else if (warnWhenMissing) {
    engine::Log::Warning("Lua function " + std::string(name) + " not exists");
  }
  lua_settop(L, top);
  return made;
}

std::shared_ptr<LuaFunction> LuaScriptMgr::GetLuaFunction(std::string_view name) {
  return GetCachedRef<LuaFunction>(name, &PushLuaFunction, true);
}

// No warning is asked for, because PushLuaTable logs its own error.
std::shared_ptr<LuaTable> LuaScriptMgr::GetLuaTable(std::string_view name) {
  return GetCachedRef<LuaTable>(name, &PushLuaTable, false);
}

// The slot stays owned by the cached handle, so the caller must not free it. Asking again for a
// cached function adds a use to it.
int LuaScriptMgr::GetLuaReference(std::string_view name) {
  const std::shared_ptr<LuaFunction> function = GetLuaFunction(name);
  return function != nullptr ? function->GetReference() : -1;
}

// Unlike GetLuaReference, this takes a new slot on each successful call, outside the cache; the
// caller owns it and has to free it.
int LuaScriptMgr::GetFunctionRef(std::string_view name) {
  lua_State* L = GetL();
  if (L == nullptr) {
    return -1;
  }
  const int top = lua_gettop(L);
  int reference = -1;
  if (PushLuaFunction(L, name)) {
    reference = luaL_ref(L, LUA_REGISTRYINDEX);
  } else {
    engine::Log::Warning("Lua function " + std::string(name) + " not exists");
  }
  lua_settop(L, top);
  return reference;
}

// Takes no reference and caches nothing, but a missing table in the path still gets an error
// logged by PushLuaTable.
bool LuaScriptMgr::IsFuncExists(std::string_view name) {
  lua_State* L = GetL();
  if (L == nullptr) {
    return false;
  }
  const int top = lua_gettop(L);
  const bool exists = PushLuaFunction(L, name);
  lua_settop(L, top);
  return exists;
}

// The returned share is dropped at once; if it was the last one, the handle's destructor queues
// the slot for release.
void LuaScriptMgr::RemoveLuaRes(std::string_view name) { TakeLuaRes(name); }

// Hands the cache's share to the caller, so the handle outlives its entry; LuaBase::Release
// depends on this.
std::shared_ptr<LuaBase> LuaScriptMgr::TakeLuaRes(std::string_view name) {
  const auto found = dict_.find(name);
  if (found == dict_.end()) {
    return nullptr;
  }
  std::shared_ptr<LuaBase> taken = std::move(found->second);
  dict_.erase(found);
  return taken;
}

// Resetting to -1 makes a second call do nothing. Values below 1 are skipped because they do not
// name a slot to free.
void LuaScriptMgr::SafeUnRef(int& reference) {
  lua_State* L = GetL();
  if (L != nullptr && reference >= 1) {
    luaL_unref(L, LUA_REGISTRYINDEX, reference);
    reference = -1;
  }
}

void LuaScriptMgr::SafeRelease(std::shared_ptr<LuaFunction>& function) {
  if (function != nullptr) {
    function->Release();
    function.reset();
  }
}

// Blocks until the entry fits. A worker thread sleeps and retries, so it relies on the main thread
// to go on draining.
void LuaScriptMgr::EnqueueRelease(const LuaRef& ref) {
  LockFreeQueue<LuaRef>& ring = ReleaseRing();
  while (!ring.TryEnqueue(ref)) {
    // The main thread is the only consumer: when it is the one waiting it must drain itself.
    if (IsMainThread()) {
      DrainRing();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}

std::size_t LuaScriptMgr::PendingReleases() { return ReleaseRing().Count(); }

bool LuaScriptMgr::IsMainThread() { return mainThread.load() == std::this_thread::get_id(); }

std::uint64_t LuaScriptMgr::LiveGeneration() {
  return liveGeneration.load(std::memory_order_acquire);
}

// ---- calls ----

void LuaScriptMgr::PushTraceBack(lua_State* L) {
  const std::shared_ptr<LuaFunction>& traceback = TracebackFunction();
  if (traceback != nullptr) {
    traceback->push(L);
  } else {
    // If the scripts define no such global, this pushes nil, so one value is added to the stack
    // either way.
    lua_getglobal(L, "traceback");
  }
}

void LuaScriptMgr::LogHostFault(lua_State* L, const std::exception& fault) {
  // Logged before the traceback is built, so the fault is on record even if that step fails.
  NiloDebuger::LogError(fault.what());
  const int top = lua_gettop(L);
  // Through the scripts' own debug.traceback: PUC Lua 5.1 has no luaL_traceback.
  std::string text = "Lua traceback:\n";
  lua_getglobal(L, "debug");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "traceback");
    if (lua_isfunction(L, -1) && lua_pcall(L, 0, 1, 0) == 0) {
      std::size_t length = 0;
      if (const char* traceback = lua_tolstring(L, -1, &length)) text.append(traceback, length);
    }
  }
  lua_settop(L, top);
  NiloDebuger::LogError(text);
}

std::optional<LuaValues> LuaScriptMgr::CallLuaFunction(std::string_view name, const LuaValues& args) {
  const auto found = dict_.find(name);
  if (found != dict_.end()) {
    // The local pointer holds a share, so the function survives its own call even if the script
    // removes its name from the cache.
    if (const auto function = std::dynamic_pointer_cast<LuaFunction>(found->second)) {
      return function->Call(args);
    }
  }
  lua_State* L = GetL();
  if (L == nullptr) {
    return std::nullopt;
  }
  const int top = lua_gettop(L);
  if (!PushLuaFunction(L, name)) {
    lua_settop(L, top);
    // A function that returns nothing gives the same empty result, so callers cannot tell the two
    // apart.
    return std::nullopt;
  }
  LuaFunction temporary(luaL_ref(L, LUA_REGISTRYINDEX), *lua_);
  lua_settop(L, top);
  std::optional<LuaValues> results;
  try {
    results = temporary.Call(args);
  } catch (...) {
    // An explicit Dispose on the main thread frees the slot now; the destructor alone would put it
    // in the ring.
    temporary.Dispose();
    throw;
  }
  temporary.Dispose();
  return results;
}

void LuaScriptMgr::ThrowLuaException(lua_State* L) {
  const char* message = lua_tostring(L, -1);
  throw LuaScriptException(message != nullptr ? message : "Unknown Lua Error", "");
}

// Calls a global by its plain, undotted name. A missing function returns false without a log line,
// and a failing one is logged and returns false too. readResults runs after success alone, so the
// variables that callers capture otherwise keep their starting values.
bool LuaScriptMgr::CallNamed(const char* global, int nResults,
                             const std::function<int(lua_State*)>& pushArgs,
                             const std::function<void(lua_State*)>& readResults) {
  lua_State* L = GetL();
  if (L == nullptr) {
    return false;
  }
  // No message handler: the error's own text is what gets logged. Callers that need the Lua
  // stack hold a LuaFunction, whose Call runs under the traceback handler.
  LuaCallShape shape{LuaHandler::None, nResults, nullptr};
  if (readResults) {
    // The index of the first result is dropped: the readers count back from the top, which works
    // because lua_pcall pads or cuts the results to nResults.
    shape.readResults = [&readResults](lua_State* state, int) { readResults(state); };
  }
  return CallGlobal(L, global, pushArgs, shape);
}

namespace {

// Clamps before converting, because casting a double outside the int range is undefined: 3.9 gives
// 3, -3.9 gives -3, 1e10 gives 2147483647 and NaN gives 0.
std::int32_t TruncateInt32(double number) {
  if (std::isnan(number)) {
    return 0;
  }
  if (number >= 2147483647.0) {
    return 2147483647;
  }
  if (number <= -2147483648.0) {
    // Written as a subtraction because 2147483648 does not fit an int literal.
    return -2147483647 - 1;
  }
  return static_cast<std::int32_t>(number);
}

std::int64_t TruncateInt64(double number) {
  if (std::isnan(number)) {
    return 0;
  }
  // As a double this literal rounds up to 2^63, the first value that no longer fits, so the test
  // has to be >= to keep the cast in range.
  if (number >= 9223372036854775807.0) {
    return INT64_MAX;
  }
  if (number <= -9223372036854775808.0) {
    return INT64_MIN;
  }
  return static_cast<std::int64_t>(number);
}

// Small enough for std::function to hold in place: an event fired each frame costs no memory.
auto PushInt(int value) {
  return [value](lua_State* L) {
    lua_pushinteger(L, value);
    return 1;
  };
}

// Passes the registry itself as the one argument, since ordinary Lua code has no name for that
// table.
int PushRegistry(lua_State* L) {
  lua_pushvalue(L, LUA_REGISTRYINDEX);
  return 1;
}

}  // namespace

void LuaScriptMgr::CallLuaOnClickGroundFunc(const glm::vec3& pos) {
  // The camera's recovery must run even when no state (and no owner) exists any more.
  if (HasInstance()) {
    Instance().CallNamed("OnClickGround", 0, [&pos](lua_State* L) { Push(L, pos); return 1; }, nullptr);
  }
  // Comes after the script call; a Lua error in the script function is logged there and does not
  // prevent this step.
  if (GroundTapRecovery()) {
    GroundTapRecovery()();
  }
}

void LuaScriptMgr::SetGroundTapRecovery(std::function<void()> recovery) {
  GroundTapRecovery() = std::move(recovery);
}

void LuaScriptMgr::CallLuaOnConnectionEventFunc(int code) {
  CallNamed("OnConnectionEvent", 0, PushInt(code), nullptr);
}

void LuaScriptMgr::CallLuaOnWeatherEventFunc(int weatherType) {
  CallNamed("ChangeCurrentWeather", 0, PushInt(weatherType), nullptr);
}

void LuaScriptMgr::CallLuaOnWeatherEventFunc2(int type, int entityId, const glm::vec3& currentPosition,
                                              const glm::vec3& currentOrientation, int moveType,
                                              const glm::vec3& moveDirection, float moveSpeed,
                                              int timeInterval, const glm::vec3& dstPosition,
                                              bool isDestPosition) {
  // The pushes follow the parameter order of the script function. Four vectors and six plain
  // values make ten arguments, and the returned count must match, since CallOnStack subtracts it
  // from the stack top to find the function.
  CallNamed("ChangeCurrentWeather2", 0,
            [&](lua_State* L) {
              lua_pushinteger(L, type);
              lua_pushinteger(L, entityId);
              Push(L, currentPosition);
              Push(L, currentOrientation);
              lua_pushinteger(L, moveType);
              Push(L, moveDirection);
              lua_pushnumber(L, moveSpeed);
              lua_pushinteger(L, timeInterval);
              Push(L, dstPosition);
              lua_pushboolean(L, isDestPosition);
              return 10;
            },
            nullptr);
}

// The answer is 0 when the function is missing, fails or returns something that is not a number.
int LuaScriptMgr::GetHandlerTotalCount() {
  int count = 0;
  CallNamed("GetHandlerTotalCount", 1, nullptr,
            [&count](lua_State* L) { count = TruncateInt32(lua_tonumber(L, -1)); });
  return count;
}

int LuaScriptMgr::GetHostActiveEventCount() {
  int count = 0;
  CallNamed("GetHostActiveEventCount", 1, &PushRegistry,
            [&count](lua_State* L) { count = TruncateInt32(lua_tonumber(L, -1)); });
  return count;
}

void LuaScriptMgr::CallOnTraceBack() { CallNamed("OnTraceBack", 0, nullptr, nullptr); }

void LuaScriptMgr::CallOnInputKeyCode(int keycode) {
  CallNamed("OnInputKeyCode", 0, PushInt(keycode), nullptr);
}

void LuaScriptMgr::CallOnDoubleInputKeyCode(int keycode) {
  CallNamed("OnDoubleInputKeyCode", 0, PushInt(keycode), nullptr);
}

// Both outputs are zeroed first, so a missing or failing function leaves 0 by 0. Of the two
// results the first lies deeper, so width is read at -2 and height at -1.
void LuaScriptMgr::GetDesignWidthAndHeight(int& width, int& height) {
  width = 0;
  height = 0;
  CallNamed("GetDesignWidthAndHeight", 2, nullptr, [&](lua_State* L) {
    width = TruncateInt32(lua_tonumber(L, -2));
    height = TruncateInt32(lua_tonumber(L, -1));
  });
}

// Read as 64 bits, so a figure above 2147483647 is not cut down.
std::int64_t LuaScriptMgr::GetLuaMemory() {
  std::int64_t memory = 0;
  CallNamed("GetLuaMemory", 1, nullptr,
            [&memory](lua_State* L) { memory = TruncateInt64(lua_tonumber(L, -1)); });
  return memory;
}

std::int64_t LuaScriptMgr::OnLowMemory() {
  std::int64_t memory = 0;
  CallNamed("OnLowMemory", 1, nullptr,
            [&memory](lua_State* L) { memory = TruncateInt64(lua_tonumber(L, -1)); });
  return memory;
}

int LuaScriptMgr::GetRegistryTableSize() {
  int size = 0;
  CallNamed("__GetTableSize", 1, &PushRegistry,
            [&size](lua_State* L) { size = TruncateInt32(lua_tonumber(L, -1)); });
  return size;
}

int LuaScriptMgr::PrintRegistryTable() {
  int size = 0;
  CallNamed("__PrintTable", 1, &PushRegistry,
            [&size](lua_State* L) { size = TruncateInt32(lua_tonumber(L, -1)); });
  return size;
}

std::optional<std::string> LuaScriptMgr::GetResPath(std::string_view key) {
  // Starts as an empty string and not as nullopt: a missing or failing function leaves it empty,
  // while nullopt means that the function returned something that is not text, such as nil. A
  // number counts as text, since lua_tostring converts it.
  std::optional<std::string> path = std::string();
  CallNamed("GetResPath", 1,
            [key](lua_State* L) {
              lua_pushlstring(L, key.data(), key.size());
              return 1;
            },
            [&path](lua_State* L) {
              // Copied into path inside the reader, because CallOnStack cuts the stack as soon as
              // the reader returns.
              const char* text = lua_tostring(L, -1);
              path = text != nullptr ? std::optional<std::string>(text) : std::nullopt;
            });
  return path;
}

// Tells a failed call from a result that is not text in the same way as GetResPath.
std::optional<std::string> LuaScriptMgr::GetDebugLineInfo(int stack) {
  std::optional<std::string> info = std::string();
  CallNamed("GetDebugLineInfo", 1, PushInt(stack), [&info](lua_State* L) {
    const char* text = lua_tostring(L, -1);
    info = text != nullptr ? std::optional<std::string>(text) : std::nullopt;
  });
  return info;
}

void LuaScriptMgr::CallNotifyClickFunc(std::string_view objName) {
  CallNamed("NotifyClick", 0,
            [objName](lua_State* L) {
              // Pushed with its length, because a string_view need not end in a zero byte.
              lua_pushlstring(L, objName.data(), objName.size());
              return 1;
            },
            nullptr);
}

void LuaScriptMgr::CallLuaOnSingleDragFunc(float delta) {
  CallNamed("OnSingleDrag", 0, [delta](lua_State* L) { lua_pushnumber(L, delta); return 1; }, nullptr);
}

void LuaScriptMgr::CallLuaOnTwoFingersDragFunc(float delta) {
  CallNamed("OnTwoFingersDrag", 0, [delta](lua_State* L) { lua_pushnumber(L, delta); return 1; },
            nullptr);
}

void LuaScriptMgr::CallLuaBeginSleeping() { CallNamed("BeginSleeping", 0, nullptr, nullptr); }

// Goes through CallLuaFunction, so a Lua error in mem_report reaches the caller as an exception
// and is not just logged, as it would be by CallNamed.
void LuaScriptMgr::LuaMem() { CallLuaFunction("mem_report"); }

// Runs a full collection cycle before returning, and does nothing when no state is open.
void LuaScriptMgr::LuaGC() {
  if (lua_State* L = GetL()) {
    lua_gc(L, LUA_GCCOLLECT, 0);
  }
}

}  // namespace client
