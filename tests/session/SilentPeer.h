// A loopback peer that accepts one connection and never reads from it: whatever is sent to it
// fills the socket buffers and then waits, as with a server that has stopped reading.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace client::testing_support {

class SilentPeer {
 public:
  SilentPeer() {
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
      if (!stop_) accepted_ = ::accept(listener_, nullptr, nullptr);
    });
  }
  ~SilentPeer() {
    stop_ = true;
    acceptor_.join();
    if (accepted_ >= 0) ::close(accepted_);
    ::close(listener_);
  }
  SilentPeer(const SilentPeer&) = delete;
  SilentPeer& operator=(const SilentPeer&) = delete;

  std::uint16_t Port() const { return port_; }
  bool Accepted() const { return accepted_ >= 0; }

 private:
  int listener_ = -1;
  std::atomic<int> accepted_{-1};
  std::atomic<bool> stop_{false};
  std::uint16_t port_ = 0;
  std::thread acceptor_;
};

}  // namespace client::testing_support
