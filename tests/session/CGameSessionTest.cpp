// The session over loopback against the sample server, with a plain Lua state recording every call
// the session makes into the scripts and a clock the tests move by hand.
#include "session/CGameSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FullListener.h"
#include "LogCapture.h"
#include "LoopbackWait.h"
#include "RefusingPort.h"
#include "SessionTestLua.h"
#include "RawPeer.h"
#include "gameserver/GameServer.h"
#include "gameserver/SampleProtocol.h"
#include "core/ActiveLuaState.h"
#include "session/LuaSessionScript.h"
#include "session/SessionClock.h"
#include "session/WireFormat.h"
#include "engine/AddressSanitizer.h"

namespace client {
namespace {

using testing_support::SessionTestLua;
using testing_support::WaitUntil;
using Bytes = std::vector<std::uint8_t>;
using Calls = std::vector<std::string>;

// Both readings come from the same tick count, so 500 ms forward moves the ticks and the UTC time
// by the same amount. The clock stands still unless a test advances it.
class ManualClock final : public SessionClock {
 public:
  std::int64_t NowTicks() const override { return ticks; }
  double UtcMilliseconds() const override { return 1.7e12 + static_cast<double>(ticks) / TicksPerMillisecond; }
  void AdvanceMs(const std::int64_t ms) { ticks += ms * TicksPerMillisecond; }
  std::int64_t ticks = 1'000'000 * TicksPerMillisecond;  // far from the "not watching" 0
};

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Each test runs a real session against a server on loopback. Ticks carry the messages in, the Lua
// state records what the session calls, and Heard and TakeRecorded gather those records.
class CGameSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start()) << server.LastError();
    session = std::make_unique<CGameSession>(
        std::make_unique<LuaSessionScript>([this] { return lua.State(); }), clock);
    // The closure holds the bare session pointer, so pause_processing may be called only as long
    // as this very session lives.
    lua_pushlightuserdata(lua.State(), session.get());
    lua_pushcclosure(
        lua.State(),
        [](lua_State* L) {
          static_cast<CGameSession*>(lua_touserdata(L, lua_upvalueindex(1)))->IsProcessingPaused = true;
          return 0;
        },
        1);
    lua_setglobal(lua.State(), "pause_processing");
  }

  // Ticks with the clock standing still until the condition holds (bounded).
  bool TickUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    return WaitUntil(done, limit, [this] { session->Tick(0); });
  }

  void TickFor(std::chrono::milliseconds span) {
    // The condition never holds, so this ticks for the whole span; it gives something that should
    // not happen the time to happen.
    TickUntil([] { return false; }, span);
  }

  bool Heard(const std::string& call) {
    // Taking the calls empties the Lua side, so they are kept in recorded for a later
    // TakeRecorded. The search covers everything since the last TakeRecorded, so an older equal
    // call also counts.
    const Calls calls = lua.TakeCalls();
    recorded.insert(recorded.end(), calls.begin(), calls.end());
    return std::find(recorded.begin(), recorded.end(), call) != recorded.end();
  }

  Calls TakeRecorded() {
    const Calls calls = lua.TakeCalls();
    recorded.insert(recorded.end(), calls.begin(), calls.end());
    Calls out;
    out.swap(recorded);
    return out;
  }

  void ConnectSession() {
    session->ConnectToServer("127.0.0.1", server.Port(), "hero", "secret");
    ASSERT_TRUE(TickUntil([this] { return Heard("E 1"); }));
    ASSERT_TRUE(session->IsConnected());
    // The server counts accepts over its whole run, so a second ConnectSession in the same test
    // waits for two.
    ASSERT_TRUE(server.WaitForAccepted(++connects, std::chrono::seconds(5)));
    EXPECT_EQ(TakeRecorded(), Calls{"E 1"});
  }

  // Receives while paused, so that everything sent waits for delivery together.
  void ReceiveWaiting(const std::size_t count) {
    const bool paused = session->IsProcessingPaused;
    session->IsProcessingPaused = true;
    ASSERT_TRUE(TickUntil([&] { return session->WaitingMessageCount() >= count; }));
    session->IsProcessingPaused = paused;
  }

  // Members are destroyed from the last to the first, so the session goes before the server, the
  // clock and the Lua state it uses.
  SessionTestLua lua;
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  gameserver::GameServer server;
  std::unique_ptr<CGameSession> session;
  Calls recorded;
  std::size_t connects = 0;
};

TEST_F(CGameSessionTest, DeliversPayloadsAndSkipsIdsBelowOneAndShortBodies) {
  ConnectSession();
  server.SendToAll(7, Text("ab"));
  server.SendToAll(0, Text("zero"));
  server.SendToAll(-3, Text("neg"));
  server.SendRawToAll(Bytes{2, 0, 0, 0, 1, 1});  // a body of two bytes: too short for an id
  server.SendToAll(9, {});
  // Five frames were sent and four wait: the short body is not queued, while the ids 0 and -3 are
  // and get skipped at delivery.
  ReceiveWaiting(4);
  session->Tick(0);
  // A record is the id, the payload in hex and two flags, the last being the simple mark; "ab"
  // reads 6162, and an empty payload leaves two spaces.
  EXPECT_EQ(TakeRecorded(), (Calls{"P 7 6162 false false", "P 9  false false"}));
  EXPECT_EQ(session->WaitingMessageCount(), 0u);
}

TEST_F(CGameSessionTest, BacklogIsDeliveredWithinTheBudgetAndMarkedSimple) {
  ConnectSession();
  for (int i = 1; i <= 70; ++i) server.SendToAll(i, {});
  ReceiveWaiting(70);
  session->Tick(0);
  const Calls first = TakeRecorded();
  ASSERT_EQ(first.size(), 60u);
  EXPECT_EQ(first.front(), "P 1  false true");
  // The mark holds through the whole tick: message 60 still carries it although just ten are left
  // behind it. The next tick starts with those ten and marks none.
  EXPECT_EQ(first.back(), "P 60  false true");
  session->Tick(0);
  const Calls second = TakeRecorded();
  ASSERT_EQ(second.size(), 10u);
  EXPECT_EQ(second.front(), "P 61  false false");
  EXPECT_EQ(second.back(), "P 70  false false");
}

TEST_F(CGameSessionTest, HandlerThatPausesProcessingStopsTheLoop) {
  ConnectSession();
  lua.Run("pause_after_id = 2");
  for (int i = 1; i <= 4; ++i) server.SendToAll(i, {});
  ReceiveWaiting(4);
  session->Tick(0);
  // Message 2 is delivered in full; the pause takes hold before message 3, and 3 and 4 keep their
  // place in the queue.
  EXPECT_EQ(TakeRecorded(), (Calls{"P 1  false false", "P 2  false false"}));
  EXPECT_TRUE(session->IsProcessingPaused);
  session->Tick(0);
  EXPECT_TRUE(TakeRecorded().empty());
  session->IsProcessingPaused = false;
  session->Tick(0);
  EXPECT_EQ(TakeRecorded(), (Calls{"P 3  false false", "P 4  false false"}));
}

TEST_F(CGameSessionTest, LuaErrorInAHandlerIsContainedAndTheNextMessageDelivered) {
  ConnectSession();
  lua.Run("fail_on_id = 1");
  server.SendToAll(1, {});
  server.SendToAll(2, {});
  ReceiveWaiting(2);
  session->Tick(0);
  // The failing handler had recorded its call before raising. The empty Lua stack afterwards shows
  // that the error value was taken off too.
  EXPECT_EQ(TakeRecorded(), (Calls{"P 1  false false", "P 2  false false"}));
  EXPECT_EQ(lua_gettop(lua.State()), 0);
}

TEST_F(CGameSessionTest, RemoteCloseClearsWaitingMessagesThenReportsTwoOnce) {
  ConnectSession();
  server.SendToAll(5, Text("x"));
  server.SendToAll(6, Text("y"));
  // Paused before receiving, so the two messages are still waiting when the server closes.
  session->IsProcessingPaused = true;
  ReceiveWaiting(2);
  server.CloseAll();
  ASSERT_TRUE(TickUntil([this] { return Heard("E 2"); }));
  TickFor(std::chrono::milliseconds(30));
  EXPECT_EQ(TakeRecorded(), (Calls{"C 5 78 false false", "C 6 79 false false", "E 2"}));
  EXPECT_FALSE(session->IsConnected());
  EXPECT_FALSE(session->IsConnecting());
}

TEST_F(CGameSessionTest, RefusedConnectReportsFiveAtOnceAndAllowsANewAttempt) {
  const testing_support::RefusingPort refusing;
  ASSERT_NE(refusing.Port(), 0);
  // Far beyond the five seconds TickUntil allows, so the E 5 below must come from the refusal and
  // not from the time limit.
  session->ConnectTimeOut = std::chrono::seconds(60);
  session->ConnectToServer("127.0.0.1", refusing.Port(), "hero", "secret");
  // The call does not wait for the outcome: right after it the attempt is under way, and the ticks
  // below bring the result.
  EXPECT_TRUE(session->IsConnecting());
  ASSERT_TRUE(TickUntil([this] { return Heard("E 5"); }));
  EXPECT_EQ(TakeRecorded(), Calls{"E 5"});
  EXPECT_FALSE(session->IsConnecting());
  ConnectSession();
}

TEST_F(CGameSessionTest, UnparsableAddressReportsFiveAndLeavesTheSessionDisconnected) {
  // 999 does not fit in an address part, yet the call reports through the same E 5 as a refused
  // connect, and the session can be used again.
  session->ConnectToServer("999.1.1.1", 7001, "hero", "secret");
  ASSERT_TRUE(TickUntil([this] { return Heard("E 5"); }));
  EXPECT_EQ(session->GetConnectState(), CGameSession::ConnectState::Disconnected);
  EXPECT_EQ(TakeRecorded(), Calls{"E 5"});
  ConnectSession();
}

TEST_F(CGameSessionTest, SecondConnectDuringAnAttemptDoesNothing) {
  session->ConnectToServer("127.0.0.1", server.Port(), "hero", "secret");
  session->ConnectToServer("127.0.0.1", server.Port(), "other", "secret");
  ASSERT_TRUE(TickUntil([this] { return Heard("E 1"); }));
  TickFor(std::chrono::milliseconds(30));
  EXPECT_EQ(server.AcceptedCount(), 1u);
  EXPECT_EQ(session->UserName, "other");  // the values are stored; the attempt is not repeated
}

TEST_F(CGameSessionTest, ConnectTimeOutReportsExactlyOneFive) {
  const testing_support::FullListener listener;
  session->ConnectTimeOut = std::chrono::milliseconds(200);
  session->ConnectToServer("127.0.0.1", listener.Port(), "hero", "secret");
  ASSERT_TRUE(TickUntil([this] { return Heard("E 5"); }));
  // Longer than the 200 ms limit, so a limit that was not switched off after the first report
  // would strike again.
  TickFor(std::chrono::milliseconds(300));
  EXPECT_EQ(TakeRecorded(), Calls{"E 5"});
}

TEST_F(CGameSessionTest, SendProtocolFramesPayloadAfterLengthAndLittleEndianId) {
  ConnectSession();
  // Four different bytes show a wrong byte order at once: the wire holds 04 03 02 01, and reading
  // them the other way round would give 0x04030201.
  session->SendProtocol(0x01020304, Text("payload"));
  session->SendProtocol(-1, {});
  ASSERT_TRUE(server.WaitForReceived(2, std::chrono::seconds(5)));
  const auto received = server.Received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].id, 0x01020304);
  EXPECT_EQ(received[0].payload, Text("payload"));
  EXPECT_EQ(received[1].id, -1);
  EXPECT_TRUE(received[1].payload.empty());
}

TEST_F(CGameSessionTest, HeldSendsFlushInOrderOnUnpauseAndAreDroppedOnDisconnect) {
  ConnectSession();
  session->IsSendingPaused = true;
  for (int id = 1; id <= 3; ++id) session->SendProtocol(id, Text(std::to_string(id)));
  session->Tick(0);
  session->IsSendingPaused = false;
  session->Tick(0);
  ASSERT_TRUE(server.WaitForReceived(3, std::chrono::seconds(5)));
  std::vector<std::int32_t> ids;
  for (const auto& frame : server.Received()) ids.push_back(frame.id);
  EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3}));

  session->IsSendingPaused = true;
  session->SendProtocol(4, {});
  server.CloseAll();
  ASSERT_TRUE(TickUntil([this] { return Heard("E 2"); }));
  EXPECT_EQ(TakeRecorded(), Calls{"E 2"});
  EXPECT_FALSE(session->IsSendingPaused);
  ConnectSession();
  session->SendProtocol(5, {});
  // Received keeps the frames of earlier connections too: three from the first and id 5 make four.
  // The extra ticks below would let a leftover id 4 arrive.
  ASSERT_TRUE(server.WaitForReceived(4, std::chrono::seconds(5)));
  TickFor(std::chrono::milliseconds(30));
  ids.clear();
  for (const auto& frame : server.Received()) ids.push_back(frame.id);
  EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3, 5}));
}

TEST_F(CGameSessionTest, SendsOutsideAConnectionAreDropped) {
  // One send before connecting, one while connected, one after closing; the server may see the
  // second alone.
  session->SendProtocol(1, {});
  ConnectSession();
  session->SendProtocol(2, {});
  ASSERT_TRUE(server.WaitForReceived(1, std::chrono::seconds(5)));
  session->Close();
  session->SendProtocol(3, {});
  TickFor(std::chrono::milliseconds(30));
  const auto received = server.Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].id, 2);
}

// The silence watch on the hand-moved clock: frames of 500 ms, a silent server, a 10 s limit.
struct SilenceCase {
  const char* name;
  float pingInterval;
  Calls expected;  // "Ping <ms after connect>" and "E 2 at <ms>" in order
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's bytes.
void PrintTo(const SilenceCase& c, std::ostream* os) { *os << c.name; }

class SilenceCheck : public CGameSessionTest, public testing::WithParamInterface<SilenceCase> {};

TEST_P(SilenceCheck, PingsAndDeclaresTheConnectionDeadOnTime) {
  ConnectSession();
  session->PingInterval = GetParam().pingInterval;
  const double connectedAt = clock->UtcMilliseconds();
  Calls seen;
  // 44 frames are 22 s, well past the latest expected event at 16 s, so a surplus ping or a second
  // E 2 would be caught.
  for (int frame = 1; frame <= 44; ++frame) {
    // The clock moves before the tick and by the same half second as the frame time, so what
    // happens in frame 11 is at 5500.
    clock->AdvanceMs(500);
    session->Tick(0.5f);
    for (const std::string& call : lua.TakeCalls()) {
      // A ping carries its own UTC time, turned here into milliseconds since the connect; other
      // calls get the time of their frame.
      if (call.rfind("Ping ", 0) == 0)
        seen.push_back("Ping " + std::to_string(static_cast<long long>(std::stod(call.substr(5)) - connectedAt)));
      else
        seen.push_back(call + " at " + std::to_string(frame * 500));
    }
  }
  EXPECT_EQ(seen, GetParam().expected);
  // The dead connection was released: the server sees its socket close.
  EXPECT_TRUE(WaitUntil([this] { return server.OpenCount() == 0; }));
  server.SendToAll(1, {});
  TickFor(std::chrono::milliseconds(30));
  EXPECT_TRUE(lua.TakeCalls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Session, SilenceCheck,
    testing::Values(
        // No regular ping in the first 5 s: a catch-up ping at 5.5 s, dead a little over 10 s later
        // (the regular ping restarted its count at the catch-up ping).
        SilenceCase{"CatchUpPing", 10.0f, {"Ping 5500", "Ping 15500", "E 2 at 16000"}},
        // Regular pings every 3 s: no catch-up ping, dead a little over 10 s after the last message.
        SilenceCase{"RegularPing", 3.0f, {"Ping 3500", "Ping 7000", "E 2 at 10500"}}),
    [](const testing::TestParamInfo<SilenceCase>& info) { return std::string(info.param.name); });

TEST_F(CGameSessionTest, MessagesArriveAndReportLiveWhileTheServerKeepsTalking) {
  ConnectSession();
  session->PingInterval = 100;
  // 40 frames are 20 s, twice the silence limit; the message in each frame restarts the watch. The
  // ping interval of 100 s is not reached, so the record holds nothing but deliveries.
  for (int frame = 1; frame <= 40; ++frame) {
    clock->AdvanceMs(500);
    server.SendToAll(frame, {});
    ASSERT_TRUE(TickUntil([&] { return Heard("P " + std::to_string(frame) + "  false false"); }));
  }
  EXPECT_TRUE(session->IsConnected());
  for (const std::string& call : TakeRecorded()) EXPECT_EQ(call.rfind("P ", 0), 0u) << call;
}

TEST_F(CGameSessionTest, LatencyHoldsMessagesUntilOlderThanTheSetting) {
  ConnectSession();
  session->LatencyMillisecond = 200;
  server.SendToAll(3, {});
  // The message arrives at the current clock reading, so its age is 0 at the first tick, 200 at
  // the second and 201 at the third. Exactly 200 is not older than the setting, and it still
  // waits.
  ReceiveWaiting(1);
  session->Tick(0);
  clock->AdvanceMs(200);
  session->Tick(0);
  EXPECT_TRUE(TakeRecorded().empty());
  clock->AdvanceMs(1);
  session->Tick(0);
  EXPECT_EQ(TakeRecorded(), Calls{"P 3  false false"});
}

TEST_F(CGameSessionTest, CloseHandsWaitingMessagesToClearProtocolWithoutAnEvent) {
  ConnectSession();
  server.SendToAll(0, Text("a"));
  server.SendToAll(8, Text("b"));
  ReceiveWaiting(2);
  // Id 0, which delivery would skip, is handed to ClearProtocol like the other. The tick
  // afterwards gives a late event the chance to show, and the record must hold none.
  session->Close();
  session->Tick(0);
  EXPECT_EQ(TakeRecorded(), (Calls{"C 0 61 false false", "C 8 62 false false"}));
  EXPECT_EQ(session->GetConnectState(), CGameSession::ConnectState::Disconnected);
  EXPECT_TRUE(WaitUntil([this] { return server.OpenCount() == 0; }));
}

// A peer that stops reading while 16 MiB wait to be sent: closing, quitting and the silence check
// each release the connection within a frame instead of waiting on the blocked send.
TEST_F(CGameSessionTest, PeerThatStopsReadingNeverHoldsUpTheRelease) {
  enum class Release { Close, Quit, Silence };
  for (const Release how : {Release::Close, Release::Quit, Release::Silence}) {
    SCOPED_TRACE(static_cast<int>(how));
    if (!session) {
      session = std::make_unique<CGameSession>(std::make_unique<LuaSessionScript>([this] { return lua.State(); }), clock);
    }
    testing_support::RawPeer peer;
    session->PingInterval = 10;
    session->ConnectToServer("127.0.0.1", peer.Port(), "hero", "secret");
    ASSERT_TRUE(TickUntil([this] { return Heard("E 1"); }));
    ASSERT_TRUE(WaitUntil([&] { return peer.Accepted(); }));
    const Bytes chunk(1 << 20, 0x5A);
    for (int i = 0; i < 16; ++i) session->SendProtocol(9, chunk);
    // Time for the send thread to fill the socket's buffers and wait on the peer.
    TickFor(std::chrono::milliseconds(200));

    const auto started = std::chrono::steady_clock::now();
    switch (how) {
      case Release::Close: session->Close(); break;
      case Release::Quit: session.reset(); break;
      case Release::Silence:
        // Up to 20 s pass on the hand-moved clock in next to no real time, so the one-second bound
        // on the steady clock still measures how long the release itself holds up the frames.
        for (int frame = 0; frame < 40 && !Heard("E 2"); ++frame) {
          clock->AdvanceMs(500);
          session->Tick(0.5f);
        }
        EXPECT_TRUE(Heard("E 2"));
        break;
    }
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took, std::chrono::seconds(1));
    if (session) {
      EXPECT_EQ(session->GetConnectState(), CGameSession::ConnectState::Disconnected);
    }
    // Empties the record, or the next round's wait for E 1 would be satisfied by this round's.
    TakeRecorded();
  }
}

// A server that floods the client: what waits for delivery stays within the budget while every
// message arrives, once and in order, at no more than the usual number a frame.
TEST_F(CGameSessionTest, FloodIsHeldBackByTheWaitingBudgetAndDeliveredWhole) {
  struct Case {
    const char* name;
    std::size_t frames;
    std::size_t maxCount;
    std::size_t maxBytes;
  };
  // A million frames; a fifth of that in the sanitized build, where each message costs ten times
  // as much and the bound is reached just the same.
#if defined(ENGINE_ADDRESS_SANITIZER)
  constexpr std::size_t kFlood = 200'000;
#else
  constexpr std::size_t kFlood = 1'000'000;
#endif
  // The first case runs into the count of 2000 long before 32 MiB; the second runs into 32 KiB
  // long before a million messages.
  const Case cases[] = {{"count", kFlood, 2000, 32u << 20}, {"bytes", kFlood / 5, 1'000'000, 32u << 10}};
  constexpr std::size_t kBodySize = WireFormat::ID_SIZE + 4;
  // One read of the socket may bring this many more before the reading stops.
  constexpr std::size_t kOneRead = 8192 / (WireFormat::PREFIX_SIZE + kBodySize) + 1;
  // Replaces the recording handler with a checking one, so Heard sees no messages here. Each
  // message must carry its own position: the one that finds received at 1000 has id 1 and the
  // payload bytes E8 03 00 00.
  lua.Run(R"lua(
    function ProcessProtocol(id, payload)
      local a, b, c, d = payload:byte(1, 4)
      if id ~= 1 + received % 1000 or a + b * 256 + c * 65536 + d * 16777216 ~= received then bad = bad + 1 end
      received = received + 1
    end
  )lua");
  const auto global = [this](const char* name) {
    lua_getglobal(lua.State(), name);
    const auto value = static_cast<std::size_t>(lua_tointeger(lua.State(), -1));
    lua_pop(lua.State(), 1);
    return value;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes flood;
    // Frame i: length, id 1 + i % 1000, then i itself, all little-endian (written in place: a
    // million framings one by one would be most of the test's time).
    flood.resize(c.frames * (WireFormat::PREFIX_SIZE + kBodySize));
    for (std::size_t i = 0; i < c.frames; ++i) {
      std::uint8_t* at = flood.data() + i * (WireFormat::PREFIX_SIZE + kBodySize);
      // Three words make twelve bytes; the first is the body length of 8, which leaves out the
      // length field itself. The inner loop writes the low byte first, whatever the byte order of
      // the machine.
      const std::uint32_t words[3] = {kBodySize, static_cast<std::uint32_t>(1 + i % 1000), static_cast<std::uint32_t>(i)};
      for (const std::uint32_t word : words) {
        for (int b = 0; b < 4; ++b) *at++ = static_cast<std::uint8_t>(word >> (8 * b));
      }
    }
    testing_support::RawPeer peer(std::move(flood));
    lua.Run("received, bad = 0, 0");
    session->MaxWaitingProtocols = c.maxCount;
    session->MaxWaitingBytes = c.maxBytes;
    session->ConnectToServer("127.0.0.1", peer.Port(), "hero", "secret");
    ASSERT_TRUE(TickUntil([this] { return Heard("E 1"); }));

    // A body is 8 bytes and a frame 12, so one read adds up to 683. That allows 2000 + 683 = 2683
    // waiting in the first case; in the second it is 32768 / 8 + 1 = 4097, and 4780 with the read.
    const std::size_t countLimit = std::min(c.maxCount, c.maxBytes / kBodySize + 1) + kOneRead;
    std::size_t mostWaiting = 0;
    std::size_t mostInAFrame = 0;
    std::size_t delivered = global("received");
    // Without a limit a single lost message would keep the loop running for ever; with it the test
    // ends in a failed count.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (delivered < c.frames && std::chrono::steady_clock::now() < deadline) {
      session->Tick(0);
      mostWaiting = std::max(mostWaiting, session->WaitingMessageCount());
      const std::size_t now = global("received");
      mostInAFrame = std::max(mostInAFrame, now - delivered);
      delivered = now;
    }
    EXPECT_EQ(delivered, c.frames);
    EXPECT_EQ(global("bad"), 0u) << "every message in order";
    EXPECT_LE(mostWaiting, countLimit);
    EXPECT_LE(mostInAFrame, static_cast<std::size_t>(session->MaxProcessProtocol));
    session->Close();
    TakeRecorded();
  }
}

TEST_F(CGameSessionTest, CloseOfASessionThatNeverConnectedCallsNothing) {
  session->Close();
  session->Tick(0);
  EXPECT_TRUE(TakeRecorded().empty());
  EXPECT_EQ(session->GetConnectState(), CGameSession::ConnectState::Disconnected);
}

TEST_F(CGameSessionTest, HandlerThatClosesTheSessionDuringClearIsSafe) {
  ConnectSession();
  // The handler calls back into Close while the session is still handing out its waiting messages,
  // so the clearing has to bear being entered again. The name close_session is looked up when the
  // handler runs, so it may be defined after this chunk.
  lua.Run("function ClearProtocol(id) calls[#calls + 1] = 'C ' .. id; close_session() end");
  lua_pushlightuserdata(lua.State(), session.get());
  lua_pushcclosure(
      lua.State(),
      [](lua_State* L) {
        static_cast<CGameSession*>(lua_touserdata(L, lua_upvalueindex(1)))->Close();
        return 0;
      },
      1);
  lua_setglobal(lua.State(), "close_session");
  server.SendToAll(4, {});
  ReceiveWaiting(1);
  // No tick has run since ReceiveWaiting lifted its pause, so the message is still waiting.
  session->IsProcessingPaused = true;
  server.CloseAll();
  ASSERT_TRUE(TickUntil([this] { return Heard("C 4"); }));
  TickFor(std::chrono::milliseconds(20));
  EXPECT_EQ(session->GetConnectState(), CGameSession::ConnectState::Disconnected);
  EXPECT_FALSE(session->IsConnected());
}

TEST_F(CGameSessionTest, LogsUseTheSystemTextsAndNeverThePassword) {
  // Captures from before the first connect, so the password check at the end covers both the
  // connect that succeeds and the one with the unparsable address.
  const testing_support::LogCapture log;
  session->ConnectToServer("127.0.0.1", server.Port(), "hero", "pa55-w0rd!");
  ASSERT_TRUE(TickUntil([this] { return Heard("E 1"); }));
  ASSERT_TRUE(server.WaitForAccepted(1, std::chrono::seconds(5)));
  server.SendRawToAll(Bytes{1, 0, 0, 0, 9});
  server.CloseAll();
  ASSERT_TRUE(TickUntil([this] { return Heard("E 2"); }));
  session->Close();
  session->ConnectToServer("999.1.1.1", 7001, "hero", "pa55-w0rd!");
  ASSERT_TRUE(TickUntil([this] { return Heard("E 5"); }));
  EXPECT_TRUE(log.Has("IPAddress Parse Failed: 999.1.1.1"));
  // The session's own event lines are warnings of the log facade, which drops them.
  for (const char* line : {"GameSession OnEvent CONNECTED", "Protocol Data Length is too short",
                           "GameSession OnEvent DISCONNECTED", "GameSession OnEvent CLOSED", "GameSession Close",
                           "GameSession OnEvent CONNECT_FAILED"})
    EXPECT_FALSE(log.AnyContains(line)) << line;
  EXPECT_FALSE(log.AnyContains("pa55-w0rd!"));
}

// The silence check's line is a warning of the log facade, which drops it; the session still ends.
TEST_F(CGameSessionTest, FailedSilenceCheckDisconnectsWithoutItsDroppedLine) {
  const testing_support::LogCapture log;
  ConnectSession();
  session->PingInterval = 100;
  for (int frame = 0; frame < 40 && !Heard("E 2"); ++frame) {
    clock->AdvanceMs(500);
    session->Tick(0.5f);
  }
  EXPECT_TRUE(Heard("E 2"));
  EXPECT_FALSE(log.Has("Disconnect By CheckConnection! interval: 10"));
}

TEST(LuaSessionScript, DefaultCallsReachTheActiveStateAndAreSkippedWithoutOne) {
  SessionTestLua lua;
  const testing_support::LogCapture log;
  // Built without a function for the state, the script looks up the active state at each call: the
  // same object is silent after Clear and speaks after Set.
  LuaSessionScript script;
  ActiveLuaState::Clear();
  script.OnConnectionEvent(1);
  EXPECT_TRUE(lua.TakeCalls().empty());

  ActiveLuaState::Set(lua.State());
  script.OnConnectionEvent(5);
  const Bytes payload = Text("ab");
  script.ProcessProtocol(3, payload, true);
  script.ClearProtocol(-4, {});
  script.SendProtocolPing(1234.0);
  EXPECT_EQ(lua.TakeCalls(), (Calls{"E 5", "P 3 6162 false true", "C -4  false false", "Ping 1234"}));

  // A global that cannot be called is a Lua error: logged, and the stack stays as it was.
  lua.Run("OnConnectionEvent = 7");
  script.OnConnectionEvent(2);
  EXPECT_TRUE(log.AnyContains("LuaScriptException: "));
  EXPECT_EQ(lua_gettop(lua.State()), 0);
  // An error value that is not text is the game's unknown error, as at every other host call.
  lua.Run("function OnConnectionEvent() error({ code = 1 }) end");
  script.OnConnectionEvent(3);
  EXPECT_TRUE(log.Has("LuaScriptException: Unknown Lua Error!"));
  EXPECT_EQ(lua_gettop(lua.State()), 0);
  // The active state is shared beyond this test and must not go on pointing at the state that lua
  // is about to give up.
  ActiveLuaState::Clear();
}

TEST(CGameSessionAddress, IsValidIpAddressTakesLiteralsOnly) {
  struct Case {
    const char* text;
    bool valid;
  };
  // A name such as localhost would need a lookup and is refused; a bracket must be closed, and
  // 1.2.3 is one part short.
  for (const Case c : {Case{"127.0.0.1", true}, Case{"::1", true}, Case{"[::1]", true}, Case{"fe80::1", true},
                       Case{"localhost", false}, Case{"256.0.0.1", false}, Case{"", false}, Case{"[127.0.0.1", false},
                       Case{"1.2.3", false}})
    EXPECT_EQ(CGameSession::IsValidIpAddress(c.text), c.valid) << c.text;
}

}  // namespace
}  // namespace client
