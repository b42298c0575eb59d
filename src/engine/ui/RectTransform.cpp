#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/FieldList.h"
#include "engine/SceneObject.h"
#include "engine/physics/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {
namespace {

const RectTransform* AsRect(const Transform* t) { return ComponentCast<const RectTransform>(t); }

// Working lists shared by every call on the main thread, kept with their room: each call works
// above the entries of the calls around it and gives them back before it returns, so a steady
// layout or bounds pass makes nothing on the heap.
std::vector<std::pair<RectTransform*, Rect>>& SettleList() {
    static std::vector<std::pair<RectTransform*, Rect>> list;
    return list;
}

std::vector<const Transform*>& WalkList() {
    static std::vector<const Transform*> list;
    return list;
}

void ForEachUI(SceneObject& object, void (UIBehaviour::*hook)()) {
    object.ForEachComponent([hook](Component* c) {
        if (auto* b = ComponentCast<UIBehaviour>(c)) (b->*hook)();
    });
}

}  // namespace

void RectTransform::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<RectTransform, Transform>("RectTransform");
        return true;
    }();
    (void)registered;
}

void RectTransform::DeclareFields(FieldList<RectTransform>& fields) {
    fields.Add<glm::vec2>("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Add<glm::vec2>("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Add<glm::vec2>("pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Add<glm::vec2>("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
        .Add<glm::vec2>("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
}

void RectTransform::RefreshRect() const {
    const Rect parent = ParentRect();
    const glm::vec2 size = (anchorMax_ - anchorMin_) * parent.Size() + sizeDelta_;
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    rectDirty_ = false;
}

void RectTransform::MarkRectDirty(bool force) const {
    if (rectDirty_ && !force) return;
    rectDirty_ = true;
    BumpShapeVersion();
    for (size_t i = 0; i < ChildCount(); ++i) {
        if (const RectTransform* child = AsRect(GetChild(i))) child->MarkRectDirty();
    }
}

void RectTransform::TakeOverLocal() const {
    const glm::vec2 local(LocalPosition());
    anchoredPosition_ = local - AnchorReference();
    appliedLocal_ = local;
    synced_ = true;
}

template <class Change>
void RectTransform::Reshape(const Change& change) {
    SyncFromLocal();
    const Rect before = GetRect();
    change();
    MarkRectDirty();
    Settle(before);
}

void RectTransform::Settle(const Rect& before) {
    // The children's rectangles as they were, taken before this one moves its local position.
    // The notices and the children's own settling below use the list above these entries, and
    // may make it move, so the entries are read by index.
    auto& children = SettleList();
    const size_t first = children.size();
    for (size_t i = 0; i < ChildCount(); ++i) {
        if (auto* child = ComponentCast<RectTransform>(GetChild(i))) {
            child->SyncFromLocalWithin(before);
            children.emplace_back(child, child->RectWithin(before));
        }
    }
    const size_t end = children.size();
    ApplyToLocal();
    const Rect after = GetRect();
    if (after.Size() != before.Size()) NotifyDimensions();
    if (after != before) {
        for (size_t i = first; i < end; ++i) {
            const auto [child, old] = children[i];
            child->ApplyToLocal();
            child->Settle(old);
        }
    }
    children.resize(first);
}

Rect RectTransform::RectWithin(const Rect& parent) const {
    const glm::vec2 size = (anchorMax_ - anchorMin_) * parent.Size() + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::TakeOverLocalWithin(const Rect& parent) const {
    const glm::vec2 local(LocalPosition());
    anchoredPosition_ = local - AnchorReferenceWithin(parent);
    appliedLocal_ = local;
    synced_ = true;
}

void RectTransform::NotifyDimensions() { ForEachUI(GetSceneObject(), &UIBehaviour::OnRectTransformDimensionsChange); }

void RectTransform::SetAnchorMin(const glm::vec2& v) { Reshape([&] { anchorMin_ = v; }); }
void RectTransform::SetAnchorMax(const glm::vec2& v) { Reshape([&] { anchorMax_ = v; }); }
void RectTransform::SetSizeDelta(const glm::vec2& v) { Reshape([&] { sizeDelta_ = v; }); }

void RectTransform::StretchOverParent() {
    SetAnchorMin(glm::vec2(0.0f));
    SetAnchorMax(glm::vec2(1.0f));
    SetSizeDelta(glm::vec2(0.0f));
    SetAnchoredPosition(glm::vec2(0.0f));
    SetLocalScale(glm::vec3(1.0f));
}

void RectTransform::SetPivot(const glm::vec2& v) { Reshape([&] { pivot_ = v; }); }

glm::vec3 RectTransform::AnchoredPosition3D() const {
    const glm::vec2 xy = AnchoredPosition();
    return {xy.x, xy.y, LocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const glm::vec3& v) {
    SetLocalPosition({LocalPosition().x, LocalPosition().y, v.z});
    SetAnchoredPosition({v.x, v.y});
}

glm::vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

void RectTransform::SetOffsetMin(const glm::vec2& v) {
    const glm::vec2 offset = v - OffsetMin();
    Reshape([&] {
        sizeDelta_ -= offset;
        anchoredPosition_ += offset * (glm::vec2(1.0f) - pivot_);
    });
}

void RectTransform::SetOffsetMax(const glm::vec2& v) {
    const glm::vec2 offset = v - OffsetMax();
    Reshape([&] {
        sizeDelta_ += offset;
        anchoredPosition_ += offset * pivot_;
    });
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis != 0 && axis != 1) return;
    const Rect parent = ParentRect();
    Reshape([&] { sizeDelta_[axis] = size - parent.Size()[axis] * (anchorMax_[axis] - anchorMin_[axis]); });
}

void RectTransform::ReshapeFromTopLeft(int axis, float inset, float size) {
    if (anchorMin_ != kTopLeft) SetAnchorMin(kTopLeft);
    if (anchorMax_ != kTopLeft) SetAnchorMax(kTopLeft);
    if (size >= 0.0f) {
        glm::vec2 delta = sizeDelta_;
        if (delta[axis] != size) {
            delta[axis] = size;
            SetSizeDelta(delta);
        }
    } else {
        size = sizeDelta_[axis];
    }
    glm::vec2 anchored = AnchoredPosition();
    const float along = axis == 0 ? inset + size * pivot_.x : -inset - size * (1.0f - pivot_.y);
    if (anchored[axis] != along) {
        anchored[axis] = along;
        SetAnchoredPosition(anchored);
    }
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = GetRect();
    return {glm::vec3(r.x, r.y, 0.0f), glm::vec3(r.x, r.y + r.height, 0.0f),
            glm::vec3(r.x + r.width, r.y + r.height, 0.0f), glm::vec3(r.x + r.width, r.y, 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    std::array<glm::vec3, 4> corners = GetLocalCorners();
    const glm::mat4 m = LocalToWorldMatrix();
    for (glm::vec3& c : corners) c = glm::vec3(m * glm::vec4(c, 1.0f));
    return corners;
}

void RectTransform::DriveAsRoot(const glm::vec2& size, const glm::vec3& position, const glm::vec3& scale) {
    Reshape([&] {
        anchorMin_ = anchorMax_ = glm::vec2(0.5f);
        sizeDelta_ = size;
    });
    SetPosition(position);
    SetLocalScale(scale);
    synced_ = false;
}

void RectTransform::OnParentChanging() {
    // The move rewrites the local position (and with it the anchored one) before any component
    // hears of it; a canvas that is about to stand as a root must keep the rectangle it had here.
    if (Canvas* canvas = GetSceneObject().GetComponent<Canvas>()) canvas->NoteRectBeforeMove(*this);
}

void RectTransform::OnParentChanged() {
    // The local position was recomputed for the new parent; the anchored position follows it.
    synced_ = false;
    MarkRectDirty();
    if (auto* old = ComponentCast<RectTransform>(lastParent_)) ForEachUI(old->GetSceneObject(), &UIBehaviour::OnTransformChildrenChanged);
    lastParent_ = Parent();
    if (auto* now = ComponentCast<RectTransform>(Parent())) ForEachUI(now->GetSceneObject(), &UIBehaviour::OnTransformChildrenChanged);
    ForEachUI(GetSceneObject(), &UIBehaviour::OnTransformParentChanged);
    // A canvas below that stood as a root while this tree had no canvas above takes its own
    // rectangle back now that it may be nested. Only a holding canvas below some parent can be
    // below a moved object; one at the top of its hierarchy hears its own moves.
    if (Canvas::AnyHoldsAuthoredRectBelowAParent()) {
        for (Canvas* canvas : GetSceneObject().GetComponentsInChildren<Canvas>(true)) {
            if (&canvas->GetSceneObject() != &GetSceneObject()) canvas->Refresh();
        }
    }
}

void RectTransform::AnnounceToParent() {
    // Rectangles below were measured against the plain transform this one replaced.
    MarkRectDirty(true);
    lastParent_ = Parent();
    if (auto* parent = ComponentCast<RectTransform>(Parent())) ForEachUI(parent->GetSceneObject(), &UIBehaviour::OnTransformChildrenChanged);
}

// ---- screen points ------------------------------------------------------------------------------

namespace RectTransformUtility {

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const glm::vec2& screenPoint, const Camera* camera,
                                        glm::vec3& worldPoint) {
    glm::vec3 origin(screenPoint, -1000.0f);
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    if (camera != nullptr) {
        const SystemInfo& screen = camera->GetEngine().GetSystemInfo();
        const glm::vec2 viewport(screenPoint.x / static_cast<float>(std::max(1, screen.screenWidth)),
                                 screenPoint.y / static_cast<float>(std::max(1, screen.screenHeight)));
        const Ray ray = camera->ViewportPointToRay(viewport);
        origin = ray.origin;
        direction = ray.direction;
    }
    const glm::vec3 normal = rect.TransformDirection({0.0f, 0.0f, 1.0f});
    const glm::vec3 planePoint = rect.Position();
    const float denom = glm::dot(normal, direction);
    if (std::fabs(denom) < 1e-6f) return false;
    const float t = glm::dot(planePoint - origin, normal) / denom;
    worldPoint = origin + direction * t;
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const glm::vec2& screenPoint, const Camera* camera,
                                        glm::vec2& localPoint) {
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    const glm::vec3 scale = rect.LossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    localPoint = glm::vec2(rect.InverseTransformPoint(world));
    return true;
}

OverlayBox OverlayScreenBox(const RectTransform& rect) {
    // Only the corners' x and y matter there; this runs for every target of every pointer event
    // whose box is not kept, so the full 4x4 products are left out.
    const glm::mat4& m = rect.LocalToWorldMatrix();
    const Rect r = rect.GetRect();
    const glm::vec2 origin = glm::vec2(m[3]) + glm::vec2(m[0]) * r.x + glm::vec2(m[1]) * r.y;
    const glm::vec2 across = glm::vec2(m[0]) * r.width;
    const glm::vec2 up = glm::vec2(m[1]) * r.height;
    OverlayBox box;
    if (across.y != 0.0f || up.x != 0.0f) {
        box.kind = OverlayBox::Kind::Turned;
        return box;
    }
    // A rectangle scaled to nothing has no area to hit.
    if (std::fabs(2.0f * across.x * up.y) <= 1e-9f) return box;
    const float x1 = origin.x + across.x;
    const float y1 = origin.y + up.y;
    box.kind = OverlayBox::Kind::Upright;
    box.minX = std::min(origin.x, x1);
    box.maxX = std::max(origin.x, x1);
    box.minY = std::min(origin.y, y1);
    box.maxY = std::max(origin.y, y1);
    return box;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const glm::vec2& screenPoint, const Camera* camera) {
    if (camera == nullptr) {
        // Overlay: world space is the screen, so the corners' quad on the screen plane decides.
        const OverlayBox box = OverlayScreenBox(rect);
        if (box.kind == OverlayBox::Kind::Empty) return false;
        if (box.kind == OverlayBox::Kind::Upright) return box.Contains(screenPoint);
        // Turned: the point must lie on the same side of all four edges.
        const glm::mat4& m = rect.LocalToWorldMatrix();
        const Rect r = rect.GetRect();
        const glm::vec2 origin = glm::vec2(m[3]) + glm::vec2(m[0]) * r.x + glm::vec2(m[1]) * r.y;
        const glm::vec2 across = glm::vec2(m[0]) * r.width;
        const glm::vec2 up = glm::vec2(m[1]) * r.height;
        const glm::vec2 corners[4] = {origin, origin + up, origin + up + across, origin + across};
        float area = 0.0f;
        bool inside = true;
        float sign = 0.0f;
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 a = corners[i];
            const glm::vec2 b = corners[(i + 1) % 4];
            const float cross = (b.x - a.x) * (screenPoint.y - a.y) - (b.y - a.y) * (screenPoint.x - a.x);
            area += a.x * b.y - b.x * a.y;
            if (cross != 0.0f) {
                if (sign == 0.0f) sign = cross;
                else if ((cross > 0.0f) != (sign > 0.0f)) inside = false;
            }
        }
        if (std::fabs(area) <= 1e-9f) return false;
        // A rectangle turned away from the screen still stands in the plane; depth is not asked.
        return inside;
    }
    const auto corners = rect.GetWorldCorners();
    const glm::vec3 edgeA = corners[1] - corners[0];
    const glm::vec3 edgeB = corners[3] - corners[0];
    if (glm::length(glm::cross(edgeA, edgeB)) <= 1e-9f) return false;
    glm::vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect.GetRect().Contains(local);
}

glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world) {
    if (camera == nullptr) return glm::vec2(world);
    const SystemInfo& screen = camera->GetEngine().GetSystemInfo();
    const glm::vec3 local = camera->GetTransform().InverseTransformPoint(world);
    if (local.z <= 1e-6f) return glm::vec2(std::numeric_limits<float>::quiet_NaN());
    const float halfHeight = std::tan(glm::radians(camera->FieldOfView()) * 0.5f);
    const float vx = (local.x / local.z) / (halfHeight * camera->Aspect()) * 0.5f + 0.5f;
    const float vy = (local.y / local.z) / halfHeight * 0.5f + 0.5f;
    return {vx * static_cast<float>(screen.screenWidth), vy * static_cast<float>(screen.screenHeight)};
}

}  // namespace RectTransformUtility

Rect CalculateRelativeRectTransformBounds(const Transform& root, const Transform& child) {
    glm::vec3 min(std::numeric_limits<float>::max());
    glm::vec3 max(std::numeric_limits<float>::lowest());
    bool any = false;
    const glm::mat4 toRoot = root.WorldToLocalMatrix();
    auto& stack = WalkList();
    const size_t bottom = stack.size();
    stack.push_back(&child);
    while (stack.size() > bottom) {
        const Transform* t = stack.back();
        stack.pop_back();
        if (const RectTransform* r = AsRect(t)) {
            for (const glm::vec3& c : r->GetWorldCorners()) {
                const glm::vec3 p(toRoot * glm::vec4(c, 1.0f));
                min = glm::min(min, p);
                max = glm::max(max, p);
                any = true;
            }
        }
        for (size_t i = 0; i < t->ChildCount(); ++i) stack.push_back(t->GetChild(i));
    }
    if (!any) return {};
    return Rect::MinMax(glm::vec2(min), glm::vec2(max));
}

}  // namespace engine::ui
