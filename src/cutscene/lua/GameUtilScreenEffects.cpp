/*
 * Lets Lua scripts start and stop camera shakes, stretches, blurs and masks, screen fades and
 * looks, and take screenshots. The two skill functions pick an effect by a number in their first
 * argument and act only while the main camera exists and is enabled. The others forward to
 * DynamicEffectManager, ScreenFadeEffectManager, CScreenShotMan or components on a scene object.
 * No effect state is kept here: it lives in those managers and components, so a stop call must
 * find the same component, key or object again.
 */
#include <algorithm>
#include <array>
#include <cstddef>

#include "camera/CCamCtrlMan.h"
#include "camera/shake/CameraShaker.h"
#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "cutscene/CutsceneServices.h"
#include "cutscene/GameUtilCutscene.h"
#include "fx/FxComponents.h"
#include "fx/post/PPChainHolder.h"
#include "fx/post/PostProcessChain.h"
#include "luadll/LuaDLL.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"
#include "session/sdk/CScreenShotMan.h"
#include "world/DynamicEffectManager.h"
#include "world/LightingSetting.h"
#include "world/ScreenFadeEffectManager.h"

namespace client {
namespace {

// The effects of skills act on a live, switched-on main camera; without one they are skipped
// unheard, whatever the arguments.
engine::Camera* GatedCamera() {
  engine::Camera* camera = Main::Main3DCamera.Get();
  return camera != nullptr && camera->Enabled() ? camera : nullptr;
}

template <class Body>
void Checked(lua_State* L, const ModuleFunction& shape, const char* error, Body&& body) {
  // The body runs only when the arguments match the shape; otherwise the given text is logged and
  // nothing changes.
  if (ModuleBinder::ChooseOverload(L, shape) < 0) {
    NiloDebuger::LogError(error);
    return;
  }
  body();
}

constexpr ModuleFunction kGreyShape{"SetCameraGreyOrNot", {"b"}, "", 0, nullptr};
constexpr ModuleFunction kUiLookShape{"OpenUIWithEffect", {"i"}, "", 0, nullptr};

void SetCameraGreyOrNot(lua_State* L, const ModuleCall& call) {
  Checked(L, kGreyShape, "SetCameraGreyOrNot's param is WRONG",
          [&] { DynamicEffectManager::Instance().EnablePlayerDeathEffect(call.Bool(1)); });
}

void OpenUIWithEffect(lua_State* L, const ModuleCall& call) {
  Checked(L, kUiLookShape, "EnterUIdynamicEffect's param is WRONG",
          [&] { DynamicEffectManager::Instance().EnterUIDynamicEffect(call.Int(1)); });
}

// Leaving is the same call as OpenUIWithEffect with 0, so 0 must stay the value for no effect.
void LeaveUIEffect(lua_State*, const ModuleCall&) { DynamicEffectManager::Instance().EnterUIDynamicEffect(0); }

// lua_tonumber gives 0 for a missing argument or one that is not a number, so callers get 0 and no
// error.
float NumberAt(lua_State* L, int pos) { return static_cast<float>(LuaDLL::lua_tonumber(L, pos)); }

void AddCameraOrScreenEffect(lua_State* L, const ModuleCall&) {
  engine::Camera* camera = GatedCamera();
  if (camera == nullptr) return;
  // The fraction is cut off, so 1.9 selects effect 1. A missing argument becomes 0 and ends in the
  // warning of the default case.
  const int kind = static_cast<int>(LuaDLL::lua_tonumber(L, 1));
  engine::SceneObject& object = camera->GetSceneObject();
  switch (kind) {
    case 1: {
      auto* shaker = object.GetComponent<Jolter::CameraShaker>();
      // The shaker is added on first use and found again by later shakes and by
      // StopSkillScreenEffect.
      if (shaker == nullptr) shaker = &object.AddComponent<Jolter::CameraShaker>();
      const char* key = LuaDLL::lua_tostring(L, 7);
      // The script order differs from the order ShakeOnce takes: arguments 5 and 6 go first, then
      // 2, 3 and 4. The key in argument 7 is optional, but StopSkillScreenEffect refuses an empty
      // one, so a shake started without a key cannot be removed through it.
      shaker->ShakeOnce(NumberAt(L, 5), NumberAt(L, 6), NumberAt(L, 2), NumberAt(L, 3), NumberAt(L, 4), key != nullptr ? key : "");
      break;
    }
    case 2: CCamCtrlMan::Instance().SetStretchingParams(NumberAt(L, 2), NumberAt(L, 3), NumberAt(L, 4), NumberAt(L, 5)); break;
    case 3: {
      auto* chain = object.GetComponent<PostProcessChain>();
      // Unlike the shaker, the chain is not created on demand; a camera without one skips the blur
      // silently.
      if (chain == nullptr) break;
      const float fadeIn = NumberAt(L, 3), keep = NumberAt(L, 4), fadeOut = NumberAt(L, 5);
      const float total = fadeIn + keep + fadeOut;
      // A blur of no length would divide by nothing: the radial blur alone goes off at once.
      if (total > 0.0f) {
        // The last two values are fractions of the total: where the fade in ends and where the
        // fade out begins. With fade in 1, keep 2 and fade out 1 the total is 4, and they are 0.25
        // and 0.75.
        chain->MotionBlurParamter = {NumberAt(L, 2), total, fadeIn / total, (total - fadeOut) / total};
        chain->SetEnableMotionBlur(true);
      }
      chain->DisableRadialBlur(total);
      break;
    }
    case 4: {
      std::array<float, 7> data{};
      // Index 0 reads argument 3 and index 6 reads argument 9; argument 2 is the flag passed
      // beside them. Values the script leaves out arrive as 0.
      for (std::size_t i = 0; i < data.size(); ++i) data[i] = NumberAt(L, static_cast<int>(i) + 3);
      // The hook may be unset, in which case the mask request does nothing.
      if (const auto& blackMask = CutsceneServices::Current().blackMask) {
        blackMask(object, LuaDLL::lua_toboolean(L, 2) != 0, data);
      }
      break;
    }
    default: NiloDebuger::LogWarningFormat("AddCameraOrScreenEffect - Effect Type {0} is not defined", kind); break;
  }
}

void StopSkillScreenEffect(lua_State* L, const ModuleCall& call) {
  engine::Camera* camera = GatedCamera();
  // The type is tested before the conversion because lua_tonumber would also accept the string
  // "1". Anything but a real number is ignored without a message.
  if (camera == nullptr || LuaDLL::lua_type(L, 1) != LUA_TNUMBER) return;
  const int kind = static_cast<int>(LuaDLL::lua_tonumber(L, 1));
  if (kind == 1) {
    auto* shaker = camera->GetSceneObject().GetComponent<Jolter::CameraShaker>();
    const char* key = LuaDLL::lua_tostring(L, 2);
    // The key must be the one given as argument 7 when the shake was started. A missing shaker, a
    // missing key and an empty key all end in the same warning.
    if (shaker != nullptr && key != nullptr && *key != '\0') {
      shaker->RemoveShakeNodeByKey(key);
    } else {
      NiloDebuger::LogWarning("error in StopSkillScreenEffect value check !");
    }
  } else if (kind == 2) {
    // Ends the stretching that AddCameraOrScreenEffect starts with kind 2; it needs no further
    // argument.
    CCamCtrlMan::Instance().StopCameraStretching();
  } else if (kind == 3) {
    // A skill's blur is booted from a hang point somewhere below the caster, not on the caster.
    engine::SceneObject* object = call.Object(2);
    if (object == nullptr) return;
    // This stops a RadialBlurBoot under the object in argument 2; the blur set on the camera's own
    // chain by AddCameraOrScreenEffect is not touched.
    if (auto* boot = object->GetComponentInChildren<RadialBlurBoot>(false)) boot->StopEffect();
  }
}

constexpr ModuleFunction kVisionShape{"SpecialVisionEffect", {"b"}, "", 0, nullptr};

void EnableSpecialVisionEffect(lua_State* L, const ModuleCall& call) {
  // The camera only has to exist here, it need not be enabled. The test comes before the argument
  // check, so without a camera a wrong call goes unreported.
  if (Main::Main3DCamera.Get() == nullptr) return;
  if (ModuleBinder::ChooseOverload(L, kVisionShape) < 0) {
    ModuleBinder::LogParamError(kGameUtilModule, kVisionShape.name, call.Count());
    return;
  }
  DynamicEffectManager::Instance().EnableSpecialVisionEffect(call.Bool(1));
}

void StartScreenFade(lua_State*, const ModuleCall& call) {
  // The fade manager may not exist, and then both fade functions do nothing.
  if (ScreenFadeEffectManager* fades = ScreenFadeEffectManager::Instance()) fades->StartFade(call.Float(1), call.Float(2), call.Float(3));
}

void ClearScreenFadeEffect(lua_State*, const ModuleCall&) {
  if (ScreenFadeEffectManager* fades = ScreenFadeEffectManager::Instance()) fades->ClearFadeEffect();
}

void SetSceneEffect(lua_State*, const ModuleCall& call) {
  engine::SceneObject* root = call.Object(1);
  if (root == nullptr) return;
  // The two components are independent: a root may have either, both or neither. This function
  // only switches them on.
  if (auto* lighting = root->GetComponent<LightingSetting>()) lighting->Enable(true);
  if (auto* holder = root->GetComponent<PPChainHolder>()) holder->EnablePostProcessChain();
}

void CaptureScreen(lua_State*, const ModuleCall&) {
  // GatedCamera is not used, so a disabled camera is accepted, and a missing camera or chain is
  // logged as an error instead of being skipped quietly.
  engine::Camera* camera = Main::Main3DCamera.Get();
  if (camera == nullptr) {
    NiloDebuger::LogError("CaptureScreen: Main3DCamera got null");
    return;
  }
  auto* chain = camera->GetSceneObject().GetComponent<PostProcessChain>();
  if (chain == nullptr) {
    NiloDebuger::LogError("CaptureScreen: Main3DCamera has no PostProcessChain");
    return;
  }
  chain->CaptureScreen();
}

void SaveScreenShot(lua_State*, const ModuleCall&) { CScreenShotMan::Instance().SaveScreenShot(); }
void AbandonScreenShot(lua_State*, const ModuleCall&) { CScreenShotMan::Instance().AbandonScreenShot(); }

constexpr ModuleFunction kSetCameraGreyOrNot{"SetCameraGreyOrNot", {"*"}, "", 0, &SetCameraGreyOrNot};
constexpr ModuleFunction kOpenUIWithEffect{"OpenUIWithEffect", {"*"}, "", 0, &OpenUIWithEffect};
constexpr ModuleFunction kLeaveUIEffect{"LeaveUIEffect", {"*"}, "", 0, &LeaveUIEffect};
constexpr ModuleFunction kAddCameraOrScreenEffect{"AddCameraOrScreenEffect", {"*"}, "", 0, &AddCameraOrScreenEffect};
constexpr ModuleFunction kStopSkillScreenEffect{"StopSkillScreenEffect", {"*"}, "", 0, &StopSkillScreenEffect};
constexpr ModuleFunction kEnableSpecialVisionEffect{"EnableSpecialVisionEffect", {"*"}, "", 0, &EnableSpecialVisionEffect};
// StartScreenFade reads three numbers with no check of its own, so the signature here must change
// together with the positions it reads; the same holds for SetSceneEffect and its object.
constexpr ModuleFunction kStartScreenFade{"StartScreenFade", {"fff"}, "", 0, &StartScreenFade};
constexpr ModuleFunction kClearScreenFadeEffect{"ClearScreenFadeEffect", {""}, "", 0, &ClearScreenFadeEffect};
constexpr ModuleFunction kSetSceneEffect{"SetSceneEffect", {"o"}, "", 0, &SetSceneEffect};
constexpr ModuleFunction kCaptureScreen{"CaptureScreen", {""}, "", 0, &CaptureScreen};
constexpr ModuleFunction kSaveScreenShot{"SaveScreenShot", {""}, "", 0, &SaveScreenShot};
constexpr ModuleFunction kAbandonScreenShot{"AbandonScreenShot", {""}, "", 0, &AbandonScreenShot};

constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kSetCameraGreyOrNot>(),
    ModuleBinder::Row<kGameUtilModule, kOpenUIWithEffect>(),
    ModuleBinder::Row<kGameUtilModule, kLeaveUIEffect>(),
    ModuleBinder::Row<kGameUtilModule, kAddCameraOrScreenEffect>(),
    ModuleBinder::Row<kGameUtilModule, kStopSkillScreenEffect>(),
    ModuleBinder::Row<kGameUtilModule, kEnableSpecialVisionEffect>(),
    ModuleBinder::Row<kGameUtilModule, kStartScreenFade>(),
    ModuleBinder::Row<kGameUtilModule, kClearScreenFadeEffect>(),
    ModuleBinder::Row<kGameUtilModule, kSetSceneEffect>(),
    ModuleBinder::Row<kGameUtilModule, kCaptureScreen>(),
    ModuleBinder::Row<kGameUtilModule, kSaveScreenShot>(),
    ModuleBinder::Row<kGameUtilModule, kAbandonScreenShot>(),
};

}  // namespace

// The span points at a static table and stays valid after the call.
std::span<const LuaMethod> GameUtilScreenEffects::Rows() { return kRows; }

}  // namespace client
