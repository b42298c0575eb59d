/*
 * Scrolls a content rectangle within a viewport by writing its anchored position, driven by
 * left-button drags, the wheel, leftover velocity or a normalized position. UpdateBounds measures
 * view and content into shared cached bounds, and CalculateOffset reads them to tell how far a
 * proposed move must be corrected, so measuring has to come first. Pointer handlers move the
 * content at once; LateUpdate then springs, glides or clamps it, samples the drag speed and
 * reports changes to listeners.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/FieldList.h"

namespace engine::ui {
namespace {

// Softens a pull past the edge: the result keeps the pull's sign and approaches viewSize as the
// pull grows. With a view of 100, a pull of 50 gives (1 - 1 / 1.275) * 100, about 21.6.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring toward `target` that takes about `smoothTime` to get there.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps omega finite when the smoothing time is zero. deltaTime is a divisor further
    // down and must be above zero; LateUpdate returns early otherwise.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step went past the target from either side; the output then stops on the
    // target and the velocity becomes zero, so the spring doesn't swing back.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = (output - target) / deltaTime;
    }
    return output;
}

}  // namespace

void ScrollRect::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<ScrollRect>("ScrollRect");
        return true;
    }();
    (void)registered;
}

// movementType travels as an int and is clamped on the way in, so a stored 7 becomes 2.
void ScrollRect::DeclareFields(FieldList<ScrollRect>& fields) {
    fields.Add("content", &ScrollRect::content_)
        .Add("viewport", &ScrollRect::viewport_)
        .Add("horizontal", &ScrollRect::horizontal_)
        .Add("vertical", &ScrollRect::vertical_)
        .Add<int>("movementType", [](const ScrollRect& s) { return static_cast<int>(s.movementType_); },
                  [](ScrollRect& s, const int& v) { s.movementType_ = static_cast<MovementType>(std::clamp(v, 0, 2)); })
        .Add("elasticity", &ScrollRect::elasticity_)
        .Add("inertia", &ScrollRect::inertia_)
        .Add("decelerationRate", &ScrollRect::decelerationRate_)
        .Add("scrollSensitivity", &ScrollRect::scrollSensitivity_);
}

// Falls back to this object's own transform, which gives null when that is not a RectTransform;
// callers check for it.
RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return dynamic_cast<RectTransform*>(&GetTransform());
}

void ScrollRect::UpdateBounds() {
    RectTransform* viewport = Viewport();
    RectTransform* content = content_.Get();
    viewBounds_ = viewport != nullptr ? viewport->GetRect() : Rect{};
    if (content == nullptr || viewport == nullptr) {
        contentBounds_ = {};
        return;
    }
    // Taken in the viewport's local space, the same space as its GetRect, so the two boxes compare
    // directly. Rectangles nested below the content widen the box too.
    contentBounds_ = CalculateRelativeRectTransformBounds(*viewport, *content);
    // Content smaller than the view behaves as if it filled the view, around its pivot.
    glm::vec2 size = contentBounds_.Size();
    glm::vec2 min = contentBounds_.Min();
    const glm::vec2 excess = viewBounds_.Size() - size;
    for (int axis = 0; axis < 2; ++axis) {
        // With a view 100 high, content 40 high and pivot y 1, the minimum drops by 60 and the
        // height becomes 100: the top edge stays and the padding goes below.
        if (excess[axis] > 0.0f) {
            min[axis] -= excess[axis] * content->Pivot()[axis];
            size[axis] = viewBounds_.Size()[axis];
        }
    }
    contentBounds_ = {min.x, min.y, size.x, size.y};
}

// Returns the correction to add after moving by delta, zero where no gap opens. For a view from 0
// to 100 and content from -20 to 180, a delta of 50 puts the left edge at 30, so x is -30. The
// left and top edges are tested first and win if both sides show a gap.
glm::vec2 ScrollRect::CalculateOffset(const glm::vec2& delta) const {
    glm::vec2 offset(0.0f);
    if (movementType_ == MovementType::Unrestricted) return offset;
    const glm::vec2 min = contentBounds_.Min() + delta;
    const glm::vec2 max = contentBounds_.Max() + delta;
    if (horizontal_) {
        if (min.x > viewBounds_.Min().x) offset.x = viewBounds_.Min().x - min.x;
        else if (max.x < viewBounds_.Max().x) offset.x = viewBounds_.Max().x - max.x;
    }
    if (vertical_) {
        if (max.y < viewBounds_.Max().y) offset.y = viewBounds_.Max().y - max.y;
        else if (min.y > viewBounds_.Min().y) offset.y = viewBounds_.Min().y - min.y;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* content = content_.Get();
    if (content == nullptr) return;
    const glm::vec2 current = content->AnchoredPosition();
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position != current) {
        content->SetAnchoredPosition(position);
        // The cached bounds still describe the old position and would skew the next
        // CalculateOffset.
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button == InputButton::Left) velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* viewport = Viewport();
    if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || content_.Get() == nullptr || viewport == nullptr) return;
    UpdateBounds();
    // The conversion leaves its output untouched when it fails, so the start point needs a value
    // beforehand.
    pointerStartLocal_ = glm::vec2(0.0f);
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewport, eventData.position, eventData.PressEventCamera(), pointerStartLocal_);
    contentStartPosition_ = content_->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* viewport = Viewport();
    if (!dragging_ || eventData.button != InputButton::Left || !IsActiveAndEnabled() || viewport == nullptr) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewport, eventData.position, eventData.PressEventCamera(), local)) return;
    UpdateBounds();
    // Built from the positions saved at the start of the drag, not from the last event, so
    // rounding and softening don't add up over a long drag.
    glm::vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
    const glm::vec2 offset = CalculateOffset(position - content_->AnchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            // The offset has already put the content back on the edge; this lets part of the pull
            // through again. Dragged 50 too far in a view of 100, the content ends about 21.6 past
            // the edge.
            if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], viewBounds_.Size()[axis]);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == InputButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || content_.Get() == nullptr) return;
    UpdateBounds();
    glm::vec2 delta = eventData.scrollDelta;
    // Wheels go up for "show what is above": the content moves down.
    delta.y *= -1.0f;
    // With one scrolling axis, the stronger wheel direction drives it, so a sideways wheel still
    // scrolls a vertical list.
    if (vertical_ && !horizontal_) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    glm::vec2 position = content_->AnchoredPosition() + delta * scrollSensitivity_;
    if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - content_->AnchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    if (content == nullptr) return;
    UpdateBounds();
    const float dt = GetEngine().GetTime().UnscaledDeltaTime();
    if (dt <= 0.0f) return;
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    // The velocity is left alone during a drag, when the pointer decides the position; the spring
    // and the glide start after release.
    if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType_ == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity_, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                velocity_[axis] = speed;
            } else if (inertia_) {
                // decelerationRate_ is the share of speed left after one second, whatever the
                // frame rate: at 0.25, a speed of 1000 falls to 500 in half a second. Speeds under
                // 1 are cut to zero, as the decay alone would approach it endlessly.
                velocity_[axis] *= std::pow(decelerationRate_, dt);
                if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        if (movementType_ == MovementType::Clamped) {
            const glm::vec2 clampOffset = CalculateOffset(position - content->AnchoredPosition());
            position += clampOffset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_) {
        const glm::vec2 newVelocity = (content->AnchoredPosition() - prevPosition_) / dt;
        // Blends toward the speed measured since prevPosition_, so one uneven frame doesn't set
        // the whole throw. A dt of 0.02 takes 20 percent of the new value; from 0.1 upward it
        // replaces the old one.
        velocity_ = velocity_ + (newVelocity - velocity_) * std::min(1.0f, dt * 10.0f);
    }
    // Moves made by drag, wheel or SetNormalizedPosition are also noticed here, as one call per
    // frame. prevPosition_ is read again after the listeners run, so a move they make themselves
    // is not announced next frame.
    if (content->AnchoredPosition() != prevPosition_) {
        onValueChanged_.Invoke(NormalizedPosition());
        prevPosition_ = content->AnchoredPosition();
    }
}

void ScrollRect::OnDisable() {
    // Later drag events are ignored until a new OnBeginDrag, even if the component is enabled
    // again meanwhile.
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

float ScrollRect::HorizontalNormalizedPosition() const {
    const_cast<ScrollRect*>(this)->UpdateBounds();
    const float range = contentBounds_.width - viewBounds_.width;
    // Nothing is hidden on this axis, so there is no range to divide by and the answer is one end
    // or the other.
    if (range <= 0.0f) return viewBounds_.x > contentBounds_.x ? 1.0f : 0.0f;
    return (viewBounds_.x - contentBounds_.x) / range;
}

float ScrollRect::VerticalNormalizedPosition() const {
    const_cast<ScrollRect*>(this)->UpdateBounds();
    const float range = contentBounds_.height - viewBounds_.height;
    if (range <= 0.0f) return viewBounds_.y > contentBounds_.y ? 1.0f : 0.0f;
    return (viewBounds_.y - contentBounds_.y) / range;
}

void ScrollRect::SetNormalizedPosition(const glm::vec2& p) {
    SetNormalizedPositionOnAxis(p.x, 0);
    SetNormalizedPositionOnAxis(p.y, 1);
}

// Zero lines up the left or bottom edges, one the right or top. For a view from 0 to 100 and
// content 300 high, 0.25 hides 200 * 0.25 = 50 below, so the content's minimum goes to -50. Shifts
// up to 0.01 are skipped and leave the velocity running.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* content = content_.Get();
    if (content == nullptr) return;
    UpdateBounds();
    const float hidden = contentBounds_.Size()[axis] - viewBounds_.Size()[axis];
    const float contentMin = viewBounds_.Min()[axis] - value * hidden;
    const float shift = contentMin - contentBounds_.Min()[axis];
    glm::vec2 position = content->AnchoredPosition();
    if (std::fabs(shift) > 0.01f) {
        position[axis] += shift;
        content->SetAnchoredPosition(position);
        velocity_[axis] = 0.0f;
        UpdateBounds();
    }
}

}  // namespace engine::ui
