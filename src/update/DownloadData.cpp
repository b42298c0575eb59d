/*
 * Prepares a download that can continue where an earlier one stopped. Create asks the server for
 * size and modification time, compares them with the fingerprint saved for the destination, and
 * keeps or deletes the partial file accordingly. It then opens the file for appending, with start_
 * holding the number of bytes already there. Restart goes back to zero, and CleanOnFinish drops
 * the fingerprint once it is no longer needed. Failed requests and file opens surface as
 * TransferError.
 */
#include "update/DownloadData.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/NiloText.h"
#include "update/DownloadDataEx.h"
#include "update/TransferError.h"
#include "update/TransferLimits.h"

namespace client {
namespace {

// The error_code overload keeps a missing or locked file from throwing.
void RemoveFile(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

std::string PrintPath(const std::string& dest) { return DownloadDataEx::MakeFingerPrintFilePath(dest); }

}  // namespace

// The timeout is in milliseconds and covers connecting only; the limits on the transfer itself
// come from TransferLimits.
HttpRequestOptions DownloadData::GetRequest(const std::string& url, int timeout) {
  HttpRequestOptions options;
  options.method = HttpRequestOptions::Method::Get;
  options.url = url;
  options.connectTimeoutMs = timeout;
  options.overallTimeoutSeconds = TransferLimits::OverallSeconds();
  options.lowSpeedLimit = 1;
  options.lowSpeedSeconds = TransferLimits::LowSpeedSeconds();
  options.allowFtp = true;
  return options;
}

// Stops at the body, so only headers are fetched. A failed transfer throws here, while an HTTP
// status is left in the response for the caller.
HttpResponse DownloadData::HeadersOf(const std::string& url, const std::string& hostName, int timeout) {
  HttpRequestOptions options = GetRequest(url, timeout);
  options.hostName = hostName;
  options.stopAtBody = true;
  options.requestFileTime = true;
  const HttpResponse response = HttpRequest::Perform(options);
  if (response.curlResult != 0) {
    throw TransferError(TransferErrorKind::Argument,
                        NiloText::FormatLocal("Error downloading \"{0}\": {1}", HttpRequest::UrlForLog(url),
                                              std::string(CurlResultName(response.curlResult))),
                        0, response.curlResult);
  }
  return response;
}

std::int64_t DownloadData::GetFileSize(const std::string& url, const std::string& hostName, int timeout,
                                       std::string* lastModified) {
  const HttpResponse response = HeadersOf(url, hostName, timeout);
  // Set to an empty string when the server gave no file time.
  if (lastModified != nullptr) {
    *lastModified = response.fileTime >= 0 ? DownloadDataEx::FormatHttpDate(response.fileTime) : std::string();
  }
  return response.contentLength;
}

// Rejects just two cases, 404 outside FTP and 426 on FTP; other statuses pass.
void DownloadData::ValidateResponse(const HttpResponse& response, const std::string& url) {
  const std::string shown = HttpRequest::UrlForLog(url);
  if (!response.ftp && response.status == 404) {
    throw TransferError(TransferErrorKind::Argument,
                        NiloText::FormatLocal("Could not download \"{0}\" - a web page was returned from the web server.", shown),
                        404);
  }
  if (response.ftp && response.status == 426) {
    throw TransferError(TransferErrorKind::Argument,
                        NiloText::FormatLocal("Could not download \"{0}\" - FTP server closed the connection.", shown), 426);
  }
}

std::unique_ptr<DownloadData> DownloadData::Create(const std::string& url, const std::string& hostname,
                                                   const std::string& destFileName, int timeout) {
  std::unique_ptr<DownloadData> data(new DownloadData());
  data->downloadTo_ = destFileName;
  const HttpResponse probe = HeadersOf(url, hostname, timeout);
  const std::string timeStamp = probe.fileTime >= 0 ? DownloadDataEx::FormatHttpDate(probe.fileTime) : std::string();
  data->size_ = probe.contentLength;
  const std::string printPath = PrintPath(destFileName);
  const auto old = DownloadDataEx::LoadFingerPrint(printPath);
  // The partial file survives only if the size is known and both size and time match the
  // fingerprint. This must precede the save below, because DeleteDestFile removes the fingerprint
  // as well.
  if (data->size_ < 0 || old.fileSize != data->size_ || old.timeStamp != timeStamp) data->DeleteDestFile();
  DownloadDataEx::SaveFingerPrint(printPath, {timeStamp, data->size_});
  std::error_code error;
  if (data->size_ >= 0 && std::filesystem::exists(destFileName, error)) {
    // Only HTTP continues with a range.
    if (probe.ftp) {
      data->DeleteDestFile();
    } else {
      data->start_ = static_cast<std::int64_t>(std::filesystem::file_size(destFileName, error));
      // With 400 of 1000 bytes on disk, start_ becomes 400; a file of exactly 1000 is kept too. A
      // longer one cannot be a part of this download. RemoveFile is used here so that the
      // fingerprint just saved stays.
      if (error || data->start_ > data->size_) {
        RemoveFile(destFileName);
        data->start_ = 0;
      }
    }
  }
  // Appending preserves the kept bytes and creates the file if there is none.
  data->OpenStream("ab");
  return data;
}

void DownloadData::OpenStream(const char* mode) {
  Close();
  stream_ = std::fopen(downloadTo_.c_str(), mode);
  if (stream_ == nullptr) {
    // Copied at once, as building the message could overwrite errno.
    const int error = errno;
    throw TransferError(TransferErrorKind::IO, NiloText::FormatLocal("Error trying to save file \"{0}\": {1}", downloadTo_,
                                                                     std::string(std::strerror(error))));
  }
}

// "wb" empties the file, so start_ has to return to 0 with it.
void DownloadData::Restart() {
  DownloadDataEx::DeleteFingerPrint(PrintPath(downloadTo_));
  start_ = 0;
  OpenStream("wb");
}

// Clearing the pointer makes repeated calls harmless; OpenStream and DeleteDestFile both rely on
// that.
void DownloadData::Close() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
}

void DownloadData::CleanOnFinish() { DownloadDataEx::DeleteFingerPrint(PrintPath(downloadTo_)); }

// The stream is closed first because some platforms refuse to delete an open file.
void DownloadData::DeleteDestFile() {
  Close();
  DownloadDataEx::DeleteFingerPrint(PrintPath(downloadTo_));
  RemoveFile(downloadTo_);
}

}  // namespace client
