// A UI scene beside a bound Lua state: panels whose listener calls a Lua table that writes each
// call into the global list `calls`, and a log catcher for the refusals.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/UiFixture.h"
#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "engine/Log.h"
#include "scripting/ComponentWrap.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaStatic.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/WrapClassID.h"
#include "ui/UIEventListener.h"
#include "ui/UiFrameworkTypes.h"
#include "ui/UiWrap.h"

namespace client::test {

// SetUp starts the Lua manager, binds the classes and defines a Panel table whose functions note
// their arguments; Panel() links a listener to that table, and Calls() reads back what was noted.
// The Lua manager, the loader, the log handlers and Main are shared by the whole process, so
// TearDown has to undo each change for the next test.
class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NiloDebuger::SetGameLogLevel(LogLevel::All);
    RegisterUiFrameworkTypes();
    const char* data = std::getenv("CLIENT_TEST_DATA");
    // The scripts are found two levels above the data directory: a/b/c leads to
    // a/sample/res_base/Lua.
    const std::filesystem::path lua =
        std::filesystem::path(data != nullptr ? data : ".") / ".." / ".." / "sample" / "res_base" / "Lua";
    // The path is captured by value because the loader is used after SetUp has returned. It is set
    // before Start so that scripts loaded there already come from this directory.
    LuaStatic::Load = [lua](std::string_view name) { return LuaStatic::DefaultLoader((lua / std::string(name)).string()); };
    mgr = &LuaScriptMgr::Instance();
    L = mgr->GetL();
    mgr->Start();
    WrapClassID::Register();
    ComponentWrap::Register(L);
    SceneObjectWrap::Register(L);
    UiWrap::Register(L);
    // The handler writes into this fixture, so TearDown must remove it by its id before the
    // fixture is gone.
    logs = engine::Log::AddHandler([this](const std::string& text, const std::string&, engine::LogType) { logged += text + "\n"; });
    Run(R"(calls = {}
      function note(s) calls[#calls + 1] = s end
      function NotifyClick(name) note("NotifyClick " .. name) end
      Panel = {}
      function Panel:OnClick(name) note("OnClick " .. name) end
      function Panel:OnClickGameObject(go) note("OnClickGameObject " .. go.name) end
      function Panel:OnToggle(name, on) note("OnToggle " .. name .. " " .. tostring(on)) end
      function Panel:OnSliderChanged(name, v) note("OnSliderChanged " .. name .. " " .. v) end
      function Panel:OnValueChanged(name, text) note("OnValueChanged " .. name .. " " .. text) end
      function Panel:OnEndEdit(name, text) note("OnEndEdit " .. name .. " " .. text) end
      function Panel:HandlePointerClick(go) note("HandlePointerClick " .. (go and go.name or "nil")) end
      function Panel:CloseThisTip() note("CloseThisTip") end)");
  }
  void TearDown() override {
    engine::Log::RemoveHandler(logs);
    // Main is reset while the Lua state still exists, since a test may have left a registry key of
    // that state in it.
    Main::Reset();
    if (LuaScriptMgr::HasInstance()) LuaScriptMgr::Instance().Destroy();
    LuaStatic::Load = &LuaStatic::DefaultLoader;
  }

  void Run(const std::string& chunk) { mgr->DoString(chunk); }
  // The calls the Lua side noted since the last read, one per line.
  std::string Calls() {
    // Joining and emptying happen in one chunk. No calls at all give an empty string; the "<no
    // calls>" text appears when the chunk itself returns no string.
    const auto values = mgr->DoString("local s = table.concat(calls, '\\n') calls = {} return s");
    return values && !values->empty() && std::holds_alternative<std::string>(values->front())
               ? std::get<std::string>(values->front())
               : std::string("<no calls>");
  }
  LuaTablePtr Global(const char* name) {
    lua_getglobal(L, name);
    // The pointer is taken while the table is on the stack, and the pop then restores the stack's
    // height.
    LuaTablePtr table = LuaScriptMgr::GetLuaTable(L, -1);
    lua_pop(L, 1);
    return table;
  }
  // A panel root under the canvas with its listener linked to the global table `Panel`.
  UIEventListener& Panel(const char* name = "Panel_Main") {
    auto& root = scene.h.CreateObject(name, &scene.canvas->GetTransform());
    engine::ui::EnsureRectTransform(root).SetSizeDelta({1280, 720});
    auto& listener = root.AddComponent<UIEventListener>();
    // The listener comes back linked but with nothing registered and its gate closed, so a test
    // adds its controls first and then does both.
    listener.SetLuaHandlerLink(Global("Panel"));
    return listener;
  }

  // Declared first, the scene is destroyed last, after `logged`. That is harmless because TearDown
  // has removed the log handler by then.
  uitest::UiScene scene;
  LuaScriptMgr* mgr = nullptr;
  lua_State* L = nullptr;
  engine::Log::HandlerId logs{};
  std::string logged;
};

}  // namespace client::test
