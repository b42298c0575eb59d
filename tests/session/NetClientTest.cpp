// The transport over loopback against the sample server: connect, receive, remote close, framing
// errors, refused and timed-out connects, and the send thread under a slow reader.
#include "session/NetClient.h"

#include <gtest/gtest.h>

#include <asio.hpp>

#include <string>
#include <vector>

#include "FullListener.h"
#include "LoopbackWait.h"
#include "RefusingPort.h"
#include "gameserver/GameServer.h"
#include "session/WireFormat.h"

namespace client {
namespace {

using testing_support::WaitUntil;
using Bytes = std::vector<std::uint8_t>;

// What the callbacks recorded. Events and bodies are kept apart for exact comparison, while order
// interleaves them, so a test can check that a body was handed over before the disconnect that
// followed it. The number after "E" is the integer value of the EVENT, so "E1" is CONNECTED.
struct Heard {
  std::vector<EVENT> events;
  std::vector<Bytes> bodies;
  std::vector<std::string> order;  // "E<n>" and "R" in dispatch order
};

class NetClientTest : public testing::Test {
 protected:
  // Both callbacks are set before any Start, so the first event is already recorded. A failed
  // assertion here keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(server.Start()) << server.LastError();
    client.OnGatewayEvent = [this](const EVENT e) {
      heard.events.push_back(e);
      heard.order.push_back("E" + std::to_string(static_cast<int>(e)));
    };
    client.AddReceiveHandler([this](const std::weak_ptr<ExSocket>&, Bytes& body) {
      heard.bodies.push_back(body);
      heard.order.push_back("R");
    });
  }

  // The events and bodies reach the callbacks through DoNetMessage, so a test that only slept
  // would hear nothing. With a condition that is never true this becomes a fixed time of pumping,
  // and the false result is then ignored on purpose.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    return WaitUntil(done, limit, [this] { client.DoNetMessage(); });
  }

  // Connected on both ends: the server has accepted before anything is sent or closed.
  bool Connect() {
    client.Start("127.0.0.1", server.Port());
    // The wait ends on whatever event is already in heard, so a second Connect in one test needs
    // heard cleared first. The server's count runs over its whole life, hence the pre-increment:
    // the first call waits for 1 accepted connection, the second for 2.
    return PumpUntil([this] { return !heard.events.empty(); }) && heard.events.back() == EVENT::CONNECTED &&
           server.WaitForAccepted(++connects, std::chrono::seconds(5));
  }

  std::size_t connects = 0;

  // Members are destroyed in reverse order, so the client goes before the server it is connected
  // to.
  gameserver::GameServer server;
  NetClient client;
  Heard heard;
};

// Builds a wire frame by hand: a four-byte length that counts the body alone, then the body.
// Frame({1, 2, 3, 4, 5}) is 9 bytes long with the length 5.
Bytes Frame(const Bytes& body) {
  Bytes out(4);
  WireFormat::IntToBytes(static_cast<std::int32_t>(body.size()), out, 0);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

TEST_F(NetClientTest, ConnectThenFramesArriveWholeAndInOrder) {
  ASSERT_TRUE(Connect());
  // A long body between two short ones: a mistake in joining partial reads would damage it or
  // shift the start of the frame behind it.
  const Bytes big(20000, 0x5A);
  server.SendRawToAll(Frame({1, 2, 3, 4, 5}));
  server.SendRawToAll(Frame(big));
  server.SendRawToAll(Frame({9, 9, 9, 9}));
  ASSERT_TRUE(PumpUntil([this] { return heard.bodies.size() == 3; }));
  EXPECT_EQ(heard.bodies[0], (Bytes{1, 2, 3, 4, 5}));
  EXPECT_EQ(heard.bodies[1], big);
  EXPECT_EQ(heard.bodies[2], (Bytes{9, 9, 9, 9}));
  EXPECT_EQ(heard.events, std::vector<EVENT>{EVENT::CONNECTED});
}

TEST_F(NetClientTest, ServerCloseMidFrameGivesDisconnectedThenClosed) {
  ASSERT_TRUE(Connect());
  Bytes half = Frame({7, 7, 7, 7, 7, 7, 7, 7});
  // The full frame is 4 + 8 = 12 bytes. Cut to 7 it still announces 8 body bytes but carries 3, so
  // it must never reach the receive handler.
  half.resize(7);
  server.SendRawToAll(Frame({1, 0, 0, 0}));
  server.SendRawToAll(half);
  server.CloseAll();
  // Three events but four entries in order, because the one whole frame adds an "R" between the
  // connect and the disconnect.
  ASSERT_TRUE(PumpUntil([this] { return heard.events.size() >= 3; }));
  EXPECT_EQ(heard.order, (std::vector<std::string>{"E1", "R", "E2", "E4"}));
}

TEST_F(NetClientTest, OversizedFrameClosesWithoutDisconnectAndDropsTheBodiesOfItsRead) {
  ASSERT_TRUE(Connect());
  Bytes stream = Frame({1, 1, 1, 1});
  const Bytes second = Frame({2, 2, 2, 2});
  stream.insert(stream.end(), second.begin(), second.end());
  Bytes prefix(4);
  // One more than the largest accepted body. No body bytes follow, so the length alone has to
  // close the connection.
  WireFormat::IntToBytes(static_cast<std::int32_t>(WireFormat::MAX_BODY_LENGTH + 1), prefix, 0);
  stream.insert(stream.end(), prefix.begin(), prefix.end());
  // The two good frames and the bad prefix, 8 + 8 + 4 = 20 bytes, go out in one send so that the
  // client gets them in one read.
  server.SendRawToAll(stream);
  ASSERT_TRUE(PumpUntil([this] { return heard.events.size() >= 2; }));
  // Give a stray disconnect the chance to show up before checking that none came.
  PumpUntil([] { return false; }, std::chrono::milliseconds(50));
  // The two whole bodies came in the same read as the bad prefix: they go with the connection.
  EXPECT_EQ(heard.order, (std::vector<std::string>{"E1", "E4"}));
}

TEST_F(NetClientTest, RefusedConnectFailsOnceAndAtOnce) {
  const testing_support::RefusingPort refusing;
  ASSERT_NE(refusing.Port(), 0);
  // A long time-out: an answer within the wait can only come from the refusal itself.
  client.SetConnectTimeOut(std::chrono::seconds(60));
  client.Start("127.0.0.1", refusing.Port());
  ASSERT_TRUE(PumpUntil([this] { return !heard.events.empty(); }));
  // Keeps pumping for a moment so that a second failure report would be seen.
  PumpUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(heard.events, std::vector<EVENT>{EVENT::CONNECT_FAILED});
}

TEST_F(NetClientTest, UnusableAddressesFailWithoutAnySocket) {
  // Text that is no numeric address, a port above 65535, a negative port and an empty host.
  for (const auto& [address, port] : std::vector<std::pair<std::string, int>>{
           {"not-an-address", 7001}, {"127.0.0.1", 70000}, {"127.0.0.1", -1}, {"", 7001}}) {
    heard = {};
    // A fresh client for each case, so no state of an earlier failure carries over. The failure is
    // still reported through DoNetMessage, which is why this client is pumped separately from the
    // fixture's.
    NetClient other;
    other.OnGatewayEvent = [this](const EVENT e) { heard.events.push_back(e); };
    other.Start(address, port);
    ASSERT_TRUE(WaitUntil([&] { return !heard.events.empty(); }, std::chrono::seconds(5),
                          [&] { other.DoNetMessage(); }))
        << address << ":" << port;
    EXPECT_EQ(heard.events, std::vector<EVENT>{EVENT::CONNECT_FAILED}) << address << ":" << port;
  }
}

TEST_F(NetClientTest, BracketedIpv6LiteralConnects) {
  asio::io_context io;
  asio::error_code ec;
  asio::ip::tcp::acceptor v6(io);
  v6.open(asio::ip::tcp::v6(), ec);
  if (!ec) v6.bind(asio::ip::tcp::endpoint(asio::ip::make_address("::1"), 0), ec);
  if (!ec) v6.listen(4, ec);
  if (ec) GTEST_SKIP() << "no IPv6 loopback here: " << ec.message();
  // Start is called directly because Connect would wait for the sample server to accept. Nobody
  // calls accept on this listener: the system completes the handshake from the backlog, which is
  // enough for CONNECTED.
  client.Start("[::1]", v6.local_endpoint().port());
  ASSERT_TRUE(PumpUntil([this] { return !heard.events.empty(); }));
  EXPECT_EQ(heard.events, std::vector<EVENT>{EVENT::CONNECTED});
}

TEST_F(NetClientTest, ConnectThatNeverCompletesFailsOnceFromTheTimeOut) {
  const testing_support::FullListener listener;
  client.SetConnectTimeOut(std::chrono::milliseconds(200));
  client.Start("127.0.0.1", listener.Port());
  ASSERT_TRUE(PumpUntil([this] { return !heard.events.empty(); }));
  // Longer than the 200 ms time-out, so a timer that fired again or a late result of the abandoned
  // connect would add a second event.
  PumpUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(heard.events, std::vector<EVENT>{EVENT::CONNECT_FAILED});
}

TEST_F(NetClientTest, LargeFramesReachASlowReaderWholeAndInOrder) {
  ASSERT_TRUE(Connect());
  server.SetReading(false);
  std::vector<Bytes> payloads;
  for (std::uint8_t i = 0; i < 4; ++i) {
    // About 12 MB in all, far more than the socket buffers take while the server is not reading.
    // The lengths differ by one byte from frame to frame, so a mixed-up length shows.
    Bytes payload(3 * 1024 * 1024 + i);
    // The pattern starts at a different value in each frame: frame 0 begins 0, 1, 2 and frame 1
    // begins 31, 32, 33. Swapped frames or a lost piece therefore break the comparison.
    for (std::size_t j = 0; j < payload.size(); ++j) payload[j] = static_cast<std::uint8_t>(i * 31 + j);
    client.SendSync(WireFormat::FrameProtocol(100 + i, payload));
    payloads.push_back(std::move(payload));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the sender fill the socket buffers
  server.SetReading(true);
  ASSERT_TRUE(server.WaitForReceived(4, std::chrono::seconds(10)));
  const auto received = server.Received();
  ASSERT_EQ(received.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(received[i].id, static_cast<std::int32_t>(100 + i));
    // Compared as a bool so that a mismatch does not print megabytes of payload.
    EXPECT_TRUE(received[i].payload == payloads[i]) << "frame " << i;
  }
}

TEST_F(NetClientTest, MessagesSentWithoutASocketAreDroppedNotKept) {
  ASSERT_TRUE(Connect());
  server.CloseAll();
  // Connected, disconnected and closed: from here on the client has no socket.
  ASSERT_TRUE(PumpUntil([this] { return heard.events.size() >= 3; }));
  client.SendSync(WireFormat::FrameProtocol(1, Bytes{1}));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the send thread takes it meanwhile
  // Without this the next Connect would end its wait at once on the old events and find CLOSED as
  // the last one.
  heard = {};
  ASSERT_TRUE(Connect());
  client.SendSync(WireFormat::FrameProtocol(2, Bytes{2}));
  ASSERT_TRUE(server.WaitForReceived(1, std::chrono::seconds(5)));
  // Leaves time for an extra message to arrive before the count is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto received = server.Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].id, 2);
}

TEST_F(NetClientTest, PeerResetDuringLargeWritesGivesOneDisconnectAndOneClose) {
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  client.Start("127.0.0.1", acceptor.local_endpoint().port());
  asio::ip::tcp::socket peer(io);
  acceptor.accept(peer);
  ASSERT_TRUE(PumpUntil([this] { return !heard.events.empty(); }));
  for (int i = 0; i < 8; ++i) client.SendSync(WireFormat::FrameProtocol(i, Bytes(1024 * 1024, 3)));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the sender now waits on the full socket
  // Lingering for zero seconds turns close into a reset instead of an orderly shutdown, and unsent
  // data is discarded. The test needs its own peer socket to set this.
  peer.set_option(asio::socket_base::linger(true, 0));
  peer.close();
  ASSERT_TRUE(PumpUntil([this] { return heard.events.size() >= 3; }));
  // The failed write and the failed read can both notice the reset; the extra pumping would reveal
  // a second disconnect or close.
  PumpUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(heard.events, (std::vector<EVENT>{EVENT::CONNECTED, EVENT::DISCONNECTED, EVENT::CLOSED}));
}

TEST_F(NetClientTest, ReleaseWhileAWriteWaitsOnASlowReaderReturns) {
  ASSERT_TRUE(Connect());
  server.SetReading(false);
  // 16 MB against a server that has stopped reading, so the send thread is stuck in a write when
  // Release is called.
  for (int i = 0; i < 4; ++i) client.SendSync(WireFormat::FrameProtocol(i, Bytes(4 * 1024 * 1024, 1)));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  client.Release();
  client.DoNetMessage();
  EXPECT_EQ(heard.events, std::vector<EVENT>{EVENT::CONNECTED});  // the queue went with the release
  server.SetReading(true);
  EXPECT_TRUE(WaitUntil([this] { return server.OpenCount() == 0; }));
}

}  // namespace
}  // namespace client
