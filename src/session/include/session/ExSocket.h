// One TCP socket of the game-server connection. The socket threads start its asynchronous
// operations; the send thread writes on it; closing is serialised with every write, so no thread
// writes on a handle that another has closed.
#pragma once

#include <asio/ip/tcp.hpp>

#include <cstdint>
#include <mutex>
#include <span>
#include <stop_token>

namespace client {

class ExSocket {
 public:
  enum class SendResult { Sent, Dropped, Failed, Stopped };

  explicit ExSocket(asio::io_context& io);
  ExSocket(const ExSocket&) = delete;
  ExSocket& operator=(const ExSocket&) = delete;

  // Opens a stream socket in the family of the remote address; false when the system refuses.
  bool Open(const asio::ip::tcp& protocol);
  bool Connected() const;
  void MarkConnected();

  // Writes every byte, waiting in short steps while the peer reads slowly. Dropped: the socket is
  // not connected (or already closed); Failed: a real send error; Stopped: the stop request came.
  SendResult SendAll(std::span<const std::uint8_t> data, const std::stop_token& stop);

  // Shuts down both directions and closes; errors are swallowed. Safe from any thread.
  void Close();

  // For the socket threads' asynchronous operations only.
  asio::ip::tcp::socket& Native() { return socket_; }

 private:
  mutable std::mutex lock_;
  asio::ip::tcp::socket socket_;
  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
};

}  // namespace client
