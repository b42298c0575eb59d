/*
 * Owns one slot in the Lua registry and gives it up once, through Release, Dispose or the
 * destructor. Named handles are shared through the manager's cache and freed when their use count
 * runs out. The generation tells whether the slot still belongs to the open state.
 */
#include "scripting/LuaBase.h"

#include "nilo/LuaApi.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaState.h"

namespace client {

LuaBase::LuaBase(int reference, LuaState& state)
    : L_(state.L()), reference_(reference), generation_(state.Generation()) {}

LuaBase::LuaBase(int reference, lua_State* L)
    : L_(L), reference_(reference), generation_(LuaScriptMgr::LiveGeneration()) {}

LuaBase::~LuaBase() { Dispose(false); }

void LuaBase::Release() {
  if (disposed_ || name_.empty()) {
    Dispose();
    return;
  }
  if (--count_ > 0) {
    return;
  }
  // The cache's share is held here until the reference is freed, so `this` outlives the call.
  std::shared_ptr<LuaBase> cached;
  if (LuaScriptMgr::HasInstance()) {
    cached = LuaScriptMgr::Instance().TakeLuaRes(name_);
  }
  Dispose();
}

void LuaBase::Dispose() { Dispose(true); }

void LuaBase::Dispose(bool disposeManaged) {
  if (disposed_) {
    return;
  }
  if (reference_ > 0 && generation_ != 0 && generation_ == LuaScriptMgr::LiveGeneration()) {
    // luaL_unref changes the Lua state, so it runs directly for an explicit Dispose on the main
    // thread; destructors and other threads queue the slot instead.
    if (disposeManaged && LuaScriptMgr::IsMainThread()) {
      luaL_unref(L_, LUA_REGISTRYINDEX, reference_);
    } else {
      LuaScriptMgr::EnqueueRelease(LuaRef{L_, generation_, reference_});
    }
  }
  reference_ = 0;
  disposed_ = true;
}

void LuaBase::push(lua_State* L) const {
  if (reference_ > 0) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference_);
  } else {
    lua_pushnil(L);
  }
}

bool LuaBase::Equals(const LuaBase& other) const {
  if (reference_ != 0 && reference_ == other.reference_ && L_ == other.L_) {
    return true;
  }
  if (L_ == nullptr || L_ != other.L_ || disposed_ || other.disposed_) {
    return false;
  }
  // Two handles can hold different slots for the same value, so Lua itself compares the values.
  push(L_);
  other.push(L_);
  const bool equal = lua_equal(L_, -1, -2) != 0;
  lua_pop(L_, 2);
  return equal;
}

}  // namespace client
