// The update packs' background downloader: packs are registered as tasks keyed by their MD5,
// started in order and taken one at a time by one worker thread, which skips a pack already
// present and correct, downloads the others and checks each against its MD5. The main thread
// polls it for progress; the worker tells of each ended task through TaskEndEvent.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "update/DownloadTypes.h"

namespace client {

enum class DownloadTaskStatus : std::int32_t { Paused = 0, Waiting = 1, Downloading = 2, Finished = 3, Failed = 4 };

struct DownloadTaskStatusExtension {
  static bool CanStart(DownloadTaskStatus s) { return s == DownloadTaskStatus::Paused || s == DownloadTaskStatus::Failed; }
  static bool HasError(DownloadTaskStatus s) { return s == DownloadTaskStatus::Failed; }
  static bool CanPause(DownloadTaskStatus s) { return s == DownloadTaskStatus::Waiting || s == DownloadTaskStatus::Downloading; }
};

struct DownloadTaskInfo {
  std::string md5;
  std::string url;
  std::string hostName;
  std::string localPath;
  DownloadTaskStatus status = DownloadTaskStatus::Paused;
  std::int64_t totalSize = 0;
  std::int64_t finishedSize = 0;
};

struct DownloadTaskErrorInfo {
  DownloadTaskErrorCode errorCode = DownloadTaskErrorCode::Success;
  std::int32_t innerErrorCode = 0;  // the HTTP status of a refused answer
  std::string errorMessage;
  std::int32_t curlResult = 0;  // libcurl's own result (CURLE_*), 0 when the transfer itself ran
};

class DownloadMan {
 public:
  static constexpr int reqTimeOut = 12000;
  static constexpr std::int64_t lowSpeedLimit = 4096;

  struct TaskEndArgs {
    DownloadTaskInfo TaskInfo;
  };
  using TaskEndHandler = std::function<void(const TaskEndArgs&)>;

  explicit DownloadMan(std::string rootDir);
  ~DownloadMan();
  DownloadMan(const DownloadMan&) = delete;
  DownloadMan& operator=(const DownloadMan&) = delete;

  // `pinnedAddress`: the address resolved for the URL's host ("" looks it up). `listedSize`: the
  // size the version list gives the pack, the most the download may take (-1: `fileSize`).
  DownloadTaskInfo AddTask(const std::string& md5, const std::string& url, const std::string& hostName,
                           const std::string& localFileName, std::int64_t fileSize, const std::string& pinnedAddress = {},
                           std::int64_t listedSize = -1);
  bool StartTask(const std::string& md5);
  bool FindTask(const std::string& md5, DownloadTaskInfo& info) const;
  bool GetTaskErrorInfo(const std::string& md5, DownloadTaskErrorInfo& errorInfo) const;
  bool IsWorkerRunning() const;
  void WaitForWorkerEnd() const;
  void UpdateDownloadSpeedKBS(std::int64_t deltaSize, int ms);
  float GetDownloadSpeedKBS() const { return downloadSpeedKBS_; }
  // Handlers run on the worker thread; they may be added and removed from any thread.
  int AddTaskEndEvent(TaskEndHandler handler);
  void RemoveTaskEndEvent(int id);
  // Stops the worker after its current transfer, pauses what was waiting and forgets every task.
  void Dispose();

  // The file's MD5 as 32 lower-case digits and its length; "" and 0 when it cannot be read.
  static std::string CalcFileMd5AndSize(const std::string& filePath, std::int64_t& fileSize);
  static std::string CalcFileMd5(const std::string& filePath);
  // 0 when the digests are equal ignoring letter case.
  static int CompareMd5(const std::string& md5Left, const std::string& md5Right);

  // One-shot transfers into a file on the calling thread; the error's kind becomes the answer and
  // its message `errMsg`.
  static DownloadTaskErrorCode GetByUrl(const std::string& url, const std::string& hostName, const std::string& dest,
                                        int timeout, const DownloadCompleteHandler& callbackComplete,
                                        const DownloadProgressHandler& callbackProgress, std::string& errMsg,
                                        const std::string& pinnedAddress = {});
  static DownloadTaskErrorCode PostByUrl(const std::string& url, const std::string& hostName,
                                         const std::string& postData, const std::string& dest, int timeout,
                                         const DownloadCompleteHandler& callbackComplete,
                                         const DownloadProgressHandler& callbackProgress, std::string& errMsg,
                                         const std::string& pinnedAddress = {});

 private:
  struct Task {
    DownloadTaskInfo info;
    std::string pinnedAddress;
    std::int64_t maxBytes = -1;
    DownloadTaskErrorCode errorCode = DownloadTaskErrorCode::Success;
    std::int32_t innerErrorCode = 0;
    std::string errorMessage;
    std::int32_t curlResult = 0;
  };

  void WorkerLoop();
  bool WorkOnce();
  void RaiseTaskEnd(const DownloadTaskInfo& info);

  const std::string m_rootDir;
  mutable std::mutex m_lock;
  std::map<std::string, Task> m_taskMap;
  std::deque<std::string> m_taskQueue;
  std::thread m_worker;
  bool m_workerRegistered = false;
  bool m_stop = false;
  float downloadSpeedKBS_ = 0.0f;

  std::mutex handlersLock_;
  int nextHandler_ = 1;
  std::vector<std::pair<int, TaskEndHandler>> taskEnd_;
};

}  // namespace client
