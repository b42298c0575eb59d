// Tables stack rows of their own heights; the tab list's selection machine and its sub-view that
// opens under the selected main row.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContainerFixture.h"
#include "ui/containers/GNewTableBase.h"

namespace {

using client::GNewList;
using client::GNewTableBase;
using client::GNewTabList;
namespace ui = engine::ui;

// A table on a 200 x 200 scroll view; rows 200 x 50 with their pivots at the top.
template <class T>
struct TableScene : uitest::ContainerScene {
  // Builds the scroll view, the content and the row template, then the table itself. The content
  // hangs from the top edge with its pivot there, so rows further down have a more negative y.
  // `withSubView` has an effect only for GNewTabList.
  explicit TableScene(bool withSubView = false) {
    engine::SceneObject& root = h.CreateObject("Table", &canvas->GetTransform());
    ui::EnsureRectTransform(root).SetSizeDelta({200, 200});
    scroll = &root.AddComponent<ui::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetViewport(&ui::EnsureRectTransform(root));
    engine::SceneObject& content = h.CreateObject("Content", &root.GetTransform());
    auto& crect = ui::EnsureRectTransform(content);
    crect.SetAnchorMin({0, 1});
    crect.SetAnchorMax({1, 1});
    crect.SetPivot({0.5f, 1});
    crect.SetSizeDelta({0, 0});
    scroll->SetContent(&crect);
    auto& cell = Template(root, {200, 50});
    cell.SetPivot({0.5f, 1});
    cell.SetAnchorMin({0.5f, 1});
    cell.SetAnchorMax({0.5f, 1});
    // The root stays inactive while the component is added and its fields are filled in, so the
    // table becomes active with its template, spacing and callbacks in place.
    root.SetActive(false);
    table = &root.AddComponent<T>();
    table->CellTemplate = &cell;
    table->_Spacing = {0, 5};
    // Only the tab list takes callbacks with a main and a sub index and has a sub-view. For other
    // tables this block is not compiled, which it could not be with their members.
    if constexpr (std::is_same_v<T, GNewTabList>) {
      if (withSubView) {
        engine::SceneObject& sub = h.CreateObject("Sub", &root.GetTransform());
        auto& srect = ui::EnsureRectTransform(sub);
        srect.SetPivot({0.5f, 1});
        srect.SetAnchorMin({0.5f, 1});
        srect.SetAnchorMax({0.5f, 1});
        // The sub-view starts with no height, so while closed it takes no room between the rows.
        // Opening a tab gives it the height of its list.
        srect.SetSizeDelta({200, 0});
        engine::SceneObject& listObject = h.CreateObject("SubList", &sub.GetTransform());
        ui::EnsureRectTransform(listObject);
        Template(listObject, {200, 30});
        auto& list = listObject.AddComponent<GNewList>();
        list._Direction = client::GNewGridBase::Direction::Vertical;
        list._IsInverseDirection = true;
        list._Spacing = {0, 0};
        table->SubViewTemplate = &srect;
      }
      // Records "main/sub", where a sub index of -1 stands for a main row. The callbacks keep
      // `this`, so the scene must stay where it was built.
      table->InitItemCallBack = [this](engine::SceneObject*, engine::SceneObject*, int main, int sub) {
        fills.push_back(std::to_string(main) + "/" + std::to_string(sub));
      };
      table->ClickItemCallBack = [this](engine::SceneObject*, engine::SceneObject*, int main, int sub) {
        clicks.push_back(std::to_string(main) + "/" + std::to_string(sub));
      };
    }
    root.SetActive(true);
  }
  // Uses the item without a check, so the row must exist.
  ui::RectTransform& Row(int i) { return table->GetListItem(i)->RectTrans(); }
  // Measured in world space, unlike AnchoredPosition, so it also reflects scrolling of the
  // content.
  float WorldTop(int i) { return Row(i).GetWorldCorners()[1].y; }

  ui::ScrollRect* scroll = nullptr;
  T* table = nullptr;
  std::vector<std::string> fills, clicks;
};

TEST(GNewTableTest, RowsStackByTheirOwnHeights) {
  TableScene<GNewTableBase> s;
  s.table->SetItemCount(3);
  ASSERT_EQ(s.table->RowCount(), 3);
  EXPECT_EQ(s.table->GetItem(2)->Name(), "item-2");
  const float heights[] = {40, 50, 60};
  // The heights change after the rows were placed, so nothing moves until RepositionItems runs.
  for (int i = 0; i < 3; ++i) s.Row(i).SetSizeDelta({200, heights[i]});
  s.table->RepositionItems();
  EXPECT_FLOAT_EQ(s.Row(0).AnchoredPosition().y, 0.0f);
  // Each row starts after the heights above it plus 5 of spacing for each: 40 + 5 = 45, then 45 +
  // 50 + 5 = 100. The content also counts the spacing after the last row: 100 + 60 + 5 = 165.
  EXPECT_FLOAT_EQ(s.Row(1).AnchoredPosition().y, -45.0f);
  EXPECT_FLOAT_EQ(s.Row(2).AnchoredPosition().y, -100.0f);
  EXPECT_FLOAT_EQ(s.table->Content()->SizeDelta().y, 165.0f);

  // A row hidden by scale or made inactive takes no space and keeps its old position.
  for (const bool byScale : {true, false}) {
    if (byScale) {
      s.Row(1).SetLocalScale(glm::vec3(0.0f));
    } else {
      // The scale goes back to 1 first, so in this pass the row is left out only for being
      // inactive.
      s.Row(1).SetLocalScale(glm::vec3(1.0f));
      s.Row(1).GetSceneObject().SetActive(false);
    }
    // The 77 is a position the layout would never give, so finding it afterwards proves that the
    // hidden row was not touched. Row 2 closes up to 40 + 5 = 45, and the content shrinks to 45 +
    // 60 + 5 = 110.
    s.Row(1).SetAnchoredPosition({0, 77});
    s.table->RepositionItems();
    EXPECT_FLOAT_EQ(s.Row(2).AnchoredPosition().y, -45.0f) << byScale;
    EXPECT_FLOAT_EQ(s.Row(1).AnchoredPosition().y, 77.0f) << byScale;
    EXPECT_FLOAT_EQ(s.table->Content()->SizeDelta().y, 110.0f) << byScale;
  }

  // A negative count is logged and refused, and the three rows stay.
  s.table->SetItemCount(-1);
  EXPECT_TRUE(s.h.LogContains("GNewTableBase:SetItemCount < 0 -1"));
  EXPECT_EQ(s.table->ItemCount(), 3);
}

TEST(GNewTableTest, MissingTemplateIsReportedAndMakesNoRows) {
  uitest::ContainerScene scene;
  auto& object = scene.Plain("Table");
  // CellTemplate is left unset on purpose. Activating the table and asking for two rows must end
  // in a logged message and no rows.
  auto& table = object.AddComponent<GNewTableBase>();
  object.SetActive(true);
  table.SetItemCount(2);
  EXPECT_TRUE(scene.h.LogContains("GNewTable: CellTemplate is Null!!!"));
  EXPECT_EQ(table.RowCount(), 0);
}

TEST(GNewTableTest, PlainTableInsertsAndRemovesRowsOneAtATime) {
  TableScene<client::GNewTable> s;
  std::vector<std::string> events;
  s.table->InitItemCallBack = [&events](engine::SceneObject* t, engine::SceneObject* row, int index) {
    events.push_back(t->Name() + " fill " + row->Name() + " " + std::to_string(index));
  };
  s.table->ClickItemCallBack = [&events](engine::SceneObject*, engine::SceneObject* row, int index) {
    events.push_back("click " + row->Name() + " " + std::to_string(index));
  };
  s.table->SetItemCount(3);
  EXPECT_EQ(events, (std::vector<std::string>{"Table fill item-0 0", "Table fill item-1 1", "Table fill item-2 2"}));
  // Kept as a pointer because names and indices shift below; it tells whether the same object
  // moved or another one was made.
  engine::SceneObject* third = s.table->GetItem(2);

  // The removed row's successor takes its index at once but keeps its name until refilled.
  events.clear();
  s.table->RemoveItem(1);
  EXPECT_EQ(s.table->ItemCount(), 2);
  EXPECT_EQ(s.table->GetItem(1), third);
  EXPECT_EQ(s.table->GetListItem(1)->index, 1);
  EXPECT_EQ(third->Name(), "item-2");
  // One row of 50 and one spacing of 5 now lie above it. The later rows move without being filled
  // again, so the callback sees nothing.
  EXPECT_FLOAT_EQ(s.Row(1).AnchoredPosition().y, -55.0f);
  EXPECT_TRUE(events.empty());

  // An inserted row is filled where it goes and pushes the later ones down.
  s.table->AddItem(0);
  EXPECT_EQ(events, (std::vector<std::string>{"Table fill item-0 0"}));
  EXPECT_EQ(s.table->GetItem(2), third);
  EXPECT_EQ(s.table->GetListItem(2)->index, 2);
  // Two rows are above it again, 2 * 55 = 110, and three rows of 55 make the content 165 high.
  EXPECT_FLOAT_EQ(s.Row(2).AnchoredPosition().y, -110.0f);
  EXPECT_FLOAT_EQ(s.table->Content()->SizeDelta().y, 165.0f);
  // Clicks report the row's current index.
  events.clear();
  ui::PointerEventData tap(nullptr);
  // The click goes through the row itself, which has moved from index 2 to 1 and back to 2 since
  // it was filled.
  s.table->GetListItem(2)->OnPointerClick(tap);
  EXPECT_EQ(events, (std::vector<std::string>{"click item-2 2"}));

  // There are three rows, so inserting at 4 and removing at 3 or -1 are all out of range. Each
  // call leaves the rows as they are.
  s.table->AddItem(4);
  s.table->RemoveItem(3);
  s.table->RemoveItem(-1);
  // The warnings are the log facade's, which drops them.
  EXPECT_EQ(s.Count("<GNewTable> AddItem: index out of range! "), 0);
  EXPECT_EQ(s.Count("<GNewTable> removeItem: index out of range! "), 0);
  EXPECT_EQ(s.table->ItemCount(), 3);
}

TEST(GNewTabListTest, SelectionMachine) {
  // Both settings run through the same steps and differ in one place: choosing a main row with sub
  // index -1 selects its sub row 0 by default, or none when DefaultSubNotSelected is set.
  for (const bool noDefault : {false, true}) {
    TableScene<GNewTabList> s(true);
    s.table->DefaultSubNotSelected = noDefault;
    s.table->SetItemCount(3);
    EXPECT_EQ(s.fills, (std::vector<std::string>{"0/-1", "1/-1", "2/-1"}));
    s.table->SetSelection(2, -1);
    EXPECT_EQ(s.table->MainSelected(), 2);
    EXPECT_EQ(s.table->SubSelected(), noDefault ? -1 : 0);
    EXPECT_TRUE(s.table->GetListItem(2)->IsOn());
    // Sub index 4 is accepted although no tab has been opened and the sub-list has no rows, so
    // SetSelection does not check it against them. The main row left behind becomes the last one
    // and is switched off.
    s.table->SetSelection(1, 4);
    EXPECT_EQ(s.table->LastMainSelected(), 2);
    EXPECT_EQ(s.table->SubSelected(), 4);
    EXPECT_FALSE(s.table->GetListItem(2)->IsOn());
    s.table->SetSelection(1, 2);
    // The main row is the same as before, so only the sub selection moves on and its old value 4
    // is remembered.
    EXPECT_EQ(s.table->LastSubSelected(), 4);
    EXPECT_EQ(s.table->SubSelected(), 2);
    // A new count clears every selection and closes the sub-view.
    s.table->SetItemCount(3);
    // The count is 3 as before, yet everything is reset: setting a count starts afresh even if the
    // number does not change.
    EXPECT_EQ(s.table->MainSelected(), -1);
    EXPECT_EQ(s.table->SubSelected(), -1);
    EXPECT_EQ(s.table->LastMainSelected(), -1);
    EXPECT_EQ(s.table->LastSubSelected(), -1);
    EXPECT_EQ(s.table->SubList()->ItemCount(), 0);
  }
}

TEST(GNewTabListTest, ClicksOpenTheSubListUnderTheSelectedRow) {
  TableScene<GNewTabList> s(true);
  s.table->SetItemCount(6);
  // Drops the fills of the six main rows, so the list below holds sub-row fills alone.
  s.fills.clear();
  // Nothing selected: nothing opens.
  s.table->OpenTab(5);
  EXPECT_EQ(s.table->SubList()->ItemCount(), 0);
  EXPECT_TRUE(s.fills.empty());

  // A click both reports the row and selects it, and the selection is what OpenTab needs to know
  // where to open.
  s.table->OnMainRowClick(s.table->GetItem(1), 1);
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"1/-1"}));
  EXPECT_EQ(s.table->MainSelected(), 1);
  s.table->OpenTab(3);
  EXPECT_EQ(s.fills, (std::vector<std::string>{"1/0", "1/1", "1/2"}));
  // The sub-view sits right under row 1 and pushes the later rows down by its height.
  ui::RectTransform& sub = *s.table->SubViewTemplate.Get();
  // Row 1 starts at -55 and is 50 high, so the sub-view starts at -105. Three sub-rows of 30 make
  // it 90 high. Row 2 follows after 50 + 90 = 140 and one spacing, at -200.
  EXPECT_FLOAT_EQ(sub.AnchoredPosition().y, -55.0f - 50.0f);
  EXPECT_FLOAT_EQ(sub.GetRect().height, 90.0f);
  EXPECT_FLOAT_EQ(s.Row(2).AnchoredPosition().y, -55.0f - 140.0f - 5.0f);

  // A sub-row click selects it; with manual selection, clicks report but select nothing.
  s.clicks.clear();
  s.table->OnSubRowClick(s.table->SubList()->GetItem(2), 2);
  EXPECT_EQ(s.table->SubSelected(), 2);
  s.table->IsManualSelect = true;
  s.table->OnMainRowClick(s.table->GetItem(3), 3);
  s.table->OnSubRowClick(s.table->SubList()->GetItem(1), 1);
  // The last entry is "1/1" although row 3 was clicked before it: a sub-row click is reported with
  // the selected main row, and manual selection left that at 1.
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"1/2", "3/-1", "1/1"}));
  EXPECT_EQ(s.table->MainSelected(), 1);
  EXPECT_EQ(s.table->SubSelected(), 2);

  // SelectItem(-1, -1) clears the main selection and reports nothing.
  s.clicks.clear();
  s.table->SelectItem(-1, -1);
  EXPECT_EQ(s.table->MainSelected(), -1);
  EXPECT_TRUE(s.clicks.empty());
  // IsManualSelect is still on here. It does not silence SelectItem, which reports the rows it was
  // asked for.
  s.table->SelectItem(0, 1);
  // The sub-list still holds its rows, so the sub row is reported after the main one.
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"0/-1", "0/1"}));
}

TEST(GNewTabListTest, OpeningKeepsTheSelectedRowInPlaceOnScreen) {
  TableScene<GNewTabList> s(true);
  s.table->SetItemCount(10);
  s.table->SetSelection(4, -1);
  s.table->ScrollToPosition(120);
  // Settles the layout before the position is measured, so that the comparison sees only what
  // opening and closing do.
  s.table->RepositionItems();
  const float before = s.WorldTop(4);
  s.table->OpenTab(2);
  // Two sub-rows of 30 lengthen the content by 60 below row 4, and closing takes that away again.
  // The row the user is looking at must not jump either time.
  EXPECT_NEAR(s.WorldTop(4), before, 1e-3f);
  s.table->CloseTab();
  EXPECT_NEAR(s.WorldTop(4), before, 1e-3f);
  EXPECT_FLOAT_EQ(s.table->SubViewTemplate.Get()->GetRect().height, 0.0f);
}

namespace layout {

using client::GNewLayoutTable;

TEST(GNewLayoutTableTest, SelectionFollowsItsRowThroughAddsAndRemoves) {
  TableScene<GNewLayoutTable> s;
  std::vector<int> fills;
  s.table->InitItemCallBack = [&fills](engine::SceneObject*, engine::SceneObject*, int index) { fills.push_back(index); };
  s.table->SetItemCount(4);
  ASSERT_EQ(fills, (std::vector<int>{0, 1, 2, 3}));
  s.table->SetSelection(2);
  engine::SceneObject* selected = s.table->GetItem(2);
  fills.clear();
  s.table->AddItem(0);
  // Only the inserted row is filled. The selected row moves from 2 to 3 along with its object and
  // is renamed at once, while a plain table leaves the old name on a moved row.
  EXPECT_EQ(fills, (std::vector<int>{0}));
  EXPECT_EQ(s.table->MainSelected(), 3);
  EXPECT_EQ(s.table->GetItem(3), selected);
  EXPECT_EQ(selected->Name(), "item-3");
  // Rows after the new one follow it in sibling order, so the layout group shows list order.
  const engine::Transform& content = *s.table->Content();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(&content.GetChild(static_cast<size_t>(i))->GetSceneObject(), s.table->GetItem(i)) << i;

  // Removing a row before the selection moves the selection down with its row.
  engine::SceneObject* removed = s.table->GetItem(0);
  // `removed` can still be used after this call, because the row is moved to the pool and not
  // destroyed.
  s.table->RemoveItem(0);
  EXPECT_EQ(s.table->MainSelected(), 2);
  EXPECT_EQ(s.table->GetItem(2), selected);
  // The index changed from 3 to 2 but the selection did not, so the row must still show itself as
  // selected.
  EXPECT_TRUE(s.table->GetListItem(2)->IsOn());
  // The removed row waits hidden under the pool node, out of the layout.
  EXPECT_EQ(removed->GetTransform().Parent(), s.table->poolNode.Get());
  // A scale of zero is what hides a pooled row.
  EXPECT_EQ(removed->GetTransform().LocalScale(), glm::vec3(0.0f));

  // Removing the selected row clears the selection.
  s.table->RemoveItem(2);
  EXPECT_EQ(s.table->MainSelected(), -1);
  // Three rows are left, so 9 is beyond the end and 3 is just past the last row. Neither call may
  // leave a message in the log.
  s.table->AddItem(9);
  s.table->RemoveItem(3);
  EXPECT_FALSE(s.h.LogContains("<GNewLayoutTable> AddItem: index out of range! "));
  EXPECT_FALSE(s.h.LogContains("<GNewLayoutTable> removeItem: index out of range! "));
}

TEST(GNewLayoutTableTest, ClickAndSelectItemReport) {
  TableScene<GNewLayoutTable> s;
  std::vector<int> clicks;
  s.table->ClickItemCallBack = [&clicks](engine::SceneObject*, engine::SceneObject*, int index) { clicks.push_back(index); };
  s.table->SetItemCount(3);
  // The click selects row 1 and reports it. SelectItem does the same for row 2, while -1 clears
  // the selection without a report, so `clicks` holds two entries for three calls.
  s.table->OnClickItem(s.table->GetItem(1), 1);
  EXPECT_EQ(s.table->MainSelected(), 1);
  s.table->SelectItem(2);
  s.table->SelectItem(-1);
  EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
  EXPECT_EQ(s.table->MainSelected(), -1);
  // Clearing must also switch off the row that was selected, not just reset the index.
  EXPECT_FALSE(s.table->GetListItem(2)->IsOn());
}

}  // namespace layout

}  // namespace
