// Puts the effect renderers below its object at one sorting order, so that a panel's effects
// draw between its canvases (the scripts' GameUtil.SetUISfxLayer).
#pragma once

#include "engine/Component.h"

namespace client {

class UISfxLayer final : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }
  // Only renderers on active objects change.
  void SetSortingLayer(int sortingOrder);
  static void RegisterType();
};

}  // namespace client
