/*
 * Computes the geometry of a grid of equal cells: how many rows and columns the items need, how
 * large the content rect becomes and where an item goes. Repaint initialises, sizes the rect and
 * then calls UpdateContents. Index2Pos2 works from _RealBound, so RecalculateBound must run before
 * items are placed. The cell size comes from a hidden template, and _Padding holds left, top,
 * right and bottom in that order.
 */
#include "ui/containers/GNewGridBase.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "RectEdits.h"

namespace client {

namespace ui = engine::ui;

namespace {

// Counts typed in by a script between repaints may be 0; a step of no cells would divide by zero.
int CeilSteps(int total, int across) { return static_cast<int>(std::ceil(static_cast<float>(total) / static_cast<float>(std::max(across, 1)))); }

}  // namespace

void GNewGridBase::DeclareFields(engine::FieldList<GNewGridBase>& fields) {
  fields.Add("_NumberOfRow", &GNewGridBase::_NumberOfRow)
      .Add("_NumberOfColumn", &GNewGridBase::_NumberOfColumn)
      .Add("_Spacing", &GNewGridBase::_Spacing)
      .Add("_Padding", &GNewGridBase::_Padding)
      .Add<int>("_Direction", [](const GNewGridBase& g) { return static_cast<int>(g._Direction); },
                [](GNewGridBase& g, const int& v) { g._Direction = static_cast<Direction>(v); })
      .Add("_CellRect", &GNewGridBase::_CellRect)
      .Add<int>("_Align", [](const GNewGridBase& g) { return static_cast<int>(g._Align); },
                [](GNewGridBase& g, const int& v) { g._Align = static_cast<NewAlign>(v); })
      .Add("_IsInverseDirection", &GNewGridBase::_IsInverseDirection)
      .Add("IsAddLayoutElem", &GNewGridBase::IsAddLayoutElem)
      .Add("_IsExpandItem", &GNewGridBase::_IsExpandItem);
}

// The distance from one cell to the next along the scroll direction, gap included: height 80 with
// spacing 5 gives 85.
float GNewGridBase::CellDiv() const {
  const glm::vec2 cell = CellSize();
  return IsVertical() ? cell.y + _Spacing.y : cell.x + _Spacing.x;
}

float GNewGridBase::RelativePos() const {
  const glm::vec2 at = RectTrans().AnchoredPosition();
  return IsVertical() ? at.y : at.x;
}

glm::vec2 GNewGridBase::CellSize() const {
  if (const ui::RectTransform* cell = _CellRect.Get()) return cell->GetRect().Size();
  // Without a template cells count as 100 by 100, so the arithmetic still has a size to work with.
  return {100.0f, 100.0f};
}

void GNewGridBase::OnSafeInit() {
  engine::Transform& own = Trans();
  if (_CellRect.Get() == nullptr && own.ChildCount() > 0) _CellRect = dynamic_cast<ui::RectTransform*>(own.GetChild(0));
  if (_CellRect.Get() == nullptr) {
    engine::Log::Info("<GNewList>: Item template not found!");
  } else {
    // The template stays in place to be cloned; it is never shown.
    GNewUITools::SetVisible(_CellRect.Get(), false);
  }
  if (_NumberOfRow <= 0) _NumberOfRow = 1;
  if (_NumberOfColumn <= 0) _NumberOfColumn = 1;
  if (IsAddLayoutElem) AddLayoutElem();
}

void GNewGridBase::Repaint() {
  SafeInit();
  RecalculateBound();
  UpdateContents();
}

void GNewGridBase::AddLayoutElem() {
  if (_LayoutElem.Get() != nullptr) return;
  _LayoutElem = &GNewUITools::GetOrAddComponent<ui::LayoutElement>(GetSceneObject());
}

void GNewGridBase::RecalculateBound() {
  // An expanded item fills the cross axis, so only one fits there; this overwrites the configured
  // count.
  if (_IsExpandItem) {
    if (IsVertical()) {
      _NumberOfColumn = 1;
    } else {
      _NumberOfRow = 1;
    }
  }
  ui::RectTransform& rect = RectTrans();
  SetPivotAnchor(rect, _Align);
  _RealBound = PackBound(_ItemCount);
  const ui::Rect current = rect.GetRect();
  // PackCounts returns -1 for the axis an expanded item fills, and that axis keeps the rect's
  // current size.
  if (_RealBound.z < 0.0f) _RealBound.z = current.width;
  if (_RealBound.w < 0.0f) _RealBound.w = current.height;
  rectedits::SetSizeDelta(rect, GNewUITools::GetDeltaSize(&rect, {_RealBound.z, _RealBound.w}));
  if (ui::LayoutElement* element = _LayoutElem.Get()) {
    element->SetPreferredHeight(_RealBound.w);
    element->SetPreferredWidth(_RealBound.z);
    // The layout pass only looks again at an element that changed its enabled state.
    element->SetEnabled(false);
    element->SetEnabled(true);
  }
}

void GNewGridBase::SetPivotAnchor(ui::RectTransform& rect, NewAlign align) {
  rectedits::PinAt(rect, GNewUITools::GetAlignedPivot(align));
}

// A run of n cells has n - 1 gaps, so one spacing comes off: 3 columns of 100 with spacing 10 and
// padding 5 on each side give 10 + 330 - 10 = 330. With no columns only the padding is left.
glm::vec4 GNewGridBase::PackCounts(int columns, int rows) const {
  const glm::vec2 cell = CellSize();
  float width = _Padding.x + _Padding.z + static_cast<float>(columns) * (cell.x + _Spacing.x);
  if (columns > 0) width -= _Spacing.x;
  float height = _Padding.y + _Padding.w + static_cast<float>(rows) * (cell.y + _Spacing.y);
  if (rows > 0) height -= _Spacing.y;
  if (_IsExpandItem) {
    if (IsVertical()) {
      width = -1.0f;
    } else {
      height = -1.0f;
    }
  }
  return {static_cast<float>(columns), static_cast<float>(rows), width, height};
}

glm::vec4 GNewGridBase::PackBound(int total) {
  // A vertical grid fixes its columns and grows in rows: 7 items in 3 columns need ceil(2.33) = 3
  // rows. A horizontal grid does the reverse.
  if (IsVertical()) return PackCounts(_NumberOfColumn, CeilSteps(total, _NumberOfColumn));
  return PackCounts(CeilSteps(total, _NumberOfRow), _NumberOfRow);
}

glm::vec2 GNewGridBase::Index2Pos2(int index, const ui::RectTransform& item) const {
  const glm::vec2 cell = CellSize();
  const float W = _RealBound.z;
  const float H = _RealBound.w;
  const glm::vec2 pivot = item.Pivot();
  int row = 0;
  int column = 0;
  if (IsVertical()) {
    const int columns = std::max(_NumberOfColumn, 1);
    // Index 7 in 3 columns is row 2, column 1. A horizontal grid fills each column first, so with
    // 3 rows it is column 2, row 1.
    row = index / columns;
    column = index % columns;
  } else {
    const int rows = std::max(_NumberOfRow, 1);
    column = index / rows;
    row = index % rows;
  }
  const float X = (cell.x + _Spacing.x) * static_cast<float>(column);
  const float Y = (cell.y + _Spacing.y) * static_cast<float>(row);
  const float padLeft = _Padding.x, padTop = _Padding.y, padRight = _Padding.z, padBottom = _Padding.w;
  if (IsVertical()) {
    // Rows stack upwards from the bottom padding; _IsInverseDirection makes them run down from the
    // top padding instead.
    const float y1 = _IsInverseDirection ? -Y - padTop : Y + padBottom;
    const float qy = _IsInverseDirection ? pivot.y - 1.0f : pivot.y;
    // The formula fits an item whose anchors sit at its pivot, and the pivot term cancels the
    // offset this brings. With W = 330, cells of 100, spacing 10, left padding 5 and pivot 0.5,
    // column 1 gives 115 - 115 = 0, the centre.
    float x = X + padLeft - pivot.x * (W - cell.x);
    // A stretched item is shifted only by its paddings: left 10 and right 20 with pivot 0.5 give
    // 10 - 15 = -5.
    if (_IsExpandItem) x = padLeft + (-padRight - padLeft) * pivot.x;
    return {x, y1 - (H - cell.y) * qy};
  }
  const float x1 = _IsInverseDirection ? -X - padRight : X + padLeft;
  const float qx = _IsInverseDirection ? pivot.x - 1.0f : pivot.x;
  // Rows of a horizontal grid run down from the top in either direction, as _IsInverseDirection
  // turns only the scroll axis.
  float y = -(Y + padTop + (1.0f - pivot.y) * (cell.y - H));
  if (_IsExpandItem) y = -(-padBottom + (padTop + padBottom) * pivot.y);
  return {x1 - (W - cell.x) * qx, y};
}

}  // namespace client
