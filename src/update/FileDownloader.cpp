/*
 * Downloads one file over HTTP or FTP and continues a partial one where the server allows it.
 * Download checks the URL, lets DownloadData find the size and the start point, requests the
 * remaining bytes and writes each chunk to the destination as it arrives, reporting through
 * progress_ and complete_. Failures leave as exceptions. A broken transfer does not delete the
 * partial file here, while an oversized body or an error status does.
 */
#include "update/FileDownloader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "core/NiloText.h"
#include "update/DownloadData.h"
#include "update/DownloadDataEx.h"
#include "update/HttpRequest.h"
#include "update/TransferError.h"
#include "update/TransferLimits.h"

namespace client {

void FileDownloader::Download(const std::string& url, const std::string& hostName, const std::string& destFileName,
                              int timeout) {
  canceled_.store(false);
  const std::string shownUrl = HttpRequest::UrlForLog(url);
  if (const int parse = HttpRequest::CheckUrl(url, DownloadData::GetRequest(url, timeout).allowFtp); parse != 0) {
    throw TransferError(TransferErrorKind::Argument,
                        NiloText::FormatLocal("Could not parse the URL \"{0}\" - it's either malformed or is an unknown protocol.", shownUrl),
                        0, parse);
  }
  const std::unique_ptr<DownloadData> data = DownloadData::Create(url, hostName, destFileName, timeout);
  const std::int64_t size = data->FileSize();
  std::int64_t current = data->StartPoint();
  // The announced size is the most the body may bring; without one, the one-shot ceiling.
  const std::int64_t maxBytes = size >= 0 ? size : TransferLimits::kOneShotMaxBytes;

  // A start point equal to the size means the file is already complete: no request is sent, and
  // the code goes straight to the final steps.
  if (data->StartPoint() < size || size < 0) {
    HttpRequestOptions options = DownloadData::GetRequest(url, timeout);
    options.hostName = hostName;
    options.receiveBufferSize = downloadBlockSize;
    // With 500 bytes present this sends "Range: bytes=500-".
    if (data->StartPoint() > 0) options.headers.push_back("Range: bytes=" + std::to_string(data->StartPoint()) + "-");
    const bool http = url.rfind("http", 0) == 0;
    bool first = true;
    bool tooLarge = false;
    HttpResponse response;
    try {
      response = HttpRequest::Perform(options, [&](const char* chunk, std::size_t n, long status) {
        // An HTTP error page is not the file; FTP reports its data under 1xx and 2xx replies.
        if (http ? status != 200 && status != 206 : status >= 300) return true;
        if (first) {
          first = false;
          // A whole answer to a range request: the bytes present are not continued.
          if (data->StartPoint() > 0 && status != 206) {
            data->Restart();
            // The count starts over too, or the size limit and the completeness test below would
            // include the discarded bytes.
            current = 0;
          }
        }
        if (canceled_.load()) return false;
        // Subtracting avoids an overflow in current + n. With maxBytes 1000 and current 900, a
        // chunk of 100 bytes passes and one of 101 is refused.
        if (static_cast<std::int64_t>(n) > maxBytes - current) {
          tooLarge = true;
          return false;
        }
        std::FILE* stream = data->DownloadingToStream();
        // Flushing each chunk brings a write error up here and keeps the file in step with
        // current, from which a later call may resume.
        if (std::fwrite(chunk, 1, n, stream) != n || std::fflush(stream) != 0) {
          const int error = errno;
          throw TransferError(error == EINVAL ? TransferErrorKind::Argument : TransferErrorKind::IO,
                              NiloText::FormatLocal("Error trying to save file \"{0}\": {1}", destFileName,
                                                    std::string(std::strerror(error))));
        }
        current += static_cast<std::int64_t>(n);
        if (size >= 0 && progress_) progress_(DownloadEventArgs(size, current));
        return !canceled_.load();
      });
    } catch (...) {
      // Exceptions thrown by the chunk handler pass through here; the file is closed but not
      // deleted.
      data->Close();
      throw;
    }
    data->Close();
    // Tested before curlResult, since stopping the transfer from the handler can leave a transport
    // error there that would hide the real cause.
    if (tooLarge) {
      data->DeleteDestFile();
      throw TransferError(TransferErrorKind::Network,
                          NiloText::FormatLocal("Error downloading \"{0}\": {1} (more than {2} bytes)", shownUrl,
                                                std::string(CurlResultName(63)), std::to_string(maxBytes)),
                          kStatusLibraryFailure, 63);
    }
    if (response.status == 404 || response.status == 426) {
      data->DeleteDestFile();
      DownloadData::ValidateResponse(response, url);
    }
    if (response.curlResult != 0) {
      throw TransferError(TransferErrorKind::Network,
                          NiloText::FormatLocal("Error downloading \"{0}\": {1}", shownUrl,
                                                std::string(CurlResultName(response.curlResult))),
                          kStatusLibraryFailure, response.curlResult);
    }
    const bool ok = response.ftp ? response.status < 400 : response.status == 200 || response.status == 206;
    if (!ok) {
      data->DeleteDestFile();
      throw TransferError(TransferErrorKind::Network,
                          NiloText::FormatLocal("Error downloading \"{0}\": HTTP {1}", shownUrl, std::to_string(response.status)),
                          static_cast<int>(response.status));
    }
  }
  data->Close();
  // A body that ended early, say after 800 of 1000 bytes, is an error even when the transfer
  // reported none. With an unknown size this cannot be tested.
  if (size >= 0 && current < size) {
    throw TransferError(TransferErrorKind::Network, "date transfer not completed", kStatusConnectionClosed);
  }
  if (!canceled_.load()) {
    // With an unknown size both numbers are that negative size, so a progress handler must accept
    // negative values.
    if (progress_) progress_(DownloadEventArgs(size, size));
    data->CleanOnFinish();
    if (complete_) complete_();
  }
}

bool FileDownloader::IsFileInProgress(const std::string& path) {
  std::error_code ignored;
  // The fingerprint file is the marker: as long as it exists, the download counts as unfinished.
  return std::filesystem::exists(MakeFingerPrintFilePath(path), ignored);
}

std::string FileDownloader::MakeFingerPrintFilePath(const std::string& path) {
  return DownloadDataEx::MakeFingerPrintFilePath(path);
}

}  // namespace client
