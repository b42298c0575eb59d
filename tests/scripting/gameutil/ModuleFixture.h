// A fresh Lua state per test with the bridge's value-type modules from the sample game's Lua
// folder, an engine to make scene objects in, and the engine log captured line by line.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "engine/Log.h"
#include "nilo/LuaApi.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaStack.h"
#include "scripting/LuaStatic.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/WrapClassID.h"
#include "scripting/ComponentWrap.h"
#include "support/FrameHarness.h"

namespace client::test {

class LogLines {
 public:
  LogLines()
      : subscription_([this](const std::string& condition, const std::string&, engine::LogType) {
          const std::lock_guard<std::mutex> lock(mutex_);
          lines_.push_back(condition);
        }) {}
  std::vector<std::string> Take() {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> lines;
    lines.swap(lines_);
    return lines;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
  engine::Log::Subscription subscription_;
};

class ModuleTest : public ::testing::Test {
 protected:
  // The sample game's Lua folder, found upwards from the test program's source folder that ctest
  // names in CLIENT_TEST_DATA, so that fixtures of every tests folder share it without rewriting
  // the process environment.
  static std::filesystem::path SampleLua() {
    const char* data = std::getenv("CLIENT_TEST_DATA");
    const std::filesystem::path start = std::filesystem::absolute(data != nullptr ? data : ".");
    for (std::filesystem::path at = start; !at.empty(); at = at.parent_path()) {
      const std::filesystem::path lua = at / "sample" / "res_base" / "Lua";
      if (std::filesystem::is_directory(lua)) return lua;
      if (at == at.parent_path()) break;
    }
    return start / "sample" / "res_base" / "Lua";
  }

  void SetUp() override {
    NiloDebuger::SetGameLogLevel(LogLevel::All);
    const std::filesystem::path lua = SampleLua();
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

  // Registers rows as a global table, the way the binding does.
  void Expose(const char* name, std::span<const LuaMethod> rows) { LuaScriptMgr::RegisterLib(L, name, rows); }

  void SetGlobal(const char* name, engine::SceneObject* object) {
    LuaStack<engine::SceneObject*>::Push(L, object);
    lua_setglobal(L, name);
  }

  std::optional<LuaValues> Run(const std::string& chunk) { return mgr->DoString(chunk); }

  // The first result of an expression.
  LuaValue Value(const std::string& expression) {
    const auto values = Run("return " + expression);
    return values && !values->empty() ? values->front() : LuaValue{};
  }

  // The message of the Lua error a chunk raises ("" when it raises none).
  std::string ErrorOf(const std::string& chunk) {
    try {
      mgr->DoString(chunk);
    } catch (const std::exception& error) {
      return error.what();
    }
    return "";
  }

  LogLines log;
  support::FrameHarness harness;
  LuaScriptMgr* mgr = nullptr;
  lua_State* L = nullptr;
};

inline LuaValue Text(const char* text) { return LuaValue(std::string(text)); }
inline LuaValue Num(double number) { return LuaValue(number); }

}  // namespace client::test
