#include "engine/render/MeshFilter.h"

#include "engine/ComponentTypeRegistry.h"

namespace engine {

void MeshFilter::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<MeshFilter>("MeshFilter");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
