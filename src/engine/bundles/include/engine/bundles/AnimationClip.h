// An animation clip, known to the headless engine by its name, its length and whether it loops
// (a run or a stand loops; a hurt or a skill plays once).
#pragma once

#include "engine/bundles/Asset.h"

namespace engine {

class AnimationClip final : public Asset {
public:
    AnimationClip(std::string name, float length, bool loop = false)
        : Asset(std::move(name)), length_(length), loop_(loop) {}
    AssetKind Kind() const override { return AssetKind::AnimationClip; }
    float Length() const { return length_; }
    bool Loops() const { return loop_; }

private:
    float length_;
    bool loop_;
};

}  // namespace engine
