#include "scripting/LuaState.h"

#include <atomic>

#include "core/NiloDebuger.h"
#include "engine/Log.h"
#include "nilo/LuaApi.h"
#include "luadll/LuaDLL.h"
#include "nilo/LuaStateHelpers.h"
#include "scripting/LuaException.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaStatic.h"
#include "scripting/LuaTable.h"
#include "scripting/ObjectTranslator.h"

namespace client {
namespace {

std::atomic<std::uint64_t> nextGeneration{1};

[[noreturn]] void ThrowTopMessage(lua_State* L, int top) {
  const char* message = lua_tostring(L, -1);
  std::string text = message != nullptr ? message : "Unknown Lua Error";
  lua_settop(L, top);
  throw LuaScriptException(text, "");
}

std::optional<LuaValues> PopResults(lua_State* L, int top) {
  const int now = lua_gettop(L);
  if (now <= top) {
    lua_settop(L, top);
    return std::nullopt;
  }
  LuaValues values;
  for (int i = top + 1; i <= now; ++i) {
    values.push_back(LuaScriptMgr::GetVarObject(L, i));
  }
  lua_settop(L, top);
  return values;
}

void ApplyEnv(lua_State* L, const LuaTable* env) {
  if (env != nullptr) {
    env->push(L);
    lua_setfenv(L, -2);
  }
}

}  // namespace

// Wraps the allocator the state was made with (LuaJIT's own, or the C library's under PUC Lua),
// so blocks keep coming from where the runtime expects them.
struct LuaState::BudgetAllocator {
  lua_Alloc inner = nullptr;
  void* innerData = nullptr;
  std::size_t budget = kDefaultMemoryBudget;
  std::size_t used = 0;

  static void* Allocate(void* data, void* block, std::size_t oldSize, std::size_t newSize) {
    auto* self = static_cast<BudgetAllocator*>(data);
    const std::size_t held = block != nullptr ? oldSize : 0;
    // Shrinking never fails: Lua relies on it.
    if (newSize > held && (self->used > self->budget || newSize - held > self->budget - self->used)) {
      return nullptr;
    }
    void* result = self->inner(self->innerData, block, oldSize, newSize);
    if (result != nullptr || newSize == 0) {
      self->used = self->used - held + newSize;
    }
    return result;
  }
};

LuaState::LuaState()
    : allocator_(std::make_unique<BudgetAllocator>()), generation_(nextGeneration.fetch_add(1)) {
  L_ = luaL_newstate();
  // What the new state already holds is counted, so its later frees balance.
  allocator_->inner = lua_getallocf(L_, &allocator_->innerData);
  allocator_->used = static_cast<std::size_t>(lua_gc(L_, LUA_GCCOUNT, 0)) * 1024 +
                     static_cast<std::size_t>(lua_gc(L_, LUA_GCCOUNTB, 0));
  lua_setallocf(L_, &BudgetAllocator::Allocate, allocator_.get());
  luaL_openlibs(L_);

  lua_pushboolean(L_, 1);
  lua_setfield(L_, LUA_REGISTRYINDEX, "LUAGATE LOADED");

  // "luanet" starts with the three raw helpers the namespace chunk needs.
  lua_newtable(L_);
  lua_setglobal(L_, "luanet");
  lua_pushvalue(L_, LUA_GLOBALSINDEX);
  lua_getglobal(L_, "luanet");
  for (const char* name : {"getmetatable", "rawget", "rawset"}) {
    lua_getglobal(L_, name);
    lua_setfield(L_, -2, name);
  }
  // The translator's globals land in "luanet": it is the globals table while it is built.
  lua_replace(L_, LUA_GLOBALSINDEX);
  translator_ = std::make_unique<ObjectTranslator>(*this, L_);
  lua_replace(L_, LUA_GLOBALSINDEX);
  translator_->PushTranslator(L_);

  lua_atpanic(L_, &LuaStatic::panic);

  const std::pair<const char*, lua_CFunction> globals[] = {
      {"lprint", &LuaStatic::print},       {"lwarn", &LuaStatic::warn},
      {"breakpoint", &LuaStatic::breakFunc}, {"loadfile", &LuaStatic::loadfile},
      {"dofile", &LuaStatic::dofile},      {"pcall", &LuaStatic::pcall},
  };
  for (const auto& [name, function] : globals) {
    lua_pushcfunction(L_, function);
    lua_setglobal(L_, name);
  }

  lua_pushcfunction(L_, &LuaStatic::errorFunc_traceback);
  errorFuncRef_ = luaL_ref(L_, LUA_REGISTRYINDEX);

  // Our loader goes first; Lua's own loaders keep their order after it.
  lua_getglobal(L_, "package");
  lua_getfield(L_, -1, "loaders");
  const int loaders = lua_gettop(L_);
  for (int i = static_cast<int>(lua_objlen(L_, loaders)); i >= 1; --i) {
    lua_rawgeti(L_, loaders, i);
    lua_rawseti(L_, loaders, i + 1);
  }
  lua_pushcfunction(L_, &LuaStatic::loader);
  lua_rawseti(L_, loaders, 1);
  lua_settop(L_, 0);

  DoString(LuaStatic::init_luanet, "init_luanet");
}

LuaState::~LuaState() { Close(); }

std::optional<LuaValues> LuaState::DoString(std::string_view chunk, std::string_view chunkName,
                                            const LuaTable* env) {
  const int top = lua_gettop(L_);
  const std::string name(chunkName);
  if (luaL_loadbuffer(L_, chunk.data(), chunk.size(), name.c_str()) != 0) {
    ThrowTopMessage(L_, top);
  }
  ApplyEnv(L_, env);
  if (lua_pcall(L_, 0, LUA_MULTRET, 0) != 0) {
    ThrowTopMessage(L_, top);
  }
  return PopResults(L_, top);
}

std::optional<LuaValues> LuaState::DoFile(std::string_view name, const LuaTable* env) {
  const int before = lua_gettop(L_);
  lua_pushcfunction(L_, &LuaStatic::traceback);
  const int top = lua_gettop(L_);
  std::optional<std::string> bytes;
  if (LuaStatic::Load && LuaStatic::IsSafeScriptName(name)) {
    bytes = LuaStatic::Load(name);
  }
  if (!bytes) {
    engine::Log::Error("Loader lua file failed: " + std::string(name));
    lua_settop(L_, before);
    return std::nullopt;
  }
  const std::string chunkName(name);
  if (luaL_loadbuffer(L_, bytes->data(), bytes->size(), chunkName.c_str()) != 0) {
    ThrowTopMessage(L_, before);
  }
  ApplyEnv(L_, env);
  if (lua_pcall(L_, 0, LUA_MULTRET, top) != 0) {
    ThrowTopMessage(L_, before);
  }
  std::optional<LuaValues> results = PopResults(L_, top);
  lua_settop(L_, before);
  return results;
}

std::shared_ptr<LuaFunction> LuaState::LoadString(std::string_view chunk, std::string_view chunkName,
                                                  const LuaTable* env) {
  const int top = lua_gettop(L_);
  const std::string name(chunkName);
  if (luaL_loadbuffer(L_, chunk.data(), chunk.size(), name.c_str()) != 0) {
    ThrowTopMessage(L_, top);
  }
  ApplyEnv(L_, env);
  const int reference = luaL_ref(L_, LUA_REGISTRYINDEX);
  lua_settop(L_, top);
  return std::make_shared<LuaFunction>(reference, *this);
}

bool LuaState::PCall(int nArgs, int nResults) {
  return LuaDLL::lua_pcall(L_, nArgs, nResults, LUA_REGISTRYINDEX, errorFuncRef_);
}

std::optional<std::string> LuaState::Call(int nArgs) {
  const char* error = LuaDLL::lua_call(L_, nArgs, LUA_REGISTRYINDEX, errorFuncRef_);
  if (error == nullptr) {
    return std::nullopt;
  }
  std::string text = error;
  NiloDebuger::LogError(text);
  return text;
}

bool LuaState::PCallWithFunctionInfo(int nArgs, int nResults) {
  if (PCall(nArgs, nResults)) {
    return true;
  }
  const char* raw = lua_tostring(L_, -1);
  const std::string message = raw != nullptr ? raw : "";
  lua_pop(L_, 1);
  lua_pushvalue(L_, -1);
  const std::string info = GetFunctionInfo();
  const std::string text = message + "\ncallback: " + info;
  lua_pushlstring(L_, text.data(), text.size());
  return false;
}

std::string LuaState::GetFunctionInfo() {
  // The value to describe is at the top; the describer goes below it and both are consumed.
  lua_getglobal(L_, "FormatFunctionInfo");
  if (!lua_isfunction(L_, -1)) {
    lua_pop(L_, 2);
    return "failed to call FormatFunctionInfo";
  }
  lua_insert(L_, -2);
  std::string text;
  if (PCall(1, 1)) {
    const char* raw = lua_tostring(L_, -1);
    text = raw != nullptr ? raw : "";
  }
  lua_pop(L_, 1);
  return text;
}

void LuaState::SetMemoryBudget(std::size_t bytes) { allocator_->budget = bytes; }

std::size_t LuaState::MemoryBudget() const { return allocator_->budget; }

std::size_t LuaState::MemoryInUse() const { return allocator_->used; }

void LuaState::dispose(int reference) {
  if (L_ != nullptr && reference > 0) {
    luaL_unref(L_, LUA_REGISTRYINDEX, reference);
  }
}

void LuaState::Close() {
  if (L_ == nullptr) {
    return;
  }
  translator_->Destroy();
  lua_close(L_);
  L_ = nullptr;
}

LuaValue LuaState::Get(std::string_view path) {
  const std::size_t dot = path.find('.');
  const std::string first(path.substr(0, dot));
  const int top = lua_gettop(L_);
  lua_getglobal(L_, first.c_str());
  LuaValue result;
  if (dot == std::string_view::npos) {
    result = LuaScriptMgr::GetVarObject(L_, -1);
  } else if (lua_istable(L_, -1)) {
    LuaTable table(luaL_ref(L_, LUA_REGISTRYINDEX), *this);
    result = table.Get(path.substr(dot + 1));
    table.Dispose();
  }
  lua_settop(L_, top);
  return result;
}

void LuaState::Set(std::string_view path, const LuaValue& value) {
  const std::size_t dot = path.find('.');
  const std::string first(path.substr(0, dot));
  const int top = lua_gettop(L_);
  if (dot == std::string_view::npos) {
    LuaScriptMgr::PushVarObject(L_, value);
    lua_setglobal(L_, first.c_str());
  } else {
    lua_getglobal(L_, first.c_str());
    if (lua_istable(L_, -1)) {
      LuaTable table(luaL_ref(L_, LUA_REGISTRYINDEX), *this);
      table.Set(path.substr(dot + 1), value);
      table.Dispose();
    }
  }
  lua_settop(L_, top);
}

std::optional<double> LuaState::GetNumber(std::string_view path) {
  const LuaValue value = Get(path);
  if (const auto* number = std::get_if<double>(&value)) {
    return *number;
  }
  return std::nullopt;
}

std::optional<std::string> LuaState::GetString(std::string_view path) {
  const LuaValue value = Get(path);
  if (const auto* text = std::get_if<std::string>(&value)) {
    return *text;
  }
  return std::nullopt;
}

std::shared_ptr<LuaTable> LuaState::GetTable(std::string_view path) {
  const LuaValue value = Get(path);
  if (const auto* table = std::get_if<LuaTablePtr>(&value)) {
    return *table;
  }
  return nullptr;
}

std::shared_ptr<LuaFunction> LuaState::GetFunction(std::string_view path) {
  const LuaValue value = Get(path);
  if (const auto* function = std::get_if<LuaFunctionPtr>(&value)) {
    return *function;
  }
  return nullptr;
}

std::shared_ptr<LuaTable> LuaState::NewTable(std::string_view path) {
  const int top = lua_gettop(L_);
  lua_newtable(L_);
  const int reference = luaL_ref(L_, LUA_REGISTRYINDEX);
  auto table = std::make_shared<LuaTable>(reference, *this);
  Set(path, LuaValue(table));
  lua_settop(L_, top);
  return table;
}

std::vector<std::pair<LuaValue, LuaValue>> LuaState::GetTableDict(int tableIndex) {
  std::vector<std::pair<LuaValue, LuaValue>> entries;
  const int top = lua_gettop(L_);
  lua_pushnil(L_);
  while (lua_next(L_, tableIndex) != 0) {
    entries.emplace_back(LuaScriptMgr::GetVarObject(L_, -2), LuaScriptMgr::GetVarObject(L_, -1));
    lua_pop(L_, 1);
  }
  lua_settop(L_, top);
  return entries;
}

}  // namespace client
