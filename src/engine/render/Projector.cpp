/*
 * Registers the projector component and binds three authored field names directly to its members.
 */
#include "engine/render/Projector.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/render/MaterialField.h"

namespace engine {

void Projector::DeclareFields(FieldList<Projector>& fields) {
    fields.Add("orthographicSize", &Projector::orthographicSize_)
        .Add("aspectRatio", &Projector::aspectRatio_)
        .Add("material", &Projector::material_);
}

void Projector::RegisterType() {
    // The static's initialiser runs on the first call only, so repeated calls register the type
    // once.
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<Projector>("Projector");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
