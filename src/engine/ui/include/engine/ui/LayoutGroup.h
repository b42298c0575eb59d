// Groups that place and size their children: in a row, in a column, or in a grid. Each also
// reports the sizes its children need, so groups nest and fitters can size them.
#pragma once
#include <cstdint>
#include <vector>
#include <glm/vec2.hpp>
#include "engine/SceneObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class LayoutElement;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
};

class LayoutGroup : public UIBehaviour, public LayoutElementSource, public LayoutController {
public:
    LayoutGroup();
    const RectOffset& Padding() const { return padding_; }
    void SetPadding(const RectOffset& p) { padding_ = p; SetDirty(); }
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { childAlignment_ = a; SetDirty(); }
    bool ControlsChildren() const override { return true; }

    float MinWidth() const override { return totalMin_.x; }
    float PreferredWidth() const override { return totalPreferred_.x; }
    float FlexibleWidth() const override { return totalFlexible_.x; }
    float MinHeight() const override { return totalMin_.y; }
    float PreferredHeight() const override { return totalPreferred_.y; }
    float FlexibleHeight() const override { return totalFlexible_.y; }
    void CalculateLayoutInputHorizontal() override;

    void SetDirty();
    // Told by a layout element on a child when one of its values changes: the values kept for
    // that child are read again.
    void ElementChanged(const LayoutElement& element);

protected:
    // The children of a typical panel, row or list page: the lists a group keeps of them have this
    // room from the start, so the first layout of a group shown only later makes none of it.
    static constexpr size_t kTypicalChildren = 8;

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override { SetDirty(); }
    void OnTransformChildrenChanged() override { SetDirty(); }

    RectTransform& Rect() const { return static_cast<RectTransform&>(GetTransform()); }
    const std::vector<RectTransform*>& Children() const { return children_; }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    // Puts the child's top-left `pos` from this rectangle's top-left along the axis, sized `size`
    // (a negative size keeps the child's own).
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1.0f) const;
    float TotalMin(int axis) const { return totalMin_[axis]; }
    float TotalPreferred(int axis) const { return totalPreferred_[axis]; }
    float TotalFlexible(int axis) const { return totalFlexible_[axis]; }
    // What Children()[child]'s sources report along the axis, as LayoutUtility::GetSizes gives it.
    struct Sizes {
        float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
    };
    Sizes ChildLayoutSizes(size_t child, int axis) const {
        if (const Sizes* kept = KeptChildLayoutSizes(child, axis)) return *kept;
        return ReadChildLayoutSizes(child, axis);
    }
    // Those sizes as kept for a child whose one source is a layout element that has told of no
    // change since, while the children are as gathered; else null.
    const Sizes* KeptChildLayoutSizes(size_t child, int axis) const {
        const Candidate& c = candidates_[childCandidates_[child]];
        if (c.soleElement != nullptr && !c.stale && candidatesVersion_ == SceneObject::HierarchyVersion()) return &c.sizes[axis];
        return nullptr;
    }
    // Whether every listed child still hangs from `self`, this group's rectangle: nothing in the
    // hierarchy has changed since they were gathered there.
    bool ChildrenAsGathered(const RectTransform& self) const {
        return candidatesOf_ == &self && candidatesVersion_ == SceneObject::HierarchyVersion();
    }
    // Whether those sizes may follow the child's own rectangle (a text's preferred height follows
    // its width); a layout element's alone do not.
    bool ChildSizesFollowRect(size_t child) const { return candidates_[childCandidates_[child]].soleElement == nullptr; }

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;

private:
    // A child that may take part, with the components of its that the layout reads. Gathered
    // again only when the hierarchy changes: every pass asks each child whether it ignores the
    // layout and what its sources report, and finding those among its components was most of
    // what a pass cost. What a child's layout elements say is kept too, and read again when one
    // of them tells of a change: a pass that follows one changed row of a long list then visits
    // no element but that row's.
    struct Candidate {
        RectTransform* rect = nullptr;
        uint32_t firstElement = 0, elementCount = 0;  // into elements_
        uint32_t firstSource = 0, sourceCount = 0;    // into sources_
        // The one source, when that is a layout element: its sizes are kept.
        const LayoutElement* soleElement = nullptr;
        bool ignores = false;
        bool stale = false;  // an element told of a change since `ignores` and `sizes` were read
        Sizes sizes[2];
    };
    void GatherCandidates(const RectTransform& rect);
    // Reads what the candidate's elements say; true when whether it ignores the layout changed.
    bool ReadElements(Candidate& c) const;
    Sizes ReadChildLayoutSizes(size_t child, int axis) const;
    static Sizes ElementSizes(const LayoutElement& e, int axis);

    std::vector<Candidate> candidates_;
    std::vector<const LayoutElement*> elements_;
    std::vector<const LayoutElementSource*> sources_;
    uint64_t candidatesVersion_ = 0;
    const RectTransform* candidatesOf_ = nullptr;
    std::vector<uint32_t> staleCandidates_;
    bool listed_ = false;                    // children_ follows the candidates
    std::vector<uint32_t> childCandidates_;  // the candidate of each child
    std::vector<RectTransform*> children_;
    glm::vec2 totalMin_{0.0f};
    glm::vec2 totalPreferred_{0.0f};
    glm::vec2 totalFlexible_{0.0f};
};

// A row (horizontal) or a column (vertical) of children with spacing between them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    HorizontalOrVerticalLayoutGroup() { read_.reserve(kTypicalChildren); }
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; SetDirty(); }
    bool ChildForceExpandWidth() const { return forceExpand_[0]; }
    void SetChildForceExpandWidth(bool on) { forceExpand_[0] = on; SetDirty(); }
    bool ChildForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpandHeight(bool on) { forceExpand_[1] = on; SetDirty(); }
    bool ChildControlWidth() const { return controlSize_[0]; }
    void SetChildControlWidth(bool on) { controlSize_[0] = on; SetDirty(); }
    bool ChildControlHeight() const { return controlSize_[1]; }
    void SetChildControlHeight(bool on) { controlSize_[1] = on; SetDirty(); }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    // The sizes for placing the child: kept from the report step when nothing could have changed
    // them since, else read.
    Sizes PlacingSizes(size_t child, int axis) const;
    Sizes ChildSizes(size_t child, int axis) const;
    // The two steps for one axis, each written once per axis so that the loops over the
    // children carry no test of which axis they are on.
    template <int Axis>
    void CalcAlong(bool isVertical);
    template <int Axis>
    void SetChildrenAlong(bool isVertical);
    // The sizes of the children whose sizes may follow their rectangles, as the report step read
    // them, for the placing step of the same axis (each is read once per axis, not twice); good
    // while the epoch and the hierarchy stand and the child's shape has not moved.
    struct ReadSizes {
        Sizes sizes;
        uint32_t shape = 0;  // the child's shape version when they were read
    };
    std::vector<ReadSizes> read_;
    int readAxis_ = -1;
    uint64_t readEpoch_ = 0;
    uint64_t readHierarchy_ = 0;
    float spacing_ = 0.0f;
    bool forceExpand_[2] = {true, true};
    bool controlSize_[2] = {true, true};
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() { RegisterType(); }
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
    static void RegisterType();
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() { RegisterType(); }
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
    static void RegisterType();
};

// Cells of one size, filled from a corner along one axis, with the column or row count free or
// fixed.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    GridLayoutGroup() { RegisterType(); }
    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner c) { startCorner_ = c; SetDirty(); }
    Axis StartAxis() const { return startAxis_; }
    void SetStartAxis(Axis a) { startAxis_ = a; SetDirty(); }
    const glm::vec2& CellSize() const { return cellSize_; }
    void SetCellSize(const glm::vec2& s) { cellSize_ = s; SetDirty(); }
    const glm::vec2& Spacing() const { return spacing_; }
    void SetSpacing(const glm::vec2& s) { spacing_ = s; SetDirty(); }
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint c) { constraint_ = c; SetDirty(); }
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) { constraintCount_ = n < 1 ? 1 : n; SetDirty(); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }
    static void DeclareFields(FieldList<GridLayoutGroup>& fields);
    static void RegisterType();

private:
    void SetCellsAlongAxis(int axis);
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    glm::vec2 cellSize_{100.0f, 100.0f};
    glm::vec2 spacing_{0.0f};
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

// Sizes its own rectangle to the minimum or preferred size of what it holds.
class ContentSizeFitter : public UIBehaviour, public LayoutController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    ContentSizeFitter() { RegisterType(); }
    FitMode HorizontalFit() const { return fit_[0]; }
    void SetHorizontalFit(FitMode m) { fit_[0] = m; SetDirty(); }
    FitMode VerticalFit() const { return fit_[1]; }
    void SetVerticalFit(FitMode m) { fit_[1] = m; SetDirty(); }
    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    static void DeclareFields(FieldList<ContentSizeFitter>& fields);
    static void RegisterType();

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override { SetDirty(); }

private:
    void SetDirty();
    void Fit(int axis);
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

// Keeps its rectangle at a width-to-height ratio, by one side or by fitting in or around the parent.
class AspectRatioFitter : public UIBehaviour, public LayoutController {
public:
    enum class AspectMode { None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3, EnvelopeParent = 4 };
    AspectRatioFitter() { RegisterType(); }
    AspectMode GetAspectMode() const { return mode_; }
    void SetAspectMode(AspectMode m) { mode_ = m; Apply(); }
    float AspectRatio() const { return ratio_; }
    void SetAspectRatio(float r) { ratio_ = r > 0.001f ? r : 0.001f; Apply(); }
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}
    void Apply();
    static void DeclareFields(FieldList<AspectRatioFitter>& fields);
    static void RegisterType();

protected:
    void OnEnable() override { Apply(); }
    void OnRectTransformDimensionsChange() override { Apply(); }

private:
    AspectMode mode_ = AspectMode::None;
    float ratio_ = 1.0f;
    bool applying_ = false;
};

}  // namespace engine::ui
