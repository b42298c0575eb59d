// The animator-controller component. The headless engine runs no state machines; models that
// carry one are driven by their controller, so the game's own clip player leaves them alone.
#pragma once

#include "engine/Component.h"

namespace engine {

class Animator final : public Component {
public:
    bool TicksEachFrame() const override { return false; }
};

}  // namespace engine
