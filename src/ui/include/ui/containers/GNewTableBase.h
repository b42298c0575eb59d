// Tables: top-to-bottom rows whose heights may differ, one row object per entry, stacked with their
// heights summed into the content. GNewTabList is the two-level menu whose selected main row opens
// a sub-list right under it.
#pragma once

#include <functional>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/ui/ScrollRect.h"
#include "ui/GListItem.h"
#include "ui/GNewPrivatePool.h"
#include "ui/GNewUIBase.h"
#include "ui/containers/GNewListBase.h"

namespace client {

class GNewTableBase : public GNewUIBase {
 public:
  // (table object, row or button object, index).
  using ItemDelegate = std::function<void(engine::SceneObject*, engine::SceneObject*, int)>;
  using Rows = std::vector<engine::Handle<GListItem>>;

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<GNewTableBase>& fields);

  engine::Handle<engine::ui::RectTransform> CellTemplate;
  bool HasChildButton = false;
  glm::vec2 _Spacing{1.0f, 1.0f};
  ItemDelegate ClickItemButtonCallBack;
  engine::Handle<engine::ui::ScrollRect> _ScrollRect;

  int ItemCount() const { return _ItemCount; }
  int RowCount() const { return static_cast<int>(_ViewItems.size()); }
  engine::ui::RectTransform* Content() const { return _Content.Get(); }

  virtual void ScrollToStep(int index);
  virtual void SetItemCount(int count);
  virtual glm::vec2 GetItemSize(GListItem& row, float x, float y, float fx, float fy);
  virtual void UpdateItem(Rows& rows, int pos);
  virtual void DisposeItem(Rows& rows, int index);
  virtual GListItem* TryCreateItem();
  virtual void OnClickItemButton(engine::SceneObject* button, int index);
  virtual void PlayEffect() {}

  void ScrollToPosition(float pos);
  engine::SceneObject* GetItem(int index) const;
  GListItem* GetListItem(int index) const;
  void UpdateContents();
  void RepositionItems();
  glm::vec2 AlignXY(const engine::ui::RectTransform& rect, float y, float fy) const;
  void EnableScroll(bool enable);

 protected:
  void OnSafeInit() override;
  void OnDestroy() override;

  // A fresh clone of the template under the content, with its item component; null without one.
  GListItem* CloneRow();
  // A new row inserted at index and filled; null, with a warning naming `owner`, when the index
  // is out of range, or when no row can be made.
  GListItem* InsertRow(int index, std::string_view owner);
  // Whether a row at index can be removed; warns naming `owner` when not.
  bool CanRemoveRow(int index, std::string_view owner) const;
  // A new row's fill and click go to the table's own handlers when it has the callbacks.
  template <class T>
  static void WireRowCallbacks(GListItem& row, T& table) {
    const engine::Handle<T> self(&table);
    if (table.InitItemCallBack) {
      row.OnItemInit() = [self](engine::SceneObject* o, int i) {
        if (T* t = self.Get()) t->OnShowItem(o, i);
      };
    }
    if (table.ClickItemCallBack) {
      row.OnItemClick() = [self](engine::SceneObject* o, int i) {
        if (T* t = self.Get()) t->OnClickItem(o, i);
      };
    }
  }

  engine::Handle<engine::ui::RectTransform> _Content;
  GNewPrivatePool<GListItem> _CellPool{10};
  Rows _ViewItems;
  int _ItemCount = 0;
};

// The plain table: rows filled and clicked through its two callbacks, inserted and removed one at a
// time.
class GNewTable : public GNewTableBase {
 public:
  ItemDelegate InitItemCallBack;
  ItemDelegate ClickItemCallBack;

  GListItem* TryCreateItem() override;
  void OnClickItem(engine::SceneObject* row, int index);
  void OnShowItem(engine::SceneObject* row, int index);
  void AddItem(int index);
  void RemoveItem(int index);

 private:
  // Later rows learn their new places; their names and contents wait for their next fill.
  void RenumberFrom(int pos);
};

class GNewTabList : public GNewTableBase {
 public:
  // (tab list object, row object, main index, sub index); the sub index is -1 for a main row.
  using TabDelegate = std::function<void(engine::SceneObject*, engine::SceneObject*, int, int)>;

  static void DeclareFields(engine::FieldList<GNewTabList>& fields);

  engine::Handle<engine::ui::RectTransform> SubViewTemplate;
  bool DefaultSubNotSelected = false;
  bool IsManualSelect = false;
  TabDelegate InitItemCallBack;
  TabDelegate ClickItemCallBack;
  TabDelegate ClickSubListItemButtonCallBack;

  int MainSelected() const { return _MainSelection; }
  int SubSelected() const { return _SubSelection; }
  int LastMainSelected() const { return _LastMainSelection; }
  int LastSubSelected() const { return _LastSubSelection; }
  GNewList* SubList() const { return _SubList.Get(); }

  void SetItemCount(int count) override;
  glm::vec2 GetItemSize(GListItem& row, float x, float y, float fx, float fy) override;
  GListItem* TryCreateItem() override;

  void OpenTab(int count, bool reposition = true);
  void CloseTab() { OpenTab(0, true); }
  void SetSelection(int main, int sub);
  void SelectItem(int main, int sub);

  void OnMainRowClick(engine::SceneObject* row, int index);
  void OnMainRowFill(engine::SceneObject* row, int index);
  void OnSubRowClick(engine::SceneObject* row, int index);
  void OnSubRowFill(engine::SceneObject* row, int index);
  void OnSubRowButton(engine::SceneObject* button, int index);

 protected:
  void OnSafeInit() override;

 private:
  GListItem* SubRow(int index) const;
  // The row's top edge in the content's space; 0 without a row.
  float RowTop(int index) const;
  static void Switch(GListItem* row, bool on);

  engine::Handle<GNewList> _SubList;
  int _MainSelection = -1;
  int _SubSelection = -1;
  int _LastMainSelection = -1;
  int _LastSubSelection = -1;
};

// Rows whose positions the toolkit's layout group on the content decides; keeps one selection.
class GNewLayoutTable : public GNewTableBase {
 public:
  static void DeclareFields(engine::FieldList<GNewLayoutTable>& fields);

  // Where pooled rows wait; the table's own rect when not authored.
  engine::Handle<engine::ui::RectTransform> poolNode;
  ItemDelegate InitItemCallBack;
  ItemDelegate ClickItemCallBack;

  int MainSelected() const { return _MainSelection; }

  void ScrollToStep(int index) override;
  void SetItemCount(int count) override;
  void DisposeItem(Rows& rows, int index) override;
  GListItem* TryCreateItem() override;
  void AddItem(int index);
  void RemoveItem(int index);
  void SelectItem(int index);
  void SetSelection(int index);
  void RefreshItem(int index);
  void OnClickItem(engine::SceneObject* row, int index);
  void OnShowItem(engine::SceneObject* row, int index);

 protected:
  void OnSafeInit() override;

 private:
  int _MainSelection = -1;
};

}  // namespace client
