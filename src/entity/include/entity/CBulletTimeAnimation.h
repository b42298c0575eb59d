// Plays a model's current animations at a speed of its own (a slowed finishing blow) by stepping
// them by hand: the engine's own advance of the two current states is switched off meanwhile.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
struct AnimationState;
}

namespace client {

class AnimationUnit;

class CBulletTimeAnimation : public engine::Component {
 public:
  // Without an animation unit on the model the component destroys itself.
  void OnStart(float speed);
  // Hands the states back to the engine and removes the component.
  void OnFinish();
  float Speed() const { return _Speed; }

 protected:
  void Update() override;

 private:
  engine::AnimationState* State(const std::string& name) const;

  engine::Handle<AnimationUnit> _AnimationUnit;
  float _Speed = 1.0f;
  // By name: the states live in the model's player.
  std::string _CurAnimationState0;
  std::string _CurAnimationState1;
};

}  // namespace client
