// The paged carousel: page placement, the page picked from a scroll position or a drag, the glide
// and its exact snap, the auto-advance with its wrap, and the one-page and no-page views; and the
// scroll watcher's reports.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContainerFixture.h"
#include "ui/containers/GDragablePageView.h"
#include "ui/containers/GScrollWatcher.h"

namespace {

using client::GDragablePageView;
namespace ui = engine::ui;

// A 100 x 100 view on a scroll view; pages are 100 x 100.
struct PageScene : uitest::ContainerScene {
  // The content is activated last, once the axis, the page template and the callback are in place,
  // so no page change can go by unrecorded.
  explicit PageScene(bool vertical = false) {
    content = &ScrollView({100, 100});
    scroll->SetHorizontal(!vertical);
    scroll->SetVertical(vertical);
    scroll->SetMovementType(ui::MovementType::Unrestricted);
    Template(*content, {100, 100});
    view = &content->AddComponent<GDragablePageView>();
    view->SetIsVertical(vertical);
    view->_PageItemIndexChangeCallBack = [this](engine::SceneObject*, engine::SceneObject* page, int index) {
      changes.push_back(index);
      // A change may come without a page object. The index is still recorded then, so `changes`
      // can grow longer than `pages`.
      if (page != nullptr) pages.push_back(page->Name());
    };
    content->SetActive(true);
  }
  // Takes a normalized position on whichever axis the view scrolls. With n pages, page k rests at
  // k / (n - 1), so five pages rest 0.25 apart.
  void SetPosition(float p) {
    if (view->IsVertical()) {
      scroll->SetVerticalNormalizedPosition(p);
    } else {
      scroll->SetHorizontalNormalizedPosition(p);
    }
  }
  // The event data is given no pointer movement; the length of the drag lies only in the scroll
  // position, which must therefore be set before each of the two calls. No frame runs in between.
  void Drag(float from, float to) {
    ui::PointerEventData data(events);
    SetPosition(from);
    view->OnBeginDrag(data);
    SetPosition(to);
    view->OnEndDrag(data);
  }

  engine::SceneObject* content = nullptr;
  GDragablePageView* view = nullptr;
  std::vector<int> changes;
  std::vector<std::string> pages;
};

TEST(GDragablePageViewTest, PagesSitSideBySideAndStartOnTheFirst) {
  PageScene s;
  s.view->SetPageItemCount(5);
  EXPECT_EQ(s.changes, (std::vector<int>{0}));
  EXPECT_EQ(s.pages, (std::vector<std::string>{"page_item_0"}));
  // Columns, rows, width, height: five pages of 100 side by side make 500 x 100.
  EXPECT_EQ(s.view->RealBound(), glm::vec4(5, 1, 500, 100));
  for (int k = 0; k < 5; ++k) {
    engine::SceneObject* page = s.view->PageObject(k);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Name(), "page_item_" + std::to_string(k));
    EXPECT_FLOAT_EQ(ui::EnsureRectTransform(*page).AnchoredPosition().x, 100.0f * static_cast<float>(k));
  }
  s.changes.clear();
  // Dropping to no pages removes the page objects without raising the callback, as there is no
  // index to report.
  s.view->SetPageItemCount(0);
  EXPECT_EQ(s.view->PageObject(0), nullptr);
  EXPECT_TRUE(s.changes.empty());
}

TEST(GDragablePageViewTest, ScrollPositionPicksThePage) {
  PageScene s;
  s.view->SetPageItemCount(5);
  // Frames run before the clear, so that anything raised while starting up is not counted below.
  s.h.StepSeconds(0.2f);
  s.changes.clear();
  s.SetPosition(0.55f);
  s.view->OnScorllRectChanged({});
  EXPECT_EQ(s.view->CurItemIndex(), 2);  // ceil(2.75) - 1
  EXPECT_EQ(s.changes, (std::vector<int>{2}));
  EXPECT_FALSE(s.view->IsStopMove());
  // No evaluation while the glide runs.
  s.SetPosition(0.95f);
  // Evaluated, 0.95 would give ceil(4.75) - 1 = 4, so staying on 2 shows that the call was
  // ignored.
  s.view->OnScorllRectChanged({});
  EXPECT_EQ(s.view->CurItemIndex(), 2);
}

TEST(GDragablePageViewTest, DragEndRoundsHalfPagesAwayFromZero) {
  struct Case { float by; int page; };
  // The normalized distance itself is rounded to a number of pages and added to page 2, then
  // clamped to 0..4: 0.49 adds none, 0.5 adds one, 1.6 adds two, and -3 would give -1 and ends on
  // 0.
  for (const Case c : {Case{0.3f, 2}, Case{0.49f, 2}, Case{0.5f, 3}, Case{0.6f, 3}, Case{-0.5f, 1}, Case{-0.6f, 1}, Case{1.6f, 4}, Case{-3.0f, 0}}) {
    PageScene s;
    s.view->SetPageItemCount(5);
    s.view->ChangePageIndexRightNow(2);
    s.changes.clear();
    s.Drag(0.5f, 0.5f + c.by);
    EXPECT_EQ(s.view->CurItemIndex(), c.page) << c.by;
    EXPECT_EQ(s.changes, (std::vector<int>{c.page})) << c.by;  // raised also when unchanged
    // Even a drag that keeps its page leaves the content off its resting place, so a glide has to
    // bring it back.
    EXPECT_FALSE(s.view->IsStopMove());
  }
}

TEST(GDragablePageViewTest, GlideEndsNearTheTargetAndSnapsExactly) {
  PageScene s;
  s.view->SetPageItemCount(5);
  s.view->ChangePageIndex(3);
  s.h.Step();
  EXPECT_FALSE(s.view->IsStopMove());
  const float first = s.view->NormalizedPosition();
  EXPECT_GT(first, 0.0f);
  // Page 3 rests at 3 / 4 = 0.75. One frame must move the view, yet leave it outside the 0.025
  // within which the glide ends.
  EXPECT_LT(first, 0.75f - 0.025f);
  // The cap of 60 frames keeps a glide that never ends from hanging the test; the check after the
  // loop then fails.
  for (int i = 0; i < 60 && !s.view->IsStopMove(); ++i) {
    s.h.Step();
    if (!s.view->IsStopMove()) {
      // A view still moving is never seen closer than 0.025: the frame that gets there also snaps
      // to the target and stops.
      EXPECT_GE(0.75f - s.view->NormalizedPosition(), 0.025f - 1e-4f);
    }
  }
  EXPECT_TRUE(s.view->IsStopMove());
  EXPECT_NEAR(s.view->NormalizedPosition(), 0.75f, 1e-4f);

  // The current page and an index past the end change nothing.
  s.changes.clear();
  s.view->ChangePageIndex(3);
  // Valid indices are 0 to 4. The current page is passed over, while 5 is refused with a logged
  // error.
  s.view->ChangePageIndex(5);
  EXPECT_TRUE(s.changes.empty());
  EXPECT_TRUE(s.h.LogContains("Error !!! GDragablePageView.ChangePageIndex 数组越界！"));
  s.view->ChangePageIndexRightNow(-1);
  EXPECT_TRUE(s.h.LogContains("Error !!! GDragablePageView.ChangePageIndexRightNow 数组越界！"));
}

TEST(GDragablePageViewTest, AutoAdvanceWrapsToTheFirstPage) {
  PageScene s;
  s.view->SetPageItemCount(3);
  s.view->SetTimeInterval(1.0f);
  s.h.StepSeconds(0.9f);
  EXPECT_EQ(s.changes, (std::vector<int>{0}));
  // 3.9 seconds in total hold three intervals, giving 1, 2 and the wrap to 0; a fourth change
  // would need at least 4 seconds.
  s.h.StepSeconds(3.0f);
  EXPECT_EQ(s.changes, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_NEAR(s.view->NormalizedPosition(), 0.0f, 1e-4f);
}

TEST(GDragablePageViewTest, OnePageNeverMovesAndAVerticalViewStacksUpwards) {
  PageScene one;
  one.view->SetPageItemCount(1);
  one.changes.clear();
  one.SetPosition(0.7f);
  one.h.StepSeconds(0.5f);
  EXPECT_TRUE(one.changes.empty());  // no scroll listener for a single page
  // 0.8 rounds to one page forward, which is clamped back to the only page, and the callback is
  // still raised.
  one.Drag(0.0f, 0.8f);
  EXPECT_EQ(one.changes, (std::vector<int>{0}));
  one.h.Step();
  EXPECT_TRUE(one.view->IsStopMove());
  EXPECT_NEAR(one.view->NormalizedPosition(), 0.0f, 1e-4f);

  PageScene tall(true);
  tall.view->SetPageItemCount(3);
  EXPECT_EQ(tall.view->RealBound(), glm::vec4(1, 3, 100, 300));
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(ui::EnsureRectTransform(*tall.view->PageObject(k)).AnchoredPosition().y, 100.0f * static_cast<float>(k));
  }
  // Page 2 is what the view shows at the top position.
  tall.view->ChangePageIndexRightNow(2);
  // The last of three pages rests at 2 / (3 - 1) = 1, the top, because pages stack upwards from 0.
  EXPECT_NEAR(tall.view->NormalizedPosition(), 1.0f, 1e-4f);
  const auto page = ui::EnsureRectTransform(*tall.view->PageObject(2)).GetWorldCorners();
  const auto port = tall.scroll->Viewport()->GetWorldCorners();
  EXPECT_NEAR(page[0].y, port[0].y, 1e-3f);
  EXPECT_NEAR(page[1].y, port[1].y, 1e-3f);
}

namespace watcher {

using client::GScrollWatcher;

TEST(GScrollWatcherTest, ReportsOnlyNoticeableMovesWhileScrolling) {
  uitest::ContainerScene s;
  auto& content = s.ScrollView({100, 100});
  content.SetActive(true);
  s.scroll->SetMovementType(ui::MovementType::Unrestricted);
  s.scroll->SetHorizontal(false);
  auto& watcher = s.scroll->GetSceneObject().AddComponent<GScrollWatcher>();
  std::vector<float> reports;
  watcher.SetHandler([&reports](engine::SceneObject*, float v) { reports.push_back(v); });
  auto& rect = ui::EnsureRectTransform(content);
  // A still view reports nothing, however its content is moved.
  for (int i = 0; i < 4; ++i) {
    // Four moves add up to 2 units, so the silence comes from the view having no velocity and not
    // from the moves being too small.
    rect.SetAnchoredPosition(rect.AnchoredPosition() + glm::vec2(0, 0.5f));
    s.h.Step();
  }
  EXPECT_TRUE(reports.empty());
  float last = watcher.Offset();
  for (int i = 0; i < 8; ++i) {
    // Velocity is set anew before each step, so that every frame counts as scrolling whatever the
    // view does to it in between.
    s.scroll->SetVelocity({0, 1});
    rect.SetAnchoredPosition(rect.AnchoredPosition() + glm::vec2(0, 0.5f));
    s.h.Step();
  }
  ASSERT_FALSE(reports.empty());
  // Half-unit moves have to add up before one is reported, so eight frames give fewer than eight
  // reports.
  EXPECT_LT(reports.size(), 8u);
  for (float v : reports) {
    // Each report is measured from the one before it, and the first from the offset read before
    // scrolling began.
    EXPECT_GT(std::fabs(v - last), 0.9f);
    last = v;
  }
}

TEST(GScrollWatcherTest, WithoutAContentItStops) {
  uitest::ContainerScene s;
  auto& object = s.h.CreateObject("Bare", &s.canvas->GetTransform());
  object.AddComponent<ui::ScrollRect>();
  auto& watcher = object.AddComponent<GScrollWatcher>();
  // The scroll view was given no content, and within one frame the watcher switches itself off.
  s.h.Step();
  EXPECT_FALSE(watcher.Enabled());
}

}  // namespace watcher

}  // namespace
