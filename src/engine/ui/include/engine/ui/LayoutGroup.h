// Groups that place and size their children: in a row, in a column, or in a grid. Each also
// reports the sizes its children need, so groups nest and fitters can size them.
#pragma once
#include <vector>
#include <glm/vec2.hpp>
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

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

protected:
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

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;

private:
    std::vector<RectTransform*> children_;
    glm::vec2 totalMin_{0.0f};
    glm::vec2 totalPreferred_{0.0f};
    glm::vec2 totalFlexible_{0.0f};
};

// A row (horizontal) or a column (vertical) of children with spacing between them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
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
    void ChildSizes(const RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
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
