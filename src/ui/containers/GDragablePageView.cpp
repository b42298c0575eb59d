/*
 * Lays out equally sized pages by cloning a hidden template, and drives a scroll rect so that it
 * comes to rest on one page. SetPageItemCount creates or retires pages and jumps to the first.
 * Scrolling, drag ends, timed paging and ChangePageIndex choose _CurItemIndex, and Update then
 * eases the scroll position toward Target(). _IsStopMove ties these together: false means Update
 * is moving the view, true means it is at rest and scroll events may choose the page. Clicks
 * travel from a page item through the view's forwarding methods to the view's callbacks.
 */
#include "ui/containers/GDragablePageView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/containers/ItemRecycling.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "ui/GListItem.h"
#include "ui/GNewUITools.h"

namespace client {

namespace ui = engine::ui;

// ---- GDragablePageItem ----

void GDragablePageItem::SetOnItemClickButton(PageItemDelegate handler) {
  // The child buttons are wired once. The wired function reads _OnPageItemClickButton at click
  // time, so a later handler replaces the earlier one without new wiring.
  _OnPageItemClickButton = std::move(handler);
  if (!_buttonsWired) InitChildButtons();
}

void GDragablePageItem::OnPointerClick(ui::PointerEventData&) {
  if (_OnPageItemClick) _OnPageItemClick(&GetSceneObject(), index);
}

void GDragablePageItem::OnInitPageItem(int newIndex, bool bNeedInit) {
  // The index is stored before the init callback runs, and later clicks report this value.
  index = newIndex;
  GetSceneObject().SetName("page_item_" + std::to_string(newIndex));
  if (bNeedInit && _OnPageItemInit) _OnPageItemInit(&GetSceneObject(), newIndex);
}

void GDragablePageItem::InitChildButtons() {
  _buttonsWired = true;
  // Captured as a handle, so a button that outlives its page finds null and the click is dropped.
  const engine::Handle<GDragablePageItem> self(this);
  GListItem::WireChildButtons(GetSceneObject(), [self](engine::SceneObject* clicked) {
    if (GDragablePageItem* page = self.Get()) page->OnItemButtonClicked(clicked);
  });
}

void GDragablePageItem::OnItemButtonClicked(engine::SceneObject* button) {
  if (_OnPageItemClickButton) _OnPageItemClickButton(button, index);
}

void GDragablePageItem::SetPosition(float x, float y) { RectTrans().SetAnchoredPosition({x, y}); }

void GDragablePageItem::OnDestroy() {
  _OnPageItemInit = nullptr;
  _OnPageItemClick = nullptr;
  _OnPageItemClickButton = nullptr;
}

// ---- GDragablePageView ----

void GDragablePageView::DeclareFields(engine::FieldList<GDragablePageView>& fields) {
  fields.Add("_ScrollRect", &GDragablePageView::_ScrollRect)
      .Add("_CellItem", &GDragablePageView::_CellItem)
      .Add<int>("_Direction", [](const GDragablePageView& v) { return static_cast<int>(v._Direction); },
                [](GDragablePageView& v, const int& d) { v._Direction = static_cast<Direction>(d); })
      .Add("_HasChildButton", &GDragablePageView::_HasChildButton)
      .Add("_Smooting", &GDragablePageView::_Smooting);
}

void GDragablePageView::OnSafeInit() {
  if (_ScrollRect.Get() == nullptr) _ScrollRect = GetSceneObject().GetComponent<ui::ScrollRect>();
  if (_ScrollRect.Get() == nullptr) _ScrollRect = GNewUITools::SecureComponetInParent<ui::ScrollRect>(&Trans());
  _ScrollRectTrans = _ScrollRect.Get() != nullptr ? dynamic_cast<ui::RectTransform*>(&_ScrollRect.Get()->GetTransform()) : nullptr;
  _Pool = GNewPrivatePool<GDragablePageItem>(16);
  _Items.clear();
  _ItemCount = 0;
  _CurItemIndex = 0;
  _IsDraging = false;
  _IsStopMove = true;
  // An interval of 0 keeps timed paging off, since Update counts time only for a positive one.
  _TimeInterval = 0.0f;
  _ListenTimeInterval = 0.1f;
  _StartListenTime = _TotalTime = _StartMoveTime = 0.0f;
  ListenToScroll(true);
  // Without an assigned template the first child serves as one, so it must exist before this runs.
  if (_CellItem.Get() == nullptr && Trans().ChildCount() > 0) _CellItem = dynamic_cast<ui::RectTransform*>(Trans().GetChild(0));
  if (_CellItem.Get() != nullptr) GNewUITools::SetVisible(_CellItem.Get(), false);
}

void GDragablePageView::OnDestroy() {
  _Pool.Clear();
  _Items.clear();
  _PageItemInitCallBack = _ClickPageItemCallBack = _ClickPageItemButtonCallBack = _PageItemIndexChangeCallBack = nullptr;
}

void GDragablePageView::ListenToScroll(bool listen) {
  ui::ScrollRect* scroll = _ScrollRect.Get();
  if (scroll == nullptr) return;
  // Old listeners go first, so the calls from OnSafeInit and SetPageItemCount don't stack up and
  // report one scroll several times.
  scroll->OnValueChanged().RemoveAllListeners();
  _listening = listen;
  if (!listen) return;
  const engine::Handle<GDragablePageView> self(this);
  scroll->OnValueChanged().AddListener([self](glm::vec2 value) {
    if (GDragablePageView* view = self.Get()) view->OnScorllRectChanged(value);
  });
}

// Gives the scroll rect only when it sits on another object; the drag handlers use this to pass
// their events on, and get null when it shares this object.
ui::ScrollRect* GDragablePageView::ForeignScroll() const {
  ui::ScrollRect* scroll = _ScrollRect.Get();
  return scroll != nullptr && &scroll->GetSceneObject() != &GetSceneObject() ? scroll : nullptr;
}

glm::vec2 GDragablePageView::CellSize() const {
  if (const ui::RectTransform* cell = _CellItem.Get()) return cell->GetRect().Size();
  return {100.0f, 100.0f};
}

float GDragablePageView::NormalizedPosition() const {
  const ui::ScrollRect* scroll = _ScrollRect.Get();
  if (scroll == nullptr) return 0.0f;
  return IsVertical() ? scroll->VerticalNormalizedPosition() : scroll->HorizontalNormalizedPosition();
}

void GDragablePageView::SetNormalizedPosition(float value) {
  ui::ScrollRect* scroll = _ScrollRect.Get();
  if (scroll == nullptr) return;
  if (IsVertical()) {
    scroll->SetVerticalNormalizedPosition(value);
  } else {
    scroll->SetHorizontalNormalizedPosition(value);
  }
}

// Pages rest at even steps from 0 to 1: with 5 pages, page 2 rests at 2 / 4 = 0.5.
float GDragablePageView::Target() const {
  // A single page has no second position to divide by; it sits at the start.
  if (_ItemCount <= 1) return 0.0f;
  return std::clamp(static_cast<float>(_CurItemIndex) / static_cast<float>(_ItemCount - 1), 0.0f, 1.0f);
}

engine::SceneObject* GDragablePageView::PageObject(int index) const {
  if (index < 0 || index >= static_cast<int>(_Items.size())) return nullptr;
  GDragablePageItem* page = _Items[static_cast<size_t>(index)].Get();
  return page != nullptr ? &page->GetSceneObject() : nullptr;
}

void GDragablePageView::RaiseIndexChange() {
  if (_PageItemIndexChangeCallBack) _PageItemIndexChangeCallBack(&GetSceneObject(), PageObject(_CurItemIndex), _CurItemIndex);
}

void GDragablePageView::OnInitPageItem(engine::SceneObject* page, int index) {
  if (_PageItemInitCallBack) _PageItemInitCallBack(&GetSceneObject(), page, index);
}

void GDragablePageView::OnClickPageItem(engine::SceneObject* page, int index) {
  if (_ClickPageItemCallBack) _ClickPageItemCallBack(&GetSceneObject(), page, index);
}

void GDragablePageView::OnClickPageItemButton(engine::SceneObject* button, int index) {
  if (_ClickPageItemButtonCallBack) _ClickPageItemButtonCallBack(&GetSceneObject(), button, index);
}

void GDragablePageView::Repaint() {
  SafeInit();
  RecalculateBound();
  UpdateContents();
}

// Packs columns and rows into x and y, and the content size into z and w: three horizontal pages
// of 200 by 100 give {3, 1, 600, 100}.
glm::vec4 GDragablePageView::PackBound(int total) {
  const glm::vec2 cell = CellSize();
  const auto n = static_cast<float>(total);
  if (IsVertical()) return {1.0f, n, cell.x, n * cell.y};
  return {n, 1.0f, n * cell.x, cell.y};
}

void GDragablePageView::RecalculateBound() {
  ui::RectTransform& rect = RectTrans();
  // A vertical view stacks its pages upwards from the bottom edge, so page k shows at vertical
  // position k / (n - 1) like a horizontal view's page at the same horizontal position.
  const glm::vec2 pivot = IsVertical() ? glm::vec2(0.5f, 0.0f) : glm::vec2(0.0f, 0.5f);
  rect.SetPivot(pivot);
  rect.SetAnchorMin(pivot);
  rect.SetAnchorMax(pivot);
  _RealBound = PackBound(_ItemCount);
  rect.SetSizeDelta(GNewUITools::GetDeltaSize(&rect, {_RealBound.z, _RealBound.w}));
}

glm::vec2 GDragablePageView::CalculatePos(int index) const {
  const glm::vec2 cell = CellSize();
  return IsVertical() ? glm::vec2(0.0f, static_cast<float>(index) * cell.y) : glm::vec2(static_cast<float>(index) * cell.x, 0.0f);
}

void GDragablePageView::UpdateContents() {
  // A repaint runs the init callback again for pages that already exist, so that callback must
  // bear repeated calls for one index.
  for (int i = 0; i < _ItemCount; ++i) UpdatePageItem(_Items, i);
  while (static_cast<int>(_Items.size()) > _ItemCount) DisPosePageItem(_Items, static_cast<int>(_Items.size()) - 1);
}

void GDragablePageView::UpdatePageItem(Pages& pages, int index) {
  // A slot whose page has been destroyed reads as null and is refilled in place.
  GDragablePageItem* page = index < static_cast<int>(pages.size()) ? pages[static_cast<size_t>(index)].Get() : nullptr;
  if (page == nullptr) {
    page = CreateItem();
    if (page == nullptr) return;
    if (index < static_cast<int>(pages.size())) {
      pages[static_cast<size_t>(index)] = page;
    } else {
      // If an earlier clone failed, the list is shorter than index; the page then takes the real
      // end of the list, so its position and index match its slot.
      index = static_cast<int>(pages.size());
      pages.emplace_back(page);
    }
  }
  const glm::vec2 at = CalculatePos(index);
  page->SetPosition(at.x, at.y);
  page->OnInitPageItem(index, true);
}

// Reuses a pooled page when there is one. Delegates are set only on a new clone, and only for view
// callbacks present at that moment, so callbacks belong before SetPageItemCount. The lambdas go
// through the view, which reads its callback at each call, so swapping one callback for another
// reaches existing pages too.
GDragablePageItem* GDragablePageView::CreateItem() {
  GDragablePageItem* page = _Pool.TakeOut();
  if (page == nullptr) {
    engine::SceneObject* clone = CloneTemplate(_CellItem.Get(), Trans());
    if (clone == nullptr) return nullptr;
    ui::RectTransform& rect = ui::EnsureRectTransform(*clone);
    // The size is read before the anchors change, because a size delta is relative to them. With
    // both anchors at one point it equals the size, so the clone keeps its dimensions.
    const glm::vec2 size = rect.GetRect().Size();
    const glm::vec2 pivot = IsVertical() ? glm::vec2(0.5f, 0.0f) : glm::vec2(0.0f, 0.5f);
    rect.SetPivot(pivot);
    rect.SetAnchorMin(pivot);
    rect.SetAnchorMax(pivot);
    rect.SetSizeDelta(size);
    page = clone->GetComponent<GDragablePageItem>();
    if (page == nullptr) page = &clone->AddComponent<GDragablePageItem>();
    const engine::Handle<GDragablePageView> self(this);
    if (_PageItemInitCallBack) {
      page->OnItemInit() = [self](engine::SceneObject* o, int i) {
        if (GDragablePageView* view = self.Get()) view->OnInitPageItem(o, i);
      };
    }
    if (_ClickPageItemCallBack) {
      page->OnItemClick() = [self](engine::SceneObject* o, int i) {
        if (GDragablePageView* view = self.Get()) view->OnClickPageItem(o, i);
      };
    }
    if (_HasChildButton && _ClickPageItemButtonCallBack) {
      page->SetOnItemClickButton([self](engine::SceneObject* o, int i) {
        if (GDragablePageView* view = self.Get()) view->OnClickPageItemButton(o, i);
      });
    }
  }
  GNewUITools::SetVisible(&page->GetTransform(), true);
  return page;
}

void GDragablePageView::DisPosePageItem(Pages& pages, int index) {
  if (index < 0 || index >= static_cast<int>(pages.size())) return;
  ParkOrDestroy(_Pool, pages[static_cast<size_t>(index)].Get());
  pages.erase(pages.begin() + index);
}

// Starts over at page 0, with negative counts taken as 0. The jump raises the index callback even
// if page 0 was already current; with no pages there is neither jump nor callback.
void GDragablePageView::SetPageItemCount(int count) {
  SafeInit();
  count = std::max(count, 0);
  while (static_cast<int>(_Items.size()) > count) DisPosePageItem(_Items, static_cast<int>(_Items.size()) - 1);
  _ItemCount = count;
  _CurItemIndex = 0;
  Repaint();
  if (_ItemCount > 0) ChangePageIndexRightNow(0);
  // Dragging a single page never changes the current page.
  ListenToScroll(count > 1);
}

// Starts an eased move that Update carries out; the callback fires at once, before the view has
// moved. Asking for the current page does nothing.
void GDragablePageView::ChangePageIndex(int index) {
  if (index < 0 || index >= _ItemCount) {
    engine::Log::Error("Error !!! GDragablePageView.ChangePageIndex 数组越界！");
    return;
  }
  if (index == _CurItemIndex) return;
  _CurItemIndex = index;
  _IsStopMove = false;
  RaiseIndexChange();
}

// Moves without easing. Unlike ChangePageIndex it raises the callback for the current page too,
// which is how SetPageItemCount announces page 0.
void GDragablePageView::ChangePageIndexRightNow(int index) {
  if (index < 0 || index >= _ItemCount) {
    engine::Log::Error("Error !!! GDragablePageView.ChangePageIndexRightNow 数组越界！");
    return;
  }
  _CurItemIndex = index;
  _IsStopMove = true;
  RaiseIndexChange();
  CorrectedPosition();
}

void GDragablePageView::CorrectedPosition() { SetNormalizedPosition(Target()); }

void GDragablePageView::OnScorllRectChanged(glm::vec2) {
  // Position changes made by Update while it eases the view can arrive here as well; leaving early
  // keeps them from changing the target.
  if (_ItemCount <= 0 || !_IsStopMove) return;
  const float now = GetEngine().GetTime().TimeSinceStart();
  // Events closer together than _ListenTimeInterval are dropped, so the change since
  // _LastScrollRectPos can be read as a speed below.
  if (now - _StartListenTime < _ListenTimeInterval) return;
  _StartListenTime = now;
  const float p = NormalizedPosition();
  // Splits 0 to 1 into _ItemCount equal bands. With 4 pages, p = 0.6 gives ceil(2.4) - 1 = 2, and
  // p = 0 gives -1, which the clamp lifts to 0. The rest position of page 1, 0.333, gives
  // ceil(1.33) - 1 = 1, so a resting page maps to itself.
  const int idx = std::clamp(static_cast<int>(std::ceil(p / (1.0f / static_cast<float>(_ItemCount)))) - 1, 0, _ItemCount - 1);
  if (idx != _CurItemIndex) {
    _CurItemIndex = idx;
    RaiseIndexChange();
    _IsStopMove = false;
  } else if (std::fabs(p - _LastScrollRectPos) / _ListenTimeInterval < 0.05f) {
    // Same page and nearly still: at an interval of 0.1 a change below 0.005 counts as stopped,
    // and Update may pull the page to its rest position.
    _IsStopMove = false;
  }
  // Scrolling restarts the wait for timed paging.
  _TotalTime = 0.0f;
  _LastScrollRectPos = p;
  _IsDraging = true;
}

void GDragablePageView::OnBeginDrag(ui::PointerEventData& eventData) {
  if (ui::ScrollRect* scroll = ForeignScroll()) scroll->OnBeginDrag(eventData);
  _IsDraging = true;
  _StartMoveTime = 0.0f;
  _StartDragPos = NormalizedPosition();
}

void GDragablePageView::OnDrag(ui::PointerEventData& eventData) {
  if (ui::ScrollRect* scroll = ForeignScroll()) scroll->OnDrag(eventData);
}

void GDragablePageView::OnEndDrag(ui::PointerEventData& eventData) {
  if (ui::ScrollRect* scroll = ForeignScroll()) scroll->OnEndDrag(eventData);
  if (_ItemCount <= 0) return;
  // Measured as a fraction of the whole scroll range, not of a page: 0.6 gives floor(1.1) = 1 page
  // forward, 0.3 gives none.
  const float d = NormalizedPosition() - _StartDragPos;
  int pages = 0;
  if (d >= 0.5f) pages = static_cast<int>(std::floor(d + 0.5f));
  else if (d <= -0.5f) pages = static_cast<int>(std::ceil(d - 0.5f));
  _CurItemIndex = std::clamp(_CurItemIndex + pages, 0, _ItemCount - 1);
  RaiseIndexChange();
  _IsDraging = false;
  _IsStopMove = false;
}

void GDragablePageView::Update() {
  if (_ItemCount <= 0) return;
  if (const ui::ScrollRect* scroll = _ScrollRect.Get()) {
    const glm::vec2 v = scroll->Velocity();
    // When there is a scroll rect, its velocity decides this flag every frame and overrides what
    // the drag handlers set.
    _IsDraging = std::fabs(IsVertical() ? v.y : v.x) > 0.001f;
  }
  const float dt = GetEngine().GetTime().DeltaTime();
  if (!_IsStopMove) {
    const float target = Target();
    _StartMoveTime += dt;
    const float current = NormalizedPosition();
    // The fraction grows with the age of the move and applies to the distance still left: with
    // _Smooting at 2, a move 0.25 s old covers half of the remainder in this frame.
    const float next = current + (target - current) * std::clamp(_StartMoveTime * _Smooting, 0.0f, 1.0f);
    SetNormalizedPosition(next);
    // Close enough is a tenth of the step between pages: 5 pages step by 0.25, so 0.025.
    // CorrectedPosition then sets the exact position.
    const float near = _ItemCount > 1 ? (1.0f / static_cast<float>(_ItemCount - 1)) / 10.0f : 1.0f;
    if (std::fabs(target - next) < near || _ItemCount <= 1) {
      _IsDraging = false;
      _IsStopMove = true;
      _StartMoveTime = 0.0f;
      CorrectedPosition();
    }
    return;
  }
  if (_IsDraging || _TimeInterval <= 0.0f || _ItemCount < 2) return;
  _TotalTime += dt;
  if (_TotalTime <= _TimeInterval) return;
  // Subtracting the interval instead of zeroing the timer carries the excess into the next wait.
  _TotalTime -= _TimeInterval;
  _CurItemIndex += 1;
  if (_CurItemIndex < _ItemCount) {
    RaiseIndexChange();
  } else {
    // After the last page the view jumps to page 0 instead of easing back across the pages
    // between.
    ChangePageIndexRightNow(0);
  }
  _IsStopMove = false;
}

}  // namespace client
