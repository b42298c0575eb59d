/*
 * Drives the start-up update as coroutines: a first-run copy of packaged files, then three Patcher
 * phases with questions to the player between them. UpdateRoutine is the main path; it runs the
 * phases beside itself where the host can start routines and copies the shared update record to
 * the HotUpdateViewer every frame. Answers come back through the static WaitForUserClick::RetCode,
 * so they are read right after the box is awaited. Tick handles the Escape key while the update
 * runs. Host callbacks are optional and are tested before use.
 */
#include "update/GameUpdateMan.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/DeviceLogger.h"
#include "core/NiloText.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "session/sdk/AndroidUtil.h"
#include "session/sdk/OSUtility.h"
#include "session/sdk/PVPlatformBase.h"
#include "NumberText.h"
#include "update/CrashPoint.h"
#include "update/Patcher.h"
#include "update/UpdateInfoUtil.h"
#include "update/UpdateRetCode.h"

namespace client {

namespace fs = std::filesystem;

namespace {

// Zero tolerance of a progress change worth showing.
constexpr float kProgressEpsilon = 0.00001f;
constexpr std::int64_t kDownloadReserve = 104857600;  // 100 MiB beside the packs
// A phase that ended without handing back a code.
constexpr UpdateRetCode kNoCode = static_cast<UpdateRetCode>(-1);

// The driver's texts by key: the numbered look-up covers only the status texts, so the others
// are read from the record by their key's name.
std::string Text(UPDATE_STATE state) {
  std::string text = UpdateInfoUtil::GetStateString(state).value_or(std::string());
  if (!text.empty()) return text;
  for (const UpdateStringConfigParams::Key& key : UpdateStringConfigParams::Keys()) {
    // Falls back to the key table; a state found in neither place gives an empty text.
    if (key.state == static_cast<int>(state)) return UpdateInfoUtil::GetKeyString(key.name);
  }
  return text;
}

const UpdateFlowHost& Host() { return UpdateFlowHost::Current(); }

// Shared by a phase and the driver waiting for it. The separate done flag ends the wait even when
// the phase hands back no code.
struct PhaseRun {
  UpdateRetCode code = kNoCode;
  bool done = false;
};

// The shared_ptr is taken by value, so the coroutine frame keeps the record alive however long the
// phase is suspended. code lives in the same frame, which keeps the pointer given to the Patcher
// valid.
engine::Routine PhaseBody(int phase, std::shared_ptr<PhaseRun> run) {
  UpdateRetCode code = kNoCode;
  if (phase == 1) co_await Patcher::UpdatePhase1(&code);
  if (phase == 2) co_await Patcher::UpdatePhase2(&code);
  if (phase == 3) co_await Patcher::UpdatePhase3(&code);
  run->code = code;
  run->done = true;
}

// Joined without a separator, so strLibDir must bring its own trailing slash, and it has to be set
// before this is called.
std::string FailuresFile() { return Patcher::Instance().strLibDir + "patcher/config/install_failures.sw"; }

}  // namespace

// ---- the package ----

std::int64_t CStreamingAssetHelper::CopyAssetFileToPath(const std::string& relativeFileName,
                                                        const std::string& sourceDir, const std::string& destDir) {
  return AndroidUtil::CopyAssetFileToPath(relativeFileName, sourceDir, destDir);
}

std::string CStreamingAssetHelper::MakePath(const std::string& subPath) {
  const engine::Engine* engine = engine::Engine::Current();
  const fs::path root = engine != nullptr ? engine->GetApplication().StreamingAssetsPath() : fs::path();
  // A subPath that starts with a slash would replace the root, as the path operator does with
  // absolute operands. Without an engine the result stays relative.
  return (root / subPath).string();
}

std::string CStreamingAssetHelper::ReadFileText(const std::string& filePath) {
  std::ifstream in(MakePath(filePath), std::ios::binary);
  std::ostringstream text;
  // A missing file and an empty one both give an empty string, so callers cannot tell them apart.
  text << in.rdbuf();
  return text.str();
}

// ---- the driver ----

GameUpdateMan::GameUpdateMan()
    : _HotUpdateViewer(std::make_unique<HotUpdateViewer>(Host().Promotion ? Host().Promotion() : nullptr)) {
  // The Patcher holds a plain pointer to a viewer owned here, so the destructor has to take it
  // back.
  Patcher::Instance().Screen = _HotUpdateViewer.get();
}

GameUpdateMan::~GameUpdateMan() {
  StopQuitGameMsgBoxRoutine();
  // The pointer is cleared only if it still names this viewer; one set since by another driver
  // stays.
  if (Patcher::HasInstance() && Patcher::Instance().Screen == _HotUpdateViewer.get()) Patcher::Instance().Screen = nullptr;
}

void GameUpdateMan::BreakPoint(int point) {
  PVPlatformBase::ShareInstance().SetBreakPoint(static_cast<SDK::POINT_STATE>(point));
}

void GameUpdateMan::InitUpdateUI() {
  HotUpdateViewer& view = *_HotUpdateViewer;
  view.SetDownloadInfo(Text(UPDATE_STATE::UpdateString_TextUpdate), Text(UPDATE_STATE::UpdateString_FileSize),
                       Text(UPDATE_STATE::UpdateString_DownloadSpeed));
  view.SetTopTabsTitle(Text(UPDATE_STATE::UpdateString_VideoTitle), Text(UPDATE_STATE::UpdateString_PictureTitle));
  if (Host().ShowUpdateScreen) Host().ShowUpdateScreen(true);
  view.SetAllProgress(0);
  view.SetPartProgress(0);
  const std::string start = Text(UPDATE_STATE::UpdateStatus_Start);
  view.SetDesc(start);
  // Placeholders until RefreshScreen copies the versions from the update record.
  view.SetCurrentVersion("0.0.0.0");
  view.SetServerVersion("0.0.0.0");
  view.SetInstallPercent(-1);
  view.SetCircle(true, start.c_str());
}

std::string GameUpdateMan::InstallSpaceText(std::int64_t need) {
  // Integer division cuts the remainder: 1572864 bytes, one and a half MiB, read "1 MB", and
  // 512000 bytes read "500 KB".
  if (need < 1048576) return std::to_string(need / 1024) + " KB";
  return std::to_string(need / 1048576) + " MB";
}

std::string GameUpdateMan::DownloadSizeText(std::int64_t size) {
  float mb = static_cast<float>(size) / 1048576.0f;
  if (mb >= 1.0f) {
    // Cuts to one decimal instead of rounding: 1310720 bytes are 1.25 MiB, times ten is 12.5, less
    // the fraction is 12, so the text is "1.2 MB". A whole figure is written without a decimal.
    mb = (mb * 10.0f - std::fmod(mb * 10.0f, 1.0f)) / 10.0f;
    return (std::fmod(mb, 1.0f) > 0.0f ? numbertext::OneDecimal(mb) : numbertext::Whole(mb)) + " MB";
  }
  return numbertext::Whole(static_cast<float>(size) / 1024.0f) + " KB";
}

// The folders are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the first wait.
engine::Routine GameUpdateMan::RunInstallStage(std::string srcDir, std::string destDir) {
  HotUpdateViewer& view = *_HotUpdateViewer;
  if (Host().ShowUpdateScreen) Host().ShowUpdateScreen(true);
  const std::string prepare = UpdateInfoUtil::GetKeyString("UpdateString_PrepareForFirstTimeUse");
  view.SetInstallInfo(prepare);
  view.SetDesc(prepare);
  view.SetInstallPercent(-1);
  view.SetAllProgress(0);
  view.SetPartProgress(0);
  view.SetCurrentVersion("0.0.0.0");
  view.SetServerVersion("0.0.0.0");
  // Yields so that the texts set above can be drawn before the copying, which does not yield
  // within a file.
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};

  const std::int64_t total = Host().TotalSizeToCopy ? Host().TotalSizeToCopy() : 0;
  const std::int64_t free = Host().FreeDiskSpace ? Host().FreeDiskSpace() : 0;
  // Asks for a tenth more than the files themselves, so 100 MB of files need about 110 MB. A free
  // figure of 0 counts as unknown and skips the check.
  const auto need = static_cast<std::int64_t>(std::ceil(static_cast<float>(total) * 1.1f));
  if (free != 0 && free < need) {
    co_await ShowMessageBox(MessageBoxStyle::MB_OK, UpdateInfoUtil::GetKeyString("UpdateString_EnsureEnoughSpaceMB"),
                            Text(UPDATE_STATE::UpdateState_DiskSpaceFullErr), "", InstallSpaceText(need));
    if (Host().ExitGame) Host().ExitGame();
    co_return;
  }
  const std::vector<std::string>* list = Host().ListFilesToCopy ? Host().ListFilesToCopy() : nullptr;
  bool succeeded = true;
  // With no list, an empty list or a total below 1, nothing is copied and the stage is reported as
  // succeeded.
  if (list != nullptr && !list->empty() && total >= 1) {
    std::int64_t finished = 0;
    float shown = 0.0f;
    for (const std::string& name : *list) {
      const std::int64_t n = CStreamingAssetHelper::CopyAssetFileToPath(name, srcDir, destDir);
      // A failed file does not stop the others, but its bytes are missing from finished, so the
      // comparison with total after the loop reports the stage as failed.
      if (n == -1) {
        DeviceLogger::Instance().WriteLogFormat("RunInstallStage CopyAssetFileToPath Failed! {0}", name);
        continue;
      }
      finished += n;
      CrashPoint::Reach("first-run-copy");
      const float progress = static_cast<float>(finished) / static_cast<float>(total);
      // Each shown step costs two frames, so tiny ones are held back: with a total of
      // 1,000,000,000 bytes, files are gathered until about 10,000 bytes have been added since the
      // last shown value.
      if (std::fabs(progress - shown) >= kProgressEpsilon) {
        shown = progress;
        view.SetAllProgress(progress);
        view.SetPartProgress(progress);
        view.SetInstallPercent(progress);
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
      }
    }
    // An exact match is required, so the host's total must be the sum of what the single copies
    // return.
    succeeded = finished == total;
  }
  if (Host().SetInstallFinished) Host().SetInstallFinished(succeeded);
  co_await engine::WaitForSeconds{0.5f};
}

engine::Routine GameUpdateMan::ShowMessageBox(MessageBoxStyle style, std::string content, std::string title,
                                              std::string tips, std::string num) {
  // The waiting circle and an open quit question make way first, so the new box is the one that
  // gets the answer.
  if (_HotUpdateViewer) _HotUpdateViewer->SetCircle(false, nullptr);
  StopQuitGameMsgBoxRoutine();
  // The box lives in this coroutine's frame, and the frame lasts until the player has answered.
  WaitForUserClick box(style, content, title, tips, num);
  co_await box;
}

void GameUpdateMan::StopQuitGameMsgBoxRoutine() {
  // An id of 0 means that no quit question is running, which makes repeated calls harmless.
  if (_QuitGameMsgBoxRoutine == 0) return;
  if (Host().StopRoutine) Host().StopRoutine(_QuitGameMsgBoxRoutine);
  _QuitGameMsgBoxRoutine = 0;
}

engine::Routine GameUpdateMan::ShowQuitGameMessageBox() {
  co_await ShowMessageBox(MessageBoxStyle::MB_OkCancel, Text(UPDATE_STATE::UpdateString_QuitGame),
                          Text(UPDATE_STATE::UpdateStatus_BeginUpdate), "", "");
  // Asked and answered: the handle no longer names a running routine.
  _QuitGameMsgBoxRoutine = 0;
  // 1 is the confirming answer; after another answer the update simply goes on.
  if (WaitForUserClick::RetCode == 1) {
    Patcher::Instance().UpdateExit();
    if (Host().ExitGame) Host().ExitGame();
  }
}

void GameUpdateMan::Tick(float /*dt*/) {
  // Escape counts only between the start of UpdateRoutine and its success; after a failed update
  // it still opens the quit question.
  if (_IsUpdateSucceed || !_IsUpdateStarted) return;
  if (!Host().EscapeReleased || !Host().EscapeReleased()) return;
  MessageBoxStyle style = MessageBoxStyle::MB_OK;
  // With no box open, Escape asks whether to quit. With a two-button box open it answers No, and a
  // box with only OK ignores it.
  if (!WaitForUserClick::GetCurMsgBoxStyle(style)) {
    if (Host().StartRoutine) _QuitGameMsgBoxRoutine = Host().StartRoutine(ShowQuitGameMessageBox());
    return;
  }
  if (style == MessageBoxStyle::MB_YesNo || style == MessageBoxStyle::MB_OkCancel) {
    WaitForUserClick::CurMsgBox()->OnClickNo();
  }
}

bool GameUpdateMan::IsVersionCanUpdate() const {
  const Patcher& p = Patcher::Instance();
  return !(p.m_CurrentVersion < p.m_VersionMan.VerSeperate());
}

bool GameUpdateMan::IsVersionComplete() const {
  const Patcher& p = Patcher::Instance();
  return !(p.m_CurrentVersion < p.m_VersionMan.VerLastest());
}

std::int64_t GameUpdateMan::GetActualDownloadTotalSize() const {
  const Patcher& p = Patcher::Instance();
  // UpdateRoutine shows this figure to the player and derives the needed disk space from it.
  return p.VersionManCalcSizeWithOBB(p.m_CurrentVersion, p.m_VersionMan.VerLastest());
}

std::int64_t GameUpdateMan::GetDownloadTotalSize() const {
  const Patcher& p = Patcher::Instance();
  return p.VersionManCalcSize(p.m_CurrentVersion, p.m_VersionMan.VerLastest());
}

void GameUpdateMan::RefreshScreen() {
  // Pulls from the shared record, so it can run every frame; the labels skip a text they already
  // show.
  const CUpdateInfo& info = UpdateInfoUtil::GetUpdateInfo();
  HotUpdateViewer& view = *_HotUpdateViewer;
  view.SetPartProgress(info.curUpdateProgress);
  view.SetAllProgress(info.totalUpdateProgress);
  view.SetDesc(info.strUpdateInfo);
  view.SetCurrentVersion(info.curVersion);
  view.SetServerVersion(info.serverVersion);
}

// retCode must stay valid until the phase ends; UpdateRoutine passes the address of a local in its
// own frame. Without a host that starts routines, the phase is awaited directly and the screen is
// refreshed only at the end.
engine::Routine GameUpdateMan::RunPhase(int phase, std::int32_t* retCode) {
  auto run = std::make_shared<PhaseRun>();
  if (Host().StartRoutine) {
    // Run beside the driver so the screen is refreshed after every step of the phase.
    Host().StartRoutine(PhaseBody(phase, run));
    while (!run->done) {
      RefreshScreen();
      co_await engine::NextFrame{};
    }
  } else {
    co_await PhaseBody(phase, run);
  }
  // The loop stops as soon as done is set, so one more refresh is needed to show what the last
  // step wrote.
  RefreshScreen();
  co_await engine::NextFrame{};
  // A phase without a code leaves the caller's earlier value, so after a preceding success it
  // counts as success.
  if (run->code != kNoCode) *retCode = static_cast<std::int32_t>(run->code);
}

// Returns to its caller even after asking the host to exit, so UpdateRoutine follows each call
// with co_return.
void GameUpdateMan::Exit() {
  Patcher::Instance().UpdateExit();
  if (Host().ExitGame) Host().ExitGame();
}

int GameUpdateMan::CountInstallFailure() {
  const Patcher& p = Patcher::Instance();
  // The MD5 is part of the key, so a pack replaced under the same name starts again at 1. A stored
  // count of 2 for the same key makes this call return 3.
  const std::string key = p.strDownloadUPackName + " " + p.m_PackFileVer.md5;
  int count = 0;
  {
    std::ifstream in(FailuresFile());
    std::string name, md5;
    int n = 0;
    // A missing, unreadable or foreign record leaves count at 0.
    if (in >> name >> md5 >> n && name + " " + md5 == key && n > 0) count = n;
  }
  ++count;
  // Written aside and renamed, so a kill leaves the old count or the new one.
  const std::string file = FailuresFile();
  const std::string aside = file + ".tmp";
  std::error_code error;
  fs::create_directories(fs::path(file).parent_path(), error);
  {
    // The inner scope closes the stream, so the text is written out before the rename.
    std::ofstream out(aside, std::ios::trunc);
    out << key << " " << count << "\n";
  }
  fs::rename(aside, file, error);
  // The new count is returned even when it could not be stored; the next start then continues from
  // the old record.
  if (error) Patcher::Instance().LogString("install failure count not kept: " + error.message());
  return count;
}

void GameUpdateMan::ClearInstallFailures() {
  std::error_code error;
  // Called once phase 2 succeeds, so only failures in a row add up. A record that does not exist
  // is no error.
  fs::remove(FailuresFile(), error);
}

// Phase 1 gets two tries, phase 2 repeats for as long as the player agrees, and phase 3 runs once.
// An early end goes through Exit or a restart, so the code after the loops can rely on phase 2
// having returned 0.
engine::Routine GameUpdateMan::UpdateRoutine() {
  Patcher& patcher = Patcher::Instance();
  HotUpdateViewer& view = *_HotUpdateViewer;
  _IsUpdateStarted = true;
  BreakPoint(SDK::Game_Check_Update);
  co_await engine::NextFrame{};

  const UpdateFlowHost::Directories dirs = Host().GetDirectories ? Host().GetDirectories() : UpdateFlowHost::Directories{};
  if (Host().PreparePatcher) Host().PreparePatcher();
  co_await patcher.Init(dirs.res, dirs.doc, dirs.lib, dirs.tmp, dirs.updateServer1, dirs.updateServer2,
                        dirs.updateServer3, dirs.clientServer);

  std::int32_t retCode = 0;
  std::int32_t nTryTime = 0;
  for (;;) {
    view.SetInstallPercent(-1);
    co_await RunPhase(1, &retCode);
    if (retCode == 0) break;
    // Another try cannot help this client, so the reinstall box returns after each visit to the
    // address. Where no address is known for the platform, the game exits instead.
    if (retCode == static_cast<std::int32_t>(UpdateRetCode::patcher_version_too_new)) {
      BreakPoint(SDK::Game_Check_Update_Fail);
      for (;;) {
        co_await ShowMessageBox(MessageBoxStyle::MB_OK, Text(UPDATE_STATE::UpdateString_HasFatalErrorNeedReinstall),
                                Text(UPDATE_STATE::UpdateStatus_BeginUpdate), "", "");
        const engine::Engine* engine = engine::Engine::Current();
        const bool ios = engine != nullptr && engine->GetApplication().Platform() == engine::RuntimePlatform::IPhonePlayer;
        const std::string address = OSUtility::OnAndroid() ? patcher.strAndroidUrl : ios ? patcher.strIOSUrl : "";
        patcher.LogString(NiloText::FormatLocal("OpenUrl:{0}", address));
        if (address.empty()) {
          Exit();
          co_return;
        }
        OSUtility::OpenUrl(address);
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
      }
    }
    // The first failure shows a box and raises nTryTime to 1; a second one ends the game.
    if (nTryTime != 0) {
      BreakPoint(SDK::Game_Check_Update_Fail);
      co_await ShowMessageBox(MessageBoxStyle::MB_OK, Text(UPDATE_STATE::UpdateState_NetConnectionErr),
                              Text(UPDATE_STATE::UpdateString_HasError), "", "");
      Exit();
      co_return;
    }
    co_await ShowMessageBox(MessageBoxStyle::MB_OK, Text(UPDATE_STATE::UpdateState_NetworkErr),
                            Text(UPDATE_STATE::UpdateString_HasError), "", "");
    UpdateInfoUtil::SetCanPlay(false);
    ++nTryTime;
  }

  if (IsVersionCanUpdate() && !IsVersionComplete()) {
    const std::int64_t size = GetActualDownloadTotalSize();
    BreakPoint(SDK::Game_Popup_Download_CDN);
    co_await ShowMessageBox(MessageBoxStyle::MB_OkCancel, Text(UPDATE_STATE::UpdateState_DownloadCheck),
                            Text(UPDATE_STATE::UpdateStatus_BeginUpdate), Text(UPDATE_STATE::UpdateString_WifiTips),
                            DownloadSizeText(size));
    if (WaitForUserClick::RetCode != 1) {
      BreakPoint(SDK::Game_Check_Update_Fail);
      Exit();
      co_return;
    }
    BreakPoint(SDK::Game_Start_Download_CDN);
    const std::int64_t free = Host().FreeDiskSpace ? Host().FreeDiskSpace() : 0;
    // A quarter more than the download plus the fixed reserve: a 400 MiB download needs 500 + 100
    // = 600 MiB, and 600 is the number put into the message.
    const std::int64_t need = static_cast<std::int64_t>(static_cast<float>(size) * 1.25f) + kDownloadReserve;
    patcher.LogString(NiloText::FormatLocal("CheckDownloadSize! FreeDiskSize: {0}, NeedSize: {1}", free, need));
    if (free != 0 && free < need) {
      BreakPoint(SDK::Game_Check_Update_Fail);
      co_await ShowMessageBox(MessageBoxStyle::MB_OK,
                              NiloText::FormatLocal(UpdateInfoUtil::GetKeyString("SystemRequire_Space"), need / 1048576),
                              Text(UPDATE_STATE::UpdateString_HasFatalError), "", "");
      Exit();
      co_return;
    }
    // Reached only after the player has agreed and the space check has let the download through.
    view.StartPromotion();
  }

  co_await engine::WaitForSeconds{0.2f};
  // Warns about a metered connection only while something is left to fetch. The flag is set
  // whatever the answer, so this object asks once.
  if (!IsVersionComplete() && !bWifiMsgBoxShow && OSUtility::IsNetAvailable() && !OSUtility::IsWifi()) {
    co_await ShowMessageBox(MessageBoxStyle::MB_OkCancel, Text(UPDATE_STATE::UpdateString_HasErrorNotWifi),
                            Text(UPDATE_STATE::UpdateString_HasError), "", "");
    bWifiMsgBoxShow = true;
    if (WaitForUserClick::RetCode != 1) {
      BreakPoint(SDK::Game_Check_Update_Fail);
      Exit();
      co_return;
    }
  }

  for (;;) {
    co_await RunPhase(2, &retCode);
    if (retCode == 0) {
      ClearInstallFailures();
      break;
    }
    // Copied, because the shared record may change while a box is open.
    const std::string status = UpdateInfoUtil::GetUpdateInfo().strUpdateInfo;
    // Only this code is counted: the && below keeps CountInstallFailure, which writes its file,
    // from running for other failures, and those go straight to the retry question.
    const bool broken = retCode == static_cast<std::int32_t>(UpdateRetCode::pack_file_broken);
    // A pack that keeps failing to install would restart the client for ever: from the third
    // failure in a row the user is asked instead.
    if (broken && CountInstallFailure() < kInstallFailuresBeforeAsking) {
      BreakPoint(SDK::Game_Check_Update_Fail);
      co_await ShowMessageBox(MessageBoxStyle::MB_OK, status, Text(UPDATE_STATE::UpdateString_HasError), "", "");
      patcher.UpdateExit();
      AndroidUtil::DoRestart(200);
      co_return;
    }
    co_await ShowMessageBox(
        MessageBoxStyle::MB_OkCancel,
        NiloText::FormatLocal("{0} {1}", status, std::string(UpdateRetCodeName(static_cast<UpdateRetCode>(retCode)))),
        Text(UPDATE_STATE::UpdateString_HasError), "", "");
    if (WaitForUserClick::RetCode != 1) {
      BreakPoint(SDK::Game_Check_Update_Fail);
      Exit();
      co_return;
    }
    UpdateInfoUtil::SetCanPlay(false);
  }

  patcher.ReleasePackages();
  BreakPoint(SDK::Game_End_Download_CDN);
  view.SetCircle(false, nullptr);
  view.PrepareEnterGame();
  float progress = 0.0f;
  int count = 0;
  {
    // Phase 3 has its own loop instead of RunPhase because the enter-game widgets must be
    // refreshed as well.
    auto run = std::make_shared<PhaseRun>();
    auto enterGameRefresh = [&] {
      RefreshScreen();
      const std::string& info = UpdateInfoUtil::GetUpdateInfo().strUpdateInfo;
      view.SetInstallInfo(info);
      view.SetEnterGameTips(info);
      view.SetEnterGameProgress(progress);
      engine::Engine* engine = engine::Engine::Current();
      // The bar is not measured but drawn at random from the current value upwards, so it does not
      // fall back. The first two draws stay within 0.5 and later ones within 1; each value is
      // shown at the next refresh.
      const float top = count < 2 ? 0.5f : 1.0f;
      progress = engine != nullptr ? engine->GetRandom().Range(progress, top) : progress;
      ++count;
    };
    if (Host().StartRoutine) {
      Host().StartRoutine(PhaseBody(3, run));
      while (!run->done) {
        enterGameRefresh();
        co_await engine::NextFrame{};
      }
    } else {
      co_await PhaseBody(3, run);
    }
    enterGameRefresh();
    co_await engine::NextFrame{};
    // retCode is 0 from phase 2 here, so a phase 3 that hands back no code counts as success.
    if (run->code != kNoCode) retCode = static_cast<std::int32_t>(run->code);
  }
  if (retCode == 0) {
    view.SetEnterGameProgress(1);
    co_await engine::WaitForSeconds{0.3f};
    UpdateInfoUtil::SetCanPlay(true);
  } else {
    co_await engine::WaitForSeconds{1.0f};
    UpdateInfoUtil::SetCanPlay(false);
  }
  const bool canPlay = UpdateInfoUtil::GetUpdateInfo().bCanPlay;
  if (canPlay) {
    patcher.m_OBBManager.Release();
    patcher.m_OBBManager.CheckObbDelete(patcher.m_CurrentVersion);
  }
  // Done on success and on failure alike, after the OBB clean-up that still uses the patcher's
  // members.
  patcher.UpdateExit();
  StopQuitGameMsgBoxRoutine();
  if (canPlay) {
    // From here on Tick ignores Escape.
    _IsUpdateSucceed = true;
    co_await engine::NextFrame{};
  }
}

}  // namespace client
