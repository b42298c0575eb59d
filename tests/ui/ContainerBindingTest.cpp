// The containers as the scripts see them: their Lua classes, and their item events reaching the
// panel table through the panel binding.
#include <string>

#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "ui/ContainerWrap.h"
#include "ui/InteractableUIHolder.h"
#include "ui/containers/GDragablePageView.h"
#include "ui/containers/GNewListLoop.h"
#include "ui/containers/GNewTableBase.h"
#include "ui/containers/GScaleScroll.h"
#include "ui/containers/GScrollWatcher.h"

namespace client::test {
namespace {

namespace ui = engine::ui;

// Drives list, page, tab, layout and zoom widgets under a panel and checks what arrives in Lua.
// SetUp gives the Panel table handlers that note their arguments as text, and Calls() hands back
// the notes gathered since it was last read, so each expectation covers only the steps since the
// previous one. A widget's events reach the table once RegisterHandler or RegisterSingleObjHandler
// has wired it; clicks, page changes, scrolls and scale changes also need EnableUIEvent(true),
// while item fills do not. Global hands an object to scripts, which fetch the widget by numeric
// class id.
class ContainerBindingTest : public PanelTest {
 protected:
  void SetUp() override {
    // The base has to run first, because the chunk below adds methods to a Panel table that must
    // already exist.
    PanelTest::SetUp();
    // The handlers pin down argument types as well as order: the item and page events concatenate
    // the list directly, so it must come as a name, while the tab events read list.name and so
    // need the object itself.
    Run(R"(function Panel:OnInitItem(item, list, i) note("OnInitItem " .. item.name .. " " .. list .. " " .. i) end
      function Panel:OnSelectItem(item, list, i) note("OnSelectItem " .. item.name .. " " .. list .. " " .. i) end
      function Panel:OnLongPressItem(item, list, i) note("OnLongPressItem " .. item.name .. " " .. list .. " " .. i) end
      function Panel:OnSelectItemButton(b, list, name, i) note("OnSelectItemButton " .. list .. " " .. name .. " " .. i) end
      function Panel:OnTabListInitItem(list, item, main, sub) note("OnTabListInitItem " .. list.name .. " " .. item.name .. " " .. main .. " " .. sub) end
      function Panel:OnTabListSelectItem(list, item, main, sub) note("OnTabListSelectItem " .. list.name .. " " .. item.name .. " " .. main .. " " .. sub) end
      function Panel:OnDragablePageIndexChange(page, view, i) note("OnDragablePageIndexChange " .. page.name .. " " .. view .. " " .. i) end)");
  }
  // A vertical list of one column on a 200 x 300 scroll view at the screen's centre; cells are
  // 200 x 100, so item 0 is the bottom third of the view.
  template <class L>
  L& List(UIEventListener& panel, const char* name) {
    auto& view = scene.h.CreateObject("View", &panel.GetTransform());
    ui::EnsureRectTransform(view).SetSizeDelta({200, 300});
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    auto& content = scene.h.CreateObject(name, &view.GetTransform());
    scroll.SetContent(&ui::EnsureRectTransform(content));
    // The view is its own viewport, so the visible area is exactly its 200 x 300 rectangle.
    scroll.SetViewport(&ui::EnsureRectTransform(view));
    auto& cell = scene.h.CreateObject("Cell", &content.GetTransform());
    ui::EnsureRectTransform(cell).SetSizeDelta({200, 100});
    // Gives the cell a graphic for taps to land on; rows in the tab and layout tests have none and
    // are driven by direct calls.
    cell.AddComponent<ui::Image>();
    // Adding the widget to an inactive object delays its waking until SetActive(true), by which
    // time the direction and spacing below are in place.
    content.SetActive(false);
    L& list = content.AddComponent<L>();
    list._Direction = GNewGridBase::Direction::Vertical;
    list._Spacing = {0, 0};
    content.SetActive(true);
    return list;
  }
  // Makes a scene object a Lua global. Here L is the Lua state, not the list type that List calls
  // L. The push leaves one value on the stack and lua_setglobal pops it, so the stack ends at the
  // height it started from.
  void Global(const char* name, engine::SceneObject& object) {
    LuaScriptMgr::PushVarObject(L, LuaValue(LuaClassOf<engine::SceneObject>::Wrap(&object)));
    lua_setglobal(L, name);
  }
};

// Follows one list through its whole wiring: filled while the gate is shut, tapped with the gate
// shut and open, held for a long press, unwired, then wired again on its own.
TEST_F(ContainerBindingTest, ItemEventsReachThePanelTable) {
  UIEventListener& panel = Panel();
  GNewList& list = List<GNewList>(panel, "Bag");
  panel.RegisterHandler();
  Global("bagObject", list.GetSceneObject());
  // Filling is not gated: a list filled before the gate opens is initialised.
  Run("bag = bagObject:GetComponent(43) bag:SetItemCount(2)");
  // Reading the notes also empties them, which is why the tap with the gate shut can be checked
  // against an empty string.
  EXPECT_EQ(Calls(), "OnInitItem item-0 Bag 0\nOnInitItem item-1 Bag 1");
  // The view's centre is at y 360, so it spans 210 to 510 and item 0 covers 210 to 310; y 260 is
  // the middle of that item. The later touch at y 360 is the middle of item 1.
  scene.Tap({640, 260});
  EXPECT_EQ(Calls(), "");
  panel.EnableUIEvent(true);
  scene.Tap({640, 260});
  EXPECT_EQ(Calls(), "OnSelectItem item-0 Bag 0\nNotifyClick Panel_Main");
  scene.Touch(engine::TouchPhase::Began, {640, 360});
  // Held for 1.2 seconds, the touch counts as a long press, and the release after it must not add
  // an OnSelectItem or a NotifyClick.
  scene.h.StepSeconds(1.2f);
  scene.Touch(engine::TouchPhase::Ended, {640, 360});
  EXPECT_EQ(Calls(), "OnLongPressItem item-1 Bag 1");

  // Unwired lists call nothing, and registering one list by its class id wires it again.
  panel.RemoveHandler();
  // bag was assigned without local, so it is still reachable from this separate chunk.
  Run("bag:AddItem(2, 1)");
  EXPECT_EQ(Calls(), "");
  Run(R"(function NotifyClick(name) end)");
  // The final false limits the wiring to this object; true would take in its subtree, as the scale
  // scroll test shows.
  panel.RegisterSingleObjHandler(&list.GetSceneObject(), 42, false);
  Run("bag:RefreshItem(0)");
  EXPECT_EQ(Calls(), "OnInitItem item-0 Bag 0");
}

// Page changes are reported for the first page as well as for later moves: setting two pages fills
// both and reports page 0, then ChangePageIndex(1) reports page 1.
TEST_F(ContainerBindingTest, PageViewReportsPagesAndTheCurrentPage) {
  UIEventListener& panel = Panel();
  auto& view = scene.h.CreateObject("ViewPort", &panel.GetTransform());
  ui::EnsureRectTransform(view).SetSizeDelta({100, 100});
  auto& scroll = view.AddComponent<ui::ScrollRect>();
  auto& content = scene.h.CreateObject("Pages", &view.GetTransform());
  scroll.SetContent(&ui::EnsureRectTransform(content));
  ui::EnsureRectTransform(scene.h.CreateObject("Page", &content.GetTransform())).SetSizeDelta({100, 100});
  content.AddComponent<GDragablePageView>();
  // Wiring has to come before the script sets the page count, or the fill events would have
  // nowhere to go.
  panel.RegisterHandler();
  panel.EnableUIEvent(true);
  Global("pagesObject", content);
  Run("pages = pagesObject:GetComponent(55) pages:SetPageItemCount(2) pages:ChangePageIndex(1)");
  EXPECT_EQ(Calls(),
            "OnInitItem page_item_0 Pages 0\nOnInitItem page_item_1 Pages 1\nOnDragablePageIndexChange page_item_0 Pages 0\n"
            "OnDragablePageIndexChange page_item_1 Pages 1");
  panel.EnableUIEvent(false);
  // Going from page 1 to page 0 is a real change, so the silence comes from the closed gate and
  // not from an index that stayed the same.
  Run("pages:ChangePageIndexRightNow(0)");
  EXPECT_EQ(Calls(), "");
}

// Tab rows are identified by a main and a sub index, with -1 as the sub index of a main row. Sub
// rows have their own numbering, so the first one under tab 1 is item-0 with indices 1 and 0.
TEST_F(ContainerBindingTest, TabListReportsMainAndSubRows) {
  UIEventListener& panel = Panel();
  auto& tabs = scene.h.CreateObject("Tabs", &panel.GetTransform());
  ui::EnsureRectTransform(tabs).SetSizeDelta({200, 300});
  auto& cell = scene.h.CreateObject("Row", &tabs.GetTransform());
  ui::EnsureRectTransform(cell).SetSizeDelta({200, 50});
  auto& sub = scene.h.CreateObject("Sub", &tabs.GetTransform());
  ui::EnsureRectTransform(sub);
  auto& subList = scene.h.CreateObject("SubList", &sub.GetTransform());
  ui::EnsureRectTransform(scene.h.CreateObject("SubRow", &subList.GetTransform())).SetSizeDelta({200, 30});
  // SubList lies beneath Tabs, so this one switch keeps both widgets asleep while their fields are
  // set.
  tabs.SetActive(false);
  subList.AddComponent<GNewList>()._Direction = GNewGridBase::Direction::Vertical;
  auto& tab = tabs.AddComponent<GNewTabList>();
  tab.CellTemplate = &ui::EnsureRectTransform(cell);
  tab.SubViewTemplate = &ui::EnsureRectTransform(sub);
  // Tabs is still inactive here, yet its events arrive later, so registration has to reach
  // inactive objects too.
  panel.RegisterHandler();
  tabs.SetActive(true);
  panel.EnableUIEvent(true);
  Global("tabsObject", tabs);
  Run("tabs = tabsObject:GetComponent(49) tabs:SetItemCount(2)");
  EXPECT_EQ(Calls(), "OnTabListInitItem Tabs item-0 0 -1\nOnTabListInitItem Tabs item-1 1 -1");
  tab.OnMainRowClick(tab.GetItem(1), 1);
  EXPECT_EQ(Calls(), "OnTabListSelectItem Tabs item-1 1 -1\nNotifyClick Panel_Main");
  // OpenTab(2) fills two sub rows under main row 1, selected just above. SubSelected then reads 0
  // although no OnTabListSelectItem was raised for that row.
  const auto values = mgr->DoString("tabs:OpenTab(2) return tabs.MainSelected, tabs.SubSelected");
  EXPECT_EQ(Calls(), "OnTabListInitItem Tabs item-0 1 0\nOnTabListInitItem Tabs item-1 1 1");
  ASSERT_TRUE(values.has_value());
  // Lua numbers come back as double; std::get throws on any other type, so a changed return type
  // fails the test as well.
  EXPECT_EQ(std::get<double>(values->at(0)), 1.0);
  EXPECT_EQ(std::get<double>(values->at(1)), 0.0);
}

// Selecting from a script raises the same OnSelectItem and NotifyClick pair as a tap. The pool
// node carries the name of the layout object.
TEST_F(ContainerBindingTest, LayoutTableReportsFillsAndSelection) {
  UIEventListener& panel = Panel();
  auto& rows = scene.h.CreateObject("Layout", &panel.GetTransform());
  ui::EnsureRectTransform(rows).SetSizeDelta({200, 300});
  auto& cell = scene.h.CreateObject("Row", &rows.GetTransform());
  ui::EnsureRectTransform(cell).SetSizeDelta({200, 50});
  rows.SetActive(false);
  rows.AddComponent<GNewLayoutTable>().CellTemplate = &ui::EnsureRectTransform(cell);
  rows.SetActive(true);
  panel.RegisterHandler();
  panel.EnableUIEvent(true);
  Global("layoutObject", rows);
  const auto values = mgr->DoString("local t = layoutObject:GetComponent(50) t:SetItemCount(2) t:SelectItem(1) return t.MainSelected, t.poolNode.name");
  EXPECT_EQ(Calls(), "OnInitItem item-0 Layout 0\nOnInitItem item-1 Layout 1\nOnSelectItem item-1 Layout 1\nNotifyClick Panel_Main");
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ(std::get<double>(values->at(0)), 1.0);
  EXPECT_EQ(std::get<std::string>(values->at(1)), "Layout");
}

// An InteractableUIHolder on the panel decides what gets wired: a list in NewLists receives its
// callbacks, and one left out stays unwired through both registrations.
TEST_F(ContainerBindingTest, HolderArraysAreUsedAsTheyAre) {
  UIEventListener& panel = Panel();
  GNewList& listed = List<GNewList>(panel, "Listed");
  List<GNewList>(panel, "Unlisted").SetItemCount(0);
  panel.GetSceneObject().AddComponent<InteractableUIHolder>().NewLists.emplace_back(&listed);
  panel.RegisterHandler();
  EXPECT_TRUE(static_cast<bool>(listed.InitItemCallBack));
  // Without a holder every watcher of the subtree is wired; with one, only the listed ones.
  auto& watcher = scene.h.Find("Listed")->GetTransform().Parent()->GetSceneObject().AddComponent<GScrollWatcher>();
  EXPECT_FALSE(static_cast<bool>(watcher.GetHandler()));
  // The watcher joins the holder between removing and registering, so that the second registration
  // picks it up.
  panel.RemoveHandler();
  panel.GetSceneObject().GetComponent<InteractableUIHolder>()->ScrollDrags.emplace_back(&watcher);
  panel.RegisterHandler();
  ASSERT_TRUE(static_cast<bool>(watcher.GetHandler()));
  // Defined after registration and still reached, so the handler must be looked up by name when
  // the event fires, not captured when it is wired.
  Run("function Panel:OnScroll(name, v) note('OnScroll ' .. name .. ' ' .. v) end");
  // Calling the handler directly leaves the gate as the only thing that can stop the event. The
  // value 12.5 is exact in a float and prints without rounding.
  watcher.GetHandler()(&watcher.GetSceneObject(), 12.5f);
  EXPECT_EQ(Calls(), "");
  panel.EnableUIEvent(true);
  watcher.GetHandler()(&watcher.GetSceneObject(), 12.5f);
  EXPECT_EQ(Calls(), "OnScroll View 12.5");
  auto* unlisted = scene.h.Find("Unlisted")->GetComponent<GNewList>();
  EXPECT_FALSE(static_cast<bool>(unlisted->InitItemCallBack));
}

// Nests one zoom view inside another so that wiring a single object can be told apart from wiring
// a subtree.
TEST_F(ContainerBindingTest, ScaleScrollsReportTheirScaleOnceRegisteredByKind) {
  UIEventListener& panel = Panel();
  auto& map = scene.h.CreateObject("Map", &panel.GetTransform());
  ui::EnsureRectTransform(map).SetSizeDelta({200, 200});
  std::vector<GScaleScroll*> views;
  for (const char* name : {"Zoom_Outer", "Zoom_Inner"}) {
    // The first pass hangs Zoom_Outer on Map and the second hangs Zoom_Inner on Zoom_Outer, which
    // makes the inner view a descendant of both.
    engine::SceneObject& parent = views.empty() ? map : views.back()->GetSceneObject();
    auto& object = scene.h.CreateObject(name, &parent.GetTransform());
    ui::EnsureRectTransform(object).SetSizeDelta({200, 200});
    object.SetActive(false);
    auto& view = object.AddComponent<GScaleScroll>();
    auto& content = scene.h.CreateObject("Content", &object.GetTransform());
    ui::EnsureRectTransform(content).SetSizeDelta({400, 400});
    view.SetContent(&ui::EnsureRectTransform(content));
    view.SetMovementType(ui::MovementType::Clamped);
    object.SetActive(true);
    views.push_back(&view);
  }
  Run("function Panel:OnScaleChanged(name, s) note('OnScaleChanged ' .. name .. ' ' .. s) end");
  panel.RegisterHandler();
  // The panel's own registration leaves them alone; the kind's row wires one or a whole subtree.
  EXPECT_FALSE(static_cast<bool>(views[0]->onScaleChanged));
  panel.RegisterSingleObjHandler(&views[0]->GetSceneObject(), 52, false);
  EXPECT_FALSE(static_cast<bool>(views[1]->onScaleChanged));
  views[0]->ScaleContain(0.5f, {0, 0});
  EXPECT_EQ(Calls(), "");
  panel.EnableUIEvent(true);
  // The expected 2 is 1 + 0.5 + 0.5: the earlier call was not reported but still changed the
  // scale.
  views[0]->ScaleContain(0.5f, {0, 0});
  EXPECT_EQ(Calls(), "OnScaleChanged Zoom_Outer 2");
  // Map has no zoom view of its own; true makes the registration search below it, which finds the
  // inner view.
  panel.RegisterSingleObjHandler(&map, 52, true);
  // The scale stays at 1 after a step of -0.5, and the event is raised all the same.
  views[1]->ScaleContain(-0.5f, {0, 0});
  EXPECT_EQ(Calls(), "OnScaleChanged Zoom_Inner 1");

  Global("zoomObject", views[1]->GetSceneObject());
  // A number in place of a Vector2 must raise a Lua error, which pcall turns into false, and must
  // leave the content where the valid call put it.
  const auto values = mgr->DoString(R"(
    local zoom = zoomObject:GetComponent(52)
    zoom:CenterOnPos(Vector2.New(150, 150))
    local ok = pcall(function() zoom:CenterOnPos(3) end)
    return ok)");
  ASSERT_TRUE(values.has_value());
  EXPECT_FALSE(std::get<bool>(values->at(0)));
  // Clamped: the content's corner stops on the view's corner.
  EXPECT_EQ(views[1]->Content()->AnchoredPosition(), glm::vec2(-100, -100));
}

// Uses the two list classes purely from Lua, with no handler registered, so filling and selecting
// must work without callbacks.
TEST_F(ContainerBindingTest, LuaMembersOfTheListClasses) {
  UIEventListener& panel = Panel();
  GNewList& list = List<GNewList>(panel, "Bag");
  GNewListLoop& loop = List<GNewListLoop>(panel, "Loop");
  Global("bagObject", list.GetSceneObject());
  Global("loopObject", loop.GetSceneObject());
  // Covers property writes and reads, an index past the three items giving nil, and a missing
  // argument raising an error. In the loop list the view shows about three of the 50 rows, so
  // after scrolling to step 20 row 0 is out of sight.
  const auto values = mgr->DoString(R"(
    local bag = bagObject:GetComponent(43)
    bag.SingleSelect = true
    bag.PageWidth = 1
    bag:SetItemCount(3)
    bag:SetSelection(1)
    local ok = pcall(function() bag:SetItemCount() end)
    local loop = loopObject:GetComponent(44)
    loop.PreOutLook = 2
    loop:SetItemCount(50)
    loop:ScrollToStep(20)
    return bag.ItemCount, bag.SingleSelect, bag:GetItem(1).name, bag:GetItem(9) == nil, ok,
           loop.PreOutLook, loop:IsListItemVisible(20, 0), loop:IsListItemVisible(0, 0))");
  ASSERT_TRUE(values.has_value());
  // The size is asserted first because operator[] on the values below does no bounds check.
  ASSERT_EQ(values->size(), 8u);
  EXPECT_EQ(std::get<double>((*values)[0]), 3.0);
  EXPECT_TRUE(std::get<bool>((*values)[1]));
  EXPECT_EQ(std::get<std::string>((*values)[2]), "item-1");
  EXPECT_TRUE(std::get<bool>((*values)[3]));
  EXPECT_FALSE(std::get<bool>((*values)[4]));
  EXPECT_EQ(std::get<double>((*values)[5]), 2.0);
  EXPECT_TRUE(std::get<bool>((*values)[6]));
  EXPECT_FALSE(std::get<bool>((*values)[7]));
  // Read from C++ to confirm that SetSelection in the script reached the widget itself.
  EXPECT_EQ(list.SingleSelectIndex(), 1);
}

}  // namespace
}  // namespace client::test
