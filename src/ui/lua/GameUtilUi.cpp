/*
 * Lets Lua scripts work on UI panels and controls: sorting, visibility, canvases, input events,
 * tips, masks, dropdowns and scrolling. Each call arrives through a row of the table at the end,
 * whose signature says which arguments the body may read; bodies marked "*" look at the Lua stack
 * themselves. A body resolves its scene object, finds the component it needs and then changes it,
 * and a missing object or component ends the call early, sometimes with a log entry and sometimes
 * quietly. Work that belongs to other systems goes through Main, GNewUITools or the hooks in
 * UiServices.
 */
#include "ui/GameUtilUi.h"

#include <memory>
#include <string>
#include <vector>

#include "core/NiloDebuger.h"
#include "core/scene/CEngineUtil.h"
#include "core/scene/GameObjectUtil.h"
#include "core/scene/Main.h"
#include "engine/Log.h"
#include "engine/physics/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "luadll/LuaDLL.h"
#include "scripting/BoundClasses.h"
#include "scripting/LuaException.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaStack.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/gameutil/GameUtilWrap.h"
#include "scripting/gameutil/ModuleBinder.h"
#include "ui/GIACanvFixer.h"
#include "ui/GNewUITools.h"
#include "ui/InteractableUIHolder.h"
#include "ui/UIGuideMask.h"
#include "ui/UIEventListener.h"
#include "ui/UiServices.h"

namespace client {
namespace {

namespace ui = engine::ui;

// A scene object passed as itself or as one of its components.
engine::SceneObject* AnyObject(lua_State* L, int pos) {
  // The stack value carries an untyped pointer and its class, so nothing can be cast until both
  // are known to be there.
  const HostObject object = LuaScriptMgr::GetLuaObject(L, pos);
  if (object.pointer == nullptr || object.type == nullptr) return nullptr;
  // The class decides the cast: a scene object is returned as it is, a component is replaced by
  // the object it sits on, and any other class gives null.
  if (object.type->IsClassOf(&BoundClasses::Get("SceneObject"))) return object.As<engine::SceneObject>();
  if (object.type->IsClassOf(&BoundClasses::Get("Component"))) return &object.As<engine::Component>()->GetSceneObject();
  return nullptr;
}

// The lookup goes through the owning object, so a script may pass a different component of the
// same object and T is still found. Null means either a bad argument or an object without T;
// callers that need to tell them apart must check for themselves.
template <class T>
T* ComponentOf(lua_State* L, int pos) {
  engine::SceneObject* object = AnyObject(L, pos);
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// ---- Sorting, visibility and canvases ----

void SetPanelSortingLayerOrder(lua_State*, const ModuleCall& call) {
  engine::SceneObject* panel = call.Object(1);
  if (panel == nullptr) {
    NiloDebuger::LogError("the SceneObject param to method SetPanelSortingOrder is null. ");
    return;
  }
  // Script arguments 2 and 3 are handed over in swapped order. A panel without a canvas gets one
  // here.
  GNewUITools::SetupUILayerOrder(&GNewUITools::GetOrAddComponent<ui::Canvas>(*panel), call.Int(3), call.Int(2), false);
}

void MovePanelSortingOrder(lua_State*, const ModuleCall& call) {
  engine::SceneObject* panel = call.Object(1);
  if (panel == nullptr) {
    NiloDebuger::LogError("the SceneObject param to method MovePanelSortingOrder is null. ");
    return;
  }
  // The shift is relative, so repeated calls add up: an order of 10 moved twice by 5 ends at 20.
  // Passing the negated delta undoes a move.
  const int delta = call.Int(2);
  for (ui::Canvas* canvas : panel->GetComponentsInChildren<ui::Canvas>(true)) {
    // Canvases that do not override sorting are skipped and keep their stored order.
    if (canvas->OverrideSorting()) canvas->SetSortingOrder(canvas->SortingOrder() + delta);
  }
  // Canvases shown later keep the shift.
  for (GIACanvFixer* fixer : panel->GetComponentsInChildren<GIACanvFixer>(true)) fixer->SOrder += delta;
  // The effects part is an optional hook; while it is unset only the canvases and fixers are
  // moved.
  if (UiServices::MoveUISfxSorting) UiServices::MoveUISfxSorting(*panel, delta);
}

// Shared by the two sorting getters, which pass their own name for the null report. Null comes
// back both for a missing panel and for a panel without a canvas, each with its own log text, and
// the getters turn it into -1.
ui::Canvas* PanelCanvas(engine::SceneObject* panel, const char* function) {
  if (panel == nullptr) {
    NiloDebuger::LogError(std::string("the SceneObject param to method ") + function + " is null. ");
    return nullptr;
  }
  auto* canvas = panel->GetComponent<ui::Canvas>();
  if (canvas == nullptr) NiloDebuger::LogError("cannot find any canvas component on this SceneObject.");
  return canvas;
}

void GetPanelSortingOrder(lua_State* L, const ModuleCall& call) {
  const ui::Canvas* canvas = PanelCanvas(call.Object(1), "GetPanelSortingOrder");
  // A value is pushed on failure too, because the row promises Lua one result.
  LuaDLL::lua_pushinteger(L, canvas != nullptr ? GNewUITools::GetUIOrder(canvas) : -1);
}

void GetPanelSortingLayer(lua_State* L, const ModuleCall& call) {
  const ui::Canvas* canvas = PanelCanvas(call.Object(1), "GetPanelSortingLayer");
  LuaDLL::lua_pushinteger(L, canvas != nullptr ? GNewUITools::GetUILayer(canvas) : -1);
}

void Num2SortingLayerID(lua_State* L, const ModuleCall& call) {
  LuaDLL::lua_pushinteger(L, GNewUITools::Num2SortingLayerID(call.Int(1)));
}

void SetupUISorting(lua_State* L, const ModuleCall& call) {
  // The signature is "*", so the count and the two numbers are verified before call.Int reads
  // them. Argument 1 is only judged below, by whether it resolves to an object.
  if (call.Count() != 3 || !LuaDLL::lua_isnumber(L, 2) || !LuaDLL::lua_isnumber(L, 3)) {
    NiloDebuger::LogError("SetupUISorting: params must be SceneObject, int, int");
    return;
  }
  engine::SceneObject* panel = call.Object(1);
  if (panel == nullptr) {
    NiloDebuger::LogError("SetupUISorting: SceneObject is null");
    return;
  }
  auto* holder = panel->GetComponent<InteractableUIHolder>();
  if (holder == nullptr) {
    NiloDebuger::LogError("SetupUISorting: InteractableUIHolder not found at " + panel->Name());
    return;
  }
  // The script's layer number is translated to a sorting layer ID first, while the order is passed
  // unchanged. The getter Num2SortingLayerID gives scripts the same translation.
  holder->SetupUISorting(GNewUITools::Num2SortingLayerID(call.Int(2)), call.Int(3));
}

void HidePanel(lua_State*, const ModuleCall& call) {
  // Any argument count gets here, so the count is tested before argument 1 is read; an empty call
  // then takes the same error path as a null panel.
  engine::SceneObject* panel = call.Count() >= 1 ? call.Object(1) : nullptr;
  if (panel == nullptr) {
    // The scripts' own stack says which panel code passed nothing.
    GameUtilWrap::LogErrorWithTraceBack("HidePanel: param 1 must be SceneObject");
    return;
  }
  const bool hide = call.Bool(2);
  // Hiding moves the panel to another layer instead of deactivating it, so its objects stay
  // active. Showing puts the whole tree on Layer_UI, whatever layers its objects had before.
  const int layer = hide ? CEngineUtil::Layer_Invisible : CEngineUtil::Layer_UI;
  // An explicit stack walks the panel and all its descendants without recursion. The visiting
  // order is of no importance, since each object gets the same layer: with children A and B, B's
  // subtree is finished before A's.
  std::vector<engine::Transform*> stack{&panel->GetTransform()};
  while (!stack.empty()) {
    engine::Transform* t = stack.back();
    stack.pop_back();
    t->GetSceneObject().SetLayer(layer);
    for (std::size_t i = 0; i < t->ChildCount(); ++i) stack.push_back(t->GetChild(i));
  }
  // The layer does not touch the raycasters, so they are switched separately. Showing enables
  // every one found under the panel, including one that was disabled before the panel was hidden.
  for (ui::GraphicRaycaster* raycaster : panel->GetComponentsInChildren<ui::GraphicRaycaster>(true)) raycaster->SetEnabled(!hide);
}

void SetupWorldCanvas(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogWarning("SetupWorldCanvas obj = null");
    return;
  }
  // The canvas is added when missing, so a plain object can be turned into a world canvas with one
  // call.
  auto& canvas = GNewUITools::GetOrAddComponent<ui::Canvas>(*object);
  canvas.SetRenderMode(ui::RenderMode::WorldSpace);
  canvas.SetWorldCamera(Main::Main3DCamera.Get());
  // The pixel density is optional. It is applied only with exactly two arguments and a real Lua
  // number; a numeric string has another lua_type and is ignored, and then no scaler is added
  // either.
  if (call.Count() == 2 && LuaDLL::lua_type(L, 2) == LUA_TNUMBER) {
    GNewUITools::GetOrAddComponent<ui::CanvasScaler>(*object).SetDynamicPixelsPerUnit(call.Float(2));
  }
}

void EnableReversedRaycast(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogError("EnableReversedRaycast: SceneObject got null");
    return;
  }
  auto* raycaster = object->GetComponent<ui::GraphicRaycaster>();
  if (raycaster == nullptr) {
    NiloDebuger::LogError("EnableReversedRaycast: SceneObject has no GraphicRaycaster component");
    return;
  }
  // False makes the raycaster accept graphics that face away from it as well. Nothing in this
  // function switches that back.
  raycaster->SetIgnoreReversedGraphics(false);
}

void SetCanvasGroupAlpha(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogError("SetCanvasGroupAlpha: SceneObject got null");
    return;
  }
  auto* group = object->GetComponent<ui::CanvasGroup>();
  if (group == nullptr) {
    NiloDebuger::LogError("SetCanvasGroupAlpha: SceneObject has no CanvasGroup component");
    return;
  }
  // The alpha is passed on as given, with no clamping here.
  group->SetAlpha(call.Float(2));
}

void EnableBlockCanvas(lua_State*, const ModuleCall& call) { Main::EnableBlockCanvas(call.Bool(1)); }

void SetShowHeadInfo(lua_State* L, const ModuleCall& call) {
  // lua_type demands a true boolean, so nil or a number is rejected instead of being read by Lua's
  // truth rules.
  if (call.Count() != 1 || LuaDLL::lua_type(L, 1) != LUA_TBOOLEAN) {
    NiloDebuger::LogError("SetShowHeadInfo: Input Params have correct !");
    return;
  }
  Main::SetShowHeadInfo(call.Bool(1));
}

void EnableBackUICamera(lua_State*, const ModuleCall& call) {
  // The call does nothing, and logs nothing, while there is no back UI camera.
  if (engine::SceneObject* camera = GameObjectUtil::GetBackUICamera()) camera->SetActive(call.Bool(1));
}

void ResetMask2D(lua_State* L, const ModuleCall& call) {
  // A single nil is accepted quietly, while a wrong argument count is logged; both leave without
  // touching a mask.
  if (call.Count() != 1 || LuaDLL::lua_isnil(L, 1)) {
    if (call.Count() != 1) NiloDebuger::LogError("ResetMask2D: Input Params have correct !");
    return;
  }
  engine::SceneObject* object = call.Object(1);
  // The mask is searched for upward through the parents, so a script can pass an element inside
  // the masked area.
  auto* mask = object != nullptr ? object->GetComponentInParent<ui::RectMask2D>() : nullptr;
  if (mask == nullptr) return;
  // Switching the component off and on makes it go through disabling and enabling again. It ends
  // up enabled even if it was disabled before the call.
  mask->SetEnabled(false);
  mask->SetEnabled(true);
}

void EnableMeshModifier(lua_State* L, const ModuleCall& call) {
  if (call.Count() != 2 || LuaDLL::lua_type(L, 2) != LUA_TBOOLEAN) {
    NiloDebuger::LogError("EnableMeshModifier: Input Params have correct !");
    return;
  }
  // A nil object is a quiet no-op, unlike a wrong count or a flag that is not a boolean, which
  // were logged above.
  engine::SceneObject* object = LuaDLL::lua_isnil(L, 1) ? nullptr : call.Object(1);
  if (object == nullptr) return;
  // Only effects on the object itself are switched; those on its children are left alone.
  for (ui::BaseMeshEffect* modifier : object->GetComponents<ui::BaseMeshEffect>()) modifier->SetEnabled(call.Bool(2));
}

// ---- UI events, validation, tips and standard controls ----

void RegisterUIEventHandler(lua_State* L, const ModuleCall& call) {
  engine::SceneObject* panel = call.Object(1);
  // The control may be given as an object or as one of its components, while the panel must be the
  // object that carries the UIEventListener.
  engine::SceneObject* control = AnyObject(L, 2);
  if (panel == nullptr || control == nullptr) {
    NiloDebuger::LogError("One of RegisterClickEvent's params is null");
    return;
  }
  auto* listener = panel->GetComponent<UIEventListener>();
  if (listener == nullptr) {
    NiloDebuger::LogError("Can NOT Register ClickEvent to a panel without UIEventListener");
    return;
  }
  // The fourth argument is optional and counts as false when left out. The count is tested first,
  // so position 4 is not read in a three-argument call.
  listener->RegisterSingleObjHandler(control, call.Int(3), call.Count() == 4 && call.Bool(4));
}

// A Lua validator: 0 and a result that is not a number insert nothing; a Lua error is logged.
ui::InputField::Validator LuaInputValidation(LuaFunctionPtr function) {
  // The returned closure owns the reference to the Lua function, which therefore lives as long as
  // the input field holds this validator.
  return [function = std::move(function)](const std::string& text, int charIndex, char32_t added) -> char32_t {
    // The function can be disposed between registration and a later keystroke, so this is checked
    // on each character.
    if (!function || function->IsDisposed()) return 0;
    // The input field calls this while handling typed text, so a script error is caught here and
    // costs only the one character.
    try {
      // The character travels as its numeric code, so the script gets and returns numbers: typing
      // "a" passes 97.
      const auto results = function->Call({text, static_cast<double>(charIndex), static_cast<double>(added)});
      if (!results || results->empty()) return 0;
      // Only the first result counts, and it must be a number. Returning 65 inserts "A", 65.7 is
      // cut to 65 and also gives "A", while the string "A", 0 or -1 inserts nothing.
      const double* code = std::get_if<double>(&results->front());
      return code != nullptr && *code > 0 ? static_cast<char32_t>(static_cast<std::int64_t>(*code)) : 0;
    } catch (const std::exception& error) {
      NiloDebuger::LogErrorFormat("LuaScriptException: {0}", error.what());
      return 0;
    }
  };
}

void SetInputFieldValidation(lua_State* L, const ModuleCall& call) {
  auto* field = ComponentOf<ui::InputField>(L, 1);
  if (field == nullptr) {
    NiloDebuger::LogError("SetInputFieldValidation: params 1 is null");
    return;
  }
  // Overload 0 is the signature with a number, which picks a built-in content type; the other one
  // takes a Lua function. The numbering follows the order of the signatures in
  // kSetInputFieldValidation.
  if (call.Overload() == 0) {
    const int type = call.Int(2);
    // The range is checked before the cast, so -1 or 10 leaves the field unchanged and never
    // becomes an invalid enum value.
    if (type < 0 || type > 9) return;
    field->SetContentType(static_cast<ui::ContentType>(type));
    // Type 0 is the one built-in type that also gets a validator here, chosen by whether the field
    // takes one line or several. It is set after the content type, so it has the last word over
    // anything SetContentType does.
    if (type == 0) {
      field->SetOnValidateInput(field->GetLineType() == ui::LineType::SingleLine ? UIEventListener::SingleLineValidator()
                                                                                : UIEventListener::MultiLineValidator());
    }
    return;
  }
  // The type comes first here too, so the Lua validator set next is the one that stays.
  field->SetContentType(ui::ContentType::Custom);
  // Replacing the validator drops the previous one and its reference.
  field->SetOnValidateInput(LuaInputValidation(call.Function(2)));
}

void RegisterTip(lua_State*, const ModuleCall& call) {
  engine::SceneObject* tip = call.Object(1);
  if (tip == nullptr) {
    engine::Log::Error("RegisterTip failed.");
    return;
  }
  // The tip system plugs in through this hook; while it is unset a valid call has no effect and
  // leaves no log entry.
  if (UiServices::RegisterTip) UiServices::RegisterTip(*tip);
}

void UnregisterTip(lua_State*, const ModuleCall& call) {
  engine::SceneObject* tip = call.Object(1);
  if (tip == nullptr) {
    engine::Log::Error("UnregisterTip failed.");
    return;
  }
  // Same optional hook pattern as in RegisterTip, so scripts can call the pair in any setup.
  if (UiServices::UnregisterTip) UiServices::UnregisterTip(*tip);
}

void SetUIAllowDrag(lua_State* L, const ModuleCall& call) {
  // Nil is let through here so that it gets the more exact null message below; a number, a string
  // or a table stops with the type message.
  if (call.Count() != 1 || (!LuaDLL::lua_isnil(L, 1) && LuaDLL::lua_type(L, 1) != LUA_TUSERDATA)) {
    NiloDebuger::LogError("SetUIAllowDrag: param 1 must be SceneObject");
    return;
  }
  engine::SceneObject* object = LuaDLL::lua_isnil(L, 1) ? nullptr : call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogError("SetUIAllowDrag: SceneObject is null");
    return;
  }
  // Dragging is allowed by tagging the object, which replaces the tag it had.
  object->SetTag(std::string(CEngineUtil::Tag_UIDrag));
}

void SetAllTogglesOff(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogError("SetAllTogglesOff: SceneObject is null");
    return;
  }
  // The group must sit on the given object itself; parents and children are not searched.
  auto* group = object->GetComponent<ui::ToggleGroup>();
  if (group == nullptr) {
    NiloDebuger::LogError("SetAllTogglesOff: SceneObject has no ToggleGroup");
    return;
  }
  group->SetAllTogglesOff();
}

void SetMaskTrs(lua_State* L, const ModuleCall& call) {
  // A wrong count or kind is ignored: the tutorial scripts call this every step.
  if (call.Count() != 4 || LuaDLL::lua_type(L, 1) != LUA_TBOOLEAN) return;
  // Both the on and the off path need the mask component, so it is found before the flag is read.
  // Mask and target may each be an object or a component.
  engine::SceneObject* mask = AnyObject(L, 2);
  auto* set = mask != nullptr ? mask->GetComponent<UIGuideMaskTrsSet>() : nullptr;
  // Switching off does not look at arguments 3 and 4, so scripts can pass nil there, but all four
  // positions must still be present.
  if (!call.Bool(1)) {
    if (set != nullptr) set->MaskTrsReset();
    return;
  }
  engine::SceneObject* target = AnyObject(L, 3);
  if (set == nullptr || target == nullptr) return;
  // The component is enabled and its IsLerp flag updated before the target is handed over, so
  // SetMaskTrs runs with the settings of this call and not those of the last step.
  set->SetEnabled(true);
  // Lua's truth rules apply: only nil and false give false, so 0 counts as true.
  set->IsLerp = LuaDLL::lua_toboolean(L, 4) != 0;
  set->SetMaskTrs(target);
}

// Finds the dropdown for the two functions below and reports under the caller's name. Null has
// already been logged, so callers just return.
ui::Dropdown* DropdownOf(engine::SceneObject* object, const char* function) {
  if (object == nullptr) {
    NiloDebuger::LogError(std::string(function) + ": param 1 must be Object");
    return nullptr;
  }
  auto* dropdown = object->GetComponent<ui::Dropdown>();
  if (dropdown == nullptr) NiloDebuger::LogError(std::string(function) + ": SceneObject does't hava Dropdown");
  return dropdown;
}

void AdjustDropdownRect(lua_State*, const ModuleCall& call) {
  ui::Dropdown* dropdown = DropdownOf(call.Object(1), "AdjustDropdownRect");
  if (dropdown == nullptr) return;
  ui::RectTransform* templ = dropdown->Template();
  if (templ == nullptr) return;
  // The row height is measured from the template's own item, found by its fixed path; renaming a
  // node on that path makes the fallback height apply.
  engine::Transform* item = templ->Find("Viewport/Content/Item");
  const auto* itemRect = item != nullptr ? dynamic_cast<const ui::RectTransform*>(item) : nullptr;
  // Find returns a plain Transform, hence the cast above. With an item 40 high, 5 rows need 200;
  // without a usable item the fallback gives 32.3 * 5 = 161.5.
  const float itemHeight = itemRect != nullptr ? itemRect->GetRect().height : 32.3f;
  // The wanted size keeps the present width and changes only the height. GetDeltaSize turns it
  // into the value SetSizeDelta expects, which is not the plain size when the anchors are apart.
  templ->SetSizeDelta(GNewUITools::GetDeltaSize(templ, {templ->GetRect().width, itemHeight * static_cast<float>(call.Int(2))}));
}

void SetDropdownValue(lua_State*, const ModuleCall& call) {
  // The index is passed on unchanged, with no step from Lua's counting from 1.
  if (ui::Dropdown* dropdown = DropdownOf(call.Object(1), "SetDropdownValue")) dropdown->SetValue(call.Int(2));
}

void SetScrollPositionZero(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogWarning("SetScrollPositionZero obj = null");
    return;
  }
  auto* scroll = object->GetComponent<ui::ScrollRect>();
  ui::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  if (content == nullptr) return;
  // Only the vertical position is reset; a horizontal scroll offset survives.
  content->SetAnchoredPosition({content->AnchoredPosition().x, 0.0f});
}

void SetScrollEnabled(lua_State*, const ModuleCall& call) {
  engine::SceneObject* object = call.Object(1);
  if (object == nullptr) {
    NiloDebuger::LogWarning("SetScrollEnabled obj = null");
    return;
  }
  // An object without a ScrollRect is passed over silently, while a null object gets a warning.
  if (auto* scroll = object->GetComponent<ui::ScrollRect>()) scroll->SetEnabled(call.Bool(2));
}

// Each description pairs a signature with its body, and the two must change together: "oii"
// matches the body's Object(1), Int(2) and Int(3). They are constexpr because Row takes them as
// template arguments.
constexpr ModuleFunction kSetPanelSortingLayerOrder{"SetPanelSortingLayerOrder", {"oii"}, "", 0, &SetPanelSortingLayerOrder};
constexpr ModuleFunction kMovePanelSortingOrder{"MovePanelSortingOrder", {"oi"}, "", 0, &MovePanelSortingOrder};
// The 1 is the number of Lua results, and the body has to push exactly that many on every path.
constexpr ModuleFunction kGetPanelSortingOrder{"GetPanelSortingOrder", {"o"}, "m", 1, &GetPanelSortingOrder};
constexpr ModuleFunction kGetPanelSortingLayer{"GetPanelSortingLayer", {"o"}, "m", 1, &GetPanelSortingLayer};
constexpr ModuleFunction kNum2SortingLayerID{"Num2SortingLayerID", {"i"}, "0", 1, &Num2SortingLayerID};
// With "*" the body is also entered on wrong arguments, so its own checks must stay.
constexpr ModuleFunction kSetupUISorting{"SetupUISorting", {"*"}, "", 0, &SetupUISorting};
constexpr ModuleFunction kHidePanel{"HidePanel", {"*"}, "", 0, &HidePanel};
constexpr ModuleFunction kSetupWorldCanvas{"SetupWorldCanvas", {"o+"}, "", 0, &SetupWorldCanvas};
constexpr ModuleFunction kEnableReversedRaycast{"EnableReversedRaycast", {"o"}, "", 0, &EnableReversedRaycast};
constexpr ModuleFunction kSetCanvasGroupAlpha{"SetCanvasGroupAlpha", {"of"}, "", 0, &SetCanvasGroupAlpha};
constexpr ModuleFunction kEnableBlockCanvas{"EnableBlockCanvas", {"b"}, "", 0, &EnableBlockCanvas};
constexpr ModuleFunction kSetShowHeadInfo{"SetShowHeadInfo", {"*"}, "", 0, &SetShowHeadInfo};
constexpr ModuleFunction kEnableBackUICamera{"EnableBackUICamera", {"b"}, "", 0, &EnableBackUICamera};
constexpr ModuleFunction kResetMask2D{"ResetMask2D", {"*"}, "", 0, &ResetMask2D};
constexpr ModuleFunction kEnableMeshModifier{"EnableMeshModifier", {"*"}, "", 0, &EnableMeshModifier};
// The parameter errors of these three keep the names the scripts' authors know them by.
constexpr ModuleFunction kRegisterUIEventHandler{"RegisterClickEvent", {"oai", "oaib"}, "", 0, &RegisterUIEventHandler};
// The order of the two signatures matters: the body tests Overload() against 0 to tell the number
// form from the function form.
constexpr ModuleFunction kSetInputFieldValidation{"SetInputFieldValidation", {"ai", "aF"}, "", 0, &SetInputFieldValidation};
constexpr ModuleFunction kRegisterTip{"RegisterTip(SceneObject, LuaFunction)", {"o"}, "", 0, &RegisterTip};
constexpr ModuleFunction kUnregisterTip{"UnregisterTip(SceneObject, LuaFunction)", {"o"}, "", 0, &UnregisterTip};
constexpr ModuleFunction kSetUIAllowDrag{"SetUIAllowDrag", {"*"}, "", 0, &SetUIAllowDrag};
constexpr ModuleFunction kSetMaskTrs{"SetMaskTrs", {"*"}, "", 0, &SetMaskTrs};
constexpr ModuleFunction kSetAllTogglesOff{"SetAllTogglesOff", {"o"}, "", 0, &SetAllTogglesOff};
constexpr ModuleFunction kAdjustDropdownRect{"AdjustDropdownRect", {"oi"}, "", 0, &AdjustDropdownRect};
constexpr ModuleFunction kSetDropdownValue{"SetDropdownValue", {"oi"}, "", 0, &SetDropdownValue};
constexpr ModuleFunction kSetScrollPositionZero{"SetScrollPositionZero", {"o"}, "", 0, &SetScrollPositionZero};
constexpr ModuleFunction kSetScrollEnabled{"SetScrollEnabled", {"ob"}, "", 0, &SetScrollEnabled};

// Row normally supplies the Lua name from the description. Where the description's name is worded
// for error texts, the entry spells the Lua name out and takes only the function from Row, so
// RegisterUIEventHandler is callable under that name while its errors say RegisterClickEvent.
constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kSetPanelSortingLayerOrder>(),
    ModuleBinder::Row<kGameUtilModule, kMovePanelSortingOrder>(),
    ModuleBinder::Row<kGameUtilModule, kGetPanelSortingOrder>(),
    ModuleBinder::Row<kGameUtilModule, kGetPanelSortingLayer>(),
    ModuleBinder::Row<kGameUtilModule, kNum2SortingLayerID>(),
    ModuleBinder::Row<kGameUtilModule, kSetupUISorting>(),
    ModuleBinder::Row<kGameUtilModule, kHidePanel>(),
    ModuleBinder::Row<kGameUtilModule, kSetupWorldCanvas>(),
    ModuleBinder::Row<kGameUtilModule, kEnableReversedRaycast>(),
    ModuleBinder::Row<kGameUtilModule, kSetCanvasGroupAlpha>(),
    ModuleBinder::Row<kGameUtilModule, kEnableBlockCanvas>(),
    ModuleBinder::Row<kGameUtilModule, kSetShowHeadInfo>(),
    ModuleBinder::Row<kGameUtilModule, kEnableBackUICamera>(),
    ModuleBinder::Row<kGameUtilModule, kResetMask2D>(),
    ModuleBinder::Row<kGameUtilModule, kEnableMeshModifier>(),
    LuaMethod{"RegisterUIEventHandler", ModuleBinder::Row<kGameUtilModule, kRegisterUIEventHandler>().func},
    ModuleBinder::Row<kGameUtilModule, kSetInputFieldValidation>(),
    LuaMethod{"RegisterTip", ModuleBinder::Row<kGameUtilModule, kRegisterTip>().func},
    LuaMethod{"UnregisterTip", ModuleBinder::Row<kGameUtilModule, kUnregisterTip>().func},
    ModuleBinder::Row<kGameUtilModule, kSetUIAllowDrag>(),
    ModuleBinder::Row<kGameUtilModule, kSetMaskTrs>(),
    ModuleBinder::Row<kGameUtilModule, kSetAllTogglesOff>(),
    ModuleBinder::Row<kGameUtilModule, kAdjustDropdownRect>(),
    ModuleBinder::Row<kGameUtilModule, kSetDropdownValue>(),
    ModuleBinder::Row<kGameUtilModule, kSetScrollPositionZero>(),
    ModuleBinder::Row<kGameUtilModule, kSetScrollEnabled>(),
};

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const LuaMethod> GameUtilUi::Rows() { return kRows; }

}  // namespace client
