#include "update/WebRequest.h"

#include "core/NiloText.h"
#include "update/TransferError.h"
#include "update/TransferLimits.h"

namespace client {

WebRequest::WebRequest(HttpRequestSpec spec, std::size_t maxBody) {
  if (spec.overallTimeoutSeconds <= 0) spec.overallTimeoutSeconds = TransferLimits::OverallSeconds();
  spec.lowSpeedLimit = 1;
  spec.lowSpeedSeconds = TransferLimits::LowSpeedSeconds();
  thread_ = std::thread([this, spec = std::move(spec), maxBody]() mutable { Run(std::move(spec), maxBody); });
}

WebRequest::~WebRequest() {
  if (thread_.joinable()) thread_.join();
}

void WebRequest::Run(HttpRequestSpec spec, std::size_t maxBody) {
  try {
    bool tooLarge = false;
    response_ = HttpRequest::Perform(spec, [this, maxBody, &tooLarge](const char* data, std::size_t n, long) {
      if (body_.size() + n > maxBody) {
        tooLarge = true;
        return false;
      }
      body_.append(data, n);
      return true;
    });
    if (tooLarge) {
      error_ = NiloText::FormatLocal("the answer of \"{0}\" is larger than {1} bytes", HttpRequest::UrlForLog(spec.url),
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
