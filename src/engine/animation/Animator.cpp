/*
 * Records play requests, keeps the blend weights of layers above 0, and exposes the speed and the
 * layer 0 state as declared fields.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    if (layer == 0) currentState_ = stateNameHash;
    plays_.push_back({stateNameHash, layer, normalizedTime});
}

float Animator::GetLayerWeight(int layer) const {
    if (layer == 0) return 1.0f;
    const auto it = layerWeights_.find(layer);
    return it != layerWeights_.end() ? it->second : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer <= 0) return;
    // clamp would pass NaN through, so finiteness is tested first: 1.5 is stored as 1, NaN and
    // infinity as 0.
    layerWeights_[layer] = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
}

void Animator::DeclareFields(FieldList<Animator>& fields) {
    fields.Add<float>("speed", &Animator::Speed, &Animator::SetSpeed)
        .Add<int>("state", &Animator::CurrentStateFullPathHash, &Animator::SetCurrentState);
}

}  // namespace engine
