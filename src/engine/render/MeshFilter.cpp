/*
 * Binds the field names sharedMesh and mesh to two separate members, so setting one leaves the
 * other alone, and registers the component type once per process.
 */
#include "engine/render/MeshFilter.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/render/AssetFields.h"

namespace engine {

void MeshFilter::DeclareFields(FieldList<MeshFilter>& fields) {
    fields.Add("sharedMesh", &MeshFilter::mesh_).Add("mesh", &MeshFilter::ownMesh_);
}

void MeshFilter::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<MeshFilter>("MeshFilter");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
