/*
 * Connects a panel's controls to functions in its Lua table. RegisterHandler gathers the controls
 * and gives them callbacks that lead to the On... handlers, which pass names and values on to the
 * panel script; clicks and toggles also reach the click notification and, for watched objects, the
 * guide. RemoveHandler undoes the wiring from the same gathered lists. Callbacks keep engine
 * handles instead of raw pointers and do nothing once the listener is gone. Text typed into
 * standard input fields is filtered by a global Lua function.
 */
#include "ui/UIEventListener.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>

#include <unicode/uchar.h>

#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/StandaloneInputModule.h"
#include "scripting/LuaCall.h"
#include "scripting/LuaException.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaTable.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/WrapClassID.h"
#include "ui/GNewBtnExpress.h"
#include "ui/InteractableUIHolder.h"
#include "ui/text/GText.h"
#include "ui/widgets/GImageModel.h"

namespace client {

namespace ui = engine::ui;

namespace {

LuaValue ObjectValue(engine::SceneObject* object) {
  // A null object is passed on as the empty LuaValue, not as a wrapper around null.
  if (object == nullptr) return std::monostate{};
  return LuaClassOf<engine::SceneObject>::Wrap(object);
}

LuaValue ControlName(const engine::Component& c) { return c.GetSceneObject().Name(); }

// Everything of one kind a registration wired, for RemoveHandler.
template <class T>
using Wired = std::vector<engine::Handle<T>>;

// A holder's list is taken as it stands, even when empty, so a control missing from it is not
// wired. The subtree is searched only when the panel has no holder.
template <class T>
Wired<T> Collect(const engine::SceneObject& root, const std::vector<engine::Handle<T>>* fromHolder) {
  if (fromHolder != nullptr) return *fromHolder;
  Wired<T> found;
  for (T* c : root.GetComponentsInChildren<T>(true)) found.emplace_back(c);
  return found;
}

}  // namespace

// Keeps handles to what RegisterHandler gathered, so that RemoveHandler visits the same controls
// even if the hierarchy has changed in between. RegisterSingleObjHandler does not add to these
// lists.
struct UIEventListener::Collected {
  Wired<GButton> gButtons;
  Wired<ui::Button> buttons;
  Wired<ui::Toggle> toggles;
  Wired<ui::Scrollbar> scrollbars;
  Wired<ui::InputField> inputFields;
  Wired<ui::Dropdown> dropdowns;
  Wired<GSlideButton> slideButtons;
  Wired<GWebView> webViews;
  Wired<TweenAnimation> tweenAnims;
};

UIEventListener::UIEventListener() : schedule_(std::make_unique<GUISchedule>()) {}
// Defined here, after Collected, because destroying a unique_ptr needs the complete type.
UIEventListener::~UIEventListener() = default;

void UIEventListener::DeclareFields(engine::FieldList<UIEventListener>&) {}

// Calls table[name](table, args...) and returns its results. The answer is nullopt for a null or
// disposed table, more than six arguments, a name that is not a function, or a call that failed.
// Only the last sets *failed, so a caller can tell a script error from a function the panel does
// not define. A function that returns nothing gives an empty list, not nullopt.
std::optional<LuaValues> UIEventListener::CallFunc(const LuaTablePtr& table, std::string_view name, const LuaValues& args,
                                                   bool* failed) {
  if (failed != nullptr) *failed = false;
  if (table == nullptr || table->IsDisposed() || args.size() > 6) return std::nullopt;
  // Straight on the stack: a click looks its function up by name each time, and a handle per
  // lookup would cost a registry reference for every control event.
  lua_State* L = table->GetLuaState();
  // Lets the path without a function drop both the table and the value looked up, leaving the
  // stack as it was.
  const int top = lua_gettop(L);
  table->push(L);
  lua_pushlstring(L, name.data(), name.size());
  lua_gettable(L, -2);  // an ordinary indexed read: inherited functions count
  if (!lua_isfunction(L, -1)) {
    lua_settop(L, top);
    return std::nullopt;
  }
  lua_insert(L, -2);  // the function, then the table as its first argument
  for (const LuaValue& arg : args) LuaScriptMgr::PushVarObject(L, arg);
  LuaValues results;
  // The table counts as an argument, so two args make a count of 3. LUA_MULTRET keeps all results,
  // and the callback copies them out while they are still on the stack: with first 4 and top 5 it
  // reads two values, and with top just below first it reads none.
  const bool called = CallOnStack(L, static_cast<int>(args.size()) + 1,
                                  {LuaHandler::TraceBack, LUA_MULTRET, [&results](lua_State* state, int first) {
                                     const int now = lua_gettop(state);
                                     results.reserve(static_cast<std::size_t>(now - first + 1));
                                     for (int i = first; i <= now; ++i) {
                                       results.push_back(LuaScriptMgr::GetVarObject(state, i));
                                     }
                                   }});
  if (!called) {
    if (failed != nullptr) *failed = true;
    return std::nullopt;
  }
  return results;
}

// Exceptions from the script are logged and go no further, so the handler that called this carries
// on, for example to the guide step of a click.
void UIEventListener::NotifyClick(const std::string& name) {
  if (!LuaScriptMgr::HasInstance()) return;
  try {
    LuaScriptMgr::Instance().CallNotifyClickFunc(name);
  } catch (const std::exception& error) {
    NiloDebuger::LogErrorFormat("LuaScriptException: {0}", error.what());
  }
}

void UIEventListener::Select(engine::SceneObject* object) {
  if (ui::EventSystem* system = ui::EventSystem::Current(GetEngine())) system->SetSelectedGameObject(object);
}

// Compares handles, not names, so two objects with the same name are told apart.
bool UIEventListener::IsWatched(engine::SceneObject* object) const {
  if (object == nullptr || !_GuideWatchList) return false;
  return std::find(_GuideWatchList->begin(), _GuideWatchList->end(), engine::Handle<engine::SceneObject>(object)) !=
         _GuideWatchList->end();
}

// Calls a function of the guide's Lua table, which Main::LuaGuideMan refers to in the Lua
// registry. Nothing happens unless the object is on the watch list, the reference is set and the
// script manager exists.
void UIEventListener::Guide(engine::SceneObject* watched, std::string_view function, const LuaValues& args) {
  if (!IsWatched(watched) || Main::LuaGuideMan == Main::kNoLuaReference || !LuaScriptMgr::HasInstance()) return;
  lua_State* L = LuaScriptMgr::Instance().GetL();
  lua_rawgeti(L, LUA_REGISTRYINDEX, Main::LuaGuideMan);
  // The table must be picked up before the pop removes it from the stack. Any other value leaves
  // guide null, and CallFunc then returns without calling.
  const LuaTablePtr guide = lua_istable(L, -1) ? LuaScriptMgr::GetLuaTable(L, -1) : nullptr;
  lua_pop(L, 1);
  CallFunc(guide, function, args);
}

// Null and objects already listed are ignored, so registering twice has the same effect as
// registering once.
void UIEventListener::RegisterGuideObject(engine::SceneObject* object) {
  if (!_GuideWatchList) _GuideWatchList.emplace();
  if (object != nullptr && !IsWatched(object)) _GuideWatchList->emplace_back(object);
}

void UIEventListener::UnregisterGuideObject(engine::SceneObject* object) {
  if (!_GuideWatchList) return;
  std::erase(*_GuideWatchList, engine::Handle<engine::SceneObject>(object));
}

// Handlers.

void UIEventListener::OnButtonClick(engine::SceneObject* object) {
  // The order for a click is selection, the panel's OnClick with the name, the click notification,
  // OnClickGameObject with the object itself, then the guide.
  if (Gated()) return;
  Select(object);
  // One argument list for the panel and the guide: a click is the hottest way into Lua.
  const LuaValues nameArg{LuaValue(object != nullptr ? object->Name() : std::string())};
  bool failed = false;
  CallPanelFunc("OnClick", nameArg, &failed);
  // A failed panel call ends the click here, before the notification and the guide hear of it.
  if (failed) return;
  NotifyClick(_PanelName);
  if (object != nullptr) {
    CallPanelFunc("OnClickGameObject", {ObjectValue(object)}, &failed);
    if (failed) return;
  }
  Guide(object, "OnClick", nameArg);
}

// Not gated, unlike OnButtonClick, so pointer events reach the panel even while Gated() holds back
// clicks.
void UIEventListener::OnButtonPointer(std::string_view function, engine::SceneObject* object) {
  CallPanelFunc(function, {object != nullptr ? LuaValue(object->Name()) : LuaValue(std::string())});
}

void UIEventListener::OnToggle(ui::Toggle& toggle, bool isOn) {
  if (Gated()) return;
  // Only a change the user made reaches the scripts; code switching a toggle calls nothing.
  engine::SceneObject& object = toggle.GetSceneObject();
  ui::EventSystem* system = ui::EventSystem::Current(GetEngine());
  if (system == nullptr) return;
  const ui::StandaloneInputModule* module = system->CurrentInputModule();
  // The input module's answer wins when it has one. Only nullopt falls back to comparing the
  // current selection with the toggle's object, so an explicit false ends the call even if the
  // toggle is selected.
  const std::optional<bool> extended = module != nullptr ? module->FindLastSelectedObject(object) : std::nullopt;
  const bool byUser = extended ? *extended : system->CurrentSelectedGameObject() == &object;
  if (!byUser) return;
  const LuaValues args{ControlName(toggle), isOn};
  bool failed = false;
  CallPanelFunc("OnToggle", args, &failed);
  if (failed) return;
  NotifyClick(_PanelName);
  Guide(&object, "OnToggle", args);
}

void UIEventListener::OnScroll(ui::Scrollbar& bar, float value) {
  if (Gated()) return;
  Select(&bar.GetSceneObject());
  // Numbers travel in a LuaValue as double, hence the casts of float and int values in these
  // handlers.
  CallPanelFunc("OnScroll", {ControlName(bar), static_cast<double>(value)});
}

void UIEventListener::OnEndEdit(ui::InputField& field, const std::string& text) {
  if (Gated()) return;
  CallPanelFunc("OnEndEdit", {ControlName(field), text});
}

void UIEventListener::OnValueChanged(ui::InputField& field, const std::string& text) {
  if (Gated()) return;
  CallPanelFunc("OnValueChanged", {ControlName(field), text});
}

void UIEventListener::OnDropDown(ui::Dropdown& dropdown, int index) {
  if (Gated()) return;
  CallPanelFunc("OnDropDown", {ControlName(dropdown), static_cast<double>(index)});
}

void UIEventListener::OnSliderChanged(ui::Slider& slider, float value) {
  if (Gated()) return;
  CallPanelFunc("OnSliderChanged", {ControlName(slider), static_cast<double>(value)});
}

void UIEventListener::OnButtonSlide(engine::SceneObject* object) {
  // A null object is dropped here, while OnButtonClick would send an empty name.
  if (Gated() || object == nullptr) return;
  CallPanelFunc("OnButtonSlide", {object->Name()});
}

void UIEventListener::OnReceiveWebViewMessage(const std::string& message) {
  if (Gated()) return;
  CallPanelFunc("OnReceiveWebViewMessage", {message});
}

void UIEventListener::OnGTextClick(int textId, int linkId) {
  if (Gated()) return;
  CallPanelFunc("OnGTextClick", {static_cast<double>(textId), static_cast<double>(linkId)});
}

// Not gated, unlike OnDropDown, so list items are still set up while Gated() holds. The script
// receives the item object first, then the list's name, or the empty value if there is no list,
// then the index.
void UIEventListener::OnDropDownInitItem(engine::SceneObject* list, engine::SceneObject* item, int index) {
  CallPanelFunc("OnInitItem", {ObjectValue(item), list != nullptr ? LuaValue(list->Name()) : LuaValue(std::monostate{}),
                               static_cast<double>(index)});
}

// Shared by TweenAnimation, which sends its tween id, and GBlood, which sends a kind as the second
// argument. It is not gated, so a script waiting for an animation to end still hears of it.
void UIEventListener::OnTweenDone(const std::string& objectName, const std::string& tweenId) {
  CallPanelFunc("OnTweenDone", {objectName, tweenId});
}

void UIEventListener::OnSceneEvent(const std::string& name, const std::string& value) {
  if (Gated()) return;
  CallPanelFunc("OnSceneEvent", {name, value});
}

void UIEventListener::OnPointerClick(ui::PointerEventData& eventData) {
  // Prefers the object under the pointer now and falls back to the one hit when the press began.
  // If both are null, the selection is set to null and the script gets the empty value.
  engine::SceneObject* under = eventData.pointerCurrentRaycast.gameObject.Get();
  if (under == nullptr) under = eventData.pointerPressRaycast.gameObject.Get();
  Select(under);
  NotifyClick(_PanelName);
  CallPanelFunc("HandlePointerClick", {ObjectValue(under)});
}

void UIEventListener::HandleClick4Tip(engine::SceneObject* clicked) {
  // A click inside this panel's own hierarchy leaves the tip open. A click on nothing counts as
  // outside and asks the script to close it.
  if (clicked != nullptr && clicked->GetTransform().IsChildOf(GetTransform())) return;
  CallPanelFunc("CloseThisTip", {});
}

// Wiring.

void UIEventListener::WireButton(GButton& button, bool withPointers) {
  const engine::Handle<UIEventListener> self = Self();
  button.OnClick = [self](engine::SceneObject* o) {
    if (UIEventListener* l = self.Get()) l->OnButtonClick(o);
  };
  if (!withPointers || !button.IsProfessionModel()) return;
  // The inner lambda stores the bare pointer to the function name, so forward must be given string
  // literals or other text that outlives the button's handlers.
  const auto forward = [self](const char* function) {
    return [self, function](engine::SceneObject* o) {
      if (UIEventListener* l = self.Get()) l->OnButtonPointer(function, o);
    };
  };
  button.PointerUpHandler = forward("OnPointerUp");
  button.PointerDownHandler = forward("OnPointerDown");
  button.OnPointerEnterHandler = forward("OnPointerEnter");
  button.OnPointerExitHandler = forward("OnPointerExit");
  button.OnPointerLongPressHandler = forward("OnPointerLongPress");
}

// This click event carries no object, so the callback also holds a handle to the button and checks
// both before use. Clearing the listeners first keeps one call per click when a button is wired
// twice.
void UIEventListener::WireButton(ui::Button& button) {
  const engine::Handle<UIEventListener> self = Self();
  const engine::Handle<ui::Button> control(&button);
  button.OnClick().RemoveAllListeners();
  button.OnClick().AddListener([self, control] {
    UIEventListener* l = self.Get();
    ui::Button* b = control.Get();
    if (l != nullptr && b != nullptr) l->OnButtonClick(&b->GetSceneObject());
  });
}

void UIEventListener::WireToggle(ui::Toggle& toggle) {
  const engine::Handle<UIEventListener> self = Self();
  const engine::Handle<ui::Toggle> control(&toggle);
  toggle.OnValueChanged().RemoveAllListeners();
  toggle.OnValueChanged().AddListener([self, control](bool on) {
    UIEventListener* l = self.Get();
    ui::Toggle* t = control.Get();
    if (l != nullptr && t != nullptr) l->OnToggle(*t, on);
  });
}

// Adds its listener without clearing the others, unlike the button and toggle versions, so a
// caller must wire each slider only once or the script hears each change more than once.
void UIEventListener::WireSlider(ui::Slider& slider) {
  const engine::Handle<UIEventListener> self = Self();
  const engine::Handle<ui::Slider> control(&slider);
  slider.OnValueChanged().AddListener([self, control](float value) {
    UIEventListener* l = self.Get();
    ui::Slider* s = control.Get();
    if (l != nullptr && s != nullptr) l->OnSliderChanged(*s, value);
  });
}

// Gathers the controls, wires each kind, then records the panel name. Further calls return at once
// until RemoveHandler resets the flag, so controls added to the panel later need
// RegisterSingleObjHandler or a removal and a new registration.
void UIEventListener::RegisterHandler() {
  if (_HasRegistered) return;
  const engine::SceneObject& root = GetSceneObject();
  const auto* holder = root.GetComponent<InteractableUIHolder>();
  collected_ = std::make_unique<Collected>();
  Collected& c = *collected_;
  c.gButtons = Collect<GButton>(root, holder != nullptr ? &holder->GBtns : nullptr);
  c.buttons = Collect<ui::Button>(root, holder != nullptr ? &holder->Buttons : nullptr);
  c.toggles = Collect<ui::Toggle>(root, holder != nullptr ? &holder->Toggles : nullptr);
  c.scrollbars = Collect<ui::Scrollbar>(root, holder != nullptr ? &holder->Scrollbars : nullptr);
  c.inputFields = Collect<ui::InputField>(root, holder != nullptr ? &holder->InputFields : nullptr);
  c.dropdowns = Collect<ui::Dropdown>(root, holder != nullptr ? &holder->Dropdowns : nullptr);
  c.slideButtons = Collect<GSlideButton>(root, holder != nullptr ? &holder->SlideButtons : nullptr);
  c.webViews = Collect<GWebView>(root, holder != nullptr ? &holder->newWebViews : nullptr);
  c.tweenAnims = Collect<TweenAnimation>(root, holder != nullptr ? &holder->newTweenAnims : nullptr);

  const engine::Handle<UIEventListener> self = Self();
  for (const auto& b : c.gButtons) {
    // A handle may no longer lead to a control, so each of these loops checks Get() before wiring.
    if (GButton* button = b.Get()) WireButton(*button, true);
  }
  for (const auto& b : c.buttons) {
    if (ui::Button* button = b.Get()) WireButton(*button);
  }
  for (const auto& t : c.toggles) {
    ui::Toggle* toggle = t.Get();
    if (toggle == nullptr) continue;
    WireToggle(*toggle);
    // After the wiring, which clears the toggle's code listeners.
    if (auto* express = toggle->GetComponent<GNewBtnExpress>()) express->RegisterToToggle(toggle);
  }
  for (const auto& s : c.scrollbars) {
    ui::Scrollbar* bar = s.Get();
    if (bar == nullptr) continue;
    bar->OnValueChanged().RemoveAllListeners();
    // Although s is a reference, capturing it copies the handle, so the listener does not depend
    // on collected_, which RemoveHandler frees.
    bar->OnValueChanged().AddListener([self, s](float v) {
      UIEventListener* l = self.Get();
      if (l != nullptr && s.Get() != nullptr) l->OnScroll(*s.Get(), v);
    });
  }
  for (const auto& f : c.inputFields) {
    ui::InputField* field = f.Get();
    if (field == nullptr) continue;
    field->OnEndEdit().RemoveAllListeners();
    field->OnEndEdit().AddListener([self, f](const std::string& text) {
      UIEventListener* l = self.Get();
      if (l != nullptr && f.Get() != nullptr) l->OnEndEdit(*f.Get(), text);
    });
    field->OnValueChanged().RemoveAllListeners();
    field->OnValueChanged().AddListener([self, f](const std::string& text) {
      UIEventListener* l = self.Get();
      if (l != nullptr && f.Get() != nullptr) l->OnValueChanged(*f.Get(), text);
    });
    // Only fields of the Standard content type get the script validator; the others keep the
    // validation they have.
    if (field->GetContentType() == ui::ContentType::Standard) {
      field->SetOnValidateInput(field->GetLineType() == ui::LineType::SingleLine ? SingleLineValidator() : MultiLineValidator());
    }
  }
  for (const auto& d : c.dropdowns) {
    ui::Dropdown* dropdown = d.Get();
    if (dropdown == nullptr) continue;
    dropdown->OnValueChanged().RemoveAllListeners();
    dropdown->OnValueChanged().AddListener([self, d](int index) {
      UIEventListener* l = self.Get();
      if (l != nullptr && d.Get() != nullptr) l->OnDropDown(*d.Get(), index);
    });
    // The cast gives null for a plain Dropdown, which then reports value changes but no item
    // setup.
    if (auto* reporting = dynamic_cast<GNewDropDown*>(dropdown)) {
      reporting->OnInitItem = [self](engine::SceneObject* list, engine::SceneObject* item, int index) {
        if (UIEventListener* l = self.Get()) l->OnDropDownInitItem(list, item, index);
      };
    }
  }
  for (const auto& s : c.slideButtons) {
    if (GSlideButton* slide = s.Get()) {
      slide->OnSlide = [self](engine::SceneObject* o) {
        if (UIEventListener* l = self.Get()) l->OnButtonSlide(o);
      };
    }
  }
  for (const auto& w : c.webViews) {
    if (GWebView* web = w.Get()) WireWebView(*web);
  }
  RegisterContainers(root, holder);
  for (const auto& t : c.tweenAnims) {
    TweenAnimation* anim = t.Get();
    // Animations without the flag keep their OnComplete2Lua untouched; RemoveHandler makes the
    // same test before clearing it.
    if (anim == nullptr || !anim->IsCallLuaOnComplete) continue;
    anim->OnComplete2Lua = [self](const std::string& objectName, const std::string& tweenId) {
      if (UIEventListener* l = self.Get()) l->OnTweenDone(objectName, tweenId);
    };
  }
  // The name is taken at registration. Click notifications and the schedule's tag go on using it
  // if the object is renamed later.
  _PanelName = root.Name();
  schedule_->SetTag(_PanelName);
  _HasRegistered = true;
}

void UIEventListener::WireWebView(GWebView& web) {
  const engine::Handle<UIEventListener> self = Self();
  web.OnReceiveMessage = [self](const std::string& message) {
    if (UIEventListener* l = self.Get()) l->OnReceiveWebViewMessage(message);
  };
}

// Reverses RegisterHandler and allows a new registration afterwards. A repeated call returns at
// once, as when OnDestroy follows OnApplicationQuit.
void UIEventListener::RemoveHandler() {
  if (!_HasRegistered) return;
  if (collected_) {
    for (const auto& b : collected_->gButtons) {
      GButton* button = b.Get();
      // Controls destroyed since registration come back as null and are skipped.
      if (button == nullptr) continue;
      button->OnClick = nullptr;
      // Uses the same test as WireButton, so the pointer handlers of other buttons are left alone.
      if (button->IsProfessionModel()) {
        button->PointerUpHandler = button->PointerDownHandler = button->OnPointerEnterHandler = nullptr;
        button->OnPointerExitHandler = button->OnPointerLongPressHandler = nullptr;
      }
    }
    for (const auto& b : collected_->buttons) {
      if (ui::Button* button = b.Get()) button->OnClick().RemoveAllListeners();
    }
    for (const auto& t : collected_->toggles) {
      // Clears the toggle's code listeners as a whole, not just the one added by WireToggle.
      if (ui::Toggle* toggle = t.Get()) toggle->OnValueChanged().RemoveAllListeners();
    }
    for (const auto& s : collected_->scrollbars) {
      if (ui::Scrollbar* bar = s.Get()) bar->OnValueChanged().RemoveAllListeners();
    }
    for (const auto& f : collected_->inputFields) {
      if (ui::InputField* field = f.Get()) {
        field->OnEndEdit().RemoveAllListeners();
        field->OnValueChanged().RemoveAllListeners();
      }
    }
    for (const auto& d : collected_->dropdowns) {
      ui::Dropdown* dropdown = d.Get();
      if (dropdown == nullptr) continue;
      dropdown->OnValueChanged().RemoveAllListeners();
      if (auto* reporting = dynamic_cast<GNewDropDown*>(dropdown)) reporting->OnInitItem = nullptr;
    }
    for (const auto& s : collected_->slideButtons) {
      if (GSlideButton* slide = s.Get()) slide->OnSlide = nullptr;
    }
    for (const auto& w : collected_->webViews) {
      if (GWebView* web = w.Get()) web->OnReceiveMessage = nullptr;
    }
    for (const auto& t : collected_->tweenAnims) {
      TweenAnimation* anim = t.Get();
      if (anim != nullptr && anim->IsCallLuaOnComplete) anim->OnComplete2Lua = nullptr;
    }
  }
  RemoveContainers();
  // Must come after the loops above, which read these lists.
  collected_.reset();
  _HasRegistered = false;
}

// Wires one control after the panel-wide pass, or, with recursion, the matching controls in its
// subtree. The kind is turned into a Lua class name, and that name selects the branch. It does not
// look at _HasRegistered, so it works before or after RegisterHandler.
void UIEventListener::RegisterSingleObjHandler(engine::SceneObject* control, int kind, bool recursion) {
  if (control == nullptr) {
    NiloDebuger::LogError("Cannot register event since the control object is null!");
    return;
  }
  const HostClass* type = WrapClassID::GetClassType(kind);
  // An unknown kind gives an empty name, which matches none of the names compared below.
  // RegisterSingleContainer does its wiring inside the condition, which is why its branch is
  // empty; returning false passes the name on to the later branches.
  const std::string_view name = type != nullptr ? type->luaName : std::string_view();
  if (name == "Button" || name == "GButton") {
    // Both names take the same path: a GButton on the control wins, and a ui::Button is tried only
    // without one.
    if (GButton* button = control->GetComponent<GButton>()) {
      WireButton(*button, false);
      return;  // recursion is not applied below a client button
    }
    if (ui::Button* button = control->GetComponent<ui::Button>()) WireButton(*button);
    if (recursion) {
      // Below the control only GButton components are searched for, so a ui::Button is wired on
      // the control itself but not on its children.
      for (GButton* below : control->GetComponentsInChildren<GButton>(true)) WireButton(*below, false);
    }
  } else if (name == "Toggle") {
    if (!recursion) {
      if (ui::Toggle* toggle = control->GetComponent<ui::Toggle>()) WireToggle(*toggle);
    } else {
      for (ui::Toggle* toggle : control->GetComponentsInChildren<ui::Toggle>(true)) WireToggle(*toggle);
    }
  } else if (name == "Slider") {
    if (!recursion) {
      if (ui::Slider* slider = control->GetComponent<ui::Slider>()) WireSlider(*slider);
    } else {
      // The subtree includes the control itself, so its own slider is wired once, not twice.
      for (ui::Slider* slider : control->GetComponentsInChildren<ui::Slider>(true)) WireSlider(*slider);
    }
  } else if (RegisterSingleContainer(name, *control, recursion)) {
  } else if (name == "GNewIOSToggle") {
    const engine::Handle<UIEventListener> self = Self();
    const auto wire = [self](GNewIOSToggle& toggle) {
      // Goes to OnButtonClick, so the script hears of this toggle through OnClick and
      // OnClickGameObject, not through OnToggle.
      toggle.OnClick = [self](engine::SceneObject* o) {
        if (UIEventListener* l = self.Get()) l->OnButtonClick(o);
      };
    };
    if (!recursion) {
      if (auto* toggle = control->GetComponent<GNewIOSToggle>()) wire(*toggle);
    } else {
      for (GNewIOSToggle* toggle : control->GetComponentsInChildren<GNewIOSToggle>(true)) wire(*toggle);
    }
  } else if (name == "GWebView") {
    if (!recursion) {
      if (auto* web = control->GetComponent<GWebView>()) WireWebView(*web);
    } else {
      for (GWebView* web : control->GetComponentsInChildren<GWebView>(true)) WireWebView(*web);
    }
  } else if (name == "GText") {
    const engine::Handle<UIEventListener> self = Self();
    const auto wire = [self](GText& text) {
      text.OnClick = [self](int textId, int linkId) {
        if (UIEventListener* l = self.Get()) l->OnGTextClick(textId, linkId);
      };
    };
    if (!recursion) {
      // Unlike the other kinds, the case without recursion also looks below the control, and wires
      // a single text.
      if (auto* text = control->GetComponentInChildren<GText>()) wire(*text);
    } else {
      for (GText* text : control->GetComponentsInChildren<GText>(true)) wire(*text);
    }
  } else if (name == "GImageModel") {
    const engine::Handle<UIEventListener> self = Self();
    const auto wire = [self](GImageModel& view) {
      // A click on the model is handled like a button click, including the notification and the
      // guide.
      view.OnModelClick = [self](engine::SceneObject* o) {
        if (UIEventListener* l = self.Get()) l->OnButtonClick(o);
      };
    };
    if (!recursion) {
      if (auto* view = control->GetComponent<GImageModel>()) wire(*view);
    } else {
      for (GImageModel* view : control->GetComponentsInChildren<GImageModel>(true)) wire(*view);
    }
  } else if (name == "GBlood") {
    const engine::Handle<UIEventListener> self = Self();
    const auto wire = [self](GBlood& bar) {
      // Ends in the same Lua function as a finished TweenAnimation, so the script must tell them
      // apart by the arguments.
      bar.OnTweenFinishCallBack = [self](const std::string& objectName, const std::string& kind) {
        if (UIEventListener* l = self.Get()) l->OnTweenDone(objectName, kind);
      };
    };
    if (!recursion) {
      if (auto* bar = control->GetComponent<GBlood>()) wire(*bar);
    } else {
      for (GBlood* bar : control->GetComponentsInChildren<GBlood>(true)) wire(*bar);
    }
  } else {
    NiloDebuger::LogError("<RegisterUIEventHandler>WrapClassID not supported!" + std::to_string(kind));
  }
}

// Validation.

int UIEventListener::UnicodeCategoryOf(char32_t character) {
  // ICU's order of the general categories, mapped onto the scripts' numbering.
  static constexpr std::array<int, 30> kFromIcu = {29, 0,  1,  2,  3,  4,  5,  7,  6,  8,  9,  10, 11, 12, 13,
                                                   14, 15, 17, 16, 19, 20, 21, 18, 24, 25, 26, 27, 28, 22, 23};
  // The ICU category is the index into the table: 'A' is category 1 and maps to 0, while '7' is
  // category 9 and maps to 8.
  const auto icu = static_cast<std::size_t>(u_charType(static_cast<UChar32>(character)));
  // The fallback equals the entry for ICU category 0, so an index outside the table is reported as
  // unassigned.
  return icu < kFromIcu.size() ? kFromIcu[icu] : 29;
}

// Asks the global Lua function StdInputValidation which character to insert. The typed character
// is kept when there is no script manager, no result, or a first result that is not a number. A
// script error is logged and gives 0 instead.
char32_t UIEventListener::StdInputValidation(const std::string& text, int charIndex, char32_t character, bool isSingleLine) {
  if (!LuaScriptMgr::HasInstance()) return character;
  std::optional<LuaValues> results;
  try {
    results = LuaScriptMgr::Instance().CallLuaFunction(
        "StdInputValidation", {text, static_cast<double>(charIndex), static_cast<double>(character), isSingleLine,
                               static_cast<double>(UnicodeCategoryOf(character))});
  } catch (const std::exception& error) {
    NiloDebuger::LogErrorFormat("LuaScriptException: {0}", error.what());
    return 0;
  }
  if (!results || results->empty()) return character;
  const auto* number = std::get_if<double>(&results->front());
  if (number == nullptr) return character;
  const auto code = static_cast<std::int64_t>(*number);
  // Compared before the narrowing below, so a character above 0xFFFF survives when the script
  // returns it unchanged: 0x1F600 stays whole here, while the 16-bit cast would turn it into
  // 0xF600.
  if (code == static_cast<std::int64_t>(character)) return character;
  return static_cast<char32_t>(static_cast<std::uint16_t>(code));
}

// Built on first use and shared by all single-line fields. It captures nothing, so it has no tie
// to a listener and needs no handle check.
const ui::InputField::Validator& UIEventListener::SingleLineValidator() {
  static const ui::InputField::Validator validator = [](const std::string& text, int position, char32_t character) {
    return StdInputValidation(text, position, character, true);
  };
  return validator;
}

// Differs from the single-line validator only in the flag, through which the script can tell the
// two kinds of field apart.
const ui::InputField::Validator& UIEventListener::MultiLineValidator() {
  static const ui::InputField::Validator validator = [](const std::string& text, int position, char32_t character) {
    return StdInputValidation(text, position, character, false);
  };
  return validator;
}

// Lifecycle.

void UIEventListener::Update() {
  // Uses DeltaTime, not the unscaled time LongPressTimer counts, so the schedule follows the
  // engine's time scale.
  if (schedule_) schedule_->Tick(GetEngine().GetTime().DeltaTime());
}

void UIEventListener::OnDestroy() {
  // Handlers come off before the Lua table is disposed, so no control is left wired to a panel
  // whose table is gone.
  RemoveHandler();
  if (_LuaPanelObject) _LuaPanelObject->Dispose();
  _LuaPanelObject.reset();
  // Cleared, not freed: a timeline callback may be what destroyed the panel, and its tick is
  // still on the stack. The schedule goes with the listener.
  if (schedule_) schedule_->Clear();
}

void UIEventListener::OnApplicationQuit() {
  // Does the same release as OnDestroy but leaves the schedule alone. If OnDestroy runs
  // afterwards, it finds the flag false and the pointer empty, and only the schedule is left to
  // clear.
  RemoveHandler();
  if (_LuaPanelObject) _LuaPanelObject->Dispose();
  _LuaPanelObject.reset();
}

}  // namespace client
