/*
 * Holds a position from 0 to 1 and shows it by moving a handle's anchors along one axis. Value
 * changes are settled in Set, which clamps, then redraws and notifies if the visible value moved.
 * A drag works in stages: the press clears grabOffset_, the drag's start records where the handle
 * was held, and each drag event uses that offset to turn the pointer's position into a value.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentTypeRegistry.h"
#include "engine/FieldList.h"

namespace engine::ui {

void Scrollbar::RegisterType() {
    static const bool registered = [] {
        Selectable::RegisterType();
        ComponentTypeRegistry::Instance().Register<Scrollbar, Selectable>("Scrollbar");
        // An argument that holds no float is ignored, so the value stays as it was.
        ControlMethods::Add("Scrollbar", "set_value", [](Component& c, const EventArgument& a) {
            if (const float* v = std::get_if<float>(&a)) static_cast<Scrollbar&>(c).SetValue(*v);
        });
        return true;
    }();
    (void)registered;
}

void Scrollbar::DeclareFields(FieldList<Scrollbar>& fields) {
    // Writing the field goes through the silent setter, unlike the "set_value" control method
    // above.
    fields.Add<float>("value", &Scrollbar::Value, [](Scrollbar& s, const float& v) { s.SetValueWithoutNotify(v); })
        .Add<float>("size", &Scrollbar::Size, &Scrollbar::SetSize)
        .Add<int>("numberOfSteps", &Scrollbar::NumberOfSteps, &Scrollbar::SetNumberOfSteps)
        .Add<int>("direction", [](const Scrollbar& s) { return static_cast<int>(s.direction_); },
                  [](Scrollbar& s, const int& v) { s.SetDirection(static_cast<ScrollbarDirection>(std::clamp(v, 0, 3))); });
    AddEventField(fields, "onValueChanged", &Scrollbar::onValueChanged_);
}

// With steps, the value snaps to the nearest of steps_ even positions while value_ keeps the raw
// number: 5 steps and 0.3 give round(1.2) / 4 = 0.25. Counts of 0 and 1 mean a continuous bar,
// which also keeps the divisor above zero.
float Scrollbar::Value() const {
    if (steps_ > 1) return std::round(value_ * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    return value_;
}

// Compares snapped values, not raw ones: with 5 steps, going from 0.30 to 0.35 stores the new
// number but stays at 0.25, so nothing is redrawn or sent.
void Scrollbar::Set(float v, bool notify) {
    const float before = Value();
    value_ = std::clamp(v, 0.0f, 1.0f);
    if (Value() == before) return;
    UpdateVisuals();
    if (notify) onValueChanged_.Invoke(Value());
}

void Scrollbar::SetSize(float size) {
    size_ = std::clamp(size, 0.0f, 1.0f);
    UpdateVisuals();
}
void Scrollbar::SetNumberOfSteps(int steps) {
    steps_ = std::max(0, steps);
    Set(value_, true);
    // Set returns before redrawing when the snapped value is unchanged, so the refresh is made
    // here as well.
    UpdateVisuals();
}
void Scrollbar::SetDirection(ScrollbarDirection d) {
    direction_ = d;
    UpdateVisuals();
}
void Scrollbar::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

// The handle covers size_ of the track and slides over the rest. Value 0.25 with size 0.2 starts
// at 0.2 and ends at 0.4; reversed, it spans 0.6 to 0.8. The other axis stays stretched from 0 to
// 1.
void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect_.Get();
    if (handle == nullptr) return;
    const int axis = Axis();
    glm::vec2 min(0.0f), max(1.0f);
    const float start = Value() * (1.0f - size_);
    if (Reversed()) {
        min[axis] = 1.0f - start - size_;
        max[axis] = 1.0f - start;
    } else {
        min[axis] = start;
        max[axis] = start + size_;
    }
    handle->SetAnchorMin(min);
    handle->SetAnchorMax(max);
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
    const RectTransform* handle = handleRect_.Get();
    const RectTransform* track = handle != nullptr ? dynamic_cast<const RectTransform*>(handle->Parent()) : nullptr;
    if (track == nullptr) track = dynamic_cast<const RectTransform*>(&GetTransform());
    if (track == nullptr) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position, eventData.PressEventCamera(), local)) return;
    const Rect r = track->GetRect();
    const int axis = Axis();
    const float travel = r.Size()[axis] * (1.0f - size_);
    // A handle as long as its track has nowhere to go, and dividing by its travel would fail.
    if (travel <= 0.0f) return;
    // Where the handle's centre would be, minus where it was grabbed.
    const float centre = local[axis] - grabOffset_[axis] - r.Min()[axis] - r.Size()[axis] * size_ * 0.5f;
    // On a 200-unit track with size 0.25, travel is 150 and half the handle is 25. A pointer 100
    // units in, with no grab offset, gives (100 - 25) / 150 = 0.5.
    const float t = std::clamp(centre / travel, 0.0f, 1.0f);
    SetValue(Reversed() ? 1.0f - t : t);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    grabOffset_ = glm::vec2(0.0f);
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    grabOffset_ = glm::vec2(0.0f);
    const RectTransform* handle = handleRect_.Get();
    if (handle == nullptr || !IsInteractable()) return;
    glm::vec2 local;
    // Uses the press position, since the pointer has already moved by the time a drag begins. A
    // press outside the handle leaves the offset at zero, which centres the handle on the pointer.
    if (RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.pressPosition, eventData.PressEventCamera()) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, eventData.pressPosition, eventData.PressEventCamera(), local)) {
        grabOffset_ = local - handle->GetRect().Center();
    }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !IsInteractable() || eventData.button != InputButton::Left) return;
    UpdateDrag(eventData);
}

}  // namespace engine::ui
