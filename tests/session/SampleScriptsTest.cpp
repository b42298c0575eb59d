// The sample game's net scripts against the sample server through the session: connect, log in,
// walk the route, keep alive, close. The scripts reach the host through small stand-ins for
// GameUtil and the CGameSession class that forward to the session under test.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "LoopbackWait.h"
#include "RefusingPort.h"
#include "gameserver/GameServer.h"
#include "gameserver/SampleProtocol.h"
#include "nilo/LuaModules.h"
#include "session/CGameSession.h"
#include "session/LuaSessionScript.h"
#include "session/SessionClock.h"

namespace client {
namespace {

// Time that moves only when a test adds to ticks, which makes ping and time-out behaviour a matter
// of counted frames. Both readings come from the same ticks, so they advance together.
class SteppedClock final : public SessionClock {
 public:
  std::int64_t NowTicks() const override { return ticks; }
  double UtcMilliseconds() const override { return 1.7e12 + static_cast<double>(ticks) / TicksPerMillisecond; }
  std::int64_t ticks = 1'000'000 * TicksPerMillisecond;
};

// Works only inside functions installed by Register, which puts the session pointer in upvalue 1.
// It is light userdata: Lua does not own the session or keep it alive.
CGameSession* SessionOf(lua_State* L) { return static_cast<CGameSession*>(lua_touserdata(L, lua_upvalueindex(1))); }

// The pushed pointer is taken off the stack by the closure and becomes its upvalue 1; setting the
// global then takes the closure, so the stack ends as it began.
void Register(lua_State* L, CGameSession* session, const char* name, lua_CFunction function) {
  lua_pushlightuserdata(L, session);
  lua_pushcclosure(L, function, 1);
  lua_setglobal(L, name);
}

class SampleScriptsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start()) << server.LastError();
    L = luaL_newstate();
    luaL_openlibs(L);
    nilo::luaopen_cbinary(L);
    // Drops whatever opening the libraries left on the stack.
    lua_settop(L, 0);
    // The script gets a function that returns L rather than the pointer itself, so L is read when
    // it is needed.
    session = std::make_unique<CGameSession>(std::make_unique<LuaSessionScript>([this] { return L; }), clock);
    Register(L, session.get(), "host_send", [](lua_State* state) {
      std::size_t size = 0;
      // The length is taken along with the bytes because payloads are binary and may contain
      // zeros. The pointer stays valid while the string is on the Lua stack, which covers this
      // call.
      const char* bytes = lua_tolstring(state, 2, &size);
      SessionOf(state)->SendProtocol(static_cast<std::int32_t>(lua_tointeger(state, 1)),
                                     std::span(reinterpret_cast<const std::uint8_t*>(bytes), size));
      return 0;
    });
    Register(L, session.get(), "host_connect", [](lua_State* state) {
      // Arguments are read from 2 because a colon call on CGameSession.Instance passes the table
      // itself in slot 1. host_send reads from 1, since GameUtil.SendProtocol forwards just the id
      // and the payload.
      SessionOf(state)->ConnectToServer(lua_tostring(state, 2), static_cast<std::int32_t>(lua_tointeger(state, 3)),
                                        lua_tostring(state, 4), lua_tostring(state, 5));
      return 0;
    });
    Register(L, session.get(), "host_close", [](lua_State* state) {
      SessionOf(state)->Close();
      return 0;
    });
    const std::string setup = std::string("package.path = '") + SAMPLE_LUA_DIR + "/?.lua;' .. package.path\n" + R"lua(
      sends = 0
      GameUtil = { SendProtocol = function(id, payload) sends = sends + 1; host_send(id, payload) end }
      CGameSession = { Instance = { ConnectToServer = host_connect, Close = host_close } }
      print = function() end
      NetSession = require('net.NetSession')
    )lua";
    ASSERT_EQ(luaL_dostring(L, setup.c_str()), 0) << lua_tostring(L, -1);
  }

  void TearDown() override {
    // The session goes first because its script still refers to the Lua state.
    session.reset();
    lua_close(L);
  }

  // Evaluates a Lua expression and returns it as text, so nil becomes "nil" and a number its Lua
  // form. A failing expression gives a text starting with "error: ", which matches no expected
  // value and shows up in the failure message. The value is copied before the stack is cleared.
  std::string Eval(const char* expression) {
    const std::string chunk = std::string("return tostring(") + expression + ")";
    if (luaL_dostring(L, chunk.c_str()) != 0) return std::string("error: ") + lua_tostring(L, -1);
    std::string value = lua_tostring(L, -1);
    lua_settop(L, 0);
    return value;
  }

  gameserver::GameServer server;
  std::shared_ptr<SteppedClock> clock = std::make_shared<SteppedClock>();
  std::unique_ptr<CGameSession> session;
  lua_State* L = nullptr;
};

TEST_F(SampleScriptsTest, ConnectLogInWalkKeepAliveAndClose) {
  // Shorter than the default walk needs, so that at least one ping and its answer fall within the
  // route.
  session->PingInterval = 0.25f;
  const std::string start = "NetSession.Start('127.0.0.1', " + std::to_string(server.Port()) +
                            ", 'hero', { {7, 1, 2}, {7, 3, 4.5}, {7, 5, 6}, {7, 7, 8}, {7, 9, 10}, {7, 11, 12} })";
  ASSERT_EQ(luaL_dostring(L, start.c_str()), 0) << lua_tostring(L, -1);

  // Frames of 100 ms on the session's clock, so the keep-alive ping goes out every third frame.
  ASSERT_TRUE(testing_support::WaitUntil([this] { return Eval("NetSession.state") == "done"; },
                                         std::chrono::seconds(10), [this] {
                                           // The clock moves before the tick, so the session sees
                                           // the new time in the same frame.
                                           clock->ticks += 100 * SessionClock::TicksPerMillisecond;
                                           session->Tick(0.1f);
                                         }))
      << Eval("NetSession.state");

  EXPECT_EQ(Eval("NetSession.roleId"), "1000");
  EXPECT_EQ(Eval("#NetSession.moved"), "6");
  // The role id given by the server, followed by the three numbers of the second route point.
  EXPECT_EQ(Eval("table.concat(NetSession.moved[2], ' ')"), "1000 7 3 4.5");
  // The exact number is left open: how many frames the walk takes depends on how fast the loopback
  // answers.
  EXPECT_NE(Eval("NetSession.pongs"), "0");
  EXPECT_EQ(session->GetConnectState(), CGameSession::ConnectState::Disconnected);
  EXPECT_TRUE(testing_support::WaitUntil([this] { return server.OpenCount() == 0; }));

  const auto received = server.Received();
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received[0].id, static_cast<std::int32_t>(gameserver::SampleProtocolId::C2S_Login));
  gameserver::PayloadReader login(received[0].payload);
  EXPECT_EQ(login.String().value_or(""), "hero");
  EXPECT_TRUE(login.AtEnd());
}

TEST_F(SampleScriptsTest, ServerThatStopsAnsweringIsDeclaredLost) {
  server.SetAnswering(false);
  session->PingInterval = 10;
  const std::string start = "NetSession.Start('127.0.0.1', " + std::to_string(server.Port()) + ", 'hero', {{1, 2, 3}})";
  ASSERT_EQ(luaL_dostring(L, start.c_str()), 0) << lua_tostring(L, -1);
  // The clock stands still while the connection is made, so no simulated time is used up before
  // the frames are counted.
  ASSERT_TRUE(testing_support::WaitUntil([this] { return Eval("NetSession.state") == "logging_in"; },
                                         std::chrono::seconds(5), [this] { session->Tick(0.1f); }));
  int frames = 0;
  // At most 400 frames, or 40 simulated seconds, so a loss that is never declared fails the test
  // instead of hanging it.
  while (Eval("NetSession.state") == "logging_in" && frames < 400) {
    clock->ticks += 100 * SessionClock::TicksPerMillisecond;
    session->Tick(0.1f);
    ++frames;
    // The frames take no wall time; let the send thread put each frame's messages on the wire before
    // the next frame, or a late ping would still be queued when the dead connection is closed.
    const std::size_t sent = std::stoul(Eval("sends"));
    ASSERT_TRUE(server.WaitForReceived(sent, std::chrono::seconds(30))) << sent << " sent by frame " << frames;
  }
  EXPECT_EQ(Eval("NetSession.state"), "lost");
  // Watched from the connection: a catch-up ping at 5.1 s, dead at the first frame more than 10 s
  // after it.
  EXPECT_EQ(frames, 152);
  ASSERT_TRUE(server.WaitForReceived(2, std::chrono::seconds(5)));
  EXPECT_EQ(server.Received()[1].id, static_cast<std::int32_t>(gameserver::SampleProtocolId::C2S_Ping));
}

TEST_F(SampleScriptsTest, RefusedServerLeavesTheScriptsFailed) {
  const testing_support::RefusingPort refusing;
  ASSERT_NE(refusing.Port(), 0);
  const std::string start = "NetSession.Start('127.0.0.1', " + std::to_string(refusing.Port()) + ", 'hero', {})";
  ASSERT_EQ(luaL_dostring(L, start.c_str()), 0);
  // The clock is never advanced here, so the failure has to come from the refused connect.
  ASSERT_TRUE(testing_support::WaitUntil([this] { return Eval("NetSession.state") == "failed"; },
                                         std::chrono::seconds(5), [this] { session->Tick(0.02f); }));
}

}  // namespace
}  // namespace client
