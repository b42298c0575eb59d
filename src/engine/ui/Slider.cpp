/*
 * Keeps a number within a range and shows its share of that range through the anchors of a fill
 * and a handle rectangle. Code and drags both reach Set, which clamps, stores, redraws and then
 * notifies. Dragging works in the normalised 0 to 1 space, which SetNormalizedValue maps back to
 * the range. Changing the range or the whole-number mode runs the current value through Set again,
 * so it can notify too.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentTypeRegistry.h"
#include "engine/FieldList.h"

namespace engine::ui {

void Slider::RegisterType() {
    static const bool registered = [] {
        Selectable::RegisterType();
        ComponentTypeRegistry::Instance().Register<Slider, Selectable>("Slider");
        ControlMethods::Add("Slider", "set_value", [](Component& c, const EventArgument& a) {
            if (const float* v = std::get_if<float>(&a)) static_cast<Slider&>(c).SetValue(*v);
        });
        return true;
    }();
    (void)registered;
}

void Slider::DeclareFields(FieldList<Slider>& fields) {
    // Writing "value" is silent, but the range and whole-number setters call Set with notify on
    // and may invoke onValueChanged_ if they move the value.
    fields.Add<float>("minValue", &Slider::MinValue, &Slider::SetMinValue)
        .Add<float>("maxValue", &Slider::MaxValue, &Slider::SetMaxValue)
        .Add<bool>("wholeNumbers", &Slider::WholeNumbers, &Slider::SetWholeNumbers)
        .Add<float>("value", &Slider::Value, [](Slider& s, const float& v) { s.SetValueWithoutNotify(v); })
        .Add<int>("direction", [](const Slider& s) { return static_cast<int>(s.direction_); },
                  [](Slider& s, const int& v) { s.SetDirection(static_cast<SliderDirection>(std::clamp(v, 0, 3))); });
    AddEventField(fields, "onValueChanged", &Slider::onValueChanged_);
}

// The bounds are sorted first because std::clamp needs low before high, so a range may run
// backwards, such as 10 to 0. Whole numbers are rounded after the clamp: in 0 to 10, 3.6 becomes 4
// and 12.6 becomes 10.
float Slider::ClampValue(float v) const {
    float out = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    if (wholeNumbers_) out = std::round(out);
    return out;
}

float Slider::Value() const { return wholeNumbers_ ? std::round(value_) : value_; }

void Slider::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
    // An unchanged value ends here, with no redraw and no event.
    if (value_ == clamped) return;
    value_ = clamped;
    // The rectangles are moved before listeners run, so they see the slider in its new position.
    UpdateVisuals();
    if (notify) onValueChanged_.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    // The value may be unchanged while its share of the range is not: 5 is half of 0 to 10 but a
    // quarter of 0 to 20 after SetMaxValue. Set skips the redraw then, so it is done here.
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}
void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero; it reads as the start of the track.
    if (minValue_ == maxValue_) return 0.0f;
    // Works for a backwards range as well: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((Value() - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

// The input is not clamped here; Set does that on the result. In a range of 10 to 20, 0.25 gives
// 12.5, or 13 with whole numbers.
void Slider::SetNormalizedValue(float v) { SetValue(minValue_ + (maxValue_ - minValue_) * v); }

// The fill stretches from the starting edge to the value, while the handle's two anchors meet at
// one point on the axis. At 0.3 the fill spans 0 to 0.3 and the handle sits at 0.3; reversed, they
// are 0.7 to 1 and 0.7.
void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const int axis = Axis();
    if (RectTransform* fill = fillRect_.Get()) {
        glm::vec2 min(0.0f), max(1.0f);
        if (Reversed()) min[axis] = 1.0f - n;
        else max[axis] = n;
        fill->SetAnchorMin(min);
        fill->SetAnchorMax(max);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        glm::vec2 min(0.0f), max(1.0f);
        min[axis] = max[axis] = Reversed() ? 1.0f - n : n;
        handle->SetAnchorMin(min);
        handle->SetAnchorMax(max);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The track is the handle's parent rectangle, else the fill's, else the slider's own.
    const RectTransform* track = nullptr;
    if (const RectTransform* h = handleRect_.Get()) track = dynamic_cast<const RectTransform*>(h->Parent());
    if (track == nullptr) {
        if (const RectTransform* f = fillRect_.Get()) track = dynamic_cast<const RectTransform*>(f->Parent());
    }
    if (track == nullptr) track = dynamic_cast<const RectTransform*>(&GetTransform());
    if (track == nullptr) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position, eventData.PressEventCamera(), local)) {
        return;
    }
    const Rect r = track->GetRect();
    const int axis = Axis();
    const float size = r.Size()[axis];
    if (size <= 0.0f) return;
    // Subtracting the rectangle's minimum measures from its edge, wherever the local origin lies.
    // With a minimum of -100 and a width of 200, a local 50 gives 150 / 200 = 0.75, or 0.25 once
    // reversed.
    const float t = std::clamp((local[axis] - r.Min()[axis]) / size, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !IsInteractable() || eventData.button != InputButton::Left) return;
    Selectable::OnPointerDown(eventData);
    // The value jumps to the pressed point at once, without waiting for a drag.
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !IsInteractable() || eventData.button != InputButton::Left) return;
    UpdateDrag(eventData);
}

}  // namespace engine::ui
