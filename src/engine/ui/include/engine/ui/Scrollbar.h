// A bar whose handle shows the visible part (size) of something scrolled and where it is
// (value); dragging the handle or pressing the track moves the value.
#pragma once
#include "engine/Handle.h"
#include "engine/ui/ControlEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// Each value is an axis and a sense together, and Axis() and Reversed() take the two apart:
// BottomToTop is axis 1 and not reversed, TopToBottom is axis 1 and reversed. A value added here
// but not to them would count as vertical and unreversed.
enum class ScrollbarDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Scrollbar : public Selectable, public BeginDragHandler, public DragHandler, public InitializePotentialDragHandler {
public:
    // Runs for every bar made, so RegisterType has to bear repeated calls.
    Scrollbar() { RegisterType(); }
    float Value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float Size() const { return size_; }
    void SetSize(float size);
    // 0 or 1: continuous; more: the value snaps to that many steps.
    int NumberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int steps);
    ScrollbarDirection Direction() const { return direction_; }
    void SetDirection(ScrollbarDirection d);
    RectTransform* HandleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* rect);
    ControlEvent<float>& OnValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    // With the threshold off, a drag need not first travel the event system's distance, so the
    // handle can follow small movements.
    void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }
    static void DeclareFields(FieldList<Scrollbar>& fields);
    static void RegisterType();

private:
    // Both public setters end here and differ only in `notify`, so a rule put here holds for the
    // two alike.
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    // The result can index a glm::vec2: 0 picks x, 1 picks y.
    int Axis() const { return direction_ == ScrollbarDirection::LeftToRight || direction_ == ScrollbarDirection::RightToLeft ? 0 : 1; }
    bool Reversed() const { return direction_ == ScrollbarDirection::RightToLeft || direction_ == ScrollbarDirection::TopToBottom; }

    float value_ = 0.0f;
    float size_ = 0.2f;
    int steps_ = 0;
    ScrollbarDirection direction_ = ScrollbarDirection::LeftToRight;
    Handle<RectTransform> handleRect_;
    glm::vec2 grabOffset_{0.0f};
    ControlEvent<float> onValueChanged_;
};

}  // namespace engine::ui
