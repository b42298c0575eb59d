// Tweens of scene objects' transforms and cameras, each targeted at what it moves so that killing
// "the tweens of this transform" (or camera) finds them. World moves go through the world pose,
// local ones through the local pose; punches and shakes act on the local pose, so a shaken camera
// moves on its own transform inside the rig that camera controllers steer.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {

Tween DoMove(TweenManager& tweens, Transform& transform, const glm::vec3& end, float duration);
Tween DoLocalMove(TweenManager& tweens, Transform& transform, const glm::vec3& end, float duration);
Tween DoScale(TweenManager& tweens, Transform& transform, const glm::vec3& end, float duration);
Tween DoRotate(TweenManager& tweens, Transform& transform, const glm::vec3& endEuler, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DoLocalRotate(TweenManager& tweens, Transform& transform, const glm::vec3& endEuler, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DoLocalRotateQuaternion(TweenManager& tweens, Transform& transform, const glm::quat& end, float duration);
// World position along straight segments through `points`.
Tween DoPath(TweenManager& tweens, Transform& transform, std::vector<glm::vec3> points, float duration);

Tween DoPunchPosition(TweenManager& tweens, Transform& transform, const glm::vec3& punch, float duration,
                      int vibrato = 10, float elasticity = 1.0f);
// Rotation offsets in degrees.
Tween DoPunchRotation(TweenManager& tweens, Transform& transform, const glm::vec3& punch, float duration,
                      int vibrato = 10, float elasticity = 1.0f);
Tween DoPunchScale(TweenManager& tweens, Transform& transform, const glm::vec3& punch, float duration,
                   int vibrato = 10, float elasticity = 1.0f);
Tween DoShakePosition(TweenManager& tweens, Transform& transform, const glm::vec3& strength, float duration,
                      int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
Tween DoShakeRotation(TweenManager& tweens, Transform& transform, const glm::vec3& strength, float duration,
                      int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
Tween DoShakeScale(TweenManager& tweens, Transform& transform, const glm::vec3& strength, float duration,
                   int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

// Shakes of a camera component's own transform, targeted at the camera.
Tween DoShakeCameraPosition(TweenManager& tweens, Component& camera, const glm::vec3& strength, float duration,
                            int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
Tween DoShakeCameraRotation(TweenManager& tweens, Component& camera, const glm::vec3& strength, float duration,
                            int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

// A camera's field of view (any component with FieldOfView / SetFieldOfView), targeted at it.
template <class CameraType>
Tween DoFieldOfView(TweenManager& tweens, CameraType& camera, float end, float duration) {
    const Handle<CameraType> handle(camera);
    return tweens
        .To([handle] { return handle ? handle->FieldOfView() : 0.0f; },
            [handle](const float& v) {
                if (handle) handle->SetFieldOfView(v);
            },
            end, duration)
        .SetTarget(handle);
}

}  // namespace engine::tween
