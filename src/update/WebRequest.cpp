#include "update/WebRequest.h"

#include "core/NiloText.h"
#include "update/TransferError.h"
#include "update/TransferLimits.h"

namespace client {

WebRequest::WebRequest(HttpRequestOptions options, std::size_t maxBody) {
  if (options.overallTimeoutSeconds <= 0) options.overallTimeoutSeconds = TransferLimits::OverallSeconds();
  options.lowSpeedLimit = 1;
  options.lowSpeedSeconds = TransferLimits::LowSpeedSeconds();
  thread_ = std::thread([this, options = std::move(options), maxBody]() mutable { Run(std::move(options), maxBody); });
}

WebRequest::~WebRequest() {
  if (thread_.joinable()) thread_.join();
}

void WebRequest::Run(HttpRequestOptions options, std::size_t maxBody) {
  try {
    bool tooLarge = false;
    response_ = HttpRequest::Perform(options, [this, maxBody, &tooLarge](const char* data, std::size_t n, long) {
      if (body_.size() + n > maxBody) {
        tooLarge = true;
        return false;
      }
      body_.append(data, n);
      return true;
    });
    if (tooLarge) {
      error_ = NiloText::FormatLocal("the answer of \"{0}\" is larger than {1} bytes", HttpRequest::UrlForLog(options.url),
                                     std::to_string(maxBody));
    } else if (response_.curlResult != 0) {
      error_ = std::string(CurlResultName(response_.curlResult));
    }
  } catch (const std::exception& error) {
    error_ = error.what();
  }
  done_.store(true, std::memory_order_release);
}

}  // namespace client
