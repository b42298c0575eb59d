/*
 * Builds vertical tables whose rows may differ in height, cloning rows from a template and
 * recycling them through a pool. SetItemCount fills the rows in _ViewItems, trims the surplus and
 * then stacks them with RepositionItems, which also sizes the content. GNewTable adds and removes
 * single rows, GNewTabList opens a nested GNewList under its selected row, and GNewLayoutTable
 * leaves placement after inserts and removals to a layout group. Row indices must be current
 * before rows are placed or clicked, and callbacks must be set before rows are created.
 */
#include "ui/containers/GNewTableBase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "ui/containers/ItemRecycling.h"
#include "engine/Log.h"
#include "ui/GNewUITools.h"
#include "core/NiloDebuger.h"
#include "engine/ui/LayoutRebuilder.h"
#include "ui/GUISound.h"

namespace client {

namespace ui = engine::ui;

// ---- GNewTableBase ----

void GNewTableBase::DeclareFields(engine::FieldList<GNewTableBase>& fields) {
  fields.Add("CellTemplate", &GNewTableBase::CellTemplate)
      .Add("HasChildButton", &GNewTableBase::HasChildButton)
      .Add("_Spacing", &GNewTableBase::_Spacing)
      .Add("_ScrollRect", &GNewTableBase::_ScrollRect);
}

void GNewTableBase::OnSafeInit() {
  if (_ScrollRect.Get() == nullptr) _ScrollRect = GetSceneObject().GetComponent<ui::ScrollRect>();
  ui::ScrollRect* scroll = _ScrollRect.Get();
  // Without a ScrollRect, or with one that has no content, the rows go straight onto this widget's
  // own rect.
  _Content = scroll != nullptr && scroll->Content() != nullptr ? scroll->Content() : &RectTrans();
  _CellPool = GNewPrivatePool<GListItem>(10);
  if (CellTemplate.Get() != nullptr) {
    GNewUITools::SetVisible(CellTemplate.Get(), false);
  } else {
    engine::Log::Error("GNewTable: CellTemplate is Null!!!");
  }
  _ViewItems.clear();
}

void GNewTableBase::OnDestroy() {
  _CellPool.Clear();
  _ViewItems.clear();
  ClickItemButtonCallBack = nullptr;
}

// A negative count is logged and changes nothing. Rows are filled before they are placed, because
// filling may change a row's height.
void GNewTableBase::SetItemCount(int count) {
  if (count < 0) {
    engine::Log::Error("GNewTableBase:SetItemCount < 0 " + std::to_string(count));
    return;
  }
  SafeInit();
  _ItemCount = count;
  if (_ViewItems.capacity() < static_cast<size_t>(std::min(count, 64))) _ViewItems.reserve(static_cast<size_t>(std::min(count, 64)));
  UpdateContents();
  RepositionItems();
}

void GNewTableBase::UpdateContents() {
  for (int pos = 0; pos < _ItemCount; ++pos) UpdateItem(_ViewItems, pos);
  while (static_cast<int>(_ViewItems.size()) > _ItemCount) DisposeItem(_ViewItems, static_cast<int>(_ViewItems.size()) - 1);
}

// Reuses the row at pos, or creates one when the slot is missing or its object is gone. If an
// earlier creation failed, the new row is appended at the real end, so the slots stay without
// gaps.
void GNewTableBase::UpdateItem(Rows& rows, int pos) {
  GListItem* row = pos < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(pos)].Get() : nullptr;
  if (row == nullptr) {
    row = TryCreateItem();
    if (row == nullptr) return;
    if (pos < static_cast<int>(rows.size())) {
      rows[static_cast<size_t>(pos)] = row;
    } else {
      pos = static_cast<int>(rows.size());
      rows.emplace_back(row);
    }
  }
  row->UpdateItem(pos, true);
}

void GNewTableBase::DisposeItem(Rows& rows, int index) {
  if (index < 0 || index >= static_cast<int>(rows.size())) return;
  ParkOrDestroy(_CellPool, rows[static_cast<size_t>(index)].Get());
  rows.erase(rows.begin() + index);
}

GListItem* GNewTableBase::CloneRow() {
  ui::RectTransform* content = _Content.Get();
  engine::SceneObject* clone = content != nullptr ? CloneTemplate(CellTemplate.Get(), *content) : nullptr;
  return clone != nullptr ? &GListItem::Get(*clone) : nullptr;
}

// The closure is attached to cloned rows; a row from the pool still has the one from its first
// use.
GListItem* GNewTableBase::TryCreateItem() {
  GListItem* row = _CellPool.TakeOut();
  if (row == nullptr) {
    row = CloneRow();
    if (row == nullptr) return nullptr;
    if (HasChildButton && ClickItemButtonCallBack) {
      const engine::Handle<GNewTableBase> self(this);
      row->SetOnItemClickButton([self](engine::SceneObject* button, int index) {
        if (GNewTableBase* table = self.Get()) table->OnClickItemButton(button, index);
      });
    }
  }
  GNewUITools::SetVisible(&row->GetTransform(), true);
  return row;
}

void GNewTableBase::OnClickItemButton(engine::SceneObject* button, int index) {
  if (ClickItemButtonCallBack) ClickItemButtonCallBack(&GetSceneObject(), button, index);
}

// Creates, inserts and fills one row, with index equal to _ItemCount meaning append. Later rows
// still carry their old indices afterwards, so the caller must renumber them. Null means a bad
// index or a failed clone, with nothing inserted.
GListItem* GNewTableBase::InsertRow(int index, std::string_view owner) {
  if (index < 0 || index > _ItemCount) {
    NiloDebuger::LogWarning("<" + std::string(owner) + "> AddItem: index out of range! ");
    return nullptr;
  }
  GListItem* row = TryCreateItem();
  if (row == nullptr) return nullptr;
  const size_t at = std::min(static_cast<size_t>(index), _ViewItems.size());
  _ViewItems.insert(_ViewItems.begin() + static_cast<std::ptrdiff_t>(at), row);
  _ItemCount = RowCount();
  row->UpdateItem(static_cast<int>(at), true);
  return row;
}

bool GNewTableBase::CanRemoveRow(int index, std::string_view owner) const {
  if (index >= 0 && index < _ItemCount) return true;
  NiloDebuger::LogWarning("<" + std::string(owner) + "> removeItem: index out of range! ");
  return false;
}

GListItem* GNewTableBase::GetListItem(int index) const {
  if (index < 0 || index >= static_cast<int>(_ViewItems.size())) return nullptr;
  return _ViewItems[static_cast<size_t>(index)].Get();
}

engine::SceneObject* GNewTableBase::GetItem(int index) const {
  GListItem* row = GetListItem(index);
  return row != nullptr ? &row->GetSceneObject() : nullptr;
}

// Row heights vary, so the target is read from the placed row instead of being computed from the
// index. The rows must have been placed before this call.
void GNewTableBase::ScrollToStep(int index) {
  if (!IsInited()) return;
  if (GListItem* row = GetListItem(index)) ScrollToPosition(std::fabs(row->RectTrans().AnchoredPosition().y) - _Spacing.y);
}

void GNewTableBase::ScrollToPosition(float pos) {
  if (!IsInited()) return;
  ui::ScrollRect* scroll = _ScrollRect.Get();
  ui::RectTransform* content = _Content.Get();
  if (scroll == nullptr || content == nullptr) return;
  scroll->StopMovement();
  glm::vec2 at = content->AnchoredPosition();
  at.y = GNewUITools::ClampScrollPos(pos, content, scroll);
  content->SetAnchoredPosition(at);
}

void GNewTableBase::EnableScroll(bool enable) {
  SafeInit();
  if (ui::ScrollRect* scroll = _ScrollRect.Get()) scroll->SetEnabled(enable);
}

// x insets the row by _Spacing.x from the side it is anchored to: anchor 0 gives +x, 0.5 gives 0
// and 1 gives -x. For y -100, height 50 and a middle pivot, a negative fy gives -125, so the top
// edge lies at -100.
glm::vec2 GNewTableBase::AlignXY(const ui::RectTransform& rect, float y, float fy) const {
  const float ax = (rect.AnchorMin().x + rect.AnchorMax().x) / 2.0f;
  const float h = rect.GetRect().height;
  const float x = _Spacing.x * (1.0f - 2.0f * ax);
  // The edge that faces the start lies on the running offset, whatever the pivot.
  return {x, fy > 0.0f ? y + h * rect.Pivot().y : y - h * (1.0f - rect.Pivot().y)};
}

// Places the row as well as measuring it; RepositionItems relies on both. An override must
// therefore still position the row.
glm::vec2 GNewTableBase::GetItemSize(GListItem& row, float, float y, float, float fy) {
  ui::RectTransform& rect = row.RectTrans();
  rect.SetAnchoredPosition(AlignXY(rect, y, fy));
  return rect.GetRect().Size();
}

// Stacks the rows downwards from 0. Heights 50 and 30 with spacing 10 take offset to -50, -60 and
// -90, and the content becomes 100 high, including one spacing at the end. Without rows it is one
// spacing high.
void GNewTableBase::RepositionItems() {
  ui::RectTransform* content = _Content.Get();
  if (content == nullptr) return;
  const float width = content->SizeDelta().x;
  float offset = 0.0f;
  const int count = static_cast<int>(_ViewItems.size());
  for (int i = 0; i < count; ++i) {
    GListItem* row = _ViewItems[static_cast<size_t>(i)].Get();
    // Inactive rows and rows scaled to nothing take up no height, so the rows after them close up.
    if (row == nullptr || !row->GetSceneObject().ActiveSelf() ||
        row->GetTransform().LocalScale().x < std::numeric_limits<float>::epsilon()) {
      continue;
    }
    const glm::vec2 size = GetItemSize(*row, 0.0f, offset, 1.0f, -1.0f);
    offset -= std::max(size.y, 0.0f);
    if (i != count - 1) offset -= _Spacing.y;
  }
  content->SetSizeDelta({width, std::fabs(offset - _Spacing.y)});
}

// ---- GNewTable ----

GListItem* GNewTable::TryCreateItem() {
  GListItem* row = _CellPool.TakeOut();
  if (row == nullptr) {
    row = CloneRow();
    if (row == nullptr) return nullptr;
    WireRowCallbacks(*row, *this);
  }
  GNewUITools::SetVisible(&row->GetTransform(), true);
  return row;
}

void GNewTable::OnClickItem(engine::SceneObject* row, int index) {
  if (ClickItemCallBack) ClickItemCallBack(&GetSceneObject(), row, index);
}

void GNewTable::OnShowItem(engine::SceneObject* row, int index) {
  if (InitItemCallBack) InitItemCallBack(&GetSceneObject(), row, index);
}

// Writes the index directly, without the row's UpdateItem, so renumbered rows are not filled
// again.
void GNewTable::RenumberFrom(int pos) {
  for (; pos < static_cast<int>(_ViewItems.size()); ++pos) {
    if (GListItem* later = _ViewItems[static_cast<size_t>(pos)].Get()) later->index = pos;
  }
}

void GNewTable::AddItem(int index) {
  GListItem* row = InsertRow(index, "GNewTable");
  if (row == nullptr) return;
  // Renumbering starts from the index the new row really got, which can be lower than the one
  // asked for when slots are missing.
  RenumberFrom(row->index + 1);
  RepositionItems();
}

// The row is taken out before renumbering, so the old row index + 1 already sits at index.
void GNewTable::RemoveItem(int index) {
  if (!CanRemoveRow(index, "GNewTable")) return;
  DisposeItem(_ViewItems, index);
  _ItemCount = static_cast<int>(_ViewItems.size());
  RenumberFrom(index);
  RepositionItems();
}

// ---- GNewTabList ----

void GNewTabList::DeclareFields(engine::FieldList<GNewTabList>& fields) {
  fields.Add("SubViewTemplate", &GNewTabList::SubViewTemplate)
      .Add("DefaultSubNotSelected", &GNewTabList::DefaultSubNotSelected)
      .Add("IsManualSelect", &GNewTabList::IsManualSelect);
}

// Puts the sub-view into the same content as the main rows, so it can lie between them, and routes
// the inner list's events here. The inner list gets its callbacks before OpenTab gives it a count,
// since it wires them when it clones its items.
void GNewTabList::OnSafeInit() {
  GNewTableBase::OnSafeInit();
  ui::RectTransform* sub = SubViewTemplate.Get();
  if (sub != nullptr) {
    if (ui::RectTransform* content = _Content.Get()) sub->SetParent(content, false);
    _SubList = sub->GetSceneObject().GetComponentInChildren<GNewList>(true);
  }
  if (GNewList* list = _SubList.Get()) {
    const engine::Handle<GNewTabList> self(this);
    list->InitItemCallBack = [self](engine::SceneObject*, engine::SceneObject* row, int index) {
      if (GNewTabList* tab = self.Get()) tab->OnSubRowFill(row, index);
    };
    list->ClickItemCallBack = [self](engine::SceneObject*, engine::SceneObject* row, int index) {
      if (GNewTabList* tab = self.Get()) tab->OnSubRowClick(row, index);
    };
    list->ClickItemButtonCallBack = [self](engine::SceneObject*, engine::SceneObject* button, int index) {
      if (GNewTabList* tab = self.Get()) tab->OnSubRowButton(button, index);
    };
  }
  OpenTab(0, false);
}

void GNewTabList::SetItemCount(int count) {
  if (count >= 0) {
    SafeInit();
    // Cleared before the rows are filled, because OnMainRowFill compares with _MainSelection and
    // GetItemSize adds the sub-view to the row that matches it.
    _MainSelection = _SubSelection = _LastMainSelection = _LastSubSelection = -1;
    OpenTab(0, false);
  }
  GNewTableBase::SetItemCount(count);
}

GListItem* GNewTabList::TryCreateItem() {
  GListItem* row = GNewTableBase::TryCreateItem();
  if (row == nullptr) return nullptr;
  // Pooled rows too: the delegates always point at this tab list's main-row handlers.
  const engine::Handle<GNewTabList> self(this);
  if (InitItemCallBack) {
    row->OnItemInit() = [self](engine::SceneObject* o, int i) {
      if (GNewTabList* tab = self.Get()) tab->OnMainRowFill(o, i);
    };
  }
  if (ClickItemCallBack) {
    row->OnItemClick() = [self](engine::SceneObject* o, int i) {
      if (GNewTabList* tab = self.Get()) tab->OnMainRowClick(o, i);
    };
  }
  return row;
}

// The selected row counts the sub-view as part of its own height, which pushes the later rows
// down. With y -100, a row height of 50 and fy -1, the sub-view starts at -150; if it is 200 high,
// 250 is returned.
glm::vec2 GNewTabList::GetItemSize(GListItem& row, float x, float y, float fx, float fy) {
  GNewTableBase::GetItemSize(row, x, y, fx, fy);
  const glm::vec2 size = row.RectTrans().SizeDelta();
  ui::RectTransform* sub = SubViewTemplate.Get();
  if (sub == nullptr || row.index != _MainSelection) return size;
  sub->SetAnchoredPosition(AlignXY(*sub, y + fy * size.y, fy));
  const glm::vec2 subSize = sub->GetRect().Size();
  return {std::max(subSize.x, size.x), size.y + subSize.y};
}

GListItem* GNewTabList::SubRow(int index) const {
  GNewList* list = _SubList.Get();
  return list != nullptr ? list->GetListItem(index) : nullptr;
}

// A row that does not exist is skipped without a sound, so clearing or first setting a selection
// plays just one clip.
void GNewTabList::Switch(GListItem* row, bool on) {
  if (row == nullptr) return;
  row->SetIsOn(on);
  GUISound::PlaySoundClip(on ? GUISound::PlayType::RollDown : GUISound::PlayType::RollUp);
}

// Changes the selection and switches rows, but does not open the sub-view; OpenTab does that with
// the count it is given. Afterwards _LastMainSelection equals _MainSelection if the main row
// stayed the same, which lets a click handler recognise a second click.
void GNewTabList::SetSelection(int main, int sub) {
  _LastMainSelection = _MainSelection;
  if (main != _MainSelection) {
    _LastSubSelection = -1;
    const int old = _MainSelection;
    _MainSelection = main;
    // With sub -1 the first sub row is chosen unless DefaultSubNotSelected is set. No sub row is
    // switched here, since the inner list may still show the previous tab; OnSubRowFill sets the
    // state when its rows are filled.
    _SubSelection = sub != -1 ? sub : (DefaultSubNotSelected ? -1 : 0);
    Switch(GetListItem(old), false);
    Switch(GetListItem(main), true);
    return;
  }
  if (_SubList.Get() == nullptr || sub == -1 || sub == _SubSelection) return;
  _LastSubSelection = _SubSelection;
  _SubSelection = sub;
  Switch(SubRow(_LastSubSelection), false);
  Switch(SubRow(sub), true);
}

// Selects from code and reports it as clicks would: first the main row with sub index -1, then the
// sub row. The order matters, because the first callback may call OpenTab and so create the sub
// row that is looked up next. A main index of -1 just clears the selection.
void GNewTabList::SelectItem(int main, int sub) {
  SetSelection(main, sub);
  if (main == -1) return;
  if (GListItem* row = GetListItem(_MainSelection)) {
    if (ClickItemCallBack) ClickItemCallBack(&GetSceneObject(), &row->GetSceneObject(), _MainSelection, -1);
    if (_SubList.Get() != nullptr && _SubSelection != -1) {
      if (GListItem* subRow = SubRow(_SubSelection); subRow != nullptr && ClickItemCallBack) {
        ClickItemCallBack(&GetSceneObject(), &subRow->GetSceneObject(), _MainSelection, _SubSelection);
      }
    }
  }
  ScrollToStep(_MainSelection);
}

// Top edge in the content's space: a row at y -125 whose rect starts at -25 and is 50 high gives
// -100. Without a row it is 0.
float GNewTabList::RowTop(int index) const {
  GListItem* row = GetListItem(index);
  if (row == nullptr) return 0.0f;
  const ui::Rect rect = row->RectTrans().GetRect();
  return row->GetTransform().LocalPosition().y + rect.y + rect.height;
}

// Fills the inner list with count rows and fits the sub-view to them; 0, or no selected main row,
// closes it. Select the main row first, because the place and contents of the sub-view follow from
// _MainSelection.
void GNewTabList::OpenTab(int count, bool reposition) {
  if (!IsInited()) return;
  ui::RectTransform* sub = SubViewTemplate.Get();
  GNewList* list = _SubList.Get();
  if (sub == nullptr || list == nullptr) return;
  // Taken before the rows move, for comparison with y1. If the top goes from -600 to -400 while
  // the content is at 550, the new position is -600 + 550 + 400 = 350, and the row stays 50 below
  // the view's top.
  const float y0 = RowTop(_MainSelection);
  const int n = _MainSelection < 0 ? 0 : count;
  list->SetItemCount(n);
  if (n <= 0) {
    // Axis 1 is the height. At 0 the sub-view adds nothing to the selected row in GetItemSize.
    sub->SetSizeWithCurrentAnchors(1, 0.0f);
  } else {
    // A sub-view around its list takes the list's height; a list on the sub-view sized itself.
    if (&list->GetSceneObject() != &sub->GetSceneObject()) sub->SetSizeWithCurrentAnchors(1, list->RectTrans().GetRect().height);
    GUISound::PlaySoundClip(GUISound::PlayType::RollDown);
  }
  if (!reposition) return;
  RepositionItems();
  const float y1 = RowTop(_MainSelection);
  // Keeps the selected row where it was on screen.
  if (ui::RectTransform* content = _Content.Get()) ScrollToPosition(y0 + content->AnchoredPosition().y - y1);
}

// The selection changes before the callback runs, so the callback can open the tab for the new
// row. With IsManualSelect the script has to call SetSelection itself.
void GNewTabList::OnMainRowClick(engine::SceneObject* row, int index) {
  if (!IsManualSelect) SetSelection(index, -1);
  if (ClickItemCallBack) ClickItemCallBack(&GetSceneObject(), row, index, -1);
}

// Recycled rows may still show the state of their former index, so the on state is set before the
// script fills the row.
void GNewTabList::OnMainRowFill(engine::SceneObject* row, int index) {
  if (GListItem* item = row != nullptr ? row->GetComponent<GListItem>() : nullptr) item->SetIsOn(index == _MainSelection);
  if (InitItemCallBack) InitItemCallBack(&GetSceneObject(), row, index, -1);
}

void GNewTabList::OnSubRowClick(engine::SceneObject* row, int index) {
  if (!IsManualSelect) SetSelection(_MainSelection, index);
  if (ClickItemCallBack) ClickItemCallBack(&GetSceneObject(), row, _MainSelection, index);
}

void GNewTabList::OnSubRowFill(engine::SceneObject* row, int index) {
  if (GListItem* item = row != nullptr ? row->GetComponent<GListItem>() : nullptr) item->SetIsOn(index == _SubSelection);
  if (InitItemCallBack) InitItemCallBack(&GetSceneObject(), row, _MainSelection, index);
}

// A button press selects its sub row first, just as a click on the row does.
void GNewTabList::OnSubRowButton(engine::SceneObject* button, int index) {
  if (!IsManualSelect) SetSelection(_MainSelection, index);
  if (ClickSubListItemButtonCallBack) ClickSubListItemButtonCallBack(&GetSceneObject(), button, _MainSelection, index);
}

}  // namespace client

namespace client {

namespace ui = engine::ui;

// ---- GNewLayoutTable ----

void GNewLayoutTable::DeclareFields(engine::FieldList<GNewLayoutTable>& fields) { fields.Add("poolNode", &GNewLayoutTable::poolNode); }

void GNewLayoutTable::OnSafeInit() {
  GNewTableBase::OnSafeInit();
  // Parked rows and the template hang under poolNode, which falls back to the widget itself.
  if (poolNode.Get() == nullptr) poolNode = &RectTrans();
  if (ui::RectTransform* cell = CellTemplate.Get()) cell->SetParent(poolNode.Get(), false);
}

void GNewLayoutTable::SetItemCount(int count) {
  // A rejected negative count must not lose the selection, hence the test before the base method
  // runs.
  if (count >= 0) _MainSelection = -1;
  GNewTableBase::SetItemCount(count);
}

void GNewLayoutTable::ScrollToStep(int index) {
  if (!IsInited()) return;
  // Row positions come from the layout group; they must be current before one is read.
  if (ui::RectTransform* content = _Content.Get()) ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
  GNewTableBase::ScrollToStep(index);
}

void GNewLayoutTable::DisposeItem(Rows& rows, int index) {
  if (index < 0 || index >= static_cast<int>(rows.size())) return;
  GListItem* row = rows[static_cast<size_t>(index)].Get();
  // Moves the row out of the content when the pool has room for it, so a parked row no longer
  // takes part in the layout. This comes before the base call, which erases the slot.
  if (row != nullptr && _CellPool.Count() < _CellPool.MaxSize() && poolNode.Get() != nullptr) row->GetTransform().SetParent(poolNode.Get(), false);
  GNewTableBase::DisposeItem(rows, index);
}

GListItem* GNewLayoutTable::TryCreateItem() {
  GListItem* row = _CellPool.TakeOut();
  ui::RectTransform* content = _Content.Get();
  if (row == nullptr) {
    row = CloneRow();
    if (row == nullptr) return nullptr;
    const engine::Handle<GNewLayoutTable> self(this);
    if (HasChildButton && ClickItemButtonCallBack) {
      row->SetOnItemClickButton([self](engine::SceneObject* button, int i) {
        if (GNewLayoutTable* table = self.Get()) table->OnClickItemButton(button, i);
      });
    }
    WireRowCallbacks(*row, *this);
  }
  // A row from the pool hangs under poolNode and has to return to the content before the layout
  // group can place it.
  if (content != nullptr) row->GetTransform().SetParent(content, false);
  GNewUITools::SetVisible(&row->GetTransform(), true);
  return row;
}

// Inserting at 2 in a table of 5 leaves the new row last among its siblings; moving rows 3, 4 and
// 5 behind it in turn restores the order. RepositionItems is not called.
void GNewLayoutTable::AddItem(int index) {
  GListItem* row = InsertRow(index, "GNewLayoutTable");
  if (row == nullptr) return;
  // The layout group shows the rows in sibling order, so the later rows move to the end in turn.
  for (int pos = row->index + 1; pos < _ItemCount; ++pos) {
    if (GListItem* later = _ViewItems[static_cast<size_t>(pos)].Get()) {
      later->UpdateItem(pos, false);
      later->GetTransform().SetAsLastSibling();
    }
  }
  // Equality counts too, because the row at index itself moved up: selection 2 with an insert at 2
  // becomes 3.
  if (_MainSelection >= index) ++_MainSelection;
}

void GNewLayoutTable::RemoveItem(int index) {
  if (!CanRemoveRow(index, "GNewLayoutTable")) return;
  // Deselected while the row still has its slot, so it is not parked in the on state. After the
  // removal the same index would reach the next row.
  if (index == _MainSelection) SetSelection(-1);
  DisposeItem(_ViewItems, index);
  _ItemCount = static_cast<int>(_ViewItems.size());
  for (int pos = index; pos < _ItemCount; ++pos) {
    if (GListItem* later = _ViewItems[static_cast<size_t>(pos)].Get()) later->UpdateItem(pos, false);
  }
  // The selected row moved down one place with the others; the selection follows it.
  if (_MainSelection > index) --_MainSelection;
}

// Switches the old row off and the new one on; -1 clears the selection, because GetListItem
// returns null for it. Repeating the current index does nothing.
void GNewLayoutTable::SetSelection(int index) {
  if (index == _MainSelection) return;
  const int old = _MainSelection;
  _MainSelection = index;
  if (GListItem* row = GetListItem(old)) row->SetIsOn(false);
  if (GListItem* row = GetListItem(index)) row->SetIsOn(true);
}

// Selects from code and then runs the click callback, even when the row was already selected. With
// -1 or an index without a row, no callback runs.
void GNewLayoutTable::SelectItem(int index) {
  SetSelection(index);
  if (index == -1) return;
  if (GListItem* row = GetListItem(index); row != nullptr && ClickItemCallBack) ClickItemCallBack(&GetSceneObject(), &row->GetSceneObject(), index);
}

void GNewLayoutTable::RefreshItem(int index) {
  if (GListItem* row = GetListItem(index)) row->UpdateItem(index, true);
}

// The selection is updated before the callback, so the script sees the new state.
void GNewLayoutTable::OnClickItem(engine::SceneObject* row, int index) {
  SetSelection(index);
  if (ClickItemCallBack) ClickItemCallBack(&GetSceneObject(), row, index);
}

void GNewLayoutTable::OnShowItem(engine::SceneObject* row, int index) {
  if (InitItemCallBack) InitItemCallBack(&GetSceneObject(), row, index);
}

}  // namespace client
