/*
 * Shows a long list with items for just the steps near the viewport, reusing them as the content
 * scrolls. Update checks the scroll position through UpdateContents, which sizes the page, works
 * out the window of steps and calls UpdateViewRange when that window differs from _viewRange. Slot
 * 0 of _viewItems belongs to the first item of _viewRange, so slots and range must change
 * together. Items that stay in view are moved between slots, and the others are refilled with new
 * indices.
 */
#include "ui/containers/GNewListLoop.h"

#include <algorithm>
#include <cmath>

#include "core/NiloDebuger.h"
#include "engine/Log.h"

namespace client {

namespace ui = engine::ui;

// The pair is a start and a length, and this is the intersection: [4,8] with [2,8] gives [4,6].
// Ranges that do not meet give a length of 0 or less, which callers must test.
GNewListLoop::IntPack2 GNewListLoop::IntPack2::Clamp(const IntPack2& other) const {
  const int start = std::max(_a, other._a);
  const int end = std::min(_a + _b, other._a + other._b);
  return {start, end - start};
}

std::string GNewListLoop::IntPack2::ToString() const { return "[" + std::to_string(_a) + "," + std::to_string(_b) + "]"; }

void GNewListLoop::DeclareFields(engine::FieldList<GNewListLoop>& fields) { fields.Add("PreOutLook", &GNewListLoop::PreOutLook); }

void GNewListLoop::OnSafeInit() {
  GNewListBase::OnSafeInit();
  // At least one extra step is kept on either side, so cells are filled before they scroll into
  // view.
  if (PreOutLook < 1.0f) PreOutLook = 1.0f;
}

void GNewListLoop::OnDestroy() {
  GNewListBase::OnDestroy();
  _viewItems.clear();
}

// An empty list needs no polling: Repaint and RemoveItem call UpdateContents themselves and so
// trim the last slots.
void GNewListLoop::Update() {
  if (_ItemCount > 0) UpdateContents();
}

void GNewListLoop::Repaint() {
  SafeInit();
  RecalculateBound();
  // An empty old window makes every slot of the new one refill.
  _viewRange.Zerofy();
  UpdateContents();
}

void GNewListLoop::AddLayoutElem() { engine::Log::Warning("List loop doesnt support this!"); }

// Sets how many steps the window holds. It returns false when there is no viewport, which also
// disables the component, or when the step length is not positive.
bool GNewListLoop::UpdatePageSize() {
  if (_viewRect.Get() == nullptr) {
    if (ui::ScrollRect* scroll = _ScrollRect.Get()) {
      ui::RectTransform* viewport = scroll->AuthoredViewport();
      _viewRect = viewport != nullptr ? viewport : dynamic_cast<ui::RectTransform*>(&scroll->GetTransform());
    }
    if (_viewRect.Get() == nullptr) {
      engine::Log::Error("GNewListLoop wont work without a ScrollRect!!!" + GetSceneObject().Name());
      SetEnabled(false);
      return false;
    }
  }
  const float step = CellDiv();
  if (step <= 0.0f) {
    // The window arithmetic divides by the step length.
    if (!_reportedNoStep) {
      _reportedNoStep = true;
      engine::Log::Error("GNewListLoop needs a positive cell size plus spacing along its direction: " + GetSceneObject().Name());
    }
    return false;
  }
  const ui::Rect view = _viewRect.Get()->GetRect();
  const float length = IsVertical() ? view.height : view.width;
  // A view of 500 with a step of 110 and PreOutLook 1 gives ceil(4.55 + 2) + 1 = 8. The added one
  // covers a view that starts in the middle of a cell.
  const int steps = static_cast<int>(std::ceil(length / step + 2.0f * PreOutLook)) + 1;
  if (IsVertical()) {
    _NumberOfRow = steps;
  } else {
    _NumberOfColumn = steps;
  }
  return true;
}

// Starts PreOutLook steps before the scroll position and pulls the window back at the end of the
// list. With a page of 8 and 20 steps, a start of 14 becomes 12; with 3 steps, 3 - 8 = -5 becomes
// 0.
GNewListLoop::IntPack2 GNewListLoop::CalcViewRange() const {
  int start = ScrollPos2ScrollStep(CurDirectionPos() - CellDiv() * PreOutLook);
  if (start + PageStepLen() > ScrollSteps()) start = ScrollSteps() - PageStepLen();
  return {std::max(start, 0), PageStepLen()};
}

void GNewListLoop::UpdateContents() {
  if (!UpdatePageSize()) return;
  const IntPack2 window = CalcViewRange();
  if (!(window == _viewRange)) UpdateViewRange(window._a);
}

// Moves the window to step s. With 2 items per step, going from [2,8] to [4,8] overlaps in [4,6]:
// shift is -4, the 12 items in slots 4 to 15 move to 0 to 11, and slots 12 to 15 are refilled with
// indices 20 to 23.
void GNewListLoop::UpdateViewRange(int s) {
  const IntPack2 next{s, PageStepLen()};
  const int div = PageDiv();
  const int shown = std::min(_ItemCount - s * div, PageSize());
  const int n = std::max(shown, 0);
  const int oldSlots = static_cast<int>(_viewItems.size());
  if (static_cast<int>(_viewItems.capacity()) < PageSize()) _viewItems.reserve(static_cast<size_t>(PageSize()));
  while (static_cast<int>(_viewItems.size()) < n) _viewItems.emplace_back();

  int d = 0;
  int e = 0;
  const IntPack2 overlap = next.Clamp(_viewRange);
  if (overlap._b >= 1) {
    // d is the first kept slot in the new window and d - shift is where that item sat in the old
    // one. Slots past n are trimmed after the move, since they may still hold an item to keep.
    d = std::max(0, div * (overlap._a - s));
    const int shift = div * (_viewRange._a - s);
    // Only slots that held content before can be kept.
    e = std::max(0, std::min({div * overlap._b, n - d, oldSlots - (d - shift)}));
    MoveItems(_viewItems, d - shift, e, shift);
  }
  while (static_cast<int>(_viewItems.size()) > n) DisposeItem(_viewItems, static_cast<int>(_viewItems.size()) - 1);
  if (shown > 0) {
    for (int slot = 0; slot < n; ++slot) {
      // A kept slot whose object has been destroyed is refilled too.
      const bool kept = slot >= d && slot < d + e && _viewItems[static_cast<size_t>(slot)].Get() != nullptr;
      if (!kept) UpdateItem(_viewItems, slot, slot + s * div);
    }
  }
  // Stored last, because the overlap above is measured against the old window.
  _viewRange = next;
}

// slot is the place in the window and index the place in the whole list; the item is positioned by
// index.
void GNewListLoop::UpdateItem(ItemSlots& items, int slot, int index) {
  if (slot < 0 || slot >= static_cast<int>(items.size())) return;
  GListItem* item = items[static_cast<size_t>(slot)].Get();
  if (item == nullptr) {
    item = TryCreateItem();
    if (item == nullptr) return;
    items[static_cast<size_t>(slot)] = item;
  }
  ui::RectTransform& rect = item->RectTrans();
  AdjustItemAnchor(rect);
  rect.SetAnchoredPosition(Index2Pos2(index, rect));
  item->UpdateItem(index, true);
  if (SingleSelect) item->SetIsOn(index == _SingleSelectIndex);
}

void GNewListLoop::SwapItem(ItemSlots& items, int destPos, int srcPos) {
  const int size = static_cast<int>(items.size());
  if (destPos < 0 || srcPos < 0 || destPos >= size || srcPos >= size) return;
  std::swap(items[static_cast<size_t>(destPos)], items[static_cast<size_t>(srcPos)]);
}

void GNewListLoop::MoveItems(ItemSlots& items, int start, int count, int dir) {
  // Swapping, not copying, leaves the displaced items in the freed slots to be refilled.
  if (dir > 0) {
    // The far end goes first, so no item is displaced before its own move. With start 0, count 3
    // and dir 2, the order is 2 to 4, 1 to 3, 0 to 2.
    for (int src = start + count - 1; src >= start; --src) SwapItem(items, src + dir, src);
  } else if (dir < 0) {
    for (int src = start; src <= start + count - 1; ++src) SwapItem(items, src + dir, src);
  }
}

// Returns null for an index outside the window, even when the list has such an item.
GListItem* GNewListLoop::GetListItem(int index) {
  if (!IsInited()) return nullptr;
  const int slot = GetPageOffset(_viewRange, index);
  if (slot < 0 || slot >= static_cast<int>(_viewItems.size())) return nullptr;
  return _viewItems[static_cast<size_t>(slot)].Get();
}

void GNewListLoop::RefreshItem(int index) {
  SafeInit();
  const int slot = GetPageOffset(_viewRange, index);
  if (slot >= 0 && slot < static_cast<int>(_viewItems.size())) UpdateItem(_viewItems, slot, index);
}

void GNewListLoop::AddItem(int index, int count) {
  SafeInit();
  if (index < 0 || index > _ItemCount) {
    NiloDebuger::LogWarning("<GNewListLoop> AddItem: index out of range! " + std::to_string(index));
    return;
  }
  if (count <= 0) return;
  _ItemCount += count;
  const int slots = std::min(static_cast<int>(_viewItems.size()) + count, PageSize());
  while (static_cast<int>(_viewItems.size()) < slots) _viewItems.emplace_back();
  // An index before the window gives a negative offset, so refilling starts at slot 0. It has to
  // happen here, because UpdateContents does nothing when the window stays the same.
  for (int slot = std::max(0, GetPageOffset(_viewRange, index)); slot < static_cast<int>(_viewItems.size()); ++slot) {
    UpdateItem(_viewItems, slot, OffsetByPage(_viewRange, slot));
  }
  RecalculateBound();
  UpdateContents();
}

void GNewListLoop::RemoveItem(int index, int count) {
  if (!IsInited()) return;
  if (index < 0 || index >= _ItemCount) {
    NiloDebuger::LogWarning("<GNewListLoop> RemoveItem: index out of range! " + std::to_string(index));
    return;
  }
  if (count <= 0) return;
  _ItemCount = std::max(index, _ItemCount - count);
  // Can be negative when the list now ends before the window: 7 items left with a window start of
  // 10 and one item per step give -3. The slots are then emptied, and UpdateContents moves the
  // window back.
  const int shown = _ItemCount - PageDiv() * _viewRange._a;
  for (int slot = std::max(0, GetPageOffset(_viewRange, index)); slot < shown && slot < static_cast<int>(_viewItems.size()); ++slot) {
    UpdateItem(_viewItems, slot, OffsetByPage(_viewRange, slot));
  }
  while (static_cast<int>(_viewItems.size()) > shown && !_viewItems.empty()) DisposeItem(_viewItems, static_cast<int>(_viewItems.size()) - 1);
  RecalculateBound();
  UpdateContents();
}

// Takes an item index, not a step: index 7 with 2 items per step scrolls to step 3. The window is
// updated at once, so GetListItem can find the item without waiting for the next Update.
void GNewListLoop::ScrollToStep(int index) {
  SafeInit();
  GNewListBase::ScrollToStep(index / std::max(PageDiv(), 1));
  UpdateContents();
}

// True when the item lies wholly inside the viewport along the direction, with err as the overhang
// allowed at either end. An item without a slot counts as not visible.
bool GNewListLoop::IsListItemVisible(int index, float err) {
  if (!IsInited()) return false;
  GListItem* item = GetListItem(index);
  ui::RectTransform* view = _viewRect.Get();
  if (item == nullptr || view == nullptr) return false;
  const ui::Rect r = GNewUITools::GetRelativeRect(view, &item->RectTrans());
  const ui::Rect v = view->GetRect();
  if (IsVertical()) return v.y <= r.y + err && v.y + v.height >= r.y + r.height - err;
  return v.x <= r.x + err && v.x + v.width >= r.x + r.width - err;
}

}  // namespace client
