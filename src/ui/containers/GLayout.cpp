/*
 * Arranges child nodes in rows or columns from a chosen corner and sizes each node to fit them. A
 * change calls LayoutChange, which climbs the parent links and marks the nodes that must lay out;
 * LateUpdate then runs Layout, which lets nested nodes lay out before it measures them.
 * _ChildNodes and _ParentLayout are the two directions of this tree, and RegisterChild sets both.
 * GLayoutAuto turns engine events into such changes, while the two restriction components cap the
 * size of a layout or of a fitted text.
 */
#include "ui/containers/GLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/vec4.hpp>

#include "core/NiloDebuger.h"
#include "engine/SceneObject.h"
#include "ui/GNewUITools.h"
#include "ui/text/GText.h"

namespace client {

namespace ui = engine::ui;

namespace {

// Per corner: the pivot and anchors of the children, the direction of x and y, and whether the
// start edges are the right and bottom ones.
struct CornerRule {
  glm::vec2 pivot;
  // Each is +1 or -1. UpperLeft fills rightwards and downwards, so sx is 1 and sy is -1, as y
  // grows upwards.
  float sx, sy;
};

CornerRule RuleOf(GLayout::Corner corner) {
  switch (corner) {
    case GLayout::Corner::UpperLeft: return {{0.0f, 1.0f}, 1.0f, -1.0f};
    case GLayout::Corner::UpperRight: return {{1.0f, 1.0f}, -1.0f, -1.0f};
    case GLayout::Corner::LowerLeft: return {{0.0f, 0.0f}, 1.0f, 1.0f};
    case GLayout::Corner::LowerRight: return {{1.0f, 0.0f}, -1.0f, 1.0f};
  }
  // Reached only by a value outside the enum, which is treated as LowerLeft.
  return {{0.0f, 0.0f}, 1.0f, 1.0f};
}

ui::RectTransform& RectOf(const GLayout& node) { return node.RectTrans(); }

}  // namespace

// ---- GLayout ----

void GLayout::DeclareFields(engine::FieldList<GLayout>& fields) {
  fields.Add("_Priority", &GLayout::_Priority)
      .Add("_Size", &GLayout::_Size)
      .Add("_Spacing", &GLayout::_Spacing)
      .Add<glm::vec4>(
          "_Padding",
          [](const GLayout& l) {
            // Padding travels as a vector in the order left, right, top, bottom, and the setter
            // must keep that order. Its casts cut fractions, so 3.9 is stored as 3.
            return glm::vec4(static_cast<float>(l._Padding.left), static_cast<float>(l._Padding.right),
                             static_cast<float>(l._Padding.top), static_cast<float>(l._Padding.bottom));
          },
          [](GLayout& l, const glm::vec4& v) {
            l._Padding = {static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.z), static_cast<int>(v.w)};
          })
      .Add("_SortType", &GLayout::_SortType)
      .Add("_StartCorner", &GLayout::_StartCorner)
      .Add("_StartAxis", &GLayout::_StartAxis)
      .Add("_Mode", &GLayout::_Mode);
}

void GLayout::Awake() {
  // A parent link set earlier, as UpdateChildren does, is kept. Otherwise only the direct parent
  // transform is asked, not those further up.
  if (_ParentLayout.Get() != nullptr) return;
  engine::Transform* parent = GetTransform().Parent();
  GLayout* parentNode = parent != nullptr ? parent->GetSceneObject().GetComponent<GLayout>() : nullptr;
  if (parentNode != nullptr) parentNode->RegisterChild(*this);
}

void GLayout::OnDestroy() {
  if (GLayout* parent = _ParentLayout.Get()) parent->UnRegisterChild(*this);
  _ParentLayout = nullptr;
}

void GLayout::RegisterChild(GLayout& child) {
  // The link is set even if the child is already listed; the check below only keeps it from being
  // listed twice.
  child._ParentLayout = this;
  const bool listed = std::any_of(_ChildNodes.begin(), _ChildNodes.end(), [&child](const auto& c) { return c.Get() == &child; });
  if (!listed) _ChildNodes.emplace_back(&child);
}

void GLayout::UnRegisterChild(GLayout& child) {
  // Handles of destroyed children are removed along the way. The child keeps its _ParentLayout,
  // which lets UpdateParent(true) list it again.
  std::erase_if(_ChildNodes, [&child](const auto& c) { return c.Get() == &child || c.Get() == nullptr; });
}

void GLayout::UpdateParent(bool active) {
  if (GLayout* parent = _ParentLayout.Get()) {
    if (active) {
      parent->RegisterChild(*this);
    } else {
      parent->UnRegisterChild(*this);
    }
  }
}

// Decides which nodes lay out after a change here. It climbs while the node has a parent and
// IsParentIncluded holds, marking the Mode::Both nodes it passes; notDirty spares only the
// starting node in that climb. The node where the climb ends is marked whatever notDirty says,
// provided it is enabled, active and not yet dirty.
void GLayout::LayoutChange(bool notDirty) {
  GLayout* node = this;
  bool mark = !notDirty;
  while (node->_ParentLayout.Get() != nullptr && node->IsParentIncluded()) {
    if (node->_Mode == Mode::Both && mark) node->Mark();
    node = node->_ParentLayout.Get();
    mark = true;
  }
  // A node without a parent, or one that keeps its changes below it, lays out for the rest.
  if (!node->_IsDirty && node->Enabled() && node->GetSceneObject().ActiveInHierarchy()) node->Mark();
}

void GLayout::LateUpdate() {
  // Waiting for LateUpdate folds several changes into one pass. A node that its parent has already
  // laid out finds the flag cleared and does no second pass.
  if (_ShouldBeUpdated) Layout();
}

// The order matters: anchors fix the point that positions are measured from, sorting fixes the
// sequence, and LayoutChildren ends by setting the size, so the text is handled after that.
void GLayout::Layout() {
  UpdateChildAnchors();
  SortChildren();
  LayoutChildren();
  CheckGText();
  // Both flags are cleared last, so one set on this node during the pass doesn't start another.
  _IsDirty = false;
  _ShouldBeUpdated = false;
}

void GLayout::CheckGText() {
  // A resized text keeps its emoji over the glyphs they stand for.
  if (GText* text = GetSceneObject().GetComponent<GText>()) text->FormatBoard();
}

// Rebuilds the list in hierarchy order. Inactive children, children without a GLayout and children
// whose width or height is zero or less are left out.
void GLayout::UpdateChildren() {
  _ChildNodes.clear();
  const CornerRule rule = RuleOf(_StartCorner);
  for (size_t i = 0; i < GetTransform().ChildCount(); ++i) {
    engine::SceneObject& child = GetTransform().GetChild(i)->GetSceneObject();
    GLayout* node = child.ActiveSelf() ? child.GetComponent<GLayout>() : nullptr;
    if (node == nullptr) continue;
    ui::RectTransform& rect = RectOf(*node);
    if (rect.SizeDelta().x <= 0.0f || rect.SizeDelta().y <= 0.0f) continue;
    rect.SetPivot(rule.pivot);
    rect.SetAnchorMin(rule.pivot);
    rect.SetAnchorMax(rule.pivot);
    node->_ParentLayout = this;
    _ChildNodes.emplace_back(node);
  }
}

// Puts the pivot and both anchors of the children at the start corner, so an anchored position is
// the offset between that corner of this node and the same corner of the child.
void GLayout::UpdateChildAnchors() {
  const CornerRule rule = RuleOf(_StartCorner);
  for (const auto& c : _ChildNodes) {
    GLayout* child = c.Get();
    if (child == nullptr) continue;
    ui::RectTransform& rect = RectOf(*child);
    rect.SetPivot(rule.pivot);
    rect.SetAnchorMin(rule.pivot);
    rect.SetAnchorMax(rule.pivot);
  }
}

void GLayout::SortChildren() {
  const auto key = [](const engine::Handle<GLayout>& h) { return h.Get(); };
  if (_SortType == SortType::Priority) {
    std::sort(_ChildNodes.begin(), _ChildNodes.end(), [&key](const auto& a, const auto& b) {
      const GLayout* x = key(a);
      const GLayout* y = key(b);
      // Destroyed children sort to the end, and two of them compare as equal, which std::sort
      // needs for a valid ordering. Children of equal priority may come out in any order, as
      // std::sort is not stable.
      if (x == nullptr || y == nullptr) return x != nullptr && y == nullptr;
      return x->_Priority < y->_Priority;
    });
    return;
  }
  // By the places of the previous layout, so the order on screen carries over.
  const bool rows = _StartAxis == Axis::Horizontal;
  // From a left corner x grows along the row; from a right corner it becomes more negative, so the
  // comparison turns round. Columns do the same with y, which grows from a lower corner.
  const bool ascending = rows ? (_StartCorner == Corner::UpperLeft || _StartCorner == Corner::LowerLeft)
                              : (_StartCorner == Corner::LowerLeft || _StartCorner == Corner::LowerRight);
  const int axis = rows ? 0 : 1;
  std::sort(_ChildNodes.begin(), _ChildNodes.end(), [&key, ascending, axis](const auto& a, const auto& b) {
    const GLayout* x = key(a);
    const GLayout* y = key(b);
    if (x == nullptr || y == nullptr) return x != nullptr && y == nullptr;
    const float px = RectOf(*x).AnchoredPosition()[axis];
    const float py = RectOf(*y).AnchoredPosition()[axis];
    return ascending ? px < py : px > py;
  });
}

// After UpdateChildAnchors the pivot is the start corner itself and both additions are 0: for
// UpperRight pivot.x is 1, and 1 - 1 = 0.
void GLayout::ApplyLayoutToChild(GLayout& child, float x, float y) {
  ui::RectTransform& rect = RectOf(child);
  const CornerRule rule = RuleOf(_StartCorner);
  const glm::vec2 size = rect.SizeDelta();
  const glm::vec2 pivot = rect.Pivot();
  rect.SetAnchoredPosition({x + size.x * (rule.sx > 0.0f ? pivot.x : 1.0f - pivot.x),
                            y + size.y * (rule.sy > 0.0f ? pivot.y : 1.0f - pivot.y)});
}

void GLayout::LayoutChildren() {
  // Without children the node keeps its present size instead of shrinking to its padding.
  if (_ChildNodes.empty()) return;
  const bool rows = _StartAxis == Axis::Horizontal;
  // The number of children in one row, or in one column; further lines are added as the list needs
  // them.
  int n = static_cast<int>(std::nearbyint(rows ? _Size.x : _Size.y));
  if (n <= 0) {
    NiloDebuger::LogWarning(std::string(rows ? "GLayout size_x==0! " : "GLayout size_y==0! ") +
                            GNewUITools::PrintScenePath(&GetTransform(), 0));
    n = 1;
  }
  const CornerRule rule = RuleOf(_StartCorner);
  const bool right = rule.sx < 0.0f;
  const bool bottom = rule.sy > 0.0f;
  // Start and end follow the corner: from a right corner the right padding comes first and the
  // left one closes the row.
  const float startH = static_cast<float>(right ? _Padding.right : _Padding.left);
  const float endH = static_cast<float>(right ? _Padding.left : _Padding.right);
  const float startV = static_cast<float>(bottom ? _Padding.bottom : _Padding.top);
  const float endV = static_cast<float>(bottom ? _Padding.top : _Padding.bottom);
  const float x0 = rule.sx * startH;
  const float y0 = rule.sy * startV;
  float x = x0;
  float y = y0;
  float width = 0.0f;
  float height = 0.0f;
  float line = 0.0f;  // the row's height, or the column's width
  const int last = static_cast<int>(_ChildNodes.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    GLayout* child = _ChildNodes[static_cast<size_t>(i)].Get();
    // Skipped children keep their place in the count, so rows still break by list position.
    if (child == nullptr || !child->GetSceneObject().ActiveSelf()) continue;
    // The nested layout must run first, because it sets the size that is read next.
    if (child->IsParentIncluded()) child->Layout();
    const glm::vec2 size = RectOf(*child).SizeDelta();
    ApplyLayoutToChild(*child, x, y);
    // With n = 3 a line ends at list positions 2, 5 and 8.
    const bool lineEnds = i % n == n - 1;
    if (rows) {
      width = std::max(width, std::fabs(x) + size.x);
      line = std::max(line, size.y);
      if (!lineEnds) {
        x += rule.sx * (size.x + _Spacing.x);
      } else {
        y += rule.sy * line;
        // No gap follows the last child, or the total height would include it.
        if (i != last) y += rule.sy * _Spacing.y;
        x = x0;
        line = 0.0f;
      }
    } else {
      height = std::max(height, std::fabs(y) + size.y);
      line = std::max(line, size.x);
      if (!lineEnds) {
        y += rule.sy * (size.y + _Spacing.y);
      } else {
        x += rule.sx * line;
        if (i != last) x += rule.sx * _Spacing.x;
        y = y0;
        line = 0.0f;
      }
    }
  }
  if (rows) {
    // Three children of 100 by 50 from UpperLeft, two per row, with spacing 5 and padding 10, land
    // at (10, -10), (115, -10) and (10, -65). The width is 115 + 100 + 10 = 225 and the height
    // |-65 - 50 - 10| = 125. After a full last row line is 0, so a height already in y isn't added
    // twice.
    width += endH;
    height = std::fabs(y + rule.sy * line + rule.sy * endV);
  } else {
    width = std::fabs(x + rule.sx * line + rule.sx * endH);
    height += endV;
  }
  SetSize(width, height);
}

void GLayout::SetSize(float width, float height) {
  // The restriction is only a ceiling: smaller content keeps its size, and the children stay where
  // they were placed.
  if (auto* restriction = GetSceneObject().GetComponent<GLayoutSizeRestriction>()) {
    const glm::vec2 most = restriction->GetRestrictionSize();
    width = std::min(width, most.x);
    height = std::min(height, most.y);
  }
  RectTrans().SetSizeDelta({width, height});
}

// ---- GLayoutAuto ----

void GLayoutAuto::DeclareFields(engine::FieldList<GLayoutAuto>& fields) {
  fields.Add("watchEnable", &GLayoutAuto::watchEnable)
      .Add("watchSize", &GLayoutAuto::watchSize)
      .Add("watchChildren", &GLayoutAuto::watchChildren);
}

// Showing or hiding a node changes its parents' layout, not its own.
void GLayoutAuto::OnEnable() {
  if (watchEnable) LayoutChange(true);
}

void GLayoutAuto::OnDisable() {
  if (watchEnable) LayoutChange(true);
}

void GLayoutAuto::OnRectTransformDimensionsChange() {
  // Here the node itself changed, so in Mode::Both it is marked along with its ancestors.
  if (watchSize) LayoutChange(false);
}

void GLayoutAuto::OnTransformChildrenChanged() {
  if (watchChildren) LayoutChange(false);
}

// ---- GLayoutSizeRestriction ----

void GLayoutSizeRestriction::DeclareFields(engine::FieldList<GLayoutSizeRestriction>& fields) {
  fields.Add("_UseDefaultSize", &GLayoutSizeRestriction::_UseDefaultSize)
      .Add("_Value", &GLayoutSizeRestriction::_Value)
      .Add("_FirstGetter", &GLayoutSizeRestriction::_FirstGetter);
}

glm::vec2 GLayoutSizeRestriction::GetRestrictionSize() {
  if (!_UseDefaultSize) return _Value;
  // The first size other than (0, 0) is taken and then kept. SetSize asks for it before writing,
  // so the limit doesn't follow later layouts.
  if (_FirstGetter == glm::vec2(0.0f)) _FirstGetter = RectTrans().SizeDelta();
  return _FirstGetter;
}

// ---- GContentSizeFitterSizeRestriction ----

void GContentSizeFitterSizeRestriction::DeclareFields(engine::FieldList<GContentSizeFitterSizeRestriction>& fields) {
  fields.Add("_RestrictionSize", &GContentSizeFitterSizeRestriction::_RestrictionSize);
}

void GContentSizeFitterSizeRestriction::OnRectTransformDimensionsChange() {
  if (_ContentSizeFitter.Get() == nullptr) _ContentSizeFitter = GetSceneObject().GetComponent<ui::ContentSizeFitter>();
  if (_FitterText.Get() == nullptr) _FitterText = GetSceneObject().GetComponent<ui::Text>();
  ui::ContentSizeFitter* fitter = _ContentSizeFitter.Get();
  const ui::Text* text = _FitterText.Get();
  if (fitter == nullptr || text == nullptr) return;
  ui::RectTransform& rect = RectTrans();
  using Fit = ui::ContentSizeFitter::FitMode;
  // A limit of zero or less leaves that axis alone.
  if (_RestrictionSize.x > 0.0f) {
    if (text->PreferredWidth() >= _RestrictionSize.x) {
      // The fitter has to let go of the axis, or it would apply the preferred size again. With a
      // limit of 300, a text that wants 340 is held at 300, and one that wants 120 is left to the
      // fitter.
      fitter->SetHorizontalFit(Fit::Unconstrained);
      rect.SetSizeDelta({_RestrictionSize.x, rect.SizeDelta().y});
    } else {
      fitter->SetHorizontalFit(Fit::PreferredSize);
    }
  }
  if (_RestrictionSize.y > 0.0f) {
    if (text->PreferredHeight() > _RestrictionSize.y) {
      fitter->SetVerticalFit(Fit::Unconstrained);
      rect.SetSizeDelta({rect.SizeDelta().x, _RestrictionSize.y});
    } else {
      fitter->SetVerticalFit(Fit::PreferredSize);
    }
  }
}

}  // namespace client
