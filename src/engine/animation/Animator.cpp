#include "engine/animation/Animator.h"

namespace engine {

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    if (layer == 0) currentState_ = stateNameHash;
    plays_.push_back({stateNameHash, layer, normalizedTime});
}

void Animator::DeclareFields(FieldList<Animator>& fields) {
    fields.Add<float>("speed", &Animator::Speed, &Animator::SetSpeed)
        .Add<int>("state", &Animator::CurrentStateFullPathHash, &Animator::SetCurrentState);
}

}  // namespace engine
