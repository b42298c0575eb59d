/*
 * Keeps a tree of local poses and derives world poses from them on demand. Changes to the local
 * pose or to the parent call MarkWorldDirty; the getters later rebuild the cached matrix, its
 * inverse and the world rotation, asking up through parent_. World-space setters go the other way
 * and turn the wanted pose into a local one through the parent. Links are held on both sides, in
 * parent_ and in the parent's children_, while a transform without a parent may be listed as a
 * root of its scene, so every change of parent has to keep these in step.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/FieldList.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace engine {
namespace {

constexpr float kDegrees = 57.29577951308232f;

// Brings an angle into 0 up to but not including 360: -90 becomes 270. Values within 1e-4 below
// 360 become 0, so a tiny negative angle from rounding does not read as almost a full turn.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

// Exactly the identity: turning by it changes no component's value, so the turn can be skipped.
bool IsIdentity(const glm::quat& q) { return q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f; }

glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 out;
    // An axis scaled to almost nothing cannot be divided out; it gives 0 instead of infinity or
    // NaN.
    for (int i = 0; i < 3; ++i) out[i] = std::fabs(b[i]) > 1e-12f ? a[i] / b[i] : 0.0f;
    return out;
}

}  // namespace

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = degrees / kDegrees;
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost turn acts first: Z, then X, then Y. QuatToEuler takes the matrix apart in this
    // same order, so the two must change together.
    return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; m[column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // In this order m[2][1] is -sin(x). Rounding can push it slightly past 1, where asin would
    // return NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // The limit lies at about 89.7 degrees of x. Beyond it, both arguments of each atan2 here come
    // close to zero and their ratio is mostly noise.
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: y and z turn about the same axis; put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(x * kDegrees), Wrap360(y * kDegrees), Wrap360(z * kDegrees)};
}

glm::quat Transform::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float length = glm::length(forward);
    // A forward without length gives no direction, so the result is the identity.
    if (length < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 z = forward / length;
    glm::vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Up is parallel to forward: any right axis perpendicular to forward will do.
        x = glm::cross(std::fabs(z.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0), z);
    }
    x = glm::normalize(x);
    // Recomputed from z and x, so an up that is not square to forward is corrected while forward
    // is kept. The order z, x keeps the basis right-handed, as quat_cast needs: forward (0,0,1)
    // with up (0,1,0) gives x (1,0,0), y (0,1,0), the identity.
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

// ---- hierarchy --------------------------------------------------------------------------------

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    // A loop in the tree would make every walk up parent_ endless.
    if (parent == this || (parent != nullptr && parent->IsChildOf(*this))) {
        Log::Error("Cannot make scene object '" + GetSceneObject().Name() + "' a child of itself or of its own descendant");
        return;
    }
    if (parent != nullptr && &parent->GetSceneObject().GetEngine() != &GetSceneObject().GetEngine()) {
        Log::Error("Cannot parent scene objects of two different engines");
        return;
    }
    // Called while the old links still stand; OnParentChanged follows once the new ones are in
    // place.
    OnParentChanging();
    // The world pose is needed only to keep it; each part walks up to the root. Between two
    // parents that neither turn nor scale, a unit local rotation and the local scale are the
    // world ones on both sides, so only the position has to be carried over.
    const bool keepTurnAndScale = worldPositionStays && glm::dot(localRotation_, localRotation_) == 1.0f &&
                                  PlacesUnturnedUnscaled(parent_) && PlacesUnturnedUnscaled(parent);
    const bool carryTurnAndScale = worldPositionStays && !keepTurnAndScale;
    // World values must be read before parent_ changes, because afterwards the same calls would
    // answer for the new parent.
    const glm::vec3 worldPosition = worldPositionStays ? Position() : glm::vec3(0.0f);
    const glm::quat worldRotation = carryTurnAndScale ? Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 worldScale = carryTurnAndScale ? LossyScale() : glm::vec3(1.0f);
    SceneObject& self = GetSceneObject();
    const bool wasActive = self.ActiveInHierarchy();
    // Only a move to the root needs the scene, which is found by walking up.
    Scene* scene = parent == nullptr ? self.GetScene() : nullptr;

    if (parent_ == nullptr) {
        if (self.scene_ != nullptr) self.scene_->RemoveRoot(&self);
        // The scene pointer is set on roots only; a transform below a parent has it cleared here.
        self.scene_ = nullptr;
    } else {
        DetachFromParent();
    }
    parent_ = parent;
    MarkWorldDirty();
    if (parent != nullptr) {
        parent->children_.push_back(this);
    } else {
        // The scene was looked up before detaching: once parent_ is null, the walk up would no
        // longer reach the old root.
        self.scene_ = scene;
        if (scene != nullptr) scene->AddRoot(&self);
    }

    // Needs the new parent_ in place, since SetPosition converts through it. When the world
    // position does not stay, the local pose is kept as it is and the object moves along with its
    // new parent.
    if (worldPositionStays) SetPosition(worldPosition);
    if (carryTurnAndScale) {
        SetRotation(worldRotation);
        // Divided axis by axis, the reverse of LossyScale: a world scale of 6 under a parent of 3
        // becomes a local scale of 2.
        SetLocalScale(parent_ != nullptr ? SafeDivide(worldScale, parent_->LossyScale()) : worldScale);
    }
    self.RefreshActiveInHierarchy();
    SceneObject::HierarchyChanged();
    OnParentChanged();
    const bool nowActive = self.ActiveInHierarchy();
    // Comes last, when links, pose and active flag agree, and only if the move really switched the
    // object on or off.
    if (wasActive != nowActive) self.OnHierarchyActivationChanged(nowActive);
}

// LocalToWorldMatrix is called for its side effect: unturnedUnscaled_ is refreshed only there and
// may be stale before. No parent counts as unturned and unscaled.
bool Transform::PlacesUnturnedUnscaled(const Transform* parent) {
    if (parent == nullptr) return true;
    (void)parent->LocalToWorldMatrix();
    return parent->unturnedUnscaled_;
}

void Transform::DetachFromParent() {
    if (parent_ == nullptr) return;
    // A child is listed once; pools take back the child they parked last, so the search starts
    // from the end.
    auto& siblings = parent_->children_;
    if (!siblings.empty() && siblings[0] == this) {
        siblings.erase(siblings.begin());  // a child of a parent being destroyed
    } else {
        const auto it = std::find(siblings.rbegin(), siblings.rend(), this);
        // base() of a reverse iterator points one past the element found, hence the step by next
        // before converting.
        if (it != siblings.rend()) siblings.erase(std::next(it).base());
    }
    parent_ = nullptr;
    MarkWorldDirty();
    SceneObject::HierarchyChanged();
}

// Puts this transform in the place of previous: same local pose, same slot among the siblings,
// same children. Any parent or children this one already had are overwritten without being
// unlinked, so it should not be in a tree yet. Afterwards previous has neither parent nor
// children.
void Transform::AdoptHierarchyOf(Transform& previous) {
    localPosition_ = previous.localPosition_;
    localRotation_ = previous.localRotation_;
    localScale_ = previous.localScale_;
    parent_ = previous.parent_;
    if (parent_ != nullptr) {
        // A child is listed once, and a replaced transform is most often the child just added (a
        // template swaps in the rectangle of the child it has just made): the search starts from the
        // end and stops at it, so filling a long list stays linear.
        auto& siblings = parent_->children_;
        const auto it = std::find(siblings.rbegin(), siblings.rend(), &previous);
        if (it != siblings.rend()) siblings.replace(std::next(it).base(), this);
    }
    children_ = std::move(previous.children_);
    // The children still point at previous, and their world poses would otherwise be worked out
    // through it.
    for (Transform* child : children_) child->parent_ = this;
    previous.parent_ = nullptr;
    previous.children_.clear();
    poseWatched_ = previous.poseWatched_;
    previous.poseWatched_ = false;
    worldDirty_ = false;
    MarkWorldDirty();
    previous.MarkWorldDirty();
}

void Transform::TellPoseWatch() { GetSceneObject().TellWatch(); }

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

// The walk starts at this transform itself, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Taking out the first entry only moves head_ forward, which makes emptying a list from the front
// cheap. With 10 items, the sixth such erase finds 12 > 10, drops the six dead entries and moves
// the remaining four. Erasing elsewhere closes the gap at once.
void ChildList::erase(const_iterator at) {
    if (at != begin()) {
        items_.erase(at);
        return;
    }
    ++head_;
    // The taken-out entries go once they are half the list, so each costs one move at most.
    if (head_ == items_.size()) {
        clear();
    } else if (head_ * 2 > items_.size()) {
        items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
}

Transform* Transform::GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }

int Transform::SiblingIndex() const {
    if (parent_ == nullptr) {
        const Scene* scene = GetSceneObject().scene_;
        if (scene == nullptr) return 0;
        const auto& roots = scene->RootObjects();
        return static_cast<int>(std::find(roots.begin(), roots.end(), &GetSceneObject()) - roots.begin());
    }
    const auto& siblings = parent_->children_;
    // A transform missing from the list would give the list's size, not -1.
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    // Negative indices mean the first place.
    const size_t target = index < 0 ? 0 : static_cast<size_t>(index);
    if (parent_ == nullptr) {
        if (Scene* scene = GetSceneObject().scene_) scene->MoveRoot(&GetSceneObject(), target);
        return;
    }
    auto& siblings = parent_->children_;
    SceneObject::HierarchyChanged();
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end()) siblings.erase(it);
    // The target counts places after the removal: moving A to 2 in A, B, C, D gives B, C, A, D. An
    // index past the end appends.
    siblings.insert(std::min(target, siblings.size()), this);
}

// For a child, SetSiblingIndex cuts this huge index down to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Goes down one level per name between slashes and takes the first child that matches, without
// backtracking: if two children are named a and only the second holds b, the path a/b finds
// nothing.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view name = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Empty parts are skipped, so a//b and a/b/ lead to the same transform as a/b.
        if (!name.empty()) {
            const Transform* next = nullptr;
            for (const Transform* child : current->children_) {
                if (child->GetSceneObject().Name() == name) {
                    next = child;
                    break;
                }
            }
            if (next == nullptr) return nullptr;
            current = next;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // A path without any name, such as a lone slash, never leaves this transform and counts as not
    // found.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// Searches depth first and leaves out this transform itself. A match deep under an earlier child
// wins over a direct child further down the list.
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->GetSceneObject().Name() == name) return child;
        if (Transform* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

// ---- pose -------------------------------------------------------------------------------------

void Transform::SetLocalRotation(const glm::quat& rotation) {
    // A square length of exactly 1 has a root of exactly 1: dividing by it would change nothing.
    const float squared = glm::dot(rotation, rotation);
    const float length = squared == 1.0f ? 1.0f : std::sqrt(squared);
    // A quaternion of almost no length cannot be scaled to unit length and becomes the identity.
    const glm::quat unit = length == 1.0f ? rotation : length > 1e-12f ? rotation / length : glm::quat(1, 0, 0, 0);
    // Setting the rotation it already has leaves the caches valid for the whole subtree.
    if (unit == localRotation_) return;
    localRotation_ = unit;
    MarkWorldDirty();
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (worldDirty_) {
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                                glm::scale(glm::mat4(1.0f), localScale_);
        // Scale acts first, then rotation, then translation: local position 5 and scale 2 take x =
        // 1 to 7. Asking the parent for its matrix also refreshes the parent flag read in the next
        // statement.
        localToWorld_ = parent_ != nullptr ? parent_->LocalToWorldMatrix() * local : local;
        unturnedUnscaled_ = (parent_ == nullptr || parent_->unturnedUnscaled_) && IsIdentity(localRotation_) &&
                            localScale_ == glm::vec3(1.0f);
        worldDirty_ = false;
        // The inverse costs more and is not always wanted, so it is only marked stale until
        // WorldToLocalMatrix needs it.
        inverseDirty_ = true;
    }
    return localToWorld_;
}

const glm::mat4& Transform::WorldToLocalMatrix() const {
    // Must come before the test below, because a rebuild is what sets inverseDirty_.
    const glm::mat4& world = LocalToWorldMatrix();
    if (inverseDirty_) {
        worldToLocal_ = glm::inverse(world);
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

glm::vec3 Transform::Position() const {
    // Uses the parent's matrix, so reading a position does not make this transform rebuild its
    // own.
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& position) {
    // Under an unturned, unscaled parent at x = 4, a world x of 10 is stored as 6.
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(position) : position;
    MarkWorldDirty();
}

glm::quat Transform::Rotation() const {
    // Built from rotations alone and cached under its own flag, so scale in the chain does not
    // distort it as it would a rotation taken out of the matrix.
    if (rotationDirty_) {
        if (parent_ == nullptr) {
            worldRotation_ = localRotation_;
        } else {
            const glm::quat parentRotation = parent_->Rotation();
            // Under an unturned parent a unit local rotation is the world one as it stands.
            worldRotation_ = IsIdentity(parentRotation) && glm::dot(localRotation_, localRotation_) == 1.0f
                                 ? localRotation_
                                 : glm::normalize(parentRotation * localRotation_);
        }
        rotationDirty_ = false;
    }
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& rotation) {
    if (parent_ == nullptr) {
        SetLocalRotation(rotation);
        return;
    }
    const glm::quat parentRotation = parent_->Rotation();
    // Branched, not selected: the turn back is wanted only under a turned parent.
    if (IsIdentity(parentRotation)) {
        SetLocalRotation(rotation);
        return;
    }
    // World is parent times local, so local is the inverse of the parent times world: under a
    // parent turned 90 degrees about Y, a wanted 120 about Y is stored as 30.
    SetLocalRotation(glm::inverse(parentRotation) * rotation);
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::LossyScale() const {
    // Multiplies the scales up the chain axis by axis and ignores the turns between them, so it is
    // not the exact world stretch of a child turned under an unevenly scaled parent.
    return parent_ != nullptr ? parent_->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::SetForward(const glm::vec3& direction) {
    // Without a direction the rotation is left alone; LookRotation would reset it to the identity.
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(LookRotation(direction, glm::vec3(0, 1, 0)));
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldPoint - Position();
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) { LookAt(target.Position(), worldUp); }

void Transform::Rotate(const glm::vec3& degrees, bool worldSpace) {
    const glm::quat turn = EulerToQuat(degrees);
    if (worldSpace) {
        // A turn multiplied on the left acts about the world axes; on the right, as below, about
        // the transform's own axes.
        SetRotation(turn * Rotation());
    } else {
        SetLocalRotation(localRotation_ * turn);
    }
}

void Transform::Translate(const glm::vec3& offset, bool worldSpace) {
    // The local offset is turned but not scaled: a move by 1 covers one world unit even when the
    // scale is 2.
    SetPosition(Position() + (worldSpace ? offset : TransformDirection(offset)));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    // A fourth component of 1 lets the translation take part; TransformVector passes 0, which
    // keeps turn and scale but drops the translation.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const { return Rotation() * direction; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(Rotation()) * direction;
}

glm::vec3 Transform::TransformVector(const glm::vec3& vector) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(vector, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& vector) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(vector, 0.0f));
}

void Transform::DeclareFields(FieldList<Transform>& fields) {
    fields.Add<glm::vec3>("localPosition", [](const Transform& t) { return t.LocalPosition(); },
                          [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); });
    // Written through the setter, so a stored quaternion that is not of unit length is normalised
    // on loading.
    fields.Add<glm::quat>("localRotation", [](const Transform& t) { return t.LocalRotation(); },
                          [](Transform& t, const glm::quat& q) { t.SetLocalRotation(q); });
    fields.Add<glm::vec3>("localScale", [](const Transform& t) { return t.LocalScale(); },
                          [](Transform& t, const glm::vec3& v) { t.SetLocalScale(v); });
}

}  // namespace engine
