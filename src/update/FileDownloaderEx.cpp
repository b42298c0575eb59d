/*
 * Carries out one GET or POST into a newly created file, with limits on size, speed and time.
 * Download and Post both lead to Run, which lets DownloadDataEx probe the server and open the
 * destination, passes the chunks of a 200 answer to OnWriteData, and then judges the outcome. The
 * state of a single transfer lives in a Body on Run's stack, while the cancel flag, the limits and
 * the handlers belong to the object. Run resets that flag, so an object should run one transfer at
 * a time.
 */
#include "update/FileDownloaderEx.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/NiloText.h"
#include "update/CrashPoint.h"
#include "update/DownloadDataEx.h"
#include "update/TransferError.h"
#include "update/TransferLimits.h"

namespace client {

// Holds references to Run's data and arguments, so it must not outlive that call. totalDownloaded
// counts from the start point, and a negative maxBytes means no limit.
struct FileDownloaderEx::Body {
  DownloadDataEx& data;
  const std::string& url;
  std::int64_t totalDownloaded;
  std::int64_t maxBytes;
  // Set just before RefuseTooLarge throws, so that Run's catch block can tell this case from a
  // disk error and delete the file.
  bool tooLarge = false;
  // Bytes of an error answer's page, which is read only to be thrown away.
  std::int64_t dropped = 0;
};

namespace {

// A one-shot transfer that has not moved a byte for this long is dead, not slow.
constexpr long kOneShotLowSpeed = 1;
constexpr int kCurlFileSizeExceeded = 63;  // CURLE_FILESIZE_EXCEEDED
constexpr std::int64_t kMaxErrorPage = 1 << 20;

}  // namespace

void FileDownloaderEx::Download(const std::string& url, const std::string& hostName, const std::string& destFileName,
                                int connectTimeout, std::int64_t lowSpeedLimit) {
  Run(url, hostName, destFileName, connectTimeout, lowSpeedLimit, nullptr);
}

void FileDownloaderEx::Post(const std::string& url, const std::string& postData, const std::string& hostName,
                            const std::string& destFileName, int timeout) {
  // The low-speed limit of 0 gives a POST the one-shot limits. Passing a pointer is enough, as Run
  // finishes before postData goes away.
  Run(url, hostName, destFileName, timeout, 0, &postData);
}

void FileDownloaderEx::Run(const std::string& url, const std::string& hostName, const std::string& destFileName,
                           int timeout, std::int64_t lowSpeedLimit, const std::string* postData) {
  canceled_.store(false);
  // The probe waits at least 2 s for the connection, longer when the caller allows more.
  std::unique_ptr<DownloadDataEx> data =
      DownloadDataEx::Create(url, hostName, destFileName, std::max(timeout, 2000), pinnedAddress_);
  const bool pack = postData == nullptr && lowSpeedLimit > 0;
  std::int64_t maxBytes = maxBytes_;
  // An explicit limit wins. Otherwise a pack, meaning a GET with a positive low-speed limit, may
  // bring as much as the probe announced, and a one-shot gets the fixed ceiling. If a pack's size
  // is unknown too, maxBytes stays negative and no limit applies.
  if (maxBytes < 0) maxBytes = pack ? data->FileSize() : TransferLimits::kOneShotMaxBytes;
  // Refused before the body is requested: an announced size of 1001 with a limit of 1000 ends
  // here.
  if (maxBytes >= 0 && data->FileSize() > maxBytes) {
    data->DeleteDestFile();
    RefuseTooLarge(url, maxBytes);
  }
  Body body{*data, url, data->StartPoint(), maxBytes};

  HttpRequestOptions options;
  options.method = postData != nullptr ? HttpRequestOptions::Method::Post : HttpRequestOptions::Method::Get;
  options.url = url;
  options.hostName = hostName;
  options.pinnedAddress = pinnedAddress_;
  // Unlike the probe, the transfer uses the timeout as given: 500 means 2000 ms for the probe and
  // 500 ms here.
  options.connectTimeoutMs = timeout;
  options.lowSpeedSeconds = TransferLimits::LowSpeedSeconds();
  if (lowSpeedLimit > 0) {
    options.lowSpeedLimit = static_cast<long>(lowSpeedLimit);
    options.overallTimeoutSeconds = TransferLimits::PackOverallSeconds(maxBytes);
  } else {
    options.lowSpeedLimit = kOneShotLowSpeed;
    options.overallTimeoutSeconds = TransferLimits::OverallSeconds();
  }
  if (postData != nullptr) options.body = *postData;
  options.receiveBufferSize = downloadBlockSize;

  HttpResponse response;
  try {
    response = HttpRequest::Perform(options, [this, &body](const char* chunk, std::size_t n, long status) {
      // The body of an error answer is not the file asked for: it is dropped, and the
      // destination deleted below. A page longer than any real one ends the transfer there.
      if (status != 200) {
        body.dropped += static_cast<std::int64_t>(n);
        return body.dropped <= kMaxErrorPage;
      }
      return OnWriteData(body, chunk, n);
    });
  } catch (...) {
    data->Close();
    // Nothing of a body longer than allowed is kept: it is not the file asked for.
    if (body.tooLarge) data->DeleteDestFile();
    throw;
  }
  data->Close();
  const std::string shownUrl = HttpRequest::UrlForLog(url);
  // Cutting the page off can make Perform report a failure of its own. pageCut sets that aside, so
  // a 404 with a 2 MiB page is still reported as HTTP 404.
  const bool pageCut = response.status != 200 && body.dropped > kMaxErrorPage;
  if (response.curlResult != 0 && !pageCut) {
    throw TransferError(TransferErrorKind::Network,
                        NiloText::FormatLocal(postData != nullptr ? "Error posting \"{0}\": {1}" : "Error downloading \"{0}\": {1}",
                                              shownUrl, std::string(CurlResultName(response.curlResult))),
                        kStatusLibraryFailure, response.curlResult);
  }
  if (response.status != 200) {
    data->DeleteDestFile();
    throw TransferError(TransferErrorKind::Network,
                        NiloText::FormatLocal(postData != nullptr ? "Error posting \"{0}\": HTTP {1}" : "Error downloading \"{0}\": HTTP {1}",
                                              shownUrl, std::to_string(response.status)),
                        static_cast<int>(response.status), 0);
  }
  // FileSize is what the probe announced, so a 200 answer that ends after fewer bytes is still an
  // error; an unknown size skips the test.
  if (data->FileSize() >= 0 && body.totalDownloaded < data->FileSize()) {
    throw TransferError(TransferErrorKind::Network, "date transfer not completed", kStatusConnectionClosed, 0);
  }
  if (!canceled_.load()) {
    RaiseProgress(data->FileSize(), data->FileSize());
    data->CleanOnFinish();
    RaiseComplete();
  }
}

void FileDownloaderEx::RefuseTooLarge(const std::string& url, std::int64_t maxBytes) {
  throw TransferError(TransferErrorKind::Network,
                      NiloText::FormatLocal("Error downloading \"{0}\": {1} (more than {2} bytes)", HttpRequest::UrlForLog(url),
                                            std::string(CurlResultName(kCurlFileSizeExceeded)), std::to_string(maxBytes)),
                      kStatusLibraryFailure, kCurlFileSizeExceeded);
}

bool FileDownloaderEx::OnWriteData(Body& body, const char* chunk, std::size_t n) {
  if (canceled_.load()) return false;
  // Reaching the limit exactly is allowed: at 900 of 1000 bytes, 100 more pass and 101 are
  // refused. The exception leaves through Run's catch block.
  if (body.maxBytes >= 0 && static_cast<std::int64_t>(n) > body.maxBytes - body.totalDownloaded) {
    body.tooLarge = true;
    RefuseTooLarge(body.url, body.maxBytes);
  }
  body.totalDownloaded += static_cast<std::int64_t>(n);
  std::FILE* stream = body.data.DownloadingToStream();
  if (std::fwrite(chunk, 1, n, stream) != n || std::fflush(stream) != 0) {
    const int error = errno;
    const TransferErrorKind kind = error == EINVAL ? TransferErrorKind::Argument : TransferErrorKind::IO;
    throw TransferError(kind, NiloText::FormatLocal("Error trying to save file \"{0}\": {1}", body.data.DownloadTo(),
                                                    std::string(std::strerror(error))));
  }
  CrashPoint::Reach("download", body.totalDownloaded);
  // Comes after the write, so the observer is given only chunks that were written and flushed, in
  // file order.
  if (chunkObserver_) chunkObserver_(chunk, n);
  if (body.data.FileSize() >= 0) RaiseProgress(body.totalDownloaded, body.data.FileSize());
  // Asked again because a progress handler may have cancelled during this chunk.
  return !canceled_.load();
}

void FileDownloaderEx::RaiseProgress(std::int64_t current, std::int64_t total) {
  std::vector<DownloadProgressHandler> handlers;
  {
    std::lock_guard lock(handlersLock_);
    // The handlers are copied on each call and run without the lock, so one may add or remove
    // handlers without a deadlock.
    for (const auto& [id, handler] : progress_) handlers.push_back(handler);
  }
  const DownloadEventArgs args(total, current);
  for (const auto& handler : handlers) handler(*this, args);
}

void FileDownloaderEx::RaiseComplete() {
  std::vector<DownloadCompleteHandler> handlers;
  {
    std::lock_guard lock(handlersLock_);
    for (const auto& [id, handler] : complete_) handlers.push_back(handler);
  }
  for (const auto& handler : handlers) handler(*this);
}

int FileDownloaderEx::AddProgressChanged(DownloadProgressHandler handler) {
  std::lock_guard lock(handlersLock_);
  progress_.emplace_back(nextHandler_, std::move(handler));
  return nextHandler_++;
}

int FileDownloaderEx::AddDownloadComplete(DownloadCompleteHandler handler) {
  std::lock_guard lock(handlersLock_);
  complete_.emplace_back(nextHandler_, std::move(handler));
  return nextHandler_++;
}

// Both lists draw their ids from nextHandler_, so an id names at most one entry across them, and
// erasing from both removes just that one. An unknown id changes nothing.
void FileDownloaderEx::RemoveHandler(int id) {
  std::lock_guard lock(handlersLock_);
  std::erase_if(progress_, [id](const auto& entry) { return entry.first == id; });
  std::erase_if(complete_, [id](const auto& entry) { return entry.first == id; });
}

// DownloadMan::WorkOnce relies on this to leave an unfinished file unhashed and let the download
// replace it.
bool FileDownloaderEx::IsFileInProgress(const std::string& localFilePatch) {
  std::error_code ignored;
  return std::filesystem::exists(MakeFingerPrintFilePath(localFilePatch), ignored);
}

std::string FileDownloaderEx::MakeFingerPrintFilePath(const std::string& localFilePatch) {
  return DownloadDataEx::MakeFingerPrintFilePath(localFilePatch);
}

}  // namespace client
