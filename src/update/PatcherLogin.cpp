/*
 * Downloads the login-side files on worker threads and parses the lists they leave on disk. Start
 * marks a result record as running, takes the pinned address and queues RunJob, which waits its
 * turn at _CurrentThreadInfo, fetches, fills the record and clears its flag. The caller polls the
 * record and then calls the matching completion method to drop the worker. The server list and the
 * account list share one worker, so it goes away when both are idle.
 */
#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/NiloDebuger.h"
#include "update/Patcher.h"
#include "update/UpdateUtility.h"

namespace client {
namespace {

constexpr int kListTimeoutMs = 12000;

bool MakeParentDirs(const std::string& file) {
  const std::filesystem::path parent = std::filesystem::path(file).parent_path();
  if (parent.empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(parent, error);
  // create_directories returns false for a folder that already exists, so its answer is ignored;
  // the error code and this check decide.
  return !error && std::filesystem::is_directory(parent, error);
}

std::string LowerExtension(const std::string& file) {
  std::string extension = std::filesystem::path(file).extension().string();
  // tolower is undefined for negative values, hence the unsigned char parameter.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

bool ReadWhole(const std::string& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  // An empty file still counts as read: it gives an empty text and true.
  out << in.rdbuf();
  text = out.str();
  return true;
}

void RemoveFile(const std::string& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

}  // namespace

void Patcher::SetUpdateDir(const std::string& updateDir) {
  const std::filesystem::path patcher = std::filesystem::path(updateDir) / "patcher";
  strServerListJSON = (patcher / "ServerList.json").string();
  strServerListXML = (patcher / "ServerList.xml").string();
  strAccountRoleListJSON = (patcher / "AccountRoleList.json").string();
  strNoticePanelJSON = (patcher / "NoticePanel.json").string();
  strGameOldVerFile = (patcher / "config" / "game_ver.sw").string();
  strUpdateIncFile = (patcher / "temp" / "inc.sw").string();
  strInstallJournal = (patcher / "config" / "install.sw").string();
  // The closing slash matters, because the installer appends member names to this string directly.
  strStageDir = (patcher / "stage").string() + "/";
  // An empty directory stays empty, so paths built on it remain relative instead of starting at
  // the root.
  strLibDir = updateDir.empty() || updateDir.back() == '/' ? updateDir : updateDir + "/";
}

void Patcher::DownloadServerListFile(const std::string& url, const std::string& hostName, const std::string& jsonFile) {
  Start(_ServerListResult, _DynamicServerThread, url, hostName, jsonFile, kListTimeoutMs);
}

void Patcher::DownloadAccountListFile(const std::string& url, const std::string& hostName, const std::string& jsonFile) {
  Start(_AccoutRoleListResult, _DynamicServerThread, url, hostName, jsonFile, kListTimeoutMs);
}

void Patcher::DownloadFile(const std::string& url, const std::string& hostName, const std::string& jsonFile,
                           int timeoutMs) {
  Start(_DownloadFileResult, _DownloadFileThread, url, hostName, jsonFile, timeoutMs);
}

void Patcher::Start(ThreadInfo& info, std::unique_ptr<SingleThreadWorker>& worker, std::string url,
                    std::string hostName, std::string file, int timeout) {
  // A request made while the record is busy is dropped: the earlier job goes on with its own URL
  // and file.
  if (info.IsRunning()) return;
  if (!worker) worker = std::make_unique<SingleThreadWorker>();
  // Set before the job is queued, so a poll right after Start cannot take it for finished and stop
  // the worker.
  info.running_.store(true, std::memory_order_release);
  // The address is taken here, on the main thread that writes the pins: the job then reaches the
  // host phase 1 resolved, not whatever a fresh look-up answers.
  std::string pinned = PinnedAddress(hostName);
  // The strings move into the job because Start returns before it runs. The Patcher and the record
  // are merely referred to, so both must outlive it.
  worker->StartTask([this, &info, url = std::move(url), hostName = std::move(hostName), pinned = std::move(pinned),
                     file = std::move(file), timeout] { RunJob(info, url, hostName, pinned, file, timeout); });
}

void Patcher::RunJob(ThreadInfo& info, const std::string& url, const std::string& hostName,
                     const std::string& pinnedAddress, const std::string& file, int timeout) {
  // One login job transfers at a time; the others sleep at the gate holding nothing.
  for (ThreadInfo* expected = nullptr; !_CurrentThreadInfo.compare_exchange_weak(expected, &info); expected = nullptr) {
    // A failed exchange writes the current holder into expected; seeing its own record there means
    // this job already has the gate. A spurious failure just costs one more 10 ms sleep.
    if (expected == &info) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (const int hold = GateHoldMsForTest.load(); hold > 0) std::this_thread::sleep_for(std::chrono::milliseconds(hold));
  std::string errMsg;
  DownloadTaskErrorCode code = DownloadTaskErrorCode::Unknown;
  try {
    code = FetchFileByUrl(url, hostName, file, timeout, errMsg, pinnedAddress);
  } catch (const std::exception& error) {
    errMsg = error.what();
  }
  // The result goes in before the release store below, so a thread that acquires the cleared flag
  // also sees the code and text. ErrorCode tells the outcome; an empty text leaves ErrMsg as it
  // was.
  info.ErrorCode = code;
  if (!errMsg.empty()) info.ErrMsg = errMsg;
  info.running_.store(false, std::memory_order_release);
  _CurrentThreadInfo.store(nullptr, std::memory_order_release);
}

void Patcher::OnDynamicDownloadComplete() {
  // Either list may finish first. The call made while the other still transfers does nothing, and
  // the later one releases the shared worker.
  if (_DynamicServerThread && !_ServerListResult.IsRunning() && !_AccoutRoleListResult.IsRunning()) {
    _DynamicServerThread->Stop();
    _DynamicServerThread.reset();
  }
}

void Patcher::OnDownloadFileComplete() {
  if (_DownloadFileThread && !_DownloadFileResult.IsRunning()) {
    _DownloadFileThread->Stop();
    _DownloadFileThread.reset();
  }
}

void Patcher::StopWorkers() {
  // Unlike the completion methods, this does not ask whether the records are still running.
  for (auto* worker : {&_DynamicServerThread, &_DownloadFileThread}) {
    if (*worker) (*worker)->Stop();
    worker->reset();
  }
}

DownloadTaskErrorCode Patcher::FetchFileByUrl(const std::string& url, const std::string& hostName,
                                              const std::string& savedFile, int timeout, std::string& errMsg,
                                              const std::string& pinnedAddress) {
  if (!MakeParentDirs(savedFile)) NiloDebuger::LogErrorFormat("[FetchServerListFile] MakeDir {0} Failed!", savedFile);
  return UpdateUtility::GetByUrl(url, hostName, savedFile, timeout, {}, {}, errMsg, pinnedAddress);
}

DownloadTaskErrorCode Patcher::FetchByUrl(const std::string& url, const std::string& destFile, int timeout,
                                          std::string& errMsg) {
  if (!MakeParentDirs(destFile)) NiloDebuger::LogWarningFormat("[FetchByUrl] MakeDir {0} Failed!", destFile);
  // The old copy goes first, so a failed download cannot leave an earlier file that passes for the
  // new one.
  RemoveFile(destFile);
  return UpdateUtility::GetByUrl(url, UpdateUtility::GetHostName(url), destFile, timeout, {}, {}, errMsg);
}

std::string Patcher::GetUrlContentType(const std::string& url, int timeout) {
  return UpdateUtility::GetUrlContentType(url, UpdateUtility::GetHostName(url), timeout);
}

// Returns 0 when parsed, 502 when the file cannot be read, and 501 for a failed parse, an
// exception or a foreign extension. The extension is lowered first, so .XML and .xml choose the
// same parser.
int Patcher::ParseServerList(const std::string& serverListFile, std::vector<ServerInfo>& serverList) {
  std::string content;
  if (!ReadWhole(serverListFile, content)) return 502;
  try {
    const std::string extension = LowerExtension(serverListFile);
    bool parsed = false;
    if (extension == ".xml") {
      parsed = ServerInfo::ParseFromXmlString(content, serverList);
    } else if (extension == ".json") {
      parsed = ServerInfo::ParseFromJsonString(content, serverList);
    } else {
      // A file of another type is deleted, whereas one that fails to parse stays on disk.
      RemoveFile(serverListFile);
      return 501;
    }
    return parsed ? 0 : 501;
  } catch (const std::exception&) {
    return 501;
  }
}

// Works like ParseServerList, with 552 for an unreadable file and 551 for other failures, but
// accepts .json alone.
int Patcher::ParseRoleList(const std::string& account, const std::string& roleListFile,
                           std::vector<AccountRoleInfo>& roleList, std::vector<ServerInfo>& testServerList) {
  std::string content;
  if (!ReadWhole(roleListFile, content)) return 552;
  try {
    if (LowerExtension(roleListFile) != ".json") {
      RemoveFile(roleListFile);
      return 551;
    }
    return AccountRoleInfo::ParseFromJsonString(account, content, roleList, testServerList) ? 0 : 551;
  } catch (const std::exception& error) {
    NiloDebuger::LogErrorFormat("An Exception was raised when ParseRoleList, {0}", std::string(error.what()));
    return 551;
  }
}

}  // namespace client
