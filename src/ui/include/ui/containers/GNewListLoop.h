// The virtualised list: thousands of entries, but item objects only for the window the scroll view
// shows plus a margin each side. When the window moves, the items that stay keep their content and
// only move; the slots that come into view are refilled. Everything else is the list base.
#pragma once

#include <string>

#include "ui/containers/GNewListBase.h"

namespace client {

class GNewListLoop : public GNewListBase {
 public:
  // A window of steps: start and length.
  struct IntPack2 {
    int _a = 0;
    int _b = 0;
    int left() const { return _a; }
    int length() const { return _b; }
    int right() const { return _a + _b - 1; }
    int GetOffset(int p) const { return p - _a; }
    int Offset(int i) const { return i + _a; }
    void Zerofy() { _a = _b = 0; }
    // The overlap; its length is zero or negative when the two do not meet.
    IntPack2 Clamp(const IntPack2& other) const;
    bool operator==(const IntPack2&) const = default;
    std::string ToString() const;
  };

  bool TicksEachFrame() const override { return true; }
  static void DeclareFields(engine::FieldList<GNewListLoop>& fields);

  float PreOutLook = 1.0f;

  int ScrollSteps() const { return static_cast<int>(IsVertical() ? _RealBound.y : _RealBound.x); }
  int PageStepLen() const { return IsVertical() ? _NumberOfRow : _NumberOfColumn; }
  const IntPack2& ViewRange() const { return _viewRange; }
  int SlotCount() const { return static_cast<int>(_viewItems.size()); }
  int GetPageOffset(const IntPack2& window, int index) const { return index - PageDiv() * window._a; }
  int OffsetByPage(const IntPack2& window, int offset) const { return offset + PageDiv() * window._a; }

  void Repaint() override;
  void AddLayoutElem() override;
  void UpdateContents() override;
  GListItem* GetListItem(int index) override;
  void RefreshItem(int index) override;
  void AddItem(int index, int count) override;
  void RemoveItem(int index, int count) override;
  // The argument is an item index; the list scrolls to its step.
  void ScrollToStep(int index) override;
  // Whether the item lies inside the viewport, with a tolerance of `err`.
  bool IsListItemVisible(int index, float err);

 protected:
  void OnSafeInit() override;
  void OnDestroy() override;
  void Update() override;

  // False when the list cannot lay out (no scroll view, or no length per step).
  bool UpdatePageSize();
  IntPack2 CalcViewRange() const;
  void UpdateViewRange(int start);
  void UpdateItem(ItemSlots& items, int slot, int index);
  static void MoveItems(ItemSlots& items, int start, int count, int dir);
  static void SwapItem(ItemSlots& items, int destPos, int srcPos);

  ItemSlots _viewItems;
  IntPack2 _viewRange;
  engine::Handle<engine::ui::RectTransform> _viewRect;
  bool _reportedNoStep = false;
};

}  // namespace client
