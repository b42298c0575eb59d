/*
 * Handles Lua calls for loading assets, controlling bundles and the entity model cache, and
 * reporting the host player, main camera and world scene. Handlers check the Lua arguments, then
 * pass the work to the asset manager, the cache, the scenes manager, the shared pointers in Main
 * or the optional hooks of WorldServices. Asynchronous work keeps the Lua function in a
 * LuaCompletion, which holds a registry reference until the result arrives or the request is
 * dropped. Camera creation and destruction are a pair: the first fills Main's camera, light and
 * effect slots, and the second clears the camera, player light and effect chain. The table at the
 * end exposes the handlers through Rows().
 */
#include "world/GameUtilWorld.h"

#include <cstdint>
#include <filesystem>
#include <memory>

#include "assets/CAssetBundleManager.h"
#include "assets/ResCacheMan.h"
#include "core/NiloDebuger.h"
#include "core/scene/CEngineUtil.h"
#include "core/scene/Main.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/bundles/DataAsset.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Light.h"
#include "engine/render/MainCamera.h"
#include "engine/ui/Canvas.h"
#include "luadll/LuaDLL.h"
#include "scripting/LuaStack.h"
#include "scripting/LuaState.h"
#include "scripting/ComponentWrap.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"
#include "world/ScenesManager.h"
#include "world/WorldServices.h"

namespace client {
namespace {

const WorldServices& Services() { return WorldServices::Current(); }

// Fires an optional hook: an empty one is skipped without a log, and a result is dropped. Hooks
// whose answer matters are therefore tested where they are used, with a default beside them.
template <class... Args, class F>
void Call(const F& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

// A Lua function held by a registry reference of one state: called at most once. The reference is
// released when the function is taken for its call, or else when the last copy of the completion
// goes: a request that is replaced or dropped uncalled must not keep its function referenced for
// the life of the state.
class LuaCompletion {
 public:
  // Takes over the reference and records the generation of the Lua state that is live now, so it
  // must be built while L belongs to that state. Copies share one Held, which lets a copyable
  // callback own a reference that is released once.
  LuaCompletion(lua_State* L, int reference) : held_(std::make_shared<Held>(L, LuaScriptMgr::LiveGeneration(), reference)) {}

  // The raw pointer is not checked here; the callers use it only after Take has returned true.
  lua_State* State() const { return held_->L; }

  // Pushes the function and releases the reference, `top` set to the stack height before; false
  // (nothing pushed) when the state is gone or the reference holds nothing.
  bool Take(int& top) const {
    // Copies of the completion point to the same Held, so a Take through one of them makes a later
    // Take through another return false.
    Held& held = *held_;
    if (held.reference == 0 || !held.StateAlive()) return false;
    lua_State* L = held.L;
    top = LuaDLL::lua_gettop(L);
    // The function goes on the stack before its reference is released. From then on the stack
    // keeps it from being collected, and the zeroed reference stops a second run even if the
    // function leads back to this completion.
    LuaDLL::lua_getref(L, held.reference);
    held.Release();
    // A reference made from a nil value gives nil here; the stack is put back so that the caller
    // finds it unchanged.
    if (LuaDLL::lua_isnil(L, -1)) {
      LuaDLL::lua_settop(L, top);
      return false;
    }
    return true;
  }
  // Expects the function and then `args` values on top of the stack, as left by a successful Take.
  // With top 5 and one argument, the function is at 6 and the argument at 7; after the call the
  // height is 5 again, whether it succeeded, failed or was skipped for want of a state.
  static void Run(lua_State* L, int top, int args) {
    LuaState* state = LuaScriptMgr::Instance().GetLuaState();
    if (state != nullptr && !state->PCall(args, 0)) {
      // A Lua error value need not be a string; lua_tostring gives null for a table, for instance,
      // hence the fallback text.
      const char* text = LuaDLL::lua_tostring(L, -1);
      NiloDebuger::LogLuaError(text != nullptr ? text : "error in a load completion");
    }
    LuaDLL::lua_settop(L, top);
  }

 private:
  // The single owner of the registry reference. Copying is deleted because two owners would both
  // release the same number, and the registry may by then have given it to another value.
  struct Held {
    Held(lua_State* state, std::uint64_t gen, int ref) : L(state), generation(gen), reference(ref) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { Release(); }

    // Compares generations instead of touching L, which may dangle once its state is closed. A
    // completion made in generation 3 counts as dead when the manager has moved on to 4.
    bool StateAlive() const { return LuaScriptMgr::HasInstance() && LuaScriptMgr::LiveGeneration() == generation; }
    // A reference of a state that is gone went with it.
    void Release() {
      if (reference != 0 && StateAlive()) LuaDLL::lua_unref(L, reference);
      // Zero marks the reference as spent, so the destructor does nothing after a Take.
      reference = 0;
    }

    lua_State* L;
    std::uint64_t generation;
    int reference;
  };
  std::shared_ptr<Held> held_;
};

// Arrays become sequences from 1; objects become tables by key.
void PushJson(lua_State* L, const nlohmann::json& value) {
  // Leaves exactly one value on the stack for any input, which the recursion below depends on.
  // JSON null ends in the last branch as nil.
  if (value.is_boolean()) {
    LuaDLL::lua_pushboolean(L, value.get<bool>());
  } else if (value.is_number()) {
    // Numbers cross as doubles, so integers beyond 2^53 can lose their low digits.
    LuaDLL::lua_pushnumber(L, value.get<double>());
  } else if (value.is_string()) {
    LuaStack<std::string>::Push(L, value.get<std::string>());
  } else if (value.is_array() || value.is_object()) {
    LuaDLL::lua_newtable(L);
    // The index advances for null elements too, but storing nil leaves no entry: [1,null,3]
    // becomes a table with keys 1 and 3. A null member of an object likewise yields no key.
    int index = 1;
    for (const auto& item : value.items()) {
      if (value.is_array()) {
        LuaDLL::lua_pushnumber(L, index++);
      } else {
        LuaStack<std::string>::Push(L, item.key());
      }
      PushJson(L, item.value());
      // The stack holds table, key, value at this point, so the table is at -3. The store pops key
      // and value and leaves the table on top for the next item.
      LuaDLL::lua_settable(L, -3);
    }
  } else {
    LuaDLL::lua_pushnil(L);
  }
}

// Pushes exactly one value, matching the single argument that the load completion passes to Run. A
// null object fails all the casts and arrives in Lua as nil, which is how a script sees a load
// that gave nothing.
void PushLoaded(lua_State* L, engine::Object* object) {
  // Scene objects and components cross as themselves and a data asset as a table of its record;
  // the other asset classes have no Lua binding yet.
  if (auto* sceneObject = dynamic_cast<engine::SceneObject*>(object)) {
    LuaStack<engine::SceneObject*>::Push(L, sceneObject);
  } else if (auto* component = dynamic_cast<engine::Component*>(object)) {
    LuaStack<engine::Component*>::Push(L, component);
  } else if (auto* data = dynamic_cast<engine::DataAsset*>(object)) {
    PushJson(L, data->Json());
  } else {
    LuaDLL::lua_pushnil(L);
  }
}

// The callback of argument 2, referenced; 0 after an error that the caller reports.
int TakeCallback(lua_State* L, int pos) {
  // luaL_ref pops what it stores, so a copy is pushed first; the arguments keep their positions
  // and can still be read afterwards. The value's type is not tested here, so callers check it
  // beforehand.
  LuaDLL::lua_pushvalue(L, pos);
  return LuaDLL::luaL_ref(L, LUA_REGISTRYINDEX);
}

// Chooses the folder and the bundle together, as they must agree. For a panel "Bag", language "CN"
// or a missing language hook gives "Assets/Outputs/Interfaces/Bag" in "interfaces"; any other
// language gives "Assets/Outputs/Interfaces_TW/Bag" in "interfaces_tw".
std::pair<std::string, std::string> PanelPathAndBundle(const std::string& name) {
  const std::string language = Services().userLanguageCode ? Services().userLanguageCode() : "CN";
  if (language == "CN") return {"Assets/Outputs/Interfaces/" + name, "interfaces"};
  return {"Assets/Outputs/Interfaces_TW/" + name, "interfaces_tw"};
}

// ---- asset loading ----

void AsyncLoad(lua_State* L, const ModuleCall& call) {
  const std::string path = call.String(1);
  if (path.empty()) {
    NiloDebuger::LogError("GameUtilWrap.AsyncLoad's argument #1 can not be empty");
    return;
  }
  // Both checks come before the reference is taken, so a rejected call leaves nothing in the
  // registry.
  if (!LuaDLL::lua_isfunction(L, 2)) {
    NiloDebuger::LogError("GameUtilWrap.AsyncLoad: second param must be function");
    return;
  }
  const int ref = TakeCallback(L, 2);
  const bool instantiate = call.Bool(3);
  // lua_type accepts only a real string, whereas lua_isstring would also accept a number. Anything
  // else in argument 4 means that no bundle name is given.
  const std::string bundle = LuaDLL::lua_type(L, 4) == LUA_TSTRING ? call.String(4) : std::string();
  GameUtilWorld::DoAsyncLoadResource(L, path, ref, instantiate, bundle);
}

void AsyncLoadPanel(lua_State* L, const ModuleCall& call) {
  const std::string name = call.String(1);
  if (name.empty()) {
    NiloDebuger::LogError("GameUtilWrap.AsyncLoadPanel's argument #1 can not be empty");
    return;
  }
  if (!LuaDLL::lua_isfunction(L, 2)) {
    NiloDebuger::LogError("GameUtilWrap.AsyncLoadPanel: second param must be function");
    return;
  }
  const int ref = TakeCallback(L, 2);
  const auto [path, bundle] = PanelPathAndBundle(name);
  // Ownership of `ref` passes on here; it must not be released again by this handler.
  GameUtilWorld::DoAsyncLoadResource(L, path, ref, call.Bool(3), bundle);
}

// Blocks until the panel's template is loaded, then pushes a new instance of it. Each way out
// pushes one value, nil on failure, to match the result count of 1 in its table entry.
void SyncLoadPanel(lua_State* L, const ModuleCall& call) {
  const std::string name = call.String(1);
  if (name.empty()) {
    NiloDebuger::LogError("GameUtilWrap.SyncLoadPanel's argument #1 can not be empty");
    LuaDLL::lua_pushnil(L);
    return;
  }
  const auto [path, bundle] = PanelPathAndBundle(name);
  const auto asset = CAssetBundleManager::SyncLoadAssetFromBundle<engine::TemplateAsset>(path, bundle, false);
  engine::Engine* engine = engine::Engine::Current();
  // Instantiating needs a running engine as well as the asset, so either one missing is reported
  // with the same message.
  if (asset == nullptr || engine == nullptr) {
    NiloDebuger::LogError("Asset not found : " + name + ", " + bundle);
    LuaDLL::lua_pushnil(L);
    return;
  }
  LuaStack<engine::SceneObject*>::Push(L, &asset->Template().Instantiate(*engine));
}

void GetLoadingProgress(lua_State* L, const ModuleCall& call) {
  CAssetBundleManager* manager = CAssetBundleManager::Instance();
  // Without a manager the progress reads as 0, so the script still receives a number.
  LuaDLL::lua_pushnumber(L, manager != nullptr ? manager->GetAssetLoadingProgress(call.String(1)) : 0.0);
}

void UnloadBundle(lua_State* L, const ModuleCall& call) {
  // A wrong argument count or type is ignored without a log. A number is refused too, although Lua
  // could convert it to a string.
  if (call.Count() != 1 || LuaDLL::lua_type(L, 1) != LUA_TSTRING) return;
  if (CAssetBundleManager* manager = CAssetBundleManager::Instance()) manager->UnloadBundle(call.String(1));
}

void UnloadBundleOfAsset(lua_State* L, const ModuleCall& call) {
  if (call.Count() != 1 || LuaDLL::lua_type(L, 1) != LUA_TSTRING) return;
  if (CAssetBundleManager* manager = CAssetBundleManager::Instance()) manager->UnloadBundleOfAsset(call.String(1));
}

void ClearAssetBundleCache(lua_State* L, const ModuleCall& call) {
  // Demands a real boolean, so a forgotten argument is reported and not taken as false.
  if (call.Count() != 1 || !LuaDLL::lua_isboolean(L, 1)) {
    ModuleBinder::LogParamError(kGameUtilModule, "ClearAssetCaches", call.Count());
    return;
  }
  if (CAssetBundleManager* manager = CAssetBundleManager::Instance()) manager->ClearCaches(call.Bool(1));
}

void GC(lua_State* L, const ModuleCall& call) {
  // The flag selects one of two separate jobs: true asks the manager to unload unused assets and
  // returns, false runs the Lua collector. The two do not happen in one call.
  if (call.Bool(1)) {
    if (CAssetBundleManager* manager = CAssetBundleManager::Instance()) manager->RequestUnloadUnusedAssets();
    return;
  }
  // The host keeps no collected heap of its own: the nearest match is a full Lua collection.
  LuaDLL::lua_gc(L, LUA_GCCOLLECT, 0);
}

void LoadSceneBlocks(lua_State* L, const ModuleCall& call) {
  // The function is checked along with the numbers before it is referenced, so a bad call leaves
  // no registry entry behind.
  if (call.Count() != 3 || LuaDLL::lua_type(L, 1) != LUA_TNUMBER || LuaDLL::lua_type(L, 2) != LUA_TNUMBER ||
      !LuaDLL::lua_isfunction(L, 3)) {
    ModuleBinder::LogParamError(kGameUtilModule, "OnWorldLoadedBlocks", call.Count());
    return;
  }
  const LuaCompletion done(L, TakeCallback(L, 3));
  // The closure holds its own copy of the completion, which keeps the Lua function referenced
  // after this handler returns. If the closure is destroyed uncalled, the reference goes with its
  // last copy.
  ScenesManager::Instance()->LoadObjectsAtPos(call.Float(1), call.Float(2), [done] {
    int top = 0;
    if (!done.Take(top)) return;
    LuaCompletion::Run(done.State(), top, 0);
  });
}

// ---- the entity model cache ----

std::optional<ResCacheKey> CacheKey(lua_State* L, int pos) {
  if (LuaDLL::lua_type(L, pos) == LUA_TSTRING) return ResCacheKey(LuaScriptMgr::GetString(L, pos));
  if (LuaDLL::lua_type(L, pos) == LUA_TNUMBER) return ResCacheKey(LuaScriptMgr::GetInt32(L, pos));
  return std::nullopt;
}

void FetchResFromCache(lua_State* L, const ModuleCall& call) {
  const auto key = CacheKey(L, 1);
  CacheItem item;
  // A miss and an unusable key both push nil, but only the key is logged, since a miss is a normal
  // answer.
  if (!key || !ResCacheMan::Instance().FetchResFromCache(*key, item)) {
    if (!key) ModuleBinder::LogParamError(kGameUtilModule, "FetchResFromCache", call.Count());
    LuaDLL::lua_pushnil(L);
    return;
  }
  LuaStack<engine::SceneObject*>::Push(L, item.Model.Get());
}

void AddResToCache(lua_State* L, const ModuleCall& call) {
  const auto key = CacheKey(L, 1);
  if (!key) {
    ModuleBinder::LogParamError(kGameUtilModule, "AddResToCache", call.Count());
    return;
  }
  engine::SceneObject* model = call.Object(2);
  // Checked before the cache is touched, so a null model is never stored under the key.
  if (model == nullptr) {
    NiloDebuger::LogWarning("AddResToCache: param 2 must be SceneObject");
    return;
  }
  ResCacheMan::Instance().AddResToCache(*key, model);
}

void GetEntityBaseRes(lua_State* L, const ModuleCall&) {
  LuaStack<engine::SceneObject*>::Push(L, ResCacheMan::Instance().GetEntityBaseRes());
}

void RecycleEntityBaseRes(lua_State*, const ModuleCall& call) { ResCacheMan::Instance().RecycleEntityBaseRes(call.Object(1)); }

void ClearEntityModelCache(lua_State*, const ModuleCall&) { ResCacheMan::Instance().Cleanup(); }

void SetEntityModelCacheCount(lua_State* L, const ModuleCall& call) {
  if (call.Count() != 1 || LuaDLL::lua_type(L, 1) != LUA_TNUMBER) {
    NiloDebuger::LogError("invalid arguments to method: GameUtilWrap.SetEntityModelCacheCount");
    return;
  }
  ResCacheMan::Instance().MaxCacheCount = call.Int(1);
}

// ---- host player, main camera and world life cycle ----

void OnHostPlayerCreate(lua_State* L, const ModuleCall& call) {
  if (call.Count() != 1) return;  // a bad call logs nothing
  engine::SceneObject* model = LuaDLL::lua_isnil(L, 1) ? nullptr : call.Object(1);
  if (model == nullptr) {
    GameUtilWrap::LogErrorWithTraceBack("OnHostPlayerCreate: param 1 must be SceneObject");
    return;
  }
  // Main keeps the transform, not the scene object; OnHostPlayerDestroy clears it.
  Main::HostPalyer = &model->GetTransform();
}

void OnHostPlayerDestroy(lua_State*, const ModuleCall&) { Main::HostPalyer.Reset(); }

// Builds the set of layers the main camera must not draw; the caller inverts it. If "UI" were
// layer 5, "Invisible" layer 8 and the others undefined, the mask would be 32 + 256 = 288 and the
// camera would draw everything but those two.
int HiddenLayerMask(bool withTopPate) {
  int mask = 0;
  for (const char* name : {"UI", "Invisible", "Blur", "TopPate"}) {
    // The string_view makes this a comparison of text; two char pointers would be compared by
    // address. The layer is hidden only when a separate camera exists to draw it.
    if (std::string_view(name) == "TopPate" && !withTopPate) continue;
    const int layer = engine::LayerMask::NameToLayer(name);
    // An unknown layer name gives a negative number, which must not be used as a shift count.
    if (layer >= 0) mask |= 1 << layer;
  }
  return mask;
}

// Creates the directional light and registers it in Main. The caller first checks that none is
// registered, and OnMainCameraDestroy destroys it.
void MakePlayerLight(engine::Engine& engine) {
  engine::SceneObject& object = engine.CreateObject("PlayerLight");
  engine::Transform& t = object.GetTransform();
  t.SetPosition({0, 0, 0});
  t.SetLocalEulerAngles({56.67795f, 111.3001f, 310.5828f});
  t.SetLocalScale({1, 1, 1});
  auto& light = object.AddComponent<engine::Light>();
  light.SetType(engine::LightType::Directional);
  light.SetColor({1, 1, 1, 1});
  light.SetIntensity(1.0f);
  light.SetBounceIntensity(0.0f);
  // A missing hook counts as level 0. The level drives two choices: 0 means no shadows with the L0
  // mask, 1 means hard shadows with the L0 mask, and 2 or more means hard shadows with the L2
  // mask.
  const int level = Services().shadowLevel ? Services().shadowLevel() : 0;
  light.SetShadows(level == 0 ? engine::LightShadows::None : engine::LightShadows::Hard);
  light.SetCullingMask(level <= 1 ? CEngineUtil::LayerMaskShadows_L0 : CEngineUtil::LayerMaskShadows_L2);
  Main::SetPlayerLight(&object);
}

void OnMainCameraCreate(lua_State* L, const ModuleCall& call) {
  Call(Services().camCtrlReset);
  // Runs before Main3DCamera is replaced below, so it strips the effects from the previously
  // registered camera. This and the control reset happen even when the argument count is then
  // refused.
  GameUtilWorld::RemoveMainCameraEffect();
  if (call.Count() != 0) {
    NiloDebuger::LogError("invalid arguments to method: OnMainCameraCreate");
    return;
  }
  engine::Engine* engine = engine::Engine::Current();
  engine::Camera* cam = engine != nullptr ? engine::FindMainCamera(*engine) : nullptr;
  // Stored before the null check, so a failed lookup also drops the previous camera from Main.
  Main::Main3DCamera = cam;
  if (cam == nullptr) {
    NiloDebuger::LogError("Failed to OnMainCameraCreate, because Camera.main is null");
    return;
  }
  // The headless camera has one render path; nothing to switch to forward.
  bool topPate = false;
  if (engine::Transform* child = cam->GetTransform().Find("TopPateCamera")) {
    Main::TopPateCamera = child->GetSceneObject().GetComponent<engine::Camera>();
    Call(Services().addTopPateCam, child->GetSceneObject(), *cam);
    // The head plates hang in the world, so their canvas is drawn there through the main camera.
    if (engine::SceneObject* hud = engine->GetSceneManager().FindObject("HUDCanvas")) {
      if (auto* canvas = hud->GetComponent<engine::ui::Canvas>()) {
        canvas->SetRenderMode(engine::ui::RenderMode::WorldSpace);
        canvas->SetWorldCamera(cam);
      }
    }
    topPate = true;
  }
  // Set after the child lookup, because only then is it known whether the "TopPate" layer has a
  // camera of its own.
  cam->SetCullingMask(~HiddenLayerMask(topPate));
  // An existing light is kept, so reporting a camera again does not add a second one.
  if (Main::PlayerLight() == nullptr) MakePlayerLight(*engine);
  // The scene's light is looked up only while none is registered, so its shadow mode is set on
  // registration and not on later camera reports.
  if (Main::UILight() == nullptr) {
    if (engine::SceneObject* uiLight = engine->GetSceneManager().FindObject("UILight")) {
      Main::SetUILight(uiLight);
      if (auto* light = uiLight->GetComponent<engine::Light>()) {
        const bool shadows = Services().isEnableRealTimeShadow && Services().isEnableRealTimeShadow();
        light->SetShadows(shadows ? engine::LightShadows::Hard : engine::LightShadows::None);
      }
    }
  }
  if (Services().addPostProcessChain) {
    // The hook's result is narrowed by a checked cast; a component of another type leaves the slot
    // null.
    Main::MainPostProcessChain =
        dynamic_cast<PostProcessChainBase*>(Services().addPostProcessChain(cam->GetSceneObject()));
  }
  Call(Services().sound.onEnterGameWorld);
  (void)L;
}

void OnMainCameraDestroy(lua_State*, const ModuleCall&) {
  Call(Services().sound.reset);
  Call(Services().sound.onLeaveGameWorld);
  ScenesManager::Instance()->Release();
  Call(Services().dynamicEffectRelease);
  // The slot is cleared together with the object, so the next OnMainCameraCreate finds it null and
  // builds a new light.
  if (engine::SceneObject* light = Main::PlayerLight()) {
    engine::Object::Destroy(light);
    Main::SetPlayerLight(nullptr);
  }
  // Must come before Main3DCamera is reset, because it finds the camera through that slot and does
  // nothing when it is empty.
  GameUtilWorld::RemoveMainCameraEffect();
  Call(Services().camCtrlReset);
  Main::MainPostProcessChain.Reset();
  Main::Main3DCamera.Reset();
}

void EnableMainCamera(lua_State*, const ModuleCall& call) { Main::EnableMainCamera(call.Bool(1), call.Int(2)); }

void OnWorldLoaded(lua_State*, const ModuleCall& call) {
  engine::SceneObject* root = call.Object(1);
  if (root == nullptr) {
    NiloDebuger::LogError("ScenesManger init failed!");
    return;
  }
  ScenesManager::Instance()->OnEnterScene(root);
}

void OnFinishEnterWorld(lua_State*, const ModuleCall&) {
  // Reduces the navmesh name to its bare file name for the sound hook: "maps/town.bytes" becomes
  // "town".
  const std::string name = std::filesystem::path(ScenesManager::Instance()->GetCurrentNavmeshName()).stem().string();
  Call(Services().sound.onFinishEnterWorld, name);
}

void OnLoadingShow(lua_State*, const ModuleCall& call) { Call(Services().sound.onLoadingShow, call.Bool(1)); }

void OnWorldRelease(lua_State*, const ModuleCall&) {
  Call(Services().sound.onWorldRelease);
  Call(Services().envTransparentCleanup);
  // World release calls Cleanup, while the camera's destruction calls Release on the same manager;
  // the two are separate steps.
  ScenesManager::Instance()->Cleanup();
  Call(Services().dynamicEffectCleanup);
}

void PassLuaGuideMan(lua_State* L, const ModuleCall& call) {
  if (call.Count() != 1 || !LuaDLL::lua_istable(L, 1)) {
    ModuleBinder::LogParamError(kGameUtilModule, "SetLuaGuideMan", call.Count());
    return;
  }
  // The old table's reference is released before its number is overwritten, since otherwise the
  // table would stay in the registry for the life of the state.
  if (Main::LuaGuideMan != Main::kNoLuaReference) LuaDLL::lua_unref(L, Main::LuaGuideMan);
  Main::LuaGuideMan = TakeCallback(L, 1);
}

// These descriptors are constexpr objects at namespace scope because Row takes them as template
// arguments. The number before the handler is 1 for the four handlers that push a result and 0 for
// the rest, so it must change along with what a handler pushes.
constexpr ModuleFunction kAsyncLoad{"AsyncLoad", {"saba"}, "", 0, &AsyncLoad};
constexpr ModuleFunction kAsyncLoadPanel{"AsyncLoadPanel", {"sab"}, "", 0, &AsyncLoadPanel};
constexpr ModuleFunction kSyncLoadPanel{"SyncLoadPanel", {"sb"}, "n", 1, &SyncLoadPanel};
constexpr ModuleFunction kGetLoadingProgress{"GetLoadingProgress", {"s"}, "0", 1, &GetLoadingProgress};
constexpr ModuleFunction kUnloadBundle{"UnloadBundle", {"*"}, "", 0, &UnloadBundle};
constexpr ModuleFunction kUnloadBundleOfAsset{"UnloadBundleOfAsset", {"*"}, "", 0, &UnloadBundleOfAsset};
constexpr ModuleFunction kClearAssetBundleCache{"ClearAssetBundleCache", {"*"}, "", 0, &ClearAssetBundleCache};
constexpr ModuleFunction kGC{"GC", {"b"}, "", 0, &GC};
constexpr ModuleFunction kLoadSceneBlocks{"LoadSceneBlocks", {"*"}, "", 0, &LoadSceneBlocks};
constexpr ModuleFunction kFetchResFromCache{"FetchResFromCache", {"*"}, "n", 1, &FetchResFromCache};
constexpr ModuleFunction kAddResToCache{"AddResToCache", {"!aa"}, "", 0, &AddResToCache};
constexpr ModuleFunction kGetEntityBaseRes{"GetEntityBaseRes", {""}, "n", 1, &GetEntityBaseRes};
constexpr ModuleFunction kRecycleEntityBaseRes{"RecycleEntityBaseRes", {"o"}, "", 0, &RecycleEntityBaseRes};
constexpr ModuleFunction kClearEntityModelCache{"ClearEntityModelCache", {"*"}, "", 0, &ClearEntityModelCache};
constexpr ModuleFunction kSetEntityModelCacheCount{"SetEntityModelCacheCount", {"*"}, "", 0, &SetEntityModelCacheCount};
constexpr ModuleFunction kOnHostPlayerCreate{"OnHostPlayerCreate", {"*"}, "", 0, &OnHostPlayerCreate};
constexpr ModuleFunction kOnHostPlayerDestroy{"OnHostPlayerDestroy", {"*"}, "", 0, &OnHostPlayerDestroy};
constexpr ModuleFunction kOnMainCameraCreate{"OnMainCameraCreate", {"*"}, "", 0, &OnMainCameraCreate};
constexpr ModuleFunction kOnMainCameraDestroy{"OnMainCameraDestroy", {"*"}, "", 0, &OnMainCameraDestroy};
constexpr ModuleFunction kEnableMainCamera{"EnableMainCamera", {"bi"}, "", 0, &EnableMainCamera};
constexpr ModuleFunction kOnWorldLoaded{"OnWorldLoaded", {"!a"}, "", 0, &OnWorldLoaded};
constexpr ModuleFunction kOnFinishEnterWorld{"OnFinishEnterWorld", {"*"}, "", 0, &OnFinishEnterWorld};
constexpr ModuleFunction kOnLoadingShow{"OnLoadingShow", {"b"}, "", 0, &OnLoadingShow};
constexpr ModuleFunction kOnWorldRelease{"OnWorldRelease", {"*"}, "", 0, &OnWorldRelease};
constexpr ModuleFunction kPassLuaGuideMan{"PassLuaGuideMan", {"*"}, "", 0, &PassLuaGuideMan};

// A handler can be reached from Lua only through its row here; a descriptor without one has no
// effect.
constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kAsyncLoad>(),
    ModuleBinder::Row<kGameUtilModule, kAsyncLoadPanel>(),
    ModuleBinder::Row<kGameUtilModule, kSyncLoadPanel>(),
    ModuleBinder::Row<kGameUtilModule, kGetLoadingProgress>(),
    ModuleBinder::Row<kGameUtilModule, kUnloadBundle>(),
    ModuleBinder::Row<kGameUtilModule, kUnloadBundleOfAsset>(),
    ModuleBinder::Row<kGameUtilModule, kClearAssetBundleCache>(),
    ModuleBinder::Row<kGameUtilModule, kGC>(),
    ModuleBinder::Row<kGameUtilModule, kLoadSceneBlocks>(),
    ModuleBinder::Row<kGameUtilModule, kFetchResFromCache>(),
    ModuleBinder::Row<kGameUtilModule, kAddResToCache>(),
    ModuleBinder::Row<kGameUtilModule, kGetEntityBaseRes>(),
    ModuleBinder::Row<kGameUtilModule, kRecycleEntityBaseRes>(),
    ModuleBinder::Row<kGameUtilModule, kClearEntityModelCache>(),
    ModuleBinder::Row<kGameUtilModule, kSetEntityModelCacheCount>(),
    ModuleBinder::Row<kGameUtilModule, kOnHostPlayerCreate>(),
    ModuleBinder::Row<kGameUtilModule, kOnHostPlayerDestroy>(),
    ModuleBinder::Row<kGameUtilModule, kOnMainCameraCreate>(),
    ModuleBinder::Row<kGameUtilModule, kOnMainCameraDestroy>(),
    ModuleBinder::Row<kGameUtilModule, kEnableMainCamera>(),
    ModuleBinder::Row<kGameUtilModule, kOnWorldLoaded>(),
    ModuleBinder::Row<kGameUtilModule, kOnFinishEnterWorld>(),
    ModuleBinder::Row<kGameUtilModule, kOnLoadingShow>(),
    ModuleBinder::Row<kGameUtilModule, kOnWorldRelease>(),
    ModuleBinder::Row<kGameUtilModule, kPassLuaGuideMan>(),
};

}  // namespace

// The span refers to a static array, so it stays valid for the whole run.
std::span<const LuaMethod> GameUtilWorld::Rows() { return kRows; }

void GameUtilWorld::DoAsyncLoadResource(lua_State* L, const std::string& path, int callbackRef, bool instantiate,
                                        const std::string& bundle) {
  // Owns `callbackRef` from here on. The load closure copies it, so the reference outlives this
  // call and is released by Take or with the last copy.
  const LuaCompletion done(L, callbackRef);
  CAssetBundleManager::AsyncLoadResource(
      path,
      [done](engine::Object* object) {
        int top = 0;
        // False when the Lua state was closed or replaced during the load; the object is then not
        // pushed and no Lua code runs.
        if (!done.Take(top)) return;
        PushLoaded(done.State(), object);
        LuaCompletion::Run(done.State(), top, 1);
      },
      instantiate, bundle);
}

// Works on whatever camera Main holds at the time, so callers must run it before they replace or
// clear that slot.
void GameUtilWorld::RemoveMainCameraEffect() {
  engine::Camera* camera = Main::Main3DCamera.Get();
  if (camera == nullptr) return;
  const auto& registry = engine::ComponentTypeRegistry::Instance();
  for (const char* name : {"PostProcessChain", "CameraShaker", "CameraBlackMask"}) {
    const engine::ComponentTypeId type = registry.Find(name);
    // A component name that is not registered is skipped, so the remaining names are still
    // handled.
    if (type == engine::kNoComponentType) continue;
    if (engine::Component* c = camera->GetSceneObject().GetComponent(type)) engine::Object::Destroy(c);
  }
  // Asks by C++ base class, where the loop asked by registered name, and so does not depend on the
  // name a chain is registered under.
  if (auto* chain = camera->GetSceneObject().GetComponent<PostProcessChainBase>()) engine::Object::Destroy(chain);
}

}  // namespace client
