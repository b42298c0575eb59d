// The sample game server under a client that breaks the framing while the server is still
// answering it: the close must not disturb the answer's write, whether that write has finished
// (its completion queued behind the close) or is still in flight.
#include "gameserver/GameServer.h"

#include <gtest/gtest.h>

#include <asio.hpp>

#include <chrono>
#include <string>
#include <vector>

#include "LoopbackWait.h"
#include "gameserver/SampleProtocol.h"
#include "session/WireFormat.h"

namespace gameserver {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Echo(std::size_t size) {
  return client::WireFormat::FrameProtocol(static_cast<std::int32_t>(SampleProtocolId::C2S_Echo), Bytes(size, 0x5A));
}

// The server still accepts and answers a new client.
void ExpectEchoRoundTrip(std::uint16_t port) {
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  socket.connect({asio::ip::make_address("127.0.0.1"), port});
  asio::write(socket, asio::buffer(Echo(3)));
  Bytes answer(4 + 4 + 3);
  asio::read(socket, asio::buffer(answer));
  EXPECT_EQ(client::WireFormat::BytesToInt(answer, 4), static_cast<std::int32_t>(SampleProtocolId::S2C_Echo));
}

TEST(GameServerTest, ACloseWhileAnAnswerIsBeingWrittenFreesNothingTwice) {
  struct Case {
    const char* name;
    std::size_t echoSize;
  };
  // A small answer is written at once and its completion waits behind the close; a large one
  // (the client reads nothing) is still in flight when the server closes.
  const Case cases[] = {{"answer already written", 16}, {"answer in flight", 4 * 1024 * 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameServer server(GameServer::Options{"127.0.0.1", 0, false});
    ASSERT_TRUE(server.Start()) << server.LastError();
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), server.Port()});
    ASSERT_TRUE(server.WaitForAccepted(1, std::chrono::seconds(5)));
    // One write: the echo, then a length prefix over the limit. The server answers the echo and
    // closes on the prefix in the same read.
    Bytes bytes = Echo(c.echoSize);
    Bytes prefix(4);
    client::WireFormat::IntToBytes(static_cast<std::int32_t>(client::WireFormat::MAX_BODY_LENGTH + 1), prefix, 0);
    bytes.insert(bytes.end(), prefix.begin(), prefix.end());
    asio::write(socket, asio::buffer(bytes));
    EXPECT_TRUE(client::testing_support::WaitUntil([&] { return server.OpenCount() == 0; }, std::chrono::seconds(10)));
    ExpectEchoRoundTrip(server.Port());
    server.Stop();
  }
}

}  // namespace
}  // namespace gameserver
