#include "session/ExSocket.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace client {

namespace {
constexpr int kWriteWaitMs = 10;  // longest a write holds the lock while the peer is not reading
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
    const std::lock_guard lock(lock_);
    if (closed_ || !connected_) return done == 0 ? SendResult::Dropped : SendResult::Stopped;
    const ssize_t sent = ::send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      done += static_cast<std::size_t>(sent);
      continue;
    }
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      pollfd waiter{fd_, POLLOUT, 0};
      ::poll(&waiter, 1, kWriteWaitMs);
      continue;
    }
    return SendResult::Failed;
  }
  return SendResult::Sent;
}

void ExSocket::Close() {
  const std::lock_guard lock(lock_);
  if (closed_) return;
  closed_ = true;
  asio::error_code ignored;
  if (connected_) socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
  fd_ = -1;
  connected_ = false;
}

}  // namespace client
