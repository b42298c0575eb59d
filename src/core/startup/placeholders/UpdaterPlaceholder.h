// Placeholder of the update flow and its screens until their subsystem lands: the first-run install
// copies the packaged base resources into place, the update runs the update engine's set-up and
// phases straight through (succeeding only when each answers 0), and a message box is answered at
// once with OK. Each call is recorded in the
// start-up trace under its name.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/Routine.h"

namespace client {

enum class MessageBoxStyle { MB_OK };

class HotUpdateViewer {
 public:
  void SetCircle(bool show);
  void Destroy();
};

class GameUpdateMan : public Singleton<GameUpdateMan> {
 public:
  void InitUpdateUI();
  // Copies `source` (a folder, or the pack files "<source>.pack" beside it) into `destination`;
  // `installed` is set when every file was copied.
  engine::Routine RunInstallStage(std::filesystem::path source, std::filesystem::path destination, bool* installed);
  engine::Routine UpdateRoutine();
  engine::Routine WaitForUserClick(std::string content, std::string title, MessageBoxStyle style);
  void Tick(float dt);
  bool IsUpdateSucceed() const { return updateSucceed_; }
  HotUpdateViewer& Viewer() { return viewer_; }
  const std::string& LastMessage() const { return lastMessage_; }

 private:
  bool updateSucceed_ = false;
  HotUpdateViewer viewer_;
  std::string lastMessage_;
};

}  // namespace client
