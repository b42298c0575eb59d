// An engine beside a bound Lua state whose "OnCGStart" and "OnCGFinish" record their calls, the
// main and UI cameras, and cut-scene assets built in code and handed out by a loader that the
// test completes when it wants.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EntityFixture.h"
#include "timeline/CurrentCutscene.h"
#include "timeline/Cutscene.h"
#include "core/CTimerList.h"
#include "core/scene/Main.h"
#include "cutscene/CGGlobal.h"
#include "cutscene/CGManager.h"
#include "cutscene/CutsceneItems.h"
#include "cutscene/CutsceneServices.h"
#include "engine/Log.h"
#include "engine/ObjectTemplate.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/physics/Camera.h"
#include "session/sdk/IVideoManager.h"

namespace client::test {

// The video player as the cut-scenes see it: it records the request, and the test starts and
// ends the video.
class RecordingVideos final : public IVideoManager {
 public:
  // Reads a plain public flag, so a test can also set playing itself without requesting a video.
  bool IsPlaying() const override { return playing; }
  void Init() override {}
  void PlayVideo(std::string_view videoPath, engine::ui::RawImage* image, std::function<void()> onStart,
                 std::function<void()> onEnd, bool, bool, bool, SizeMode) override {
    // The view is only borrowed for the call, so the path is copied; a test can then read it at
    // any later time.
    path = std::string(videoPath);
    target = image;
    started = std::move(onStart);
    ended = std::move(onEnd);
    // The player counts as busy from the request on, before the test calls Start().
    playing = true;
  }
  void StopVideo() override { End(); }
  void ContinueVideo() override {}
  void Tick(float) override {}
  void Start() {
    // The slot is emptied before the callback runs. It therefore runs at most once per request,
    // and a callback that asks for another video does not have its new start callback wiped
    // afterwards.
    if (auto start = std::exchange(started, nullptr)) start();
  }
  void End() {
    // The flag drops before the callback runs, so the callback sees an idle player. If it requests
    // another video, playing stays true.
    playing = false;
    if (auto end = std::exchange(ended, nullptr)) end();
  }

  std::string path;
  engine::ui::RawImage* target = nullptr;
  std::function<void()> started, ended;
  bool playing = false;
};

class CutsceneTest : public EntityTest {
 protected:
  // A load the code under test has asked for and that is still waiting; Complete() looks it up by
  // path and calls done.
  struct Load {
    std::string path, bundle;
    CutsceneServices::LoadDone done;
  };

  void SetUp() override {
    EntityTest::SetUp();
    Storyreel::RegisterCutsceneTypes();
    // The text gathers over the whole test, one message per line. A case that checks for a message
    // of its own clears logged first.
    logs = engine::Log::AddHandler([this](const std::string& text, const std::string&, engine::LogType) { logged += text + "\n"; });
    // Each entry keeps the callback's flag as text, so Calls() gives for example "start
    // true,finish true".
    Run("cgCalls = {} function OnCGStart(own) cgCalls[#cgCalls + 1] = 'start ' .. tostring(own) end "
        "function OnCGFinish(own) cgCalls[#cgCalls + 1] = 'finish ' .. tostring(own) end");
    mainCamera = &harness.CreateObject("Main Camera").AddComponent<engine::Camera>();
    uiCamera = &harness.CreateObject("UI Camera").AddComponent<engine::Camera>();
    uiCamera->SetDepth(2.0f);
    blockCanvas = &harness.CreateObject("BlockCanvas");
    blockCanvas->SetActive(false);
    Main::Main3DCamera = mainCamera;
    Main::UICamera = uiCamera;
    Main::SetBlockCanvas(&blockCanvas->GetTransform());
    CutsceneServices& services = CutsceneServices::Current();
    // Nothing is loaded here: the request is queued and PlayCG returns with the load still
    // pending. That lets a test look at the state between request and start.
    services.loadAsset = [this](std::string_view path, std::string_view bundle, CutsceneServices::LoadDone done) {
      loads.push_back({std::string(path), std::string(bundle), std::move(done)});
    };
    // Synchronous loads bypass the queue and are answered from assets; a path that was not put
    // there gives null.
    services.syncLoadAsset = [this](std::string_view path, std::string_view) -> std::shared_ptr<engine::Asset> {
      const auto found = assets.find(std::string(path));
      return found != assets.end() ? found->second : nullptr;
    };
    services.resPath = [] { return std::string("/res"); };
    // Files exist only as entries in the files map, keyed by full path including the "/res" root;
    // an unknown path is a failed read.
    services.readFile = [this](const std::string& path) -> std::optional<std::string> {
      const auto found = files.find(path);
      if (found == files.end()) return std::nullopt;
      return found->second;
    };
    services.fullResPath = [this](std::string_view base, std::string_view name) {
      return (harness.RunDir() / base / name).string();
    };
    // The services hand out the fixture's own timer list, which moves on only when Steps() ticks
    // it.
    services.timerList = [this] { return &timers; };
    services.videoManager = [this] { return &videos; };
    services.enterCGEffect = [this](int look, const std::vector<PostProcessLook*>& chains) {
      looks.push_back(std::to_string(look) + "/" + std::to_string(chains.size()));
    };
    CGManager::InstallSeams();
    manager = CGManager::Instance();
    manager->OnPlayCallback = [this] { ++plays; };
    manager->OnStopCallback = [this] { ++stops; };
  }
  void TearDown() override {
    CGManager::RemoveSeams();
    // The service lambdas and the log handler hold a pointer to this fixture, so both are dropped
    // here, before the fixture is destroyed.
    CutsceneServices::Current() = {};
    Storyreel::CurrentCutscene::Reset();
    engine::Log::RemoveHandler(logs);
    Main::Reset();
    EntityTest::TearDown();
  }

  // A cut-scene asset: a root with its CGGlobal and a timeline of `seconds` below it; `extra`
  // adds what a case needs before the template is taken.
  std::shared_ptr<engine::TemplateAsset> Timeline(const std::string& name, CGGlobal::CameraType type, float seconds,
                                                  const std::function<void(engine::SceneObject&)>& extra = nullptr,
                                                  bool withGlobal = true, bool withTimeline = true) {
    engine::SceneObject& root = harness.CreateObject(name);
    if (withGlobal) root.AddComponent<CGGlobal>().cameraType = type;
    if (withTimeline) {
      auto& reel = harness.CreateObject("Reel", &root.GetTransform()).AddComponent<Storyreel::Cutscene>();
      reel.SetDuration(seconds);
    }
    // Runs once the Reel child exists, so extra may find it by name and hang track groups below
    // it.
    if (extra) extra(root);
    auto asset = std::make_shared<engine::TemplateAsset>(name, engine::ObjectTemplate::FromObject(root));
    // The root was only the model for the template. It is destroyed after the template is taken,
    // so that objects found later belong to the played instance.
    engine::Object::DestroyImmediate(&root);
    return asset;
  }
  // Completes the oldest load of `path` with `asset` (null: a failed load).
  void Complete(const std::string& path, const std::shared_ptr<engine::Asset>& asset) {
    for (auto it = loads.begin(); it != loads.end(); ++it) {
      if (it->path != path) continue;
      // The entry is moved out and erased before done runs. The callback may request another load,
      // and the push into loads would invalidate the iterator.
      Load load = std::move(*it);
      loads.erase(it);
      // done gets a raw pointer, so the fixture keeps a shared owner until the test ends.
      kept.push_back(asset);
      load.done(asset.get());
      return;
    }
    ADD_FAILURE() << "no load of " << path;
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) {
      // One step is an engine frame followed by a tick of the timer list; timers thus see the
      // state that frame left behind.
      harness.Step();
      timers.Tick(true);
    }
  }
  std::string Calls() { return Text("table.concat(cgCalls, ',')"); }
  bool Logged(const std::string& text) const { return logged.find(text) != std::string::npos; }

  CGManager* manager = nullptr;
  engine::Camera* mainCamera = nullptr;
  engine::Camera* uiCamera = nullptr;
  engine::SceneObject* blockCanvas = nullptr;
  std::vector<Load> loads;
  std::vector<std::shared_ptr<engine::Asset>> kept;
  std::map<std::string, std::shared_ptr<engine::Asset>> assets;
  std::map<std::string, std::string> files;
  std::vector<std::string> looks;
  CTimerList timers;
  RecordingVideos videos;
  int plays = 0, stops = 0;
  engine::Log::HandlerId logs = 0;
  std::string logged;
};

}  // namespace client::test
