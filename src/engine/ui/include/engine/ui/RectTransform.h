// The transform of every UI object: a rectangle placed against its parent's rectangle by anchors
// (fractions of the parent), a pivot (the fraction of its own rectangle that sits at its
// position), an anchored position (the pivot's offset from the anchor point) and a size delta (how
// much larger than the anchored area it is). The local position follows these; setting the local
// or world position directly moves the anchored position with it.
#pragma once
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include "engine/ComponentCast.h"
#include "engine/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class RectTransform : public Transform {
public:
    RectTransform() { isUiRect_ = true; }
    const glm::vec2& AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(const glm::vec2& v);
    const glm::vec2& AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(const glm::vec2& v);
    const glm::vec2& Pivot() const { return pivot_; }
    // The anchored position stays, so the rectangle moves around its new pivot.
    void SetPivot(const glm::vec2& v);
    glm::vec2 AnchoredPosition() const {
        // Read for every child of every layout pass; most have not been moved by hand since.
        SyncFromLocal();
        return anchoredPosition_;
    }
    // Inline with what it calls: layout groups set it on every child they move. A local
    // position set by hand since needs no taking over first: the anchored position and the local
    // position it gives are both set here.
    void SetAnchoredPosition(const glm::vec2& v) {
        anchoredPosition_ = v;
        ApplyToLocal();
    }
    // The same with the parent's rectangle as ParentRect() gives it now, for a caller that keeps
    // the parent while the hierarchy stands: moving the rectangle then reads nothing on the way
    // up to its parent.
    void SetAnchoredPositionWithin(const glm::vec2& v, const Rect& parent) {
        anchoredPosition_ = v;
        ApplyToLocalWithin(parent);
    }
    glm::vec3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(const glm::vec3& v);
    const glm::vec2& SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const glm::vec2& v);
    // Laid over the whole parent: anchored to its corners with no offsets of its own, unit scale
    // (how full-screen panels are placed).
    void StretchOverParent();
    // The corners of the rectangle relative to the anchor corners.
    glm::vec2 OffsetMin() const;
    void SetOffsetMin(const glm::vec2& v);
    glm::vec2 OffsetMax() const;
    void SetOffsetMax(const glm::vec2& v);
    // Sets the size along one axis (0 x, 1 y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // What a layout group does to each child it places: hangs the rectangle from the top-left
    // corner of `parent` (the parent's rectangle as it stands), `inset` in from that corner along
    // axis `Axis` and `size` long there (negative keeps the size). It ends as setting both
    // anchors, the size delta and then the anchored position would, each only where it differs;
    // a child that only moves, as most do when one row of a list changes, has its position set
    // straight away, without the reshaping calls and the parent look-up each of those sets makes.
    // Inline in the groups' loops over their children: called there as a function, its
    // arguments and the loop's own values went through memory for every child.
    template <int Axis>
    [[gnu::always_inline]] void PlaceFromTopLeft(float inset, float size, const Rect& parent) {
        static_assert(Axis == 0 || Axis == 1);
        const float kept = Axis == 0 ? sizeDelta_.x : sizeDelta_.y;
        // Or'ed without short cuts: one test for the lot, since most children already hang there
        // at their size.
        const bool reshape = (anchorMin_.x != kTopLeft.x) | (anchorMin_.y != kTopLeft.y) | (anchorMax_.x != kTopLeft.x) |
                             (anchorMax_.y != kTopLeft.y) | ((size >= 0.0f) & (kept != size));
        if (reshape) {
            ReshapeFromTopLeft(Axis, inset, size);
            return;
        }
        SyncFromLocalWithin(parent);
        const float along = Axis == 0 ? inset + kept * pivot_.x : -inset - kept * (1.0f - pivot_.y);
        if ((Axis == 0 ? anchoredPosition_.x : anchoredPosition_.y) == along) return;
        // Made whole before it is stored: writing one half and reading the pair back would stall
        // on every child.
        const glm::vec2 anchored = Axis == 0 ? glm::vec2(along, anchoredPosition_.y) : glm::vec2(anchoredPosition_.x, along);
        anchoredPosition_ = anchored;
        const glm::vec2 xy = AnchorReferenceWithin(parent) + anchored;
        appliedLocal_ = xy;
        SetLocalPosition({xy.x, xy.y, LocalPosition().z});
    }
    void PlaceFromTopLeft(int axis, float inset, float size, const Rect& parent) {
        if (axis == 0) PlaceFromTopLeft<0>(inset, size, parent);
        else PlaceFromTopLeft<1>(inset, size, parent);
    }
    void PlaceFromTopLeft(int axis, float inset, float size) { PlaceFromTopLeft(axis, inset, size, ParentRect()); }

    // The rectangle in local space: its origin is the pivot.
    Rect GetRect() const {
        if (rectDirty_) RefreshRect();
        return rect_;
    }
    // Whether GetRect would first have to make the rectangle again.
    bool RectStale() const { return rectDirty_; }
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetLocalCorners() const;
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // The rectangle of the parent (a zero rectangle for a root that no canvas sizes).
    Rect ParentRect() const {
        if (const RectTransform* parent = ParentAsRect()) return parent->GetRect();
        return {};
    }
    // The parent as a rectangle, or null. Only a rectangle sets the flag, so reading it is the
    // cast, and costs one load where the general cast asks a per-type table: every move of a
    // rectangle asks this of its parent.
    const RectTransform* ParentAsRect() const {
        const Transform* parent = Parent();
        return parent != nullptr && parent->*(&RectTransform::isUiRect_) ? static_cast<const RectTransform*>(parent)
                                                                          : nullptr;
    }

    // Called by a root canvas that gives its object the screen's rectangle.
    void DriveAsRoot(const glm::vec2& size, const glm::vec3& position, const glm::vec3& scale);

    // Tells the parent's UI components that this rectangle has joined it (a transform that
    // became a rectangle in place did not pass through a re-parenting).
    void AnnounceToParent();

    static void DeclareFields(FieldList<RectTransform>& fields);
    static void RegisterType();

protected:
    void OnParentChanging() override;
    void OnParentChanged() override;

private:
    static constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
    glm::vec2 AnchorReference() const { return AnchorReferenceWithin(ParentRect()); }
    glm::vec2 AnchorReferenceWithin(const Rect& parent) const {
        const glm::vec2 min = parent.Min() + anchorMin_ * parent.Size();
        const glm::vec2 max = parent.Min() + anchorMax_ * parent.Size();
        return min + (max - min) * pivot_;
    }
    // PlaceFromTopLeft when an anchor or the size changes: the sets one by one, for the notices
    // each gives.
    void ReshapeFromTopLeft(int axis, float inset, float size);
    void RefreshRect() const;
    // Takes over a local position that someone set directly.
    void SyncFromLocal() const {
        if (!synced_ || glm::vec2(LocalPosition()) != appliedLocal_) TakeOverLocal();
    }
    void TakeOverLocal() const;
    // Puts the local position where the anchors and anchored position say.
    void ApplyToLocal() { ApplyToLocalWithin(ParentRect()); }
    void ApplyToLocalWithin(const Rect& parent) {
        const glm::vec2 xy = AnchorReferenceWithin(parent) + anchoredPosition_;
        // Noted before the move, which then ends the call: marking the transforms below reads
        // neither.
        appliedLocal_ = xy;
        synced_ = true;
        SetLocalPosition({xy.x, xy.y, LocalPosition().z});
    }
    // Runs a change that may resize this rectangle and tells whoever cares.
    template <class Change>
    void Reshape(const Change& change);
    // Puts this rectangle and its subtree in place after it changed from `before`.
    void Settle(const Rect& before);
    Rect RectWithin(const Rect& parent) const;
    void SyncFromLocalWithin(const Rect& parent) const {
        if (!synced_ || glm::vec2(LocalPosition()) != appliedLocal_) TakeOverLocalWithin(parent);
    }
    void TakeOverLocalWithin(const Rect& parent) const;
    void NotifyDimensions();
    // The rectangle is kept between reads (hit tests and layout read it for every widget, and it
    // depends on every rectangle above); a stale one has only stale ones below it, so the walk
    // stops at the first already stale unless `force`d.
    void MarkRectDirty(bool force = false) const;

    // First, right after the transform's local position: what setting the anchored position
    // reads and writes, so that a rectangle moved every frame touches one or two lines.
    mutable glm::vec2 appliedLocal_{0.0f};
    mutable glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    mutable bool synced_ = false;
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    mutable Rect rect_;
    mutable bool rectDirty_ = true;
    Transform* lastParent_ = nullptr;
};

// Screen points and rectangles. A null camera means an overlay canvas: world space is screen pixels.
namespace RectTransformUtility {
// The point where the ray through `screenPoint` meets the rectangle's plane, in its local space;
// false when the ray runs along the plane.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const glm::vec2& screenPoint, const Camera* camera,
                                        glm::vec2& localPoint);
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const glm::vec2& screenPoint, const Camera* camera,
                                        glm::vec3& worldPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, const glm::vec2& screenPoint, const Camera* camera);
// Where the rectangle lies on an overlay canvas, whose world space is the screen: nowhere (scaled
// to nothing), an upright box (edges included), or turned, when only the full test can tell.
struct OverlayBox {
    enum class Kind : uint8_t { Empty, Upright, Turned };
    Kind kind = Kind::Empty;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    bool Contains(const glm::vec2& p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
};
OverlayBox OverlayScreenBox(const RectTransform& rect);
// The world point on screen (pixels).
glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world);
}  // namespace RectTransformUtility

// The bounds of `child`'s rectangle (and its descendants') in `root`'s local space.
Rect CalculateRelativeRectTransformBounds(const Transform& root, const Transform& child);

}  // namespace engine::ui
