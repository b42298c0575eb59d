/*
 * Fills a list or grid widget with items cloned from a cell template and recycled through a
 * private pool, and steers the ScrollRect around it. The shared part handles counts, selection,
 * scroll position, alignment and item creation; GNewList adds one slot per index in _viewItems.
 * SetItemCount stores the count, drops the selection and calls Repaint, while UpdateContents
 * creates or refreshes items and trims the surplus. Item events return through the On... methods
 * to the callbacks. Those callbacks must be set before the first items are created, because they
 * are wired at cloning time.
 */
#include "ui/containers/GNewListBase.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/NiloDebuger.h"
#include "ui/containers/ItemRecycling.h"
#include "engine/Log.h"
#include "RectEdits.h"

namespace client {

namespace ui = engine::ui;

namespace {

// A script may set a page count of 0 between repaints.
int CeilSteps(int total, int across) { return static_cast<int>(std::ceil(static_cast<float>(total) / static_cast<float>(std::max(across, 1)))); }

// A corner counts for both of its edges, so TopLeft passes HasLeft and HasTop, while Center passes
// none of these four tests.
bool HasLeft(NewAlign a) { return a == NewAlign::Left || a == NewAlign::TopLeft || a == NewAlign::BottomLeft; }
bool HasRight(NewAlign a) { return a == NewAlign::Right || a == NewAlign::TopRight || a == NewAlign::BottomRight; }
bool HasTop(NewAlign a) { return a == NewAlign::Top || a == NewAlign::TopLeft || a == NewAlign::TopRight; }
bool HasBottom(NewAlign a) { return a == NewAlign::Bottom || a == NewAlign::BottomLeft || a == NewAlign::BottomRight; }

}  // namespace

void GNewListBase::DeclareFields(engine::FieldList<GNewListBase>& fields) {
  fields.Add("noScroll", &GNewListBase::noScroll)
      .Add("HasChildButton", &GNewListBase::HasChildButton)
      .Add("CenterOnMinimu", &GNewListBase::CenterOnMinimu)
      .Add("MiniCount", &GNewListBase::MiniCount)
      .Add("SingleSelect", &GNewListBase::SingleSelect)
      .Add("PoolSize", &GNewListBase::PoolSize)
      .Add("_ScrollRect", &GNewListBase::_ScrollRect);
}

void GNewListBase::OnSafeInit() {
  GNewGridBase::OnSafeInit();
  // With noScroll the parents are not searched and _ScrollRect keeps its declared value, which may
  // be null.
  if (!noScroll) _ScrollRect = GNewUITools::SecureComponetInParent<ui::ScrollRect>(&Trans());
  if (ui::ScrollRect* scroll = _ScrollRect.Get()) {
    scroll->SetHorizontal(!IsVertical());
    scroll->SetVertical(IsVertical());
  }
  _Pool = GNewPrivatePool<GListItem>(PoolSize);
}

void GNewListBase::OnDestroy() {
  _ScrollRect = nullptr;
  // The pooled objects are children and go with the widget.
  _Pool.Clear();
  InitItemCallBack = nullptr;
  ClickItemCallBack = nullptr;
  ClickItemButtonCallBack = nullptr;
  GNewGridBase::OnDestroy();
}

// A negative count is logged and leaves the old items and selection untouched. The selection is
// cleared before Repaint because item updates compare their index with _SingleSelectIndex.
void GNewListBase::SetItemCount(int count) {
  if (count < 0) {
    engine::Log::Error("GNewListBase:SetItemCount < 0 " + std::to_string(count));
    return;
  }
  _ItemCount = count;
  _SingleSelectIndex = -1;
  Repaint();
}

void GNewListBase::OnClickItem(engine::SceneObject* item, int index) {
  if (ClickItemCallBack) ClickItemCallBack(&GetSceneObject(), item, index);
}

void GNewListBase::OnLongPressItem(engine::SceneObject* item, int index) {
  if (LongPressCallBack) LongPressCallBack(&GetSceneObject(), item, index);
}

void GNewListBase::OnShowItem(engine::SceneObject* item, int index) {
  if (InitItemCallBack) InitItemCallBack(&GetSceneObject(), item, index);
}

void GNewListBase::OnClickItemButton(engine::SceneObject* button, int index) {
  if (ClickItemButtonCallBack) ClickItemButtonCallBack(&GetSceneObject(), button, index);
}

void GNewListBase::ScrollToStep(int step) {
  SafeInit();
  ScrollToPosition(ScrollStep2ScrollPos(step));
}

engine::SceneObject* GNewListBase::GetItem(int index) {
  GListItem* item = GetListItem(index);
  return item != nullptr ? &item->GetSceneObject() : nullptr;
}

// Moves the single selection and switches both items. An index without a live item, -1 included,
// ends with nothing selected; in the looping list that covers an index outside the current window.
void GNewListBase::SetSelection(int index) {
  if (!SingleSelect || index == _SingleSelectIndex) return;
  if (GListItem* old = GetListItem(_SingleSelectIndex)) old->SetIsOn(false);
  _SingleSelectIndex = index;
  if (GListItem* item = GetListItem(index)) {
    item->SetIsOn(true);
  } else {
    _SingleSelectIndex = -1;
  }
}

void GNewListBase::SetManualSelection(int index, bool is_on) {
  if (SingleSelect) return;
  if (GListItem* item = GetListItem(index)) item->SetIsOn(is_on);
}

// With CenterOnMinimu on, FitView writes the same flag, so the next RecalculateBound can override
// this setting.
void GNewListBase::EnableScroll(bool enable) {
  SafeInit();
  if (ui::ScrollRect* scroll = _ScrollRect.Get()) scroll->SetEnabled(enable);
}

// Takes a distance along the list, clamps it, and applies DirSign() last: a clamped 330 with sign
// -1 puts the content at -330. The other axis keeps its position. Movement is stopped first, since
// leftover inertia would carry the content off the target.
void GNewListBase::ScrollToPosition(float flatPos) {
  SafeInit();
  ui::ScrollRect* scroll = _ScrollRect.Get();
  if (scroll == nullptr) return;
  scroll->StopMovement();
  ui::RectTransform& rect = RectTrans();
  const float clamped = GNewUITools::ClampScrollPos(flatPos, &rect, scroll);
  glm::vec2 at = rect.AnchoredPosition();
  if (IsVertical()) {
    at.y = clamped * DirSign();
  } else {
    at.x = clamped * DirSign();
  }
  rect.SetAnchoredPosition(at);
}

float GNewListBase::ScrollStep2ScrollPos(int step) const { return CellDiv() * static_cast<float>(std::max(step, 0)); }

// Not an exact inverse of ScrollStep2ScrollPos, because SpacingDiv() comes off first. With
// CellDiv() 110 and SpacingDiv() 10, position 330 gives floor(320 / 110) = 2, and step 3 begins at
// 340. Positions before the start give negative steps, so callers clamp; CellDiv() must not be 0.
int GNewListBase::ScrollPos2ScrollStep(float pos) const { return static_cast<int>(std::floor((pos - SpacingDiv()) / CellDiv())); }

void GNewListBase::RecalculateBound() {
  GNewGridBase::RecalculateBound();
  FitView();
}

// Centres a list in the mini state along its direction and stops its scrolling. Once the list
// leaves that state, scrolling is switched on again, but the pivot set here is not restored by
// this method.
void GNewListBase::FitView() {
  if (!CenterOnMinimu) return;
  ui::ScrollRect* scroll = _ScrollRect.Get();
  if (!IsMiniState()) {
    if (scroll != nullptr) scroll->SetEnabled(true);
    return;
  }
  if (scroll != nullptr) scroll->SetEnabled(false);
  ui::RectTransform& rect = RectTrans();
  const glm::vec2 pivot = rect.Pivot();
  // Read before the pin so the position across the direction can be written back afterwards.
  const glm::vec2 at = rect.AnchoredPosition();
  const glm::vec2 centred = IsVertical() ? glm::vec2(pivot.x, 0.5f) : glm::vec2(0.5f, pivot.y);
  rectedits::PinAt(rect, centred);
  rect.SetAnchoredPosition(IsVertical() ? glm::vec2(at.x, 0.0f) : glm::vec2(0.0f, at.y));
}

// In the mini state, 5 items in a vertical grid of 3 columns pack as 3 by 2, and 2 items as 2 by
// 1, so the bound hugs the cells in use.
glm::vec4 GNewListBase::PackBound(int total) {
  if (!IsMiniState()) return GNewGridBase::PackBound(total);
  // A short list packs only the cells it fills across the direction.
  if (IsVertical()) return PackCounts(std::min(total, _NumberOfColumn), CeilSteps(total, _NumberOfColumn));
  return PackCounts(CeilSteps(total, _NumberOfRow), std::min(total, _NumberOfRow));
}

// Reduces the wanted alignment to one this list can honour, then applies it to the template and to
// rect. The template is changed first because AdjustItemAnchor copies the template's pivot.
void GNewListBase::SetPivotAnchor(ui::RectTransform& rect, NewAlign align) {
  // An expanding item is stretched across the direction, so that half of the alignment is dropped:
  // TopLeft becomes Top in a vertical list and Left in a horizontal one.
  if (_IsExpandItem) {
    if (IsVertical()) {
      if (align == NewAlign::Left || align == NewAlign::Right) align = NewAlign::Center;
      else if (align == NewAlign::TopLeft || align == NewAlign::TopRight) align = NewAlign::Top;
      else if (align == NewAlign::BottomLeft || align == NewAlign::BottomRight) align = NewAlign::Bottom;
    } else {
      if (align == NewAlign::Top || align == NewAlign::Bottom) align = NewAlign::Center;
      else if (align == NewAlign::TopLeft || align == NewAlign::BottomLeft) align = NewAlign::Left;
      else if (align == NewAlign::TopRight || align == NewAlign::BottomRight) align = NewAlign::Right;
    }
  }
  if (_ScrollRect.Get() != nullptr) {
    // Content starts at the edge it scrolls away from.
    const bool inverse = _IsInverseDirection;
    // The half across the direction survives: in a vertical inverse list Left becomes TopLeft and
    // Center becomes Top.
    if (IsVertical()) {
      if (HasLeft(align)) align = inverse ? NewAlign::TopLeft : NewAlign::BottomLeft;
      else if (HasRight(align)) align = inverse ? NewAlign::TopRight : NewAlign::BottomRight;
      else align = inverse ? NewAlign::Top : NewAlign::Bottom;
    } else {
      if (HasTop(align)) align = inverse ? NewAlign::TopRight : NewAlign::TopLeft;
      else if (HasBottom(align)) align = inverse ? NewAlign::BottomRight : NewAlign::BottomLeft;
      else align = inverse ? NewAlign::Right : NewAlign::Left;
    }
  }
  const glm::vec2 pivot = GNewUITools::GetAlignedPivot(align);
  if (ui::RectTransform* cell = _CellRect.Get()) {
    const glm::vec2 size = CellSize();
    rectedits::PinAt(*cell, pivot);
    if (size.x > 0.0f && size.y > 0.0f) rectedits::SetSizeDelta(*cell, size);
  }
  rectedits::SetPivot(rect, pivot);
  AdjustItemAnchor(rect);
}

// Run this before Index2Pos2, which is handed the same rect and should see its final pivot and
// size.
void GNewListBase::AdjustItemAnchor(ui::RectTransform& rect) const {
  const ui::RectTransform* cell = _CellRect.Get();
  const glm::vec2 t = cell != nullptr ? cell->Pivot() : rect.Pivot();
  if (_IsExpandItem) {
    rectedits::SetPivot(rect, t);
    if (IsVertical()) {
      // The anchors span the parent's width and the offsets cut off the padding: x 10 and z 20 in
      // a parent 400 wide leave 370.
      rectedits::SetAnchors(rect, {0.0f, t.y}, {1.0f, t.y});
      rectedits::SetOffsetMin(rect, {_Padding.x, rect.OffsetMin().y});
      rectedits::SetOffsetMax(rect, {-_Padding.z, rect.OffsetMax().y});
    } else {
      rectedits::SetAnchors(rect, {t.x, 0.0f}, {t.x, 1.0f});
      rectedits::SetOffsetMin(rect, {rect.OffsetMin().x, _Padding.w});
      rectedits::SetOffsetMax(rect, {rect.OffsetMax().x, -_Padding.y});
    }
    return;
  }
  // Measured before the pin and written back after it, so changed anchors cannot alter the item's
  // size.
  const glm::vec2 size = rect.GetRect().Size();
  rectedits::PinAt(rect, t);
  if (size.x > 0.0f && size.y > 0.0f) rectedits::SetSizeDelta(rect, size);
}

// Hands the item to the pool and erases its slot, so later slots move down by one. Trimming loops
// therefore work from the end.
void GNewListBase::DisposeItem(ItemSlots& items, int index) {
  if (index < 0 || index >= static_cast<int>(items.size())) return;
  ParkOrDestroy(_Pool, items[static_cast<size_t>(index)].Get());
  items.erase(items.begin() + index);
}

// Prefers a parked item, which keeps the closures it got when it was cloned; a callback set later
// does not reach it. Returns null when the template cannot be cloned.
GListItem* GNewListBase::TryCreateItem() {
  GListItem* item = _Pool.TakeOut();
  if (item == nullptr) {
    engine::SceneObject* clone = CloneTemplate(_CellRect.Get(), Trans());
    if (clone == nullptr) return nullptr;
    item = &GListItem::Get(*clone);
    // The item calls through the virtual slots, so a subclass's override is what runs.
    const engine::Handle<GNewListBase> self(this);
    // The closures hold a handle, not this, so an item that outlives the list finds null and does
    // nothing.
    if (InitItemCallBack) {
      item->OnItemInit() = [self](engine::SceneObject* o, int i) {
        if (GNewListBase* list = self.Get()) list->OnShowItem(o, i);
      };
    }
    if (ClickItemCallBack) {
      item->OnItemClick() = [self](engine::SceneObject* o, int i) {
        if (GNewListBase* list = self.Get()) list->OnClickItem(o, i);
      };
    }
    if (LongPressCallBack) {
      item->OnItemLongPress() = [self](engine::SceneObject* o, int i) {
        if (GNewListBase* list = self.Get()) list->OnLongPressItem(o, i);
      };
    }
    if (HasChildButton && ClickItemButtonCallBack) {
      item->SetOnItemClickButton([self](engine::SceneObject* o, int i) {
        if (GNewListBase* list = self.Get()) list->OnClickItemButton(o, i);
      });
    }
  }
  GNewUITools::SetVisible(&item->GetTransform(), true);
  return item;
}

// ---- GNewList ----

void GNewList::SetItemCount(int count) {
  // Reserves at most 64 slots ahead, so a huge count does not claim memory before its items exist.
  if (count > 0 && _viewItems.capacity() < static_cast<size_t>(std::min(count, 64))) _viewItems.reserve(static_cast<size_t>(std::min(count, 64)));
  GNewListBase::SetItemCount(count);
}

GListItem* GNewList::GetListItem(int index) {
  if (index < 0 || !IsInited() || index >= static_cast<int>(_viewItems.size())) return nullptr;
  return _viewItems[static_cast<size_t>(index)].Get();
}

void GNewList::RefreshItem(int index) {
  SafeInit();
  if (index >= 0 && index < static_cast<int>(_viewItems.size())) UpdateItem(_viewItems, index, true);
}

// Inserts count new items; index may equal _ItemCount to append. With 5 items, AddItem(2, 2) fills
// slots 2 and 3, and the old 2 to 4 become 4 to 6, moved and renumbered with the init flag off.
void GNewList::AddItem(int index, int count) {
  SafeInit();
  if (index < 0 || index > _ItemCount) {
    NiloDebuger::LogWarning("<GNewList> AddItem: index out of range! " + std::to_string(index));
    return;
  }
  if (count <= 0) return;
  _ItemCount += count;
  RecalculateBound();
  for (int k = 0; k < count; ++k) {
    GListItem* item = TryCreateItem();
    if (item == nullptr) break;
    // Earlier failed creations can leave fewer slots than _ItemCount, so the insert position is
    // capped at the end.
    const size_t at = std::min(static_cast<size_t>(index + k), _viewItems.size());
    _viewItems.insert(_viewItems.begin() + static_cast<std::ptrdiff_t>(at), item);
    UpdateItem(_viewItems, static_cast<int>(at), true);
  }
  for (int pos = index + count; pos < static_cast<int>(_viewItems.size()); ++pos) UpdateItem(_viewItems, pos, false);
}

void GNewList::RemoveItem(int index, int count) {
  if (!IsInited()) return;
  if (index < 0 || index >= _ItemCount) {
    NiloDebuger::LogWarning("<GNewList> RemoveItem: index out of range! " + std::to_string(index));
    return;
  }
  if (count <= 0) return;
  // A count that runs past the end removes just the tail: with 5 items, RemoveItem(3, 10) gives
  // max(3, -5) = 3.
  _ItemCount = std::max(index, _ItemCount - count);
  RecalculateBound();
  while (static_cast<int>(_viewItems.size()) > _ItemCount && index < static_cast<int>(_viewItems.size())) DisposeItem(_viewItems, index);
  for (int pos = index; pos < static_cast<int>(_viewItems.size()); ++pos) UpdateItem(_viewItems, pos, false);
}

void GNewList::UpdateContents() { InternalUpdateContent(0); }

void GNewList::InternalUpdateContent(int unchangCount) {
  for (int i = std::max(unchangCount, 0); i < _ItemCount; ++i) {
    if (!UpdateItem(_viewItems, i, true)) break;
  }
  while (static_cast<int>(_viewItems.size()) > _ItemCount) DisposeItem(_viewItems, static_cast<int>(_viewItems.size()) - 1);
}

// Returns false when no item could be created, which tells InternalUpdateContent to stop instead
// of retrying for each remaining index.
bool GNewList::UpdateItem(ItemSlots& items, int pos, bool is_need_init) {
  GListItem* item = pos < static_cast<int>(items.size()) ? items[static_cast<size_t>(pos)].Get() : nullptr;
  if (item == nullptr) {
    // Past the end, or a slot whose object a script destroyed.
    item = TryCreateItem();
    if (item == nullptr) return false;
    if (pos < static_cast<int>(items.size())) {
      items[static_cast<size_t>(pos)] = item;
    } else {
      // A new item is appended at the real end, so pos is corrected to keep slot and index equal.
      pos = static_cast<int>(items.size());
      items.emplace_back(item);
    }
  }
  ui::RectTransform& rect = item->RectTrans();
  AdjustItemAnchor(rect);
  rect.SetAnchoredPosition(Index2Pos2(pos, rect));
  item->UpdateItem(pos, is_need_init);
  if (SingleSelect) item->SetIsOn(pos == _SingleSelectIndex);
  return true;
}

void GNewList::OnDestroy() {
  _viewItems.clear();
  GNewListBase::OnDestroy();
}

}  // namespace client
