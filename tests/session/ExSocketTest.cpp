// The socket wrapper's write loop: a peer that resets the connection ends a write with a failure
// instead of a hang, and writes on a socket that never connected are dropped.
#include "session/ExSocket.h"

#include <gtest/gtest.h>

#include <asio.hpp>

#include <thread>
#include <vector>

namespace client {
namespace {

TEST(ExSocket, WriteToAPeerThatResetTheConnectionFails) {
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  ExSocket socket(io);
  ASSERT_TRUE(socket.Open(asio::ip::tcp::v4()));
  socket.Native().connect(acceptor.local_endpoint());
  socket.MarkConnected();
  {
    asio::ip::tcp::socket peer(io);
    acceptor.accept(peer);
    peer.set_option(asio::socket_base::linger(true, 0));  // close with a reset
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the reset arrive
  const std::vector<std::uint8_t> data(1 << 20, 1);
  const std::stop_source stop;
  EXPECT_EQ(socket.SendAll(data, stop.get_token()), ExSocket::SendResult::Failed);
}

TEST(ExSocket, WritesAreDroppedUnlessConnectedAndOpen) {
  asio::io_context io;
  ExSocket notConnected(io);
  ASSERT_TRUE(notConnected.Open(asio::ip::tcp::v4()));
  const std::vector<std::uint8_t> data(16, 1);
  const std::stop_source stop;
  EXPECT_EQ(notConnected.SendAll(data, stop.get_token()), ExSocket::SendResult::Dropped);
  notConnected.MarkConnected();
  notConnected.Close();
  EXPECT_FALSE(notConnected.Connected());
  EXPECT_EQ(notConnected.SendAll(data, stop.get_token()), ExSocket::SendResult::Dropped);
}

}  // namespace
}  // namespace client
