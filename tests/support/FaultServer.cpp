#include "support/FaultServer.h"

#include <asio.hpp>

#include <chrono>
#include <cstdlib>

namespace client::test {

struct FaultServer::Impl {
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor{io};
};

namespace {

using Socket = asio::ip::tcp::socket;

bool SendAll(Socket& socket, const std::string& data) {
  asio::error_code error;
  asio::write(socket, asio::buffer(data), error);
  return !error;
}

std::string Head(int status, const std::string& type, long long length) {
  std::string head = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Fault") + "\r\n";
  if (!type.empty()) head += "Content-Type: " + type + "\r\n";
  if (length >= 0) head += "Content-Length: " + std::to_string(length) + "\r\n";
  head += "Connection: close\r\n\r\n";
  return head;
}

// Sleeps in short steps so a stopping server never waits long on a stalled answer.
void Nap(const std::atomic<bool>& stopping, int ms) {
  for (int waited = 0; waited < ms && !stopping.load(); waited += 10) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

FaultServer::FaultServer() : impl_(std::make_unique<Impl>()) {
  const asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  impl_->acceptor.open(endpoint.protocol());
  impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
  impl_->acceptor.bind(endpoint);
  impl_->acceptor.listen();
  port_ = impl_->acceptor.local_endpoint().port();
  acceptor_ = std::thread([this] {
    while (!stopping_.load()) {
      auto socket = std::make_shared<Socket>(impl_->io);
      asio::error_code error;
      impl_->acceptor.accept(*socket, error);
      if (error || stopping_.load()) break;
      std::lock_guard lock(lock_);
      connections_.emplace_back([this, socket] { Serve(socket); });
    }
  });
}

FaultServer::~FaultServer() {
  stopping_.store(true);
  // A blocking accept is woken by one last connection rather than by closing the acceptor
  // under it from this thread.
  {
    asio::io_context io;
    Socket wake(io);
    asio::error_code ignored;
    wake.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port_)), ignored);
  }
  acceptor_.join();
  asio::error_code ignored;
  impl_->acceptor.close(ignored);
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(lock_);
    connections.swap(connections_);
  }
  for (auto& thread : connections) thread.join();
}

void FaultServer::SetBody(const std::string& key, std::string body) {
  std::lock_guard lock(lock_);
  bodies_[key] = std::move(body);
}

std::vector<RecordedRequest> FaultServer::Requests() const {
  std::lock_guard lock(lock_);
  return requests_;
}

void FaultServer::Serve(std::shared_ptr<void> handle) {
  Socket& socket = *std::static_pointer_cast<Socket>(handle);
  asio::error_code error;
  std::string data;
  std::size_t headerEnd = std::string::npos;
  char buffer[4096];
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos && data.size() < (1 << 20)) {
    const std::size_t n = socket.read_some(asio::buffer(buffer), error);
    if (error) return;
    data.append(buffer, n);
  }
  if (headerEnd == std::string::npos) return;
  RecordedRequest request;
  request.headers = data.substr(0, headerEnd);
  const auto space1 = request.headers.find(' ');
  const auto space2 = request.headers.find(' ', space1 + 1);
  request.method = request.headers.substr(0, space1);
  request.path = request.headers.substr(space1 + 1, space2 - space1 - 1);
  std::size_t length = 0;
  for (const char* key : {"Content-Length: ", "content-length: "}) {
    if (const auto at = request.headers.find(key); at != std::string::npos) length = std::strtoul(request.headers.c_str() + at + 16, nullptr, 10);
  }
  request.body = data.substr(headerEnd + 4);
  while (request.body.size() < length) {
    const std::size_t n = socket.read_some(asio::buffer(buffer), error);
    if (error) return;
    request.body.append(buffer, n);
  }
  {
    std::lock_guard lock(lock_);
    requests_.push_back(request);
  }
  const bool head = request.method == "HEAD";
  // Routed by the path alone; the query stays in the recorded request.
  const std::string path = request.path.substr(0, request.path.find('?'));
  auto after = [&path](const std::string& prefix) { return path.substr(prefix.size()); };

  if (path == "/fault/echo") {
    if (head) {
      SendAll(socket, Head(200, "application/octet-stream", -1));
    } else {
      SendAll(socket, Head(200, "application/octet-stream", static_cast<long long>(request.body.size())) + request.body);
    }
  } else if (path == "/fault/norange") {
    const std::string body = "0123456789ABCDEF";
    SendAll(socket, Head(200, "application/octet-stream", static_cast<long long>(body.size())) + (head ? "" : body));
  } else if (path == "/fault/nolength") {
    SendAll(socket, Head(200, "text/plain", -1) + (head ? "" : "no length body"));
  } else if (path.rfind("/fault/cut/", 0) == 0) {
    const std::size_t n = std::strtoul(after("/fault/cut/").c_str(), nullptr, 10);
    SendAll(socket, Head(200, "application/octet-stream", 1000) + (head ? "" : std::string(std::min<std::size_t>(n, 1000), 'c')));
  } else if (path == "/fault/stall") {
    SendAll(socket, Head(200, "application/octet-stream", 1000));
    if (!head) Nap(stopping_, 30000);
  } else if (path.rfind("/fault/trickle/", 0) == 0) {
    const int chunks = std::atoi(after("/fault/trickle/").c_str());
    SendAll(socket, Head(200, "application/octet-stream", chunks * 100LL));
    for (int i = 0; !head && i < chunks && !stopping_.load(); ++i) {
      if (!SendAll(socket, std::string(100, 't'))) break;
      Nap(stopping_, 50);
    }
  } else if (path.rfind("/fault/status/", 0) == 0) {
    const int status = std::atoi(after("/fault/status/").c_str());
    const std::string body = "status page";
    SendAll(socket, Head(status, "text/html", static_cast<long long>(body.size())) + (head ? "" : body));
  } else if (path.rfind("/fault/cutonce/", 0) == 0) {
    std::string body;
    int gets = 0;
    {
      std::lock_guard lock(lock_);
      body = bodies_[after("/fault/cutonce/")];
      for (const RecordedRequest& r : requests_) gets += r.path == request.path && r.method == "GET" ? 1 : 0;
    }
    const std::string sent = head ? "" : gets == 1 ? body.substr(0, body.size() / 2) : body;
    SendAll(socket, Head(200, "application/octet-stream", static_cast<long long>(body.size())) + sent);
  } else if (path.rfind("/fault/flaky/", 0) == 0) {
    // Busy until the Nth request of this method and path, then a short text.
    const int n = std::atoi(after("/fault/flaky/").c_str());
    int seen = 0;
    {
      std::lock_guard lock(lock_);
      for (const RecordedRequest& r : requests_) seen += r.path == request.path && r.method == request.method ? 1 : 0;
    }
    const std::string body = seen < n ? "busy" : "flaky body";
    SendAll(socket, Head(seen < n ? 503 : 200, "text/plain", static_cast<long long>(body.size())) + (head ? "" : body));
  } else if (path.rfind("/fault/text/", 0) == 0) {
    const std::string body = after("/fault/text/");
    SendAll(socket, Head(200, "text/plain", static_cast<long long>(body.size())) + (head ? "" : body));
  } else {
    SendAll(socket, Head(404, "text/plain", 0));
  }
  socket.shutdown(Socket::shutdown_both, error);
  socket.close(error);
}

}  // namespace client::test
