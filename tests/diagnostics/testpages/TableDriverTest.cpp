// The table driver on a real layout table: a scroll view with rows cloned from a template.
#include <gtest/gtest.h>

#include "ContainerFixture.h"
#include "diagnostics/testpages/TableTest.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/containers/GNewTableBase.h"

namespace client {
namespace {

namespace ui = engine::ui;

// Builds a 200 x 200 vertical scroll view with a layout table on it, and a separate driver object
// that points to the table. Both components are added while their objects are inactive, so their
// fields are set before they wake.
struct TableDriverScene : uitest::ContainerScene {
  TableDriverScene() {
    auto& root = h.CreateObject("Table", &canvas->GetTransform());
    ui::EnsureRectTransform(root).SetSizeDelta({200, 200});
    auto& view = root.AddComponent<ui::ScrollRect>();
    view.SetHorizontal(false);
    view.SetViewport(&ui::EnsureRectTransform(root));
    auto& content = h.CreateObject("Content", &root.GetTransform());
    view.SetContent(&ui::EnsureRectTransform(content));
    auto& cell = Template(root, {200, 50});
    root.SetActive(false);
    table = &root.AddComponent<GNewLayoutTable>();
    // Set before the root is switched on again, so the table has its row template when it wakes.
    table->CellTemplate = &cell;
    root.SetActive(true);
    auto& driverObject = h.CreateObject("Driver");
    driverObject.SetActive(false);
    driver = &driverObject.AddComponent<TableTest>();
    // The driver already looks for its table in Awake, so the reference must be in place before
    // its object becomes active.
    driver->table = table;
    driverObject.SetActive(true);
  }
  GNewLayoutTable* table = nullptr;
  TableTest* driver = nullptr;
};

// Follows one sequence: 20 rows, 21 after adding, row 10 selected, then 20 again after removing.
// The removal takes row 10 itself, so the selection falls back to -1 instead of moving to a
// neighbour.
TEST(TableDriverTest, TheButtonsDriveTheTableAndClicksAreLogged) {
  TableDriverScene s;
  s.driver->SetCount20();
  EXPECT_EQ(s.table->ItemCount(), 20);
  s.driver->AddItem();
  EXPECT_EQ(s.table->ItemCount(), 21);
  s.driver->SetSelection();
  EXPECT_EQ(s.table->MainSelected(), 10);
  s.driver->RemoveItem();
  EXPECT_EQ(s.table->ItemCount(), 20);
  EXPECT_EQ(s.table->MainSelected(), -1) << "the selected row was the one removed";

  // The click callback is called directly, without pointer input, so this checks the driver's
  // handler and the index it logs.
  s.table->OnClickItem(s.table->GetItem(3), 3);
  s.table->OnClickItem(s.table->GetItem(12), 12);
  EXPECT_EQ(s.Count("Log: OnClickItem 3"), 1);
  EXPECT_EQ(s.Count("Log: OnClickItem 12"), 1);
}

TEST(TableDriverTest, WithoutATableEveryOperationSaysSo) {
  TableDriverScene s;
  auto& lone = s.h.CreateObject("Lone");
  // This object is active, so Awake runs during AddComponent, before a table could be assigned.
  // That is why "Awake" is among the expected messages.
  TableTest& driver = lone.AddComponent<TableTest>();
  driver.SetCount20();
  driver.AddItem();
  driver.RemoveItem();
  driver.SetSelection();
  for (const char* operation : {"Awake", "SetCount20", "AddItem", "RemoveItem", "SetSelection"}) {
    EXPECT_EQ(s.Count(std::string("TableTest.") + operation + ": no table is set"), 1) << operation;
  }
  EXPECT_EQ(s.table->ItemCount(), 0) << "the other driver's table is untouched";
}

}  // namespace
}  // namespace client
