/*
 * Lets scripts read and change the graphics settings and adjust lights, cameras and models. Most
 * functions are getter and setter pairs generated from member pointers of GFXConfig, all working
 * on its one instance; ApplyGfxConfig calls ApplyChange on that instance as a separate step. The
 * remaining handlers take a scene object, look up the component they need and log an error and
 * return when it is missing. Descriptors tie each handler to its script name and argument shape,
 * and Rows hands the finished table to the GameUtil module.
 */
#include "fx/GameUtilFx.h"

#include <cmath>
#include <limits>

#include "core/NiloDebuger.h"
#include "core/scene/CEngineUtil.h"
#include "engine/physics/Camera.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Light.h"
#include "fx/post/BloomHD.h"
#include "fx/post/GFXConfig.h"
#include "fx/post/PostProcessChain.h"
#include "luadll/LuaDLL.h"
#include "scripting/LuaStack.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"

namespace client {
namespace {

// Every setting goes through this one instance, so a value set by a script is seen by all other
// users of GFXConfig.
GFXConfig& Gfx() { return GFXConfig::Instance(); }

// One getter and one setter per setting, as data.
template <int (GFXConfig::*Get)() const, void (GFXConfig::*Set)(int)>
struct IntSetting {
  // The member pointers are template arguments, so this is a plain static function whose address
  // fits a descriptor. A lambda capturing them could not be converted to a function pointer.
  static void Getter(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushinteger(L, (Gfx().*Get)()); }
  // Passes the script's integer on without a range check here; limits are left to the GFXConfig
  // setter.
  static void Setter(lua_State*, const ModuleCall& call) { (Gfx().*Set)(call.Int(1)); }
};
template <bool (GFXConfig::*Get)() const, void (GFXConfig::*Set)(bool)>
struct BoolSetting {
  // Pushes a real Lua boolean. An integer would not do, since 0 counts as true in Lua.
  static void Getter(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushboolean(L, (Gfx().*Get)()); }
  static void Setter(lua_State*, const ModuleCall& call) { (Gfx().*Set)(call.Bool(1)); }
};

using PostProcessSetting = IntSetting<&GFXConfig::PostProcessLevel, &GFXConfig::SetPostProcessLevel>;
using Shadow = IntSetting<&GFXConfig::ShadowLevel, &GFXConfig::SetShadowLevel>;
using Character = IntSetting<&GFXConfig::CharacterLevel, &GFXConfig::SetCharacterLevel>;
using SceneDetail = IntSetting<&GFXConfig::SceneDetailLevel, &GFXConfig::SetSceneDetailLevel>;
using Fx = IntSetting<&GFXConfig::FxLevel, &GFXConfig::SetFxLevel>;
using Fps = IntSetting<&GFXConfig::FPSLimit, &GFXConfig::SetFPSLimit>;
using Dof = BoolSetting<&GFXConfig::IsEnableDOF, &GFXConfig::SetIsEnableDOF>;
using Water = BoolSetting<&GFXConfig::IsEnableWaterReflection, &GFXConfig::SetIsEnableWaterReflection>;
using Fog = BoolSetting<&GFXConfig::IsUsePostProcessFog, &GFXConfig::SetIsUsePostProcessFog>;
using Weather = BoolSetting<&GFXConfig::IsUseWeatherEffect, &GFXConfig::SetIsUseWeatherEffect>;

// This setting is a public data member, not a getter and setter pair, so BoolSetting cannot take
// it and it has two handlers of its own.
void IsUseDetailFootStepSound(lua_State* L, const ModuleCall&) { LuaDLL::lua_pushboolean(L, Gfx().IsUseDetailFootStepSound); }
void EnableDetailFootStepSound(lua_State*, const ModuleCall& call) { Gfx().IsUseDetailFootStepSound = call.Bool(1); }

// Drops the fraction toward zero and clamps to the range of int: 2.9 gives 2, -2.9 gives -2, and
// 3e9 gives 2147483647. Converting a double outside that range directly would be undefined
// behaviour.
int TruncatedInt(double value) {
  // Has to come first: both range comparisons are false for NaN, which would then reach the cast.
  if (std::isnan(value)) return 0;
  const double t = std::trunc(value);
  // Both int limits are exact as doubles, so the comparisons lose nothing to rounding. Infinity is
  // caught here too.
  if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(t);
}

// Writes static members of BloomHD, so the values hold for every instance and not for one camera.
// The level is read as a raw number and truncated above, so a script may pass 2.9 and get 2.
void SetSimpleBloomHDParams(lua_State*, const ModuleCall& call) {
  PostProcess::BloomHD::_LEVEL = TruncatedInt(call.Number(1));
  PostProcess::BloomHD::_ITERATION = call.Int(2);
}

void ApplyGfxConfig(lua_State*, const ModuleCall&) { Gfx().ApplyChange(); }

// The light must sit on the object itself, as GetComponent is asked and not a search through
// children.
void EnableLightShadow(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogError("EnableLightShadow: param 1 must be SceneObject");
    return;
  }
  auto* light = object->GetComponent<engine::Light>();
  if (light == nullptr) {
    NiloDebuger::LogError("EnableLightShadow: param 1 must have light component");
    return;
  }
  // The previous mode is not remembered: switching off and on again ends in Hard, whatever the
  // light used before.
  light->SetShadows(call.Bool(2) ? engine::LightShadows::Hard : engine::LightShadows::None);
}

// Camera and chain are both looked up before anything is written, so a failed call changes
// neither.
void EnableBloomHD(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogError("EnableBloomHD: param 1 must be SceneObject");
    return;
  }
  auto* camera = object->GetComponent<engine::Camera>();
  if (camera == nullptr) {
    NiloDebuger::LogError("EnableBloomHD: param 1 must have Camera component");
    return;
  }
  auto* chain = object->GetComponent<PostProcessChain>();
  if (chain == nullptr) {
    NiloDebuger::LogError("EnableBloomHD: param 1 must have PostProcessChain component");
    return;
  }
  const bool on = call.Bool(2);
  chain->SetEnableBloomHD(on);
  // HDR follows the bloom switch in both directions, so turning bloom off also takes HDR from this
  // camera, even if it was allowed before the bloom was enabled.
  camera->SetAllowHDR(on);
}

// Takes no flag and restores nothing: the old rendering path and culling mask are overwritten, and
// a caller that wants them back has to save them first.
void FixCameraSetting(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogError("FixCameraSetting: param 1 must be SceneObject");
    return;
  }
  auto* camera = object->GetComponent<engine::Camera>();
  if (camera == nullptr) {
    NiloDebuger::LogError("FixCameraSetting: param 1 must have Camera component");
    return;
  }
  camera->SetRenderingPath(engine::RenderingPath::Forward);
  // The complement keeps every layer except the three named, so a layer added to the project later
  // is drawn without a change here. Layers the camera had excluded before are drawn again.
  camera->SetCullingMask(~engine::LayerMask::GetMask({"UI", "Invisible", "Blur"}));
}

// Checks for null here, so that the script gets an error naming the function, and leaves the work
// on the model to CEngineUtil.
void EnableCastShadows(lua_State*, const ModuleCall& call) {
  engine::SceneObject* model = call.Object(1);
  if (model == nullptr) {
    NiloDebuger::LogError("EnableCastShadows: param 1 must be SceneObject");
    return;
  }
  CEngineUtil::EnableCastShadows(model, call.Bool(2));
}

// Getters read no arguments and take "*"; the setters name one argument, "i" for Int(1) or "b" for
// Bool(1). The number before the handler must stay equal to the values it pushes: 1 for a getter,
// 0 for a setter.
constexpr ModuleFunction kGetPostProcessLevel{"GetPostProcessLevel", {"*"}, "0", 1, &PostProcessSetting::Getter};
constexpr ModuleFunction kSetPostProcessLevel{"SetPostProcessLevel", {"i"}, "", 0, &PostProcessSetting::Setter};
constexpr ModuleFunction kGetShadowLevel{"GetShadowLevel", {"*"}, "0", 1, &Shadow::Getter};
constexpr ModuleFunction kSetShadowLevel{"SetShadowLevel", {"i"}, "", 0, &Shadow::Setter};
constexpr ModuleFunction kGetCharacterLevel{"GetCharacterLevel", {"*"}, "0", 1, &Character::Getter};
constexpr ModuleFunction kSetCharacterLevel{"SetCharacterLevel", {"i"}, "", 0, &Character::Setter};
constexpr ModuleFunction kGetSceneDetailLevel{"GetSceneDetailLevel", {"*"}, "0", 1, &SceneDetail::Getter};
constexpr ModuleFunction kSetSceneDetailLevel{"SetSceneDetailLevel", {"i"}, "", 0, &SceneDetail::Setter};
constexpr ModuleFunction kGetFxLevel{"GetFxLevel", {"*"}, "0", 1, &Fx::Getter};
constexpr ModuleFunction kSetFxLevel{"SetFxLevel", {"i"}, "", 0, &Fx::Setter};
constexpr ModuleFunction kIsUseDOF{"IsUseDOF", {"*"}, "f", 1, &Dof::Getter};
constexpr ModuleFunction kEnableDOF{"EnableDOF", {"b"}, "", 0, &Dof::Setter};
constexpr ModuleFunction kIsUseWaterReflection{"IsUseWaterReflection", {"*"}, "f", 1, &Water::Getter};
constexpr ModuleFunction kEnableWaterReflection{"EnableWaterReflection", {"b"}, "", 0, &Water::Setter};
constexpr ModuleFunction kIsUsePostProcessFog{"IsUsePostProcessFog", {"*"}, "f", 1, &Fog::Getter};
constexpr ModuleFunction kEnablePostProcessFog{"EnablePostProcessFog", {"b"}, "", 0, &Fog::Setter};
constexpr ModuleFunction kIsUseWeatherEffect{"IsUseWeatherEffect", {"*"}, "f", 1, &Weather::Getter};
constexpr ModuleFunction kEnableWeatherEffect{"EnableWeatherEffect", {"b"}, "", 0, &Weather::Setter};
constexpr ModuleFunction kIsUseDetailFootStepSound{"IsUseDetailFootStepSound", {"*"}, "f", 1, &IsUseDetailFootStepSound};
constexpr ModuleFunction kEnableDetailFootStepSound{"EnableDetailFootStepSound", {"b"}, "", 0, &EnableDetailFootStepSound};
constexpr ModuleFunction kGetFPSLimit{"GetFPSLimit", {"*"}, "0", 1, &Fps::Getter};
constexpr ModuleFunction kSetFPSLimit{"SetFPSLimit", {"i"}, "", 0, &Fps::Setter};
// The first letter is "a" and not "i", in step with the handler, which reads that argument through
// Number and converts it itself.
constexpr ModuleFunction kSetSimpleBloomHDParams{"SetSimpleBloomHDParams", {"ai"}, "", 0, &SetSimpleBloomHDParams};
constexpr ModuleFunction kApplyGfxConfig{"ApplyGfxConfig", {"*"}, "", 0, &ApplyGfxConfig};
// "ob" matches the reads Object(1) and Bool(2). A handler that reads a further argument needs its
// letter added here.
constexpr ModuleFunction kEnableLightShadow{"EnableLightShadow", {"ob"}, "", 0, &EnableLightShadow};
constexpr ModuleFunction kEnableBloomHD{"EnableBloomHD", {"ob"}, "", 0, &EnableBloomHD};
constexpr ModuleFunction kFixCameraSetting{"FixCameraSetting", {"o"}, "", 0, &FixCameraSetting};
constexpr ModuleFunction kEnableCastShadows{"EnableCastShadows", {"ob"}, "", 0, &EnableCastShadows};

// Getter and setter are separate rows, so a new setting needs two descriptors and two entries
// here.
constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kGetPostProcessLevel>(),
    ModuleBinder::Row<kGameUtilModule, kSetPostProcessLevel>(),
    ModuleBinder::Row<kGameUtilModule, kGetShadowLevel>(),
    ModuleBinder::Row<kGameUtilModule, kSetShadowLevel>(),
    ModuleBinder::Row<kGameUtilModule, kGetCharacterLevel>(),
    ModuleBinder::Row<kGameUtilModule, kSetCharacterLevel>(),
    ModuleBinder::Row<kGameUtilModule, kGetSceneDetailLevel>(),
    ModuleBinder::Row<kGameUtilModule, kSetSceneDetailLevel>(),
    ModuleBinder::Row<kGameUtilModule, kGetFxLevel>(),
    ModuleBinder::Row<kGameUtilModule, kSetFxLevel>(),
    ModuleBinder::Row<kGameUtilModule, kIsUseDOF>(),
    ModuleBinder::Row<kGameUtilModule, kEnableDOF>(),
    ModuleBinder::Row<kGameUtilModule, kIsUseWaterReflection>(),
    ModuleBinder::Row<kGameUtilModule, kEnableWaterReflection>(),
    ModuleBinder::Row<kGameUtilModule, kIsUsePostProcessFog>(),
    ModuleBinder::Row<kGameUtilModule, kEnablePostProcessFog>(),
    ModuleBinder::Row<kGameUtilModule, kIsUseWeatherEffect>(),
    ModuleBinder::Row<kGameUtilModule, kEnableWeatherEffect>(),
    ModuleBinder::Row<kGameUtilModule, kIsUseDetailFootStepSound>(),
    ModuleBinder::Row<kGameUtilModule, kEnableDetailFootStepSound>(),
    ModuleBinder::Row<kGameUtilModule, kGetFPSLimit>(),
    ModuleBinder::Row<kGameUtilModule, kSetFPSLimit>(),
    ModuleBinder::Row<kGameUtilModule, kSetSimpleBloomHDParams>(),
    ModuleBinder::Row<kGameUtilModule, kApplyGfxConfig>(),
    ModuleBinder::Row<kGameUtilModule, kEnableLightShadow>(),
    ModuleBinder::Row<kGameUtilModule, kEnableBloomHD>(),
    ModuleBinder::Row<kGameUtilModule, kFixCameraSetting>(),
    ModuleBinder::Row<kGameUtilModule, kEnableCastShadows>(),
};

}  // namespace

// Gives a view of the constant table above; nothing is copied and the rows outlive any caller.
std::span<const LuaMethod> GameUtilFx::Rows() { return kRows; }

}  // namespace client
