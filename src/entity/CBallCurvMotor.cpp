/*
 * Flies an object along an arc with tweens instead of per-frame steps. The x and z axes run evenly
 * for the whole flight, while height and rotation each run in two legs, the second started when
 * the first completes. Tweens are collected in _TwList so that a new flight or destruction can
 * kill them. They reach the bullet and the motor through handles, which are checked on use because
 * either may be gone by then.
 */
#include "entity/CBallCurvMotor.h"

#include <glm/gtc/quaternion.hpp>

#include "core/scene/CEngineUtil.h"
#include "engine/Engine.h"
#include "engine/tween/TweenManager.h"

namespace client {

void CBallCurvMotor::KillTweens() {
  for (engine::tween::Tween& tween : _TwList) {
    if (tween.IsActive()) {
      tween.Pause();
      tween.Kill();
    }
  }
  // Finished tweens also stay in the list until this point, which is why RunningTweens has to test
  // each entry.
  _TwList.clear();
}

size_t CBallCurvMotor::RunningTweens() const {
  size_t running = 0;
  for (const engine::tween::Tween& tween : _TwList) {
    running += tween.IsActive() ? 1 : 0;
  }
  return running;
}

void CBallCurvMotor::OnDestroy() {
  KillTweens();
  CMotor::OnDestroy();
}

void CBallCurvMotor::BallCurvFly(const glm::vec3& target, engine::SceneObject* fromObj, engine::SceneObject* bulletObj,
                                 float angle) {
  // This returns before KillTweens, so a call with a missing object leaves a flight already under
  // way untouched.
  if (fromObj == nullptr || bulletObj == nullptr) {
    return;
  }
  KillTweens();
  _IsArrived = false;
  const glm::vec3 from = fromObj->GetTransform().Position();
  const float distance = HorizontalDistance(from, target);
  // Duration is horizontal distance over speed: 10 units at speed 5 take 2 seconds. A speed of
  // zero or less gives a duration of 0 instead of a division by zero.
  const float cost = _DevSpeed > 0.0f ? distance / _DevSpeed : 0.0f;
  float split = 0.5f;
  float rise = distance / DEV_LENGTH * _DevHeight;
  const float climb = target.y - from.y;
  if (climb > 1.0f) {
    // A higher landing point: the arc peaks above it, and the drop takes only what is left.
    rise = climb + rise * 0.5f;
    // The split is the share of the time spent rising. With a climb of 4 and a plain rise of 2,
    // the rise becomes 4 + 1 = 5 and the split 1 - 1/5 = 0.8, so a 2 second flight rises for 1.6
    // and drops for 0.4.
    split = 1.0f - (rise - climb) / rise;
  }
  engine::Transform& bullet = bulletObj->GetTransform();
  bullet.SetPosition(from);
  const float start = from.y;
  // The landing height comes from the map, not from target.y, which only shapes the arc; where the
  // map has no valid height, the bullet lands at its starting height.
  glm::vec3 dest(target.x, CEngineUtil::GetMapHeight(target, 0.0f), target.z);
  if (dest.y <= CEngineUtil::InvalidHeight) {
    dest.y = start;
  }

  engine::tween::TweenManager& tweens = engine::tween::TweenManager::Of(GetEngine());
  const engine::Handle<engine::Transform> handle(&bullet);
  const auto axis = [handle](int index) {
    return [handle, index] { return handle ? handle->Position()[index] : 0.0f; };
  };
  const auto setAxis = [handle](int index) {
    return [handle, index](const float& value) {
      if (engine::Transform* moved = handle.Get()) {
        // The position is read afresh and one component changed, so the three axis tweens can run
        // together without overwriting each other.
        glm::vec3 position = moved->Position();
        position[index] = value;
        moved->SetPosition(position);
      }
    };
  };
  const auto track = [this](engine::tween::Tween tween) {
    _TwList.push_back(tween);
    return tween;
  };
  const engine::Handle<CBallCurvMotor> self(this);
  track(tweens.To(axis(0), setAxis(0), dest.x, cost).SetEase(engine::tween::Ease::Linear).SetTarget(handle));
  track(tweens.To(axis(2), setAxis(2), dest.z, cost).SetEase(engine::tween::Ease::Linear).SetTarget(handle));
  // OutQuad slows towards the peak and InQuad gathers speed from it, so the two legs join at rest
  // and look like one throw under gravity.
  track(tweens.To(axis(1), setAxis(1), start + rise, cost * split)
            .SetEase(engine::tween::Ease::OutQuad)
            .SetTarget(handle)
            .OnComplete([self, axis, setAxis, dest, cost, split, handle] {
              CBallCurvMotor* motor = self.Get();
              if (motor == nullptr) return;
              engine::tween::TweenManager& manager = engine::tween::TweenManager::Of(motor->GetEngine());
              motor->_TwList.push_back(manager.To(axis(1), setAxis(1), dest.y, cost * (1.0f - split))
                                           .SetEase(engine::tween::Ease::InQuad)
                                           .SetTarget(handle));
              motor->_IsArrived = true;
            }));
  // Multiplying on the right tumbles the bullet about its own x axis, not the world's.
  const glm::quat tumbled = bullet.Rotation() * glm::angleAxis(glm::radians(angle), glm::vec3(1.0f, 0.0f, 0.0f));
  track(tweens
            .To([handle] { return handle ? handle->Rotation() : glm::quat(1, 0, 0, 0); },
                [handle](const glm::quat& rotation) {
                  if (engine::Transform* turned = handle.Get()) turned->SetRotation(rotation);
                },
                tumbled, cost * split)
            .SetTarget(handle)
            .OnComplete([self, handle, dest, cost, split] {
              CBallCurvMotor* motor = self.Get();
              engine::Transform* turned = handle.Get();
              if (motor == nullptr || turned == nullptr) return;
              // The facing is worked out when the first leg ends, from where the bullet is then,
              // so the second leg turns it towards the landing point.
              const glm::quat facing = engine::Transform::LookRotation(dest - turned->Position());
              engine::tween::TweenManager& manager = engine::tween::TweenManager::Of(motor->GetEngine());
              motor->_TwList.push_back(manager
                                           .To([handle] { return handle ? handle->Rotation() : glm::quat(1, 0, 0, 0); },
                                               [handle](const glm::quat& rotation) {
                                                 if (engine::Transform* t = handle.Get()) t->SetRotation(rotation);
                                               },
                                               facing, cost * (1.0f - split))
                                           .SetTarget(handle));
            }));
}

}  // namespace client
