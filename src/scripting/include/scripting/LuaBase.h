// A host handle on one Lua value kept alive through a registry reference: callbacks, handler
// tables and cached globals. Main-thread code releases it with Release or Dispose; a handle that
// is simply dropped (on any thread) queues its reference so the main thread frees it later.
#pragma once

#include <cstdint>
#include <string>

struct lua_State;

namespace client {

class LuaState;

class LuaBase {
 public:
  LuaBase(const LuaBase&) = delete;
  LuaBase& operator=(const LuaBase&) = delete;
  virtual ~LuaBase();

  void AddRef() { ++count_; }
  // Drops one use; a named (cached) handle leaves the cache and frees its reference at 0 uses,
  // an unnamed one is disposed at once whatever its count.
  void Release();
  // Frees the registry reference now (main thread only).
  void Dispose();

  int GetReference() const { return reference_; }
  lua_State* GetLuaState() const { return L_; }
  bool IsDisposed() const { return disposed_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::int32_t Count() const { return count_; }

  // Pushes the referenced value (nil once released).
  virtual void push(lua_State* L) const;
  // True for the same reference or for values Lua's equality calls equal.
  bool Equals(const LuaBase& other) const;

 protected:
  LuaBase(int reference, LuaState& state);
  LuaBase(int reference, lua_State* L);

  lua_State* L_ = nullptr;

 private:
  // disposeManaged: called on the main thread (free now) or from the destructor (queue it).
  void Dispose(bool disposeManaged);

  bool disposed_ = false;
  int reference_ = 0;
  std::uint64_t generation_ = 0;  // the state the reference belongs to
  std::string name_;
  std::int32_t count_ = 1;
};

}  // namespace client
