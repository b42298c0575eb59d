// A text or binary file carried by a bundle (configuration texts, tables, the emoji table).
#pragma once

#include <string>

#include "engine/bundles/Asset.h"

namespace engine {

class TextAsset final : public Asset {
public:
    TextAsset(std::string name, std::string bytes) : Asset(std::move(name)), bytes_(std::move(bytes)) {}
    AssetKind Kind() const override { return AssetKind::Text; }
    const std::string& Text() const { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace engine
