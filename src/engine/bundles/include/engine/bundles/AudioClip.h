// A sound clip, known to the headless engine by its name and length.
#pragma once

#include "engine/bundles/Asset.h"

namespace engine {

class AudioClip final : public Asset {
public:
    AudioClip(std::string name, float length) : Asset(std::move(name)), length_(length) {}
    AssetKind Kind() const override { return AssetKind::AudioClip; }
    float Length() const { return length_; }

private:
    float length_;
};

}  // namespace engine
