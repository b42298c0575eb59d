#include "diagnostics/GCMonitor.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

#include "core/ActiveLuaState.h"
#include "diagnostics/Algorithms.h"
#include "nilo/LuaApi.h"

namespace client {
namespace {

constexpr const char* kSentinelMeta = "GameUtil.GCMonitorSentinel";

// The block a sentinel holds: the state it was made for, so that a finaliser run while that
// state closes (or after another state took over) neither counts nor chains.
struct Sentinel {
  lua_State* owner;
};

lua_State* OwnerOf(lua_State* L) {
  lua_State* const active = ActiveLuaState::Get();
  return active != nullptr ? active : L;
}

}  // namespace

bool GCMonitor::_monitorGC = false;
std::optional<std::string> GCMonitor::_CLRMemOnLastGc;
std::int32_t GCMonitor::_GCCount = 0;
lua_State* GCMonitor::sentinelOwner_ = nullptr;

std::int64_t GCMonitor::MemoryInUse() {
  const struct mallinfo2 info = mallinfo2();
  const auto heap = static_cast<std::int64_t>(info.uordblks + info.hblkhd);
  if (heap > 0) return heap;
  // An allocator that keeps its own books (the sanitizers' does) reports nothing to mallinfo2:
  // the resident pages of the process stand in, so the figure never reads as no memory at all.
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0;
  std::int64_t resident = 0;
  if (statm >> size >> resident) return resident * static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
  return 0;
}

void GCMonitor::Monitor(lua_State* L, bool on) {
  lua_State* const owner = OwnerOf(L);
  if (on == _monitorGC && (!on || sentinelOwner_ == owner)) return;
  _monitorGC = on;
  if (on && sentinelOwner_ != owner) MakeSentinel(L, owner);
}

void GCMonitor::MakeSentinel(lua_State* L, lua_State* owner) {
  auto* sentinel = static_cast<Sentinel*>(lua_newuserdata(L, sizeof(Sentinel)));
  sentinel->owner = owner;
  if (luaL_newmetatable(L, kSentinelMeta) != 0) {
    lua_pushcfunction(L, &GCMonitor::OnSentinelCollected);
    lua_setfield(L, -2, "__gc");
  }
  lua_setmetatable(L, -2);
  // Left unreferenced: the next full collection reclaims it.
  lua_pop(L, 1);
  sentinelOwner_ = owner;
}

int GCMonitor::OnSentinelCollected(lua_State* L) {
  const auto* sentinel = static_cast<const Sentinel*>(lua_touserdata(L, 1));
  if (sentinel == nullptr) return 0;
  lua_State* const owner = sentinel->owner;
  if (sentinelOwner_ == owner) sentinelOwner_ = nullptr;
  // A state being closed reclaims everything at once: that is no collection of the running game.
  if (owner != ActiveLuaState::Get()) return 0;
  _CLRMemOnLastGc = Algorithms::Uint64ToCapacityFormat(MemoryInUse());
  ++_GCCount;
  if (_monitorGC && sentinelOwner_ == nullptr) MakeSentinel(L, owner);
  return 0;
}

}  // namespace client
