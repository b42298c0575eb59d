// Projects a material onto what lies under it (ground decals, telegraphs of effects): an
// orthographic box of a half-height and an aspect ratio. Values only: nothing is drawn.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/bundles/Material.h"

namespace engine {

class Projector : public Component {
public:
    Projector() { RegisterType(); }
    bool TicksEachFrame() const override { return false; }

    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    float AspectRatio() const { return aspectRatio_; }
    void SetAspectRatio(float ratio) { aspectRatio_ = ratio; }
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    // Template fields: "orthographicSize", "aspectRatio" and "material" (null for none).
    static void DeclareFields(FieldList<Projector>& fields);
    static void RegisterType();

private:
    float orthographicSize_ = 10.0f;
    float aspectRatio_ = 1.0f;
    std::shared_ptr<Material> material_;
};

}  // namespace engine
