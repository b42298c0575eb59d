// A plain-HTTP server on 127.0.0.1 whose answers to GET and POST do not end: it sends blocks
// until the client hangs up, the server is destroyed or its own limit of time and bytes runs out
// (so a client that never stops reading still lets the test end). HEAD is answered with the
// headers alone. After the first `endlessAnswers` answers it may serve a fixed body instead,
// the way a server comes back to its senses.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace client::test {

class EndlessServer {
 public:
  struct Answer {
    int status = 200;
    // The Content-Length every answer announces, -1 for none (the body ends with the connection).
    std::int64_t announced = -1;
    // The length is announced to HEAD alone, the probes: the GET's body then has no end it tells.
    bool lengthToHeadOnly = false;
    // Bytes sent per block and the pause after each; -1 total keeps sending, else the body is
    // exactly that long.
    std::size_t block = 64 * 1024;
    int pauseMs = 0;
    std::int64_t total = -1;
    // Answers of a known length keep their connection open for the next request.
    bool keepAlive = false;
  };

  explicit EndlessServer(Answer answer) : answer_(answer) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~EndlessServer() {
    stopping_.store(true);
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
  }
  EndlessServer(const EndlessServer&) = delete;
  EndlessServer& operator=(const EndlessServer&) = delete;

  bool Up() const { return port_ != 0; }
  int Port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + "/" + path; }
  // From the answer after the first `endlessAnswers` GETs and POSTs on: `body`, whole, status 200.
  void ThenServe(int endlessAnswers, std::string body) {
    std::lock_guard lock(lock_);
    endlessAnswers_ = endlessAnswers;
    body_ = std::move(body);
  }
  std::int64_t BytesSent() const { return sent_.load(); }
  int Answers() const { return answers_.load(); }
  int Heads() const { return heads_.load(); }
  int Connections() const { return connections_.load(); }

 private:
  // However the client behaves, one answer ends after this long or this many bytes.
  static constexpr auto kAnswerLimit = std::chrono::seconds(40);
  static constexpr std::int64_t kByteLimit = std::int64_t{4} << 30;

  void Run() {
    while (!stopping_.load()) {
      pollfd wait{listener_, POLLIN, 0};
      if (::poll(&wait, 1, 20) <= 0) continue;
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      ++connections_;
      while (Serve(connection)) {
      }
      ::close(connection);
    }
  }

  bool Send(int connection, const char* data, std::size_t size, std::chrono::steady_clock::time_point deadline) {
    while (size > 0) {
      if (stopping_.load() || std::chrono::steady_clock::now() > deadline) return false;
      pollfd wait{connection, POLLOUT, 0};
      if (::poll(&wait, 1, 20) <= 0) continue;
      const ssize_t n = ::send(connection, data, size, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent_ += n;
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }

  // One request and its answer; true when the connection stays open for another.
  bool Serve(int connection) {
    const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      pollfd wait[2] = {{connection, POLLIN, 0}, {listener_, POLLIN, 0}};
      if (stopping_.load() || std::chrono::steady_clock::now() > deadline) return false;
      if (::poll(wait, 2, 20) <= 0) continue;
      // One connection at a time: an idle kept one gives way to a client that opens another.
      if ((wait[0].revents & POLLIN) == 0) {
        if (request.empty()) return false;
        continue;
      }
      const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    const bool head = request.rfind("HEAD ", 0) == 0;
    std::optional<std::string> fixed;
    if (head) {
      ++heads_;
    } else {
      const int answer = ++answers_;
      std::lock_guard lock(lock_);
      if (endlessAnswers_ >= 0 && answer > endlessAnswers_) fixed = body_;
    }
    // A request body (a POST's) is left unread: the answer does not wait for it.
    std::string headers = "HTTP/1.1 " + std::to_string(fixed ? 200 : answer_.status) + " Endless\r\n";
    const std::int64_t length = fixed ? static_cast<std::int64_t>(fixed->size())
                                : head || !answer_.lengthToHeadOnly ? answer_.announced
                                                                     : -1;
    if (length >= 0) headers += "Content-Length: " + std::to_string(length) + "\r\n";
    const bool keep = answer_.keepAlive && length >= 0;
    headers += std::string("Content-Type: application/octet-stream\r\nConnection: ") + (keep ? "keep-alive" : "close") + "\r\n\r\n";
    if (!Send(connection, headers.data(), headers.size(), deadline)) return false;
    if (head) return keep;
    if (fixed) return Send(connection, fixed->data(), fixed->size(), deadline) && keep;
    const std::string block(answer_.block, 'e');
    std::int64_t left = answer_.total >= 0 ? answer_.total : kByteLimit;
    while (left > 0) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(block.size())));
      if (!Send(connection, block.data(), n, deadline)) return false;
      left -= static_cast<std::int64_t>(n);
      for (int waited = 0; waited < answer_.pauseMs && !stopping_.load(); waited += 5) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    return keep;
  }

  Answer answer_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<std::int64_t> sent_{0};
  std::atomic<int> answers_{0};
  std::atomic<int> heads_{0};
  std::atomic<int> connections_{0};
  std::mutex lock_;
  int endlessAnswers_ = -1;
  std::string body_;
  std::thread thread_;
};

}  // namespace client::test
