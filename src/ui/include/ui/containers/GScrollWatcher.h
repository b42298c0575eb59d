// Reports how far a scroll view has been scrolled, at most once per interval and only when the
// value moved noticeably since the last report.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace client {

class GScrollWatcher : public engine::Component {
 public:
  enum class DragType { LocalPosition = 0, UpperLeftDiff = 1, LowerRightDiff = 2 };
  using Handler = std::function<void(engine::SceneObject*, float)>;

  static void DeclareFields(engine::FieldList<GScrollWatcher>& fields);

  DragType WatchType = DragType::LocalPosition;
  float InterVal = 0.0f;

  void SetHandler(Handler handler) { _OnScroll = std::move(handler); }
  const Handler& GetHandler() const { return _OnScroll; }
  // The scrolled distance the watcher reports, by its type.
  float Offset() const;

 protected:
  void Update() override;

 private:
  engine::Handle<engine::ui::ScrollRect> _Scroll;
  engine::Handle<engine::ui::RectTransform> _RTContent;
  engine::Handle<engine::ui::RectTransform> _RTView;
  Handler _OnScroll;
  bool _HasValue = false;
  float _RVOld = 0.0f;
  float _InternalCount = 0.0f;
};

}  // namespace client
