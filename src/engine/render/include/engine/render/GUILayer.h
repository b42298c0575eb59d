// Marks a camera as one that draws the screen-space GUI elements over its view (the cut-scene
// cameras carry one so that the elements stay visible while the main camera is off). The headless
// engine draws no such elements; the component is what the scenes and the tests look for.
#pragma once

#include "engine/Component.h"

namespace engine {

class GUILayer final : public Component {
public:
    GUILayer() { RegisterType(); }
    bool TicksEachFrame() const override { return false; }

    static void RegisterType();
};

}  // namespace engine
