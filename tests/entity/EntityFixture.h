// An engine at 30 frames per second beside a bound Lua state, for the entity components that
// call back into the scripts or are driven by them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/LogLevel.h"
#include "nilo/LuaApi.h"
#include "core/NiloDebuger.h"
#include "entity/EntityTypes.h"
#include "scripting/ComponentWrap.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaStatic.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/WrapClassID.h"
#include "support/FrameHarness.h"

namespace client::test {

class EntityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NiloDebuger::SetGameLogLevel(LogLevel::All);
    EntityTypes::Register();
    // The value-type modules the state preloads live in the sample game's Lua folder.
    const char* data = std::getenv("CLIENT_TEST_DATA");
    const std::filesystem::path lua =
        std::filesystem::path(data != nullptr ? data : ".") / ".." / ".." / "sample" / "res_base" / "Lua";
    LuaStatic::Load = [lua](std::string_view name) { return LuaStatic::DefaultLoader((lua / std::string(name)).string()); };
    mgr = &LuaScriptMgr::Instance();
    L = mgr->GetL();
    mgr->Start();
    WrapClassID::Register();
    ComponentWrap::Register(L);
    SceneObjectWrap::Register(L);
  }
  void TearDown() override {
    if (LuaScriptMgr::HasInstance()) {
      LuaScriptMgr::Instance().Destroy();
    }
    LuaStatic::Load = &LuaStatic::DefaultLoader;
  }

  void Run(const std::string& chunk) { mgr->DoString(chunk); }
  // A Lua function made from `source` (an expression such as "function(go, t) ... end").
  // Its own reference, as the class glue hands callbacks to the host.
  LuaFunctionPtr Function(const std::string& source) {
    Run("_made = " + source);
    lua_getglobal(L, "_made");
    LuaFunctionPtr made = LuaScriptMgr::GetLuaFunction(L, -1);
    lua_pop(L, 1);
    Run("_made = nil");
    return made;
  }
  // Keeps `function` in the weak Lua table `watched` under `name`: the entry goes once nothing
  // else holds the function.
  void Watch(const LuaFunctionPtr& function, const char* name) {
    Run("watched = watched or setmetatable({}, {__mode = 'v'})");
    lua_getglobal(L, "watched");
    function->push(L);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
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

}  // namespace client::test
