/*
 * Advances two animation layers by hand at a chosen speed. OnStart disables the states playing on
 * layers 0 and 1, Update moves their time on, and OnFinish enables them again and destroys the
 * component. The states are remembered by name and looked up on each use, so one that has gone is
 * skipped.
 */
#include "entity/CBulletTimeAnimation.h"

#include "engine/Engine.h"
#include "entity/AnimationUnit.h"

namespace client {

engine::AnimationState* CBulletTimeAnimation::State(const std::string& name) const {
  AnimationUnit* unit = _AnimationUnit.Get();
  engine::Animation* player = unit != nullptr ? unit->AnimationComponent() : nullptr;
  return player != nullptr && !name.empty() ? player->GetState(name) : nullptr;
}

void CBulletTimeAnimation::OnStart(float speed) {
  AnimationUnit* unit = GetComponent<AnimationUnit>();
  if (unit == nullptr) {
    engine::Object::Destroy(this);
    return;
  }
  _AnimationUnit = unit;
  _Speed = speed;
  engine::AnimationState* first = unit->GetCurAnimationStateAtLayer(0);
  engine::AnimationState* second = unit->GetCurAnimationStateAtLayer(1);
  _CurAnimationState0 = first != nullptr ? first->name : "";
  _CurAnimationState1 = second != nullptr ? second->name : "";
  for (engine::AnimationState* state : {first, second}) {
    if (state != nullptr) {
      state->enabled = false;
    }
  }
}

void CBulletTimeAnimation::Update() {
  const float dt = GetEngine().GetTime().DeltaTime();
  AnimationUnit* unit = _AnimationUnit.Get();
  for (const std::string* name : {&_CurAnimationState0, &_CurAnimationState1}) {
    engine::AnimationState* state = State(*name);
    // A state that something else has enabled meanwhile is playing by itself and is left alone.
    if (state == nullptr || state->enabled) {
      continue;
    }
    // At speed 0.2, a frame of 0.05 seconds moves the clip by 0.01.
    state->time += _Speed * dt;
    // The state is enabled only around Sample, so that the pose is taken at the time just set.
    state->enabled = true;
    unit->Sample();
    state->enabled = false;
  }
}

void CBulletTimeAnimation::OnFinish() {
  for (const std::string* name : {&_CurAnimationState0, &_CurAnimationState1}) {
    if (engine::AnimationState* state = State(*name)) {
      state->enabled = true;
    }
  }
  engine::Object::Destroy(this);
}

}  // namespace client
