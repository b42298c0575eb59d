/*
 * Runs a queue of file downloads on a background thread and checks each file against its MD5,
 * which is also the task's key. AddTask stores a paused task, StartTask queues it and launches a
 * worker if none is registered, and WorkOnce takes one task at a time through transfer, digest
 * check and end event. m_lock guards the task map, the queue and the worker flags; it is not held
 * across a transfer or a task-end handler, so callers and the worker use copies of task state. The
 * one-shot calls bypass the queue and run a transfer within the call.
 */
#include "update/DownloadMan.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>

#include <nettle/md5.h>

#include "core/NiloDebuger.h"
#include "core/Util.h"
#include "update/FileDownloaderEx.h"
#include "update/TransferError.h"

namespace client {
namespace {

void RemoveFile(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

// The MD5 of a pack taken beside its transfer: chunks are handed over as they are written and
// digested on a thread of their own, so the digest costs the transfer no time of its own. At most
// a few megabytes wait; a faster network waits for the digest rather than growing the queue.
class ChunkDigest {
 public:
  ChunkDigest() {
    md5_init(&context_);
    thread_ = std::thread([this] { Run(); });
  }
  ~ChunkDigest() { Finish(); }

  // Copies the chunk, so the caller may reuse its buffer on return, and blocks while 128 chunks
  // wait. It must not be called after Finish: the thread has ended, so nothing would be digested,
  // and once the queue filled up the call would never return.
  void Feed(const char* data, std::size_t size) {
    std::unique_lock lock(lock_);
    room_.wait(lock, [this] { return queue_.size() < kMaxQueued; });
    queue_.emplace_back(data, size);
    bytes_ += static_cast<std::int64_t>(size);
    ready_.notify_one();
  }

  // The digest of everything fed, as 32 lower-case digits, and how many bytes that was.
  std::string Finish(std::int64_t* bytes = nullptr) {
    {
      std::lock_guard lock(lock_);
      done_ = true;
      ready_.notify_one();
    }
    // The join completes hex_ before it is read. bytes_ is read without the lock, so feeding and
    // finishing belong on one thread. A second call, such as the destructor's, finds nothing to
    // join and returns the same digest.
    if (thread_.joinable()) thread_.join();
    if (bytes != nullptr) *bytes = bytes_;
    return hex_;
  }

 private:
  // Counts chunks, not bytes: with 16 KiB chunks, 128 of them hold 2 MiB.
  static constexpr std::size_t kMaxQueued = 128;

  void Run() {
    while (true) {
      std::string chunk;
      {
        std::unique_lock lock(lock_);
        ready_.wait(lock, [this] { return done_ || !queue_.empty(); });
        // Tests the queue rather than done_, so chunks still waiting when Finish is called are
        // digested before the loop ends.
        if (queue_.empty()) break;
        chunk = std::move(queue_.front());
        queue_.pop_front();
        room_.notify_one();
      }
      md5_update(&context_, chunk.size(), reinterpret_cast<const std::uint8_t*>(chunk.data()));
    }
    hex_ = HexDigest(context_);
  }

  static std::string HexDigest(md5_ctx& context) {
    std::uint8_t bytes[MD5_DIGEST_SIZE];
    md5_digest(&context, MD5_DIGEST_SIZE, bytes);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : bytes) {
      // High half first: 0x3f becomes "3f", and 16 bytes give 32 digits.
      text += kHex[byte >> 4];
      text += kHex[byte & 15];
    }
    return text;
  }

  md5_ctx context_;
  std::mutex lock_;
  std::condition_variable ready_, room_;
  std::deque<std::string> queue_;
  std::int64_t bytes_ = 0;
  bool done_ = false;
  std::string hex_;
  std::thread thread_;
};

// One transfer of its own for a one-shot call: the caller's handlers attached, the error's kind
// turned into the answer and its message into `errMsg`.
template <class Action>
DownloadTaskErrorCode RunOneShot(const DownloadCompleteHandler& callbackComplete,
                                 const DownloadProgressHandler& callbackProgress, const std::string& pinnedAddress,
                                 std::string& errMsg, Action&& action) {
  errMsg.clear();
  try {
    FileDownloaderEx downloader;
    downloader.SetPinnedAddress(pinnedAddress);
    if (callbackComplete) downloader.AddDownloadComplete(callbackComplete);
    if (callbackProgress) downloader.AddProgressChanged(callbackProgress);
    action(downloader);
    return DownloadTaskErrorCode::Success;
  } catch (const TransferError& error) {
    errMsg = error.what();
    return error.Code();
  } catch (const std::exception& error) {
    errMsg = error.what();
    return DownloadTaskErrorCode::Unknown;
  }
}

}  // namespace

DownloadMan::DownloadMan(std::string rootDir) : m_rootDir(std::move(rootDir)) {}

DownloadMan::~DownloadMan() { Dispose(); }

DownloadTaskInfo DownloadMan::AddTask(const std::string& md5, const std::string& url, const std::string& hostName,
                                      const std::string& localFileName, std::int64_t fileSize,
                                      const std::string& pinnedAddress, std::int64_t listedSize) {
  std::lock_guard lock(m_lock);
  // The first task under a digest wins: a second call with the same md5 returns the stored info
  // and ignores its other arguments.
  if (const auto found = m_taskMap.find(md5); found != m_taskMap.end()) return found->second.info;
  Task task;
  task.info = {md5, url, hostName, (std::filesystem::path(m_rootDir) / localFileName).string(), DownloadTaskStatus::Paused,
               fileSize, 0};
  task.pinnedAddress = pinnedAddress;
  // A listed size of 0 or more sets the byte limit, otherwise fileSize does: listedSize -1 with
  // fileSize 5000 gives 5000. If both are negative, the downloader falls back to the size its
  // probe reports.
  task.maxBytes = listedSize >= 0 ? listedSize : fileSize;
  return m_taskMap.emplace(md5, std::move(task)).first->second.info;
}

bool DownloadMan::StartTask(const std::string& md5) {
  std::thread ended;
  {
    std::lock_guard lock(m_lock);
    const auto found = m_taskMap.find(md5);
    if (found == m_taskMap.end() || !DownloadTaskStatusExtension::CanStart(found->second.info.status)) return false;
    if (std::find(m_taskQueue.begin(), m_taskQueue.end(), md5) == m_taskQueue.end()) m_taskQueue.push_back(md5);
    found->second.info.status = DownloadTaskStatus::Waiting;
    // Registration, not joinability, says whether a worker will still look at the queue. WorkOnce
    // clears it under m_lock together with its decision to end, so a task queued here is either
    // seen by the running worker or starts a new one.
    if (!m_workerRegistered) {
      // A worker that cleared its slot has nothing left to do but return; it is joined below.
      ended = std::move(m_worker);
      m_stop = false;
      m_workerRegistered = true;
      // The old handle was moved out above because assigning over a joinable std::thread
      // terminates the process.
      m_worker = std::thread([this] { WorkerLoop(); });
    }
  }
  if (ended.joinable()) ended.join();
  return true;
}

bool DownloadMan::FindTask(const std::string& md5, DownloadTaskInfo& info) const {
  std::lock_guard lock(m_lock);
  const auto found = m_taskMap.find(md5);
  if (found == m_taskMap.end()) return false;
  info = found->second.info;
  return true;
}

bool DownloadMan::GetTaskErrorInfo(const std::string& md5, DownloadTaskErrorInfo& errorInfo) const {
  std::lock_guard lock(m_lock);
  errorInfo = {};
  const auto found = m_taskMap.find(md5);
  if (found == m_taskMap.end() || !DownloadTaskStatusExtension::HasError(found->second.info.status)) return false;
  errorInfo = {found->second.errorCode, found->second.innerErrorCode, found->second.errorMessage,
               found->second.curlResult};
  return true;
}

bool DownloadMan::IsWorkerRunning() const {
  std::lock_guard lock(m_lock);
  // A worker clears its registration in the locked section in which it decides to end.
  return m_workerRegistered;
}

// Polls once per millisecond until the registration is cleared. Called from a task-end handler it
// would never return, since the worker runs handlers while still registered.
void DownloadMan::WaitForWorkerEnd() const {
  while (true) {
    {
      std::lock_guard lock(m_lock);
      if (!m_workerRegistered) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void DownloadMan::UpdateDownloadSpeedKBS(std::int64_t deltaSize, int ms) {
  if (deltaSize > 0 && ms > 0) {
    downloadSpeedKBS_ = static_cast<float>(deltaSize) * (1.0f / 1024.0f) / static_cast<float>(ms) * 1024.0f;
  } else {
    downloadSpeedKBS_ = 0.0f;
  }
}

int DownloadMan::AddTaskEndEvent(TaskEndHandler handler) {
  std::lock_guard lock(handlersLock_);
  taskEnd_.emplace_back(nextHandler_, std::move(handler));
  return nextHandler_++;
}

void DownloadMan::RemoveTaskEndEvent(int id) {
  std::lock_guard lock(handlersLock_);
  std::erase_if(taskEnd_, [id](const auto& entry) { return entry.first == id; });
}

void DownloadMan::RaiseTaskEnd(const DownloadTaskInfo& info) {
  std::vector<TaskEndHandler> handlers;
  {
    std::lock_guard lock(handlersLock_);
    // Handlers are copied out and called without the lock, so one may add or remove handlers. A
    // removed one can still run once from a copy already taken.
    for (const auto& [id, handler] : taskEnd_) handlers.push_back(handler);
  }
  const TaskEndArgs args{info};
  for (const auto& handler : handlers) handler(args);
}

// Joins the worker, so it must not be called from a task-end handler, which runs on that very
// thread. A repeated call, such as the destructor's after an explicit one, finds no thread to join
// and empty containers.
void DownloadMan::Dispose() {
  std::thread worker;
  {
    std::lock_guard lock(m_lock);
    m_stop = true;
    // The handle is taken under the lock but joined outside it, because the worker needs m_lock to
    // finish its task and see m_stop.
    worker = std::move(m_worker);
  }
  // The running transfer ends by itself (completion or the low-speed abort); the worker then
  // finds the stop flag and clears its slot.
  if (worker.joinable()) worker.join();
  std::lock_guard lock(m_lock);
  m_workerRegistered = false;
  m_taskQueue.clear();
  for (auto& [md5, task] : m_taskMap) {
    if (DownloadTaskStatusExtension::CanPause(task.info.status)) task.info.status = DownloadTaskStatus::Paused;
  }
  m_taskMap.clear();
}

void DownloadMan::WorkerLoop() {
  try {
    while (WorkOnce()) {
    }
  } catch (const std::exception& error) {
    NiloDebuger::LogErrorFormat("DownloadMan worker ended: {0}", std::string(error.what()));
    std::lock_guard lock(m_lock);
    // WorkOnce clears the flag itself on a normal end. After an exception it has to happen here,
    // or WaitForWorkerEnd would wait forever and StartTask would not launch a new worker.
    m_workerRegistered = false;
  }
}

// Returns false only when the worker should end. A failed, mismatched or cancelled task still
// returns true, so that the next one gets its turn.
bool DownloadMan::WorkOnce() {
  DownloadTaskInfo info;
  std::string pinnedAddress;
  std::int64_t maxBytes = -1;
  {
    std::lock_guard lock(m_lock);
    if (m_stop || m_taskQueue.empty()) {
      m_workerRegistered = false;
      return false;
    }
    const std::string md5 = m_taskQueue.front();
    m_taskQueue.pop_front();
    Task& task = m_taskMap.at(md5);
    task.info.status = DownloadTaskStatus::Downloading;
    info = task.info;
    pinnedAddress = task.pinnedAddress;
    maxBytes = task.maxBytes;
  }
  // Looks the task up again on each use, as no lock is held between the steps, and copies the
  // changed state back into info, which is what RaiseTaskEnd later reports.
  auto withTask = [this, &info](auto&& change) {
    std::lock_guard lock(m_lock);
    if (const auto found = m_taskMap.find(info.md5); found != m_taskMap.end()) {
      change(found->second);
      info = found->second.info;
    }
  };

  // A file without a fingerprint beside it is taken as complete and hashed: a match finishes the
  // task without a request, a mismatch deletes the file.
  if (Exists(info.localPath) && !FileDownloaderEx::IsFileInProgress(info.localPath)) {
    std::int64_t size = 0;
    if (CompareMd5(CalcFileMd5AndSize(info.localPath, size), info.md5) == 0) {
      withTask([size](Task& task) {
        task.info.status = DownloadTaskStatus::Finished;
        task.info.totalSize = task.info.finishedSize = size;
      });
      RaiseTaskEnd(info);
      return true;
    }
    RemoveFile(info.localPath);
  }

  FileDownloaderEx downloader;
  downloader.SetPinnedAddress(pinnedAddress);
  downloader.SetMaxBytes(maxBytes);
  bool canceled = false;
  // Runs inside Download. A task that is gone, or whose status is no longer Waiting or
  // Downloading, stops its transfer here; the local flag then lets WorkOnce return without an
  // event or a status change.
  downloader.AddProgressChanged([this, &info, &canceled](FileDownloaderEx& sender, const DownloadEventArgs& args) {
    std::lock_guard lock(m_lock);
    const auto found = m_taskMap.find(info.md5);
    if (found == m_taskMap.end() || (found->second.info.status != DownloadTaskStatus::Waiting &&
                                     found->second.info.status != DownloadTaskStatus::Downloading)) {
      sender.Cancel();
      canceled = true;
      return;
    }
    found->second.info.totalSize = args.TotalFileSize();
    found->second.info.finishedSize = args.CurrentFileSize();
  });
  downloader.AddDownloadComplete([](FileDownloaderEx&) {});
  // The destination always starts empty, so the chunks in order are the whole file.
  ChunkDigest digest;
  downloader.SetChunkObserver([&digest](const char* data, std::size_t size) { digest.Feed(data, size); });

  try {
    std::error_code ignored;
    std::filesystem::create_directories(m_rootDir, ignored);
    downloader.Download(info.url, info.hostName, info.localPath, reqTimeOut, lowSpeedLimit);
    if (canceled) return true;
    std::error_code sizeError;
    const auto onDisk = std::filesystem::file_size(info.localPath, sizeError);
    // -1 cannot equal the digested count, so a file whose size cannot be read goes to
    // CalcFileMd5AndSize, which also sets size anew.
    std::int64_t size = sizeError ? -1 : static_cast<std::int64_t>(onDisk);
    std::int64_t digested = 0;
    const std::string arrived = digest.Finish(&digested);
    // A file that is not exactly what arrived is digested from the disk.
    const std::string md5 = size == digested ? arrived : CalcFileMd5AndSize(info.localPath, size);
    if (CompareMd5(md5, info.md5) != 0) {
      RemoveFile(info.localPath);
      withTask([](Task& task) {
        task.info.status = DownloadTaskStatus::Failed;
        task.errorCode = DownloadTaskErrorCode::Md5Dismatch;
        task.innerErrorCode = 0;
        task.curlResult = 0;
        task.errorMessage = DownloadTaskErrorCodeName(DownloadTaskErrorCode::Md5Dismatch);
      });
    } else {
      withTask([size](Task& task) {
        task.info.status = DownloadTaskStatus::Finished;
        task.info.totalSize = task.info.finishedSize = size;
      });
    }
  } catch (const std::exception& error) {
    // Stopping the transfer can itself surface as an exception, which is not to be recorded as a
    // failure.
    if (canceled) return true;
    const auto* transfer = dynamic_cast<const TransferError*>(&error);
    const DownloadTaskErrorCode code = transfer != nullptr ? transfer->Code() : DownloadTaskErrorCode::Unknown;
    // The inner code takes the status only from Network errors; a disk error, for example, leaves
    // 0 there.
    const int inner = transfer != nullptr && transfer->Kind() == TransferErrorKind::Network ? transfer->Status() : 0;
    const std::string message = error.what();
    withTask([&](Task& task) {
      task.info.status = DownloadTaskStatus::Failed;
      task.errorCode = code;
      task.innerErrorCode = inner;
      task.errorMessage = message;
      task.curlResult = transfer != nullptr ? transfer->CurlResult() : 0;
    });
  }
  // Called unlocked and with the final copy of the task, so a handler can call FindTask or
  // StartTask without a deadlock.
  RaiseTaskEnd(info);
  return true;
}

std::string DownloadMan::CalcFileMd5AndSize(const std::string& filePath, std::int64_t& fileSize) {
  fileSize = 0;
  try {
    const std::string digest = Util::md5file(filePath);
    // A digest of "0" counts as a failure. Each failing path returns an empty string and leaves
    // fileSize at 0, which matches no non-empty MD5.
    if (digest == "0") return {};
    std::error_code error;
    const auto size = std::filesystem::file_size(filePath, error);
    if (error) return {};
    fileSize = static_cast<std::int64_t>(size);
    return digest;
  } catch (const std::exception&) {
    return {};
  }
}

std::string DownloadMan::CalcFileMd5(const std::string& filePath) {
  std::int64_t ignored = 0;
  return CalcFileMd5AndSize(filePath, ignored);
}

// Returns 0 for equal and 1 for different, with no ordering. Letter case is ignored and lengths
// must agree: "AB12" and "ab12" give 0, "ab1" and "ab12" give 1.
int DownloadMan::CompareMd5(const std::string& md5Left, const std::string& md5Right) {
  const bool equal = std::equal(md5Left.begin(), md5Left.end(), md5Right.begin(), md5Right.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
  return equal ? 0 : 1;
}

DownloadTaskErrorCode DownloadMan::GetByUrl(const std::string& url, const std::string& hostName, const std::string& dest,
                                            int timeout, const DownloadCompleteHandler& callbackComplete,
                                            const DownloadProgressHandler& callbackProgress, std::string& errMsg,
                                            const std::string& pinnedAddress) {
  // The low-speed limit of 0 selects the one-shot limits in FileDownloaderEx.
  return RunOneShot(callbackComplete, callbackProgress, pinnedAddress, errMsg,
                    [&](FileDownloaderEx& downloader) { downloader.Download(url, hostName, dest, timeout, 0); });
}

DownloadTaskErrorCode DownloadMan::PostByUrl(const std::string& url, const std::string& hostName,
                                             const std::string& postData, const std::string& dest, int timeout,
                                             const DownloadCompleteHandler& callbackComplete,
                                             const DownloadProgressHandler& callbackProgress, std::string& errMsg,
                                             const std::string& pinnedAddress) {
  return RunOneShot(callbackComplete, callbackProgress, pinnedAddress, errMsg,
                    [&](FileDownloaderEx& downloader) { downloader.Post(url, postData, hostName, dest, timeout); });
}

}  // namespace client
