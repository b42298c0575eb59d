/*
 * Gives Lua scripts two groups of functions: tweens, drag rotation and cooldowns for the GameUtil
 * module, and text, image, toggle and dropdown helpers for a separate Lua module named GUI. The
 * first group adds the component it needs to the object and passes the script's arguments and
 * callback on to it. The second group mostly changes components that must already be there and
 * reports when they are not. Each group has its own row table; the GUI one is held in a single
 * shared ModuleRows, which both preparing and registering use.
 */
#include "ui/GameUtilWidgets.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "companions/ModelRotationComponent.h"
#include "core/ListPool.h"
#include "core/NiloDebuger.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "luadll/LuaDLL.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaStack.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"
#include "scripting/gameutil/ModuleRows.h"
#include "ui/GNewUITools.h"
#include "ui/UITemplate.h"
#include "ui/widgets/CooldownComponent.h"
#include "ui/widgets/Images.h"
#include "ui/widgets/TweenComponent.h"

namespace client {
namespace {

namespace ui = engine::ui;

// A callback position: a function, or nothing for nil (and anything else).
LuaFunctionPtr OptFunction(lua_State* L, const ModuleCall& call, int pos) {
  // The kind is tested first, so call.Function is only asked for real functions. The tween and
  // cooldown code gets a null pointer when there is no callback.
  return LuaDLL::lua_isfunction(L, pos) ? call.Function(pos) : nullptr;
}

// Returns the object's one TweenComponent and adds it on first use, so all tweens started from
// scripts on an object share it and DoKill can stop them together. Null comes back only for a null
// object and is already logged.
TweenComponent* TweensOf(engine::SceneObject* object, const char* function) {
  if (object == nullptr) {
    NiloDebuger::LogError(std::string("GameUtil :: ") + function + " -> the SceneObject is null.");
    return nullptr;
  }
  auto* tweens = object->GetComponent<TweenComponent>();
  return tweens != nullptr ? tweens : &object->AddComponent<TweenComponent>();
}

// ---- Tweens ----

void DoMove(lua_State* L, const ModuleCall& call) {
  if (TweenComponent* t = TweensOf(call.Object(1), "DoMove")) {
    // This variant has one more float, at position 5, so its callback sits at 6; DoLocalMove,
    // without that value, has it at 5.
    t->DoMove(call.Vector(2), call.Float(3), call.Int(4), call.Float(5), OptFunction(L, call, 6));
  }
}

void DoLocalMove(lua_State* L, const ModuleCall& call) {
  if (TweenComponent* t = TweensOf(call.Object(1), "DoLocalMove")) {
    t->DoLocalMove(call.Vector(2), call.Float(3), call.Int(4), OptFunction(L, call, 5));
  }
}

void DoLocalRotateQuaternion(lua_State* L, const ModuleCall& call) {
  if (TweenComponent* t = TweensOf(call.Object(1), "DoLocalRotateQuaternion")) {
    t->DoLocalRotateQuaternion(call.Quaternion(2), call.Float(3), call.Int(4), OptFunction(L, call, 5));
  }
}

void DoLoopRotate(lua_State*, const ModuleCall& call) {
  // This tween takes no callback. A null object is reported under the name DoRotation, which is
  // the text to look for in the logs.
  if (TweenComponent* t = TweensOf(call.Object(1), "DoRotation")) t->DoLoopRotate(call.Vector(2), call.Float(3));
}

void DoScale(lua_State* L, const ModuleCall& call) {
  if (TweenComponent* t = TweensOf(call.Object(1), "DoScale")) {
    t->DoScale(call.Vector(2), call.Float(3), call.Int(4), OptFunction(L, call, 5));
  }
}

void DoScaleFrom(lua_State* L, const ModuleCall& call) {
  if (TweenComponent* t = TweensOf(call.Object(1), "DoScaleFrom")) {
    t->DoScaleFrom(call.Vector(2), call.Float(3), call.Int(4), OptFunction(L, call, 5));
  }
}

void DoAlpha(lua_State* L, const ModuleCall& call) {
  // There is no integer argument here, unlike in the move and scale tweens, so the callback comes
  // at position 4.
  if (TweenComponent* t = TweensOf(call.Object(1), "DoAlpha")) t->DoAlpha(call.Float(2), call.Float(3), OptFunction(L, call, 4));
}

void DoKill(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogError("GameUtil :: DoKill -> the SceneObject is null.");
    return;
  }
  // The component is only looked up and not added: an object that never had a tween should not
  // gain one by being stopped.
  if (auto* t = object->GetComponent<TweenComponent>()) t->KillAll();
  // Tweens that the engine's manager holds for this object are stopped as well, whether or not
  // there is a TweenComponent.
  engine::tween::TweenManager::Of(object->GetEngine()).Kill(engine::ObjectRef(object));
}

// ---- Drag rotation of a shown model ----

void EnableRotate(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) return;
  // With the flag left out the call means "on", so EnableRotate(obj) equals EnableRotate(obj,
  // true). The count is tested first, so position 2 is not read when it is absent.
  const bool enable = call.Count() < 2 || call.Bool(2);
  auto* rotation = object->GetComponent<ModelRotationComponent>();
  if (enable) {
    // Enabling twice keeps the existing component together with its state instead of adding a
    // second one.
    if (rotation == nullptr) object->AddComponent<ModelRotationComponent>();
  } else if (rotation != nullptr) {
    // At once, not at the end of the frame: a script that switches the drag off and on again in
    // one frame must be left with a live component, not with one about to go.
    engine::Object::DestroyImmediate(rotation);
  }
}

// ---- Cooldowns ----

void AddCooldownComponent(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    GameUtilWrap::LogErrorWithTraceBack("AddCooldownComponent: param 1 must be SceneObject");
    return;
  }
  // The Image is required before anything is changed, so a refused call neither activates the
  // object nor adds a component.
  if (object->GetComponent<ui::Image>() == nullptr) {
    NiloDebuger::LogError("The SceneObject to AddCooldownComponent must have Image Component");
    return;
  }
  // The object is made active before the cooldown is found or added and given its parameters.
  object->SetActive(true);
  auto* cooldown = object->GetComponent<CooldownComponent>();
  // An existing component is reused, so calling again restarts it with new parameters and does not
  // stack a second cooldown.
  if (cooldown == nullptr) cooldown = &object->AddComponent<CooldownComponent>();
  // Scripts give elapsed and total time in milliseconds; SetParam gets the total and the remainder
  // in seconds. Elapsed 2000 of 10000 becomes 10 and 8. The remainder is not clamped, so an
  // elapsed time beyond the total is passed on as a negative number.
  const double elapsed = call.Number(2), total = call.Number(3);
  cooldown->SetParam(static_cast<float>(total / 1000.0), static_cast<float>((total - elapsed) / 1000.0), call.Object(4),
                     OptFunction(L, call, 5), call.Bool(6));
}

// The flag is optional, so there are two signatures; the body tells them apart by the argument
// count and not by Overload().
constexpr ModuleFunction kEnableRotate{"EnableRotate", {"ob", "o"}, "", 0, &EnableRotate};
// The letters follow the positions DoMove reads: object, vector, float, integer, float, callback.
// Moving an argument means changing both places.
constexpr ModuleFunction kDoMove{"DoMove", {"ovfifF"}, "", 0, &DoMove};
constexpr ModuleFunction kDoLocalMove{"DoLocalMove", {"ovfiF"}, "", 0, &DoLocalMove};
// Its parameter error has always carried the engine's spelling.
constexpr ModuleFunction kDoLocalRotateQuaternion{"DOLocalRotateQuaternion", {"oqfiF"}, "", 0, &DoLocalRotateQuaternion};
constexpr ModuleFunction kDoLoopRotate{"DoLoopRotate", {"ovf"}, "", 0, &DoLoopRotate};
constexpr ModuleFunction kDoScale{"DoScale", {"ovfiF"}, "", 0, &DoScale};
constexpr ModuleFunction kDoAlpha{"DoAlpha", {"offF"}, "", 0, &DoAlpha};
constexpr ModuleFunction kDoKill{"DoKill", {"o"}, "", 0, &DoKill};
constexpr ModuleFunction kDoScaleFrom{"DoScaleFrom", {"ovfiF"}, "", 0, &DoScaleFrom};
constexpr ModuleFunction kAddCooldownComponent{"AddCooldownComponent", {"onnoab"}, "", 0, &AddCooldownComponent};

// Only the quaternion entry spells out its Lua name, because its description carries the
// differently written DOLocalRotateQuaternion for error texts.
constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kEnableRotate>(),
    ModuleBinder::Row<kGameUtilModule, kDoMove>(),
    ModuleBinder::Row<kGameUtilModule, kDoLocalMove>(),
    LuaMethod{"DoLocalRotateQuaternion", ModuleBinder::Row<kGameUtilModule, kDoLocalRotateQuaternion>().func},
    ModuleBinder::Row<kGameUtilModule, kDoLoopRotate>(),
    ModuleBinder::Row<kGameUtilModule, kDoScale>(),
    ModuleBinder::Row<kGameUtilModule, kDoAlpha>(),
    ModuleBinder::Row<kGameUtilModule, kDoKill>(),
    ModuleBinder::Row<kGameUtilModule, kDoScaleFrom>(),
    ModuleBinder::Row<kGameUtilModule, kAddCooldownComponent>(),
};

// ---- The GUI module ----
//
// Each function checks its object and the component it needs, in that order, and stops at the
// first failure with the module's own report; the scripts rely on a bad call changing nothing.

// The name scene objects are bound to Lua under, as the module's texts show it.
constexpr std::string_view kSceneObjectName = "SceneObject";

// Builds the common report text, for example "SetText: param 1 must be SceneObject".
std::string MustBeSceneObject(std::string_view function, int param) {
  return std::string(function) + ": param " + std::to_string(param) + " must be " + std::string(kSceneObjectName);
}

// Used in failure reports only, to show which object of the scene was passed.
std::string ScenePath(const engine::SceneObject& object) { return GNewUITools::PrintScenePath(&object.GetTransform(), 5); }

void SetGroupToggleOn(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogWarning(MustBeSceneObject("SetGroupToggleOn", 1));
    return;
  }
  auto* group = object->GetComponent<ui::ToggleGroup>();
  if (group == nullptr) {
    NiloDebuger::LogWarning("SetGroupToggleOn: param 1 must have ToggleGroup component " + ScenePath(*object));
    return;
  }
  // Scripts count children from 1: an argument of 3 selects child 2, and 0 becomes -1, which the
  // range check below refuses.
  const int index = call.Int(2) - 1;
  engine::Transform& t = object->GetTransform();
  // The child count is unsigned, so it is cast to int; compared directly, a negative index would
  // turn into a huge positive one.
  if (index < 0 || index >= static_cast<int>(t.ChildCount())) {
    NiloDebuger::LogWarning(MustBeSceneObject("SetGroupToggleOn", 2));
    return;
  }
  // The Toggle must be on the chosen child itself. It is found before the group is changed, so a
  // failure leaves the present selection alone.
  auto* toggle = t.GetChild(static_cast<std::size_t>(index))->GetSceneObject().GetComponent<ui::Toggle>();
  if (toggle == nullptr) {
    NiloDebuger::LogWarning("SetGroupToggleOn: param 2 must have Toggle component " + ScenePath(*object));
    return;
  }
  // Clearing comes first; the other way round, it would also switch off the toggle just chosen.
  group->SetAllTogglesOff();
  toggle->SetIsOn(true);
}

void SetText(lua_State*, const ModuleCall& call) {
  // Any overload but the first means the arguments did not match "os". The body reports that
  // itself so that it can add the Lua traceback after the message.
  if (call.Overload() != 0) {
    ModuleBinder::LogParamError(kGameUtilModule, "SetText", call.Count());
    GameUtilWrap::TraceBack();
    return;
  }
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogWarning(MustBeSceneObject("SetText", 1));
    GameUtilWrap::TraceBack();
    return;
  }
  auto* text = object->GetComponent<ui::Text>();
  if (text == nullptr) {
    NiloDebuger::LogWarning("SetText: param 1 must have text component");
    GameUtilWrap::TraceBack();
    return;
  }
  text->SetText(call.StringView(2));
}

void SetTextAndChangeLayout(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogWarning(MustBeSceneObject("SetTextAndChangeLayout", 1));
    return;
  }
  auto* text = object->GetComponent<ui::Text>();
  if (text == nullptr) {
    NiloDebuger::LogWarning("SetTextAndChangeLayout: param 1 must have text component");
    return;
  }
  // The text is set before anything is measured, since PreferredWidth below has to describe the
  // new text.
  text->SetText(call.StringView(2));
  const float max = call.Float(3);
  auto* layout = object->GetComponent<ui::LayoutElement>();
  // The text change stands even when the layout part is skipped; a maximum of 0 or less is how a
  // script asks for the text alone.
  if (max <= 0.0f || layout == nullptr) return;
  const float width = text->PreferredWidth();
  // A text that fits gets one unit of slack, a wider one is held at the maximum. With a maximum of
  // 200, a width of 150 gives 151, exactly 200 gives 201, and 260 gives 200.
  layout->SetPreferredWidth(width <= max ? width + 1.0f : max);
}

void SetImageAndChangeLayout(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogWarning(MustBeSceneObject("SetImageAndChangeLayout", 1));
    return;
  }
  // The Image is only a precondition; what changes below is the LayoutElement's width.
  if (object->GetComponent<ui::Image>() == nullptr) {
    NiloDebuger::LogWarning("SetImageAndChangeLayout: param 1 must have image component");
    return;
  }
  const double width = call.Number(2), max = call.Number(3);
  auto* layout = object->GetComponent<ui::LayoutElement>();
  // As in SetTextAndChangeLayout, a maximum of 0 or less or a missing LayoutElement ends the call
  // quietly.
  if (max <= 0.0 || layout == nullptr) return;
  // Both values lose their fraction before they are compared: with a maximum of 100, a width of
  // 80.7 gives 80 and 120.9 gives 100.
  layout->SetPreferredWidth(static_cast<float>(std::min(static_cast<long long>(width), static_cast<long long>(max))));
}

void SetTextColor(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    // The traceback is written before the error here, while SetText writes it after its warning.
    GameUtilWrap::TraceBack();
    NiloDebuger::LogError(MustBeSceneObject("SetTextColor", 1));
    return;
  }
  auto* text = object->GetComponent<ui::Text>();
  if (text == nullptr) {
    NiloDebuger::LogError("SetTextColor: param 2 must be color");
    return;
  }
  const LuaColor c = call.Colour(2);
  // All four channels are replaced, so the text's alpha is overwritten as well. SetAlpha is the
  // call that keeps the colour.
  text->SetColor({c.r, c.g, c.b, c.a});
}

void SetAlpha(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    GameUtilWrap::TraceBack();
    NiloDebuger::LogError(MustBeSceneObject("SetAlpha", 1));
    return;
  }
  auto* graphic = object->GetComponent<ui::Graphic>();
  if (graphic == nullptr) {
    NiloDebuger::LogError("Failed to call SetAlpha");
    return;
  }
  // The present colour is read first so that red, green and blue survive; only the alpha is
  // replaced.
  glm::vec4 c = graphic->Color();
  // Scripts give alpha on a 0 to 255 scale and fractions are cut off: 255 gives 1.0, 127.9 counts
  // as 127 and gives about 0.498. Values outside the scale are not clamped here.
  c.a = static_cast<float>(static_cast<int>(call.Number(2))) / 255.0f;
  graphic->SetColor(c);
}

void GetChildFromTemplate(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  UITemplate* templ = object != nullptr ? object->GetComponent<UITemplate>() : nullptr;
  // These branches only log and do not return: control must reach the push at the end, because the
  // row promises one result.
  if (object == nullptr) {
    NiloDebuger::LogWarning(MustBeSceneObject("GetChildFromTemplate", 1));
  } else if (templ == nullptr) {
    NiloDebuger::LogWarning("GetChildFromTemplate: param 1 must have UITemplate component");
  }
  // The template's own numbering applies, since the index is passed on unchanged. An index without
  // a control gives Lua nil and no log entry.
  engine::SceneObject* control = templ != nullptr ? templ->GetControl(call.Int(2)) : nullptr;
  if (control != nullptr) {
    LuaStack<engine::SceneObject*>::Push(L, control);
  } else {
    LuaDLL::lua_pushnil(L);
  }
}

// Each part of `text` between commas, empty parts included.
template <class Each>
void SplitAtCommas(std::string_view text, const Each& each) {
  // "a,,b" gives "a", an empty part and "b", and "a," gives "a" and an empty part; a text without
  // commas comes out whole. The parts are views into the given text, so they must not be kept
  // longer than it.
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    each(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    // The test comes after the call so that the part behind the last comma is delivered too.
    if (comma == std::string_view::npos) return;
    start = comma + 1;
  }
}

void SetDropDownOption(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogWarning("GUIWrap :: " + MustBeSceneObject("SetDropDownOption", 1));
    return;
  }
  auto* dropdown = object->GetComponent<ui::Dropdown>();
  if (dropdown == nullptr) {
    NiloDebuger::LogWarning("GUIWrap :: SetDropDownOption: there isnt a DropDown component on this " +
                            std::string(kSceneObjectName) + ".");
    return;
  }
  const std::optional<std::string> texts = call.OptString(2);
  // The refusal comes before the dropdown is touched, so a missing or empty list leaves the old
  // options in place.
  if (!texts || texts->empty()) {
    NiloDebuger::LogWarning("GUIWrap :: SetDropDownOption: param 2 IsNullOrEmpty.");
    return;
  }
  std::vector<ui::OptionData> options = ListPool<ui::OptionData>::Get();
  // Each part is copied into a string of its own, because the option must not depend on the local
  // text. The null means an option without an image.
  SplitAtCommas(*texts, [&](std::string_view part) { options.push_back({std::string(part), nullptr}); });
  dropdown->ClearOptions();
  dropdown->SetOptions(options);
  // The vector is borrowed from the pool and given back only after the dropdown has been filled
  // from it. An early return added between Get and here would have to release it too.
  ListPool<ui::OptionData>::Release(std::move(options));
}

void SetDropDownOption2(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogWarning("GUIWrap :: " + MustBeSceneObject("SetDropDownOption2", 1));
    return;
  }
  auto* dropdown = object->GetComponent<ui::Dropdown>();
  if (dropdown == nullptr) {
    NiloDebuger::LogWarning("GUIWrap :: SetDropDownOption2: there isnt a DropDown component on this " +
                            std::string(kSceneObjectName) + ".");
    return;
  }
  // The sprites come from an image group on the same object as the dropdown, so both components
  // are required.
  auto* group = object->GetComponent<GImageGroup>();
  if (group == nullptr) {
    NiloDebuger::LogWarning("GUIWrap :: SetDropDownOption2: there isnt a ImageGroup component on this " +
                            std::string(kSceneObjectName) + ".");
    return;
  }
  // Both strings stay alive to the end of the function, which the views collected below depend on.
  const std::optional<std::string> texts = call.OptString(2), indexes = call.OptString(3);
  if (!texts || texts->empty()) {
    NiloDebuger::LogWarning("GUIWrap :: SetDropDownOption2: param 2 IsNullOrEmpty.");
    return;
  }
  if (!indexes || indexes->empty()) {
    NiloDebuger::LogWarning("GUIWrap :: SetDropDownOption2: param 3 IsNullOrEmpty.");
    return;
  }
  std::vector<std::string_view> names = ListPool<std::string_view>::Get();
  std::vector<std::string_view> sprites = ListPool<std::string_view>::Get();
  SplitAtCommas(*texts, [&](std::string_view part) { names.push_back(part); });
  SplitAtCommas(*indexes, [&](std::string_view part) { sprites.push_back(part); });
  std::vector<ui::OptionData> options = ListPool<ui::OptionData>::Get();
  // The shorter list decides: three names with two indexes make two options, and the third name is
  // dropped.
  for (std::size_t i = 0; i < names.size() && i < sprites.size(); ++i) {
    int index = -1;
    const std::string_view part = sprites[i];
    // The whole part has to be a number. "12" gives 12, while "1x" and " 2" stop before the end
    // and give -1. An empty part or a number too large for int leaves the starting -1 in place. A
    // space after a comma therefore loses the index.
    if (std::from_chars(part.data(), part.data() + part.size(), index).ptr != part.data() + part.size()) index = -1;
    // A bad index does not drop the option: the name is kept, with whatever GetSprite returns for
    // -1.
    options.push_back({std::string(names[i]), group->GetSprite(index)});
  }
  dropdown->ClearOptions();
  dropdown->SetOptions(options);
  ListPool<ui::OptionData>::Release(std::move(options));
  ListPool<std::string_view>::Release(std::move(names));
  ListPool<std::string_view>::Release(std::move(sprites));
}

void SetTextAlignment(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogWarning("SetTextAlingment :: param 1 must be " + std::string(kSceneObjectName));
    return;
  }
  auto* text = object->GetComponent<ui::Text>();
  if (text == nullptr) {
    NiloDebuger::LogWarning("SetTextAlingment :: param 1 must have text component");
    return;
  }
  const int anchor = call.Int(2);
  // Values outside the range are ignored without a report, and the check keeps them from being
  // cast to an anchor that does not exist.
  if (anchor < 0 || anchor > 8) return;
  text->SetAlignment(static_cast<ui::TextAnchor>(anchor));
}

void SetRectTransformStretch(lua_State* L, const ModuleCall& call) {
  // Quiet on any wrong call, unlike the other functions of the module.
  if (call.Count() != 1 || !(LuaDLL::lua_isuserdata(L, 1) || LuaDLL::lua_isnil(L, 1))) return;
  // Nil passed the check above on purpose, so a null object still gets its warning.
  engine::SceneObject* go = call.Object(1);
  if (go == nullptr) {
    NiloDebuger::LogWarning(MustBeSceneObject("SetRectTransformStretch", 1));
    return;
  }
  // The rectangle is the object's own transform, so it is found by casting that transform and not
  // by looking for a component.
  auto* rect = dynamic_cast<ui::RectTransform*>(&go->GetTransform());
  if (rect == nullptr) {
    NiloDebuger::LogWarning("SetRectTransformStretch: param 1 must have RectTransform component " + ScenePath(*go));
    return;
  }
  // Anchors at the parent's opposite corners with zero offsets make the rectangle fill its parent
  // and follow its size. Position and size set earlier are lost.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
}

// The index is declared with "n" although the body reads it through Int, as in the other GUI
// functions that take an index.
constexpr ModuleFunction kSetGroupToggleOn{"SetGroupToggleOn", {"on"}, "", 0, &SetGroupToggleOn};
// Any other call reaches the body too: its parameter error is followed by OnTraceBack.
constexpr ModuleFunction kSetText{"SetText", {"os", "*"}, "", 0, &SetText};
constexpr ModuleFunction kSetTextAndChangeLayout{"SetTextAndChangeLayout", {"osn"}, "", 0, &SetTextAndChangeLayout};
constexpr ModuleFunction kSetImageAndChangeLayout{"SetImageAndChangeLayout", {"onn"}, "", 0, &SetImageAndChangeLayout};
constexpr ModuleFunction kSetTextColor{"SetTextColor", {"oc"}, "", 0, &SetTextColor};
constexpr ModuleFunction kSetAlpha{"SetAlpha", {"on"}, "", 0, &SetAlpha};
// The single result matches the body, which pushes either the control or nil on each path.
constexpr ModuleFunction kGetChildFromTemplate{"GetChildFromTemplate", {"on"}, "n", 1, &GetChildFromTemplate};
constexpr ModuleFunction kSetDropDownOption{"SetDropDownOption", {"os"}, "", 0, &SetDropDownOption};
constexpr ModuleFunction kSetDropDownOption2{"SetDropDownOption2", {"oss"}, "", 0, &SetDropDownOption2};
constexpr ModuleFunction kSetTextAlignment{"SetTextAlignment", {"on"}, "", 0, &SetTextAlignment};
// The "*" signature is what lets wrong calls reach the body and be dropped there quietly.
constexpr ModuleFunction kSetRectTransformStretch{"SetRectTransformStretch", {"*"}, "", 0, &SetRectTransformStretch};

// These rows are bound with kGameUtilModule like the first table, but they are kept apart because
// they are registered under their own Lua name.
constexpr LuaMethod kGuiRows[] = {
    ModuleBinder::Row<kGameUtilModule, kSetGroupToggleOn>(),
    ModuleBinder::Row<kGameUtilModule, kSetText>(),
    ModuleBinder::Row<kGameUtilModule, kSetTextAndChangeLayout>(),
    ModuleBinder::Row<kGameUtilModule, kSetImageAndChangeLayout>(),
    ModuleBinder::Row<kGameUtilModule, kSetTextColor>(),
    ModuleBinder::Row<kGameUtilModule, kSetAlpha>(),
    ModuleBinder::Row<kGameUtilModule, kGetChildFromTemplate>(),
    ModuleBinder::Row<kGameUtilModule, kSetDropDownOption>(),
    ModuleBinder::Row<kGameUtilModule, kSetDropDownOption2>(),
    ModuleBinder::Row<kGameUtilModule, kSetTextAlignment>(),
    ModuleBinder::Row<kGameUtilModule, kSetRectTransformStretch>(),
};

// Built on first use and then shared, so Prepare and Register work on the same list whichever is
// called first.
ModuleRows& GuiList() {
  static ModuleRows rows(kGuiRows);
  return rows;
}

}  // namespace

// Covers the tween, rotation and cooldown rows only; the GUI rows are returned by GUIWrap::Rows.
std::span<const LuaMethod> GameUtilWidgets::Rows() { return kRows; }

// Only hands the callback over; the rows are registered when Register is called with a Lua state.
void GUIWrap::Install() { LuaScriptMgr::AddManualBinder(&GUIWrap::Register); }
void GUIWrap::Register(lua_State* L) { GuiList().Register(L, "GUI"); }
// Needs no Lua state, so it can be called apart from Register.
void GUIWrap::PrepareRows() { GuiList().Prepare(); }
std::span<const LuaMethod> GUIWrap::Rows() { return kGuiRows; }

}  // namespace client
