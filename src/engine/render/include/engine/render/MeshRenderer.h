// Draws its object's mesh filter with shared materials. The game sets which baked lightmap slot
// the renderer samples and where its texels lie in it (index -1 means none), probes and shadows.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/Mesh.h"

namespace engine {

enum class ShadowCastingMode : int { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// A component of a renderer's object that hears when the renderer starts or stops being seen by
// any camera.
class RendererVisibilityListener {
public:
    virtual ~RendererVisibilityListener() = default;
    virtual void OnBecameVisible() = 0;
    virtual void OnBecameInvisible() = 0;
};

class MeshRenderer : public Component {
public:
    MeshRenderer() { RegisterType(); }
    bool TicksEachFrame() const override { return false; }

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }
    std::shared_ptr<Material> SharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    void SetSharedMaterial(std::shared_ptr<Material> material) { materials_ = {std::move(material)}; }
    // The renderer's own copies of its materials, when they were changed for this object alone.
    const std::vector<std::shared_ptr<Material>>& OwnMaterials() const { return ownMaterials_; }
    void SetOwnMaterials(std::vector<std::shared_ptr<Material>> materials) { ownMaterials_ = std::move(materials); }

    // A skinned part of a character rig also draws its own mesh bent by a bone list, measured
    // from its root bone; a character's fashion swaps the three together.
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    const std::vector<Handle<Transform>>& Bones() const { return bones_; }
    void SetBones(std::vector<Handle<Transform>> bones) { bones_ = std::move(bones); }
    Transform* RootBone() const { return rootBone_.Get(); }
    void SetRootBone(Transform* bone) { rootBone_ = bone; }

    int LightmapIndex() const { return lightmapIndex_; }
    void SetLightmapIndex(int index) { lightmapIndex_ = index; }
    const glm::vec4& LightmapScaleOffset() const { return lightmapScaleOffset_; }
    void SetLightmapScaleOffset(const glm::vec4& scaleOffset) { lightmapScaleOffset_ = scaleOffset; }

    bool UseLightProbes() const { return useLightProbes_; }
    void SetUseLightProbes(bool use) { useLightProbes_ = use; }
    ShadowCastingMode ShadowCasting() const { return shadowCasting_; }
    void SetShadowCasting(ShadowCastingMode mode) { shadowCasting_ = mode; }
    bool ReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }

    // Set when the engine combined the renderer into a static batch; it then draws with its batch.
    bool IsPartOfStaticBatch() const { return staticBatchRoot_ != nullptr; }
    const SceneObject* StaticBatchRoot() const { return staticBatchRoot_; }
    void SetStaticBatchRoot(const SceneObject* root) { staticBatchRoot_ = root; }
    // Whether a camera sees the renderer; the headless engine draws nothing, so the game (or a
    // test) raises the change, and the listeners on the object hear it.
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible);

    // Draw order among transparent renderers: the sorting layer (0 the default) and the order in it.
    int SortingLayerID() const { return sortingLayerID_; }
    void SetSortingLayerID(int id) { sortingLayerID_ = id; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    static void DeclareFields(FieldList<MeshRenderer>& fields);
    static void RegisterType();

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<std::shared_ptr<Material>> ownMaterials_;
    std::shared_ptr<Mesh> mesh_;
    std::vector<Handle<Transform>> bones_;
    Handle<Transform> rootBone_;
    int lightmapIndex_ = -1;
    glm::vec4 lightmapScaleOffset_{1.0f, 1.0f, 0.0f, 0.0f};
    bool useLightProbes_ = true;
    ShadowCastingMode shadowCasting_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
    const SceneObject* staticBatchRoot_ = nullptr;
    bool visible_ = true;
    int sortingLayerID_ = 0;
    int sortingOrder_ = 0;
};

// The engine's static batching: every active mesh renderer under `root` is combined into one
// batch that draws under that root.
void CombineStaticBatch(SceneObject& root);

}  // namespace engine
