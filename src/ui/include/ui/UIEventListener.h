// The bridge between a panel's controls and the panel's Lua table: every control event is wired
// to a handler that calls a function of the table by a fixed name ("OnClick", "OnToggle", ...).
// The gate stays closed until the scripts have linked, sorted and laid out the panel; the panel's
// timeline of delayed events ticks here. Callbacks put on controls hold a handle on the listener,
// so a control that outlives its panel calls nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBehaviour.h"
#include "scripting/LuaValue.h"
#include "ui/GButton.h"
#include "ui/GSlideButton.h"
#include "ui/GUISchedule.h"
#include "ui/containers/GDragablePageView.h"
#include "ui/containers/GNewListBase.h"
#include "ui/containers/GNewTableBase.h"
#include "ui/containers/GScrollWatcher.h"
#include "ui/containers/GScaleScroll.h"
#include "ui/widgets/Bars.h"
#include "ui/widgets/InputControls.h"
#include "ui/widgets/GWebView.h"
#include "ui/widgets/TweenAnimation.h"

namespace client {

class UIEventListener : public engine::ui::UIBehaviour, public engine::ui::PointerClickHandler {
 public:
  UIEventListener();
  ~UIEventListener() override;
  bool TicksEachFrame() const override { return true; }

  void SetLuaHandlerLink(LuaTablePtr panel) { _LuaPanelObject = std::move(panel); }
  const LuaTablePtr& LuaPanelObject() const { return _LuaPanelObject; }
  void RegisterHandler();
  void RemoveHandler();
  bool HasRegistered() const { return _HasRegistered; }
  void RegisterGuideObject(engine::SceneObject* object);
  void UnregisterGuideObject(engine::SceneObject* object);
  void EnableUIEvent(bool enable) { _CanDispatchEvents = enable; }
  bool CanDispatchEvents() const { return _CanDispatchEvents; }
  const std::string& PanelName() const { return _PanelName; }
  GUISchedule* Schedule() const { return schedule_.get(); }

  // `kind` is a bound-class id of the Lua binding.
  void RegisterSingleObjHandler(engine::SceneObject* control, int kind, bool recursion);
  void HandleClick4Tip(engine::SceneObject* clicked);

  // Calls table[name](table, args...): a missing table, a missing or non-function value and more
  // than six arguments call nothing. A Lua error is logged with its traceback and answers
  // nullopt with `failed` set, so the handler that called skips its remaining steps.
  static std::optional<LuaValues> CallFunc(const LuaTablePtr& table, std::string_view name, const LuaValues& args,
                                           bool* failed = nullptr);
  std::optional<LuaValues> CallPanelFunc(std::string_view name, const LuaValues& args, bool* failed = nullptr) {
    return CallFunc(_LuaPanelObject, name, args, failed);
  }
  void NotifyClick(const std::string& name);

  // Handlers wired to the controls.
  void OnButtonClick(engine::SceneObject* object);
  void OnButtonPointer(std::string_view function, engine::SceneObject* object);
  void OnToggle(engine::ui::Toggle& toggle, bool isOn);
  void OnScroll(engine::ui::Scrollbar& bar, float value);
  void OnEndEdit(engine::ui::InputField& field, const std::string& text);
  void OnValueChanged(engine::ui::InputField& field, const std::string& text);
  void OnDropDown(engine::ui::Dropdown& dropdown, int index);
  void OnSliderChanged(engine::ui::Slider& slider, float value);
  void OnButtonSlide(engine::SceneObject* object);
  void OnReceiveWebViewMessage(const std::string& message);
  void OnGTextClick(int textId, int linkId);
  void OnSceneEvent(const std::string& name, const std::string& value);
  void OnDropDownInitItem(engine::SceneObject* list, engine::SceneObject* item, int index);
  // Not gated: a tween that ends while the panel is closed still reports, as authored.
  void OnTweenDone(const std::string& objectName, const std::string& tweenId);
  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
  // Container items: (container object, item or button object, data index).
  void OnSelectItem(engine::SceneObject* list, engine::SceneObject* item, int index);
  void OnLongPressItem(engine::SceneObject* list, engine::SceneObject* item, int index);
  void OnInitItem(engine::SceneObject* list, engine::SceneObject* item, int index);
  void OnSelectItemButton(engine::SceneObject* list, engine::SceneObject* button, int index);
  void OnDragablePageIndexChange(engine::SceneObject* view, engine::SceneObject* page, int index);
  // Tab lists: (tab list object, row object, main index, sub index).
  void OnTabListSelectItem(engine::SceneObject* list, engine::SceneObject* item, int main, int sub);
  void OnTabListInitItem(engine::SceneObject* list, engine::SceneObject* item, int main, int sub);
  void OnTabListItemButton(engine::SceneObject* list, engine::SceneObject* item, int main, int sub);
  void OnScrollWatched(engine::SceneObject* view, float value);
  void OnScaleChanged(engine::SceneObject* view, float scale);

  // The validators of standard input fields, shared by every panel.
  static const engine::ui::InputField::Validator& SingleLineValidator();
  static const engine::ui::InputField::Validator& MultiLineValidator();
  // The typed character after "StdInputValidation": absent or not a number keeps it, a Lua
  // error drops it (0).
  static char32_t StdInputValidation(const std::string& text, int charIndex, char32_t character, bool isSingleLine);
  // The character's general category in the scripts' numbering (Lu 0 ... Cn 29).
  static int UnicodeCategoryOf(char32_t character);

  static void DeclareFields(engine::FieldList<UIEventListener>& fields);

 protected:
  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  struct Collected;
  bool Gated() const { return !_CanDispatchEvents; }
  void Select(engine::SceneObject* object);
  bool IsWatched(engine::SceneObject* object) const;
  void Guide(engine::SceneObject* watched, std::string_view function, const LuaValues& args);
  void WireButton(GButton& button, bool withPointers);
  void WireButton(engine::ui::Button& button);
  void WireToggle(engine::ui::Toggle& toggle);
  void WireSlider(engine::ui::Slider& slider);
  void WireWebView(GWebView& web);
  void WireList(GNewListBase& list);
  void WirePageView(GDragablePageView& view);
  void WireTabList(GNewTabList& list);
  void WireLayoutTable(GNewLayoutTable& table);
  // The containers' part of RegisterHandler, RemoveHandler and RegisterSingleObjHandler.
  void RegisterContainers(const engine::SceneObject& root, const class InteractableUIHolder* holder);
  void RemoveContainers();
  bool RegisterSingleContainer(std::string_view kind, engine::SceneObject& control, bool recursion);
  engine::Handle<UIEventListener> Self() { return engine::Handle<UIEventListener>(this); }

  bool _HasRegistered = false;
  LuaTablePtr _LuaPanelObject;
  std::string _PanelName;
  std::optional<std::vector<engine::Handle<engine::SceneObject>>> _GuideWatchList;
  bool _CanDispatchEvents = false;
  std::unique_ptr<GUISchedule> schedule_;
  std::unique_ptr<Collected> collected_;
  std::vector<engine::Handle<GNewListBase>> wiredLists_;
  std::vector<engine::Handle<GDragablePageView>> wiredPageViews_;
  std::vector<engine::Handle<GNewTabList>> wiredTabLists_;
  std::vector<engine::Handle<GNewLayoutTable>> wiredLayoutTables_;
  std::vector<engine::Handle<GScrollWatcher>> wiredWatchers_;
};

}  // namespace client
