// A value between a minimum and a maximum, set by pressing or dragging along its track; the fill
// and the handle follow the value.
#pragma once
#include "engine/Handle.h"
#include "engine/ui/ControlEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// Read through Axis() and Reversed() rather than by number: RightToLeft gives axis 0 and reversed,
// BottomToTop gives axis 1 and not reversed.
enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A press and each drag movement are its own pointer events; unlike Scrollbar it takes no
// begin-drag step and keeps no grab offset between events.
class Slider : public Selectable, public DragHandler, public InitializePotentialDragHandler {
public:
    Slider() { RegisterType(); }
    float MinValue() const { return minValue_; }
    void SetMinValue(float v);
    float MaxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    float Value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float v);
    SliderDirection Direction() const { return direction_; }
    void SetDirection(SliderDirection d);
    RectTransform* FillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* rect);
    ControlEvent<float>& OnValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    // Clears the threshold before the drag starts, so that fine adjustments of a few pixels are
    // not held back.
    void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }
    static void DeclareFields(FieldList<Slider>& fields);
    static void RegisterType();

private:
    // The one entry for SetValue and SetValueWithoutNotify; `notify` is all that tells them apart.
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    // Horizontal directions give 0 and all others 1, matching x and y of a glm::vec2.
    int Axis() const { return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1; }
    // True where the value grows against the axis, towards the left or downwards, with y pointing
    // up.
    bool Reversed() const { return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom; }

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    // The starting value equals the default minimum, so an untouched slider stands at the low end
    // of its 0 to 1 range.
    float value_ = 0.0f;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Handle<RectTransform> fillRect_;
    Handle<RectTransform> handleRect_;
    ControlEvent<float> onValueChanged_;
};

}  // namespace engine::ui
