/*
 * Builds tweens that move, turn, scale, punch or shake a transform. Each function picks a pair of
 * small accessors for one property, wraps them so that they reach the transform through a handle,
 * and passes them to the tween manager along with the end value or strength. The returned tween
 * has its target set to that same transform, except for the camera shakes, which name the camera
 * component last. Nothing is animated here: the manager receives the getter and setter, and the
 * property is reached through those.
 */
#include "engine/tween/TransformTweens.h"

namespace engine::tween {
namespace {

// The getters and setters hold a handle, so a tween outliving its transform writes nothing.
template <class Get, class Set>
auto Through(Transform& transform, Get get, Set set) {
    // The closures copy this handle and never capture the reference, which could dangle once the
    // transform is gone.
    const Handle<Transform> handle(transform);
    using Value = std::decay_t<decltype(get(transform))>;
    return std::pair{Getter<Value>([handle, get] { return handle ? get(*handle) : Value{}; }),
                     Setter<Value>([handle, set](const Value& v) {
                         if (handle) set(*handle, v);
                     })};
}

// Each getter and setter below must be used as a pair in the same space. Reading the world
// position and writing the local one, for example, would make a child of a moved parent jump.
const auto kPosition = [](Transform& t) { return t.Position(); };
const auto kSetPosition = [](Transform& t, const glm::vec3& v) { t.SetPosition(v); };
const auto kLocalPosition = [](Transform& t) { return t.LocalPosition(); };
const auto kSetLocalPosition = [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); };
const auto kLocalScale = [](Transform& t) { return t.LocalScale(); };
const auto kSetLocalScale = [](Transform& t, const glm::vec3& v) { t.SetLocalScale(v); };
const auto kRotation = [](Transform& t) { return t.Rotation(); };
const auto kSetRotation = [](Transform& t, const glm::quat& q) { t.SetRotation(q); };
const auto kLocalRotation = [](Transform& t) { return t.LocalRotation(); };
const auto kSetLocalRotation = [](Transform& t, const glm::quat& q) { t.SetLocalRotation(q); };
// Rotation offsets ride on the Euler angles of the local rotation.
const auto kLocalEuler = [](Transform& t) { return t.LocalEulerAngles(); };
// Punch and shake take their strength as a vec3, so rotation needs a three-number form here, where
// the rotate tweens use quaternions.
const auto kSetLocalEuler = [](Transform& t, const glm::vec3& v) { t.SetLocalEulerAngles(v); };

// Shared by the tweens that run a vec3 property to an end value. The getter and setter are moved
// into the manager, so they are used up after the call.
template <class Get, class Set>
Tween Vec3To(TweenManager& tweens, Transform& transform, Get get, Set set, const glm::vec3& end, float duration) {
    auto [g, s] = Through(transform, get, set);
    return tweens.To(std::move(g), std::move(s), end, duration).SetTarget(Handle<Transform>(transform));
}

}  // namespace

// The end is a point in world space, so the result does not depend on where the parent stands when
// the setter runs.
Tween DoMove(TweenManager& tweens, Transform& transform, const glm::vec3& end, float duration) {
    return Vec3To(tweens, transform, kPosition, kSetPosition, end, duration);
}

// The end is relative to the parent, so the object still follows a parent that moves during the
// tween.
Tween DoLocalMove(TweenManager& tweens, Transform& transform, const glm::vec3& end, float duration) {
    return Vec3To(tweens, transform, kLocalPosition, kSetLocalPosition, end, duration);
}

Tween DoScale(TweenManager& tweens, Transform& transform, const glm::vec3& end, float duration) {
    return Vec3To(tweens, transform, kLocalScale, kSetLocalScale, end, duration);
}

// The end stays in Euler angles and goes to ToRotation together with the mode, because a
// quaternion cannot tell a full turn from none: 360 degrees and 0 are the same orientation. This
// one turns the world rotation.
Tween DoRotate(TweenManager& tweens, Transform& transform, const glm::vec3& endEuler, float duration, RotateMode mode) {
    auto [g, s] = Through(transform, kRotation, kSetRotation);
    return tweens.ToRotation(std::move(g), std::move(s), endEuler, duration, mode).SetTarget(Handle<Transform>(transform));
}

// The same path as DoRotate, but on the rotation relative to the parent.
Tween DoLocalRotate(TweenManager& tweens, Transform& transform, const glm::vec3& endEuler, float duration, RotateMode mode) {
    auto [g, s] = Through(transform, kLocalRotation, kSetLocalRotation);
    return tweens.ToRotation(std::move(g), std::move(s), endEuler, duration, mode).SetTarget(Handle<Transform>(transform));
}

// The end is already an orientation, so this uses the general To and takes no rotate mode.
Tween DoLocalRotateQuaternion(TweenManager& tweens, Transform& transform, const glm::quat& end, float duration) {
    auto [g, s] = Through(transform, kLocalRotation, kSetLocalRotation);
    return tweens.To(std::move(g), std::move(s), end, duration).SetTarget(Handle<Transform>(transform));
}

// The points are world positions. The list is taken by value and moved on, so the caller's vector
// is unaffected unless it was moved in.
Tween DoPath(TweenManager& tweens, Transform& transform, std::vector<glm::vec3> points, float duration) {
    auto [g, s] = Through(transform, kPosition, kSetPosition);
    return tweens.ToPath(std::move(g), std::move(s), std::move(points), duration).SetTarget(Handle<Transform>(transform));
}

// Defines one whole function, so its uses below take no semicolon. `Kind` names the manager's
// method, Punch or Shake, and `amount` is the strength per axis, not an end value.
#define OFFSET_TWEEN(Name, Kind, Get, Set, Params, Args)                              \
    Tween Name(TweenManager& tweens, Transform& transform, const glm::vec3& amount,   \
               float duration, Params) {                                              \
        auto [g, s] = Through(transform, Get, Set);                                   \
        return tweens.Kind(std::move(g), std::move(s), amount, duration, Args)        \
            .SetTarget(Handle<Transform>(transform));                                 \
    }
// The parameter lists are macros because a comma written directly in the call would split the
// argument. A name such as PUNCH_PARAMS passes as one argument and only expands to its list
// afterwards. The parameter and argument macros of a kind must list the same names in the same
// order.
#define PUNCH_PARAMS int vibrato, float elasticity
#define PUNCH_ARGS vibrato, elasticity
#define SHAKE_PARAMS int vibrato, float randomness, bool fadeOut
#define SHAKE_ARGS vibrato, randomness, fadeOut

// These work on local values, so an offset is applied in the parent's space and the object keeps
// following its parent while it shakes.
OFFSET_TWEEN(DoPunchPosition, Punch, kLocalPosition, kSetLocalPosition, PUNCH_PARAMS, PUNCH_ARGS)
OFFSET_TWEEN(DoPunchRotation, Punch, kLocalEuler, kSetLocalEuler, PUNCH_PARAMS, PUNCH_ARGS)
OFFSET_TWEEN(DoPunchScale, Punch, kLocalScale, kSetLocalScale, PUNCH_PARAMS, PUNCH_ARGS)
OFFSET_TWEEN(DoShakePosition, Shake, kLocalPosition, kSetLocalPosition, SHAKE_PARAMS, SHAKE_ARGS)
OFFSET_TWEEN(DoShakeRotation, Shake, kLocalEuler, kSetLocalEuler, SHAKE_PARAMS, SHAKE_ARGS)
OFFSET_TWEEN(DoShakeScale, Shake, kLocalScale, kSetLocalScale, SHAKE_PARAMS, SHAKE_ARGS)

#undef OFFSET_TWEEN
#undef PUNCH_PARAMS
#undef PUNCH_ARGS
#undef SHAKE_PARAMS
#undef SHAKE_ARGS

Tween DoShakeCameraPosition(TweenManager& tweens, Component& camera, const glm::vec3& strength, float duration,
                            int vibrato, float randomness, bool fadeOut) {
    // The shake moves the transform of the component, while the last SetTarget names the component
    // itself, so code that looks tweens up by target should use the camera and not its transform.
    return DoShakePosition(tweens, camera.GetTransform(), strength, duration, vibrato, randomness, fadeOut)
        .SetTarget(Handle<Component>(camera));
}

// Any component will do as `camera`, since only its transform is used; the shake runs on the local
// Euler angles.
Tween DoShakeCameraRotation(TweenManager& tweens, Component& camera, const glm::vec3& strength, float duration,
                            int vibrato, float randomness, bool fadeOut) {
    return DoShakeRotation(tweens, camera.GetTransform(), strength, duration, vibrato, randomness, fadeOut)
        .SetTarget(Handle<Component>(camera));
}

}  // namespace engine::tween
