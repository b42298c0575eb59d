// A paged carousel on a scroll view: one page per entry, side by side or stacked, each one cell
// wide or high. The view follows the drag, picks the page to settle on, glides there and snaps
// exactly; it can change page on request and advance by itself, wrapping to the first page.
#pragma once

#include <functional>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScrollRect.h"
#include "ui/GNewPrivatePool.h"
#include "ui/GNewUIBase.h"

namespace client {

class GDragablePageItem : public GBase, public engine::ui::PointerClickHandler {
 public:
  using PageItemDelegate = std::function<void(engine::SceneObject*, int)>;

  bool TicksEachFrame() const override { return false; }

  int index = 0;

  PageItemDelegate& OnItemInit() { return _OnPageItemInit; }
  PageItemDelegate& OnItemClick() { return _OnPageItemClick; }
  const PageItemDelegate& OnItemClickButton() const { return _OnPageItemClickButton; }
  // Also wires the buttons inside the page, the first time.
  void SetOnItemClickButton(PageItemDelegate handler);
  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
  virtual void OnInitPageItem(int newIndex, bool bNeedInit);
  void InitChildButtons();
  void OnItemButtonClicked(engine::SceneObject* button);
  void SetPosition(float x, float y);

 protected:
  void OnDestroy() override;

 private:
  PageItemDelegate _OnPageItemInit, _OnPageItemClick, _OnPageItemClickButton;
  bool _buttonsWired = false;
};

class GDragablePageView : public GNewUIBase,
                          public engine::ui::BeginDragHandler,
                          public engine::ui::DragHandler,
                          public engine::ui::EndDragHandler {
 public:
  enum class Direction { Horizontal = 1, Vertical = 2 };
  // (view object, page or button object, page index).
  using PageItemDelegate = std::function<void(engine::SceneObject*, engine::SceneObject*, int)>;

  bool TicksEachFrame() const override { return true; }
  static void DeclareFields(engine::FieldList<GDragablePageView>& fields);

  engine::Handle<engine::ui::ScrollRect> _ScrollRect;
  engine::Handle<engine::ui::RectTransform> _CellItem;
  Direction _Direction = Direction::Horizontal;
  bool _HasChildButton = false;
  float _Smooting = 4.0f;

  PageItemDelegate _PageItemInitCallBack;
  PageItemDelegate _ClickPageItemCallBack;
  PageItemDelegate _ClickPageItemButtonCallBack;
  PageItemDelegate _PageItemIndexChangeCallBack;

  bool IsVertical() const { return _Direction == Direction::Vertical; }
  void SetIsVertical(bool vertical) { _Direction = vertical ? Direction::Vertical : Direction::Horizontal; }
  int ItemCount() const { return _ItemCount; }
  int CurItemIndex() const { return _CurItemIndex; }
  bool IsStopMove() const { return _IsStopMove; }
  bool IsDraging() const { return _IsDraging; }
  const glm::vec4& RealBound() const { return _RealBound; }
  engine::SceneObject* PageObject(int index) const;
  // The scroll view's normalized position along the view's axis.
  float NormalizedPosition() const;

  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  virtual glm::vec2 CellSize() const;
  virtual void OnInitPageItem(engine::SceneObject* page, int index);
  virtual void OnClickPageItem(engine::SceneObject* page, int index);
  virtual void OnClickPageItemButton(engine::SceneObject* button, int index);
  virtual void Repaint();
  virtual glm::vec4 PackBound(int total);
  virtual void RecalculateBound();
  virtual void UpdateContents();

  void OnScorllRectChanged(glm::vec2 value);
  void CorrectedPosition();
  void SetPageItemCount(int count);
  void ChangePageIndex(int index);
  void ChangePageIndexRightNow(int index);
  void SetTimeInterval(float interval) {
    _TimeInterval = interval;
    _TotalTime = 0.0f;
  }

 protected:
  void OnSafeInit() override;
  void Update() override;
  void OnDestroy() override;

 private:
  using Pages = std::vector<engine::Handle<GDragablePageItem>>;
  GDragablePageItem* CreateItem();
  void UpdatePageItem(Pages& pages, int index);
  glm::vec2 CalculatePos(int index) const;
  void DisPosePageItem(Pages& pages, int index);
  void RaiseIndexChange();
  void SetNormalizedPosition(float value);
  float Target() const;
  void ListenToScroll(bool listen);
  // Drags start on the pages; the scroll view on another object is handed the same events.
  engine::ui::ScrollRect* ForeignScroll() const;

  engine::ui::RectTransform* _ScrollRectTrans = nullptr;
  glm::vec4 _RealBound{0.0f};
  GNewPrivatePool<GDragablePageItem> _Pool{16};
  Pages _Items;
  int _ItemCount = 0;
  int _CurItemIndex = 0;
  float _TimeInterval = 0.0f;
  float _ListenTimeInterval = 0.1f;
  float _StartListenTime = 0.0f;
  float _TotalTime = 0.0f;
  bool _IsDraging = false;
  bool _IsStopMove = true;
  float _StartMoveTime = 0.0f;
  float _StartDragPos = 0.0f;
  float _LastScrollRectPos = 0.0f;
  bool _listening = false;
};

}  // namespace client
