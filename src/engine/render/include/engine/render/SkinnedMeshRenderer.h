// Draws a mesh bent by the bones of a character rig. The headless engine keeps only what the
// offline checks read of it: whether it is enabled and its shared and own material slots, which
// may be empty.
#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/bundles/Material.h"

namespace engine {

class SkinnedMeshRenderer : public Component {
public:
    SkinnedMeshRenderer() { RegisterType(); }
    bool TicksEachFrame() const override { return false; }

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }
    // The renderer's own copies of its materials, when they were changed for this object alone.
    const std::vector<std::shared_ptr<Material>>& OwnMaterials() const { return ownMaterials_; }
    void SetOwnMaterials(std::vector<std::shared_ptr<Material>> materials) { ownMaterials_ = std::move(materials); }

    // Template fields: "sharedMaterials" and "materials", lists whose null entries are empty slots.
    static void DeclareFields(FieldList<SkinnedMeshRenderer>& fields);
    static void RegisterType();

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<std::shared_ptr<Material>> ownMaterials_;
};

}  // namespace engine
