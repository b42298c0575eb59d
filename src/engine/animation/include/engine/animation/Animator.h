// The animator-controller component. The headless engine runs no state machines: the current
// state of a layer is whatever the controller (or a test) last put it in, and a play request is
// recorded, so effects that restart their animator each time they show can be checked.
#pragma once

#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldList.h"

namespace engine {

class Animator final : public Component {
public:
    struct PlayRequest {
        int stateNameHash;
        int layer;
        float normalizedTime;
    };

    bool TicksEachFrame() const override { return false; }

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // The full-path hash of the state layer 0 is in; 0 when the controller has none.
    int CurrentStateFullPathHash() const { return currentState_; }
    void SetCurrentState(int fullPathHash) { currentState_ = fullPathHash; }

    // Starts a state of a layer from a normalised time; the state becomes the current one.
    void Play(int stateNameHash, int layer, float normalizedTime);
    const std::vector<PlayRequest>& Plays() const { return plays_; }

    // The blend weight of a controller layer; layer 0 always weighs 1, as the engine has it, and
    // layers no one has weighted weigh 0. Weights are kept within [0, 1]; a negative layer is no
    // layer (0, and setting it does nothing).
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    static void DeclareFields(FieldList<Animator>& fields);

private:
    float speed_ = 1.0f;
    int currentState_ = 0;
    std::vector<PlayRequest> plays_;
    std::map<int, float> layerWeights_;  // layers above 0 that were weighted
};

}  // namespace engine
