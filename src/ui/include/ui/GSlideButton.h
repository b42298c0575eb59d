// A swipe over a widget: a drag that ends past a signed fraction of the screen on either axis
// raises OnSlide. A zero threshold switches that axis off.
#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/FieldList.h"
#include "engine/ui/EventHandlers.h"
#include "ui/GNewUIBase.h"

namespace client {

class GSlideButton : public GBase, public engine::ui::DragHandler, public engine::ui::EndDragHandler {
 public:
  glm::vec2 Thresehold{0.0f};
  std::function<void(engine::SceneObject*)> OnSlide;

  // Only makes the widget a drag target.
  void OnDrag(engine::ui::PointerEventData&) override {}
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;

  static void DeclareFields(engine::FieldList<GSlideButton>& fields);
};

// Marks a widget with the name of the panel template it belongs to; no behaviour of its own.
class GCommonUI : public GBase {
 public:
  std::string PanelTemplate;
  static void DeclareFields(engine::FieldList<GCommonUI>& fields);
};

}  // namespace client
