// The failure of one HTTP transfer as the callers sort it: its kind (which becomes the
// DownloadTaskErrorCode), its message, the status number kept with it (16 for a library failure,
// 8 for a short body, the HTTP status for an answer other than 200) and libcurl's own result.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "update/DownloadTypes.h"

namespace client {

enum class TransferErrorKind { Network, IO, Argument, Other };

class TransferError : public std::runtime_error {
 public:
  TransferError(TransferErrorKind kind, const std::string& message, int status = 0, int curlResult = 0)
      : std::runtime_error(message), kind_(kind), status_(status), curlResult_(curlResult) {}

  TransferErrorKind Kind() const { return kind_; }
  int Status() const { return status_; }
  int CurlResult() const { return curlResult_; }
  DownloadTaskErrorCode Code() const;

 private:
  TransferErrorKind kind_;
  int status_;
  int curlResult_;
};

// The status number of a library failure and of a body shorter than announced.
inline constexpr int kStatusLibraryFailure = 16;
inline constexpr int kStatusConnectionClosed = 8;

// The symbolic name of a libcurl result in our messages, fixed here because libcurl renamed some
// ("CURLE_OPERATION_TIMEOUTED" is what the update engine looks for).
std::string_view CurlResultName(int result);

}  // namespace client
