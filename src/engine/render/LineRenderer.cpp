#include "engine/render/LineRenderer.h"

#include "engine/ComponentTypeRegistry.h"

namespace engine {

void LineRenderer::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<LineRenderer>("LineRenderer");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
