// The small records every transfer shares: the result code of a transfer call and the progress
// event's arguments.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace client {

// The kind of a failure only; DownloadTaskErrorInfo carries the HTTP status and libcurl's result
// beside it.
enum class DownloadTaskErrorCode : std::int32_t {
  Success = 0,
  NetworkError = 1,
  IOError = 2,
  Md5Dismatch = 3,
  UrlArgError = 4,
  Unknown = 5,
};

const char* DownloadTaskErrorCodeName(DownloadTaskErrorCode code);

class DownloadEventArgs {
 public:
  // A total of 0 gives 0 percent instead of a division by zero. The cast drops the fraction, so 2
  // of 3 bytes gives 66.
  DownloadEventArgs(std::int64_t totalFileSize, std::int64_t currentFileSize)
      : percentDone(totalFileSize == 0 ? 0
                                       : static_cast<std::int32_t>(static_cast<double>(currentFileSize) /
                                                                   static_cast<double>(totalFileSize) * 100.0)),
        totalFileSize(totalFileSize),
        currentFileSize(currentFileSize) {}
  // Carries text alone: the percentage and both sizes keep their 0 defaults.
  explicit DownloadEventArgs(std::string state) : downloadState(std::move(state)) {}
  DownloadEventArgs(std::int32_t percent, std::string state) : percentDone(percent), downloadState(std::move(state)) {}

  std::int32_t PercentDone() const { return percentDone; }
  const std::string& DownloadState() const { return downloadState; }
  std::int64_t TotalFileSize() const { return totalFileSize; }
  std::int64_t CurrentFileSize() const { return currentFileSize; }
  // The setters leave the percentage as constructed: built with 50 of 200 it stays 25 even after
  // the current size becomes 100.
  void SetTotalFileSize(std::int64_t v) { totalFileSize = v; }
  void SetCurrentFileSize(std::int64_t v) { currentFileSize = v; }

 private:
  std::int32_t percentDone = 0;
  std::string downloadState;
  std::int64_t totalFileSize = 0;
  std::int64_t currentFileSize = 0;
};

// Declared only, since the handlers take it by reference and FileDownloaderEx.h itself includes
// this header.
class FileDownloaderEx;
using DownloadProgressHandler = std::function<void(FileDownloaderEx& sender, const DownloadEventArgs& args)>;
using DownloadCompleteHandler = std::function<void(FileDownloaderEx& sender)>;

}  // namespace client
