/*
 * Gathers a bone and its descendants depth first, so each parent precedes its children in the
 * chain.
 */
#include "engine/animation/DynamicBone.h"

namespace engine {
namespace {

void Collect(Transform& bone, std::vector<Handle<Transform>>& chain) {
    chain.emplace_back(&bone);
    for (size_t i = 0; i < bone.ChildCount(); ++i) {
        Collect(*bone.GetChild(i), chain);
    }
}

}  // namespace

void DynamicBone::SetupParticles() {
    ++setupCount_;
    // Clearing first leaves the chain empty when there is no root.
    chain_.clear();
    if (Transform* root = m_Root.Get()) {
        Collect(*root, chain_);
    }
}

}  // namespace engine
