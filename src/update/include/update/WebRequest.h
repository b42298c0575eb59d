// A request whose answer the main thread polls once per frame instead of waiting for it: the
// picture upload (a multipart form) and download of the login screens. It runs on a thread of
// its own over the one libcurl wrapper and keeps the answer's body in memory, up to a bound.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "update/HttpRequest.h"

namespace client {

class WebRequest {
 public:
  // Starts the request at once.
  explicit WebRequest(HttpRequestOptions options, std::size_t maxBody = 32u << 20);
  // Waits for the thread; every request has an overall limit, so this never hangs.
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Acquire: the answer below is complete once this reads true.
  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  long ResponseCode() const { return response_.status; }
  const HttpResponse& Response() const { return response_; }
  const std::string& Body() const { return body_; }
  // "" when the request completed (whatever its HTTP status), else why not.
  const std::string& Error() const { return error_; }

 private:
  void Run(HttpRequestOptions options, std::size_t maxBody);

  HttpResponse response_;
  std::string body_;
  std::string error_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace client
