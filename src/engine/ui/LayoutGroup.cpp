/*
 * Measures and places child rectangles in rows, columns and grids, and sizes an object to its
 * content or to an aspect ratio. For each axis a group first computes its totals and then places
 * its children from them, so the calculating step must come before the placing step. The
 * horizontal calculation also refreshes the child list that the later steps use. That list, with
 * the layout elements found on the children, is kept between passes and belongs to one hierarchy
 * version; a changed element only marks its entry stale until the next horizontal calculation.
 * Rows and columns also keep the sizes read while calculating, so placing can often reuse them.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentTypeRegistry.h"
#include "engine/FieldList.h"
#include "engine/SceneObject.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/LayoutElement.h"

namespace engine::ui {

void LayoutGroup::SetDirty() {
    if (!IsAlive()) return;
    if (auto* rect = ComponentCast<RectTransform>(&GetTransform())) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

// A single element goes through the same combining functions as several sources do, so a shortcut
// through here gives the same result as the general path.
inline LayoutGroup::Sizes LayoutGroup::ElementSizes(const LayoutElement& e, int axis) {
    LayoutUtility::Combination mins;
    LayoutUtility::Combination preferreds;
    LayoutUtility::Combination flexibles;
    LayoutUtility::AddSizes(e, axis, mins, preferreds, flexibles);
    LayoutGroup::Sizes s;
    LayoutUtility::SizesOf(mins, preferreds, flexibles, s.min, s.preferred, s.flexible);
    return s;
}

LayoutGroup::LayoutGroup() {
    // GatherCandidates and the relisting use clear, which keeps the capacity, so groups up to the
    // typical size do not allocate on each pass.
    candidates_.reserve(kTypicalChildren);
    elements_.reserve(kTypicalChildren);
    // A child often holds two sources: a graphic and a layout element.
    sources_.reserve(2 * kTypicalChildren);
    staleCandidates_.reserve(kTypicalChildren);
    childCandidates_.reserve(kTypicalChildren);
    children_.reserve(kTypicalChildren);
}

// Flattens the active children into shared arrays: each candidate owns a run of elements_ and a
// run of sources_. If the first child has a graphic and a layout element, it owns element 0 and
// sources 0 and 1, and the next child starts at element 1 and source 2. Children that ignore
// layout are listed too, so switching that flag needs no new gathering.
void LayoutGroup::GatherCandidates(const RectTransform& rect) {
    candidates_.clear();
    elements_.clear();
    sources_.clear();
    staleCandidates_.clear();
    const uint64_t version = SceneObject::HierarchyVersion();
    for (size_t i = 0; i < rect.ChildCount(); ++i) {
        auto* child = ComponentCast<RectTransform>(rect.GetChild(i));
        if (child == nullptr || !child->GetSceneObject().ActiveInHierarchy()) continue;
        Candidate c;
        c.rect = child;
        c.firstElement = static_cast<uint32_t>(elements_.size());
        c.firstSource = static_cast<uint32_t>(sources_.size());
        child->GetSceneObject().ForEachComponent([&](Component* component) {
            if (!component->IsEnabledOnActiveObject()) return;
            if (const auto* e = ComponentCast<const LayoutElement>(component)) {
                // The candidate is pushed after this walk, so the current size is the index it
                // will get. ElementChanged uses the index to find the entry without a search.
                e->listedAt_ = static_cast<uint32_t>(candidates_.size());
                e->listedVersion_ = version;
                elements_.push_back(e);
            }
            if (const auto* s = ComponentCast<const LayoutElementSource>(component)) sources_.push_back(s);
        });
        c.elementCount = static_cast<uint32_t>(elements_.size()) - c.firstElement;
        c.sourceCount = static_cast<uint32_t>(sources_.size()) - c.firstSource;
        // True when the layout element is the child's one size source. Its sizes then depend on
        // nothing else on the child, and ElementChanged reports their changes, so they can be kept
        // between passes. The cast makes both pointers refer to the same base before they are
        // compared.
        if (c.sourceCount == 1 && c.elementCount == 1 &&
            static_cast<const LayoutElementSource*>(elements_[c.firstElement]) == sources_[c.firstSource]) {
            c.soleElement = elements_[c.firstElement];
        }
        ReadElements(c);
        candidates_.push_back(c);
    }
    candidatesVersion_ = version;
    candidatesOf_ = &rect;
}

// Reads the ignore flag again and, for a sole element, the sizes on both axes. Returns true only
// when the flag changed, since only that alters the list of children: a minimum width going from
// 50 to 80 updates the sizes and returns false. One ignoring element is enough to leave the child
// out.
bool LayoutGroup::ReadElements(Candidate& c) const {
    bool ignores = false;
    for (uint32_t i = 0; i < c.elementCount; ++i) ignores = ignores || elements_[c.firstElement + i]->IgnoreLayout();
    if (c.soleElement != nullptr) {
        c.sizes[0] = ElementSizes(*c.soleElement, 0);
        c.sizes[1] = ElementSizes(*c.soleElement, 1);
    }
    c.stale = false;
    const bool changed = ignores != c.ignores;
    c.ignores = ignores;
    return changed;
}

// Marks the entry and leaves the reading to the next horizontal calculation, so several changes in
// between cost one read.
void LayoutGroup::ElementChanged(const LayoutElement& element) {
    // Not listed at this version: the children are gathered anew before they are read again.
    if (candidatesVersion_ != SceneObject::HierarchyVersion() || element.listedVersion_ != candidatesVersion_ ||
        element.listedAt_ >= candidates_.size()) {
        return;
    }
    Candidate& c = candidates_[element.listedAt_];
    bool listed = false;
    // The index is a single slot in the element, written by whichever group gathered last, so the
    // element is looked for in this candidate's own run before the entry is marked.
    for (uint32_t i = 0; i < c.elementCount; ++i) listed = listed || elements_[c.firstElement + i] == &element;
    // An entry that is already stale is not queued again, so each index stands in staleCandidates_
    // at most once.
    if (!listed || c.stale) return;
    c.stale = true;
    staleCandidates_.push_back(element.listedAt_);
}

// Brings the child list up to date; the derived groups' calculations walk what it leaves. If
// neither the hierarchy nor an ignore flag changed, the existing list stays as it is.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    auto* rect = ComponentCast<RectTransform>(&GetTransform());
    if (rect == nullptr) {
        children_.clear();
        childCandidates_.clear();
        listed_ = false;
        return;
    }
    // listed_ is false before the first run and after a run without a RectTransform, which forces
    // a new list even if the candidates are still current.
    bool relist = !listed_;
    if (candidatesOf_ != rect || candidatesVersion_ != SceneObject::HierarchyVersion()) {
        GatherCandidates(*rect);
        relist = true;
    } else {
        // ReadElements stands on the left so that each stale entry is refreshed, even after relist
        // has become true.
        for (const uint32_t index : staleCandidates_) relist = ReadElements(candidates_[index]) || relist;
    }
    staleCandidates_.clear();
    if (!relist) return;
    children_.clear();
    childCandidates_.clear();
    for (size_t i = 0; i < candidates_.size(); ++i) {
        if (candidates_[i].ignores) continue;
        children_.push_back(candidates_[i].rect);
        // Maps a position in children_ to its candidate. With candidates A, B and C, where B
        // ignores layout, children_ is {A, C} and childCandidates_ is {0, 2}.
        childCandidates_.push_back(static_cast<uint32_t>(i));
    }
    listed_ = true;
}

// The index counts listed children, not candidates. A sole element is read directly; otherwise the
// child's sources are combined.
LayoutGroup::Sizes LayoutGroup::ReadChildLayoutSizes(size_t child, int axis) const {
    const Candidate& c = candidates_[childCandidates_[child]];
    Sizes s;
    if (candidatesVersion_ != SceneObject::HierarchyVersion()) {
        // The children changed since they were gathered (in this pass, by a controller).
        LayoutUtility::GetSizes(*c.rect, axis, s.min, s.preferred, s.flexible);
        return s;
    }
    if (c.soleElement != nullptr) return ElementSizes(*c.soleElement, axis);
    LayoutUtility::Combination mins;
    LayoutUtility::Combination preferreds;
    LayoutUtility::Combination flexibles;
    for (uint32_t i = 0; i < c.sourceCount; ++i) LayoutUtility::AddSizes(*sources_[c.firstSource + i], axis, mins, preferreds, flexibles);
    LayoutUtility::SizesOf(mins, preferreds, flexibles, s.min, s.preferred, s.flexible);
    return s;
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

// The alignment value counts three columns row by row. Value 5 gives 5 % 3 = 2, so 1.0 across, and
// 5 / 3 = 1, so 0.5 down: the far side, halfway.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Places content of the given size by the alignment. In a width of 200 with 10 of padding on each
// side, content of 100 leaves 80 over; centred, it starts at 10 + 40 = 50. When the content is too
// large the surplus is negative, so centred content hangs over on both sides.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    const float available = Rect().GetRect().Size()[axis];
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
    const RectTransform& self = Rect();
    // The group's rectangle is handed over only while the child is still directly under the group,
    // because positions are measured in the parent's rectangle.
    if (child.Parent() == &self) child.PlaceFromTopLeft(axis, pos, size, self.GetRect());
    else child.PlaceFromTopLeft(axis, pos, size);
}

// ---- rows and columns ---------------------------------------------------------------------------

inline LayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(size_t child, int axis) const {
    Sizes s;
    // On an axis the group does not control, the child's own size delta is both minimum and
    // preferred, so the space it is counted for does not shrink below it.
    if (!controlSize_[axis]) {
        s.min = Children()[child]->SizeDelta()[axis];
        s.preferred = s.min;
        s.flexible = 0.0f;
    } else {
        s = ChildLayoutSizes(child, axis);
    }
    // Gives the child at least one share of spare space. If the group does not control the size,
    // the share widens the child's cell and not the child.
    if (forceExpand_[axis]) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

inline LayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::PlacingSizes(size_t child, int axis) const {
    // A reading from the calculating step is reused only if the axis, the sizes epoch, the
    // hierarchy version and the child's shape version all still match. read_ holds one axis at a
    // time, so calculating the other axis replaces it. Any mismatch leads to a new read below.
    if (controlSize_[axis] && ChildSizesFollowRect(child)) {
        if (child < read_.size() && readAxis_ == axis && readEpoch_ == LayoutRebuilder::SizesEpoch() &&
            readHierarchy_ == SceneObject::HierarchyVersion() && read_[child].shape == Children()[child]->ShapeVersion()) {
            return read_[child].sizes;
        }
    }
    // A size delta is read where it stands; a layout element's sizes are kept by the group.
    return ChildSizes(child, axis);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    if (axis == 0) CalcAlong<0>(isVertical);
    else CalcAlong<1>(isVertical);
}

// Adds up the children's sizes for one axis. Along the stacking direction they are summed with
// spacing; across it the largest counts. With padding 20, spacing 10 and minimums 30 and 50, the
// minimum is 20 + 30 + 10 + 50 = 110 along and 50 + 20 = 70 across.
template <int Axis>
void HorizontalOrVerticalLayoutGroup::CalcAlong(bool isVertical) {
    const float combinedPadding = static_cast<float>(Axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    // True when the axis runs across the stacking direction: a column on axis 0 or a row on axis
    // 1.
    const bool alongOtherAxis = isVertical != (Axis == 1);
    const bool control = controlSize_[Axis];
    const bool expand = forceExpand_[Axis];
    const size_t count = Children().size();
    read_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        Sizes s;
        if (!control) {
            s = ChildSizes(i, Axis);
        } else if (const Sizes* kept = KeptChildLayoutSizes(i, Axis)) {
            s = *kept;
            // Kept sizes come without the forced share, so it is added to the copy here as
            // ChildSizes would add it.
            if (expand) s.flexible = std::max(s.flexible, 1.0f);
        } else {
            // The shape version is recorded just for children whose sizes follow their rectangle,
            // the only ones for which PlacingSizes compares it.
            if (ChildSizesFollowRect(i)) {
                // Brought up to date first, so that any later change of the child's rectangle
                // moves its shape version.
                (void)Children()[i]->GetRect();
                read_[i].shape = Children()[i]->ShapeVersion();
            }
            s = ChildSizes(i, Axis);
        }
        read_[i].sizes = s;
        if (alongOtherAxis) {
            totalMin = std::max(s.min + combinedPadding, totalMin);
            totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing_;
            totalPreferred += s.preferred + spacing_;
            totalFlexible += s.flexible;
        }
    }
    readAxis_ = Axis;
    readEpoch_ = LayoutRebuilder::SizesEpoch();
    readHierarchy_ = SceneObject::HierarchyVersion();
    // The loop adds spacing after each child, one more than there are gaps. An empty group has
    // nothing to take back and reports its padding alone.
    if (!alongOtherAxis && count != 0) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Keeps preferred at or above minimum, so the range that the placing step interpolates over is
    // not negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, Axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    if (axis == 0) SetChildrenAlong<0>(isVertical);
    else SetChildrenAlong<1>(isVertical);
}

// Places the children from the totals that CalcAlong stored for this axis. Across the stacking
// direction each child is placed on its own; along it, a running position moves from one cell to
// the next.
template <int Axis>
void HorizontalOrVerticalLayoutGroup::SetChildrenAlong(bool isVertical) {
    const RectTransform& self = Rect();
    const float size = self.GetRect().Size()[Axis];
    const bool alongOtherAxis = isVertical != (Axis == 1);
    const float alignment = AlignmentOnAxis(Axis);
    const float padding = static_cast<float>(Axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    const float leading = static_cast<float>(Axis == 0 ? padding_.left : padding_.top);
    const bool control = controlSize_[Axis];
    const size_t count = Children().size();
    // The sizes of child i: a layout element's as the group keeps them, else as the report
    // step read them or as they stand.
    const auto sizesOf = [&](size_t i) {
        if (control) {
            if (const Sizes* kept = KeptChildLayoutSizes(i, Axis)) {
                Sizes s = *kept;
                if (forceExpand_[Axis]) s.flexible = std::max(s.flexible, 1.0f);
                return s;
            }
        }
        return PlacingSizes(i, Axis);
    };
    // As SetChildAlongAxis, with the group's rectangle read for each child, as the child's
    // parent's would be.
    const auto place = [&](RectTransform& child, float pos, float childSize) {
        if (ChildrenAsGathered(self) || child.Parent() == &self) child.PlaceFromTopLeft<Axis>(pos, childSize, self.GetRect());
        else child.PlaceFromTopLeft(Axis, pos, childSize);
    };
    if (alongOtherAxis) {
        const float inner = size - padding;
        for (size_t i = 0; i < count; ++i) {
            RectTransform& child = *Children()[i];
            const Sizes s = sizesOf(i);
            // The child gets the inner size, limited by its own sizes. For a group of 200 with
            // padding 20, minimum 50 and preferred 120, the result is 120 without a flexible size
            // and the full inner 180 with one.
            const float required = std::clamp(inner, s.min, s.flexible > 0.0f ? size : std::max(s.min, s.preferred));
            // As StartOffset gives it, with the group's rectangle read for each child as there.
            const float start = leading + (self.GetRect().Size()[Axis] - (required + padding)) * alignment;
            if (control) {
                place(child, start, required);
            } else {
                // A child whose size is not controlled keeps it and is aligned inside the cell; -1
                // goes where a controlled child's size would.
                const float offsetInCell = (required - child.SizeDelta()[Axis]) * alignment;
                place(child, start + offsetInCell, -1.0f);
            }
        }
        return;
    }
    float pos = leading;
    float flexibleMultiplier = 0.0f;
    // Space beyond the preferred total goes to the flexible shares: a size of 300, a preferred
    // total of 240 and two shares give 60 / 2 = 30 for each share.
    const float surplus = size - TotalPreferred(Axis);
    if (surplus > 0.0f) {
        if (TotalFlexible(Axis) == 0.0f) {
            // With no flexible child the whole run is shifted by the alignment instead. The
            // padding is taken off because StartOffset adds it again.
            pos = StartOffset(Axis, TotalPreferred(Axis) - padding);
        } else {
            flexibleMultiplier = surplus / TotalFlexible(Axis);
        }
    }
    float minMaxLerp = 0.0f;
    // Below the preferred total, all children move from minimum towards preferred by the same
    // fraction. With totals 100 and 200 and a size of 150 the fraction is 0.5, so a child with 40
    // and 80 gets 60. Equal totals are left out to avoid dividing by zero; the fraction then stays
    // 0.
    if (TotalMin(Axis) != TotalPreferred(Axis)) {
        minMaxLerp = std::clamp((size - TotalMin(Axis)) / (TotalPreferred(Axis) - TotalMin(Axis)), 0.0f, 1.0f);
    }
    for (size_t i = 0; i < count; ++i) {
        RectTransform& child = *Children()[i];
        const Sizes s = sizesOf(i);
        const float childSize = std::lerp(s.min, s.preferred, minMaxLerp) + s.flexible * flexibleMultiplier;
        if (control) {
            place(child, pos, childSize);
        } else {
            const float offsetInCell = (childSize - child.SizeDelta()[Axis]) * alignment;
            place(child, pos + offsetInCell, -1.0f);
        }
        // Advances by the cell, not by the child's own size, so uncontrolled children keep their
        // place in the row or column.
        pos += childSize + spacing_;
    }
}

void HorizontalLayoutGroup::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
        return true;
    }();
    (void)registered;
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Must come first: it refreshes the child list that CalcAlongAxis walks.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<VerticalLayoutGroup>("VerticalLayoutGroup");
        return true;
    }();
    (void)registered;
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    // Width runs across a column, so the widest child decides it.
    CalcAlongAxis(0, true);
}

// ---- grid ---------------------------------------------------------------------------------------

void GridLayoutGroup::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<GridLayoutGroup>("GridLayoutGroup");
        return true;
    }();
    (void)registered;
}

void GridLayoutGroup::DeclareFields(FieldList<GridLayoutGroup>& fields) {
    // Stored numbers are clamped before the cast, so a corner of 7 is read as 3, and they go
    // through the setters instead of into the members.
    fields.Add<int>("startCorner", [](const GridLayoutGroup& g) { return static_cast<int>(g.startCorner_); },
                    [](GridLayoutGroup& g, const int& v) { g.SetStartCorner(static_cast<Corner>(std::clamp(v, 0, 3))); })
        .Add<int>("startAxis", [](const GridLayoutGroup& g) { return static_cast<int>(g.startAxis_); },
                  [](GridLayoutGroup& g, const int& v) { g.SetStartAxis(static_cast<Axis>(std::clamp(v, 0, 1))); })
        .Add<glm::vec2>("cellSize", &GridLayoutGroup::CellSize, &GridLayoutGroup::SetCellSize)
        .Add<glm::vec2>("spacing", &GridLayoutGroup::Spacing, &GridLayoutGroup::SetSpacing)
        .Add<int>("constraint", [](const GridLayoutGroup& g) { return static_cast<int>(g.constraint_); },
                  [](GridLayoutGroup& g, const int& v) { g.SetConstraint(static_cast<Constraint>(std::clamp(v, 0, 2))); })
        .Add<int>("constraintCount", &GridLayoutGroup::ConstraintCount, &GridLayoutGroup::SetConstraintCount);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(Children().size());
    int minColumns = 0;
    int preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        // Rounds up so that a partly filled column counts: 10 children in 4 rows need (10 + 3) / 4
        // = 3 columns.
        minColumns = preferredColumns = (n + constraintCount_ - 1) / constraintCount_;
    } else {
        // With no fixed count, one column is the least and a roughly square grid is preferred: 10
        // children give ceil(3.16) = 4 columns.
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    const float pad = static_cast<float>(padding_.Horizontal());
    // The product counts a gap after each column, so one is taken off. Three cells of 100 with
    // spacing 10 and padding 20 give 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
                          pad + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(Children().size());
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = (n + constraintCount_ - 1) / constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        // Without a fixed count the rows depend on the group's current width, so the horizontal
        // placing must be finished before this runs.
        const float width = Rect().GetRect().width;
        // One spacing is added because the last column has no gap after it, and the small term
        // keeps rounding from losing an exact fit. A width of 320 without padding, with cells of
        // 100 and spacing 10, gives 330 / 110 = 3 columns.
        const int columns = std::max(1, static_cast<int>(std::floor((width - static_cast<float>(padding_.Horizontal()) + spacing_.x + 0.001f) /
                                                                      (cellSize_.x + spacing_.x))));
        minRows = (n + columns - 1) / columns;
    }
    const float v = static_cast<float>(padding_.Vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
    SetLayoutInputForAxis(v, v, -1.0f, 1);
}

// The pass for axis 0 sets anchors and sizes only; the pass for axis 1 sets the positions on both
// axes, because the cell of a child depends on the columns and the rows together.
void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int n = static_cast<int>(Children().size());
    if (axis == 0) {
        // Sizes first, so the vertical pass sees the cells at their final size.
        for (RectTransform* child : Children()) {
            // Both anchors lie on the same point, so the size delta is the cell's full size and
            // does not vary with the parent.
            child->SetAnchorMin({0.0f, 1.0f});
            child->SetAnchorMax({0.0f, 1.0f});
            child->SetSizeDelta(cellSize_);
        }
        return;
    }
    // The clamps below use n as the upper bound with 1 as the lower, so they need at least one
    // child.
    if (n == 0) return;
    const glm::vec2 size = Rect().GetRect().Size();
    int cellsX = 1;
    int cellsY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellsX = constraintCount_;
        cellsY = n > cellsX ? (n + cellsX - 1) / cellsX : 1;
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellsY = constraintCount_;
        cellsX = n > cellsY ? (n + cellsY - 1) / cellsY : 1;
    } else {
        // Guards the division: if cell and spacing add up to zero or less, the count stays at 1.
        if (cellSize_.x + spacing_.x > 0.0f) {
            cellsX = std::max(1, static_cast<int>(std::floor((size.x - static_cast<float>(padding_.Horizontal()) + spacing_.x + 0.001f) /
                                                            (cellSize_.x + spacing_.x))));
        }
        if (cellSize_.y + spacing_.y > 0.0f) {
            cellsY = std::max(1, static_cast<int>(std::floor((size.y - static_cast<float>(padding_.Vertical()) + spacing_.y + 0.001f) /
                                                            (cellSize_.y + spacing_.y))));
        }
    }
    // The corner number holds two flags, the remainder for x and the quotient for y. Corner 2
    // gives 0 and 1, so rows are filled from the opposite side and columns are not.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int perMainAxis = 0;
    int actualX = 0;
    int actualY = 0;
    if (startAxis_ == Axis::Horizontal) {
        perMainAxis = cellsX;
        // Counts the cells in use, not those that would fit. Two children where five columns fit
        // give actualX = 2, so the alignment centres the two cells and not a mostly empty row.
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, (n + perMainAxis - 1) / perMainAxis);
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, (n + perMainAxis - 1) / perMainAxis);
    }
    const glm::vec2 required(static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
                             static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y);
    const glm::vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        // Turns the index into a cell. Filling horizontally with 3 per row, child 3 goes to x = 0,
        // y = 1; if x is mirrored with 3 columns in use, it moves to 3 - 1 - 0 = 2.
        int x = startAxis_ == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = startAxis_ == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        RectTransform& child = *Children()[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
    }
}

// ---- fitters ------------------------------------------------------------------------------------

void ContentSizeFitter::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<ContentSizeFitter>("ContentSizeFitter");
        return true;
    }();
    (void)registered;
}

void ContentSizeFitter::DeclareFields(FieldList<ContentSizeFitter>& fields) {
    fields.Add<int>("horizontalFit", [](const ContentSizeFitter& f) { return static_cast<int>(f.fit_[0]); },
                    [](ContentSizeFitter& f, const int& v) { f.SetHorizontalFit(static_cast<FitMode>(std::clamp(v, 0, 2))); })
        .Add<int>("verticalFit", [](const ContentSizeFitter& f) { return static_cast<int>(f.fit_[1]); },
                  [](ContentSizeFitter& f, const int& v) { f.SetVerticalFit(static_cast<FitMode>(std::clamp(v, 0, 2))); });
}

void ContentSizeFitter::SetDirty() {
    if (!IsAlive()) return;
    if (auto* rect = ComponentCast<RectTransform>(&GetTransform())) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void ContentSizeFitter::Fit(int axis) {
    auto* rect = ComponentCast<RectTransform>(&GetTransform());
    if (rect == nullptr || fit_[axis] == FitMode::Unconstrained) return;
    // Asks for the size of the same rectangle it then resizes, so the result follows what the
    // object's own content reports.
    const float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis) : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis, size);
}

void AspectRatioFitter::RegisterType() {
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<AspectRatioFitter>("AspectRatioFitter");
        return true;
    }();
    (void)registered;
}

void AspectRatioFitter::DeclareFields(FieldList<AspectRatioFitter>& fields) {
    fields.Add<int>("aspectMode", [](const AspectRatioFitter& f) { return static_cast<int>(f.mode_); },
                    [](AspectRatioFitter& f, const int& v) { f.SetAspectMode(static_cast<AspectMode>(std::clamp(v, 0, 4))); })
        .Add<float>("aspectRatio", &AspectRatioFitter::AspectRatio, &AspectRatioFitter::SetAspectRatio);
}

void AspectRatioFitter::Apply() {
    // applying_ stops re-entry: if a change made below leads back to Apply, the inner call returns
    // at once instead of adjusting the rectangle again.
    if (applying_ || !IsAlive() || !IsActiveAndEnabled()) return;
    auto* rect = ComponentCast<RectTransform>(&GetTransform());
    if (rect == nullptr) return;
    applying_ = true;
    // Both sizes are copied before anything is changed, so the calculations below do not see a
    // half-updated rectangle.
    const Rect own = rect->GetRect();
    const glm::vec2 parent = rect->ParentRect().Size();
    switch (mode_) {
        case AspectMode::None: break;
        // The ratio is width over height: a width of 200 at ratio 2 gives a height of 100.
        case AspectMode::WidthControlsHeight: rect->SetSizeWithCurrentAnchors(1, own.width / ratio_); break;
        case AspectMode::HeightControlsWidth: rect->SetSizeWithCurrentAnchors(0, own.height * ratio_); break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            // Fill the parent, stretched, then shrink (fit) or grow (envelope) one side.
            glm::vec2 size = parent;
            const bool fit = mode_ == AspectMode::FitInParent;
            // In a parent of 400 by 200 with ratio 1, the width that matches the parent's height
            // is 200, less than 400. Fitting then narrows x to give 200 by 200; enveloping raises
            // y to give 400 by 400.
            if ((parent.y * ratio_ < parent.x) == fit) size.x = parent.y * ratio_;
            else size.y = parent.x / ratio_;
            rect->SetAnchorMin({0.0f, 0.0f});
            rect->SetAnchorMax({1.0f, 1.0f});
            rect->SetAnchoredPosition({0.0f, 0.0f});
            // With the anchors on the parent's corners, the size delta is the difference from the
            // parent's size: fitting 200 into 400 sets -200 on x.
            rect->SetSizeDelta(size - parent);
            break;
        }
    }
    applying_ = false;
}

}  // namespace engine::ui
