/*
 * Runs the whole data check without a user and turns its outcome into a process exit code.
 * RunDataCheck validates the options, parses the check scene, sets up an engine on the tree's
 * Client/Data folder and steps it until the check finishes, fails or reaches the frame cap. It
 * learns the outcome by polling GameDataCheck::_Instance after a step, and takes step numbers and
 * damaged file messages from GameDataCheckMan, so that instance is cleared last.
 */
#include "datacheck/DataCheckRun.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "datacheck/GameDataCheck.h"
#include "datacheck/GameDataCheckMan.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace client {

namespace fs = std::filesystem;

namespace {

// The names UIRootCanvas and PanelRoot matter: GameDataCheck::Start looks both up to place its
// panels. They are created before the check scene, which may hold the component that does so.
void BuildCheckScene(engine::Engine& engine, const engine::ObjectTemplate& checkScene) {
  engine::SceneObject& root = engine.CreateObject("UIRootCanvas");
  root.AddComponent<engine::ui::Canvas>();
  engine::SceneObject& panelRoot = engine.CreateObject("PanelRoot", &root.GetTransform());
  auto& rect = engine::ui::EnsureRectTransform(panelRoot);
  rect.SetAnchorMin({0.0f, 0.0f});
  rect.SetAnchorMax({1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
  checkScene.Instantiate(engine);
}

}  // namespace

int RunDataCheck(const DataCheckRunOptions& options) {
  std::error_code ec;
  if (options.tree.empty()) {
    std::fprintf(stderr, "datacheck: no --tree given\n");
    return kDataCheckExitBadArgument;
  }
  // The error_code overload makes an unreadable path count as no folder instead of throwing.
  if (!fs::is_directory(options.tree / "GameRes", ec)) {
    std::fprintf(stderr, "datacheck: %s has no GameRes folder\n", options.tree.string().c_str());
    return kDataCheckExitNoGameRes;
  }
  const fs::path scenePath = options.scene.empty() ? options.tree / "CheckScene.json" : options.scene;
  std::ifstream in(scenePath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "datacheck: cannot read the check scene %s\n", scenePath.string().c_str());
    return kDataCheckExitBadArgument;
  }
  std::stringstream text;
  text << in.rdbuf();
  GameDataCheck::RegisterType();
  std::string error;
  const std::optional<engine::ObjectTemplate> checkScene = engine::ObjectTemplate::Parse(text.str(), error);
  if (!checkScene) {
    std::fprintf(stderr, "datacheck: %s: %s\n", scenePath.string().c_str(), error.c_str());
    return kDataCheckExitBadArgument;
  }

  const fs::path data = fs::absolute(options.tree / "Client" / "Data").lexically_normal();
  engine::EngineSettings settings;
  settings.fixedStep = 1.0f / 30.0f;
  engine::Engine engine(settings);
  engine.GetApplication().SetPlatform(engine::RuntimePlatform::WindowsPlayer);
  engine.GetApplication().SetDataPath(data);
  engine.GetApplication().SetPersistentDataPath(data);
  engine.GetResources().SetRoot(data / "app");
  engine::SceneDescription scene;
  // The builder refers to locals, which is sound because engine and checkScene both live until
  // this function returns, whenever the scene is built.
  scene.build = [&engine, &checkScene](engine::Scene&) { BuildCheckScene(engine, *checkScene); };
  engine.GetSceneManager().Register("DataCheck", std::move(scene));
  engine.GetSceneManager().LoadScene("DataCheck");

  // The error that ended a failed step reaches the log as an exception message.
  std::string lastException;
  // Declared after lastException and so destroyed before it, which keeps the callback from writing
  // to a dead string. A later exception replaces an earlier one.
  const engine::Log::Subscription exceptions(
      [&lastException](const std::string& condition, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Exception) lastException = condition;
      },
      engine::LogThreads::Joining);

  long frames = 0;
  int failedStep = 0;
  bool stopped = false;
  while (engine.IsPlaying() && frames < options.maxFrames) {
    engine.Step();
    ++frames;
    const GameDataCheck* check = GameDataCheck::_Instance;
    // Completion is tested before failure, and the pointer is read again after every step because
    // Awake and OnDestroy change it.
    if (check != nullptr && check->_IsInited) break;
    if (check != nullptr && check->RunFailed()) {
      // The run does not go on after a failed step: waiting for the frame cap would only hide it.
      failedStep = GameDataCheckMan::HasInstance() ? GameDataCheckMan::Instance().CurrentStep() : 0;
      stopped = true;
      break;
    }
  }
  const bool finished = GameDataCheck::_Instance != nullptr && GameDataCheck::_Instance->_IsInited;
  int status = finished ? kDataCheckExitOk : kDataCheckExitUnfinished;
  if (failedStep != 0) {
    std::fprintf(stderr, "datacheck: step %d (%s) failed: %s\n", failedStep, GameDataCheckMan::StepStarter(failedStep),
                 lastException.empty() ? "no error was logged" : lastException.c_str());
    // The step number is added to a base code, so a failure in step 3 exits with
    // kDataCheckExitStepFailed + 3.
    status = kDataCheckExitStepFailed + failedStep;
  } else if (stopped) {
    std::fprintf(stderr, "datacheck: the check stopped outside its steps: %s\n",
                 lastException.empty() ? "no error was logged" : lastException.c_str());
  }
  // Damaged files override the success code, but not the code of an unfinished run, whose own
  // reason matters more to the caller.
  if (finished && GameDataCheckMan::HasInstance() && !GameDataCheckMan::Instance().DamagedDataFiles().empty()) {
    for (const std::string& message : GameDataCheckMan::Instance().DamagedDataFiles()) {
      std::fprintf(stderr, "datacheck: %s\n", message.c_str());
    }
    status = kDataCheckExitDamagedData;
  }
  std::printf("datacheck: %ld frames, %s\n", frames,
              finished ? "all checks done" : failedStep != 0 ? "a step failed" : "the check did not finish");
  engine.Shutdown();
  GameDataCheckMan::ClearInstance();
  return status;
}

}  // namespace client
