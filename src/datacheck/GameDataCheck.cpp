/*
 * The scene component that prepares and starts a data check run. Awake claims the shared instance
 * and passes the data path on; Start sets the log level, opens the panels and launches PreInit and
 * Init as routines. Init waits for PreInit's flag, hands over to GameDataCheckMan::UpdateRoutine
 * and marks success in _IsInited at its very end. An outside loop can therefore read the outcome
 * from _IsInited and RunFailed alone.
 */
#include "datacheck/GameDataCheck.h"

#include "assets/MaterialPool.h"
#include "core/NiloDebuger.h"
#include "datacheck/DataCheckPaths.h"
#include "datacheck/GameDataCheckMan.h"
#include "datacheck/ShaderListRecord.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "entity/HangPointHolder.h"
#include "fx/post/GFXConfig.h"
#include "fx/FxComponents.h"
#include "ui/GUILinkHolder.h"
#include "world/SceneConfig.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace client {

GameDataCheck* GameDataCheck::_Instance = nullptr;

namespace {

// Lays a packaged panel over its parent at scale 1; null when the template is not packaged.
engine::SceneObject* OpenPanel(engine::Engine& engine, std::string_view path, engine::Transform* parent) {
  engine::SceneObject* panel = engine.GetResources().Instantiate(path, parent);
  if (panel == nullptr) return nullptr;
  auto& rect = engine::ui::EnsureRectTransform(*panel);
  // Anchors at the parent's corners with zero offsets make the panel fill its parent whatever its
  // size.
  rect.SetAnchorMin({0.0f, 0.0f});
  rect.SetAnchorMax({1.0f, 1.0f});
  rect.SetOffsetMin({0.0f, 0.0f});
  rect.SetOffsetMax({0.0f, 0.0f});
  rect.SetAnchoredPosition({0.0f, 0.0f});
  rect.SetLocalScale({1.0f, 1.0f, 1.0f});
  return panel;
}

}  // namespace

// Creates the checker on first use. _Instance is not written here; Awake does that.
GameDataCheck& GameDataCheck::Instance(engine::Engine& engine) {
  if (_Instance != nullptr) return *_Instance;
  RegisterType();
  engine::SceneObject& object = engine.CreateObject("GameDataChecker");
  return object.AddComponent<GameDataCheck>();
}

// Makes the component types known by name for templates that mention them. Types used by a new
// check have to be added here, before the check scene is parsed or any template is examined.
void GameDataCheck::RegisterType() {
  auto& registry = engine::ComponentTypeRegistry::Instance();
  engine::ui::RegisterUiTypes();
  registry.Register<engine::Animator>("Animator");
  registry.Register<HangPointHolder>("HangPointHolder");
  registry.Register<GUILinkHolder>("GUILinkHolder");
  registry.Register<GameDataCheck>("GameDataCheck");
  ShaderListRecord::RegisterIfAbsent();
  RegisterSceneConfigTypes();
  // The renderers and effect parts the character, effect and shader checks read.
  engine::SkinnedMeshRenderer::RegisterType();
  engine::ParticleSystem::RegisterType();
  engine::ParticleSystemRenderer::RegisterType();
  engine::Projector::RegisterType();
  FxLOD::RegisterType();
}

// Looks the name up first, so a type already registered as "ShaderList" stays in place.
void ShaderListRecord::RegisterIfAbsent() {
  auto& registry = engine::ComponentTypeRegistry::Instance();
  if (registry.Find("ShaderList") == engine::kNoComponentType) registry.Register<ShaderListRecord>("ShaderList");
}

void GameDataCheck::DeclareFields(engine::FieldList<GameDataCheck>& fields) {
  fields.Add("_bCheckUIPrefab", &GameDataCheck::_bCheckUIPrefab)
      .Add("_bCheckQuest", &GameDataCheck::_bCheckQuest)
      .Add("_bCheckMissing", &GameDataCheck::_bCheckMissing)
      .Add("_bCheckAnimator", &GameDataCheck::_bCheckAnimator)
      .Add("_bCheckSceneResource", &GameDataCheck::_bCheckSceneResource)
      .Add("_bCheckSceneConfig", &GameDataCheck::_bCheckSceneConfig)
      .Add("_bCheckCharacterResource", &GameDataCheck::_bCheckCharacterResource)
      .Add("_bCheckSfxResource", &GameDataCheck::_bCheckSfxResource)
      .Add("_bCheckStaticMesh", &GameDataCheck::_bCheckStaticMesh)
      .Add("_bCheckShader", &GameDataCheck::_bCheckShader)
      .Add("_fObjDestroyDelay", &GameDataCheck::_fObjDestroyDelay);
}

// Destroys at once when the delay is exactly 0, otherwise after _fObjDestroyDelay. Null is
// ignored.
void GameDataCheck::DestroyObjectX(engine::Object* obj) {
  if (obj == nullptr) return;
  if (_fObjDestroyDelay != 0.0f) {
    // The object may be destroyed by something else during the delay, so the callback holds a
    // handle and tests it instead of keeping a raw pointer.
    engine::Handle<engine::Object> later(obj);
    Invoke("DestroyObjectX", _fObjDestroyDelay, [later] {
      if (later) engine::Object::Destroy(later.Get());
    });
    return;
  }
  engine::Object::DestroyImmediate(obj);
}

void GameDataCheck::Awake() {
  // The first component to wake stays the shared instance; a later one does not replace it.
  if (_Instance == nullptr) _Instance = this;
  // The report folder is derived from this path, so it has to be set before the run started in
  // Start writes anything.
  DataCheckPaths::SetDataPath(GetEngine().GetApplication().DataPath());
  // Applied to a root object alone; a checker placed under a parent is left to that parent's
  // lifetime.
  if (GetSceneObject().GetTransform().Parent() == nullptr) {
    GetEngine().GetSceneManager().DontDestroyOnLoad(GetSceneObject());
  }
}

// Clears the pointer only if it refers to this component, so destroying a second checker leaves
// the first one registered.
void GameDataCheck::OnDestroy() {
  if (_Instance == this) _Instance = nullptr;
  // levelBefore_ holds a real value only once Start has run, which runStarted_ records.
  if (runStarted_) NiloDebuger::SetGameLogLevel(levelBefore_);
}

// Init sets _IsInited as its last statement, so a routine that is no longer running without that
// flag was cut short. A run that has not started, or has finished, is not a failure.
bool GameDataCheck::RunFailed() const {
  if (!runStarted_ || _IsInited) return false;
  return runRoutine_ == 0 || !GetEngine().GetRoutines().IsRunning(runRoutine_);
}

void GameDataCheck::Start() {
  engine::Engine& engine = GetEngine();
  engine::SceneObject* root = engine.GetSceneManager().FindObject("UIRootCanvas");
  engine::Transform* rootTransform = root != nullptr ? &root->GetTransform() : nullptr;
  // The game's own level: without it the template readers' and parsers' errors stay unheard.
  levelBefore_ = NiloDebuger::GameLogLevel();
  NiloDebuger::SetGameLogLevel(LogLevel::Warning);
  GFXConfig::CreateGFXConfig();
  MaterialPool::Instance().Init();
  if (rootTransform != nullptr) {
    if (engine::Transform* fps = rootTransform->Find("Panel_FPS")) {
      _PanelFPS = engine::Handle<engine::SceneObject>(&fps->GetSceneObject());
      _PanelFPS->SetActive(false);
    }
  }
  engine::Transform* panelRoot = rootTransform != nullptr ? rootTransform->Find("PanelRoot") : nullptr;
  // Falls back to the canvas root when there is no PanelRoot. Without the panel the check goes on,
  // as with the other panels.
  if (engine::SceneObject* box = OpenPanel(engine, "UI/Panel_MessageBox", panelRoot != nullptr ? panelRoot : rootTransform)) {
    _PanelMessageBox = engine::Handle<engine::SceneObject>(box);
    if (engine::Transform* frame = box->GetTransform().FindDeep("Frame_Message")) frame->GetSceneObject().SetActive(false);
  }
  // Has to be open before GameDataCheckMan is first created, because its constructor looks up the
  // sliders and text in this panel once.
  if (engine::SceneObject* update = OpenPanel(engine, "UI/Panel_HotUpdate", rootTransform)) {
    _PanelHotUpdate = engine::Handle<engine::SceneObject>(update);
    update->SetActive(false);
  } else {
    engine::Log::Error("UI/Panel_HotUpdate is not packaged: the data check runs without its progress panel");
  }
  StartRoutine(PreInit());
  // Set before the routine is launched, so a runRoutine_ of 0 is then read by RunFailed as a
  // failed start.
  runStarted_ = true;
  runRoutine_ = StartRoutine(Init());
}

engine::Routine GameDataCheck::PreInit() {
  _bPreInitCompleted = true;
  co_return;
}

// Stays alive for the whole run, and its routine id is what RunFailed watches.
engine::Routine GameDataCheck::Init() {
  while (!_bPreInitCompleted) co_await engine::NextFrame{};
  if (_PanelFPS) {
    _PanelFPS->SetActive(true);
    co_await engine::NextFrame{};
  }
  GameDataCheckMan& man = GameDataCheckMan::Instance();
  co_await man.UpdateRoutine();
  while (!man.bIsUpdateSucceed) co_await engine::NextFrame{};
  // Must stay the last statement: the polling loop in RunDataCheck stops as soon as it sees this
  // flag.
  _IsInited = true;
}

}  // namespace client
