/*
 * Registers the skinned mesh renderer once and exposes its two material members as authored
 * fields.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/render/MaterialField.h"

namespace engine {

void SkinnedMeshRenderer::DeclareFields(FieldList<SkinnedMeshRenderer>& fields) {
    // The names cross over: "sharedMaterials" fills materials_, while "materials" fills
    // ownMaterials_.
    fields.Add("sharedMaterials", &SkinnedMeshRenderer::materials_).Add("materials", &SkinnedMeshRenderer::ownMaterials_);
}

void SkinnedMeshRenderer::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
        return true;
    }();
    (void)registered;
}

}  // namespace engine
