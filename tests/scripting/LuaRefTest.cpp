/*
 * Checks how handles to Lua functions and tables hold and give back their registry references: the
 * counted cache by name, handles dropped on another thread, and handles that outlive their Lua
 * state. References dropped on a worker wait in a queue until TickUnref frees them on a thirtieth
 * frame. The tests look at the registry slots themselves through RegistrySlotIsNil. The last two
 * tests run the queue alone, without a Lua state.
 */
#include <algorithm>
#include <atomic>
#include <thread>

#include "BridgeFixture.h"
#include "scripting/LockFreeQueue.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaTable.h"

namespace client::test {
namespace {

using LuaRefTest = BridgeTest;

// A freed registry slot holds nil or the number of the next free slot, never the value.
bool RegistrySlotIsNil(lua_State* L, int reference) {
  // Since a number counts as freed, this suits only references to values that aren't numbers; the
  // tests here use functions and tables.
  lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
  const bool isNil = lua_isnil(L, -1) || lua_type(L, -1) == LUA_TNUMBER;
  lua_pop(L, 1);
  return isNil;
}

// Makes `count` handles on distinct Lua tables and answers them with their references.
std::vector<std::shared_ptr<LuaTable>> MakeTables(lua_State* L, int count, std::vector<int>& refs) {
  std::vector<std::shared_ptr<LuaTable>> tables;
  for (int i = 0; i < count; ++i) {
    lua_newtable(L);
    const int reference = luaL_ref(L, LUA_REGISTRYINDEX);
    refs.push_back(reference);
    // The handle takes over the reference, while `refs` keeps the bare number so that the slot can
    // still be examined once the handle is gone.
    tables.push_back(std::make_shared<LuaTable>(reference, L));
  }
  return tables;
}

TEST_F(LuaRefTest, ByNameCacheCountsUsesAndFreesAtTheLastRelease) {
  Run("function f() return 1 end");
  const auto first = mgr->GetLuaFunction("f");
  const auto second = mgr->GetLuaFunction("f");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->Count(), 2);
  // Read while the handle is still in use, because the slot is examined after the releases.
  const int reference = first->GetReference();
  // Brings the count from 2 to 1, so the cache entry and the slot both stay. The second release
  // reaches 0 and gives up both.
  first->Release();
  EXPECT_EQ(mgr->CachedCount(), 1u);
  EXPECT_FALSE(RegistrySlotIsNil(L, reference));
  second->Release();
  EXPECT_EQ(mgr->CachedCount(), 0u);
  EXPECT_TRUE(RegistrySlotIsNil(L, reference));
  const auto third = mgr->GetLuaFunction("f");
  // `first` still keeps the old handle's memory occupied, so a new handle can't land on the same
  // address and the comparison is sound.
  EXPECT_NE(third, first);
  EXPECT_EQ(third->Count(), 1);
}

TEST_F(LuaRefTest, ACacheHitOfTheWrongKindAnswersNullWithoutAUse) {
  Run("t = { g = function() end }");
  const auto table = mgr->GetLuaTable("t");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(mgr->GetLuaFunction("t"), nullptr);
  // The refused lookup must not add a use: its caller got null and would have nothing to release.
  EXPECT_EQ(table->Count(), 1);
  EXPECT_EQ(mgr->GetLuaReference("t"), -1);
}

TEST_F(LuaRefTest, DottedPathsAndTheirFailures) {
  Run("a = { b = { c = function() return 3 end } }; setmetatable(_G, { __index = function(_, k) if k == 'viaMeta' then return function() end end end })");
  EXPECT_NE(mgr->GetLuaFunction("a.b.c"), nullptr);
  EXPECT_NE(mgr->GetLuaFunction("viaMeta"), nullptr);  // a name without a dot uses normal indexing
  EXPECT_EQ(mgr->GetLuaFunction("a.x.c"), nullptr);
  EXPECT_TRUE(Logged({"Push lua table a.x failed"}));  // the table part of the path
  EXPECT_TRUE(Logged({"Lua function a.x.c not exists"}));
  EXPECT_EQ(mgr->GetLuaFunction("nope.c"), nullptr);
  EXPECT_TRUE(Logged({"Push lua table nope failed"}));
  EXPECT_FALSE(mgr->IsFuncExists("a.b"));
  EXPECT_EQ(mgr->GetFunctionRef("missing"), -1);
  // The caller owns a plain reference and must give it back. SafeUnRef also sets the variable to
  // -1, the same value that a missing function gives.
  int own = mgr->GetFunctionRef("a.b.c");
  EXPECT_GT(own, 0);
  mgr->SafeUnRef(own);
  EXPECT_EQ(own, -1);
}

TEST_F(LuaRefTest, UnnamedReleaseFreesAtOnceWhateverTheCount) {
  lua_newtable(L);
  const int reference = luaL_ref(L, LUA_REGISTRYINDEX);
  LuaTable table(reference, *mgr->GetLuaState());
  table.AddRef();
  // One use is left over from AddRef. A handle from the cache would live on with it, but this one
  // has no name and is freed by its first Release.
  table.Release();
  EXPECT_TRUE(table.IsDisposed());
  EXPECT_TRUE(RegistrySlotIsNil(L, reference));
}

TEST_F(LuaRefTest, HandlesDroppedOnAnotherThreadAreFreedOnTheNextThirtiethFrame) {
  std::vector<int> refs;
  auto tables = MakeTables(L, 10, refs);
  // Joined before the count is read, so all ten references are in the queue by then.
  std::thread([moved = std::move(tables)]() mutable { moved.clear(); }).join();
  EXPECT_EQ(LuaScriptMgr::PendingReleases(), 10u);
  mgr->TickUnref(29);
  EXPECT_FALSE(RegistrySlotIsNil(L, refs.front()));
  mgr->TickUnref(30);
  EXPECT_EQ(LuaScriptMgr::PendingReleases(), 0u);
  for (const int reference : refs) {
    EXPECT_TRUE(RegistrySlotIsNil(L, reference));
  }
}

TEST_F(LuaRefTest, AFullRingNeitherDropsNorDeadlocks) {
  // More handles than the ring holds, dropped on a worker: it waits while the main thread drains.
  std::vector<int> refs;
  auto tables = MakeTables(L, 1500, refs);
  std::atomic<bool> done{false};
  std::thread worker([&done, moved = std::move(tables)]() mutable {
    moved.clear();
    done = true;
  });
  std::int64_t frame = 0;
  // The worker can finish only while this loop makes room; joining it first would leave both
  // threads waiting. Multiplying by 30 makes every tick one that drains.
  while (!done) {
    mgr->TickUnref(++frame * 30);
    std::this_thread::yield();
  }
  worker.join();
  // Takes what the worker queued between the last tick of the loop and its end.
  mgr->TickUnref(30);
  for (const int reference : refs) {
    ASSERT_TRUE(RegistrySlotIsNil(L, reference)) << reference;
  }
  // On the main thread a full ring is drained by the thread itself.
  refs.clear();
  for (int i = 0; i < 1100; ++i) {
    lua_newtable(L);
    refs.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
    // No other thread drains here, so waiting for room at the full ring would never end. With 1100
    // references, the ones past 1024 force the calling thread to free some itself.
    LuaScriptMgr::EnqueueRelease(LuaRef{L, LuaScriptMgr::LiveGeneration(), refs.back()});
  }
  EXPECT_LE(LuaScriptMgr::PendingReleases(), 1024u);
  mgr->TickUnref(60);
  for (const int reference : refs) {
    ASSERT_TRUE(RegistrySlotIsNil(L, reference));
  }
}

TEST_F(LuaRefTest, NothingIsFreedInAStateOtherThanItsOwn) {
  std::vector<int> refs;
  auto early = MakeTables(L, 3, refs);
  std::thread([moved = std::move(early)]() mutable { moved.clear(); }).join();
  EXPECT_EQ(LuaScriptMgr::PendingReleases(), 3u);
  std::vector<int> lateRefs;
  auto late = MakeTables(L, 3, lateRefs);
  // Closes the state while three references still wait; they must leave the queue and not be
  // carried into the next state.
  mgr->Destroy();
  EXPECT_EQ(LuaScriptMgr::PendingReleases(), 0u);

  // The old state is closed, so both the manager and L have to be fetched again before use.
  mgr = &LuaScriptMgr::Instance();
  L = mgr->GetL();
  // Fill the new state's registry so that the old reference numbers name live values here.
  std::vector<int> fresh;
  for (int i = 0; i < 20; ++i) {
    lua_newtable(L);
    fresh.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
  }
  // These handles carry small numbers that the 20 new tables are meant to cover. Freed by number
  // alone, they would release live tables of the new state.
  late.clear();  // handles of the closed state, dropped after it
  mgr->TickUnref(30);
  for (const int reference : fresh) {
    EXPECT_FALSE(RegistrySlotIsNil(L, reference)) << reference;
  }
}

TEST_F(LuaRefTest, TableHandlesWalkDottedPaths) {
  Run("cfg = { ui = { scale = 2 }, list = { 'a', 'b', nil, 'd' } }");
  const auto cfg = mgr->GetLuaTable("cfg");
  ASSERT_NE(cfg, nullptr);
  EXPECT_EQ(std::get<double>(cfg->Get("ui.scale")), 2);
  // A missing step in the middle of a path gives nil and raises no error.
  EXPECT_TRUE(IsNil(cfg->Get("ui.missing.deeper")));
  cfg->Set("ui.scale", 3.0);
  cfg->Set("ui.name", std::string("main"));
  EXPECT_EQ(Number("cfg.ui.scale"), 3);
  EXPECT_EQ(std::get<std::string>(Run("return cfg.ui.name")->front()), "main");
  const auto list = std::get<LuaTablePtr>(cfg->Get("list"));
  EXPECT_EQ(list->ToArray().size(), 2u);  // up to the first nil
  // Two entries: the original scale and the name added above.
  EXPECT_EQ(std::get<LuaTablePtr>(cfg->Get("ui"))->Count(), 2u);
  EXPECT_EQ(cfg->RawGetFunc("ui"), nullptr);
  // Only a host function stored in the field itself is a host-function wrapper.
  Run("cfg.host = lprint; cfg.script = function() end; setmetatable(cfg, { __index = { inherited = lwarn } })");
  const auto host = cfg->rawgetFunction("host");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->HostFunction(), &LuaStatic::print);
  EXPECT_EQ(cfg->rawgetFunction("script"), nullptr);
  EXPECT_EQ(cfg->rawgetFunction("inherited"), nullptr);
  EXPECT_EQ(cfg->rawgetFunction("missing"), nullptr);
}

TEST(LockFreeQueueTest, CountersKeepTheirSlotsAcrossManyLaps) {
  LockFreeQueue<int> queue(4);
  for (int lap = 0; lap < 1000; ++lap) {
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(queue.TryEnqueue(lap * 4 + i));
    EXPECT_TRUE(queue.IsFull());
    EXPECT_FALSE(queue.TryEnqueue(-1));
    // Each value names its lap: lap 2 brings 8 to 11, so an item left over from lap 1 would show
    // up as 4 to 7.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(queue.Dequeue().value_or(-1), lap * 4 + i);
    EXPECT_FALSE(queue.Dequeue().has_value());
  }
}

TEST(LockFreeQueueTest, SeveralProducersLoseNothing) {
  LockFreeQueue<int> queue(64);
  constexpr int kPerThread = 5000;
  std::vector<std::thread> producers;
  for (int t = 0; t < 4; ++t) {
    producers.emplace_back([&queue, t] {
      for (int i = 0; i < kPerThread; ++i) {
        while (!queue.TryEnqueue(t * kPerThread + i)) std::this_thread::yield();
      }
    });
  }
  // One counter per value: item 7 of thread 2 is 10007. The number received could be right even if
  // a repeated item stood in for a lost one, so every counter must end at exactly 1.
  std::vector<int> seen(4 * kPerThread, 0);
  int received = 0;
  while (received < 4 * kPerThread) {
    if (auto item = queue.Dequeue()) {
      ++seen[static_cast<std::size_t>(*item)];
      ++received;
    }
  }
  // Joined after the drain, because a producer keeps trying until there is room for its item.
  for (auto& producer : producers) producer.join();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 4 * kPerThread);
}

}  // namespace
}  // namespace client::test
