// One GET or POST whose body goes into a local file, with progress and completion events. Errors
// are raised as TransferError with their kind; an answer other than 200 is a network error
// carrying the HTTP status, and its destination is deleted, so an error page never lands as data.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "update/DownloadTypes.h"

namespace client {

class DownloadDataEx;

class FileDownloaderEx {
 public:
  static constexpr long downloadBlockSize = 32768;

  // A GET into `destFileName`. `lowSpeedLimit` > 0 makes it a pack download (aborted below that
  // many bytes per second); 0 makes it a one-shot, which also has the overall limit.
  void Download(const std::string& url, const std::string& hostName, const std::string& destFileName,
                int connectTimeout, std::int64_t lowSpeedLimit);
  void Post(const std::string& url, const std::string& postData, const std::string& hostName,
            const std::string& destFileName, int timeout);
  // May be called from any thread; the next chunk aborts the transfer.
  void Cancel() { canceled_.store(true); }
  bool Canceled() const { return canceled_.load(); }

  // Sees every chunk once it is in the file, on the transferring thread (the download manager
  // digests the pack as it arrives instead of reading it again).
  void SetChunkObserver(std::function<void(const char* data, std::size_t size)> observer) {
    chunkObserver_ = std::move(observer);
  }

  // The address the URL's host is pinned to ("" resolves as usual).
  void SetPinnedAddress(std::string address) { pinnedAddress_ = std::move(address); }

  // The most body bytes the transfer may take: a pack's listed size. A longer body (announced or
  // arriving) fails the transfer as a network error naming "CURLE_FILESIZE_EXCEEDED" and its
  // destination is deleted. Unset, a one-shot takes TransferLimits::kOneShotMaxBytes and a pack
  // download its announced size.
  void SetMaxBytes(std::int64_t maxBytes) { maxBytes_ = maxBytes; }

  static bool IsFileInProgress(const std::string& localFilePatch);
  static std::string MakeFingerPrintFilePath(const std::string& localFilePatch);

  // Handlers may be added and removed from any thread; they run on the transferring thread.
  int AddProgressChanged(DownloadProgressHandler handler);
  int AddDownloadComplete(DownloadCompleteHandler handler);
  void RemoveHandler(int id);

 private:
  struct Body;
  [[noreturn]] static void RefuseTooLarge(const std::string& url, std::int64_t maxBytes);
  void Run(const std::string& url, const std::string& hostName, const std::string& destFileName, int timeout,
           std::int64_t lowSpeedLimit, const std::string* postData);
  bool OnWriteData(Body& body, const char* data, std::size_t n);
  void RaiseProgress(std::int64_t current, std::int64_t total);
  void RaiseComplete();

  std::atomic<bool> canceled_{false};
  std::string pinnedAddress_;
  std::int64_t maxBytes_ = -1;
  std::function<void(const char*, std::size_t)> chunkObserver_;
  std::mutex handlersLock_;
  int nextHandler_ = 1;
  std::vector<std::pair<int, DownloadProgressHandler>> progress_;
  std::vector<std::pair<int, DownloadCompleteHandler>> complete_;
};

}  // namespace client
