#include "NiloTestRoots.h"

#include "nilo/LuaModules.h"
#include "nilo/LuaStateHelpers.h"
#include "nilo/Nilo.h"
#include "nilo/PackWriter.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace nilotest {

namespace fs = std::filesystem;

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void MakePack(const fs::path& path, const std::map<std::string, std::string>& files) {
  std::string why;
  auto writer = nilo::PackWriter::Create(path.string(), &why);
  ASSERT_TRUE(writer) << why;
  for (const auto& [name, content] : files)
    ASSERT_TRUE(writer->AddFile(name, {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()},
                                nilo::PackMethod::Zstd))
        << writer->LastError();
  ASSERT_TRUE(writer->Commit()) << writer->LastError();
}

void RootsTest::SetUp() {
  std::string templ = (fs::temp_directory_path() / "nilo-test-XXXXXX").string();
  ASSERT_NE(::mkdtemp(templ.data()), nullptr);
  run_ = templ;
  res_ = run_ / "res";
  doc_ = run_ / "doc";
  upd_ = run_ / "upd";
  tmp_ = run_ / "tmp";
  for (const auto& d : {res_, doc_, upd_, tmp_}) fs::create_directories(d);
  ASSERT_TRUE(nilo::NILO_Init("file://" + res_.string(), doc_.string(), upd_.string() + "/", tmp_.string()));
}

void RootsTest::TearDown() {
  nilo::NILO_Release();
  std::error_code ec;
  fs::remove_all(run_, ec);
}

void LuaTest::SetUp() {
  RootsTest::SetUp();
  L = luaL_newstate();
  ASSERT_NE(L, nullptr);
  luaL_openlibs(L);
  nilo::setup_luastate(L);
  for (const lua_CFunction opener : {nilo::luaopen_pb, nilo::luaopen_lfs, nilo::luaopen_bit, nilo::tolua_openlibs,
                                     nilo::luaopen_profiler, nilo::luaopen_LuaUInt64, nilo::luaopen_SkillCollision,
                                     nilo::luaopen_cbinary}) {
    opener(L);
    lua_settop(L, 0);
  }
}

void LuaTest::TearDown() {
  if (L) {
    nilo::clear_luastate(L);
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_close(L);
  }
  RootsTest::TearDown();
}

std::string LuaTest::Run(const std::string& chunk) {
  const int top = lua_gettop(L);
  std::string error;
  if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "test") != 0 || lua_pcall(L, 0, 0, 0) != 0) {
    const char* s = lua_tostring(L, -1);
    error = s ? s : "(non-text error)";
  }
  lua_settop(L, top);
  return error;
}

std::string LuaTest::Eval(const std::string& chunk) {
  const int top = lua_gettop(L);
  std::string out;
  const std::string code = "return tostring((function() " + chunk + " end)())";
  if (luaL_loadbuffer(L, code.data(), code.size(), "test") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
    const char* s = lua_tostring(L, -1);
    out = std::string("error: ") + (s ? s : "?");
  } else {
    out = lua_tostring(L, -1);
  }
  lua_settop(L, top);
  return out;
}

}  // namespace nilotest
