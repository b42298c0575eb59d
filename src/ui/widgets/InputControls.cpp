/*
 * Three UI widgets that add behaviour to toolkit controls: a sliding on/off toggle, a drop-down
 * that reports its freshly opened items, and an input field that manages its placeholder. The
 * toggle keeps its state in _IsOn and draws it in PlayEffect, which SetValue, Start and OnEnable
 * call. A click does not flip the toggle; it only runs OnClick, and the state changes through
 * SetValue. The drop-down and input field let the base class handle the event first, then act on
 * the result.
 */
#include "ui/widgets/InputControls.h"

#include <charconv>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace client {

namespace ui = engine::ui;

void GNewIOSToggle::DeclareFields(engine::FieldList<GNewIOSToggle>& f) {
  f.Add("BackGroud", &GNewIOSToggle::BackGroud)
      .Add("Knob", &GNewIOSToggle::Knob)
      .Add("CV_Knob", &GNewIOSToggle::CV_Knob)
      .Add("knobPos0", &GNewIOSToggle::knobPos0)
      .Add("knobPos1", &GNewIOSToggle::knobPos1)
      .Add("Duration", &GNewIOSToggle::Duration)
      .Add("_IsOn", &GNewIOSToggle::_IsOn);
}

void GNewIOSToggle::SetValue(bool isOn, bool isInstant) {
  if (isOn == _IsOn) return;
  _IsOn = isOn;
  // A widget that is not active jumps straight to its end look instead of starting a slide.
  if (!Enabled() || !IsActiveAndEnabled()) isInstant = true;
  PlayEffect(isInstant);
}

void GNewIOSToggle::PlayEffect(bool instant) {
  // A slide still running would keep writing the old target over an instant change.
  if (_TweenKnob.IsActive()) _TweenKnob.Kill();
  _TweenKnob = {};
  if (ui::Image* back = BackGroud.Get()) back->CrossFadeAlpha(_IsOn ? 1.0f : 0.0f, instant ? 0.0f : Duration, true);
  ui::RectTransform* knob = Knob.Get();
  if (knob == nullptr) return;
  const glm::vec3 target = _IsOn ? knobPos1 : knobPos0;
  if (instant) {
    knob->SetLocalPosition(target);
    return;
  }
  // The tween may outlive the knob or the toggle, so its lambdas hold handles and test them on
  // each call, not raw pointers.
  const engine::Handle<ui::RectTransform> k(knob);
  const engine::Handle<GNewIOSToggle> self(this);
  _TweenKnob = engine::tween::TweenManager::Of(GetEngine())
                   .To([k] { return k ? k->LocalPosition() : glm::vec3(0.0f); },
                       [k](const glm::vec3& p) {
                         if (k) k->SetLocalPosition(p);
                       },
                       target, Duration)
                   .SetEase(CV_Knob)
                   .SetTarget(k)
                   .OnComplete([self] {
                     if (GNewIOSToggle* t = self.Get()) t->_TweenKnob = {};
                   });
}

void GNewIOSToggle::OnPointerClick(ui::PointerEventData& eventData) {
  if (eventData.button != ui::InputButton::Left) return;
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  if (OnClick) OnClick(&GetSceneObject());
}

void GNewIOSToggle::Start() {
  ui::Selectable::Start();
  PlayEffect(true);
}

// Snaps the look to _IsOn each time the widget is enabled, so no slide plays on showing it.
void GNewIOSToggle::OnEnable() {
  ui::Selectable::OnEnable();
  PlayEffect(true);
}

void GNewDropDown::DeclareFields(engine::FieldList<GNewDropDown>& f) {
  // The list template, authored with the drop-down it opens under.
  f.Add<engine::Handle<ui::RectTransform>>(
      "template", [](const GNewDropDown& d) { return engine::Handle<ui::RectTransform>(d.Template()); },
      [](GNewDropDown& d, const engine::Handle<ui::RectTransform>& t) { d.SetTemplate(t.Get()); });
}

// Reads the number between "Item " and the first colon: "Item 12: Sword" gives 12 and "Item 3"
// gives 3. A missing prefix, trailing characters or an overflow gives 0, the same result as the
// first item.
int GNewDropDown::ItemIndexOf(std::string_view name) {
  constexpr std::string_view kPrefix = "Item ";
  if (name.substr(0, kPrefix.size()) != kPrefix) return 0;
  name.remove_prefix(kPrefix.size());
  name = name.substr(0, name.find(':'));
  int index = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
  return error == std::errc() && end == name.data() + name.size() ? index : 0;
}

void GNewDropDown::OnPointerClick(ui::PointerEventData& eventData) {
  // Must be read before the base call, which can open the list. Only a list that this click opened
  // has its items passed to OnInitItem.
  const bool existed = GetTransform().Find("Dropdown List") != nullptr;
  ui::Dropdown::OnPointerClick(eventData);
  if (!IsActiveAndEnabled() || !IsInteractable() || existed) return;
  engine::Transform* list = GetTransform().Find("Dropdown List");
  if (list == nullptr || !OnInitItem) return;
  for (ui::DropdownItem* item : list->GetSceneObject().GetComponentsInChildren<ui::DropdownItem>(true)) {
    engine::SceneObject& object = item->GetSceneObject();
    OnInitItem(&GetSceneObject(), &object, ItemIndexOf(object.Name()));
  }
}

void GInputField::OnSelect(ui::BaseEventData& eventData) {
  ui::InputField::OnSelect(eventData);
  if (ui::Graphic* placeholder = Placeholder()) placeholder->GetSceneObject().SetActive(false);
}

// The placeholder returns only when the text is empty; otherwise it stays hidden after focus is
// lost.
void GInputField::OnDeselect(ui::BaseEventData& eventData) {
  ui::InputField::OnDeselect(eventData);
  if (ui::Graphic* placeholder = Placeholder(); placeholder != nullptr && GetText().empty()) {
    placeholder->GetSceneObject().SetActive(true);
  }
}

}  // namespace client
