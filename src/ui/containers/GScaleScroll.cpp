/*
 * A scroll view that two fingers can zoom, and a button that scrolls a view while it is held.
 * Pointer events record up to two fingers in pointerList; one of them, draggingPointer, has its
 * drags passed on to ScrollRect. With two recorded, a drag only stores its movement, and
 * LateUpdate turns that into a zoom. Zooming and centring both pass their shift through ClampPos,
 * which derives the scale from scaleAmount, so that has to be set first. The button hooks press
 * and release into a GButton while enabled, and Update sends wheel events between the two.
 */
#include "ui/containers/GScaleScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "ui/GButton.h"

namespace client {

namespace ui = engine::ui;

// ---- GScaleScroll ----

void GScaleScroll::DeclareFields(engine::FieldList<GScaleScroll>& fields) {
  // scaleAmount is a fraction of the way from minScale to maxScale, not a scale itself.
  fields.Add("maxScale", &GScaleScroll::maxScale)
      .Add("minScale", &GScaleScroll::minScale)
      .Add("MouseWheelSensitivity", &GScaleScroll::MouseWheelSensitivity)
      .Add("scaleAmount", &GScaleScroll::scaleAmount);
}

// Runs once, from OnEnable or CenterOnPos, whichever comes first, since CenterOnPos relies on the
// centred anchors.
void GScaleScroll::SafeInit() {
  if (_isInited) return;
  _isInited = true;
  // Zooming about the centre keeps the arithmetic of the pinch and the clamping symmetric.
  if (ui::RectTransform* content = Content()) {
    content->SetPivot({0.5f, 0.5f});
    content->SetAnchorMin({0.5f, 0.5f});
    content->SetAnchorMax({0.5f, 0.5f});
  }
}

void GScaleScroll::OnEnable() {
  ui::ScrollRect::OnEnable();
  SafeInit();
}

float GScaleScroll::CurrentScale() const { return minScale + (maxScale - minScale) * scaleAmount; }

bool GScaleScroll::HasPointer(int pointerId) const {
  return std::any_of(pointerList.begin(), pointerList.end(), [pointerId](const ui::PointerEventData& p) { return p.pointerId == pointerId; });
}

// A finger already recorded is overwritten in place, so a repeated press does not count it twice
// and the list's size can tell a scroll from a pinch.
void GScaleScroll::RecordPointer(const ui::PointerEventData& eventData) {
  for (ui::PointerEventData& recorded : pointerList) {
    if (recorded.pointerId == eventData.pointerId) {
      recorded = eventData;
      return;
    }
  }
  // A third finger plays no part in the pinch.
  if (pointerList.size() < 2) pointerList.push_back(eventData);
}

void GScaleScroll::RemovePointer(int pointerId) {
  std::erase_if(pointerList, [pointerId](const ui::PointerEventData& p) { return p.pointerId == pointerId; });
}

void GScaleScroll::OnPointerDown(ui::PointerEventData& eventData) { RecordPointer(eventData); }

void GScaleScroll::OnPointerUp(ui::PointerEventData& eventData) { RemovePointer(eventData.pointerId); }

void GScaleScroll::StartDriving(ui::PointerEventData& eventData) {
  // Kept as a copy, because StopDriving may have to end this drag during another finger's event.
  draggingPointer = eventData;
  ui::ScrollRect::OnBeginDrag(eventData);
}

void GScaleScroll::StopDriving() {
  // Without a driver there is no drag to end, so a pinch may call this whether or not a scroll was
  // under way.
  if (!draggingPointer) return;
  ui::ScrollRect::OnEndDrag(*draggingPointer);
  draggingPointer.reset();
}

void GScaleScroll::OnBeginDrag(ui::PointerEventData& eventData) {
  if (pointerList.size() < 2 && !draggingPointer) {
    StartDriving(eventData);
  } else if (pointerList.size() == 2) {
    // A second finger turns the scroll into a pinch.
    StopDriving();
  }
}

// Only the driving finger ends the scroll. Once a pinch has taken over there is no driver, and
// lifting a finger sends nothing to ScrollRect.
void GScaleScroll::OnEndDrag(ui::PointerEventData& eventData) {
  if (draggingPointer && draggingPointer->pointerId == eventData.pointerId) StopDriving();
}

void GScaleScroll::OnDrag(ui::PointerEventData& eventData) {
  if (pointerList.size() > 1) {
    // A pinch is never a tap, and it zooms rather than scrolls.
    eventData.eligibleForClick = false;
    // The movement goes into the recorded copy because LateUpdate works from pointerList, not from
    // the event.
    for (ui::PointerEventData& recorded : pointerList) {
      recorded.eligibleForClick = false;
      if (recorded.pointerId == eventData.pointerId) recorded.delta = eventData.delta;
    }
    return;
  }
  // A pinch leaves no driver behind, so the next move of the finger that stays down starts the
  // scroll again.
  if (!draggingPointer) {
    OnBeginDrag(eventData);
    if (!draggingPointer) return;
  }
  if (draggingPointer->pointerId != eventData.pointerId) return;
  *draggingPointer = eventData;
  ui::ScrollRect::OnDrag(eventData);
}

void GScaleScroll::OnPointerClick(ui::PointerEventData& eventData) {
  if (eventData.dragging) return;
  // What lies under the zoomable view still gets its taps.
  ui::ExecuteEvents::ExecuteHierarchy<ui::PointerClickHandler>(GetSceneObject().ParentObject(), eventData,
                                                                 &ui::PointerClickHandler::OnPointerClick);
}

void GScaleScroll::LateUpdate() {
  ui::RectTransform* content = Content();
  if (content == nullptr || Viewport() == nullptr) return;
  if (pointerList.size() == 2) {
    // p holds the points where the fingers pressed and q the same points shifted by the stored
    // movement, both in the content's local space, which is also what ScaleContain takes its focus
    // point in.
    glm::vec2 p[2];
    glm::vec2 q[2];
    for (size_t i = 0; i < 2; ++i) {
      ui::PointerEventData& pointer = pointerList[i];
      p[i] = q[i] = glm::vec2(0.0f);
      ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*content, pointer.pressPosition, pointer.PressEventCamera(), p[i]);
      ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*content, pointer.pressPosition + pointer.delta,
                                                                   pointer.PressEventCamera(), q[i]);
      // Each movement counts in the one frame it happened in.
      pointer.delta = glm::vec2(0.0f);
    }
    const float pressed = glm::length(p[1] - p[0]);
    // Fingers pressed on one spot give no ratio to zoom by.
    if (pressed >= 0.01f) {
      // A spread of 200 at the press and 220 with the movement gives r = 0.1; a
      // MouseWheelSensitivity of 0.5 then adds 0.05 to scaleAmount. Changes of one percent or less
      // are dropped.
      const float r = glm::length(q[1] - q[0]) / pressed - 1.0f;
      if (std::fabs(r) > 0.01f) ScaleContain(r * MouseWheelSensitivity, (p[0] + p[1]) * 0.5f);
    }
  }
  ui::ScrollRect::LateUpdate();
}

// Keeps the content point pos in place while the scale changes. With a centred pivot that point
// lies pos * scale away from the pivot, so rescaling alone would shift it by pos * (s - old), and
// that shift is taken off again. For pos.x = 100 and a scale going from 1 to 1.5 the content moves
// by -50, unless ClampPos alters it.
void GScaleScroll::ScaleContain(float delta, glm::vec2 pos) {
  ui::RectTransform* content = Content();
  if (content == nullptr) return;
  // Read from the content rather than from CurrentScale, so a scale it was given elsewhere is
  // allowed for.
  const float old = content->LocalScale().x;
  scaleAmount = std::clamp(scaleAmount + delta, 0.0f, 1.0f);
  const float s = CurrentScale();
  content->SetLocalScale(glm::vec3(s));
  const glm::vec2 offset = ClampPos(pos * (s - old));
  content->SetAnchoredPosition(content->AnchoredPosition() - offset);
  // Called even when the clamp left the scale as it was.
  if (onScaleChanged) onScaleChanged(&GetSceneObject(), s);
}

// Brings the content point pos to the anchor, the middle of the content's parent. With pos.x =
// 100, scale 2 and an anchored x of -50 the point is 150 off, so the content goes to -200, as far
// as ClampPos lets it.
void GScaleScroll::CenterOnPos(glm::vec2 pos) {
  SafeInit();
  ui::RectTransform* content = Content();
  if (content == nullptr) return;
  const glm::vec2 offset = ClampPos(pos * CurrentScale() + content->AnchoredPosition());
  content->SetAnchoredPosition(content->AnchoredPosition() - offset);
}

// Takes a shift that the caller will subtract from the anchored position and returns it altered so
// that the content stays against the view's edges. Other movement types and stretched anchors get
// the shift back unchanged.
glm::vec2 GScaleScroll::ClampPos(glm::vec2 offset) const {
  const ui::RectTransform* content = Content();
  const ui::RectTransform* viewport = Viewport();
  if (content == nullptr || viewport == nullptr || GetMovementType() != ui::MovementType::Clamped ||
      content->AnchorMin() != content->AnchorMax()) {
    return offset;
  }
  const float s = CurrentScale();
  const glm::vec2 a = content->AnchoredPosition() - offset;
  const glm::vec2 view = viewport->GetRect().Size();
  const glm::vec2 anchor = content->AnchorMin();
  // The view's edges measured from the anchor: a width of 400 with the anchor at 0.5 runs from
  // -200 to 200.
  const glm::vec2 low = -view * anchor;
  const glm::vec2 high = low + view;
  const glm::vec2 size = content->GetRect().Size();
  const glm::vec2 c0 = a - size * content->Pivot() * s;
  const glm::vec2 c1 = c0 + size * s;
  glm::vec2 correction(0.0f);
  // Content smaller than the view keeps its left and top edges on the view's.
  if (Horizontal()) {
    // With low.x = -200 and c0.x = -150 a gap of 50 would open on the left; the correction of -50
    // raises the returned offset by 50, which puts the left edge back on -200.
    if (c0.x > low.x) {
      correction.x = low.x - c0.x;
    } else if (high.x > c1.x) {
      correction.x = high.x - c1.x;
    }
  }
  if (Vertical()) {
    if (high.y > c1.y) {
      correction.y = high.y - c1.y;
    } else if (c0.y > low.y) {
      correction.y = low.y - c0.y;
    }
  }
  return offset - correction;
}

// ---- GScrollViewButton ----

namespace {

// Chained in front of whatever handler the button had, so that it can be taken out again while
// it is still the last one added.
struct ScrollButtonHook {
  // A handle, since the button's handler can outlast this component; it is resolved on each call
  // and the step skipped when it gives null.
  engine::Handle<GScrollViewButton> owner;
  GButton::OnButtonClick previous;
  void (*step)(GScrollViewButton&);
  void operator()(engine::SceneObject* object) const {
    if (previous) previous(object);
    if (GScrollViewButton* button = owner.Get()) step(*button);
  }
};

void Chain(GButton::OnButtonClick& handler, GScrollViewButton& owner, void (*step)(GScrollViewButton&)) {
  handler = ScrollButtonHook{engine::Handle<GScrollViewButton>(&owner), handler, step};
}

// Restores the earlier handler only if the outermost one is this owner's hook; a handler of
// another type or owner stays.
void Unchain(GButton::OnButtonClick& handler, const GScrollViewButton& owner) {
  const ScrollButtonHook* hook = handler.target<ScrollButtonHook>();
  if (hook != nullptr && hook->owner.Get() == &owner) handler = hook->previous;
}

}  // namespace

void GScrollViewButton::DeclareFields(engine::FieldList<GScrollViewButton>& fields) {
  // Dir is clamped to 0..3 when set from data because Update uses it as an index into kWheel.
  fields.Add("Scroll", &GScrollViewButton::Scroll)
      .Add("Speed", &GScrollViewButton::Speed)
      .Add("OutLook", &GScrollViewButton::OutLook)
      .Add<int>("Dir", [](const GScrollViewButton& b) { return static_cast<int>(b.Dir); },
                [](GScrollViewButton& b, const int& v) { b.Dir = static_cast<Direction>(std::clamp(v, 0, 3)); });
}

// Each enable adds one hook to both handlers and OnDisable takes it off, so the two must stay
// paired.
void GScrollViewButton::OnEnable() {
  if (_gButton.Get() == nullptr) _gButton = GetSceneObject().GetComponent<GButton>();
  GButton* button = _gButton.Get();
  if (button == nullptr) return;
  Chain(button->PointerDownHandler, *this, [](GScrollViewButton& b) { b.OnPress(); });
  Chain(button->PointerUpHandler, *this, [](GScrollViewButton& b) { b.OnRelease(); });
}

void GScrollViewButton::OnDisable() {
  _pressing = false;
  GButton* button = _gButton.Get();
  if (button == nullptr) return;
  Unchain(button->PointerDownHandler, *this);
  Unchain(button->PointerUpHandler, *this);
}

void GScrollViewButton::SendDrag(bool begin) {
  ui::ScrollRect* scroll = Scroll.Get();
  if (scroll == nullptr) return;
  ui::PointerEventData data(ui::EventSystem::Current(GetEngine()));
  if (begin) {
    // Stops the view's coasting, so the held button alone moves it.
    scroll->OnBeginDrag(data);
  } else {
    scroll->OnEndDrag(data);
  }
}

void GScrollViewButton::OnPress() {
  _pressing = true;
  SendDrag(true);
}

void GScrollViewButton::OnRelease() {
  _pressing = false;
  SendDrag(false);
}

// OutLook widens the range at both ends: at 0.1, Up pushes until the position reaches 1.1 and Down
// until it reaches -0.1.
bool GScrollViewButton::CanPush() const {
  const ui::ScrollRect* scroll = Scroll.Get();
  if (scroll == nullptr) return false;
  switch (Dir) {
    case Direction::Up: return scroll->Vertical() && scroll->VerticalNormalizedPosition() < 1.0f + OutLook;
    case Direction::Down: return scroll->Vertical() && scroll->VerticalNormalizedPosition() > -OutLook;
    case Direction::Left: return scroll->Horizontal() && scroll->HorizontalNormalizedPosition() < 1.0f + OutLook;
    case Direction::Right: return scroll->Horizontal() && scroll->HorizontalNormalizedPosition() > -OutLook;
  }
  return false;
}

void GScrollViewButton::Update() {
  // CanPush is false without a Scroll, which is why Scroll.Get() is used unchecked below.
  if (!_pressing || !CanPush()) return;
  // Indexed by Dir, so the rows must keep the order of the Direction values.
  static constexpr glm::vec2 kWheel[] = {{0.0f, 1.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}};
  ui::PointerEventData data(ui::EventSystem::Current(GetEngine()));
  data.scrollDelta = kWheel[static_cast<int>(Dir)] * Speed;
  Scroll.Get()->OnScroll(data);
}

}  // namespace client
