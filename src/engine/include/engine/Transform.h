// The position, rotation and scale of a scene object and its place in the hierarchy (parent and
// ordered children). Angles are degrees; Euler angles apply z, then x, then y; +z is forward,
// +y up, +x right. A subtype (the UI rectangle transform) may take its place on an object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"

namespace engine {

template <class T>
class FieldList;
class Transform;

// A transform's children in order. Destroying a parent takes its children out from the front,
// one after the other in order, and a panel may hold a great many: taking the first out moves
// where the list starts instead of shifting all the others down, so that costs the same per child
// at any sibling count.
class ChildList {
public:
    using const_iterator = std::vector<Transform*>::const_iterator;
    using const_reverse_iterator = std::vector<Transform*>::const_reverse_iterator;

    const_iterator begin() const { return items_.begin() + static_cast<std::ptrdiff_t>(head_); }
    const_iterator end() const { return items_.end(); }
    const_reverse_iterator rbegin() const { return items_.rbegin(); }
    const_reverse_iterator rend() const { return items_.rend() - static_cast<std::ptrdiff_t>(head_); }
    size_t size() const { return items_.size() - head_; }
    bool empty() const { return size() == 0; }
    Transform* operator[](size_t index) const { return items_[head_ + index]; }

    void push_back(Transform* child) { items_.push_back(child); }
    void insert(size_t index, Transform* child) {
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(head_ + index), child);
    }
    void erase(const_iterator at);
    void replace(const_iterator at, Transform* child) { items_[static_cast<size_t>(at - items_.begin())] = child; }
    void clear() {
        items_.clear();
        head_ = 0;
    }
    void reserve(size_t count) { items_.reserve(head_ + count); }

private:
    std::vector<Transform*> items_;
    size_t head_ = 0;  // the entries before it have been taken out
};

class Transform : public Component {
public:
    bool TicksEachFrame() const override { return false; }

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    // Re-parents under `parent` (null: becomes a root of its scene). With `worldPositionStays`
    // the world pose is kept, else the local one. Parenting under itself or a descendant is
    // refused with a logged error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;
    size_t ChildCount() const { return children_.size(); }
    // Room for `count` children in all, for a transform that children are known to move to later.
    void ReserveChildren(size_t count) { children_.reserve(count); }
    // The child at `index`, or null outside the children.
    Transform* GetChild(size_t index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a descendant by a '/'-separated path of names; empty names in
    // the path are skipped.
    Transform* Find(std::string_view path) const;
    // The first descendant with the name, depth first in child order (not this transform).
    Transform* FindDeep(std::string_view name) const;

    // Local pose.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    // Setting what is already set changes nothing below, so it leaves the kept world values be.
    void SetLocalPosition(const glm::vec3& position) {
        if (position == localPosition_) return;
        localPosition_ = position;
        MarkWorldDirty();
    }
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale) {
        if (scale == localScale_) return;
        localScale_ = scale;
        MarkWorldDirty();
    }

    // World pose.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    // The world scale as far as a scale can express it (exact without rotated non-uniform parents).
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    // Turns the transform so that its forward axis points along `direction` (zero is ignored).
    void SetForward(const glm::vec3& direction);
    // Turns the forward axis toward the world point, with `worldUp` as the hint for up.
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});
    void LookAt(const Transform& target, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});
    // Rotates by Euler angles in local (self) space or in world space.
    void Rotate(const glm::vec3& degrees, bool worldSpace = false);
    void Translate(const glm::vec3& offset, bool worldSpace = false);

    // Both are kept between calls and made again only after this transform or one above it moved
    // or changed parent: ray casts and layout read them for every target, many times a frame.
    const glm::mat4& LocalToWorldMatrix() const;
    const glm::mat4& WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    // Directions are rotated only; vectors are scaled and rotated.
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    glm::vec3 TransformVector(const glm::vec3& vector) const;
    glm::vec3 InverseTransformVector(const glm::vec3& vector) const;

    // Moves whenever where this transform sits on screen may have changed (it, one above it, or a
    // UI rectangle's shape) since the matrix was last read. A reader that derives something from
    // the matrix reads this after it, keeps both, and knows the derived value is still good while
    // this has not moved: ray casts keep each target's screen box that way.
    uint32_t ShapeVersion() const { return shapeVersion_; }
    // Moves whenever the shape version of any UI rectangle moves, so a reader holding values
    // derived from many rectangles can tell with one look that none of them is stale.
    static uint64_t UiShapeVersion() { return uiShapeVersion_; }

    // The authored fields of templates: "localPosition", "localRotation" ([x, y, z, w]) and
    // "localScale"; templates may give "localEulerAngles" in place of the rotation.
    static void DeclareFields(FieldList<Transform>& fields);

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    // Euler angles of a rotation, each in [0, 360).
    static glm::vec3 QuatToEuler(const glm::quat& rotation);
    // A rotation whose forward is `forward` and whose up is as close to `up` as it can be.
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0.0f, 1.0f, 0.0f});

protected:
    // For subtypes: called once a new parent is accepted, before anything of the pose changes.
    virtual void OnParentChanging() {}
    // For subtypes: called after the parent has changed.
    virtual void OnParentChanged() {}
    // For subtypes whose own state shapes what the matrix places (a UI rectangle).
    void BumpShapeVersion() const {
        ++shapeVersion_;
        if (isUiRect_) ++uiShapeVersion_;
    }
private:
    friend class SceneObject;
    friend class Engine;
    void AdoptHierarchyOf(Transform& previous);
    void DetachFromParent();
    // Whether `parent` (null: the scene) places its children with no turn and no scale at all.
    static bool PlacesUnturnedUnscaled(const Transform* parent);
    // A stale transform has only stale ones below it (a child is made after its parent, and a
    // read refreshes the ancestors first), so the walk stops at the first whose matrix and
    // rotation are both stale already.
    void MarkWorldDirty() {
        if (worldDirty_ && rotationDirty_) return;
        worldDirty_ = true;
        rotationDirty_ = true;
        inverseDirty_ = true;
        BumpShapeVersion();
        if (poseWatched_) TellPoseWatch();
        for (Transform* child : children_) child->MarkWorldDirty();
    }
    // Out of line: only the transforms of watched static objects get here.
    void TellPoseWatch();

    Transform* parent_ = nullptr;
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 localToWorld_{1.0f};
    mutable glm::mat4 worldToLocal_{1.0f};
    // The world rotation is kept apart from the matrix: read from a scaled matrix it would need a
    // decomposition, and effects and cameras read it far more often than the hierarchy changes.
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // Made with the matrix: no turn and a scale of exactly 1 here and all the way up, so the
    // world rotation is the identity and the world scale is 1 without walking up for either.
    mutable bool unturnedUnscaled_ = false;
    // From here to the end, what a move reads and writes (MarkWorldDirty and its callers), last,
    // so that a UI rectangle's own placement follows on in the same cache line: a widget moved
    // every frame then costs one or two lines instead of three or four spread over the object.
    // Set by the object while a watcher keeps a copy of where it is (see SceneObject::SetWatched).
    // The walk above stops at a transform already stale, so a watcher hears of a move once until
    // it reads the world rotation again; a watcher that has not read it is still to catch up.
    bool poseWatched_ = false;
    ChildList children_;
    mutable uint32_t shapeVersion_ = 0;
    mutable bool worldDirty_ = true;
    mutable bool rotationDirty_ = true;
    mutable bool inverseDirty_ = true;

protected:
    // Set by the UI rectangle: its moves count in the UI version.
    bool isUiRect_ = false;

private:
    glm::vec3 localPosition_{0.0f};
    static inline uint64_t uiShapeVersion_ = 0;
};

}  // namespace engine
