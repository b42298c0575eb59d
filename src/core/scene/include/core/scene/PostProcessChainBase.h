// The face of the main camera's post-process chain that the frame loop ticks through Main; the
// effects layer's chain derives from it.
#pragma once

#include "engine/Component.h"

namespace client {

class PostProcessChainBase : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }
  virtual void Tick(float dt) = 0;
};

}  // namespace client
