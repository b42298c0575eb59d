// The component that advances the bundle facility's requests once per frame of its engine; when
// its engine goes away it closes the facility's bundles.
#pragma once

#include "engine/Component.h"

namespace engine {

class BundleRequestDriver final : public Component {
protected:
    void Update() override;
    void OnDestroy() override;
};

}  // namespace engine
