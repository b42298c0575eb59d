/*
 * Registers the GUILayer component type under its name, once per process however often it is
 * asked.
 */
#include "engine/render/GUILayer.h"

#include "engine/ComponentTypeRegistry.h"

namespace engine {

void GUILayer::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<GUILayer>("GUILayer");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
