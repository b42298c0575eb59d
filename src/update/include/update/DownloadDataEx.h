// One transfer's destination and what the server announced about it, with the fingerprint file
// "<destination>.fp" that marks a transfer into that destination as not completed. The
// destination always starts empty: a partial file of an earlier attempt is never continued.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "update/HttpRequest.h"

namespace client {

class DownloadDataEx {
 public:
  struct FingerPrint {
    std::string timeStamp;
    std::int64_t fileSize = 0;
  };

  // Probe, fingerprint and a freshly created destination (throws TransferError: an argument error
  // for a failed probe, an I/O error when the destination cannot be created).
  static std::unique_ptr<DownloadDataEx> Create(const std::string& url, const std::string& hostname,
                                                const std::string& destFileName, int timeout,
                                                const std::string& pinnedAddress = {});

  // The announced length of a 200 answer to a header-only request (-1 when unknown or not 200)
  // and its last-modified time in the RFC 1123 form ("" when unknown). Throws an argument error
  // "Error downloading ..." when the request itself fails.
  static std::int64_t GetFileSize(const std::string& url, const std::string& hostName, int timeout,
                                  std::string& modifiedTimeGMT, const std::string& pinnedAddress = {});

  // A missing, unreadable or malformed file reads as ("", 0).
  static FingerPrint LoadFingerPrint(const std::string& path);
  static bool SaveFingerPrint(const std::string& path, const FingerPrint& print);
  static void DeleteFingerPrint(const std::string& path);
  static std::string MakeFingerPrintFilePath(const std::string& path) { return path + ".fp"; }
  // "Sun, 06 Nov 1994 08:49:37 GMT" for a time in seconds since 1970.
  static std::string FormatHttpDate(std::int64_t secondsSinceEpoch);

  ~DownloadDataEx() { Close(); }
  DownloadDataEx(const DownloadDataEx&) = delete;
  DownloadDataEx& operator=(const DownloadDataEx&) = delete;

  std::int64_t FileSize() const { return size_; }
  std::int64_t StartPoint() const { return start_; }
  bool IsProgressKnown() const { return size_ >= 0; }
  const std::string& DownloadTo() const { return downloadTo_; }
  std::FILE* DownloadingToStream() const { return stream_; }

  // Deletes the fingerprint file, then the destination.
  void DeleteDestFile();
  void Close();
  void CleanOnFinish() { DeleteFingerPrint(MakeFingerPrintFilePath(downloadTo_)); }

 private:
  DownloadDataEx() = default;

  std::string downloadTo_;
  std::FILE* stream_ = nullptr;
  std::int64_t size_ = -1;
  std::int64_t start_ = 0;
};

}  // namespace client
