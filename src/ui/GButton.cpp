/*
 * Turns pointer and submit input into click, select, press and hover callbacks, each press or
 * hover also running a visual effect hook. With _Selectable off the button raises OnClick; with it
 * on, a press flips _Selected and clicks are ignored. The down, up, enter and exit handlers call
 * the ui::Selectable base first and then stop if IsBlocked() holds. Long presses count only when
 * _IsProfessionModel is set: OnPointerDown starts them, Update advances them and OnDisable drops
 * them.
 */
#include "ui/GButton.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/StandaloneInputModule.h"

namespace client {

namespace ui = engine::ui;

void GButton::DeclareFields(engine::FieldList<GButton>& fields) {
  fields.Add("_Selectable", &GButton::_Selectable)
      .Add("_AlwaysCallSelect", &GButton::_AlwaysCallSelect)
      .Add("_IsProfessionModel", &GButton::_IsProfessionModel);
}

void GButton::RegisterType() {
  // The static's initializer runs once however often this is called, and it registers the base
  // type before the type that names it as parent.
  static const bool registered = [] {
    ui::Selectable::RegisterType();
    engine::ComponentTypeRegistry::Instance().Register<GButton, ui::Selectable>("GButton");
    return true;
  }();
  (void)registered;
}

ui::RectTransform& GButton::RectTrans() const { return ui::EnsureRectTransform(GetSceneObject()); }

std::string GButton::text() {
  // The flag, not the handle, marks the search as done, so a button without a label is searched
  // once and then keeps answering with an empty string.
  if (!_textLooked) {
    _Text = GetSceneObject().GetComponentInChildren<ui::Text>(true);
    _textLooked = true;
  }
  ui::Text* label = _Text.Get();
  return label != nullptr ? label->GetText() : std::string();
}

// Calls text() only to fill _Text; when there is no label the value is dropped.
void GButton::set_text(std::string_view value) {
  (void)text();
  if (ui::Text* label = _Text.Get()) label->SetText(value);
}

// Changes state and look without raising OnSelected, so a caller can sync the button without
// setting off its handler.
void GButton::TransToNormalWithoutCall() {
  _Selected = false;
  ButtonDeselectEffect();
}

void GButton::TransToSelectedWithoutCall() {
  _Selected = true;
  ButtonSelectEffect();
}

void GButton::StartLongPressCount(const ui::PointerEventData& eventData) {
  if (_IsProfessionModel) _press.Start(eventData.pointerId);
}

void GButton::TurnOffLongPressCount(const ui::PointerEventData& eventData) {
  if (_IsProfessionModel) _press.Release(eventData.pointerId);
}

void GButton::OnButtonClickHandler(engine::SceneObject* object) {
  if (_Selectable) return;
  Raise(OnClick, object);
}

void GButton::OnButtonSelectHandler(engine::SceneObject* object) {
  if (_Selectable) Raise(OnSelected, object);
}

void GButton::OnPointerClick(ui::PointerEventData&) {
  if (IsBlocked() || _Selectable) return;
  OnButtonClickHandler(&GetSceneObject());
}

void GButton::OnSubmit(ui::BaseEventData&) {
  // OnButtonClickHandler turns away a _Selectable button itself, so submit does not toggle one.
  if (IsInteractable()) OnButtonClickHandler(&GetSceneObject());
}

void GButton::OnPointerDown(ui::PointerEventData& eventData) {
  ui::Selectable::OnPointerDown(eventData);
  if (IsBlocked()) return;
  engine::SceneObject* self = &GetSceneObject();
  if (_Selectable) {
    // The flip comes first so that handlers read the new state. Starting from false, three presses
    // give true, false, true: OnSelected is raised on the first and third, or on all three with
    // _AlwaysCallSelect, where the handler must read the state to tell them apart.
    _Selected = !_Selected;
    if (_Selected) {
      OnButtonSelectHandler(self);
      ButtonSelectEffect();
    } else {
      if (_AlwaysCallSelect) OnButtonSelectHandler(self);
      ButtonDeselectEffect();
    }
  }
  ButtonDownEffect();
  Raise(PointerDownHandler, self);
  StartLongPressCount(eventData);
}

void GButton::OnPointerUp(ui::PointerEventData& eventData) {
  ui::Selectable::OnPointerUp(eventData);
  if (IsBlocked() || _Selectable) return;
  ButtonUpEffect();
  TurnOffLongPressCount(eventData);
  Raise(PointerUpHandler, &GetSceneObject());
}

void GButton::OnPointerEnter(ui::PointerEventData& eventData) {
  ui::Selectable::OnPointerEnter(eventData);
  if (IsBlocked() || _Selectable) return;
  _isEnterred = true;
  ButtonEnterEffect();
  Raise(OnPointerEnterHandler, &GetSceneObject());
}

void GButton::OnPointerExit(ui::PointerEventData& eventData) {
  ui::Selectable::OnPointerExit(eventData);
  if (IsBlocked() || _Selectable) return;
  _isEnterred = false;
  ButtonExitEffect();
  Raise(OnPointerExitHandler, &GetSceneObject());
}

void GButton::Update() {
  if (_IsProfessionModel && _press.Tick(GetEngine())) Raise(OnPointerLongPressHandler, &GetSceneObject());
}

void GButton::OnDisable() {
  ui::Selectable::OnDisable();
  // Without this, a button disabled in mid-press could go on counting the old press once it is
  // enabled again.
  _press.Stop();
}

}  // namespace client
