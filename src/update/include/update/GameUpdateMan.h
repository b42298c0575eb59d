// The update flow driver: the first-run copy of the packaged base resources, the update run with
// every question it asks, and the decision to start the game, quit, restart or send the user to
// the store. IsUpdateSucceed is the gate start-up waits on. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/Routine.h"
#include "update/HotUpdateViewer.h"
#include "update/WaitForUserClick.h"

namespace client {

class UpdatePromotionParams;

// What the driver takes from the start-up component. Start-up fills it before the driver is
// made; an unset entry does nothing (or answers "none").
struct UpdateFlowHost {
  struct Directories {
    std::string res, doc, lib, tmp;
    std::string updateServer1, updateServer2, updateServer3, clientServer;
  };
  std::function<Directories()> GetDirectories;
  // Fills the update engine's view of the client (versions, readers) before its set-up runs.
  std::function<void()> PreparePatcher;
  std::function<void()> ExitGame;
  // The promotion lists the screen shows.
  std::function<const UpdatePromotionParams*()> Promotion;
  // The install stage's inputs (from "listfile") and where its result goes.
  std::function<std::int64_t()> TotalSizeToCopy;
  std::function<const std::vector<std::string>*()> ListFilesToCopy;
  std::function<void(bool)> SetInstallFinished;
  // Shows and hides the update screen object.
  std::function<void(bool)> ShowUpdateScreen;
  // Free bytes where updates go; 0 when unknown.
  std::function<std::int64_t()> FreeDiskSpace;
  // Runs a side routine on the start-up component; StopRoutine ends it.
  std::function<engine::RoutineId(engine::Routine)> StartRoutine;
  std::function<void(engine::RoutineId)> StopRoutine;
  // Whether Escape was released this frame.
  std::function<bool()> EscapeReleased;

  static UpdateFlowHost& Current() {
    static UpdateFlowHost host;
    return host;
  }
};

// The application package's files.
class CStreamingAssetHelper {
 public:
  // Bytes copied from sourceDir/relativeFileName to destDir/relativeFileName, or -1.
  static std::int64_t CopyAssetFileToPath(const std::string& relativeFileName, const std::string& sourceDir,
                                          const std::string& destDir);
  static std::string MakePath(const std::string& subPath);
  static std::string ReadFileText(const std::string& filePath);
};

class GameUpdateMan : public Singleton<GameUpdateMan> {
 public:
  GameUpdateMan();
  ~GameUpdateMan();

  bool IsUpdateStarted() const { return _IsUpdateStarted; }
  bool IsUpdateSucceed() const { return _IsUpdateSucceed; }
  HotUpdateViewer& Viewer() { return *_HotUpdateViewer; }

  void InitUpdateUI();
  engine::Routine RunInstallStage(std::string srcDir, std::string destDir);
  engine::Routine UpdateRoutine();
  engine::Routine ShowMessageBox(MessageBoxStyle style, std::string content, std::string title, std::string tips,
                                 std::string num);
  void Tick(float dt);
  engine::Routine ShowQuitGameMessageBox();
  void StopQuitGameMsgBoxRoutine();

  bool IsVersionCanUpdate() const;
  bool IsVersionComplete() const;
  std::int64_t GetActualDownloadTotalSize() const;
  std::int64_t GetDownloadTotalSize() const;

  // The download question's size: "5.5 MB", "10 MB", "293 KB".
  static std::string DownloadSizeText(std::int64_t size);
  // The install stage's space text: "{0:0} KB" below 1 MiB, else "{0:0} MB".
  static std::string InstallSpaceText(std::int64_t need);

  // A pack that failed to install this many times in a row stops restarting the client.
  static constexpr int kInstallFailuresBeforeAsking = 3;

 private:
  engine::Routine RunPhase(int phase, std::int32_t* retCode);
  void RefreshScreen();
  void Exit();
  static void BreakPoint(int point);
  // The per-pack count of failed installs, kept across restarts; answers the new count.
  int CountInstallFailure();
  void ClearInstallFailures();

  bool _IsUpdateStarted = false;
  bool _IsUpdateSucceed = false;
  std::unique_ptr<HotUpdateViewer> _HotUpdateViewer;
  bool bWifiMsgBoxShow = false;
  engine::RoutineId _QuitGameMsgBoxRoutine = 0;
};

}  // namespace client
