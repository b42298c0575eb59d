/*
 * Drives the update as routines that yield to the frame loop. Init sets the paths and settles an
 * interrupted install, UpdatePhase1 learns the server's and the local version, and UpdatePhase2
 * applies one pack after another until the local version reaches the latest. For each pack
 * UpdateAuto runs ObtainPack and then InstallPack. Blocking network work runs on other threads
 * while the routine polls. The steps share m_VersionMan, m_CurrentVersion and m_PackFileVer, and
 * hand their outcome back through a result pointer.
 */
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "JobWait.h"
#include "core/NiloText.h"
#include "engine/Engine.h"
#include "luadll/LuaDLL.h"
#include "update/DownloadMan.h"
#include "update/FileOperate.h"
#include "update/PackFunc.h"
#include "update/Patcher.h"
#include "update/UpdateInfoUtil.h"
#include "update/UpdateUtility.h"

namespace client {
namespace {

namespace fs = std::filesystem;

// 100 MiB (100 x 1024 x 1024), which UpdatePhase2 demands on top of the size of the packs still to
// come.
constexpr std::int64_t kDiskReserve = 104857600;
constexpr int kPackSizeProbeMs = 12000;
constexpr int kNetRetries = 10;
// However errors mix, one pack run never starts more downloads than this.
constexpr int kMaxDownloadAttempts = 12;
constexpr double kRetryGapSeconds = 6.0;
// On the wall, the gap before each retry doubles from the frame clock's six seconds up to this, so
// a server that keeps refusing is asked ten times in about four minutes rather than at once.
constexpr double kRetryGapCapSeconds = 30.0;

std::string StateText(UPDATE_STATE state) { return UpdateInfoUtil::GetStateString(state).value_or(std::string()); }

// An empty path stays empty, which is how later steps recognise a server that is not configured; a
// bare slash would hide that.
std::string NormalizeDir(std::string dir) {
  std::replace(dir.begin(), dir.end(), '\\', '/');
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  return dir;
}

double Now() {
  const engine::Engine* e = engine::Engine::Current();
  return e != nullptr ? e->GetTime().GameTimeExact() : 0.0;
}

double RetryGapSeconds(int retry) {
  // Retries 1, 2 and 3 wait 6, 12 and 24 seconds. The fourth doubles to 48 and is cut to 30, as
  // are the later ones, so ten retries add up to 252 seconds.
  double gap = kRetryGapSeconds;
  for (int i = 1; i < retry && gap < kRetryGapCapSeconds; ++i) gap *= 2.0;
  return std::min(gap, kRetryGapCapSeconds);
}

std::int64_t TickMs() {
  // The steady clock never runs backwards, so the elapsed times taken from it for the download
  // speed cannot be negative.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The text with the user information of every URL in it dropped.
std::string ForLog(const std::string& text) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t scheme = text.find("://"); scheme != std::string::npos; scheme = text.find("://", from)) {
    const std::size_t start = scheme + 3;
    const std::size_t end = text.find_first_of("/?#\"' \t\r\n", start);
    // Searching backwards finds the last @ of the authority, so a password that itself contains an
    // @ is dropped whole. An @ further on in the path lies past the end and is not considered.
    const std::size_t at = text.rfind('@', end == std::string::npos ? std::string::npos : end - 1);
    out += text.substr(from, start - from);
    // Copying resumes after the @, or right after the double slash when there is none. Both lie
    // beyond this match, so the loop moves on to the next URL.
    from = at != std::string::npos && at >= start && (end == std::string::npos || at < end) ? at + 1 : start;
  }
  return out + text.substr(from);
}

std::vector<std::string> SystemResolve(const std::string& host, std::string& error) {
  addrinfo hints{};
  // Without a socket type getaddrinfo may list the same address once for each type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
  std::vector<std::string> out;
  if (rc != 0) {
    // A temporary failure leaves the error empty, which tells DNSResolving to try again; other
    // errors end its tries at once.
    if (rc != EAI_AGAIN) error = ::gai_strerror(rc);
    return out;
  }
  for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
    char text[INET6_ADDRSTRLEN] = {};
    if (a->ai_family == AF_INET) {
      ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr, text, sizeof text);
    } else if (a->ai_family == AF_INET6) {
      ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr, text, sizeof text);
    } else {
      continue;
    }
    out.emplace_back(text);
  }
  ::freeaddrinfo(found);
  return out;
}

bool IsAddressText(const std::string& text) {
  in6_addr six{};
  in_addr four{};
  // inet_pton takes numeric addresses alone and never looks up a name, so this check does not
  // block.
  return ::inet_pton(AF_INET, text.c_str(), &four) == 1 || ::inet_pton(AF_INET6, text.c_str(), &six) == 1;
}

// Runs blocking work on its own thread while the routine yields a frame per poll. The thread is
// joined even when the routine is stopped mid-wait.
struct BackgroundWork {
  std::thread thread;
  // Shared because the thread stores through its own copy of the pointer. The release store there
  // pairs with the acquire load in IsRunning.
  std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
  bool IsRunning() const { return !done->load(std::memory_order_acquire); }
  ~BackgroundWork() {
    // Destroying a std::thread that is still joinable ends the program, so this join covers the
    // paths that did not join themselves. It blocks until the work returns.
    if (thread.joinable()) thread.join();
  }
};

}  // namespace

engine::Routine Patcher::Init(std::string baseDir, std::string docDir, std::string libDir, std::string tmpDir,
                              std::string updateServerDir1, std::string updateServerDir2, std::string updateServerDir3,
                              std::string clientServerDir) {
  strBaseDir = NormalizeDir(baseDir);
  strDocDir = NormalizeDir(docDir);
  strTmpDir = NormalizeDir(tmpDir);
  strUpdateServerDir1 = NormalizeDir(updateServerDir1);
  strUpdateServerDir2 = NormalizeDir(updateServerDir2);
  strUpdateServerDir3 = NormalizeDir(updateServerDir3);
  strClientServerDir = NormalizeDir(clientServerDir);
  strUpdateServerHostName1 = UpdateUtility::GetHostName(strUpdateServerDir1);
  strUpdateServerHostName2 = UpdateUtility::GetHostName(strUpdateServerDir2);
  strUpdateServerHostName3 = UpdateUtility::GetHostName(strUpdateServerDir3);
  strClientServerHostName = UpdateUtility::GetHostName(strClientServerDir);
  // Sets strLibDir, from which the next lines build their paths, as well as the journal and stage
  // paths that the recovery below needs.
  SetUpdateDir(NormalizeDir(libDir));
  strLibPatcherTmpDir = strLibDir + "patcher/temp/";
  strDownloadPath = strLibPatcherTmpDir;
  strServerConfigFile = strLibDir + "patcher/ServerConfig.xml";
  strGameNewVerFile = strLibDir + "patcher/temp/game_servernewver.sw";
  strErrorLog = strDocDir + "Logs/update.log";
  FileOperate::MakeDir(strErrorLog);
  // Packs and their MD5s travel over the same channel, so only an authenticated one will do.
  m_RefusedServerUrl.clear();
  // Empty addresses pass. The comparison is case-sensitive, and if several are refused the last
  // one is kept. Here the address is merely remembered; UpdatePhase1 ends on it before it fetches
  // anything.
  for (const std::string* url : {&strUpdateServerDir1, &strUpdateServerDir2, &strUpdateServerDir3, &strClientServerDir}) {
    if (!url->empty() && !url->starts_with("https://")) m_RefusedServerUrl = *url;
  }
  co_await engine::NextFrame{};

  m_UpdateLog.CreateLog(strErrorLog);
  if (!m_RefusedServerUrl.empty()) LogString("Update server refused, not https: " + ForLog(m_RefusedServerUrl));
  // A clean or an install killed in the last run is settled before anything reads the folder.
  DeleteLeftoverCleanCopy();
  std::string resources = strBaseDir;
  if (resources.starts_with("file://")) resources.erase(0, 7);
  LuaDLL::NILO_InitPackages(resources);
  // Recovery compares the md5 of pack entries with the journal, so it comes after the package root
  // is set and before a version is read.
  RecoverInterruptedInstall();
  co_await engine::NextFrame{};

  LogString(NiloText::FormatLocal("skipUpdate: {0}", Host.SkipUpdate ? "True" : "False"));
  LogString("baseDir: " + strBaseDir);
  LogString("docDir: " + strDocDir);
  LogString("libDir: " + strLibDir);
  LogString("TmpDir: " + strTmpDir);
  LogString(NiloText::FormatLocal("updateServerDir1: {0}, updateServerDir2: {1}, updateServerDir3: {2}",
                                  ForLog(strUpdateServerDir1), ForLog(strUpdateServerDir2), ForLog(strUpdateServerDir3)));
  LogString("clientServerDir: " + ForLog(strClientServerDir));
  LogString(NiloText::FormatLocal(
      "strUpdateServerHostName1: {0}, strUpdateServerHostName2: {1}, strUpdateServerHostName3: {2}",
      strUpdateServerHostName1, strUpdateServerHostName2, strUpdateServerHostName3));
  LogString("strClientServerHostName: " + strClientServerHostName);
  co_await engine::NextFrame{};

  LogString("strServerConfigFile: " + strServerConfigFile);
  LogString("strGameOldVerFile: " + strGameOldVerFile);
  LogString("strGameNewVerFile: " + strGameNewVerFile);
  LogString("strUpdateIncFile: " + strUpdateIncFile);
  LogString("strDownloadPath: " + strDownloadPath);
  LogString("strServerListXML: " + strServerListXML);
  LogString("strServerListJSON: " + strServerListJSON);
  LogString("strAccountRoleListJSON: " + strAccountRoleListJSON);
  LogString("strNoticePanelJSON: " + strNoticePanelJSON);
  m_OBBManager.Init(Host.ObbDir, Host.PackageIdentifier, Host.VersionCode,
                    [this](const std::string& line) { LogString(line); });
}

// Lines pass through ForLog here, so callers need not strip user information from URLs themselves.
void Patcher::LogString(const std::string& msg) { m_UpdateLog.LogWriteLine(ForLog(msg)); }

void Patcher::UpdateExit() {
  m_OBBManager.Release();
  m_UpdateLog.DestroyLog();
}

UpdateRetCode Patcher::CheckDiskFreeSpace(std::int64_t size) const {
  // Zero stands for an unknown amount, whether the host reported it or has no callback, and lets
  // the update go on. With 50 free and 100 needed the answer is disk_no_space; with 0 free it is
  // success.
  const std::int64_t free = Host.FreeDiskSpace ? Host.FreeDiskSpace() : 0;
  return free != 0 && free < size ? UpdateRetCode::disk_no_space : UpdateRetCode::success;
}

// True means the host is a numeric address or now has a pin. An empty host, a resolver error or
// running out of tries gives false; in the last case err stays empty. A failure leaves an earlier
// pin in place.
bool Patcher::DNSResolving(int nTryTimes, const std::string& strHostName, std::string& err) {
  err.clear();
  if (strHostName.empty()) return false;
  std::string bare = strHostName;
  // An IPv6 host comes out of a URL in brackets, which inet_pton does not accept.
  if (bare.size() > 2 && bare.front() == '[' && bare.back() == ']') bare = bare.substr(1, bare.size() - 2);
  if (IsAddressText(bare)) return true;  // nothing to look up
  for (int i = 0; i < nTryTimes; ++i) {
    std::string error;
    const auto addresses = Host.Resolve ? Host.Resolve(strHostName, error) : SystemResolve(strHostName, error);
    if (!error.empty()) {
      err = error;
      return false;
    }
    // The first address that parses wins, and entries that do not parse are passed over. The pin
    // is stored under the host name exactly as the caller wrote it, so PinnedAddress must be asked
    // with the same text.
    for (const std::string& address : addresses) {
      in_addr four{};
      in6_addr six{};
      std::string a = address;
      if (a.size() > 2 && a.front() == '[' && a.back() == ']') a = a.substr(1, a.size() - 2);
      if (::inet_pton(AF_INET, a.c_str(), &four) == 1) {
        m_PinnedAddresses[strHostName] = a;
        return true;
      }
      if (::inet_pton(AF_INET6, a.c_str(), &six) == 1) {
        // Brackets are put back because a URL needs them around an IPv6 address, and AddressedUrl
        // pastes the pin in unchanged.
        m_PinnedAddresses[strHostName] = "[" + a + "]";
        return true;
      }
    }
  }
  return false;
}

std::string Patcher::PinnedAddress(const std::string& host) const {
  const auto it = m_PinnedAddresses.find(host);
  return it == m_PinnedAddresses.end() ? std::string() : it->second;
}

std::string Patcher::AddressedUrl(const std::string& url, const std::string& host) const {
  const std::string address = PinnedAddress(host);
  // A URL that already shows the address, or a host without a pin, is returned as it came.
  if (host.empty() || address.empty() || url.find(address) != std::string::npos) return url;
  std::string shown = url;
  // The search goes on after the inserted address, so a host text that also occurs inside the
  // address cannot make the loop endless.
  for (std::size_t at = shown.find(host); at != std::string::npos; at = shown.find(host, at + address.size())) {
    shown.replace(at, host.size(), address);
  }
  return shown;
}

// A failed look-up does not stop the update: the host simply has no new pin, and the fetch is
// still tried.
void Patcher::DoDNSResolving() {
  std::string errUpdateServer, errClientServer;
  for (const std::string* host : {&strUpdateServerHostName1, &strUpdateServerHostName2, &strUpdateServerHostName3}) {
    DNSResolving(2, *host, errUpdateServer);
  }
  DNSResolving(2, strClientServerHostName, errClientServer);
  if (!errUpdateServer.empty()) LogString("UpdateServer DNSResolving Error : " + errUpdateServer);
  if (!errClientServer.empty()) LogString("errClientServer DNSResolving Error : " + errClientServer);
  LogString(NiloText::FormatLocal("IP URL UpdateServer1: {0}, UpdateServer2: {1}, UpdateServer3: {2}",
                                  AddressedUrl(strUpdateServerDir1, strUpdateServerHostName1),
                                  AddressedUrl(strUpdateServerDir2, strUpdateServerHostName2),
                                  AddressedUrl(strUpdateServerDir3, strUpdateServerHostName3)));
  LogString("IP URL ClientServer: " + AddressedUrl(strClientServerDir, strClientServerHostName));
}

DownloadTaskErrorCode Patcher::FetchFileFromServer(const std::string& url, const std::string& hostName,
                                                   const std::string& savedFile, int timeout, std::string& errMsg) {
  if (!FileOperate::MakeDir(savedFile)) LogString("[FetchFileFromServer] MakeDir " + savedFile + " Failed!");
  // Removed first so that a failed fetch leaves no earlier file for the next step to parse. The
  // error is ignored because having no old file is normal.
  std::error_code ec;
  fs::remove(savedFile, ec);
  return UpdateUtility::GetByUrl(url, hostName, savedFile, timeout, {}, {}, errMsg, PinnedAddress(hostName));
}

// The answer tells the cases apart: patcher_no_ver_file when the file cannot be opened,
// patcher_ver_err when loading throws, which keeps the file, and patcher_invalid_ver_file when the
// content is refused, which deletes it.
UpdateRetCode Patcher::TryGetLatestVersionFromServer() {
  auto in = FileOperate::OpenTextFile(strGameNewVerFile);
  if (!in) return UpdateRetCode::patcher_no_ver_file;
  try {
    // A fresh object keeps entries of an earlier load from mixing with this one.
    m_VersionMan = VersionMan();
    if (m_VersionMan.LoadVersions(in.get())) return UpdateRetCode::success;
    if (!m_VersionMan.LoadError().empty()) LogString("LoadVersions: " + m_VersionMan.LoadError());
  } catch (const std::exception& error) {
    LogString(std::string("LoadVersions: ") + error.what());
    return UpdateRetCode::patcher_ver_err;
  }
  in.reset();
  FileOperate::DeleteFile(strGameNewVerFile);
  return UpdateRetCode::patcher_invalid_ver_file;
}

// Looks up the pack for m_CurrentVersion and puts it into m_PackFileVer, from which UpdateAuto
// takes the file name, md5 and versions.
UpdateRetCode Patcher::FindVersionPair() {
  return m_VersionMan.FindVersionPair(m_CurrentVersion, m_PackFileVer) ? UpdateRetCode::success
                                                                       : UpdateRetCode::patcher_no_ver_file;
}

namespace {

struct FetchAttempt {
  std::string url;
  std::string host;
  int timeoutMs;
};

// Tries each attempt in order until one succeeds; the answer and text are the last attempt's.
engine::Routine FetchInBackground(Patcher& p, std::vector<FetchAttempt> attempts, std::string savedFile,
                                  DownloadTaskErrorCode* code, std::string* errMsg) {
  // The list and the file name are value parameters, so they live in the routine's frame and the
  // thread can refer to them across the waits.
  for (const FetchAttempt& attempt : attempts) {
    BackgroundWork work;
    DownloadTaskErrorCode answer = DownloadTaskErrorCode::Unknown;
    std::string text;
    work.thread = std::thread([&p, &attempt, &savedFile, &answer, &text, done = work.done] {
      // An exception leaving a thread function would end the program, and the wait below needs the
      // flag to be set. A caught one leaves the answer at Unknown, so the next attempt follows.
      try {
        answer = p.FetchFileFromServer(attempt.url, attempt.host, savedFile, attempt.timeoutMs, text);
      } catch (const std::exception& error) {
        text = error.what();
      }
      done->store(true, std::memory_order_release);
    });
    co_await jobwait::Ended(work);
    // The join comes before the answer and text are read, so the thread has finished with both.
    work.thread.join();
    *code = answer;
    *errMsg = text;
    if (answer == DownloadTaskErrorCode::Success) co_return;
  }
}

// No attempt for a server without a URL: its file name alone would be asked of a host by that name.
std::vector<FetchAttempt> Ladder(const std::string& dir, const std::string& file, const std::string& host, bool rising) {
  std::vector<FetchAttempt> out;
  if (dir.empty()) return out;
  // Rising gives time-outs of 3000, 6000, 9000 and 12000 ms, 30 seconds in all; otherwise four
  // times 12000 ms, 48 seconds.
  for (int k = 1; k <= 4; ++k) out.push_back({dir + file, host, rising ? k * 12000 / 4 : 12000});
  return out;
}

// How a phase ends on a failure: play forbidden, a second for the screen, then the state text,
// the log line and the code.
engine::Routine FailPhase(UPDATE_STATE state, std::string line, UpdateRetCode code, UpdateRetCode* result) {
  UpdateInfoUtil::SetCanPlay(false);
  co_await engine::WaitForSeconds{1.0f};
  UpdateInfoUtil::SetStateString(state);
  if (!line.empty()) Patcher::Instance().LogString(line);
  *result = code;
}

UpdateRetCode FetchFailureCode(DownloadTaskErrorCode fetched) {
  return fetched == DownloadTaskErrorCode::Md5Dismatch ? UpdateRetCode::md5_not_match : UpdateRetCode::download_fail;
}

// The steps of phase 1 that can fail end through FailPhase into `failed` and leave it alone when
// they succeed.

// "ServerConfig.xml" of the client server: the login-side addresses, resolved at once.
engine::Routine FetchServerConfig(Patcher& p, UpdateRetCode* failed) {
  DownloadTaskErrorCode fetched = DownloadTaskErrorCode::Unknown;
  std::string errMsg;
  // Without a client server nothing is fetched, the code stays Unknown, and the test below ends
  // the phase.
  if (!p.strClientServerDir.empty()) {
    co_await FetchInBackground(p, Ladder(p.strClientServerDir, "ServerConfig.xml", p.strClientServerHostName, true),
                               p.strServerConfigFile, &fetched, &errMsg);
  }
  if (fetched != DownloadTaskErrorCode::Success) {
    co_await FailPhase(UPDATE_STATE::UpdateState_GetNewVersionErr,
                       std::string("FetchServerConfigFile Failed! DownloadTaskErrorCode: ") +
                           DownloadTaskErrorCodeName(fetched) + ": " + errMsg,
                       FetchFailureCode(fetched), failed);
    co_return;
  }
  // Read into locals first, so a failed read leaves the addresses already stored untouched.
  std::string dynamicServer, dynamicAccount, androidUrl, iosUrl;
  if (!p.Host.ReadServerConfigFile ||
      !p.Host.ReadServerConfigFile(p.strServerConfigFile, dynamicServer, dynamicAccount, androidUrl, iosUrl)) {
    p.LogString("ReadServerConfigFile Failed!: " + p.strServerConfigFile);
    co_await FailPhase(UPDATE_STATE::UpdateState_GetNewVersionErr, "GetServerConfig Failed!",
                       UpdateRetCode::download_fail, failed);
    co_return;
  }
  p.strDynamicServerDir = dynamicServer;
  p.strDynamicAccountRoleDir = dynamicAccount;
  p.strDynamicServerHostName = UpdateUtility::GetHostName(dynamicServer);
  p.strDynamicAccountRoleHostName = UpdateUtility::GetHostName(dynamicAccount);
  p.strAndroidUrl = androidUrl;
  p.strIOSUrl = iosUrl;
  std::string ignored;
  // These hosts become known through the file just read, after DoDNSResolving has run, so they are
  // pinned here. Errors are ignored, since a host without a pin can still be tried later.
  p.DNSResolving(2, p.strDynamicServerHostName, ignored);
  p.DNSResolving(2, p.strDynamicAccountRoleHostName, ignored);
  p.LogString("dynamicServerDir: " + ForLog(p.strDynamicServerDir));
  p.LogString("dynamicServerHostName: " + p.strDynamicServerHostName);
  p.LogString("dynamicAccountRoleDir: " + ForLog(p.strDynamicAccountRoleDir));
  p.LogString("dynamicAccoutnRoleHostName: " + p.strDynamicAccountRoleHostName);
}

// The version list: each server in turn, the first with a rising time-out.
engine::Routine FetchVersionList(Patcher& p, UpdateRetCode* failed) {
  DownloadTaskErrorCode fetched = DownloadTaskErrorCode::Unknown;
  std::string errMsg;
  const std::pair<const std::string*, const std::string*> servers[] = {
      {&p.strUpdateServerDir1, &p.strUpdateServerHostName1},
      {&p.strUpdateServerDir2, &p.strUpdateServerHostName2},
      {&p.strUpdateServerDir3, &p.strUpdateServerHostName3}};
  // The loop stops at the first success. A server without a URL has an empty ladder and leaves the
  // code and text of the one before it. If all three time out throughout, the attempts take 30 +
  // 48 + 48 = 126 seconds.
  for (std::size_t i = 0; i < 3 && fetched != DownloadTaskErrorCode::Success; ++i) {
    co_await FetchInBackground(p, Ladder(*servers[i].first, "version.txt", *servers[i].second, i == 0),
                               p.strGameNewVerFile, &fetched, &errMsg);
  }
  if (fetched != DownloadTaskErrorCode::Success) {
    co_await FailPhase(UPDATE_STATE::UpdateState_GetNewVersionErr,
                       std::string("FetchServerVersionFile Failed! DownloadTaskErrorCode: ") +
                           DownloadTaskErrorCodeName(fetched) + ": " + errMsg,
                       FetchFailureCode(fetched), failed);
    co_return;
  }
  if (const UpdateRetCode code = p.TryGetLatestVersionFromServer(); code != UpdateRetCode::success) {
    co_await FailPhase(UPDATE_STATE::UpdateState_GetNewVersionErr, "GetVersionMan Failed!", code, failed);
  }
}

// The application's own three parts against the servers' base: an older one cannot take their packs.
bool AppOlderThanServerBase(Patcher& p) {
  TORVEN_VER app;
  if (!app.ParseAppVersion(p.Host.AppVersion)) {
    p.LogString("AppVersion Parse Failed: " + p.Host.AppVersion);
    // Reset after a failed parse, so that half-filled parts are not compared.
    app = TORVEN_VER();
  }
  TORVEN_VER serverBase = p.m_VersionMan.VerSeperate();
  p.LogString(NiloText::FormatLocal("AppVersion vs ServerBaseVersion: {0}, {1}", p.Host.AppVersion,
                                    serverBase.ToString()));
  serverBase.iVer3 = 0;
  serverBase.iVer4 = 0;
  return app < serverBase;
}

// Updates installed under an older packaged base are thrown away; false when that clean failed.
bool SettleOnPackagedBase(Patcher& p) {
  const std::string packaged = p.Host.PackagedBaseVersion.empty() ? "0.0.0.0" : p.Host.PackagedBaseVersion;
  if (!p.SetFirstVersion(packaged, false)) {
    p.LogString("SetFirstVersion Failed: " + packaged);
    return p.CleanAllUpdatesReturnToBase(packaged);
  }
  TORVEN_VER packagedVer;
  if (packagedVer.Parse(packaged) && p.BaseVersion() < packagedVer) {
    p.LogString(p.BaseVersion().ToString() + " < " + packagedVer.ToString());
    return p.CleanAllUpdatesReturnToBase(packaged);
  }
  return true;
}

}  // namespace

engine::Routine Patcher::UpdatePhase1(UpdateRetCode* result) {
  Patcher& p = Instance();
  UpdateInfoUtil::SetProgress(UPDATE_PROGRESS::Total, 0);
  UpdateInfoUtil::SetProgress(UPDATE_PROGRESS::File, 0);
  UpdateInfoUtil::SetCanPlay(false);
  p.LogString(NiloText::FormatLocal("FreeDiskSpace: {0}", p.Host.FreeDiskSpace ? p.Host.FreeDiskSpace() : 0));
  UpdateInfoUtil::SetStateString(UPDATE_STATE::UpdateStatus_TryDNSResolving);
  co_await engine::NextFrame{};

  // Comes before the fetches because they read the pins set here. With SkipUpdate there is no
  // network use, and the phase works with the version list already in memory.
  if (!p.Host.SkipUpdate) p.DoDNSResolving();
  UpdateInfoUtil::SetStateString(UPDATE_STATE::UpdateStatus_TryGetNewVersion);
  co_await engine::NextFrame{};

  if (!p.Host.SkipUpdate) {
    // One refused address stops the whole phase, even if the other servers would do, so nothing is
    // fetched from any of them.
    if (!p.m_RefusedServerUrl.empty()) {
      co_await FailPhase(UPDATE_STATE::UpdateState_GetNewVersionErr, "GetServerConfig Failed! not https: " + p.m_RefusedServerUrl,
                         UpdateRetCode::download_fail, result);
      co_return;
    }
    UpdateRetCode failed = UpdateRetCode::success;
    co_await FetchServerConfig(p, &failed);
    // The second fetch runs just when the first left the code at success. The failing step has
    // already shown its state and written its log line, so the code is simply passed on.
    if (failed == UpdateRetCode::success) co_await FetchVersionList(p, &failed);
    if (failed != UpdateRetCode::success) {
      *result = failed;
      co_return;
    }
  }

  const TORVEN_VER latest = p.m_VersionMan.VerLastest();
  UpdateInfoUtil::SetVersion(UPDATE_VERSION::Server, latest);
  p.LogString("Server Version: " + latest.ToString());
  // Tested before the local base is settled, so an application that is too old ends here with its
  // installed updates untouched.
  if (AppOlderThanServerBase(p)) {
    co_await FailPhase(UPDATE_STATE::UpdateState_LocalVersionTooOldErr, "", UpdateRetCode::patcher_version_too_new,
                       result);
    co_return;
  }
  const bool cleaned = SettleOnPackagedBase(p);
  UpdateInfoUtil::SetStateString(UPDATE_STATE::UpdateStatus_TryGetLocalVersion);
  co_await engine::NextFrame{};

  TORVEN_VER current, base;
  if (!cleaned || !p.GetLocalVersion(current, base)) {
    // Stale updates must not run under a base record, so a clean that failed ends here too.
    co_await FailPhase(UPDATE_STATE::UpdateState_GetLocalVersionErr, "GetLocalVersion Failed!", UpdateRetCode::fail,
                       result);
    co_return;
  }
  p.m_CurrentVersion = current;
  UpdateInfoUtil::SetVersion(UPDATE_VERSION::Local, current);
  p.LogString("Client Current Version: " + current.ToString());
  UpdateInfoUtil::SetDownloadTotalSize(p.VersionManCalcSizeWithOBB(current, latest));
  UpdateInfoUtil::SetCanPlay(false);
  UpdateInfoUtil::SetStateString(UPDATE_STATE::UpdateStatus_SuccessGetVersions);
  *result = UpdateRetCode::success;
}

engine::Routine Patcher::UpdatePhase2(UpdateRetCode* result) {
  Patcher& p = Instance();
  if (p.Host.SkipUpdate) {
    *result = UpdateRetCode::success;
    co_return;
  }
  if (p.InitPackages() != UpdateRetCode::success) {
    p.ReleasePackages();
    UpdateInfoUtil::SetCanPlay(false);
    UpdateInfoUtil::SetStateString(UPDATE_STATE::UpdateState_OpenPackFileErr);
    p.LogString("InitPackages Failed!");
    *result = UpdateRetCode::pack_file_broken;
    co_return;
  }
  co_await engine::NextFrame{};

  const TORVEN_VER start = p.m_CurrentVersion;
  const TORVEN_VER latest = p.m_VersionMan.VerLastest();
  // A size of zero or less still asks for the full reserve.
  const std::int64_t need = std::max<std::int64_t>(0, p.VersionManCalcSizeWithOBB(start, latest)) + kDiskReserve;
  if (p.CheckDiskFreeSpace(need) == UpdateRetCode::disk_no_space) {
    co_await FailPhase(UPDATE_STATE::UpdateState_DiskSpaceFullErr, "CheckDiskFreeSpace Failed!",
                       UpdateRetCode::disk_no_space, result);
    co_return;
  }
  // Each pass installs one pack. A successful UpdateAuto has moved m_CurrentVersion to the pack's
  // end, so the next pass looks up the following pair, and the loop ends once the version is no
  // longer below the latest. The start stays fixed, so total progress covers the whole run rather
  // than one pack.
  for (;;) {
    if (!(p.m_CurrentVersion < latest)) {
      p.ReleasePackages();
      UpdateInfoUtil::SetProgress(UPDATE_PROGRESS::Total, 1);
      UpdateInfoUtil::SetProgress(UPDATE_PROGRESS::File, 1);
      UpdateInfoUtil::SetStateString(UPDATE_STATE::UpdateState_Success);
      *result = UpdateRetCode::success;
      co_return;
    }
    // No pack leads on from the current version, so going round again would change nothing.
    if (p.FindVersionPair() != UpdateRetCode::success) {
      p.ReleasePackages();
      co_await FailPhase(UPDATE_STATE::UpdateState_ServerMaintananceErr, "FindVersionPair Failed!",
                         UpdateRetCode::patcher_no_ver_file, result);
      co_return;
    }
    p.LogString(NiloText::FormatLocal("Will update from {0} to {1}", p.m_PackFileVer.VerFrom.ToString(),
                                      p.m_PackFileVer.VerTo.ToString()));
    co_await engine::NextFrame{};
    UpdateRetCode code = UpdateRetCode::success;
    co_await p.UpdateAuto(start, latest, &code);
    if (code == UpdateRetCode::success) continue;
    p.LogString(std::string("AutoUpdate Failed! ") + std::string(UpdateRetCodeName(code)));
    UpdateInfoUtil::SetCanPlay(false);
    // The text depends on the code that PackRunAnswer lets through: connect_fail and md5_not_match
    // have their own, and the rest share the general one.
    UpdateInfoUtil::SetStateString(code == UpdateRetCode::connect_fail    ? UPDATE_STATE::UpdateState_NetConnectionErr
                                   : code == UpdateRetCode::md5_not_match ? UPDATE_STATE::UpdateState_NetUnstable
                                                                          : UPDATE_STATE::UpdateState_AutoUpdateErr);
    co_await engine::NextFrame{};
    p.ReleasePackages();
    p.CleanPatcherTmpDir();
    *result = code;
    co_return;
  }
}

engine::Routine Patcher::UpdatePhase3(UpdateRetCode* result) {
  if (Instance().Host.SkipUpdate) {
    *result = UpdateRetCode::success;
    co_return;
  }
  co_await engine::NextFrame{};
}

namespace {

double WallNow(const Patcher& p) {
  // Only differences between two readings are used, so the starting point of either clock does not
  // matter.
  return p.Host.Clock ? p.Host.Clock()
                      : std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool IsRetryable(UpdateRetCode ret) {
  // Codes not listed here, such as download_fail and md5_not_match, end ObtainPack without another
  // try.
  return ret == UpdateRetCode::net_err || ret == UpdateRetCode::io_err || ret == UpdateRetCode::urlarg_error ||
         ret == UpdateRetCode::net_partial_file || ret == UpdateRetCode::operation_timeouted;
}

// When the last retry of a pack began, on the frame clock and on the wall.
struct RetryClock {
  double frame = 0.0;
  double wall = 0.0;
};

// Every failed download counts against one budget, at least six seconds apart on the frame
// clock and further apart each time on the wall.
engine::Routine WaitRetryGap(const Patcher& p, int retry, RetryClock* last) {
  // The gap counts from the start of the last retry, not from the failure. If retry 3, with its
  // gap of 24 seconds, follows a download that failed after 10, it waits 14 more; after a longer
  // download just the first second is waited.
  do {
    co_await engine::WaitForSeconds{1.0f};
  } while (Now() - last->frame < kRetryGapSeconds);
  while (WallNow(p) - last->wall < RetryGapSeconds(retry)) co_await engine::NextFrame{};
  // Stamped after both waits, so the next gap starts where this retry begins.
  last->frame = Now();
  last->wall = WallNow(p);
}

// Whether the pack already at `localPath` is the listed one; a wrong copy is deleted.
engine::Routine CheckPackOnDisk(Patcher& p, const std::string& localPath, const std::string& md5, bool* equal) {
  co_await engine::WaitForSeconds{0.1f};
  UpdateInfoUtil::SetProgress(UPDATE_PROGRESS::File, 1);
  UpdateInfoUtil::SetStateString(UPDATE_STATE::UpdateStatus_CheckingExistPack);
  co_await engine::NextFrame{};
  const auto& job = p.CalcFileMd5(localPath);
  co_await jobwait::Ended(job);
  // This stops the worker; job still refers to the record, whose Md5 is compared next.
  p.OnCalcMd5Complete();
  *equal = job.Md5 == md5;
  if (!*equal) FileOperate::DeleteFile(localPath);
}

engine::Routine PrepareDownload(Patcher& p, const std::string& localPath) {
  // The task-end event can merely set this flag, so it is cleared before each try. A value left
  // from the last try would make FetchPackByUrl take an unfinished download for an ended one.
  p.IsDownloadDone.store(false);
  if (!FileOperate::MakeDir(localPath)) p.LogString("[UpdateAutoCoroutine] MakeDir " + localPath + " Failed!");
  UpdateInfoUtil::SetProgress(UPDATE_PROGRESS::File, 0);
  UpdateInfoUtil::SetDownStatusString(0);
  if (p.Screen != nullptr) p.Screen->SetDownloadInfo_TextUpate(StateText(UPDATE_STATE::UpdateString_TextUpdate));
  co_await engine::NextFrame{};
}

// The expansion files' copy of the pack, checked afterwards like a download.
engine::Routine UnpackFromObb(Patcher& p, bool* unpacked) {
  const auto& job = p.OBBUnpackToFile();
  co_await jobwait::Ended(job, [] {
    UpdateInfoUtil::SetProgress(UPDATE_PROGRESS::File, 1);
    UpdateInfoUtil::SetStateString(UPDATE_STATE::UpdateStatus_CheckingExistPack);
  });
  p.OnOBBUnpackToFileComplete();
  // 1 stands for the main expansion file and 2 for the patch file; 0 means nothing was unpacked,
  // and the caller goes on to download.
  const std::int32_t from = job.RetFlag;
  if (from == 1) p.LogString("OBBManager Main OBB UnpackFileToDir: " + p.strDownloadUPackName + ", patcher/temp/");
  if (from == 2) p.LogString("OBBManager Patch OBB UnpackFileToDir: " + p.strDownloadUPackName + ", patcher/temp/");
  *unpacked = from != 0;
}

// Brings the pack to `localPath`: the copy on disk when it is the listed one, else the expansion
// files' copy (asked once per pack) or a download, retried within both budgets. `ret` ends as
// success or as the failure that ended the tries.
engine::Routine ObtainPack(Patcher& p, std::string localPath, std::string md5, UpdateRetCode* ret, bool* fromObb) {
  RetryClock last{Now(), WallNow(p)};
  // Two budgets run side by side: nTryTimes counts retryable failures and downloads counts the
  // downloads begun. The start time in last makes the first gap run from the beginning of this
  // pack.
  int nTryTimes = 0;
  int downloads = 0;
  bool obbTried = false;
  bool justDownloaded = false;
  DownloadMan downloadMan(p.strDownloadPath);
  downloadMan.AddTaskEndEvent([&p](const DownloadMan::TaskEndArgs&) { p.IsDownloadDone.store(true); });
  for (;;) {
    if (IsRetryable(*ret)) {
      // Ten retries are allowed. The eleventh retryable failure turns into connect_fail, which
      // phase 2 shows as a connection error.
      if (++nTryTimes > kNetRetries) {
        *ret = UpdateRetCode::connect_fail;
        break;
      }
      co_await WaitRetryGap(p, nTryTimes, &last);
      p.LogString(NiloText::FormatLocal("DownloadMan net_err begin retry {0} ... file: {1}", nTryTimes,
                                        p.strDownloadUPackName));
    } else if (*ret != UpdateRetCode::success) {
      break;  // 303, 901 and the rest end the pack at once
    }
    // A leftover file, an unpacked copy and a fresh download all pass through this one md5 check
    // on the next pass, and the loop is left with success nowhere else.
    if (FileOperate::IsFileExist(localPath)) {
      bool equal = false;
      co_await CheckPackOnDisk(p, localPath, md5, &equal);
      if (equal) {
        *ret = UpdateRetCode::success;
        break;
      }
      // A bad leftover or unpacked copy does not end the pack: it has been deleted, and the pass
      // goes on to fetch another.
      if (justDownloaded) {
        // The download itself is bad: fetching it again would fetch the same bytes.
        p.LogString("File md5 mismatch after download: " + p.strDownloadUPackName);
        *ret = UpdateRetCode::md5_not_match;
        break;
      }
    }
    // A download that reports success but leaves no file uses up no retry, so this count is what
    // ends such a loop. Twelve downloads may start; the next one gives connect_fail.
    if (++downloads > kMaxDownloadAttempts) {
      *ret = UpdateRetCode::connect_fail;
      break;
    }
    co_await PrepareDownload(p, localPath);
    *ret = UpdateRetCode::success;
    if (!obbTried) {
      obbTried = true;
      co_await UnpackFromObb(p, fromObb);
      if (*fromObb) {
        // Unpacking is not a download, so its slot is given back. The next pass checks the copy;
        // if it is wrong, obbTried sends the routine on to the server.
        --downloads;
        continue;
      }
    }
    *fromObb = false;
    co_await Patcher::FetchPackByUrl(downloadMan, p.strUpdateServerDir1, p.strUpdateServerHostName1,
                                     p.strDownloadUPackName, md5, ret);
    // Set to false again when the download failed, so whatever file it left behind is not judged
    // as a finished one.
    justDownloaded = *ret == UpdateRetCode::success;
  }
  // Each way out of the loop is a break, so the manager is disposed whatever the outcome.
  downloadMan.Dispose();
}

// Installs the obtained pack, then deletes it whatever the install answered.
engine::Routine InstallPack(Patcher& p, std::string localPath, TORVEN_VER verBegin, TORVEN_VER verLatest, bool fromObb,
                            UpdateRetCode* ret) {
  UpdateInfoUtil::bShowWritingPack = true;
  p.strLocalPackFileName = localPath;
  UpdateInfoUtil::SetProgress(UPDATE_PROGRESS::File, 0);
  co_await engine::NextFrame{};
  const UPDATE_STATE writing = fromObb ? UPDATE_STATE::UpdateStatus_WritingOBB : UPDATE_STATE::UpdateStatus_WritingPack;
  UpdateInfoUtil::SetStateString(writing);
  if (p.Screen != nullptr) {
    p.Screen->SetInstallInfo(StateText(writing));
    p.Screen->SetInstallPercent(-1);
  }
  p.SetInstallIndex(-1);
  // On success this also moves m_CurrentVersion and both ends of m_PackFileVer to the new version,
  // which the loop in phase 2 builds on.
  co_await p.UpdateFileFromPack(localPath, verBegin, verLatest, ret);
  FileOperate::DeleteFile(localPath);
  p.strLocalPackFileName.clear();
  UpdateInfoUtil::bShowWritingPack = false;
}

// What one pack's run answers to phase 2.
UpdateRetCode PackRunAnswer(UpdateRetCode ret) {
  // The listed failures go through unchanged because phase 2 chooses its state text by them. Codes
  // not listed, such as torven_ver_err or file_write_err from the install, become fail.
  switch (ret) {
    case UpdateRetCode::success: return UpdateRetCode::success;
    case UpdateRetCode::invalid_param: return UpdateRetCode::cancel;
    case UpdateRetCode::pack_file_broken:
    case UpdateRetCode::net_err:
    case UpdateRetCode::connect_fail:
    case UpdateRetCode::download_fail:
    case UpdateRetCode::md5_not_match:
    case UpdateRetCode::io_err:
    case UpdateRetCode::urlarg_error: return ret;
    default: return UpdateRetCode::fail;
  }
}

}  // namespace

engine::Routine Patcher::UpdateAuto(TORVEN_VER verBegin, TORVEN_VER verLatest, UpdateRetCode* result) {
  // A copy, because the install overwrites the versions in m_PackFileVer.
  const VER_PAIR pack = m_PackFileVer;
  // At least 1, so the division below never has a zero divisor. With 100 of 400 bytes already
  // behind this pack, the total starts at 0.25.
  const std::int64_t overall = std::max<std::int64_t>(1, VersionManCalcSize(verBegin, verLatest));
  const std::int64_t done = VersionManCalcSize(verBegin, pack.VerFrom);
  UpdateInfoUtil::SetProgress(UPDATE_PROGRESS::Total, static_cast<float>(done) / static_cast<float>(overall));
  UpdateInfoUtil::SetProgress(UPDATE_PROGRESS::File, 0);
  UpdateInfoUtil::SetStateString(UPDATE_STATE::UpdateStatus_BeginUpdate);
  if (Screen != nullptr) {
    Screen->SetPackageNum(m_VersionMan.CalcPackCount(verBegin, pack.VerTo), m_VersionMan.CalcPackCount(verBegin, verLatest));
  }
  co_await engine::NextFrame{};

  strDownloadUPackName = pack.VerFrom.ToString() + "-" + pack.VerTo.ToString() + ".jup";
  const std::string localPath = strDownloadPath + strDownloadUPackName;
  UpdateRetCode ret = UpdateRetCode::success;
  bool fromObb = false;
  co_await ObtainPack(*this, localPath, pack.md5, &ret, &fromObb);
  // The same variable carries the install's code onwards, so the version display changes after
  // both steps have succeeded.
  if (ret == UpdateRetCode::success) co_await InstallPack(*this, localPath, verBegin, verLatest, fromObb, &ret);
  if (ret == UpdateRetCode::success) UpdateInfoUtil::SetVersion(UPDATE_VERSION::Local, m_CurrentVersion);
  *result = PackRunAnswer(ret);
}

engine::Routine Patcher::FetchPackByUrl(DownloadMan& downloadMan, std::string urlDir, std::string hostName,
                                        std::string downloadPackName, std::string strMd5, UpdateRetCode* result) {
  Patcher& p = Instance();
  const std::string url = urlDir + downloadPackName;
  const std::string pinned = p.PinnedAddress(hostName);
  // Declared outside the block because the thread refers to it. The block's end joins the thread,
  // so the value is final when it is tested; -1 stands for a probe that brought no size.
  std::int64_t size = -1;
  {
    BackgroundWork work;
    work.thread = std::thread([&, done = work.done] {
      size = UpdateUtility::GetUrlFileSizeEx(url, hostName, kPackSizeProbeMs, pinned);
      done->store(true, std::memory_order_release);
    });
    co_await jobwait::Ended(work);
  }
  // Answered as net_err, which ObtainPack retries after a gap.
  if (size < 0) {
    co_await engine::WaitForSeconds{1.0f};
    UpdateInfoUtil::SetStateString(UPDATE_STATE::UpdateState_DownloadingErrAutoRetry);
    co_await engine::NextFrame{};
    p.LogString(NiloText::FormatLocal("DownloadMan fail to get pack size, file: {0}, host: {1}", downloadPackName, hostName));
    *result = UpdateRetCode::net_err;
    co_return;
  }
  // The listed size is the most the download may take: a longer body is not this pack.
  downloadMan.AddTask(strMd5, url, hostName, downloadPackName, size, pinned, p.m_PackFileVer.size);
  // The md5 is the task's key in the manager: the calls below find its progress and its error by
  // the same string.
  if (!downloadMan.StartTask(strMd5)) {
    p.LogString("DownloadMan fail to start download pack, file: " + downloadPackName);
    co_await engine::WaitForSeconds{1.0f};
    UpdateInfoUtil::SetStateString(UPDATE_STATE::UpdateState_DownloadingErrAutoRetry);
    co_await engine::NextFrame{};
    p.LogString(NiloText::FormatLocal("DownloadMan fail to start DownloadTask, file: {0}, host: {1}", downloadPackName,
                                      hostName));
    *result = UpdateRetCode::net_err;
    co_return;
  }
  p.LogString("DownloadMan StartTask, file: " + downloadPackName);
  UpdateInfoUtil::bShowProgress = true;
  std::int64_t lastFinished = 0;
  std::int64_t lastTime = TickMs();
  downloadMan.UpdateDownloadSpeedKBS(0, 0);
  // Gives the manager the IsRunning method that the wait polls. It holds a reference, and the
  // manager belongs to ObtainPack, which outlives this routine.
  struct Worker {
    const DownloadMan& man;
    bool IsRunning() const { return man.IsWorkerRunning(); }
  } worker{downloadMan};
  bool taskFailed = false;
  co_await jobwait::Ended(
      worker,
      [&] {
        const std::int64_t now = TickMs();
        const std::int64_t elapsed = now - lastTime;
        lastTime = now;
        DownloadTaskInfo info;
        // A task that cannot be found does not set taskFailed; the checks after the wait turn it
        // into download_fail.
        if (!downloadMan.FindTask(strMd5, info)) return false;
        // A total of zero or less counts as a failure, which also keeps the progress division
        // below from dividing by zero.
        if (DownloadTaskStatusExtension::HasError(info.status) || info.totalSize <= 0) {
          taskFailed = true;
          return false;
        }
        // The speed comes from the bytes since the last poll: going from 100000 to 300000 finished
        // passes on 200000 with the milliseconds between the two.
        downloadMan.UpdateDownloadSpeedKBS(info.finishedSize - lastFinished, static_cast<int>(elapsed));
        lastFinished = info.finishedSize;
        if (p.Screen != nullptr) {
          const CUpdateInfo& record = UpdateInfoUtil::GetUpdateInfo();
          p.Screen->SetFileDownloadInfo(record.curUpdateFileSize + info.finishedSize, record.totalUpdateFileSize,
                                        downloadMan.GetDownloadSpeedKBS());
        }
        const float progress = static_cast<float>(info.finishedSize) / static_cast<float>(info.totalSize);
        UpdateInfoUtil::SetProgress(UPDATE_PROGRESS::File, progress);
        // At full size the text changes to checking, since the md5 test still lies ahead.
        if (progress < 1.0f) {
          UpdateInfoUtil::SetDownStatusString(progress);
        } else {
          UpdateInfoUtil::SetStateString(UPDATE_STATE::UpdateStatus_CheckingExistPack);
        }
        return true;
      },
      0.1f);
  // This merely shows the retry text for a moment; the code is worked out below from the task's
  // own error.
  if (taskFailed) {
    co_await engine::WaitForSeconds{1.0f};
    UpdateInfoUtil::SetStateString(UPDATE_STATE::UpdateState_DownloadingErrAutoRetry);
    co_await engine::NextFrame{};
  }
  // The worker must have ended before the flag and the task's status are read, or its last change
  // could be missed.
  downloadMan.WaitForWorkerEnd();
  downloadMan.UpdateDownloadSpeedKBS(0, 0);
  UpdateInfoUtil::bShowProgress = false;
  // Without the end event the answer is download_fail, which is not retried.
  if (!p.IsDownloadDone.load()) {
    p.LogString("DownloadMan fail to download pack 1, file: " + downloadPackName);
    *result = UpdateRetCode::download_fail;
    co_return;
  }
  UpdateInfoUtil::SetStateString(UPDATE_STATE::UpdateStatus_CheckingExistPack);
  co_await engine::NextFrame{};
  DownloadTaskInfo info;
  if (!downloadMan.FindTask(strMd5, info)) {
    p.LogString("DownloadMan fail to download pack 0, file: " + downloadPackName);
    *result = UpdateRetCode::download_fail;
    co_return;
  }
  DownloadTaskErrorInfo error;
  // For a status other than Failed the result is left alone, so the success that ObtainPack stored
  // before the call stands.
  if (info.status == DownloadTaskStatus::Failed && downloadMan.GetTaskErrorInfo(strMd5, error)) {
    // Mapped from libcurl's own result, never from message text.
    UpdateRetCode code = UpdateRetCode::download_fail;
    // curl's result is asked first, because a cut-off or timed-out transfer has its own retryable
    // code; other failures go by the error code.
    if (error.curlResult == 18) {  // CURLE_PARTIAL_FILE
      code = UpdateRetCode::net_partial_file;
      p.LogString("DownloadMan net_partial_file! file: " + downloadPackName);
    } else if (error.curlResult == 28) {  // CURLE_OPERATION_TIMEDOUT
      code = UpdateRetCode::operation_timeouted;
      p.LogString("DownloadMan operation_timeouted! file: " + downloadPackName);
    } else {
      // Of these, net_err, io_err and urlarg_error lead to another try in ObtainPack, while
      // md5_not_match and download_fail end the pack.
      switch (error.errorCode) {
        case DownloadTaskErrorCode::NetworkError: code = UpdateRetCode::net_err; break;
        case DownloadTaskErrorCode::IOError: code = UpdateRetCode::io_err; break;
        case DownloadTaskErrorCode::Md5Dismatch: code = UpdateRetCode::md5_not_match; break;
        case DownloadTaskErrorCode::UrlArgError: code = UpdateRetCode::urlarg_error; break;
        default: code = UpdateRetCode::download_fail; break;
      }
      p.LogString(NiloText::FormatLocal("DownloadMan fail to download pack, file: {0}, host: {1}, msg: {2}",
                                        ForLog(url), hostName, error.errorMessage));
    }
    *result = code;
  }
}

}  // namespace client
