/*
 * Calls from the host into Lua, and checks what happens when the target is missing, fails, or
 * returns more or less than expected. The manager's named calls log a failure and return a
 * default, while CallLuaFunction and held functions throw a LuaScriptException. CallGlobal and
 * CallOnStack take a push step, a handler choice and a result reader, and timers report their
 * failures in a line of their own. Many tests record the stack height first and compare it at the
 * end, because a leaked or over-popped slot would upset later calls.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "core/ActiveLuaState.h"
#include "core/CTimerList.h"
#include "core/GameClock.h"
#include "scripting/LuaCall.h"
#include "scripting/LuaException.h"
#include "scripting/LuaFunction.h"

namespace client::test {
namespace {

class LuaCallTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    mgr->Start();
  }
};

TEST_F(LuaCallTest, NamedCallsSkipMissingGlobalsAndLogFailingOnesWithTheStackRestored) {
  const int top = lua_gettop(L);
  mgr->CallOnInputKeyCode(3);  // no such global: nothing happens
  Run("keys = {}; function OnInputKeyCode(k) keys[#keys + 1] = k end");
  mgr->CallOnInputKeyCode(27);
  EXPECT_EQ(Number("keys[1]"), 27);
  // Shows that neither the missing global nor the successful call logged anything. The front()
  // after << is evaluated just when the check fails, and then there is a line to read.
  EXPECT_TRUE(logs.empty()) << logs.front();
  Run("function OnLowMemory() error('low') end");
  // A failed call still answers, with 0, so the caller needs no error handling of its own.
  EXPECT_EQ(mgr->OnLowMemory(), 0);
  EXPECT_TRUE(Logged({"LuaScriptException: ", "low"}));
  Run("OnConnectionEvent = 5");  // not callable: logged like a Lua error
  mgr->CallLuaOnConnectionEventFunc(1);
  EXPECT_TRUE(Logged({"LuaScriptException: ", "attempt to call"}));
  EXPECT_EQ(lua_gettop(L), top);
}

// The named calls log the error value itself: no message handler decorates it, and a value that
// is not text is the unknown error.
TEST_F(LuaCallTest, NamedCallFailuresLogTheErrorValueAlone) {
  struct Case {
    const char* body;
    std::string logged;  // the whole logged line
  };
  // Level 0 leaves the message bare, while the default level puts the chunk name and line in
  // front. A number turns into text, so 42 is logged as such, but a table, nil and a boolean do
  // not.
  const Case cases[] = {
      {"error('low', 0)", "LuaScriptException: low"},
      {"error('at line')", "LuaScriptException: [string \"chunk\"]:1: at line"},
      {"error(42, 0)", "LuaScriptException: 42"},
      {"error({ code = 1 })", "LuaScriptException: Unknown Lua Error!"},
      {"error(nil)", "LuaScriptException: Unknown Lua Error!"},
      {"error(true)", "LuaScriptException: Unknown Lua Error!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    Run(std::string("function OnTraceBack() ") + c.body + " end");
    // Cleared after the function is defined, so that the single line counted below comes from the
    // call.
    logs.clear();
    mgr->CallOnTraceBack();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs.front(), c.logged);
  }
}

TEST_F(LuaCallTest, NamedCallResultsAreTruncatedAndDefaultWhenMissing) {
  // Starting from -1 proves that the call writes zeros when the global is missing, and does not
  // just leave the variables alone.
  int width = -1, height = -1;
  mgr->GetDesignWidthAndHeight(width, height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  Run("function GetDesignWidthAndHeight() return 1280.7, 720 end");
  mgr->GetDesignWidthAndHeight(width, height);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 720);
  // Three outcomes have to stay apart: no such global gives an empty string, a nil result gives no
  // value, and text comes back as returned.
  EXPECT_EQ(mgr->GetResPath("k"), std::optional<std::string>(""));
  Run("function GetResPath(k) if k == 'nil' then return nil end return 'res/' .. k end");
  EXPECT_EQ(mgr->GetResPath("nil"), std::nullopt);
  EXPECT_EQ(mgr->GetResPath("a"), std::optional<std::string>("res/a"));
  // 3e10 does not fit in 32 bits, so this fails if the result is narrowed on the way.
  Run("function GetLuaMemory() return 3e10 end");
  EXPECT_EQ(mgr->GetLuaMemory(), 30000000000LL);
  // The script answers 4 when it is handed a table and -1 otherwise, so the result also checks the
  // argument that the host passes.
  Run("function GetHostActiveEventCount(reg) return type(reg) == 'table' and 4 or -1 end");
  EXPECT_EQ(mgr->GetHostActiveEventCount(), 4);
}

TEST_F(LuaCallTest, GroundTapRecoveryRunsAlsoWithoutAState) {
  int recovered = 0;
  // The hook is held by the class and refers to the local counter, so it is reset at the end of
  // the test.
  LuaScriptMgr::SetGroundTapRecovery([&recovered] { ++recovered; });
  Run("function OnClickGround(p) tapped = p.x + p.y + p.z end");
  mgr->CallLuaOnClickGroundFunc(glm::vec3(1, 2, 3));
  EXPECT_EQ(Number("tapped"), 6);
  // From here on mgr and L must not be used. The next call goes through the static function, and
  // the recovery still runs, which brings the count to 2.
  mgr->Destroy();
  ASSERT_FALSE(LuaScriptMgr::HasInstance());
  LuaScriptMgr::CallLuaOnClickGroundFunc(glm::vec3(0.0f));
  EXPECT_EQ(recovered, 2);
  EXPECT_FALSE(LuaScriptMgr::HasInstance());  // the call made no state of its own
  LuaScriptMgr::SetGroundTapRecovery(nullptr);
}

TEST_F(LuaCallTest, CallLuaFunctionThrowsWithTheTracebackAndAnswersNullForNothing) {
  Run("function StartGame() error('cannot start') end; function Quiet() end; function Two(a, b) return a + b, 'x' end");
  try {
    // The text from what() holds both the error and the stack traceback. ToString puts the
    // exception's name in front, and rfind with position 0 checks exactly that beginning.
    mgr->CallLuaFunction("StartGame");
    FAIL() << "no exception";
  } catch (const LuaScriptException& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("cannot start"), std::string::npos);
    EXPECT_NE(message.find("stack traceback"), std::string::npos);
    EXPECT_EQ(error.ToString().rfind("LuaScriptException: ", 0), 0u);
  }
  // A function that returns nothing gives no value at all, not an empty list.
  EXPECT_FALSE(mgr->CallLuaFunction("Quiet").has_value());
  logs.clear();
  // A path that cannot be followed does not throw. It logs one line naming the first part that is
  // missing, here "no", and gives no value.
  EXPECT_FALSE(mgr->CallLuaFunction("no.such.table").has_value());
  EXPECT_EQ(logs, (std::vector<std::string>{"Push lua table no failed"}));
  const auto results = mgr->CallLuaFunction("Two", {2.0, 3.0});
  // Both checks stop the test on failure, since the lines below dereference the results and index
  // two of them.
  ASSERT_TRUE(results.has_value());
  ASSERT_EQ(results->size(), 2u);
  EXPECT_EQ(std::get<double>((*results)[0]), 5);
  EXPECT_EQ(std::get<std::string>((*results)[1]), "x");
}

TEST_F(LuaCallTest, HeldFunctionsCallTypedAndUntypedAndKeepTheStack) {
  Run("function Add(a, b) return a + b end; function Fail() error('no') end");
  const auto add = mgr->GetLuaFunction("Add");
  const auto fail = mgr->GetLuaFunction("Fail");
  const int top = lua_gettop(L);
  // Invoke converts its arguments and the result to host types, while Call takes and returns a
  // list of Lua values. Both throw on a Lua error, and the final check on the stack height covers
  // the two failures as well.
  EXPECT_EQ(add->Invoke<double>(1.5, 2.0), 3.5);
  EXPECT_EQ(std::get<double>(add->Call(LuaValues{1.0, 1.0})->front()), 2);
  EXPECT_THROW(fail->Call(), LuaScriptException);
  EXPECT_THROW(fail->Invoke<int>(), LuaScriptException);
  EXPECT_EQ(lua_gettop(L), top);
}

// A host fault met inside a call from the scripts: its text, then the scripts' stack under its
// title, the Lua stack left as it was.
int FailOnTheHostSide(lua_State* L) {
  // The height is compared in here because a C function sees its own stack frame, and the test
  // could not observe a change from outside. The answer goes back to the script as a boolean.
  const int top = lua_gettop(L);
  LuaScriptMgr::LogHostFault(L, std::runtime_error("the host broke"));
  lua_pushboolean(L, lua_gettop(L) == top);
  return 1;
}

TEST_F(LuaCallTest, AHostFaultIsLoggedWithTheScriptsTracebackUnderItsTitle) {
  lua_pushcfunction(L, &FailOnTheHostSide);
  lua_setglobal(L, "fail_on_the_host_side");
  logs.clear();
  // The result passes through a local on purpose. Returning the call directly would make it a tail
  // call, and the traceback would lose the name that it takes from the call site and that the last
  // check looks for.
  const auto kept = Run("function begin_the_scene() local kept = fail_on_the_host_side() return kept end return begin_the_scene()");
  ASSERT_TRUE(kept && !kept->empty());
  EXPECT_TRUE(std::get<bool>(kept->front()));
  // The fault's text and the traceback are two separate log entries, in that order.
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_NE(logs[0].find("the host broke"), std::string::npos) << logs[0];
  EXPECT_EQ(logs[1].rfind("Lua traceback:\nstack traceback:", 0), 0u) << logs[1];
  EXPECT_NE(logs[1].find("fail_on_the_host_side"), std::string::npos) << logs[1];
}

// Every host call site goes through one shape: the same logged text under either handler, an
// error value that is not text as the unknown error, and the stack as the caller left it.
TEST_F(LuaCallTest, HostCallsLogTheGameTextUnderEitherHandlerAndLeaveTheStack) {
  struct Case {
    LuaHandler handler;
    const char* body;
    const char* firstLine;  // the logged text up to its first line break
    bool traceback;         // whether the scripts' stack follows
  };
  // The traceback handler adds the scripts' stack to text errors alone. A table or a boolean gives
  // the same unknown error with no stack, just as without a handler.
  const Case cases[] = {
      {LuaHandler::None, "error('low', 0)", "LuaScriptException: low", false},
      {LuaHandler::None, "error({ code = 1 })", "LuaScriptException: Unknown Lua Error!", false},
      {LuaHandler::None, "error(nil)", "LuaScriptException: Unknown Lua Error!", false},
      {LuaHandler::TraceBack, "error('low', 0)", "LuaScriptException: low", true},
      {LuaHandler::TraceBack, "error({ code = 1 })", "LuaScriptException: Unknown Lua Error!", false},
      {LuaHandler::TraceBack, "error(true)", "LuaScriptException: Unknown Lua Error!", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    Run(std::string("function fails(a, b) ") + c.body + " end");
    // A marker below the call: the height check alone would miss a call that pops one slot too
    // many and then pushes something else.
    lua_pushstring(L, "kept below");
    const int top = lua_gettop(L);
    logs.clear();
    bool read = false;
    // The push step returns how many arguments it put on the stack, here 2. The reader sets a
    // flag, which shows that results are not read after a failure.
    const bool called = CallGlobal(L, "fails", [](lua_State* state) {
      lua_pushinteger(state, 1);
      lua_pushinteger(state, 2);
      return 2;
    }, {c.handler, 1, [&read](lua_State*, int) { read = true; }});
    EXPECT_FALSE(called);
    EXPECT_FALSE(read);
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_STREQ(lua_tostring(L, -1), "kept below");
    lua_settop(L, top - 1);
    ASSERT_EQ(logs.size(), 1u);
    // Without a line break find gives npos, and substr then takes the whole text, so the same line
    // serves both handlers.
    EXPECT_EQ(logs.front().substr(0, logs.front().find('\n')), c.firstLine);
    EXPECT_EQ(logs.front().find("stack traceback") != std::string::npos, c.traceback) << logs.front();
  }
}

TEST_F(LuaCallTest, HostCallsReadEveryResultFromItsFirstAndSkipMissingGlobals) {
  // Returns n results, so 3 gives 10, 20 and 30, and 0 gives none.
  Run("function answers(n) local t = {} for i = 1, n do t[i] = i * 10 end return unpack(t) end");
  const int top = lua_gettop(L);
  for (const LuaHandler handler : {LuaHandler::None, LuaHandler::TraceBack}) {
    for (const int count : {0, 1, 3}) {
      SCOPED_TRACE(count);
      std::vector<double> results;
      const bool called = CallGlobal(L, "answers", [count](lua_State* state) {
        lua_pushinteger(state, count);
        return 1;
      }, {handler, LUA_MULTRET, [&results](lua_State* state, int first) {
        // LUA_MULTRET keeps every result, and first is the stack index of the earliest one. With
        // no results it lies above the top, so the loop does not run.
        for (int i = first; i <= lua_gettop(state); ++i) results.push_back(lua_tonumber(state, i));
      }});
      EXPECT_TRUE(called);
      std::vector<double> expected;
      for (int i = 1; i <= count; ++i) expected.push_back(i * 10.0);
      EXPECT_EQ(results, expected);
      EXPECT_EQ(lua_gettop(L), top);
    }
  }
  logs.clear();
  bool pushed = false;
  // The global is looked up before the arguments are pushed, so a missing one costs nothing: the
  // push step is not run and nothing is logged.
  EXPECT_FALSE(CallGlobal(L, "no_such_global", [&pushed](lua_State*) { pushed = true; return 0; }));
  EXPECT_FALSE(pushed);
  EXPECT_TRUE(logs.empty());
  EXPECT_EQ(lua_gettop(L), top);
}

// A host reader that throws still leaves the stack as the caller had it.
TEST_F(LuaCallTest, AThrowingResultReaderLeavesTheStack) {
  Run("function answers() return 1, 2 end");
  // Measured before the function is pushed, so the later comparison also requires that CallOnStack
  // removes the function itself, even when the reader throws.
  const int top = lua_gettop(L);
  lua_getglobal(L, "answers");
  EXPECT_THROW(CallOnStack(L, 0, {LuaHandler::TraceBack, LUA_MULTRET,
                                  [](lua_State*, int) { throw std::runtime_error("the reader broke"); }}),
               std::runtime_error);
  EXPECT_EQ(lua_gettop(L), top);
}

// The core services' timers call through the same shape as the host: their own line, naming the
// timer, under the owner's registered handler when it holds a function, and the stack as it was.
TEST_F(LuaCallTest, TimersCallThroughTheShapeWithTheirOwnLineUnderTheRegisteredHandler) {
  struct Case {
    const char* handler;  // the registered handler's value, or null for none registered
    const char* body;
    std::string logged;  // the logged line up to the timer's id
  };
  // A registered function rewrites the message before the timer's part is added. The value 42 is
  // not a function and is passed over, and a handler that hands back the table still ends in the
  // unknown error.
  const Case cases[] = {
      {nullptr, "error('boom', 0)", "LuaScriptException: boom at Global Timer Id:"},
      {"function(m) return 'handled: ' .. tostring(m) end", "error('boom', 0)",
       "LuaScriptException: handled: boom at Global Timer Id:"},
      {"42", "error('boom', 0)", "LuaScriptException: boom at Global Timer Id:"},
      {nullptr, "error({})", "LuaScriptException: Unknown Lua Error! at Global Timer Id:"},
      {"function(m) return m end", "error({})", "LuaScriptException: Unknown Lua Error! at Global Timer Id:"},
  };
  // The clock stands still at 0, so the outcome does not depend on real time. The timers below
  // have a delay of 0 and are due at the first tick.
  GameClock::SetSource([] { return 0.0; });
  // The handler reference and the clock are shared by the whole process, and an ASSERT leaves the
  // test early. The destructor puts both back on every way out.
  struct Restore {
    ~Restore() {
      ActiveLuaState::SetTracebackRef(LUA_NOREF);
      GameClock::SetSource({});
    }
  } const restore;
  CTimerList list;
  lua_pushstring(L, "kept below");
  const int top = lua_gettop(L);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    int handlerRef = LUA_NOREF;
    if (c.handler != nullptr) {
      // The handler's text is compiled as a return statement and run once to get its value, which
      // luaL_ref then pops and keeps in the registry. The timer's body further down is compiled
      // too, but the chunk itself is stored and does not run until the tick.
      ASSERT_EQ(luaL_loadstring(L, (std::string("return ") + c.handler).c_str()), 0);
      ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
      handlerRef = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    ActiveLuaState::SetTracebackRef(handlerRef);
    ASSERT_EQ(luaL_loadstring(L, c.body), 0);
    const int id = list.AddTimer(0.0f, true, luaL_ref(L, LUA_REGISTRYINDEX), "pet");
    logs.clear();
    list.Tick(true);
    // Unregistered before the reference is released, so the shared setting does not point at a
    // registry slot that Lua may hand out again.
    ActiveLuaState::SetTracebackRef(LUA_NOREF);
    if (handlerRef != LUA_NOREF) luaL_unref(L, LUA_REGISTRYINDEX, handlerRef);
    ASSERT_EQ(logs.size(), 1u);
    // The comparison ends at the ttl label, so the number after it is left open. The id is known
    // only after AddTimer, which is why it is joined on here.
    const std::string expected = c.logged + std::to_string(id) + ", ttl:";
    EXPECT_EQ(logs.front().substr(0, expected.size()), expected) << logs.front();
    EXPECT_NE(logs.front().find(", once:True, debug:pet"), std::string::npos) << logs.front();
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_STREQ(lua_tostring(L, -1), "kept below");
  }
  lua_settop(L, top - 1);
}

}  // namespace
}  // namespace client::test
