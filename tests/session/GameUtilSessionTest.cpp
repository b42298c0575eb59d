// The session's GameUtil functions called from Lua: framing through the session, the drop rules,
// the parameter error, the latency setting and the ping time stamp.
#include "session/GameUtilSession.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "LogCapture.h"
#include "LoopbackWait.h"
#include "gameserver/GameServer.h"
#include "session/CGameSession.h"
#include "session/SessionClock.h"
#include "session/SessionScript.h"

namespace client {
namespace {

// Time stands still, so results are exact. The half millisecond in the UTC value shows whether the
// ping time stamp keeps its fraction on the way to Lua.
class FixedClock final : public SessionClock {
 public:
  std::int64_t NowTicks() const override { return 5 * TicksPerSecond; }
  double UtcMilliseconds() const override { return 1735689600123.5; }
};

// Ignores the session's callbacks; the tests judge by what the server receives, what is logged and
// what Lua reads back.
class SilentScript final : public SessionScript {
 public:
  void ProcessProtocol(std::int32_t, std::span<const std::uint8_t>, bool) override {}
  void ClearProtocol(std::int32_t, std::span<const std::uint8_t>) override {}
  void SendProtocolPing(double) override {}
  void OnConnectionEvent(std::int32_t) override {}
};

// Uses its own session instead of the singleton, and a bare Lua state whose GameUtil table holds
// just the rows under test.
class GameUtilSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    GameUtilSession::UseSession(&session);
    L = luaL_newstate();
    luaL_openlibs(L);
    lua_newtable(L);
    // The functions are pushed without upvalues, so they reach the session through the pointer
    // given to UseSession. With the function on top, the table is at -2, and lua_setfield pops the
    // function again.
    for (const LuaMethod& row : GameUtilSession::Rows()) {
      lua_pushcfunction(L, row.func);
      lua_setfield(L, -2, row.name);
    }
    lua_setglobal(L, "GameUtil");
  }
  void TearDown() override {
    // The pointer is static and the session a member of the fixture, so it is cleared before the
    // session is destroyed.
    GameUtilSession::UseSession(nullptr);
    GameUtilSession::bLogProtocol = false;
    lua_close(L);
  }

  // Ticks the session between polls until it reports the connection, then waits for the server's
  // side too, so that a test starts with both ends ready.
  void Connect() {
    session.ConnectToServer("127.0.0.1", server.Port(), "hero", "");
    ASSERT_TRUE(testing_support::WaitUntil([this] { return session.IsConnected(); }, std::chrono::seconds(5),
                                           [this] { session.Tick(0); }));
    ASSERT_TRUE(server.WaitForAccepted(1, std::chrono::seconds(5)));
  }

  // On failure luaL_dostring leaves the error message on top of the stack, which is what gets
  // printed.
  void Run(const std::string& chunk) { ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1); }

  gameserver::GameServer server;
  // Declared after the server, so it is destroyed first, while the server still exists.
  CGameSession session{std::make_unique<SilentScript>(), std::make_shared<FixedClock>()};
  lua_State* L = nullptr;
};

// The id is cut toward zero: 1003.9 gives 1003 and -7.9 gives -7, where rounding down would give
// -8. The payload has a zero byte in the middle, which a C-string read would cut to 'a'. An empty
// payload is still a valid protocol.
TEST_F(GameUtilSessionTest, SendProtocolSendsTheBytesUnderTheTruncatedId) {
  Connect();
  Run("GameUtil.SendProtocol(1003.9, 'a\\0b')");
  Run("GameUtil.SendProtocol(-7.9, '')");
  ASSERT_TRUE(server.WaitForReceived(2, std::chrono::seconds(5)));
  const auto received = server.Received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].id, 1003);
  EXPECT_EQ(received[0].payload, (std::vector<std::uint8_t>{'a', 0, 'b'}));
  EXPECT_EQ(received[1].id, -7);
  EXPECT_TRUE(received[1].payload.empty());
}

TEST_F(GameUtilSessionTest, BadCallsAreLoggedAndSendNothing) {
  const testing_support::LogCapture log;
  Connect();
  Run("GameUtil.SendProtocol(1)");
  Run("GameUtil.SendProtocol(1, 'x', 'y')");
  Run("GameUtil.SendProtocol(2, nil)");
  Run("GameUtil.SendProtocol(0/0, 'nan')");  // no int: a bad call, not protocol 0
  // Sent last over the same ordered connection: anything the bad calls had sent would arrive
  // before it.
  Run("GameUtil.SendProtocol(3, 'ok')");
  ASSERT_TRUE(server.WaitForReceived(1, std::chrono::seconds(5)));
  // The condition is never true, so this is a plain 30 ms pause in which a stray extra protocol
  // could still turn up.
  testing_support::WaitUntil([] { return false; }, std::chrono::milliseconds(30));
  const auto received = server.Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].id, 3);
  EXPECT_TRUE(log.Has("invalid arguments to method: GameUtilWrap.SendProtocol count: 1"));
  EXPECT_TRUE(log.Has("invalid arguments to method: GameUtilWrap.SendProtocol count: 3"));
  // Both the nil call and the 0/0 call log this same line; Has does not tell one occurrence from
  // two.
  EXPECT_TRUE(log.Has("invalid arguments to method: GameUtilWrap.SendProtocol count: 2"));
}

TEST_F(GameUtilSessionTest, SendProtocolWithoutAConnectionSendsAndLogsNothing) {
  const testing_support::LogCapture log;
  Run("GameUtil.SendProtocol(1, 'x')");
  EXPECT_TRUE(log.Lines().empty());
  Connect();
  Run("GameUtil.SendProtocol(2, 'y')");
  ASSERT_TRUE(server.WaitForReceived(1, std::chrono::seconds(5)));
  // Id 2 arriving first shows that the earlier call was dropped, not queued until the connection
  // came up.
  EXPECT_EQ(server.Received()[0].id, 2);
}

// The switch's line is a warning of the log facade, which drops it; the protocol still goes out.
TEST_F(GameUtilSessionTest, ProtocolLoggingSwitchSendsAndItsLineIsDropped) {
  const testing_support::LogCapture log;
  Connect();
  GameUtilSession::bLogProtocol = true;
  Run("GameUtil.SendProtocol(42, 'x')");
  ASSERT_TRUE(server.WaitForReceived(1, std::chrono::seconds(5)));
  EXPECT_EQ(server.Received()[0].id, 42);
  // The capture has set the game log level to All, so that level is not why the line is absent.
  EXPECT_FALSE(log.Has("Sending Protocol: 42"));
}

TEST_F(GameUtilSessionTest, SetNetLatencyReadsAnyArgumentAndAnythingButANumberIsZero) {
  const testing_support::LogCapture log;
  // Fractions are cut toward zero, 1e12 is clamped to the largest 32-bit value, NaN becomes 0, and
  // arguments after the first are ignored.
  const struct {
    const char* args;
    std::int32_t latency;
  } cases[] = {
      {"250.7", 250}, {"'soon'", 0}, {"-3.9", -3}, {"0/0", 0}, {"1e12", 2147483647},
      {"", 0},        {"40, 'x'", 40}, {"nil", 0}, {"{}", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // 99 is none of the expected results, so a call that left the field untouched would fail.
    session.LatencyMillisecond = 99;
    Run(std::string("GameUtil.SetNetLatency(") + c.args + ")");
    EXPECT_EQ(session.LatencyMillisecond, c.latency);
  }
  EXPECT_TRUE(log.Lines().empty()) << "no call of it is a bad call";
}

TEST_F(GameUtilSessionTest, GetPingTimeStampAnswersWhateverItIsGiven) {
  const testing_support::LogCapture log;
  Run("stamp, given = GameUtil.GetPingTimeStamp(), GameUtil.GetPingTimeStamp(1, 'x')");
  for (const char* name : {"stamp", "given"}) {
    lua_getglobal(L, name);
    EXPECT_DOUBLE_EQ(lua_tonumber(L, -1), 1735689600123.5) << name;
    // Keeps the Lua stack level from one pass to the next.
    lua_pop(L, 1);
  }
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace client
