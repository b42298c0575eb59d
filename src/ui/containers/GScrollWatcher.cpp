/*
 * Reports how far a scroll view's content has moved, through _OnScroll, while the view is in
 * motion. Update finds the view on its own object, then samples Offset at intervals and calls back
 * when the value differs enough from the last one kept.
 */
#include "ui/containers/GScrollWatcher.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace client {

namespace ui = engine::ui;

void GScrollWatcher::DeclareFields(engine::FieldList<GScrollWatcher>& fields) {
  // WatchType is stored unchecked; for a value outside the enum Offset gives 0.
  fields.Add<int>("WatchType", [](const GScrollWatcher& w) { return static_cast<int>(w.WatchType); },
                  [](GScrollWatcher& w, const int& v) { w.WatchType = static_cast<DragType>(v); })
      .Add("InterVal", &GScrollWatcher::InterVal);
}

// The vertical axis wins when both are enabled. For UpperLeftDiff, a content top at 0 in its own
// rect, a local y of 230 and a view top at 200 give 230 + 0 - 200 = 30.
float GScrollWatcher::Offset() const {
  const ui::ScrollRect* scroll = _Scroll.Get();
  const ui::RectTransform* content = _RTContent.Get();
  const ui::RectTransform* view = _RTView.Get();
  if (scroll == nullptr || content == nullptr || view == nullptr) return 0.0f;
  const bool vertical = scroll->Vertical();
  const float local = vertical ? content->LocalPosition().y : content->LocalPosition().x;
  const ui::Rect c = content->GetRect();
  const ui::Rect v = view->GetRect();
  switch (WatchType) {
    case DragType::LocalPosition: return local;
    case DragType::UpperLeftDiff: return vertical ? local + (c.y + c.height) - (v.y + v.height) : local + c.x - v.x;
    case DragType::LowerRightDiff: return vertical ? local + c.y - v.y : local + (c.x + c.width) - (v.x + v.width);
  }
  return 0.0f;
}

void GScrollWatcher::Update() {
  if (_Scroll.Get() == nullptr) {
    ui::ScrollRect* scroll = GetSceneObject().GetComponent<ui::ScrollRect>();
    ui::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
    ui::RectTransform* view = scroll != nullptr ? scroll->Viewport() : nullptr;
    // Without content or viewport the component switches itself off instead of searching again
    // each frame.
    if (content == nullptr || view == nullptr) {
      SetEnabled(false);
      return;
    }
    _Scroll = scroll;
    _RTContent = content;
    _RTView = view;
  }
  const glm::vec2 velocity = _Scroll.Get()->Velocity();
  if (velocity.x * velocity.x + velocity.y * velocity.y > 0.01f && _InternalCount > InterVal) {
    const float v = Offset();
    // The first sample only sets the reference, so it causes no callback.
    if (!_HasValue) {
      _HasValue = true;
      _RVOld = v;
    }
    // _RVOld changes only on a report, so small steps add up: two moves of 0.5 pass the threshold
    // together.
    if (std::fabs(_RVOld - v) > 0.9f) {
      if (_OnScroll) _OnScroll(&GetSceneObject(), v);
      _RVOld = v;
    }
    // Subtracting keeps the remainder: 0.13 with an InterVal of 0.1 leaves 0.03.
    _InternalCount -= InterVal;
  }
  _InternalCount += GetEngine().GetTime().UnscaledDeltaTime();
}

}  // namespace client
