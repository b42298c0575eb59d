// The update engine. Here: its login-side part, which the login screens reach after the update
// through the start-up component: three background download jobs (the server lists, the
// account's roles, single files such as the notice) on two workers, a gate that lets one of them
// transfer at a time, and the readers of what they fetched. Each job publishes its record
// result-first and clears IsRunning last; the main thread polls the flag once per frame.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/SingleThreadWorker.h"
#include "engine/Routine.h"
#include "update/AccountRoleInfo.h"
#include "update/CUpdateInfo.h"
#include "update/TorvenVer.h"
#include "update/VersionMan.h"
#include "update/UpdateLog.h"
#include "update/UpdateRetCode.h"
#include "update/DownloadTypes.h"
#include "update/ServerInfo.h"
#include "update/OBBManager.h"
#include "update/PatcherScreen.h"

namespace client {

class SevenZReader;
class DownloadMan;

// What the engine needs to know of the running client; the flow driver fills it before Init.
struct PatcherHost {
  // Developers' runs: phase 1 fetches nothing and phase 2 installs nothing.
  bool SkipUpdate = false;
  // The application's own three-part version and the base resource version it ships with.
  std::string AppVersion = "0.0.0";
  std::string PackagedBaseVersion = "0.0.0.0";
  // Reads the fetched "ServerConfig.xml" and applies its other settings: the two service URLs
  // and the two store pages. Unset means the file cannot be read.
  std::function<bool(const std::string& file, std::string& dynamicServerUrl, std::string& dynamicAccountServerUrl,
                     std::string& androidUrl, std::string& iosUrl)>
      ReadServerConfigFile;
  // Free bytes where updates are written; 0 when unknown.
  std::function<std::int64_t()> FreeDiskSpace;
  // One look-up of a host: its addresses in order, or an error text that ends the tries. Unset
  // uses the system resolver.
  std::function<std::vector<std::string>(const std::string& host, std::string& error)> Resolve;
  // Seconds of a clock that follows the wall, for pacing the tries of a refused pack. Unset uses
  // the steady clock; the frame clock will not do, since a fixed-step run races ahead of the wall.
  std::function<double()> Clock;
  // The expansion-file folder ("" when the device has none), the package identifier and the
  // version code that name the files.
  std::string ObbDir;
  std::string PackageIdentifier;
  std::int64_t VersionCode = 0;
};

class Patcher : public Singleton<Patcher> {
 public:
  // The record of one background job: its worker writes the result fields, then clears the flag.
  class JobRecord {
   public:
    // Acquire: the result fields are complete once this reads false after a start.
    bool IsRunning() const { return running_.load(std::memory_order_acquire); }

   private:
    friend class Patcher;
    std::atomic<bool> running_{false};
  };
  class ThreadInfo : public JobRecord {
   public:
    DownloadTaskErrorCode ErrorCode = DownloadTaskErrorCode::Success;
    // The last non-empty error text; a later success leaves it.
    std::string ErrMsg;
  };
  class ExtractPackThreadInfo : public JobRecord {
   public:
    // The member's bytes, owned by the reader; null when the extraction failed.
    const std::uint8_t* Pointer = nullptr;
    std::int64_t DataSize = 0;
  };
  class CalcMd5ThreadInfo : public JobRecord {
   public:
    std::string Md5;
  };
  class UncompressToSepFileThreadInfo : public JobRecord {
   public:
    bool RetFlag = false;
  };
  class OBBUnpackToFileThreadInfo : public JobRecord {
   public:
    // 0 nothing copied, 1 from the main expansion file, 2 from the patch file.
    std::int32_t RetFlag = 0;
  };

  // The install's background jobs. A launch while the same kind still runs starts nothing and
  // answers the running record; the caller polls IsRunning once per frame, then completes.
  // The reader and the bytes must outlive the job.
  const ExtractPackThreadInfo& ExtractFileFrom7zReader(SevenZReader* reader, std::int32_t iFile);
  const CalcMd5ThreadInfo& CalcFileMd5(const std::string& fileName);
  const CalcMd5ThreadInfo& CalcMemMd5(const void* pData, std::int64_t dataSize);
  const UncompressToSepFileThreadInfo& UncompressToSepFile(const std::string& filename, const void* pData,
                                                           std::int64_t dataSize);
  // Copies the pack strDownloadUPackName out of the expansion files into strDownloadPath.
  const OBBUnpackToFileThreadInfo& OBBUnpackToFile();
  void OnOBBUnpackToFileComplete();
  void OnExtractFileComplete();
  void OnCalcMd5Complete();
  void OnUncompressToSepFileComplete();

  // Lays out the four login files below the update directory.
  void SetUpdateDir(const std::string& updateDir);

  void DownloadServerListFile(const std::string& url, const std::string& hostName, const std::string& jsonFile);
  void DownloadAccountListFile(const std::string& url, const std::string& hostName, const std::string& jsonFile);
  void DownloadFile(const std::string& url, const std::string& hostName, const std::string& jsonFile, int timeoutMs);
  // Stop and drop a worker once its jobs are idle.
  void OnDynamicDownloadComplete();
  void OnDownloadFileComplete();
  // Lets the running jobs end and drops both workers (at quit).
  void StopWorkers();

  const ThreadInfo& ServerListResult() const { return _ServerListResult; }
  const ThreadInfo& AccoutRoleListResult() const { return _AccoutRoleListResult; }
  const ThreadInfo& DownloadFileResult() const { return _DownloadFileResult; }

  // `pinnedAddress`: the address phase 1 resolved for `hostName` ("" looks the host up).
  static DownloadTaskErrorCode FetchFileByUrl(const std::string& url, const std::string& hostName,
                                              const std::string& savedFile, int timeout, std::string& errMsg,
                                              const std::string& pinnedAddress = {});
  static DownloadTaskErrorCode FetchByUrl(const std::string& url, const std::string& destFile, int timeout,
                                          std::string& errMsg);
  static std::string GetUrlContentType(const std::string& url, int timeout);
  // 0, or 502 (no file) and 501 (not a list: a wrong extension also deletes the file).
  static int ParseServerList(const std::string& serverListFile, std::vector<ServerInfo>& serverList);
  // 0, or 552 (no file) and 551.
  static int ParseRoleList(const std::string& account, const std::string& roleListFile,
                           std::vector<AccountRoleInfo>& roleList, std::vector<ServerInfo>& testServerList);

  // The login-side service addresses (phase 1 fills them from "ServerConfig.xml") and their hosts.
  std::string strDynamicServerDir, strDynamicServerHostName;
  std::string strDynamicAccountRoleDir, strDynamicAccountRoleHostName;
  std::string strClientServerDir, strClientServerHostName;
  // The login files.
  std::string strServerListJSON, strServerListXML, strAccountRoleListJSON, strNoticePanelJSON;

  // The update screen's record of the run (UpdateInfoUtil writes it).
  CUpdateInfo UpdateInfo;

  // The local version record "patcher/config/game_ver.sw": the installed and the base version,
  // one five-part line each. It is replaced whole (written aside, synced, renamed), so a kill
  // leaves the old record or the new one, never a cut one.
  bool GetLocalVersion(TORVEN_VER& current, TORVEN_VER& base) const;
  UpdateRetCode SetLocalVersion(const TORVEN_VER& current, const TORVEN_VER& base) const;
  // Creates the record as (ver, ver) when forced or missing, else takes its base version; false
  // when the record cannot be read or written.
  bool SetFirstVersion(const TORVEN_VER& ver, bool bForceWrite);
  bool SetFirstVersion(const std::string& ver, bool bForceWrite);
  const TORVEN_VER& BaseVersion() const { return m_baseVer; }
  // Any user information of a URL in the line ("https://user:secret@host/") is left out.
  void LogString(const std::string& msg);
  UpdateLog& Log() { return m_UpdateLog; }
  std::string strGameOldVerFile;

  // Throws every installed update away: the update directory is moved aside, a fresh one gets
  // the record (base, base), then the aside copy is deleted. False (and a logged line) when the
  // old directory cannot be moved, so no stale update runs under a base record.
  bool CleanAllUpdatesReturnToBase(const TORVEN_VER& baseVer);
  bool CleanAllUpdatesReturnToBase(const std::string& baseVer);
  // A copy a killed clean left aside; start-up removes it before anything reads the directory.
  void DeleteLeftoverCleanCopy() const;
  // Deletes every file of "patcher/temp/".
  bool CleanPatcherTmpDir();
  UpdateRetCode InitPackages();
  UpdateRetCode ReleasePackages();
  // The update directory ('/'-terminated), as SetUpdateDir set it.
  std::string strLibDir;

  // ---- Set-up and the three phases ----
  PatcherHost Host;
  // Lays out every file below the given folders, opens the log and the packs, and brings back a
  // consistent install if the last run was killed inside one.
  engine::Routine Init(std::string baseDir, std::string docDir, std::string libDir, std::string tmpDir,
                       std::string updateServerDir1, std::string updateServerDir2, std::string updateServerDir3,
                       std::string clientServerDir);
  // Servers and versions: 0, or 1, 303, 405, 406, 407, 408 or 901.
  static engine::Routine UpdatePhase1(UpdateRetCode* result);
  // Packs up to the latest version: 0, or 106, 406, 902, or a pack's failure.
  static engine::Routine UpdatePhase2(UpdateRetCode* result);
  static engine::Routine UpdatePhase3(UpdateRetCode* result);
  // One pack, m_PackFileVer, reused from disk or downloaded, then installed.
  engine::Routine UpdateAuto(TORVEN_VER verBegin, TORVEN_VER verLatest, UpdateRetCode* result);
  // One download of a pack from one server (leaves `result` alone when it succeeds).
  static engine::Routine FetchPackByUrl(DownloadMan& downloadMan, std::string urlDir, std::string hostName,
                                        std::string downloadPackName, std::string strMd5, UpdateRetCode* result);
  UpdateRetCode FindVersionPair();
  UpdateRetCode CheckDiskFreeSpace(std::int64_t size) const;
  UpdateRetCode TryGetLatestVersionFromServer();
  void UpdateExit();

  // Address pre-resolution: the first IPv4 or IPv6 address of the host (IPv6 in brackets) is
  // pinned for every later transfer to it; the URL and its host name stay as they are.
  bool DNSResolving(int nTryTimes, const std::string& strHostName, std::string& err);
  void DoDNSResolving();
  // The address pinned for a host, "" when none.
  std::string PinnedAddress(const std::string& host) const;
  // `url` as it is reached: its host replaced by the address pinned for it, unchanged when none
  // is pinned (the host is an address already, or its look-up failed).
  std::string AddressedUrl(const std::string& url, const std::string& host) const;
  DownloadTaskErrorCode FetchFileFromServer(const std::string& url, const std::string& hostName,
                                            const std::string& savedFile, int timeout, std::string& errMsg);

  std::string strBaseDir, strDocDir, strTmpDir, strLibPatcherTmpDir;
  std::string strUpdateServerDir1, strUpdateServerHostName1;
  std::string strUpdateServerDir2, strUpdateServerHostName2;
  std::string strUpdateServerDir3, strUpdateServerHostName3;
  std::string strAndroidUrl, strIOSUrl;
  std::string strServerConfigFile, strGameNewVerFile, strDownloadPath, strDownloadUPackName, strLocalPackFileName,
      strErrorLog;
  // Set by the download manager's worker when a pack's task ends.
  std::atomic<bool> IsDownloadDone{false};

  // ---- Installing one downloaded pack ----
  // A pack installs as one step: separate files are staged below "patcher/stage/", new pack
  // entries stay uncommitted, and only when every member is verified does the journal
  // "patcher/config/install.sw" name the target and the members. Then the pack entries are
  // committed, the staged files renamed into place, the record written and the journal deleted.
  // A kill anywhere leaves either the old install or, through RecoverInterruptedInstall, the new.
  //
  // The routines hand back their code through `result` and end right after writing it.
  // UpdateFileFromPack: 0, 106, 401, 409 or 104. DoUpdateFrom7z: 0, 104 or 106.
  engine::Routine UpdateFileFromPack(std::string strPackFile, TORVEN_VER verBegin, TORVEN_VER verLatest,
                                     UpdateRetCode* result);
  engine::Routine DoUpdateFrom7z(std::string strPack, TORVEN_VER verBegin, TORVEN_VER verLatest,
                                 UpdateRetCode* result);
  // Finishes an install whose pack entries were committed before a kill, or throws away one that
  // was not; runs before anything reads the update directory. Needs the packs opened.
  void RecoverInterruptedInstall();
  std::int64_t VersionManCalcSize(const TORVEN_VER& from, const TORVEN_VER& to) const {
    return m_VersionMan.CalcSize(from, to);
  }
  std::int64_t VersionManCalcSizeWithOBB(const TORVEN_VER& from, const TORVEN_VER& to) const;

  OBBManager m_OBBManager;
  TORVEN_VER m_CurrentVersion;
  TORVEN_VER m_currentNewVer;
  VER_PAIR m_PackFileVer;
  VersionMan m_VersionMan;
  std::string strUpdateIncFile, strInstallJournal, strStageDir;
  // The install counter of the update screen: member `InstallIndex` of `InstallCount`; -1 hides
  // the install percentage.
  std::int32_t InstallIndex = 0, InstallCount = 0;
  // Moves the install counter and shows it on the screen.
  void SetInstallIndex(std::int32_t index) {
    InstallIndex = index;
    if (Screen != nullptr) Screen->SetInstallProgress(InstallIndex, InstallCount);
  }
  // Where the pack routines report their progress; null reports nothing.
  PatcherScreen* Screen = nullptr;

  // Tests hold a job back at the gate to show that the other waits.
  static inline std::atomic<int> GateHoldMsForTest{0};

 private:
  void Start(ThreadInfo& info, std::unique_ptr<SingleThreadWorker>& worker, std::string url, std::string hostName,
             std::string file, int timeout);
  void RunJob(ThreadInfo& info, const std::string& url, const std::string& hostName, const std::string& pinnedAddress,
              const std::string& file, int timeout);

  ThreadInfo _ServerListResult, _AccoutRoleListResult, _DownloadFileResult;
  TORVEN_VER m_baseVer;
  UpdateLog m_UpdateLog;
  std::unique_ptr<SingleThreadWorker> _DynamicServerThread, _DownloadFileThread;
  template <class Record, class Work>
  const Record& LaunchJob(Record& record, std::unique_ptr<SingleThreadWorker>& worker, Work work);
  static void CompleteJob(const JobRecord& record, std::unique_ptr<SingleThreadWorker>& worker);
  ExtractPackThreadInfo _ExtractPackThreadInfo;
  CalcMd5ThreadInfo _CalcMd5ThreadInfo;
  UncompressToSepFileThreadInfo _UncompressToSepFileThreadInfo;
  OBBUnpackToFileThreadInfo _OBBUnpackToFileThreadInfo;
  // Declared after the records so that a worker still running stops before they go.
  std::unique_ptr<SingleThreadWorker> _ExtractThread, _Md5Thread, _SepFileThread, _OBBUnpackThread;
  std::atomic<ThreadInfo*> _CurrentThreadInfo{nullptr};
  std::map<std::string, std::string> m_PinnedAddresses;
  // Set when a server URL is not https: phase 1 then refuses to fetch.
  std::string m_RefusedServerUrl;
};

}  // namespace client
