/*
 * Declares the serial fields of a mesh renderer, registers its type, marks renderers under a root
 * as one static batch and reports changes of visibility to listeners on the same object.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/ComponentTypeRegistry.h"
#include "engine/SceneObject.h"
#include "engine/render/MaterialField.h"
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshRenderer::DeclareFields(FieldList<MeshRenderer>& fields) {
    fields.Add<int>("lightmapIndex", &MeshRenderer::LightmapIndex, &MeshRenderer::SetLightmapIndex)
        .Add<glm::vec4>("lightmapScaleOffset", &MeshRenderer::LightmapScaleOffset, &MeshRenderer::SetLightmapScaleOffset)
        .Add<bool>("useLightProbes", &MeshRenderer::UseLightProbes, &MeshRenderer::SetUseLightProbes)
        .Add<int>(
            "shadowCastingMode", [](const MeshRenderer& r) { return static_cast<int>(r.shadowCasting_); },
            [](MeshRenderer& r, const int& mode) {
                // A mode outside 0 to 3 is ignored and the previous mode stays, so the enum never
                // receives a number from here that lies outside that range.
                if (mode >= 0 && mode <= 3) r.shadowCasting_ = static_cast<ShadowCastingMode>(mode);
            })
        .Add<bool>("receiveShadows", &MeshRenderer::ReceiveShadows, &MeshRenderer::SetReceiveShadows)
        .Add("sharedMaterials", &MeshRenderer::materials_)
        .Add("materials", &MeshRenderer::ownMaterials_);
}

void CombineStaticBatch(SceneObject& root) {
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>(false)) renderer->SetStaticBatchRoot(&root);
}

void MeshRenderer::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<MeshRenderer>("MeshRenderer");
        // Registering the renderer also registers the mesh filter, so both type names are known
        // after this one call.
        MeshFilter::RegisterType();
        return true;
    }();
    (void)registered;
}

void MeshRenderer::SetVisible(bool visible) {
    // Listeners hear changes only; setting the same value again calls nobody.
    if (visible == visible_) return;
    // The flag changes before the listeners run, so a listener that sets the same visibility again
    // returns at the check above instead of recursing.
    visible_ = visible;
    for (Component* component : GetSceneObject().Components()) {
        if (auto* listener = dynamic_cast<RendererVisibilityListener*>(component)) {
            if (visible) {
                listener->OnBecameVisible();
            } else {
                listener->OnBecameInvisible();
            }
        }
    }
}

}  // namespace engine
