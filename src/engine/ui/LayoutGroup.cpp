#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentTypeRegistry.h"
#include "engine/FieldList.h"
#include "engine/SceneObject.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/LayoutElement.h"

namespace engine::ui {
namespace {

bool IgnoresLayout(const RectTransform& child) {
    bool ignores = false;
    child.GetSceneObject().ForEachComponent([&](Component* c) {
        const auto* e = ComponentCast<const LayoutElement>(c);
        ignores = ignores || (e != nullptr && e->IsActiveAndEnabled() && e->IgnoreLayout());
    });
    return ignores;
}

}  // namespace

void LayoutGroup::SetDirty() {
    if (!IsAlive()) return;
    if (auto* rect = ComponentCast<RectTransform>(&GetTransform())) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    children_.clear();
    auto* rect = ComponentCast<RectTransform>(&GetTransform());
    if (rect == nullptr) return;
    for (size_t i = 0; i < rect->ChildCount(); ++i) {
        auto* child = ComponentCast<RectTransform>(rect->GetChild(i));
        if (child == nullptr || !child->GetSceneObject().ActiveInHierarchy() || IgnoresLayout(*child)) continue;
        children_.push_back(child);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    const float available = Rect().GetRect().Size()[axis];
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
    // Children hang from the group's top-left corner.
    if (child.AnchorMin() != glm::vec2(0.0f, 1.0f)) child.SetAnchorMin({0.0f, 1.0f});
    if (child.AnchorMax() != glm::vec2(0.0f, 1.0f)) child.SetAnchorMax({0.0f, 1.0f});
    if (size >= 0.0f) {
        glm::vec2 delta = child.SizeDelta();
        delta[axis] = size;
        child.SetSizeDelta(delta);
    } else {
        size = child.SizeDelta()[axis];
    }
    glm::vec2 anchored = child.AnchoredPosition();
    anchored[axis] = axis == 0 ? pos + size * child.Pivot().x : -pos - size * (1.0f - child.Pivot().y);
    child.SetAnchoredPosition(anchored);
}

// ---- rows and columns ---------------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                                                  float& flexible) const {
    if (!controlSize_[axis]) {
        min = child.SizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        LayoutUtility::GetSizes(child, axis, min, preferred, flexible);
    }
    if (forceExpand_[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    const bool alongOtherAxis = isVertical != (axis == 1);
    for (const RectTransform* child : Children()) {
        float min = 0, preferred = 0, flexible = 0;
        ChildSizes(*child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !Children().empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = Rect().GetRect().Size()[axis];
    const bool alongOtherAxis = isVertical != (axis == 1);
    const float alignment = AlignmentOnAxis(axis);
    if (alongOtherAxis) {
        const float inner = size - static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
        for (RectTransform* child : Children()) {
            float min = 0, preferred = 0, flexible = 0;
            ChildSizes(*child, axis, min, preferred, flexible);
            const float required = std::clamp(inner, min, flexible > 0.0f ? size : std::max(min, preferred));
            const float start = StartOffset(axis, required);
            if (controlSize_[axis]) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                const float offsetInCell = (required - child->SizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - TotalPreferred(axis);
    if (surplus > 0.0f) {
        if (TotalFlexible(axis) == 0.0f) {
            pos = StartOffset(axis, TotalPreferred(axis) - static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical()));
        } else {
            flexibleMultiplier = surplus / TotalFlexible(axis);
        }
    }
    float minMaxLerp = 0.0f;
    if (TotalMin(axis) != TotalPreferred(axis)) {
        minMaxLerp = std::clamp((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)), 0.0f, 1.0f);
    }
    for (RectTransform* child : Children()) {
        float min = 0, preferred = 0, flexible = 0;
        ChildSizes(*child, axis, min, preferred, flexible);
        const float childSize = std::lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (controlSize_[axis]) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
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
        minColumns = preferredColumns = (n + constraintCount_ - 1) / constraintCount_;
    } else {
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    const float pad = static_cast<float>(padding_.Horizontal());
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
        const float width = Rect().GetRect().width;
        const int columns = std::max(1, static_cast<int>(std::floor((width - static_cast<float>(padding_.Horizontal()) + spacing_.x + 0.001f) /
                                                                      (cellSize_.x + spacing_.x))));
        minRows = (n + columns - 1) / columns;
    }
    const float v = static_cast<float>(padding_.Vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
    SetLayoutInputForAxis(v, v, -1.0f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int n = static_cast<int>(Children().size());
    if (axis == 0) {
        // Sizes first, so the vertical pass sees the cells at their final size.
        for (RectTransform* child : Children()) {
            child->SetAnchorMin({0.0f, 1.0f});
            child->SetAnchorMax({0.0f, 1.0f});
            child->SetSizeDelta(cellSize_);
        }
        return;
    }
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
        if (cellSize_.x + spacing_.x > 0.0f) {
            cellsX = std::max(1, static_cast<int>(std::floor((size.x - static_cast<float>(padding_.Horizontal()) + spacing_.x + 0.001f) /
                                                            (cellSize_.x + spacing_.x))));
        }
        if (cellSize_.y + spacing_.y > 0.0f) {
            cellsY = std::max(1, static_cast<int>(std::floor((size.y - static_cast<float>(padding_.Vertical()) + spacing_.y + 0.001f) /
                                                            (cellSize_.y + spacing_.y))));
        }
    }
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int perMainAxis = 0;
    int actualX = 0;
    int actualY = 0;
    if (startAxis_ == Axis::Horizontal) {
        perMainAxis = cellsX;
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
    if (applying_ || !IsAlive() || !IsActiveAndEnabled()) return;
    auto* rect = ComponentCast<RectTransform>(&GetTransform());
    if (rect == nullptr) return;
    applying_ = true;
    const Rect own = rect->GetRect();
    const glm::vec2 parent = rect->ParentRect().Size();
    switch (mode_) {
        case AspectMode::None: break;
        case AspectMode::WidthControlsHeight: rect->SetSizeWithCurrentAnchors(1, own.width / ratio_); break;
        case AspectMode::HeightControlsWidth: rect->SetSizeWithCurrentAnchors(0, own.height * ratio_); break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            // Fill the parent, stretched, then shrink (fit) or grow (envelope) one side.
            glm::vec2 size = parent;
            const bool fit = mode_ == AspectMode::FitInParent;
            if ((parent.y * ratio_ < parent.x) == fit) size.x = parent.y * ratio_;
            else size.y = parent.x / ratio_;
            rect->SetAnchorMin({0.0f, 0.0f});
            rect->SetAnchorMax({1.0f, 1.0f});
            rect->SetAnchoredPosition({0.0f, 0.0f});
            rect->SetSizeDelta(size - parent);
            break;
        }
    }
    applying_ = false;
}

}  // namespace engine::ui
