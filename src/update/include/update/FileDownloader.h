// A downloader that continues a partial destination with a range request when the server still
// announces the same size and last-modified time, and starts again from an empty file when the
// server ignores the range. Same events, errors and fingerprint file as FileDownloaderEx; it
// never sends credentials of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "update/DownloadTypes.h"

namespace client {

class FileDownloader {
 public:
  static constexpr long downloadBlockSize = 32768;
  using ProgressHandler = std::function<void(const DownloadEventArgs&)>;
  using CompleteHandler = std::function<void()>;

  void Download(const std::string& url, const std::string& hostName, const std::string& destFileName, int timeout);
  void Cancel() { canceled_.store(true); }
  void SetProgressChanged(ProgressHandler handler) { progress_ = std::move(handler); }
  void SetDownloadComplete(CompleteHandler handler) { complete_ = std::move(handler); }

  static bool IsFileInProgress(const std::string& path);
  static std::string MakeFingerPrintFilePath(const std::string& path);

 private:
  std::atomic<bool> canceled_{false};
  ProgressHandler progress_;
  CompleteHandler complete_;
};

}  // namespace client
