// A loopback peer that accepts one connection, writes the bytes it was given as fast as the client
// takes them (a flooding server), and never reads: whatever is sent to it fills the socket buffers
// and then waits, as with a server that has stopped reading.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

namespace client::testing_support {

class RawPeer {
 public:
  explicit RawPeer(std::vector<std::uint8_t> flood = {}) : flood_(std::move(flood)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Small buffers fill sooner; the accepted socket takes them from the listener.
    const int small = 64 * 1024;
    ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
    ::listen(listener_, 1);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] {
      pollfd waiter{listener_, POLLIN, 0};
      while (!stop_ && ::poll(&waiter, 1, 10) == 0) {
      }
      if (stop_) return;
      accepted_ = ::accept(listener_, nullptr, nullptr);
      std::size_t done = 0;
      while (!stop_ && accepted_ >= 0 && done < flood_.size()) {
        const ssize_t n = ::send(accepted_, flood_.data() + done, flood_.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
          done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
          pollfd room{accepted_, POLLOUT, 0};
          ::poll(&room, 1, 10);
        } else {
          break;
        }
      }
    });
  }
  ~RawPeer() {
    stop_ = true;
    acceptor_.join();
    if (accepted_ >= 0) ::close(accepted_);
    ::close(listener_);
  }
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  std::uint16_t Port() const { return port_; }
  bool Accepted() const { return accepted_ >= 0; }

 private:
  int listener_ = -1;
  std::atomic<int> accepted_{-1};
  std::atomic<bool> stop_{false};
  std::uint16_t port_ = 0;
  std::vector<std::uint8_t> flood_;
  std::thread acceptor_;
};

}  // namespace client::testing_support
