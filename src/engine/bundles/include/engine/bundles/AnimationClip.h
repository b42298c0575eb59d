// An animation clip, known to the headless engine by its name and length.
#pragma once

#include "engine/bundles/Asset.h"

namespace engine {

class AnimationClip final : public Asset {
public:
    AnimationClip(std::string name, float length) : Asset(std::move(name)), length_(length) {}
    AssetKind Kind() const override { return AssetKind::AnimationClip; }
    float Length() const { return length_; }

private:
    float length_;
};

}  // namespace engine
