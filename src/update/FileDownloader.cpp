#include "update/FileDownloader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "core/NiloText.h"
#include "update/DownloadDataEx.h"
#include "update/HttpRequest.h"
#include "update/TransferError.h"
#include "update/TransferLimits.h"

namespace client {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void RemoveFile(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

File Open(const std::string& path, const char* mode) {
  File file(std::fopen(path.c_str(), mode));
  if (!file) {
    const int error = errno;
    throw TransferError(TransferErrorKind::IO,
                        NiloText::FormatLocal("Error trying to save file \"{0}\": {1}", path, std::string(std::strerror(error))));
  }
  return file;
}

}  // namespace

void FileDownloader::Download(const std::string& url, const std::string& hostName, const std::string& destFileName,
                              int timeout) {
  canceled_.store(false);
  const std::string shownUrl = HttpRequest::UrlForLog(url);
  if (url.find("://") == std::string::npos) {
    throw TransferError(TransferErrorKind::Argument,
                        NiloText::FormatLocal("Could not parse the URL \"{0}\" - it's either malformed or is an unknown protocol.", shownUrl));
  }
  std::string timeStamp;
  const std::int64_t size = DownloadDataEx::GetFileSize(url, hostName, timeout, timeStamp);
  const std::string printPath = MakeFingerPrintFilePath(destFileName);
  const auto old = DownloadDataEx::LoadFingerPrint(printPath);
  if (size < 0 || old.fileSize != size || old.timeStamp != timeStamp) {
    RemoveFile(printPath);
    RemoveFile(destFileName);
  }
  DownloadDataEx::SaveFingerPrint(printPath, {timeStamp, size});

  std::int64_t start = 0;
  std::error_code ignored;
  if (size >= 0 && std::filesystem::exists(destFileName, ignored)) {
    start = static_cast<std::int64_t>(std::filesystem::file_size(destFileName, ignored));
    if (start > size) {
      RemoveFile(destFileName);
      start = 0;
    }
  }
  std::int64_t current = start;
  File file = Open(destFileName, "ab");

  if (start < size || size < 0) {
    HttpRequestOptions options;
    options.method = HttpRequestOptions::Method::Get;
    options.url = url;
    options.hostName = hostName;
    options.connectTimeoutMs = timeout;
    options.overallTimeoutSeconds = TransferLimits::OverallSeconds();
    options.lowSpeedLimit = 1;
    options.lowSpeedSeconds = TransferLimits::LowSpeedSeconds();
    options.receiveBufferSize = downloadBlockSize;
    if (start > 0) options.headers.push_back("Range: bytes=" + std::to_string(start) + "-");
    bool first = true;
    const HttpResponse response = HttpRequest::Perform(options, [&](const char* data, std::size_t n, long status) {
      if (status != 200 && status != 206) return true;
      if (first) {
        first = false;
        // A whole answer to a range request: the bytes present are not continued.
        if (start > 0 && status != 206) {
          file = Open(destFileName, "wb");
          current = 0;
        }
      }
      if (canceled_.load()) return false;
      if (std::fwrite(data, 1, n, file.get()) != n || std::fflush(file.get()) != 0) {
        const int error = errno;
        throw TransferError(error == EINVAL ? TransferErrorKind::Argument : TransferErrorKind::IO,
                            NiloText::FormatLocal("Error trying to save file \"{0}\": {1}", destFileName,
                                                  std::string(std::strerror(error))));
      }
      current += static_cast<std::int64_t>(n);
      if (size >= 0 && progress_) progress_(DownloadEventArgs(size, current));
      return !canceled_.load();
    });
    file.reset();
    if (response.curlResult != 0) {
      throw TransferError(TransferErrorKind::Network,
                          NiloText::FormatLocal("Error downloading \"{0}\": {1}", shownUrl,
                                                std::string(CurlResultName(response.curlResult))),
                          kStatusLibraryFailure, response.curlResult);
    }
    if (response.status != 200 && response.status != 206) {
      RemoveFile(printPath);
      RemoveFile(destFileName);
      if (response.status == 404) {
        throw TransferError(TransferErrorKind::Argument,
                            NiloText::FormatLocal("Could not download \"{0}\" - a web page was returned from the web server.", shownUrl),
                            404);
      }
      throw TransferError(TransferErrorKind::Network,
                          NiloText::FormatLocal("Error downloading \"{0}\": HTTP {1}", shownUrl, std::to_string(response.status)),
                          static_cast<int>(response.status));
    }
  }
  file.reset();
  if (size >= 0 && current < size) {
    throw TransferError(TransferErrorKind::Network, "date transfer not completed", kStatusConnectionClosed);
  }
  if (!canceled_.load()) {
    if (progress_) progress_(DownloadEventArgs(size, size));
    RemoveFile(printPath);
    if (complete_) complete_();
  }
}

bool FileDownloader::IsFileInProgress(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(MakeFingerPrintFilePath(path), ignored);
}

std::string FileDownloader::MakeFingerPrintFilePath(const std::string& path) {
  return DownloadDataEx::MakeFingerPrintFilePath(path);
}

}  // namespace client
