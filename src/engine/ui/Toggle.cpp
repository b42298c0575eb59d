/*
 * Implements an on/off control and the group that keeps its members mutually exclusive. Clicks and
 * submits go through InternalToggle to the state change, which checks the group's rule, stores the
 * value, has the group switch the others off, updates the graphic and raises the event last. A
 * toggle is in its group's list only while enabled. The two classes call back into each other, so
 * the order of registering, storing and notifying matters.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ComponentTypeRegistry.h"
#include "engine/FieldList.h"

namespace engine::ui {

void Toggle::RegisterType() {
    static const bool registered = [] {
        Selectable::RegisterType();
        ComponentTypeRegistry::Instance().Register<Toggle, Selectable>("Toggle");
        ControlMethods::Add("Toggle", "set_isOn", [](Component& c, const EventArgument& a) {
            if (const bool* on = std::get_if<bool>(&a)) static_cast<Toggle&>(c).SetIsOn(*on);
        });
        return true;
    }();
    (void)registered;
}

void Toggle::DeclareFields(FieldList<Toggle>& fields) {
    // Writing the field takes the silent setter, while the set_isOn method registered above goes
    // through SetIsOn.
    fields.Add<bool>("isOn", &Toggle::IsOn, [](Toggle& t, const bool& v) { t.SetIsOnWithoutNotify(v); });
    AddEventField(fields, "onValueChanged", &Toggle::onValueChanged_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(*this);
    group_ = group;
    // An inactive toggle only remembers its group here; OnEnable registers it later.
    if (group != nullptr && IsActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    PlayEffect();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = group_.Get()) {
        // Registering comes first because the group counts only listed toggles. If A is on and B
        // is enabled already on, two count as on and A may go off; with B unlisted, A would be the
        // only one and a group that forbids all-off would keep it on.
        group->RegisterToggle(*this);
        if (isOn_) group->NotifyToggleOn(*this);
    }
    PlayEffect();
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = group_.Get()) group->UnregisterToggle(*this);
    Selectable::OnDisable();
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* group = group_.Get();
    const bool grouped = group != nullptr && group->IsActiveAndEnabled() && IsActiveAndEnabled();
    // The last toggle on in a group that forbids all-off stays on.
    if (grouped && !on && !group->AllowSwitchOff() && group->AnyTogglesOn() && group->ActiveToggles().size() == 1 &&
        group->ActiveToggles().front() == this) {
        return;
    }
    // Stored before the group is told, so the toggle being replaced sees two on and passes the
    // check above.
    isOn_ = on;
    if (grouped && on) group->NotifyToggleOn(*this, notify);
    PlayEffect();
    if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::PlayEffect() {
    if (Graphic* g = graphic_.Get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0.0f, true);
}

void Toggle::InternalToggle() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

// ---- ToggleGroup --------------------------------------------------------------------------------

void ToggleGroup::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<ToggleGroup>("ToggleGroup");
        ControlMethods::Add("ToggleGroup", "SetAllTogglesOff",
                            [](Component& c, const EventArgument&) { static_cast<ToggleGroup&>(c).SetAllTogglesOff(); });
        return true;
    }();
    (void)registered;
}

void ToggleGroup::DeclareFields(FieldList<ToggleGroup>& fields) { fields.Add("allowSwitchOff", &ToggleGroup::allowSwitchOff_); }

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    const Handle<Toggle> h(&toggle);
    if (std::find(toggles_.begin(), toggles_.end(), h) == toggles_.end()) toggles_.push_back(h);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) { std::erase(toggles_, Handle<Toggle>(&toggle)); }

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Walks a copy, since a value-changed handler may enable, disable or regroup toggles and so
    // change toggles_ during the loop.
    for (const auto& h : std::vector<Handle<Toggle>>(toggles_)) {
        Toggle* other = h.Get();
        if (other == nullptr || other == &toggle || !other->IsOn()) continue;
        if (notify) other->SetIsOn(false);
        else other->SetIsOnWithoutNotify(false);
    }
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const auto& h : toggles_) {
        if (Toggle* t = h.Get(); t != nullptr && t->IsOn()) on.push_back(t);
    }
    return on;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Switching all off is the caller's explicit wish, whatever the group allows.
    const bool allowed = allowSwitchOff_;
    // Lifts the check in Toggle::Set for the loop: with three on, two would go off and the third
    // would be refused.
    allowSwitchOff_ = true;
    for (Toggle* t : ActiveToggles()) {
        if (notify) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff_ = allowed;
}

}  // namespace engine::ui
