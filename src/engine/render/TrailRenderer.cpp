/*
 * Adds the trail renderer to the component type registry, once however often RegisterType is
 * called.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/ComponentTypeRegistry.h"

namespace engine {

void TrailRenderer::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<TrailRenderer>("TrailRenderer");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
