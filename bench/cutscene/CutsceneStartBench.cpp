// How long a cut-scene takes to start: from an accepted PlayCG to the timeline's CutsceneStarted,
// the configuration file read from disk and (in the masked runs) the mask's fade completed at once,
// next to the same asset instantiated and played directly. Both sides run in the same iteration so
// a change of load on the machine falls on both; only the start is timed, the teardown is not.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "AllocationCounter.h"
#include "timeline/CurrentCutscene.h"
#include "timeline/Cutscene.h"
#include "timeline/TimelineTrack.h"
#include "timeline/TrackGroup.h"
#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "cutscene/CGEntity.h"
#include "cutscene/CGGlobal.h"
#include "cutscene/CGManager.h"
#include "cutscene/CutsceneItems.h"
#include "cutscene/CutsceneServices.h"
#include "cutscene/CutsceneTextItems.h"
#include "engine/ObjectTemplate.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/physics/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/FrameHarness.h"
#include "ui/GButton.h"

namespace {

using client::CGEntity;
using client::CGGlobal;
using client::CGManager;
using client::CutsceneServices;
using client::Storyreel::Cutscene;

constexpr const char* kPath = "Assets/Outputs/CG/City01/CG_Bench.prefab";
constexpr const char* kActorPath = "Assets/Outputs/Characters/Npc_Bench.prefab";

std::shared_ptr<engine::TemplateAsset> TakeTemplate(engine::SceneObject& root, const std::string& name) {
  auto asset = std::make_shared<engine::TemplateAsset>(name, engine::ObjectTemplate::FromObject(root));
  engine::Object::DestroyImmediate(&root);
  return asset;
}

// A cut-scene of the makers' shape: the root's CGGlobal, `actors` NPC placeholders each bound to
// its own actor group, and a timeline holding the groups.
std::shared_ptr<engine::TemplateAsset> BuildCutscene(support::FrameHarness& harness, int actors) {
  engine::SceneObject& root = harness.CreateObject("CG_Bench");
  root.AddComponent<CGGlobal>().cameraType = CGGlobal::CameraType::CGCamera;
  engine::SceneObject& holder = harness.CreateObject("Actors", &root.GetTransform());
  auto& reel = harness.CreateObject("Timeline", &root.GetTransform()).AddComponent<Cutscene>();
  reel.SetDuration(60.0f);
  for (int i = 0; i < actors; ++i) {
    const std::string id = "Npc" + std::to_string(i);
    auto& group = harness.CreateObject(id + "Group", &reel.GetTransform()).AddComponent<client::Storyreel::ActorTrackGroup>();
    harness.CreateObject("Items", &group.GetTransform()).AddComponent<client::Storyreel::ActorItemTrack>();
    auto& entity = harness.CreateObject(id, &holder.GetTransform()).AddComponent<CGEntity>();
    entity.type = CGEntity::EntityType::Npc;
    entity.path = kActorPath;
    entity.EntityId = id;
    entity.position = {static_cast<float>(i), 0.0f, 2.0f};
    entity.actor.emplace_back(&group);
  }
  return TakeTemplate(root, "CG_Bench");
}

// The NPC every placeholder creates: a body and two hang points.
std::shared_ptr<engine::TemplateAsset> BuildActor(support::FrameHarness& harness) {
  engine::SceneObject& root = harness.CreateObject("Npc_Bench");
  engine::SceneObject& body = harness.CreateObject("Body", &root.GetTransform());
  harness.CreateObject("HH_Head", &body.GetTransform());
  harness.CreateObject("HH_Weapon", &body.GetTransform());
  return TakeTemplate(root, "Npc_Bench");
}

// The mask the manager fades in before a cut-scene whose configuration asks for it.
std::shared_ptr<engine::TemplateAsset> BuildMask(support::FrameHarness& harness) {
  engine::SceneObject& root = harness.CreateObject("CGMask");
  engine::SceneObject& canvas = harness.CreateObject("Canvas", &root.GetTransform());
  canvas.AddComponent<engine::ui::Canvas>();
  harness.CreateObject("Image", &canvas.GetTransform()).AddComponent<engine::ui::Image>();
  return TakeTemplate(root, "CGMask");
}

// A configuration file of the usual size: forty cut-scenes' sections, the benched one among them.
std::filesystem::path WriteConfig(const std::filesystem::path& resDir, bool mask) {
  std::filesystem::create_directories(resDir / "Configs");
  const std::filesystem::path file = resDir / "Configs" / "CgConfig.xml";
  std::ofstream out(file, std::ios::trunc);
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CgConfig>\n";
  for (int i = 0; i < 40; ++i) {
    const std::string name = i == 20 ? std::string("CG_Bench") : "CG_Other" + std::to_string(i);
    out << "  <" << name << ">\n    <Dialogue>\n";
    for (int line = 0; line < 4; ++line) {
      out << "      <Line" << line << " name=\"Speaker" << line << ": \" content=\"A line of the cut-scene, number " << line
          << ".\" show=\"" << line << "\" close=\"" << line + 1 << "\"/>\n";
    }
    out << "    </Dialogue>\n    <CGMask mask=\"" << (mask ? "true" : "false") << "\"/>\n  </" << name << ">\n";
  }
  out << "</CgConfig>\n";
  return file;
}

struct Scene {
  explicit Scene(bool mask) {
    // The start and finish lines would be written on both sides alike; neither side writes them.
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::Warning);
    client::Storyreel::RegisterCutsceneTypes();
    client::Main::Main3DCamera = &harness.CreateObject("Main Camera").AddComponent<engine::Camera>();
    client::Main::UICamera = &harness.CreateObject("UI Camera").AddComponent<engine::Camera>();
    engine::SceneObject& blockCanvas = harness.CreateObject("BlockCanvas");
    blockCanvas.SetActive(false);
    client::Main::SetBlockCanvas(&blockCanvas.GetTransform());
    actorAsset = BuildActor(harness);
    maskAsset = BuildMask(harness);
    resDir = harness.RunDir() / "res_base";
    WriteConfig(resDir, mask);
    CutsceneServices& services = CutsceneServices::Current();
    // The bundle answers at once, so what is timed is the manager's own work around the asset.
    services.loadAsset = [this](std::string_view path, std::string_view, CutsceneServices::LoadDone done) {
      done(path == kPath ? cutsceneAsset.get() : maskAsset.get());
    };
    services.syncLoadAsset = [this](std::string_view, std::string_view) -> std::shared_ptr<engine::Asset> { return actorAsset; };
    services.resPath = [this] { return resDir.string(); };
    // The packed-resource reader does not reach the run directory; the configuration is read
    // from the file written there, as the client reads its own from disk.
    services.readFile = [](const std::string& path) -> std::optional<std::string> {
      std::ifstream in(path, std::ios::binary | std::ios::ate);
      if (!in) return std::nullopt;
      std::string text(static_cast<size_t>(in.tellg()), '\0');
      in.seekg(0);
      if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return std::nullopt;
      return text;
    };
    CGManager::InstallSeams();
    manager = CGManager::Instance();
  }
  ~Scene() {
    CGManager::RemoveSeams();
    CutsceneServices::Current() = {};
    client::Storyreel::CurrentCutscene::Reset();
    client::Main::Reset();
  }

  // Completes the mask's fades now instead of over the next half second of frames.
  void CompleteMaskFades() {
    engine::SceneObject* mask = manager->Mask().Instance();
    engine::Transform* image = mask != nullptr ? mask->GetTransform().Find("Canvas/Image") : nullptr;
    if (image == nullptr) return;
    engine::tween::TweenManager::Of(harness.Engine()).Kill(engine::ObjectRef(image->GetSceneObject().GetComponent<engine::ui::Image>()), true);
  }

  support::FrameHarness harness;
  std::shared_ptr<engine::TemplateAsset> cutsceneAsset, actorAsset, maskAsset;
  std::filesystem::path resDir;
  CGManager* manager = nullptr;
};

void BM_CutsceneStart(benchmark::State& state) {
  const int actors = static_cast<int>(state.range(0));
  const bool mask = state.range(1) != 0;
  Scene scene(mask);
  scene.cutsceneAsset = BuildCutscene(scene.harness, actors);
  using Clock = std::chrono::steady_clock;
  Clock::duration directTime{}, managerTime{};
  bool started = false;
  for (auto _ : state) {
    // Directly: instantiate, find the timeline, listen for its start and play it.
    started = false;
    const auto t0 = Clock::now();
    engine::SceneObject& instance = scene.cutsceneAsset->Template().Instantiate(scene.harness.Engine());
    Cutscene* direct = instance.GetComponentInChildren<Cutscene>(false);
    direct->CutsceneStarted.Add([&started](Cutscene&, const client::Storyreel::CutsceneEventArgs&) { started = true; });
    direct->Optimize();
    direct->Play();
    const auto t1 = Clock::now();
    if (!started) state.SkipWithError("the direct cut-scene did not start");
    direct->Stop();
    engine::Object::Destroy(&instance);
    scene.harness.Step();

    // Through the manager: the request, its configuration, its mask, the load and the start.
    const auto t2 = Clock::now();
    scene.manager->PlayCG(kPath, 10, nullptr, false);
    if (mask) scene.CompleteMaskFades();
    Cutscene* played = scene.manager->CurCutscene();
    const auto t3 = Clock::now();
    // An own-camera cut-scene turns the main camera off when it starts.
    if (played == nullptr || client::Main::Main3DCamera.Get()->Enabled()) {
      state.SkipWithError("the manager's cut-scene did not start");
      break;
    }
    // The mask comes only from the configuration: without it the masked runs would time less.
    if (mask && scene.manager->Mask().Instance() == nullptr) {
      state.SkipWithError("the configuration was not read: the masked cut-scene started without its mask");
      break;
    }
    played->Stop();
    if (mask) scene.CompleteMaskFades();
    scene.harness.Step();
    directTime += t1 - t0;
    managerTime += t3 - t2;
  }
  const double iterations = static_cast<double>(state.iterations());
  if (iterations <= 0.0) return;
  const double directNs = std::chrono::duration<double, std::nano>(directTime).count();
  const double managerNs = std::chrono::duration<double, std::nano>(managerTime).count();
  state.counters["direct_ns"] = directNs / iterations;
  state.counters["manager_ns"] = managerNs / iterations;
  state.counters["ratio"] = directNs > 0.0 ? managerNs / directNs : 0.0;
}

// A cut-scene whose jump button (its actor) types two dialogue lines longer than a short text
// holds in place, one as name and content together, and listens to its jump and stop buttons.
// The buttons are the game's own: a toolkit button keeps its listeners in a list of its own,
// which makes its room the first time it is listened to.
std::shared_ptr<engine::TemplateAsset> BuildTextItems(support::FrameHarness& harness) {
  engine::SceneObject& root = harness.CreateObject("CG_Bench");
  root.AddComponent<CGGlobal>().cameraType = CGGlobal::CameraType::CGCamera;
  auto& reel = harness.CreateObject("Timeline", &root.GetTransform()).AddComponent<Cutscene>();
  reel.SetDuration(60.0f);
  engine::SceneObject& jump = harness.CreateObject("Jump", &root.GetTransform());
  jump.AddComponent<client::GButton>();
  engine::SceneObject& stop = harness.CreateObject("Stop", &root.GetTransform());
  stop.AddComponent<client::GButton>();
  stop.SetActive(false);
  auto& group = harness.CreateObject("JumpGroup", &reel.GetTransform()).AddComponent<client::Storyreel::ActorTrackGroup>();
  group.SetActor(&jump.GetTransform());
  auto& track = harness.CreateObject("Items", &group.GetTransform()).AddComponent<client::Storyreel::ActorItemTrack>();
  auto& stopItem = harness.CreateObject("StopItem", &track.GetTransform()).AddComponent<client::Storyreel::SetStopEvent>();
  stopItem.StopButton = &stop;
  stopItem.duration = 30.0f;
  auto& bubble = harness.CreateObject("Bubble", &track.GetTransform()).AddComponent<client::Storyreel::TextBubbleEvent>();
  bubble.textValue = "Line1";
  bubble.dialogueType = client::Storyreel::DialogueType::All;
  bubble.duration = 1.0f;
  auto& typing = harness.CreateObject("Typing", &track.GetTransform()).AddComponent<client::Storyreel::TextGenerationEvent>();
  typing.textValue = "Line2";
  typing.dialogueType = client::Storyreel::DialogueType::Content;
  typing.duration = 1.0f;
  return TakeTemplate(root, "CG_Bench");
}

// The frames of a cut-scene's start in which its text and stop items trigger: what they keep (the
// dialogue lines, the button records) has its room from when the cut-scene was made, so those
// frames take nothing from the heap for them. The play through the manager and the stop are
// not counted.
void BM_TextAndStopItemsTrigger(benchmark::State& state) {
  client::GButton::RegisterType();
  // The dialogue lines come from the configuration file written beside the scene.
  Scene scene(false);
  scene.cutsceneAsset = BuildTextItems(scene.harness);
  constexpr int kFrames = 12;
  bool typed = true;
  bool listened = true;
  const auto once = [&] {
    scene.manager->PlayCG(kPath, 10, nullptr, false);
    Cutscene* played = scene.manager->CurCutscene();
    const long long before = bench::Allocations();
    for (int i = 0; i < kFrames; ++i) scene.harness.Step();
    const long long made = bench::Allocations() - before;
    engine::Transform* items = played != nullptr ? played->GetTransform().Find("JumpGroup/Items") : nullptr;
    const auto* bubble = items != nullptr ? items->GetSceneObject().GetComponentInChildren<client::Storyreel::TextBubbleEvent>(false) : nullptr;
    typed = typed && bubble != nullptr && bubble->realTextValue == "Speaker1: A line of the cut-scene, number 1.";
    const CGGlobal* global = scene.manager->CurCGGlobal();
    engine::Transform* jump = global != nullptr ? global->GetTransform().Find("Jump") : nullptr;
    const auto* button = jump != nullptr ? jump->GetSceneObject().GetComponent<client::GButton>() : nullptr;
    listened = listened && button != nullptr && button->OnClick != nullptr;
    if (played != nullptr) played->Stop();
    scene.harness.Step();
    return made;
  };
  // The first plays meet each item type for the first time.
  for (int i = 0; i < 2; ++i) once();
  bench::AllocationRounds counted;
  for ([[maybe_unused]] auto _ : state) {
    counted.allocations += once();
    ++counted.rounds;
  }
  const long long triggered = counted.allocations;
  state.counters["allocs_per_round"] = counted.PerRound();
  if (!typed || !listened) {
    state.SkipWithError("the bubble item did not take its dialogue line, or the stop item did not listen");
  } else if (triggered > 0) {
    state.SkipWithError("the frames in which the text and stop items trigger allocated");
  }
}
BENCHMARK(BM_TextAndStopItemsTrigger)->Unit(benchmark::kMicrosecond);

// Arguments: actor placeholders, mask off or on. The aim is a ratio of at most 1.2.
BENCHMARK(BM_CutsceneStart)->ArgNames({"actors", "mask"})->Args({0, 0})->Args({20, 0})->Args({0, 1})->Args({20, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
