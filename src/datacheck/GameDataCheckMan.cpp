/*
 * Runs the numbered check steps in order, shows their progress and writes their reports.
 * UpdateRoutine sends a step through RunStep, which keeps the current step number for error
 * reporting. A typical step clears its singleton check, walks asset paths one per frame through a
 * shared walker, and writes the collected lists when the walk is over. Step 1 has to come first
 * because it loads the bundles that later steps take assets from. Two log hooks listen during the
 * run and add missing script and damaged file messages to the results.
 */
#include "datacheck/GameDataCheckMan.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <system_error>

#include "core/TextLogger.h"
#include "core/scene/Yielders.h"
#include "datacheck/AssetBundleCheck.h"
#include "datacheck/CharacterResourceCheck.h"
#include "datacheck/DataCheckUtility.h"
#include "datacheck/DataCheckPaths.h"
#include "datacheck/GameDataCheck.h"
#include "datacheck/SceneConfigCheck.h"
#include "datacheck/SceneResourceCheck.h"
#include "datacheck/SceneWalk.h"
#include "datacheck/SfxResourceCheck.h"
#include "datacheck/ShaderResourceCheck.h"
#include "engine/bundles/AssetBundleSystem.h"
#include "world/SceneConfig.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace client {

namespace fs = std::filesystem;

namespace {

constexpr float kStepPause = 0.2f;

// Finds a child at any depth and returns a handle to its component. A missing child gives an empty
// handle, which the progress setters test before use.
template <class T>
engine::Handle<T> ChildComponent(engine::SceneObject& panel, std::string_view name, bool show) {
  engine::Transform* child = panel.GetTransform().FindDeep(name);
  if (child == nullptr) return {};
  if (show) child->GetSceneObject().SetActive(true);
  return engine::Handle<T>(child->GetSceneObject().GetComponent<T>());
}

// Accepts both kinds of slash: "Assets/UI/a.prefab" gives "a.prefab", and a path without a slash
// comes back whole.
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The object template at a walked asset path: null for a path that names no template (quietly)
// and for one that its bundle does not deliver (logged).
std::shared_ptr<engine::TemplateAsset> WalkedTemplate(const std::string& path) {
  if (!EndsWith(path, ".prefab")) return nullptr;
  auto prefab = std::dynamic_pointer_cast<engine::TemplateAsset>(AssetBundleCheck::Instance().LoadAsset(path));
  if (!prefab) engine::Log::Error("nothing with" + path);
  return prefab;
}

}  // namespace

// Looks up the panel's widgets once. Without an owner or its panel the handles stay empty and the
// checks run with no display, so the first call of Instance belongs after GameDataCheck::Start has
// opened the panel.
GameDataCheckMan::GameDataCheckMan() {
  GameDataCheck* owner = GameDataCheck::_Instance;
  if (owner == nullptr || !owner->_PanelHotUpdate) return;
  engine::SceneObject& panel = *owner->_PanelHotUpdate;
  pTextDescription = ChildComponent<engine::ui::Text>(panel, "Lab_Tips3", true);
  pSliderPart = ChildComponent<engine::ui::Slider>(panel, "Sld_Part", true);
  pSliderAll = ChildComponent<engine::ui::Slider>(panel, "Sld_All", true);
  if (engine::Transform* info = panel.GetTransform().FindDeep("Frame_Info")) info->GetSceneObject().SetActive(false);
  if (engine::Transform* enter = panel.GetTransform().FindDeep("Frame_EnterGame")) {
    Frame_EnterGame = engine::Handle<engine::SceneObject>(&enter->GetSceneObject());
    Frame_EnterGame->SetActive(false);
  }
}

// The handler captures this. UpdateRoutine removes it at the end of a full run, but a run stopped
// midway still has it registered here.
GameDataCheckMan::~GameDataCheckMan() {
  if (logHook_ != 0) engine::Log::RemoveHandler(logHook_);
}

// Negative values are ignored and values above 1 are cut to 1, so 1.2 is shown as 1. The value is
// kept even when there is no slider.
void GameDataCheckMan::SetPartProgress(float p) {
  if (p < 0.0f) return;
  partProgress_ = std::min(p, 1.0f);
  if (pSliderPart) pSliderPart->SetValueWithoutNotify(partProgress_);
}

// Follows the same limits as the part progress. RunStep copies allProgress_ into the run record,
// so it must be kept without a slider too.
void GameDataCheckMan::SetAllProgress(float p) {
  if (p < 0.0f) return;
  allProgress_ = std::min(p, 1.0f);
  if (pSliderAll) pSliderAll->SetValueWithoutNotify(allProgress_);
}

void GameDataCheckMan::SetDesc(const std::string& text) {
  desc_ = text;
  if (pTextDescription) pTextDescription->SetText(text);
}

// Points TextLogger at a step's report and deletes the old file. Call it before the step's first
// write, or the text goes to the report of whichever step set the path last. Errors from creating
// or removing are ignored, so a report that does not exist yet is no problem.
void GameDataCheckMan::ClearLogFile(const std::string& fileName) {
  const fs::path folder = DataCheckPaths::ReportFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path file = folder / fs::path(fileName);
  TextLogger::SetPath(file);
  fs::remove(file, ec);
}

// Empty text means nothing was found: the pass message then goes to the engine log and the report
// file is not written. A caller that wants the message in the file passes it as text.
void GameDataCheckMan::LogReport(const std::string& text) {
  if (text.empty()) {
    engine::Log::Info("检查通过!");
    return;
  }
  TextLogger::Instance().WriteLine(text);
}

// The table is indexed by step number, with an unused entry at 0. Numbers outside 1 to 11 give an
// empty string, so the result can be printed without a null test. Keep it in line with the RunStep
// calls in UpdateRoutine.
const char* GameDataCheckMan::StepStarter(int step) {
  static const char* const kStarters[] = {"",
                                          "CheckAssetBundle",
                                          "CheckMissingComponent",
                                          "CheckAnimatorUsed",
                                          "CheckLuaPrefab",
                                          "CheckLuaQuest",
                                          "CheckSceneResource",
                                          "CheckSceneConfig",
                                          "CheckCharacterResource",
                                          "CheckSfxResource",
                                          "CheckStaticMeshResource",
                                          "CheckShaderResource"};
  return step > 0 && step < static_cast<int>(std::size(kStarters)) ? kStarters[step] : "";
}

// Compares the start of the message with fixed texts, so a changed wording in the readers has to
// be repeated here for damage to be noticed.
bool GameDataCheckMan::IsDataFileError(const std::string& message) {
  // The template readers' texts for a file whose end is damaged, that failed while being read, or
  // whose read raised an error.
  static const std::string_view kPrefixes[] = {"The length of data file ", "IOException raised in file ",
                                               "Exception in LoadFromBin: "};
  return std::any_of(std::begin(kPrefixes), std::end(kPrefixes),
                     [&](std::string_view prefix) { return message.starts_with(prefix); });
}

// Hands out each message once, with a cursor into the list. If three messages exist the first
// caller gets all three; when a fourth is logged, the next caller gets that one alone. The list
// itself is not emptied, because RunDataCheck prints it after the run.
std::string GameDataCheckMan::TakeDataFileErrors() {
  std::string text;
  for (; dataFileErrorsTaken_ < damagedDataFiles_.size(); ++dataFileErrorsTaken_) {
    text += damagedDataFiles_[dataFileErrorsTaken_] + "\n";
  }
  return text;
}

void GameDataCheckMan::ProcessExceptionReport(const std::string& condition, const std::string& /*stackTrace*/,
                                              engine::LogType /*type*/) {
  // Active during step 2 alone. rfind with position 0 is a prefix test that does not search the
  // rest of the text.
  if (!_InCheckMissing || condition.rfind("The referenced script on", 0) != 0) return;
  TextLogger::Instance().WriteLine("[Engine]: " + condition);
}

// The order of the steps and their file names are fixed here. An error inside a step ends this
// routine before SetUpdateSucceed, which GameDataCheck::RunFailed then detects.
engine::Routine GameDataCheckMan::UpdateRoutine() {
  GameDataCheck* owner = GameDataCheck::_Instance;
  if (owner != nullptr && owner->_PanelHotUpdate) owner->_PanelHotUpdate->SetActive(true);
  SetAllProgress(0.0f);
  // The id is kept because this handler is removed by hand, both at the end of this routine and in
  // the destructor.
  logHook_ = engine::Log::AddHandler(
      [this](const std::string& condition, const std::string& stackTrace, engine::LogType type) {
        ProcessExceptionReport(condition, stackTrace, type);
      });
  // The readers run on this thread; other threads' messages are none of the run's business.
  dataFileHook_ = engine::Log::Subscription(
      [this](const std::string& condition, const std::string&, engine::LogType) {
        if (IsDataFileError(condition)) damagedDataFiles_.push_back(condition);
      },
      engine::LogThreads::Joining);
  // The owner's flags decide which steps run. The fallback applies when there is no GameDataCheck
  // at all.
  const auto on = [owner](bool GameDataCheck::*flag, bool fallback) {
    return owner != nullptr ? owner->*flag : fallback;
  };

  // Has no switch: without its bundle loading the other steps would have nothing to read.
  co_await RunStep(1, CheckAssetBundle(1, "AssetBundle资源检查.txt"));
  co_await Pause();
  if (on(&GameDataCheck::_bCheckMissing, true)) {
    // Opens the gate in ProcessExceptionReport. It is closed right after the step, since
    // TextLogger would otherwise receive such messages in another step's report.
    _InCheckMissing = true;
    co_await RunStep(2, CheckMissingComponent(2, "Missing检查.txt"));
    _InCheckMissing = false;
    co_await Pause();
  }
  if (on(&GameDataCheck::_bCheckAnimator, false)) {
    co_await RunStep(3, CheckAnimatorUsed(3, "非特效下的Animator使用.csv"));
    co_await Pause();
  }
  if (on(&GameDataCheck::_bCheckUIPrefab, false)) {
    co_await RunStep(4, CheckLuaPrefab(4, "LuaPrefab资源检查.txt", "UIPrefab使用.csv"));
    co_await Pause();
  }
  if (on(&GameDataCheck::_bCheckQuest, false)) co_await RunStep(5, CheckLuaQuest(5, "LuaQuest资源检查.txt"));
  // From here on the pause is taken even when the step before it is switched off, unlike steps 2
  // to 4. With the fallback flags, steps 3, 4 and 5 are skipped and the run has nine pauses.
  co_await Pause();
  if (on(&GameDataCheck::_bCheckSceneResource, true)) {
    co_await RunStep(6, CheckSceneResource(6, "Scene资源检查.txt", "Terrain贴图信息.csv", "Scene疑似冗余贴图.csv"));
  }
  co_await Pause();
  if (on(&GameDataCheck::_bCheckSceneConfig, true)) {
    co_await RunStep(7, CheckSceneConfig(7, "sceneConfig检查.txt", "sceneConfig输出.txt"));
  }
  co_await Pause();
  if (on(&GameDataCheck::_bCheckCharacterResource, true)) {
    co_await RunStep(8, CheckCharacterResource(8, "Character资源检查.txt", "Character过大贴图.csv",
                                               "Character非标准贴图.csv", "Character过大贴图(只贴图).csv",
                                               "Character可读写贴图.csv", "Character未压缩贴图.csv",
                                               "Character疑似冗余贴图.csv"));
  }
  co_await Pause();
  if (on(&GameDataCheck::_bCheckSfxResource, true)) {
    co_await RunStep(9, CheckSfxResource(9, "Sfx资源检查.txt", "Sfx过大贴图.csv", "Sfx非标准贴图.csv",
                                         "Sfx过大贴图(只贴图).csv", "Sfx可读写贴图.csv", "Sfx未压缩贴图.csv",
                                         "Sfx疑似冗余贴图.csv"));
  }
  co_await Pause();
  if (on(&GameDataCheck::_bCheckStaticMesh, true)) {
    co_await RunStep(10, CheckStaticMeshResource(10, "StaticMesh资源统计.txt", "StaticMesh资源统计.csv",
                                                 "StaticMesh总量统计.csv"));
  }
  co_await Pause();
  if (on(&GameDataCheck::_bCheckShader, true)) {
    co_await RunStep(11, CheckShaderResource(11, "Shader被哪些使用_InternalErrorShader.csv", "Shader被哪些使用_Standard.csv",
                                             "Shader被哪些使用_GrabPass.csv", "Shader被哪些使用_TessmarkParticle.csv",
                                             "Shader被哪些使用_Distortion_L3.csv", "Shader被哪些使用_Distortion_非L3.csv",
                                             "Shader被哪些使用_DepthTexture.csv", "Shader被哪些使用_CutoutBorder.csv",
                                             "Shader被哪些使用_非Output下.csv", "Shader使用统计_Scene.csv",
                                             "Shader使用统计_Character.csv", "Shader使用统计_Sfx.csv",
                                             "Shader使用统计_ALL.csv"));
  }
  co_await Pause();

  // The id is set to 0 after removal so that the destructor does not remove it a second time.
  engine::Log::RemoveHandler(logHook_);
  logHook_ = 0;
  // Step numbers drive the overall bar, so it is set to full here in case the last steps were
  // switched off.
  SetAllProgress(1.0f);
  SetDesc("全部检查完毕!");
  // GameDataCheck::Init waits for bIsUpdateSucceed after this routine, so success is declared once
  // everything above has completed.
  SetUpdateSucceed();
  co_await engine::NextFrame{};
}

// Wraps a step so that its number is known from outside while it runs.
engine::Routine GameDataCheckMan::RunStep(int step, engine::Routine routine) {
  currentStep_ = step;
  // If the step ends in an error, the lines below do not run and currentStep_ keeps its number.
  // RunDataCheck relies on that to name the failed step and choose the exit code.
  co_await std::move(routine);
  currentStep_ = 0;
  // Completed steps are recorded with the overall progress they left behind; steps that were
  // switched off leave no entry.
  record_.steps.push_back(step);
  record_.overallAfterStep.push_back(allProgress_);
}

// Counts the pause before waiting, so the record includes one that was begun but not completed.
engine::Routine GameDataCheckMan::Pause() {
  ++record_.pauses;
  co_await *Yielders::GetWaitForSeconds(kStepPause);
}

engine::Routine GameDataCheckMan::FinishStep(int step, std::string endText) {
  // Progress follows the step number and not the number of steps run, so skipping a step still
  // moves the bar past its share. The cast makes this a float division.
  SetAllProgress(static_cast<float>(step) / _TotalCheck);
  SetPartProgress(1.0f);
  SetDesc(endText);
  // Gives the engine a frame to show the closing text before the next step replaces it.
  co_await engine::NextFrame{};
}

// Loads every bundle named by the manifest, one per frame, then checks the shader list and the
// dependencies. Errors gather in AssetBundleCheck and are written together at the end.
engine::Routine GameDataCheckMan::CheckAssetBundle(int step, std::string logFile) {
  SetPartProgress(0.0f);
  SetDesc("检查AssetBundle...");
  co_await engine::NextFrame{};

  ClearLogFile(logFile);
  AssetBundleCheck& bundles = AssetBundleCheck::Instance();
  bundles.Init();
  bundles._ErrorString.clear();
  // The bundle names are read from the check right after this call, so it has to come before the
  // copy below. The error text is cleared earlier so that problems found here are kept.
  bundles.LoadPlatformAndManifest();
  // A copy, because the loop suspends between bundles and must not depend on the member list
  // staying unchanged.
  const std::vector<std::string> names = bundles._AssetBundleNames;
  for (size_t i = 0; i < names.size(); ++i) {
    SetDesc("正在检查 AssetBundle： " + names[i]);
    // Shows the share already done: with four bundles the values are 0, 0.25, 0.5 and 0.75, and
    // FinishStep sets 1.
    SetPartProgress(static_cast<float>(i) / static_cast<float>(names.size()));
    co_await engine::NextFrame{};
    bundles.LoadAssetBundle(names[i], false);
  }
  // Comes after the loop because it loads an asset from the bundles, and before the report because
  // it adds to the same error text.
  LoadShaderList();
  bundles.LogAssetBundleDependencies();
  // Tested here so that a run without errors does not log the pass message through LogReport.
  if (!bundles._ErrorString.empty()) LogReport(bundles._ErrorString);

  co_await FinishStep(step, "检查AssetBundle完毕!");
}

void GameDataCheckMan::LoadShaderList() {
  const std::shared_ptr<engine::Asset> asset =
      AssetBundleCheck::Instance().LoadAsset("Assets/Outputs/Shader/ShaderList.prefab");
  // The cast gives null both for a missing asset and for one of another kind, and BuildShaderList
  // returns on null. The shared pointer keeps the asset alive during the call.
  BuildShaderList(dynamic_cast<const engine::TemplateAsset*>(asset.get()));
}

// Looks for empty entries in the stored shader list and adds them to the bundle report.
void GameDataCheckMan::BuildShaderList(const engine::TemplateAsset* shaderListObj) {
  if (shaderListObj == nullptr) return;
  // The list is read from the template as stored: nothing of it is instantiated.
  const engine::TemplateNode& root = shaderListObj->Template().Root();
  // Searches the components of the root node, not those of its children.
  const auto found = std::find_if(root.components.begin(), root.components.end(),
                                  [](const engine::TemplateComponent& c) { return c.type == "ShaderList"; });
  if (found == root.components.end()) return;
  const auto shaders = found->fields.find("Shaders");
  if (shaders == found->fields.end() || !shaders->is_array()) {
    // A list that is absent is passed over quietly, while one of the wrong type is logged; neither
    // can be walked.
    if (shaders != found->fields.end()) engine::Log::Error("ShaderList.Shaders of the shader list is not a list");
    return;
  }
  for (size_t i = 0; i < shaders->size(); ++i) {
    const nlohmann::json& entry = (*shaders)[i];
    // An entry counts as missing when it is null or an empty string. The number in the message is
    // the zero-based position, so a null in the third place is reported as Shader 2.
    const bool empty = entry.is_null() || (entry.is_string() && entry.get<std::string>().empty());
    if (!empty) continue;
    const std::string text = "ShaderManager.Init, Shader " + std::to_string(i) + " is missing!";
    engine::Log::Error(text);
    AssetBundleCheck::Instance()._ErrorString += text;
  }
}

engine::Routine GameDataCheckMan::CheckMissingComponent(int step, std::string logFile) {
  // Cleared before the walk because this step writes findings as they turn up, from the loop and
  // from ProcessExceptionReport.
  ClearLogFile(logFile);
  SetPartProgress(0.0f);
  SetDesc("检查CheckMissingComponet...");
  AssetBundleCheck& bundles = AssetBundleCheck::Instance();
  std::vector<std::string> paths;
  // The paths are copied out since the loop suspends on every asset and should not hold an
  // iterator into the map meanwhile.
  for (const auto& [path, bundle] : bundles.GetAllAssetPath()) paths.push_back(path);
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    SetDesc("正在检查 预设： " + FileNameOf(path));
    // Counts the asset now being checked, so with four paths the bar goes 0.25, 0.5, 0.75, 1.
    SetPartProgress(static_cast<float>(i + 1) / static_cast<float>(paths.size()));
    co_await engine::NextFrame{};
    const std::shared_ptr<engine::TemplateAsset> prefab = WalkedTemplate(path);
    if (!prefab) continue;
    // Reads the stored template without creating an object from it.
    if (AssetBundleCheck::CheckComponentMissing(prefab->Template().Root())) {
      LogReport("有脚本丢失的预设有： " + path + "\n");
    }
  }
  co_await FinishStep(step, "CheckMissingComponet完毕!");
}

// Lists animators in templates outside the "sfx" bundle. The result is a table alone, so no report
// file is cleared or written.
engine::Routine GameDataCheckMan::CheckAnimatorUsed(int step, std::string csvFile) {
  SetPartProgress(0.0f);
  SetDesc("检查CheckAnimatorUsed...");
  AssetBundleCheck& bundles = AssetBundleCheck::Instance();
  const std::vector<std::string> sfx = bundles.GetAllAssetNamesOfBundle("sfx");
  // Built once as a set, since the loop asks it about every path.
  const OrderedSet sfxPaths = [&] {
    OrderedSet set;
    for (const std::string& path : sfx) set.Add(path);
    return set;
  }();
  std::vector<std::string> paths;
  for (const auto& [path, bundle] : bundles.GetAllAssetPath()) paths.push_back(path);
  // With 500 paths and 80 of them effects this gives 420. Both sizes become floats before the
  // subtraction, so more effects than paths gives a negative number instead of wrapping around;
  // the guard in the loop then leaves the bar alone.
  const float total = static_cast<float>(paths.size()) - static_cast<float>(sfx.size());
  OrderedMap<std::string> output;
  int count = 0;
  for (const std::string& path : paths) {
    if (sfxPaths.Contains(path)) continue;
    // Counted before loading, so paths that name no template still move the bar.
    ++count;
    SetDesc("正在检查 预设： " + FileNameOf(path));
    if (total > 0.0f) SetPartProgress(static_cast<float>(count) / total);
    co_await engine::NextFrame{};
    const std::shared_ptr<engine::TemplateAsset> prefab = WalkedTemplate(path);
    if (!prefab) continue;
    std::vector<std::string> names;
    AssetBundleCheck::CheckAnimatorUsed(prefab->Template().Root(), names);
    if (names.empty()) continue;
    std::string joined;
    // A tab follows every name, the last one included, which puts the names in separate columns of
    // the row.
    for (const std::string& name : names) joined += name + "\t";
    output.TryAdd(path, joined);
  }
  WriteCsvFile(csvFile, output);
  co_await FinishStep(step, "CheckAnimatorUsed完毕!");
}

// Runs perScene for one path after another, waiting for it to finish before the next starts. The
// parameters are taken by value because this routine outlives the call that made it and must own
// them across its suspensions.
engine::Routine GameDataCheckMan::WalkScenes(OrderedSet paths,
                                             std::function<engine::Routine(std::string)> perScene) {
  const std::vector<std::string> list(paths.begin(), paths.end());
  for (size_t i = 0; i < list.size(); ++i) {
    SetDesc("检查场景: " + list[i]);
    // The division is reached only inside the loop, so an empty list is harmless.
    SetPartProgress(static_cast<float>(i + 1) / static_cast<float>(list.size()));
    co_await engine::NextFrame{};
    co_await perScene(list[i]);
  }
}

// Builds a temporary copy of one scene and runs a check on it. The errors string is held by
// reference, so it must outlive the routine; the callers pass a member of their singleton check.
engine::Routine GameDataCheckMan::WalkOneScene(std::string scenePath, std::string& errors,
                                               std::function<engine::Routine(std::string, engine::SceneObject*)> check,
                                               std::function<void()> after) {
  const std::shared_ptr<engine::TemplateAsset> scene = scenewalk::LoadTemplate(scenePath);
  GameDataCheck* owner = GameDataCheck::_Instance;
  // The copy is built in the owner's engine, so without an owner the scene cannot be checked and
  // is reported like one that failed to load.
  if (!scene || owner == nullptr) {
    errors += "asset 加载失败! assetPath: " + scenePath + "\n";
    co_return;
  }
  // Lives in the routine's frame, so it stays valid while the check suspends and is released when
  // the routine ends.
  const scenewalk::WorkingCopy copy(*scene, owner->GetEngine());
  co_await check(scenePath, &copy.Get());
  // Optional: callers with nothing to add pass an empty function. It runs while the scene copy
  // still exists, and not for a scene that failed to load.
  if (after) after();
}

// Shared ending of the scene steps. The report goes to the file last set by ClearLogFile, so the
// caller has to call that first.
engine::Routine GameDataCheckMan::EndSceneStep(int step, const std::string& errors, std::string endText) {
  // Placed after the walk, when the scene copies have been released.
  engine::AssetBundleSystem::Instance().CollectUnusedAssets();
  LogReport(errors);
  co_await FinishStep(step, std::move(endText));
}

// Checks the scene templates and writes two tables and a text report. The singleton check keeps
// its lists between uses, so they are cleared before the walk.
engine::Routine GameDataCheckMan::CheckSceneResource(int step, std::string logFile, std::string terrainInfoCsvFile,
                                                     std::string duplicateTextureFile) {
  SetPartProgress(0.0f);
  SetDesc("检查场景资源...");
  co_await engine::NextFrame{};
  SceneResourceCheck& check = SceneResourceCheck::Instance();
  check.Init(1024);
  check._ErrorString.clear();
  // Added after Init and after the clear: messages logged during Init are then included, and the
  // clear does not wipe them.
  check._ErrorString += TakeDataFileErrors();
  check._DicTerrainInfo.clear();
  check._DuplicateTextureList.clear();
  // ScenePaths also receives the error text and can add to it, so the clearing above has to come
  // first.
  co_await WalkScenes(scenewalk::ScenePaths(check._SceneData, check._ErrorString),
                      [this](std::string path) { return CheckSceneAsset(std::move(path)); });
  WriteCsvFile(terrainInfoCsvFile, check._DicTerrainInfo);
  WriteCsvFile(duplicateTextureFile, check._DuplicateTextureList);
  // Can wait until after the walk because findings gather in _ErrorString and are written at once
  // by EndSceneStep.
  ClearLogFile(logFile);
  co_await EndSceneStep(step, check._ErrorString, "检查场景资源完毕!");
}

engine::Routine GameDataCheckMan::CheckSceneAsset(std::string scenePath) {
  SceneResourceCheck& check = SceneResourceCheck::Instance();
  // Starts a new line so that one scene's findings stand apart from the next.
  check._ErrorString += "\n";
  co_await WalkOneScene(
      scenePath, check._ErrorString,
      [&check](std::string path, engine::SceneObject* copy) { return check.DoCheckScene(std::move(path), copy); }, {});
}

// Walks the same kind of scene list as the resource step, but with its own check and its own copy
// of the results.
engine::Routine GameDataCheckMan::CheckSceneConfig(int step, std::string logFile, std::string sceneConfigOutputTxt) {
  SetPartProgress(0.0f);
  SetDesc("检查场景资源...");
  co_await engine::NextFrame{};
  SceneConfigCheck& check = SceneConfigCheck::Instance();
  check.Init();
  check._ErrorString.clear();
  // Gets the messages that no earlier step has taken. If the scene resource step ran, the ones it
  // reported are not repeated here.
  check._ErrorString += TakeDataFileErrors();
  co_await WalkScenes(scenewalk::ScenePaths(check._SceneData, check._ErrorString),
                      [this](std::string path) { return CheckSceneConfigAsset(std::move(path)); });
  // Written after the walk, so the listing covers all the scenes that were checked.
  WriteText(sceneConfigOutputTxt, check.Listing());
  ClearLogFile(logFile);
  co_await EndSceneStep(step, check._ErrorString, "检查场景Config完毕!");
}

engine::Routine GameDataCheckMan::CheckSceneConfigAsset(std::string scenePath) {
  SceneConfigCheck& check = SceneConfigCheck::Instance();
  check._ErrorString += "\n";
  co_await WalkOneScene(
      scenePath, check._ErrorString,
      [&check](std::string path, engine::SceneObject* copy) { return check.DoCheckScene(std::move(path), copy); }, {});
}

// Gathers mesh figures per scene and writes them as a report and two tables.
engine::Routine GameDataCheckMan::CheckStaticMeshResource(int step, std::string logFile, std::string csvFile,
                                                          std::string csvFile2) {
  SetPartProgress(0.0f);
  SetDesc("检查场景Mesh...");
  co_await engine::NextFrame{};
  ClearLogFile(logFile);
  StaticMeshResourceCheck& check = StaticMeshResourceCheck::Instance();
  check.Init(10000);
  check._ErrorString.clear();
  check._ErrorString += TakeDataFileErrors();
  check._ListEntries.clear();
  // This lambda is an ordinary function that returns a routine, so the heading is added as soon as
  // it is called, ahead of anything the scene's own check adds.
  co_await WalkScenes(scenewalk::ScenePaths(check._SceneData, check._ErrorString), [this, &check](std::string path) {
    check._ErrorString += "\n检查场景Prefab: " + path + "\n";
    return CheckStaticMeshAsset(std::move(path));
  });
  // Rows arrive in walking order and are sorted here, before the table is written.
  check.SortListEntries();
  WriteCsvFile(csvFile, check._ListEntries);
  // Writes the scene and block figures into one file.
  WriteCsvFile(csvFile2, check._DicSceneMeshInfo, check._DicBlockMeshInfo);
  co_await EndSceneStep(step, check._ErrorString, "检查场景Mesh完毕!");
}

engine::Routine GameDataCheckMan::CheckStaticMeshAsset(std::string scenePath) {
  StaticMeshResourceCheck& check = StaticMeshResourceCheck::Instance();
  // Passes a closing function, unlike the other scene checks: the block listing is added to the
  // report after the scene's meshes have been examined.
  co_await WalkOneScene(
      scenePath, check._ErrorString,
      [&check](std::string path, engine::SceneObject* copy) { return check.DoCheckMesh(std::move(path), copy); },
      [&check] { check._ErrorString += check.BlockListing(); });
}

// Like WalkScenes, but for a plain list and with the caller's own label. It owns its copy of the
// paths, so a later change to the check's list does not disturb a walk in progress.
engine::Routine GameDataCheckMan::WalkAssets(std::vector<std::string> paths, std::string desc,
                                             std::function<engine::Routine(std::string)> perAsset) {
  for (size_t i = 0; i < paths.size(); ++i) {
    SetDesc(desc + scenewalk::ShortName(paths[i]));
    SetPartProgress(static_cast<float>(i + 1) / static_cast<float>(paths.size()));
    co_await engine::NextFrame{};
    co_await perAsset(paths[i]);
  }
}

// Loads an asset and runs the check on a temporary copy of it. A null failures pointer makes a
// failed load silent; otherwise the string must outlive the routine. With examineOthers set, an
// asset that is not a template is still passed to the check, as a null object.
engine::Routine GameDataCheckMan::WithTemplateCopy(std::string path, std::string* failures, bool examineOthers,
                                                   std::function<engine::Routine(engine::SceneObject*)> check) {
  const std::shared_ptr<engine::Asset> asset = AssetBundleCheck::Instance().LoadAsset(path);
  if (!asset) {
    if (failures != nullptr) *failures += "asset 加载失败! assetPath: " + path + "\n";
    co_return;
  }
  const auto prefab = std::dynamic_pointer_cast<engine::TemplateAsset>(asset);
  GameDataCheck* owner = GameDataCheck::_Instance;
  if (!prefab || owner == nullptr) {
    // Also reached when there is no owner to build a copy in. A check used with examineOthers must
    // therefore accept null.
    if (examineOthers) co_await check(nullptr);
    co_return;
  }
  // Held in this frame until the awaited check has finished, since the check works on a pointer
  // into it.
  const scenewalk::WorkingCopy copy(*prefab, owner->GetEngine());
  co_await check(&copy.Get());
}

// Shared body of the character and effect steps. The caller supplies the texts, the start-up
// function and the routine for one asset. The record is held by reference for the whole step, so
// it must outlive the routine; both callers pass a singleton.
engine::Routine GameDataCheckMan::RunTemplateStep(int step, TemplateStepTexts texts, TemplateResourceRecord& record,
                                                  std::function<void()> init,
                                                  std::function<engine::Routine(std::string)> perAsset,
                                                  TemplateReports files) {
  SetPartProgress(0.0f);
  SetDesc(texts.first);
  co_await engine::NextFrame{};
  ClearLogFile(files.log);
  // Has to run before the walk is made, because the path list is filled by Init and copied into
  // WalkAssets below. ClearFindings then drops the results of an earlier run.
  init();
  record.ClearFindings();
  engine::Routine walk = WalkAssets(record._AssetPathList, texts.perAsset, std::move(perAsset));
  co_await std::move(walk);
  engine::AssetBundleSystem::Instance().CollectUnusedAssets();

  DataCheckUtility::SortListEntries(record.LargeTextureList);
  WriteCsvFile(files.large, record.LargeTextureList);
  DataCheckUtility::SortListEntries(record.NoStandardTextureList);
  WriteCsvFile(files.noStandard, record.NoStandardTextureList);
  // Reduces the large texture rows to the textures themselves: one texture used by five templates
  // has five rows in the first table and one here.
  std::vector<CSimpleTextureInfo> simple = DataCheckUtility::GetSimpleTextureList(record.LargeTextureList);
  // Sorted again because the reduced rows keep the order of the detailed list, which goes by
  // template name first.
  DataCheckUtility::SortListEntries(simple);
  WriteCsvFile(files.largeTexture, simple);
  DataCheckUtility::SortListEntries(record.RWTextureList);
  WriteCsvFile(files.readWrite, record.RWTextureList);
  DataCheckUtility::SortListEntries(record.NoCompressTextureList);
  WriteCsvFile(files.noCompress, record.NoCompressTextureList);
  WriteCsvFile(files.duplicate, record._DuplicateTextureList);
  // An empty report still says the check ran.
  LogReport(record._ErrorString.empty() ? std::string("检查通过!") : record._ErrorString);
  co_await FinishStep(step, texts.last);
}

engine::Routine GameDataCheckMan::CheckCharacterResource(int step, std::string logFile, std::string largeCsvFile,
                                                         std::string noStandardCsvFile, std::string largeTextureCsvFile,
                                                         std::string rwTextureCsvFile, std::string noCompressTextureFile,
                                                         std::string duplicateTextureFile) {
  CharacterResourceCheck& check = CharacterResourceCheck::Instance();
  // Every argument of a nested routine is made before the routine, here and in the calls below:
  // GCC 12 destroys the temporaries of a suspended co_await expression twice.
  TemplateStepTexts texts{"检查角色资源...", "检查Character: ", "检查角色资源完毕!"};
  TemplateReports files{logFile,          largeCsvFile,          noStandardCsvFile,   largeTextureCsvFile,
                        rwTextureCsvFile, noCompressTextureFile, duplicateTextureFile};
  // Init runs inside RunTemplateStep, not here. It passes 512 on as the check's TextureLimit.
  engine::Routine run = RunTemplateStep(
      step, std::move(texts), check, [&check] { check.Init(512); },
      [this](std::string path) { return CheckCharacterAsset(std::move(path)); }, std::move(files));
  co_await std::move(run);
}

// Examines one character asset, with load failures added to the character report.
engine::Routine GameDataCheckMan::CheckCharacterAsset(std::string assetPath) {
  CharacterResourceCheck& check = CharacterResourceCheck::Instance();
  // The path is captured by value, so the function stored in the routine has its own copy. The
  // flag true means that assets other than templates are examined as well, with a null copy.
  engine::Routine scan = WithTemplateCopy(assetPath, &check._ErrorString, true, [&check, assetPath](engine::SceneObject* copy) {
    return check.DoCheckSkinMeshRenderer(assetPath, copy);
  });
  co_await std::move(scan);
}

// Takes the same course as the character step with its own check, texts and a limit of 256.
engine::Routine GameDataCheckMan::CheckSfxResource(int step, std::string logFile, std::string largeCsvFile,
                                                   std::string noStandardCsvFile, std::string largeTextureCsvFile,
                                                   std::string rwTextureCsvFile, std::string noCompressTextureFile,
                                                   std::string duplicateTextureFile) {
  SfxResourceCheck& check = SfxResourceCheck::Instance();
  TemplateStepTexts texts{"检查特效资源...", "检查Sfx: ", "检查特效资源完毕!"};
  TemplateReports files{logFile,          largeCsvFile,          noStandardCsvFile,   largeTextureCsvFile,
                        rwTextureCsvFile, noCompressTextureFile, duplicateTextureFile};
  engine::Routine run = RunTemplateStep(
      step, std::move(texts), check, [&check] { check.Init(256); },
      [this](std::string path) { return CheckSfxAsset(std::move(path)); }, std::move(files));
  co_await std::move(run);
}

engine::Routine GameDataCheckMan::CheckSfxAsset(std::string assetPath) {
  SfxResourceCheck& check = SfxResourceCheck::Instance();
  // Failures go to the effect check's own error text, so they appear in this step's report.
  engine::Routine scan = WithTemplateCopy(assetPath, &check._ErrorString, true, [&check, assetPath](engine::SceneObject* copy) {
    return check.DoCheckParticleSystem(assetPath, copy);
  });
  co_await std::move(scan);
}

// Counts shader use over scenes, characters and effects in three walks, then writes everything as
// tables. The results are complete only after the third walk, so no table is written earlier.
// There is no text report and hence no call to ClearLogFile.
engine::Routine GameDataCheckMan::CheckShaderResource(
    int step, std::string logFile_InternalError, std::string logFile_Standard, std::string logFile_GrabPass,
    std::string logFile_TessmarkParticle, std::string logFile_DistortionL3, std::string logFile_DistortionNoL3,
    std::string logFile_DepthTexture, std::string logFile_CutoutBorder, std::string logFile_NoOutput,
    std::string sceneCsv, std::string characterCsv, std::string sfxCsv, std::string csvFile) {
  SetPartProgress(0.0f);
  SetDesc("检查Shader...");
  co_await engine::NextFrame{};
  ShaderResourceCheck& check = ShaderResourceCheck::Instance();
  check.Init();
  // The lists are shared by the three walks and belong to a singleton, so they are emptied once
  // here and not between walks.
  check.ClearAllShaderList();
  // Scene templates whose path the asset map lacks are the scene steps' finding.
  std::string unreported;
  engine::Routine scenes = WalkScenes(scenewalk::ScenePaths(check._SceneData, unreported),
                                      [this](std::string path) { return CheckShader_SceneAsset(std::move(path)); });
  co_await std::move(scenes);
  // The walk copies the path list when it is made, which is after Init.
  engine::Routine characters = WalkAssets(check._CharacterAssetPathList, "检查Character: ", [this](std::string path) {
    return CheckShader_CharacterAsset(std::move(path));
  });
  co_await std::move(characters);
  engine::Routine effects = WalkAssets(check._SfxAssetPathList, "检查Sfx: ",
                                       [this](std::string path) { return CheckShader_SfxAsset(std::move(path)); });
  co_await std::move(effects);
  // Called once after all three walks, when the temporary copies are gone.
  engine::AssetBundleSystem::Instance().CollectUnusedAssets();

  WriteCsvFile(sceneCsv, check._SceneShaderDic);
  WriteCsvFile(characterCsv, check._CharacterShaderDic);
  WriteCsvFile(sfxCsv, check._SfxShaderDic);
  // Next to the three separate tables, this one comes from the check's own overall dictionary and
  // is not added up here.
  WriteCsvFile(csvFile, check._AllShaderDic);
  WriteCsvFile(logFile_InternalError, check._UsedShaders_InternalError);
  WriteCsvFile(logFile_Standard, check._UsedShaders_Standard);
  WriteCsvFile(logFile_GrabPass, check._UsedShaders_NoUsedGrabPass);
  WriteCsvFile(logFile_TessmarkParticle, check._UsedShaders_TessmarkParticle);
  WriteCsvFile(logFile_DistortionL3, check._UsedShaders_Distortion_L3);
  WriteCsvFile(logFile_DistortionNoL3, check._UsedShaders_Distortion_NoL3);
  WriteCsvFile(logFile_DepthTexture, check._UsedShaders_DepthTexture);
  WriteCsvFile(logFile_CutoutBorder, check._UsedShaders_CutoutBorder);
  WriteCsvFile(logFile_NoOutput, check._UsedShaders_NoOutput);
  co_await FinishStep(step, "检查Shader完毕!");
}

engine::Routine GameDataCheckMan::CheckShader_SceneAsset(std::string assetPath) {
  ShaderResourceCheck& check = ShaderResourceCheck::Instance();
  // The null and false arguments skip assets that fail to load or are no templates, without a word
  // in this step's tables.
  engine::Routine census = WithTemplateCopy(assetPath, nullptr, false, [&check, assetPath](engine::SceneObject* copy) {
    return check.DoCheckScene(assetPath, copy);
  });
  co_await std::move(census);
}

// Same handling as the scene variant, but the result is counted under characters.
engine::Routine GameDataCheckMan::CheckShader_CharacterAsset(std::string assetPath) {
  ShaderResourceCheck& check = ShaderResourceCheck::Instance();
  engine::Routine census = WithTemplateCopy(assetPath, nullptr, false, [&check, assetPath](engine::SceneObject* copy) {
    return check.DoCheckCharacter(assetPath, copy);
  });
  co_await std::move(census);
}

// The effect variant; a failed load is skipped here, while the effect step itself reports it.
engine::Routine GameDataCheckMan::CheckShader_SfxAsset(std::string assetPath) {
  ShaderResourceCheck& check = ShaderResourceCheck::Instance();
  engine::Routine census = WithTemplateCopy(assetPath, nullptr, false, [&check, assetPath](engine::SceneObject* copy) {
    return check.DoCheckSfx(assetPath, copy);
  });
  co_await std::move(census);
}

}  // namespace client
