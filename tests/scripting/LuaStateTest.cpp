/*
 * Runs Lua source in the fixture's live state and checks how the bridge finds modules, reports
 * failures, limits memory and maps a state to its translator. A test puts source text in `files`
 * or `assetFiles`, runs a script, then compares the names recorded in `requested` and
 * `assetRequests` with the ones it expects. Script failures are read as text through ErrorOf,
 * caught as LuaScriptException or found in `logs`. Tests that work on L directly must leave its
 * stack balanced, so they pop what they push or compare lua_gettop.
 */
#include "BridgeFixture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Profiler.h"
#include "scripting/LuaException.h"
#include "scripting/ObjectTranslator.h"

namespace client::test {
namespace {

using LuaStateTest = BridgeTest;

TEST_F(LuaStateTest, RequireReadsTheDottedModuleThroughTheLoadHook) {
  files["a/b.lua"] = "return { answer = 42 }";
  EXPECT_EQ(Number("require('a.b').answer"), 42);
  // ASSERT, not EXPECT: front() on an empty vector is undefined, so the test has to stop here.
  ASSERT_FALSE(requested.empty());
  EXPECT_EQ(requested.front(), "a/b.lua");
  EXPECT_NE(ErrorOf("require 'no.such'").find("loader failed to read file with path: no/such.lua"),
            std::string::npos);
}

TEST_F(LuaStateTest, OurLoaderComesFirstAndLuasOwnKeepTheirOrder) {
  // Lua 5.1 has four loaders of its own; ours is put in front of them.
  EXPECT_EQ(Number("#package.loaders"), 5);
  // A module that both our loader and Lua's preload loader (its first) can give: ours wins.
  files["mod.lua"] = "return 'ours'";
  // require stops at the first loader that returns a function, so the string it hands back tells
  // which of the two loaders was asked first.
  Run("package.preload['mod'] = function() return 'preloaded' end");
  EXPECT_EQ(std::get<std::string>(Run("return require 'mod'")->front()), "ours");
}

// lprint reads its arguments only at level Log and above, lwarn at Warning and above: an
// argument whose tostring gives no text is logged as an error when it was read.
TEST_F(LuaStateTest, PrintAndWarnReadTheirArgumentsOnlyAtTheirLevel) {
  struct Case {
    LogLevel level;
    const char* call;
    bool read;
  };
  const Case cases[] = {
      {LogLevel::Warning, "lprint", false}, {LogLevel::Log, "lprint", true}, {LogLevel::All, "lprint", true},
      {LogLevel::Error, "lwarn", false},    {LogLevel::Warning, "lwarn", true},
  };
  // The failing __tostring makes a read visible: converting this value logs an error, while
  // skipping it leaves no trace.
  Run("silent = setmetatable({}, { __tostring = function() return nil end })");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.call) + " at level " + std::to_string(static_cast<int>(c.level)));
    NiloDebuger::SetGameLogLevel(c.level);
    logs.clear();
    Run(std::string(c.call) + "(silent)");
    // Set back right after the call, so the last case does not leave its level in force when the
    // test ends.
    NiloDebuger::SetGameLogLevel(LogLevel::All);
    // One side is a std::string, so the texts are compared; two const char* would compare
    // addresses.
    const std::string expected = std::string("!!!! lua ") + (c.call == std::string("lprint") ? "print" : "warn") +
                                 " return null*";
    EXPECT_EQ(Logged({expected}), c.read);
  }
}

TEST_F(LuaStateTest, TheTranslatorGlobalNamesTheStatesTranslator) {
  ObjectTranslator& own = mgr->GetLuaState()->Translator();
  // The global is a plain number, and FromState turns it back into the translator object.
  EXPECT_TRUE(std::holds_alternative<double>(Run("return _translator")->front()));
  EXPECT_EQ(ObjectTranslator::FromState(L), &own);
  // A coroutine of the state is another native handle with the same globals.
  lua_State* thread = lua_newthread(L);
  EXPECT_EQ(LuaScriptMgr::GetTranslator(thread), &own);
  // lua_newthread left the coroutine on L's stack, which also kept it from being collected while
  // it was used above.
  lua_pop(L, 1);
  lua_State* other = nullptr;
  double otherNumber = -1;
  {
    // Both states are alive at once inside this block, so their numbers must differ. The second
    // number is copied out because its state ends with the block.
    LuaState second;
    other = second.L();
    EXPECT_EQ(ObjectTranslator::FromState(other), &second.Translator());
    EXPECT_EQ(LuaScriptMgr::GetTranslator(other), &second.Translator());
    lua_getglobal(other, "_translator");
    otherNumber = lua_tonumber(other, -1);
    lua_pop(other, 1);
  }
  EXPECT_NE(otherNumber, std::get<double>(Run("return _translator")->front()));
  // A state without the global (or a script that replaced it) has no translator.
  Run("_translator = 'x'");
  EXPECT_EQ(ObjectTranslator::FromState(L), nullptr);
}

// Unlike require, dofile passes its name on untouched: 'ui.main' keeps its dot and gains no
// ".lua".
TEST_F(LuaStateTest, DofileReadsTheExactNameThroughTheAssetsHook) {
  assetFiles["ui.main"] = "return 1, 2";
  const auto values = Run("return dofile('ui.main')");
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ(values->size(), 2u);
  ASSERT_EQ(assetRequests.size(), 1u);
  EXPECT_EQ(assetRequests.front(), "ui.main");
  EXPECT_NE(ErrorOf("dofile()").find("dofile function - 1 param expected, got 0"), std::string::npos);
  EXPECT_NE(ErrorOf("dofile('missing')").find("loadfileFromAssetsPath failed to read file with path: missing"),
            std::string::npos);
}

TEST_F(LuaStateTest, LoadfileRaisesForAMissingModuleAndCompilesAPresentOne) {
  EXPECT_NE(ErrorOf("loadfile('nothing.here')").find("loader failed to read file with path: nothing/here.lua"),
            std::string::npos);
  files["x/y.lua"] = "return 7";
  // loadfile hands back the compiled chunk without running it, hence the second pair of
  // parentheses that yields 7.
  EXPECT_EQ(Number("loadfile('x.y')()"), 7);
  files["bad.lua"] = "return +";
  EXPECT_NE(ErrorOf("loadfile('bad')").find("bad.lua"), std::string::npos);
}

TEST_F(LuaStateTest, NamesLeavingTheScriptFolderNeverReachTheHooks) {
  const char* const names[] = {"..", "../secret", "a..b", "/etc/passwd", "\\\\share\\x", "C:evil"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    requested.clear();
    assetRequests.clear();
    files[std::string(name) + ".lua"] = "return 1";
    // dofile asks for the exact name, so a name that got through would find this source and raise
    // no error.
    assetFiles[name] = "return 1";
    // Long brackets take no escapes, so the backslashes of the share path reach the loader as
    // written.
    EXPECT_NE(ErrorOf(std::string("require [[") + name + "]]").find("loader failed to read file"),
              std::string::npos);
    EXPECT_NE(ErrorOf(std::string("dofile [[") + name + "]]").find("loadfileFromAssetsPath failed"),
              std::string::npos);
    EXPECT_TRUE(assetRequests.empty());
    for (const std::string& request : requested) {
      EXPECT_EQ(request.find(".."), std::string::npos);
    }
  }
}

TEST_F(LuaStateTest, PcallGlobalAnswersTheStatusBeforeTheResults) {
  const auto failed = Run("return pcall(error, 'x')");
  ASSERT_TRUE(failed.has_value());
  ASSERT_EQ(failed->size(), 2u);
  EXPECT_EQ(std::get<bool>((*failed)[0]), false);
  EXPECT_EQ(std::get<std::string>((*failed)[1]), "x");
  const auto passed = Run("return pcall(function() return 1, 2 end)");
  // Status plus two results make three values, so the second result, 2, sits at index 2.
  ASSERT_EQ(passed->size(), 3u);
  EXPECT_EQ(std::get<bool>((*passed)[0]), true);
  EXPECT_EQ(std::get<double>((*passed)[2]), 2);
}

TEST_F(LuaStateTest, DoStringThrowsWithTheLuaMessageAndRestoresTheStack) {
  const int top = lua_gettop(L);
  try {
    mgr->DoString("error('boom')");
    FAIL() << "no exception";
  } catch (const LuaScriptException& error) {
    EXPECT_NE(std::string(error.what()).find("boom"), std::string::npos);
  }
  // A chunk that does not compile throws the same type as one that fails while running.
  EXPECT_THROW(mgr->DoString("return +"), LuaScriptException);
  EXPECT_EQ(lua_gettop(L), top);
  // A chunk that returns nothing gives an empty optional, not an empty list, so front() may be
  // used only on chunks that return something.
  EXPECT_FALSE(Run("local x = 1").has_value());
}

TEST_F(LuaStateTest, TheScriptHeapOfTheDeveloperPagesIsTheStatesCountAndCollects) {
  // Lua reports whole kilobytes and the remaining bytes separately: 3 and 100 make 3 * 1024 + 100
  // = 3172 bytes.
  const auto lua = [this] {
    return static_cast<std::uint64_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024u +
           static_cast<std::uint64_t>(lua_gc(L, LUA_GCCOUNTB, 0));
  };
  EXPECT_EQ(engine::Profiler::ScriptHeap().size, lua());
  EXPECT_EQ(engine::Profiler::ScriptHeap().used, lua());
  // With the collector stopped, the dropped tables are still counted when withGarbage is read.
  lua_gc(L, LUA_GCSTOP, 0);
  // Kept in a global while made, so the compiler cannot leave the tables out.
  Run("garbage = {} for i = 1, 20000 do garbage[i] = {i, tostring(i)} end garbage = nil");
  const std::uint64_t withGarbage = engine::Profiler::ScriptHeap().used;
  engine::Profiler::CollectScriptGarbage();
  lua_gc(L, LUA_GCRESTART, 0);
  // The margin is added on the left because the sizes are unsigned and a subtraction could wrap.
  EXPECT_LT(engine::Profiler::ScriptHeap().used + 500000u, withGarbage);
}

// A script that grows without end meets the state's budget as Lua's own memory error: the chunk
// fails, a named call logs it like any script error, and the state goes on once it is collected.
TEST_F(LuaStateTest, AScriptThatAllocatesWithoutEndStopsAtTheMemoryBudget) {
  LuaState& state = *mgr->GetLuaState();
  EXPECT_EQ(state.MemoryBudget(), LuaState::kDefaultMemoryBudget);
  const auto luaCount = [this] {
    return static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024u + static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNTB, 0));
  };
  EXPECT_EQ(state.MemoryInUse(), luaCount()) << "the budget counts what Lua counts";
  // Leaves 48 MiB of room above what the state already holds, enough to grow visibly before the
  // refusal.
  state.SetMemoryBudget(state.MemoryInUse() + (std::size_t{48} << 20));
  // Lua keeps one copy of equal strings, so the appended index is what makes each entry take new
  // memory.
  Run("function Grow() local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 1024 * 1024) .. i end end");
  // The match is exact because Lua does not run the message handler for a memory error, so no
  // traceback follows the text.
  EXPECT_EQ(ErrorOf("Grow()"), "not enough memory");
  EXPECT_LE(state.MemoryInUse(), state.MemoryBudget());
  EXPECT_EQ(state.MemoryInUse(), luaCount());

  Run("function OnLowMemory() Grow() end");
  logs.clear();
  EXPECT_EQ(mgr->OnLowMemory(), 0);
  EXPECT_EQ(logs, std::vector<std::string>{"LuaScriptException: not enough memory"});

  // The strings hung on a local of Grow, so nothing refers to them once the call has failed.
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_LT(state.MemoryInUse(), std::size_t{8} << 20) << "the grown strings were freed";
  EXPECT_EQ(Number("#string.rep('y', 1000000)"), 1000000);
  // A budget below what the state holds refuses growth but never a free.
  state.SetMemoryBudget(state.MemoryInUse() / 2);
  EXPECT_EQ(ErrorOf("local t = {} for i = 1, 100000 do t[i] = {} end"), "not enough memory");
  state.SetMemoryBudget(LuaState::kDefaultMemoryBudget);
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(Number("select('#', 1, 2, 3)"), 3);
}

TEST_F(LuaStateTest, DoFileLogsAMissingFileAndRunsAPresentOne) {
  files["run.lua"] = "return 5";
  const auto values = mgr->DoFile("run.lua");
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ(std::get<double>(values->front()), 5);
  // DoFile logs a missing file and returns an empty optional, where DoString throws on a bad
  // chunk.
  EXPECT_FALSE(mgr->DoFile("absent.lua").has_value());
  EXPECT_TRUE(Logged({"Loader lua file failed: absent.lua"}));
}

TEST_F(LuaStateTest, RegistryHoldsTheBridgeEntriesAndTheStartCachesValueTypes) {
  for (const char* key : {"ToLua_Index", "ToLua_NewIndex", "luaTableCall", "ToLua_EnumIndex"}) {
    lua_getfield(L, LUA_REGISTRYINDEX, key);
    EXPECT_TRUE(lua_isfunction(L, -1)) << key;
    lua_pop(L, 1);
  }
  lua_getfield(L, LUA_REGISTRYINDEX, "LUAGATE LOADED");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 1);
  mgr->Start();
  const auto& refs = LuaScriptMgr::GetValueRefs();
  for (const int reference : {refs.unpackVec3, refs.packVec3, refs.packQuat, refs.packColor, refs.packRect,
                              refs.unpackRay, refs.packRay}) {
    // luaL_ref gives negative numbers for nil and for no reference, so a positive one stands for a
    // stored value.
    EXPECT_GT(reference, 0);
  }
  EXPECT_FALSE(std::get<bool>(Run("return package.loaded.Tessel_config.reflection")->front()));
  EXPECT_TRUE(std::get<bool>(Run("return package.loaded.Tessel_config.calling_checking")->front()));
  EXPECT_TRUE(std::get<bool>(Run("return package.loaded.Tessel_config.accessing_checking")->front()));
}

TEST_F(LuaStateTest, TheMessageHandlerAddsTheTracebackAndSurvivesAMissingDebugLibrary) {
  LuaState& state = *mgr->GetLuaState();
  luaL_loadstring(L, "error('deep')");
  ASSERT_FALSE(state.PCall(0, 0));
  EXPECT_NE(std::string(lua_tostring(L, -1)).find("stack traceback"), std::string::npos);
  lua_pop(L, 1);
  // The traceback comes from the debug library; without it the original message must still come
  // through.
  Run("debug = nil");
  luaL_loadstring(L, "error('plain')");
  ASSERT_FALSE(state.PCall(0, 0));
  EXPECT_NE(std::string(lua_tostring(L, -1)).find("plain"), std::string::npos);
  lua_pop(L, 1);
}

TEST_F(LuaStateTest, AFailedCallbackIsDescribedByTheScripts) {
  LuaState& state = *mgr->GetLuaState();
  Run("function FormatFunctionInfo(f) return type(f) == 'function' and 'the handler' or '?' end");
  const int top = lua_gettop(L);
  luaL_loadstring(L, "error('broken')");
  lua_pushvalue(L, -1);  // the caller keeps its callback below the call
  ASSERT_FALSE(state.PCallWithFunctionInfo(0, 0));
  const std::string message = lua_tostring(L, -1);
  EXPECT_NE(message.find("broken"), std::string::npos);
  EXPECT_NE(message.find("\ncallback: the handler"), std::string::npos) << message;
  // Drops both the error message and the callback copy kept below the call.
  lua_settop(L, top);
  Run("FormatFunctionInfo = nil");
  // GetFunctionInfo consumes the value on top, which is why the stack is back at `top` afterwards
  // even though nothing here pops the nil.
  lua_pushnil(L);
  EXPECT_EQ(state.GetFunctionInfo(), "failed to call FormatFunctionInfo");
  EXPECT_EQ(lua_gettop(L), top);
}

}  // namespace
}  // namespace client::test
