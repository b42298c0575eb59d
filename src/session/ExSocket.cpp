#include "session/ExSocket.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace client {

namespace {
constexpr int kWriteWaitMs = 10;  // longest a write waits on a peer that is not reading, between looks
}

ExSocket::ExSocket(asio::io_context& io) : socket_(io) {}

bool ExSocket::Open(const asio::ip::tcp& protocol) {
  const std::lock_guard lock(lock_);
  asio::error_code ec;
  socket_.open(protocol, ec);
  if (ec) {
    closed_ = true;
    return false;
  }
  socket_.set_option(asio::ip::tcp::no_delay(true), ec);
  fd_ = socket_.native_handle();
  return true;
}

bool ExSocket::Connected() const {
  const std::lock_guard lock(lock_);
  return connected_ && !closed_;
}

void ExSocket::MarkConnected() {
  const std::lock_guard lock(lock_);
  if (!closed_) connected_ = true;
}

ExSocket::SendResult ExSocket::SendAll(const std::span<const std::uint8_t> data, const std::stop_token& stop) {
  std::size_t done = 0;
  while (done < data.size()) {
    if (stop.stop_requested()) return SendResult::Stopped;
    int fd = -1;
    {
      // Held for one non-blocking send only, so Close never waits on a peer that does not read.
      const std::lock_guard lock(lock_);
      if (closed_ || !connected_) return done == 0 ? SendResult::Dropped : SendResult::Stopped;
      const ssize_t sent = ::send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent > 0) {
        done += static_cast<std::size_t>(sent);
        continue;
      }
      if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return SendResult::Failed;
      fd = fd_;
    }
    // Waited on without the lock. Close shuts the socket down first, which ends this wait at
    // once; should the number be closed and reused meanwhile, the wait only ends sooner or later.
    pollfd waiter{fd, POLLOUT, 0};
    ::poll(&waiter, 1, kWriteWaitMs);
  }
  return SendResult::Sent;
}

void ExSocket::Close() {
  const std::lock_guard lock(lock_);
  if (closed_) return;
  closed_ = true;
  asio::error_code ignored;
  // Shut down before closing: a send thread waiting for room to write wakes at once.
  if (connected_) socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
  fd_ = -1;
  connected_ = false;
}

}  // namespace client
