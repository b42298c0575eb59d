// A plain-HTTP server on 127.0.0.1 for what static nginx cannot do; nginx proxies "/fault/" to it
// over TLS. Paths:
//   /fault/echo          POST answers the request body; HEAD answers without a length
//   /fault/norange       answers "0123456789ABCDEF" whole, whatever range was asked
//   /fault/nolength      HEAD and GET answer without a length (GET body "no length body")
//   /fault/cut/N         announces 1000 bytes, sends N and closes
//   /fault/stall         announces 1000 bytes, sends the headers and then nothing
//   /fault/trickle/N     announces N x 100 bytes and sends 100 bytes every 50 ms
//   /fault/status/N      answers status N with a short text body
//   /fault/text/T        answers T as text/plain
//   /fault/cutonce/K     the body given to SetBody(K): the first GET gets half of it and a close,
//                        later ones all of it
//   /fault/flaky/N/...   answers 503 until the Nth request of the same method and path, then 200
// Every request is remembered (method, path, headers, body) for the tests to inspect.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace client::test {

struct RecordedRequest {
  std::string method;
  std::string path;
  std::string headers;
  std::string body;
};

class FaultServer {
 public:
  FaultServer();
  ~FaultServer();
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  int Port() const { return port_; }
  std::vector<RecordedRequest> Requests() const;
  void SetBody(const std::string& key, std::string body);

 private:
  struct Impl;
  void Serve(std::shared_ptr<void> socket);

  std::unique_ptr<Impl> impl_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex lock_;
  std::vector<RecordedRequest> requests_;
  std::map<std::string, std::string> bodies_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace client::test
