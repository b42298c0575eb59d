// The scripts' object pool: added by class id, filled from a template, and reused from Lua.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "assets/GameObjectPool.h"
#include "assets/GameObjectPoolWrap.h"
#include "scripting/ComponentWrap.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaStatic.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/WrapClassID.h"
#include "support/FrameHarness.h"

namespace client::test {
namespace {

// Gives each test a running script manager with the pool bound to it, along with the class ids and
// the component and scene object wrappers that the scripts use to create and find one.
class GameObjectPoolWrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObjectPool::RegisterType();
    const char* data = std::getenv("CLIENT_TEST_DATA");
    const std::filesystem::path lua =
        std::filesystem::path(data != nullptr ? data : ".") / ".." / ".." / "sample" / "res_base" / "Lua";
    // The hook is static and can be called after SetUp has returned, so the lambda keeps its own
    // copy of the folder path.
    LuaStatic::Load = [lua](std::string_view name) { return LuaStatic::DefaultLoader((lua / std::string(name)).string()); };
    mgr = &LuaScriptMgr::Instance();
    L = mgr->GetL();
    mgr->Start();
    WrapClassID::Register();
    ComponentWrap::Register(L);
    SceneObjectWrap::Register(L);
    GameObjectPoolWrap::Register(L);
  }
  void TearDown() override {
    if (LuaScriptMgr::HasInstance()) LuaScriptMgr::Instance().Destroy();
    // The hook is shared by the whole process; left in place, it would send later tests to this
    // fixture's folder.
    LuaStatic::Load = &LuaStatic::DefaultLoader;
  }
  std::string Text(const std::string& expression) {
    const auto values = mgr->DoString("return tostring(" + expression + ")");
    return values && !values->empty() && std::holds_alternative<std::string>(values->front())
               ? std::get<std::string>(values->front())
               : "<none>";
  }

  support::FrameHarness harness;
  LuaScriptMgr* mgr = nullptr;
  lua_State* L = nullptr;
};

TEST_F(GameObjectPoolWrapTest, ScriptsAddAPoolByClassIdAndReuseItsObjects) {
  // The script variables are globals, so later calls can use them. The cap of 2 limits how many
  // objects wait, not how many are handed out: three Gets in a row give three objects.
  mgr->DoString(
      "holder = SceneObject.New('holder') pool = holder:AddComponent(31)"
      " bullet = SceneObject.New('bullet') pool:Regist(bullet, 2)"
      " a = pool:Get() b = pool:Get() c = pool:Get()");
  EXPECT_EQ(Text("pool ~= nil and holder:GetComponent(31) == pool"), "true");
  EXPECT_EQ(Text("a ~= nil and a ~= b and b ~= c"), "true");
  engine::SceneObject* holder = harness.Find("holder");
  ASSERT_NE(holder, nullptr);
  auto* pool = holder->GetComponent<GameObjectPool>();
  ASSERT_NE(pool, nullptr);
  // a and b fill the two places, c is over the cap, and the second b is refused because it already
  // waits. The newest comes out first, so b precedes a below.
  mgr->DoString("pool:Release(a) pool:Release(b) pool:Release(c) pool:Release(b)");
  EXPECT_EQ(pool->WaitingCount(), 2);  // the cap; the third goes, the repeat is refused
  EXPECT_EQ(Text("pool:Get() == b and pool:Get() == a"), "true");
  EXPECT_EQ(pool->WaitingCount(), 0);
}

TEST_F(GameObjectPoolWrapTest, WrongCallsRaiseTheBridgeErrors) {
  mgr->DoString("pool = SceneObject.New('holder'):AddComponent(31)");
  struct Case {
    const char* call;
    const char* error;
  };
  // A colon call passes the pool itself as the first argument, which is why one written argument
  // is reported as 2. The dot call puts nil in that place and fails on its type.
  const Case cases[] = {
      {"pool:Regist(nil)", "no overload for method 'GameObjectPool.Regist' takes '2' arguments"},
      {"pool:Get(1)", "no overload for method 'GameObjectPool.Get' takes '2' arguments"},
      {"GameObjectPool.Release(nil, nil)", "GameObjectPool expected, got nil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // pcall returns false and then the message; select(2, ...) drops the false so that the message
    // can be searched.
    EXPECT_NE(Text("select(2, pcall(function() " + std::string(c.call) + " end))").find(c.error), std::string::npos)
        << Text("select(2, pcall(function() " + std::string(c.call) + " end))");
  }
}

}  // namespace
}  // namespace client::test
