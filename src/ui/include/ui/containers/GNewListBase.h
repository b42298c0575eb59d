// Turns the grid into a list of items bound to Lua: items are cloned from the template and
// recycled through a private pool, an optional single selection is kept, the scroll view is moved
// by steps, and item events reach the panel through four callbacks the panel binding sets.
// GNewList keeps one item object per data entry; the looping list keeps only the visible window.
#pragma once

#include <vector>

#include "engine/ui/ScrollRect.h"
#include "ui/GListItem.h"
#include "ui/GNewPrivatePool.h"
#include "ui/containers/GNewGridBase.h"

namespace client {

class GNewListBase : public GNewGridBase {
 public:
  // Handles, so an item object a script destroyed reads as an empty slot.
  using ItemSlots = std::vector<engine::Handle<GListItem>>;
  static void DeclareFields(engine::FieldList<GNewListBase>& fields);

  bool noScroll = false;
  bool HasChildButton = false;
  bool CenterOnMinimu = false;
  int MiniCount = 0;
  bool SingleSelect = false;
  int PoolSize = -1;

  // Set by the panel binding before the list makes its first items: only a new clone is wired.
  ItemDelegate InitItemCallBack;
  ItemDelegate LongPressCallBack;
  ItemDelegate ClickItemCallBack;
  ItemDelegate ClickItemButtonCallBack;

  engine::ui::ScrollRect* ScrollRectControl() const { return _ScrollRect.Get(); }
  void SetScrollRect(engine::ui::ScrollRect* scroll) { _ScrollRect = scroll; }
  int SingleSelectIndex() const { return _SingleSelectIndex; }
  const GNewPrivatePool<GListItem>& Pool() const { return _Pool; }

  virtual void SetItemCount(int count);
  virtual void OnClickItem(engine::SceneObject* item, int index);
  virtual void OnLongPressItem(engine::SceneObject* item, int index);
  virtual void OnShowItem(engine::SceneObject* item, int index);
  virtual void OnClickItemButton(engine::SceneObject* button, int index);
  virtual GListItem* GetListItem(int index) = 0;
  virtual void RefreshItem(int index) = 0;
  virtual void AddItem(int index, int count) = 0;
  virtual void RemoveItem(int index, int count) = 0;
  virtual void ScrollToStep(int step);

  engine::SceneObject* GetItem(int index);
  void SetSelection(int index);
  void SetManualSelection(int index, bool is_on);
  void EnableScroll(bool enable);
  void ScrollToPosition(float flatPos);
  float ScrollStep2ScrollPos(int step) const;
  int ScrollPos2ScrollStep(float pos) const;
  bool IsMiniState() const { return CenterOnMinimu && _ItemCount < MiniCount; }
  void AdjustItemAnchor(engine::ui::RectTransform& rect) const;

  void RecalculateBound() override;
  void SetPivotAnchor(engine::ui::RectTransform& rect, NewAlign align) override;
  glm::vec4 PackBound(int total) override;

 protected:
  void OnSafeInit() override;
  void OnDestroy() override;
  void FitView();
  // Into the pool (hidden) or, when it is full, destroyed; the entry goes either way.
  void DisposeItem(ItemSlots& items, int index);
  // From the pool or a new clone of the template; null without a template.
  GListItem* TryCreateItem();

  engine::Handle<engine::ui::ScrollRect> _ScrollRect;
  int _SingleSelectIndex = -1;
  GNewPrivatePool<GListItem> _Pool;
};

// One item object per data entry: entry i shows data index i.
class GNewList : public GNewListBase {
 public:
  void SetItemCount(int count) override;
  GListItem* GetListItem(int index) override;
  void RefreshItem(int index) override;
  void AddItem(int index, int count) override;
  void RemoveItem(int index, int count) override;
  void UpdateContents() override;
  int ViewItemCount() const { return static_cast<int>(_viewItems.size()); }

 protected:
  void OnDestroy() override;
  void InternalUpdateContent(int unchangCount);
  // False when no item could be made (no template).
  bool UpdateItem(ItemSlots& items, int pos, bool is_need_init);

  ItemSlots _viewItems;
};

}  // namespace client
