// The per-transfer side of FileDownloader: the request every one of its transfers starts from,
// the size asked with a GET that ends at the headers, the check of an answer, and the
// destination continued from the bytes already present when the server still announces the same
// size and last-modified time. Fingerprint file as DownloadDataEx's ("<destination>.fp").
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "update/HttpRequest.h"

namespace client {

class DownloadData {
 public:
  // A GET of `url` with the connect time-out `timeout` (ms) and the one-shot limits; HTTP, HTTPS
  // and FTP. It never offers credentials: the client has none that a download server may ask for.
  static HttpRequestOptions GetRequest(const std::string& url, int timeout);
  // The length announced by the answer to a GET that ends once the headers are in (-1 when none),
  // whatever the answer's status; `lastModified` its last-modified time in the RFC 1123 form.
  // Throws an argument error "Error downloading ..." when the request itself fails.
  static std::int64_t GetFileSize(const std::string& url, const std::string& hostName, int timeout,
                                  std::string* lastModified = nullptr);
  // Throws the argument error of a refused answer: an HTTP 404 ("a web page was returned") or an
  // FTP 426 ("FTP server closed the connection"). Any other answer passes.
  static void ValidateResponse(const HttpResponse& response, const std::string& url);

  // Size, fingerprint and the destination opened for appending, `StartPoint` bytes kept.
  static std::unique_ptr<DownloadData> Create(const std::string& url, const std::string& hostname,
                                              const std::string& destFileName, int timeout);

  ~DownloadData() { Close(); }
  DownloadData(const DownloadData&) = delete;
  DownloadData& operator=(const DownloadData&) = delete;

  std::int64_t FileSize() const { return size_; }
  std::int64_t StartPoint() const { return start_; }
  bool IsProgressKnown() const { return size_ >= 0; }
  const std::string& DownloadTo() const { return downloadTo_; }
  std::FILE* DownloadingToStream() const { return stream_; }
  // The bytes present are not continued: the destination is emptied and the fingerprint deleted.
  void Restart();
  void Close();
  void CleanOnFinish();
  // Deletes the fingerprint file, then the destination.
  void DeleteDestFile();

 private:
  DownloadData() = default;
  static HttpResponse HeadersOf(const std::string& url, const std::string& hostName, int timeout);
  void OpenStream(const char* mode);

  std::string downloadTo_;
  std::FILE* stream_ = nullptr;
  std::int64_t size_ = -1;
  std::int64_t start_ = 0;
};

}  // namespace client
