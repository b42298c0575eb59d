/*
 * Turns the scripts' GameUtil calls into work on a model's EntityEffectComponent and
 * OutwardComponent. Each handler takes the model from argument 1, logs and returns when there is
 * none, then reads its other arguments by position, counted from 1. Calls that start an effect or
 * change a look add the component on first use, while the model-change notice and the two dress
 * switches need one that is already there. ModuleFunction constants pair the handlers with a name
 * and an argument signature, and kRows gathers the Lua entries that Rows hands out.
 */
#include "appearance/GameUtilAppearance.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/NiloDebuger.h"
#include "core/scene/CEngineHelper.h"
#include "entity/CLogicObjectMan.h"
#include "appearance/EntityEffectComponent.h"
#include "appearance/OutwardComponent.h"
#include "fx/CFxOne.h"
#include "fx/CustomTrailRenderer.h"
#include "fx/FxComponents.h"
#include "luadll/LuaDLL.h"
#include "scripting/LuaFunction.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"

namespace client {
namespace {

// Finds the model's effect component, or adds and initialises one. Init is skipped for a component
// that was found, so its running effects are not disturbed by a further call.
EntityEffectComponent& EffectComponentOf(engine::SceneObject& model) {
  EntityEffectComponent* comp = model.GetComponent<EntityEffectComponent>();
  if (comp == nullptr) {
    comp = &model.AddComponent<EntityEffectComponent>();
    comp->Init();
  }
  return *comp;
}

// Switches the renderers' enabled flags instead of deactivating their objects, so other components
// on those objects are not switched off with them. A "ForwardPointer" is the exception and is
// toggled as a whole object; the search covers direct children of the root and stops at the first
// match.
void HideRenderers(engine::SceneObject& model, bool hide) {
  for (engine::MeshRenderer* r : model.GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetEnabled(!hide);
  engine::Transform& root = model.GetTransform();
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    engine::SceneObject& child = root.GetChild(i)->GetSceneObject();
    if (child.Name() == "ForwardPointer") {
      child.SetActive(!hide);
      break;
    }
  }
}

// Both blurs take the same five numbers after their switch or child name.
struct BlurValues {
  float fadeIn, duration, fadeOut, intensity, radius;
};

// Positions 4 to 8 follow the model, the effect number and the switch or child name. A braced list
// is evaluated left to right, so the first missing number is the one that raises.
BlurValues BlurValuesOf(const ModuleCall& call) {
  return {call.Float(4), call.Float(5), call.Float(6), call.Float(7), call.Float(8)};
}

// The values are read before anything is created, so a call with too few numbers raises its Lua
// error without leaving an empty request or a stray boot behind.
void EnableSlotRadialBlur(engine::SceneObject& model, const ModuleCall& call) {
  // A false switch does nothing here and returns before the numbers are read, so a script may
  // leave them out.
  if (!call.Bool(3)) return;
  CFxOne* slot = model.GetComponent<CFxOne>();
  if (slot == nullptr) return;
  const BlurValues v = BlurValuesOf(call);
  // The slot owns this request and keeps it between calls; a later blur overwrites the values
  // instead of allocating again. They are set before the blur is enabled.
  if (!slot->RadialBlurBoot) slot->RadialBlurBoot = std::make_unique<RadialBlurBootInfo>();
  slot->RadialBlurBoot->Set(v.fadeIn, v.duration, v.fadeOut, v.intensity, v.radius);
  slot->EnableRadialBlur();
}

// A nil name aims at the model, as the empty one does: scripts pass either for "no child".
void StartBootRadialBlur(engine::SceneObject& model, const ModuleCall& call) {
  const std::string childName = call.OptString(3).value_or("");
  engine::SceneObject* target = childName.empty() ? &model : CEngineHelper::FindChildRecursively(&model, childName);
  // A child name without a match ends the call quietly, with no component added anywhere.
  if (target == nullptr) return;
  const BlurValues v = BlurValuesOf(call);
  RadialBlurBoot* boot = target->GetComponent<RadialBlurBoot>();
  if (boot == nullptr) boot = &target->AddComponent<RadialBlurBoot>();
  boot->StartEffect(v.fadeIn, v.duration, v.fadeOut, v.intensity, v.radius);
}

// Argument 2 chooses the effect and decides what the arguments from 3 on mean. For example,
// (model, 6, true, 1, 0, 0, 2) starts the hit tint with colour 1, 0, 0 and power 2. The effect
// component is added and registered for every number, including those that act on renderers,
// trails or blurs instead.
void AddObjectEffect(lua_State*, const ModuleCall& call) {
  engine::SceneObject* model = call.ObjectOrNull(1);
  if (model == nullptr) {
    GameUtilWrap::LogErrorWithTraceBack("AddObjectEffect: param 1 must be SceneObject");
    return;
  }
  EntityEffectComponent& comp = EffectComponentOf(*model);
  // The component declines the engine's own per-frame tick, so it joins this manager before any
  // effect is started on it.
  CLogicObjectMan<EntityEffectComponent>::Instance().Add(&comp);
  switch (call.Int(2)) {
    // Ends the flash that case 7 starts and needs no further arguments.
    case 3: comp.StopTwinkleWhite(); break;
    case 6:
      // Colour and power are read for true alone; switching the tint off needs nothing after
      // argument 3.
      if (call.Bool(3)) comp.StartHitFlawsColor(call.Float(4), call.Float(5), call.Float(6), call.Float(7));
      else comp.StopHitFlawsColor();
      break;
    case 7:
      comp.StartTwinkleWhite(call.Float(3), call.Float(4), call.Float(5), call.Float(6), call.Float(7), call.Float(8));
      break;
    case 8: comp.EnableEliteBornColor(call.Float(3), call.Float(4), call.Float(5), call.Float(6)); break;
    case 10: comp.EnableFrozenEffect(call.Bool(3)); break;
    case 12: HideRenderers(*model, call.Bool(3)); break;
    // The script gives the corpse's stay time first, but the method takes it last. So (model, 13,
    // 2.5, 174, 69, 0, 128) passes the colour 174, 69, 0, 128 on its 0 to 255 scale, then 2.5.
    case 13: comp.DissoveToDeath(call.Float(4), call.Float(5), call.Float(6), call.Float(7), call.Float(3)); break;
    case 14: {
      const bool on = call.Bool(3);
      for (CustomTrailRenderer* trail : model->GetComponentsInChildren<CustomTrailRenderer>(true)) trail->SetEnabled(on);
      break;
    }
    // Works on a CFxOne the model already has, whereas case 16 can aim at a named child and adds
    // the boot component itself.
    case 15: EnableSlotRadialBlur(*model, call); break;
    case 16: StartBootRadialBlur(*model, call); break;
    default: break;
  }
}

// Carries effects from the model in argument 2 over to the one in argument 1, as when an entity
// gets a new model.
void RefreshObjectEffect(lua_State*, const ModuleCall& call) {
  engine::SceneObject* changed = call.ObjectOrNull(1);
  if (changed == nullptr) {
    GameUtilWrap::LogErrorWithTraceBack("RefreshObjectEffect: param change must be SceneObject");
    return;
  }
  engine::SceneObject* source = call.ObjectOrNull(2);
  if (source == nullptr) {
    GameUtilWrap::LogErrorWithTraceBack("RefreshObjectEffect: param original must be SceneObject");
    return;
  }
  const EntityEffectComponent* previous = source->GetComponent<EntityEffectComponent>();
  // Checked before the changed model is touched, so a source without effects does not cause a
  // component to be added there.
  if (previous == nullptr) return;
  EntityEffectComponent& comp = EffectComponentOf(*changed);
  // A component found on the changed model may have been disabled, so it is enabled before the
  // effects are applied again.
  comp.SetEnabled(true);
  comp.CopyEntityEffect(previous);
}

void OnEntityModelChanged(lua_State*, const ModuleCall& call) {
  engine::SceneObject* model = call.ObjectOrNull(1);
  if (model == nullptr) {
    NiloDebuger::LogWarning("OnEntityModelChanged: param 1 must be SceneObject");
    return;
  }
  // Without a component there are no effects to bind again, so none is created for the notice.
  if (EntityEffectComponent* comp = model->GetComponent<EntityEffectComponent>()) comp->OnModelChanged();
}

// Unlike the effect component, this one has no separate Init step after being added.
OutwardComponent& OutwardOf(engine::SceneObject& model) {
  OutwardComponent* comp = model.GetComponent<OutwardComponent>();
  return comp != nullptr ? *comp : model.AddComponent<OutwardComponent>();
}

// Scripts give the colour channels as 0 to 255.
glm::vec4 ColourOf255(const ModuleCall& call) {
  // Maps 255 to 1.0 and 51 to 0.2. Values are not clamped, so 510 would give 2.0. Alpha is not
  // taken from the script and is fixed at 1.
  const auto channel = [&call](int pos) { return static_cast<float>(call.Int(pos)) / 255.0f; };
  return {channel(2), channel(3), channel(4), 1.0f};
}

void ChangeHairColor(lua_State*, const ModuleCall& call) {
  engine::SceneObject* model = call.ObjectOrNull(1);
  if (model == nullptr) {
    GameUtilWrap::LogErrorWithTraceBack("ChangeHairColor: param 1 must be SceneObject");
    return;
  }
  // Read before the component is added, so an error raised by an argument does not leave a new
  // component behind.
  const glm::vec4 colour = ColourOf255(call);
  OutwardComponent& comp = OutwardOf(*model);
  OutwardComponent::RegisterToMan(&comp);
  comp.ChangeHairColor(colour);
}

void ChangeSkinColor(lua_State*, const ModuleCall& call) {
  engine::SceneObject* model = call.ObjectOrNull(1);
  if (model == nullptr) {
    GameUtilWrap::LogErrorWithTraceBack("ChangeSkinColor: param 1 must be SceneObject");
    return;
  }
  const glm::vec4 colour = ColourOf255(call);
  OutwardComponent& comp = OutwardOf(*model);
  OutwardComponent::RegisterToMan(&comp);
  comp.ChangeSkinColor(colour);
}

// Only a boolean fifth argument turns the colour off; anything else there, or none, sets it.
void ChangeDressColor(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* model = call.ObjectOrNull(1);
  if (model == nullptr) {
    NiloDebuger::LogError("GameUtil :: ChangeNormalDressColor -> the SceneObject is null.");
    return;
  }
  const std::string name = call.String(2);
  const std::int32_t channel = call.Int(3);
  // This colour comes as one Lua colour value and is passed on unscaled with its own alpha, unlike
  // the three 0 to 255 integers of the hair and skin calls.
  const LuaColor c = call.Colour(4);
  // The count must be exactly 5: with a sixth argument, even a false in fifth place sets the
  // colour.
  const bool set = call.Count() == 5 && LuaDLL::lua_isboolean(L, 5) ? call.Bool(5) : true;
  OutwardOf(*model).ChangeDressColor(name, channel, {c.r, c.g, c.b, c.a}, set);
}

// The callback is taken only from a call of exactly four arguments; a fifth means none.
void ChangeOutward(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* model = call.ObjectOrNull(1);
  if (model == nullptr) {
    GameUtilWrap::LogErrorWithTraceBack("ChangeOutward: param 1 must be SceneObject");
    return;
  }
  // The number is cast as it comes: 0 is Body, 1 Face and 2 Hair, and the component refuses other
  // parts. An empty path puts the part's default look back.
  const auto part = static_cast<OutwardComponent::OutwardPart>(call.Int(2));
  const std::string path = call.String(3);
  std::function<void()> done;
  if (call.Count() == 4 && LuaDLL::lua_isfunction(L, 4)) {
    // The change may finish after this call has returned, when its Lua arguments are gone. The
    // function is therefore fetched now and held by the closure, which does not refer to the call
    // itself.
    done = [callback = call.Function(4)]() {
      if (callback) callback->Call();
    };
  }
  OutwardComponent& comp = OutwardOf(*model);
  OutwardComponent::RegisterToMan(&comp);
  comp.ChangeOutward(part, path, std::move(done));
}

void ChangeDressEmbroidery(lua_State*, const ModuleCall& call) {
  engine::SceneObject* model = call.ObjectOrNull(1);
  if (model == nullptr) {
    NiloDebuger::LogError("GameUtil :: ChangeDressEmbroidery -> the SceneObject is null.");
    return;
  }
  const std::string path = call.String(2);
  OutwardOf(*model).ChangeArmorEmbroidery(path);
}

void EnableDressUnderSfx(lua_State*, const ModuleCall& call) {
  engine::SceneObject* model = call.ObjectOrNull(1);
  if (model == nullptr) {
    NiloDebuger::LogError("EnableDressUnderSfx: param 1 SceneObject got null");
    return;
  }
  // Looked up without being added: a model that was never dressed is reported as an error instead
  // of gaining an empty component.
  OutwardComponent* comp = model->GetComponent<OutwardComponent>();
  if (comp == nullptr) {
    NiloDebuger::LogError("EnableDressUnderSfx: param 1 SceneObject got no OutwardManager");
    return;
  }
  comp->EnableRootSfx(call.Bool(2));
}

void EnableOutwardPart(lua_State*, const ModuleCall& call) {
  engine::SceneObject* model = call.ObjectOrNull(1);
  if (model == nullptr) {
    NiloDebuger::LogError("EnableOutwardPart: param 1 SceneObject got null");
    return;
  }
  OutwardComponent* comp = model->GetComponent<OutwardComponent>();
  if (comp == nullptr) {
    NiloDebuger::LogError("EnableOutwardPart: param 1 SceneObject got no OutwardManager");
    return;
  }
  // The part travels as the plain number shared with Lua, here with 3 for Hand and 4 for Leg
  // besides the loadable parts.
  comp->EnableOutwardPart(static_cast<OutwardComponent::OutwardPart>(call.Int(2)), call.Bool(3));
}

// Arguments after the effect number differ from effect to effect, so the signature is left open
// with "*" and the handler does its own reading.
constexpr ModuleFunction kAddObjectEffect{"AddObjectEffect", {"*"}, "", 0, &AddObjectEffect};
constexpr ModuleFunction kRefreshObjectEffect{"RefreshObjectEffect", {"*"}, "", 0, &RefreshObjectEffect};
constexpr ModuleFunction kOnEntityModelChanged{"OnEntityModelChanged", {"o"}, "", 0, &OnEntityModelChanged};

// Signature letters follow the handler's reads: "oiii" matches one object and three integers.
// Change both together when an argument is added.
constexpr ModuleFunction kChangeHairColor{"ChangeHairColor", {"oiii"}, "", 0, &ChangeHairColor};
constexpr ModuleFunction kChangeSkinColor{"ChangeSkinColor", {"oiii"}, "", 0, &ChangeSkinColor};
// Its parameter error has always named the function the scripts first called it by.
constexpr ModuleFunction kChangeDressColor{"ChangeNormalDressColor", {"osic+"}, "", 0, &ChangeDressColor};
// The "+" leaves room for the optional callback, which the handler looks for itself.
constexpr ModuleFunction kChangeOutward{"ChangeOutward", {"ois+"}, "", 0, &ChangeOutward};
constexpr ModuleFunction kChangeDressEmbroidery{"ChangeDressEmbroidery", {"os"}, "", 0, &ChangeDressEmbroidery};
constexpr ModuleFunction kEnableDressUnderSfx{"EnableDressUnderSfx", {"ob"}, "", 0, &EnableDressUnderSfx};
constexpr ModuleFunction kEnableOutwardPart{"EnableOutwardPart", {"oib"}, "", 0, &EnableOutwardPart};

// The ChangeDressColor entry is put together by hand because its Lua name differs from the one in
// its ModuleFunction; it borrows just the function pointer from the generated row.
constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kAddObjectEffect>(),
    ModuleBinder::Row<kGameUtilModule, kRefreshObjectEffect>(),
    ModuleBinder::Row<kGameUtilModule, kOnEntityModelChanged>(),
    ModuleBinder::Row<kGameUtilModule, kChangeHairColor>(),
    ModuleBinder::Row<kGameUtilModule, kChangeSkinColor>(),
    LuaMethod{"ChangeDressColor", ModuleBinder::Row<kGameUtilModule, kChangeDressColor>().func},
    ModuleBinder::Row<kGameUtilModule, kEnableDressUnderSfx>(),
    ModuleBinder::Row<kGameUtilModule, kEnableOutwardPart>(),
    ModuleBinder::Row<kGameUtilModule, kChangeOutward>(),
    ModuleBinder::Row<kGameUtilModule, kChangeDressEmbroidery>(),
};

}  // namespace

// The span refers to a constant array with static lifetime, so callers may keep it.
std::span<const LuaMethod> GameUtilAppearance::Rows() { return kRows; }

}  // namespace client
