// Keeps a scroll view still under a control that has its own use for a finger's slide (a model
// that turns, a slider inside a list): a drag that starts on its object is taken here and goes
// nowhere, so the scroll view above it in the hierarchy never hears it.
#pragma once

#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"

namespace client::GNewUI {

class GUIUnDragable : public engine::ui::UIBehaviour, public engine::ui::DragHandler {
 public:
  // Taking the drag is the whole job: the input module sends a drag to the nearest object that
  // has a drag handler, and this is one.
  void OnDrag(engine::ui::PointerEventData&) override {}
};

}  // namespace client::GNewUI
