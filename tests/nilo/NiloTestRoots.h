// Shared fixtures of the nilo tests: a fresh run folder with the four roots, small file and pack
// builders, and a Lua state opened the way the state owner opens it.
#pragma once

#include "nilo/LuaApi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace nilotest {

void WriteText(const std::filesystem::path& path, const std::string& text);
std::string ReadText(const std::filesystem::path& path);
// A pack at path holding the given name -> content rows, committed once.
void MakePack(const std::filesystem::path& path, const std::map<std::string, std::string>& files);

// A run folder "<tmp>/nilo-test-XXXXXX" with res/, doc/, upd/ and tmp/, given to NILO_Init.
class RootsTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path run_, res_, doc_, upd_, tmp_;
};

// A state with the standard libraries, setup_luastate and every module opener in order.
class LuaTest : public RootsTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // Runs the chunk; "" on success, else the error text. The stack is left as it was.
  std::string Run(const std::string& chunk);
  // Runs the chunk, which must return one value, and answers it as text (tostring).
  std::string Eval(const std::string& chunk);
  lua_State* L = nullptr;
};

}  // namespace nilotest
