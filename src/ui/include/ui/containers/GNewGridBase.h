// The layout core of the lists: items of one cell size, taken from a template, on a grid that
// grows in one direction, with spacing, padding, an alignment inside the parent, an optional
// inverse direction and an "expand" mode that stretches items across the grid. It owns no items;
// it sizes the content and tells where the item of an index sits.
#pragma once

#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "ui/GNewUIBase.h"
#include "ui/GNewUITools.h"

namespace client {

class GNewGridBase : public GNewUIBase {
 public:
  enum class Direction { Horizontal = 1, Vertical = 2 };
  // (list object, item object, data index).
  using ItemDelegate = std::function<void(engine::SceneObject*, engine::SceneObject*, int)>;

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<GNewGridBase>& fields);

  int _NumberOfRow = 1;
  int _NumberOfColumn = 1;
  glm::vec2 _Spacing{1.0f, 1.0f};
  glm::vec4 _Padding{0.0f};  // left, top, right, bottom
  Direction _Direction = Direction::Horizontal;
  engine::Handle<engine::ui::RectTransform> _CellRect;
  NewAlign _Align = NewAlign::Center;
  bool _IsInverseDirection = false;
  bool IsAddLayoutElem = false;
  bool _IsExpandItem = false;

  bool IsVertical() const { return _Direction == Direction::Vertical; }
  int ItemCount() const { return _ItemCount; }
  int PageWidth() const { return _NumberOfColumn; }
  void SetPageWidth(int columns) { _NumberOfColumn = columns; }
  int PageHeight() const { return _NumberOfRow; }
  void SetPageHeight(int rows) { _NumberOfRow = rows; }
  // Takes effect at the next repaint.
  void SetPageSize(int cols, int rows) {
    _NumberOfColumn = cols;
    _NumberOfRow = rows;
  }
  engine::ui::RectTransform* CellRect() const { return _CellRect.Get(); }
  int PageDiv() const { return IsVertical() ? _NumberOfColumn : _NumberOfRow; }
  float CellDiv() const;
  int PageSize() const { return _NumberOfRow * _NumberOfColumn; }
  float SpacingDiv() const { return IsVertical() ? _Spacing.y : _Spacing.x; }
  float DirSign() const { return _IsInverseDirection ? 1.0f : -1.0f; }
  float RelativePos() const;
  // How far the content has been scrolled away from its start.
  float CurDirectionPos() const { return RelativePos() * DirSign(); }
  const glm::vec4& RealBound() const { return _RealBound; }
  engine::ui::LayoutElement* LayoutElem() const { return _LayoutElem.Get(); }

  virtual glm::vec2 CellSize() const;
  virtual void Repaint();
  virtual void AddLayoutElem();
  virtual void RecalculateBound();
  virtual void SetPivotAnchor(engine::ui::RectTransform& rect, NewAlign align);
  // (columns, rows, width, height); a stretched axis answers -1.
  virtual glm::vec4 PackBound(int total);
  virtual void UpdateContents() {}

  // The anchored position of the item for a data index, for an item anchored at its own pivot.
  glm::vec2 Index2Pos2(int index, const engine::ui::RectTransform& item) const;

 protected:
  void OnSafeInit() override;
  // The grid's own packing rule, before any list narrows it.
  glm::vec4 PackCounts(int columns, int rows) const;

  int _ItemCount = 0;
  glm::vec4 _RealBound{0.0f};
  engine::Handle<engine::ui::LayoutElement> _LayoutElem;
};

}  // namespace client
