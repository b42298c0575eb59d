#include "engine/render/Projector.h"

#include "engine/ComponentTypeRegistry.h"

namespace engine {

void Projector::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<Projector>("Projector");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
