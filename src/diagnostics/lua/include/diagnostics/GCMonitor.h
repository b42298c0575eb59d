// The scripts' collection monitor: while it is on, an unreferenced sentinel lives in the Lua state
// and its finaliser records the memory in use each time a full collection reclaims it, then makes
// the next one. Developers read the count and the last figure to see whether memory is given back
// after a scene change. Everything runs on the main thread, inside the collector's finaliser
// calls, so the figures are never written while a Lua call reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct lua_State;

namespace client {

class GCMonitor {
 public:
  // Switches monitoring. Switching on while the state already holds a live sentinel (monitoring
  // left on, or switched off and on again before the next collection) makes no second one, so a
  // collection is never counted twice.
  static void Monitor(lua_State* L, bool on);

  // The process heap in use, in bytes (mallinfo2: allocated small blocks and mapped blocks);
  // the resident size where the allocator does not report to mallinfo2.
  static std::int64_t MemoryInUse();

  static bool _monitorGC;
  // The capacity text of the memory in use at the last observed collection; none before one.
  static std::optional<std::string> _CLRMemOnLastGc;
  // Collections observed since monitoring was first switched on; never reset.
  static std::int32_t _GCCount;

 private:
  static void MakeSentinel(lua_State* L, lua_State* owner);
  static int OnSentinelCollected(lua_State* L);
  // The state whose sentinel is alive, or null.
  static lua_State* sentinelOwner_;
};

}  // namespace client
