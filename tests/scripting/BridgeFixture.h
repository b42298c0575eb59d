// A fresh Lua state per test, with scripts served from an in-memory table first and from the
// sample game's Lua folder second (the value-type modules of the preload chunk live there).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "engine/Log.h"
#include "nilo/LuaApi.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaState.h"
#include "scripting/LuaStatic.h"

namespace client::test {

inline std::filesystem::path SampleLuaFolder() {
  const char* data = std::getenv("CLIENT_TEST_DATA");
  const std::filesystem::path tests = data != nullptr ? data : ".";
  return tests / ".." / ".." / "sample" / "res_base" / "Lua";
}

class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NiloDebuger::SetGameLogLevel(LogLevel::All);
    logHandler = engine::Log::AddHandler(
        [this](const std::string& text, const std::string&, engine::LogType) { logs.push_back(text); });
    LuaStatic::Load = [this](std::string_view name) -> std::optional<std::string> {
      requested.emplace_back(name);
      const auto found = files.find(std::string(name));
      if (found != files.end()) {
        return found->second;
      }
      return LuaStatic::DefaultLoader((SampleLuaFolder() / std::string(name)).string());
    };
    LuaStatic::LoadFromAssetsPath = [this](std::string_view name) -> std::optional<std::string> {
      assetRequests.emplace_back(name);
      const auto found = assetFiles.find(std::string(name));
      return found != assetFiles.end() ? std::optional<std::string>(found->second) : std::nullopt;
    };
    mgr = &LuaScriptMgr::Instance();
    L = mgr->GetL();
  }

  void TearDown() override {
    engine::Log::RemoveHandler(logHandler);
    if (LuaScriptMgr::HasInstance()) {
      LuaScriptMgr::Instance().Destroy();
    }
    LuaStatic::Load = &LuaStatic::DefaultLoader;
    LuaStatic::LoadFromAssetsPath = nullptr;
  }

  // Runs a chunk, failing the test on a Lua error.
  std::optional<LuaValues> Run(const std::string& chunk) { return mgr->DoString(chunk); }

  // The message of the Lua error a chunk raises ("" when it raises none).
  std::string ErrorOf(const std::string& chunk) {
    try {
      mgr->DoString(chunk);
    } catch (const std::exception& error) {
      return error.what();
    }
    return "";
  }

  double Number(const std::string& expression) {
    const auto values = Run("return " + expression);
    return values && !values->empty() && std::holds_alternative<double>(values->front())
               ? std::get<double>(values->front())
               : -999999.0;
  }

  // True when a logged message contains every one of the parts.
  bool Logged(std::initializer_list<std::string_view> parts) const {
    for (const std::string& line : logs) {
      bool all = true;
      for (const std::string_view part : parts) all = all && line.find(part) != std::string::npos;
      if (all) return true;
    }
    return false;
  }

  std::vector<std::string> logs;
  engine::Log::HandlerId logHandler = 0;
  std::map<std::string, std::string> files;
  std::map<std::string, std::string> assetFiles;
  std::vector<std::string> requested;
  std::vector<std::string> assetRequests;
  LuaScriptMgr* mgr = nullptr;
  lua_State* L = nullptr;
};

}  // namespace client::test
