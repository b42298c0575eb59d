// An object template carried by a bundle (panels, models, effects): instantiated into the scene.
#pragma once

#include "engine/ObjectTemplate.h"
#include "engine/bundles/Asset.h"

namespace engine {

class TemplateAsset final : public Asset {
public:
    TemplateAsset(std::string name, ObjectTemplate objectTemplate)
        : Asset(std::move(name)), template_(std::move(objectTemplate)) {}
    AssetKind Kind() const override { return AssetKind::Template; }
    const ObjectTemplate& Template() const { return template_; }

private:
    ObjectTemplate template_;
};

}  // namespace engine
