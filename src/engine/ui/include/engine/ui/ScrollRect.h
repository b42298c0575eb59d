// A view that scrolls its content inside a viewport: dragged or wheeled along its enabled axes,
// free, clamped to the content's edges or pulled back elastically, and coasting on after a
// release with its velocity decaying. Its late step (and the drag and scroll steps) may be
// overridden by widgets that scroll in their own way.
#pragma once
#include <glm/vec2.hpp>
#include "engine/Handle.h"
#include "engine/ui/ControlEvent.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public UIBehaviour,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    ScrollRect() { RegisterType(); }
    bool TicksEachFrame() const override { return true; }

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // The viewport; without one, the scroll view's own rectangle.
    RectTransform* Viewport() const;
    // The viewport as authored, null when none is set (Viewport() then answers the view's own).
    RectTransform* AuthoredViewport() const { return viewport_.Get(); }
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    MovementType GetMovementType() const { return movementType_; }
    void SetMovementType(MovementType t) { movementType_ = t; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float e) { elasticity_ = e; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float r) { decelerationRate_ = r; }
    float ScrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }
    const glm::vec2& Velocity() const { return velocity_; }
    void SetVelocity(const glm::vec2& v) { velocity_ = v; }
    bool IsDragging() const { return dragging_; }

    glm::vec2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(const glm::vec2& p);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 0); }
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 1); }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    ControlEvent<glm::vec2>& OnValueChanged() { return onValueChanged_; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    static void DeclareFields(FieldList<ScrollRect>& fields);
    static void RegisterType();

protected:
    void LateUpdate() override;
    void OnDisable() override;
    virtual void SetContentAnchoredPosition(glm::vec2 position);
    void UpdateBounds();
    glm::vec2 CalculateOffset(const glm::vec2& delta) const;

private:
    void SetNormalizedPositionOnAxis(float value, int axis);
    Handle<RectTransform> content_;
    Handle<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1.0f;
    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    glm::vec2 pointerStartLocal_{0.0f};
    glm::vec2 contentStartPosition_{0.0f};
    glm::vec2 prevPosition_{0.0f};
    Rect viewBounds_;
    Rect contentBounds_;
    ControlEvent<glm::vec2> onValueChanged_;
};

}  // namespace engine::ui
