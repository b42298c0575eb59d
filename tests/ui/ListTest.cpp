// The grid's packing and placement, and the simple list's item life: fills, moves, pooling,
// selection, scrolling, alignment pinning and the short-list centring.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ContainerFixture.h"
#include "engine/ui/Image.h"
#include "ui/containers/GNewListLoop.h"

namespace {

using client::GNewGridBase;
using client::GNewList;
using client::NewAlign;
using Dir = GNewGridBase::Direction;
namespace ui = engine::ui;

// Sets _ItemCount straight on the base class, so the grid arithmetic can be checked without a list
// that clones and fills items. The count matters to placement too: a centred pivot shifts the
// cells by half of the packed block.
struct Grid : GNewGridBase {
  void SetCount(int n) { _ItemCount = n; }
};

// Compares with a tolerance of 0.001 per axis, since positions come out of float sums; the text
// names the failing case in a table loop.
void ExpectVec(glm::vec2 got, glm::vec2 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

// With 100 x 50 cells and {10, 5} spacing one column step is 110 and one row step 55. Every
// position is measured from the grid's pivot to the same pivot of the cell, which is why the
// cell's pivot is part of each case.
TEST(GNewGridBaseTest, PlacesItemsByDirectionInverseAndPivot) {
  struct Case {
    Dir dir; bool inverse; bool expand; glm::vec4 padding; glm::vec2 pivot; int index; glm::vec2 want;
  };
  // Padding reads left, top, right, bottom. With {3, 4, 5, 6}, index 3 of a vertical grid lands at
  // 110 + 3 = 113 and 55 + 6 = 61 from the lower left corner, while the inverse grid measures down
  // from the top: -55 - 4 = -59.
  const glm::vec4 none{0.0f};
  // A vertical grid fills along a row first, so index 3 of two columns is column 1, row 1; a
  // horizontal one fills along a column first, so index 1 is column 0, row 1. In the centred case
  // four items pack to 210 x 105, and the first cell's centre sits at -105 + 50 = -55 and -52.5 +
  // 25 = -27.5. Expanded, paddings of 10 and 20 leave the centre at (10 - 20) / 2 = -5.
  const Case cases[] = {
      {Dir::Vertical, true, false, none, {0, 1}, 3, {110, -55}},
      {Dir::Vertical, false, false, none, {0, 0}, 3, {110, 55}},
      {Dir::Vertical, false, false, none, {0.5f, 0.5f}, 0, {-55, -27.5f}},
      {Dir::Vertical, false, false, {3, 4, 5, 6}, {0, 0}, 3, {113, 61}},
      {Dir::Vertical, true, false, {3, 4, 5, 6}, {0, 1}, 2, {3, -59}},
      {Dir::Horizontal, false, false, none, {0, 1}, 1, {0, -55}},
      {Dir::Horizontal, true, false, none, {1, 1}, 2, {-110, 0}},
      {Dir::Horizontal, true, false, {3, 4, 5, 6}, {1, 1}, 2, {-115, -4}},
      // Expand mode: one column or row, and the stretched axis comes from the padding alone.
      {Dir::Vertical, true, true, {10, 0, 20, 0}, {0.5f, 1}, 1, {-5, -55}},
      {Dir::Horizontal, false, true, {0, 8, 0, 2}, {0, 0}, 1, {110, 2}},
  };
  for (const Case& c : cases) {
    uitest::ContainerScene scene;
    auto& object = scene.Plain();
    auto& cell = uitest::ContainerScene::Template(object, {100, 50});
    Grid& grid = object.AddComponent<Grid>();
    grid._Direction = c.dir;
    grid._IsInverseDirection = c.inverse;
    grid._IsExpandItem = c.expand;
    grid._Padding = c.padding;
    grid._Spacing = {10, 5};
    grid.SetPageSize(2, 2);
    object.SetActive(true);
    grid.SetCount(4);
    grid.Repaint();
    // The pivot goes on last, so that Index2Pos2 reads the value of this case whatever activation
    // and Repaint did to the template.
    cell.SetPivot(c.pivot);
    const std::string what = std::string(c.dir == Dir::Vertical ? "vertical" : "horizontal") + (c.inverse ? " inverse" : "") +
                             (c.expand ? " expand" : "") + " index " + std::to_string(c.index);
    ExpectVec(grid.Index2Pos2(c.index, cell), c.want, what);
  }
}

// PackBound answers columns, rows, width and height in one vector. The gap follows only between
// cells, so n cells take n steps less one spacing, plus the padding of both sides.
TEST(GNewGridBaseTest, PacksCountsAndSizes) {
  struct Case {
    Dir dir; bool expand; int cols; int rows; int total; glm::vec4 want;
  };
  // Seven items in three columns need ceil(7 / 3) = 3 rows, giving 4 + 330 - 10 = 324 wide and 6 +
  // 165 - 5 = 166 high. With no items the height is the bare padding of 6, with no spacing taken
  // off, though the three columns still count. In expand mode the stretched side is reported as
  // -1, whatever the padding.
  const Case cases[] = {
      {Dir::Vertical, false, 3, 1, 7, {3, 3, 1 + 3 + 3 * 110 - 10, 2 + 4 + 3 * 55 - 5}},
      {Dir::Vertical, false, 3, 1, 0, {3, 0, 1 + 3 + 3 * 110 - 10, 2 + 4}},
      {Dir::Horizontal, false, 1, 2, 3, {2, 2, 1 + 3 + 2 * 110 - 10, 2 + 4 + 2 * 55 - 5}},
      {Dir::Vertical, true, 1, 1, 2, {1, 2, -1, 2 + 4 + 2 * 55 - 5}},
      {Dir::Horizontal, true, 1, 1, 2, {2, 1, 1 + 3 + 2 * 110 - 10, -1}},
  };
  for (const Case& c : cases) {
    uitest::ContainerScene scene;
    auto& object = scene.Plain();
    uitest::ContainerScene::Template(object, {100, 50});
    Grid& grid = object.AddComponent<Grid>();
    grid._Direction = c.dir;
    grid._IsExpandItem = c.expand;
    grid._Padding = {1, 2, 3, 4};
    grid._Spacing = {10, 5};
    grid.SetPageSize(c.cols, c.rows);
    object.SetActive(true);
    const glm::vec4 got = grid.PackBound(c.total);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(got[i], c.want[i]) << c.total << " field " << i;
  }
}

TEST(GNewGridBaseTest, MissingTemplateAndZeroCounts) {
  uitest::ContainerScene scene;
  auto& object = scene.Plain();
  Grid& grid = object.AddComponent<Grid>();
  // Page sizes below 1 are raised to 1, so later divisions by the column or row count have a
  // usable divisor.
  grid.SetPageSize(0, -3);
  object.SetActive(true);
  grid.Repaint();
  // Activation and the explicit Repaint both run without a template, yet the message appears once,
  // and the cell size falls back to 100 x 100.
  EXPECT_EQ(scene.Count("<GNewList>: Item template not found!"), 1);
  ExpectVec(grid.CellSize(), {100, 100}, "cell");
  EXPECT_EQ(grid.PageWidth(), 1);
  EXPECT_EQ(grid.PageHeight(), 1);

  // The first child is taken as the template and hidden, never shown.
  auto& other = scene.Plain("Other");
  auto& cell = uitest::ContainerScene::Template(other, {40, 30});
  Grid& second = other.AddComponent<Grid>();
  other.SetActive(true);
  EXPECT_EQ(second.CellRect(), &cell);
  // The template is hidden by a zero scale rather than by deactivating it; pooled items are hidden
  // in the same way further down.
  EXPECT_EQ(cell.LocalScale(), glm::vec3(0.0f));
  ExpectVec(second.CellSize(), {40, 30}, "template cell");
}

// A vertical list of `cols` columns on a 200 x 450 scroll view, cells 100 x 50 with no spacing;
// records every fill as "index@object".
template <class L>
struct ListSceneOf : uitest::ContainerScene {
  // With `wake` false the content stays inactive, so a test can still set the fields that the list
  // reads on start-up and then activate it itself. A pool size of 0 keeps no removed items, while
  // the default of -1 keeps them.
  explicit ListSceneOf(int cols = 1, bool wake = true, int poolSize = -1, glm::vec2 cellSize = {100, 50}) {
    content = &ScrollView({200, 450});
    cell = &Template(*content, cellSize);
    cell->GetSceneObject().AddComponent<ui::Image>();
    list = &content->AddComponent<L>();
    list->_Direction = Dir::Vertical;
    list->_Spacing = {0, 0};
    list->PoolSize = poolSize;
    list->SetPageSize(cols, 4);
    // The callback captures `this`, so a scene has to stay where it was built and must not be
    // copied or moved. It is set before activation, so that no fill goes unrecorded.
    list->InitItemCallBack = [this](engine::SceneObject* l, engine::SceneObject* item, int index) {
      EXPECT_EQ(l, content);
      fills.push_back(index);
      filled.push_back(item);
    };
    if (wake) content->SetActive(true);
  }
  // Meant for the simple list, where every index has an object. In the looping list GetItem gives
  // null outside the window, so those tests use Shown instead.
  std::vector<engine::SceneObject*> Items() const {
    std::vector<engine::SceneObject*> out;
    for (int i = 0; i < list->ItemCount(); ++i) out.push_back(list->GetItem(i));
    return out;
  }
  // The index must have a live item, because the result of GetListItem is dereferenced unchecked.
  glm::vec2 At(int i) const { return list->GetListItem(i)->RectTrans().AnchoredPosition(); }
  void Clear() {
    fills.clear();
    filled.clear();
  }

  engine::SceneObject* content = nullptr;
  ui::RectTransform* cell = nullptr;
  L* list = nullptr;
  std::vector<int> fills;
  std::vector<engine::SceneObject*> filled;
};

using ListScene = ListSceneOf<GNewList>;

// SetItemCount refills every item from index 0, even those that stay, and drops the selection.
// Shrinking from five to three sends two items to the pool, and growing again takes them back.
TEST(GNewListTest, SetItemCountFillsInOrderAndClearsSelection) {
  ListScene s;
  s.list->SingleSelect = true;
  s.list->SetItemCount(5);
  EXPECT_EQ(s.fills, (std::vector<int>{0, 1, 2, 3, 4}));
  std::vector<engine::SceneObject*> items = s.Items();
  ASSERT_EQ(items.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(items[static_cast<size_t>(i)]->Name(), "item-" + std::to_string(i));
    EXPECT_EQ(items[static_cast<size_t>(i)]->GetTransform().LocalScale(), glm::vec3(1.0f));
  }
  // Normal direction: row 0 sits at the bottom of the content and the rows grow upwards.
  EXPECT_FLOAT_EQ(s.At(1).y - s.At(0).y, 50.0f);
  // Five rows of 50 with neither spacing nor padding.
  EXPECT_FLOAT_EQ(s.list->RealBound().w, 250.0f);

  s.list->SetSelection(2);
  EXPECT_TRUE(s.list->GetListItem(2)->IsOn());
  s.Clear();
  s.list->SetItemCount(3);
  EXPECT_EQ(s.fills, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(s.list->SingleSelectIndex(), -1);
  EXPECT_FALSE(s.list->GetListItem(2)->IsOn());
  // Items 3 and 4 are in the pool, still alive but scaled to zero. `items` therefore keeps valid
  // pointers for the comparison at the end of the test.
  EXPECT_EQ(s.list->Pool().Count(), 2);
  EXPECT_EQ(items[3]->GetTransform().LocalScale(), glm::vec3(0.0f));

  s.Clear();
  // A negative count is logged and otherwise ignored: the three items stay and nothing is
  // refilled.
  s.list->SetItemCount(-1);
  EXPECT_TRUE(s.h.LogContains("GNewListBase:SetItemCount < 0 -1"));
  EXPECT_EQ(s.list->ViewItemCount(), 3);
  EXPECT_TRUE(s.fills.empty());
  // Pooled items come back before any new clone is made.
  s.list->SetItemCount(5);
  // Equality of the whole vector also fixes the order: each pooled object returns to the index it
  // had before.
  EXPECT_EQ(s.Items(), items);
}

// Refilling with as many items sets nothing that is already so: no rectangle of the list moves and
// no item is renamed, so the ray-cast boxes and the name indexes kept for them stay good. What a
// script changed on an item is put back.
TEST(GNewListTest, RefillingTheSameCountMovesNoRectangleAndRestoresChangedItems) {
  ListScene s;
  s.list->SetItemCount(6);
  const std::vector<engine::SceneObject*> items = s.Items();
  std::vector<glm::vec2> places;
  for (int i = 0; i < 6; ++i) places.push_back(s.At(i));
  // A vertical list in a scroll view, centred, growing down: its items sit on the bottom-middle
  // pivot of the template, anchors there too.
  const glm::vec2 pivot(0.5f, 0.0f);
  ExpectVec(s.cell->Pivot(), pivot, "template pivot");
  const glm::vec2 contentSize = s.list->RectTrans().SizeDelta();

  // Both counters are static and shared by all objects, so they are read right before the refill;
  // any transform moved or object renamed in between would change them as well.
  const uint64_t shapes = engine::Transform::UiShapeVersion();
  const uint64_t names = engine::Object::NameVersion();
  s.Clear();
  s.list->SetItemCount(6);
  EXPECT_EQ(s.fills, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(engine::Transform::UiShapeVersion(), shapes);
  EXPECT_EQ(engine::Object::NameVersion(), names);
  EXPECT_EQ(s.Items(), items);

  // The rectangle is changed behind the list's back. The next refill has to write pivot and
  // anchors again, which shows that skipping equal values compares with the item's real state and
  // not with a remembered one.
  ui::RectTransform& moved = s.list->GetListItem(2)->RectTrans();
  moved.SetPivot({1.0f, 1.0f});
  moved.SetAnchorMin({1.0f, 1.0f});
  moved.SetAnchorMax({1.0f, 1.0f});
  s.list->SetItemCount(6);
  ExpectVec(moved.Pivot(), pivot, "pivot put back");
  ExpectVec(moved.AnchorMin(), pivot, "anchor put back");
  ExpectVec(moved.AnchorMax(), pivot, "anchor put back");
  // Positions are relative to the anchors, so they are checked once more after the anchors were
  // restored.
  for (int i = 0; i < 6; ++i) ExpectVec(s.At(i), places[static_cast<size_t>(i)], "item " + std::to_string(i));
  ExpectVec(s.list->RectTrans().SizeDelta(), contentSize, "content size");
}

TEST(GNewListTest, AddItemFillsOnlyTheNewItems) {
  ListScene s;
  s.list->SetItemCount(3);
  const std::vector<engine::SceneObject*> before = s.Items();
  const glm::vec2 firstAt = s.At(0);
  s.Clear();
  // An insert index equal to the count is valid and means append: items 3 and 4 are new, and items
  // 0 to 2 keep their objects.
  s.list->AddItem(3, 2);
  EXPECT_EQ(s.fills, (std::vector<int>{3, 4}));
  EXPECT_EQ(s.list->ItemCount(), 5);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(s.list->GetItem(static_cast<int>(i)), before[i]);
  ExpectVec(s.At(0), firstAt, "first item stays");

  // Inserting in the middle fills the new item; the later ones only move and take new names.
  s.Clear();
  s.list->AddItem(1, 1);
  EXPECT_EQ(s.fills, (std::vector<int>{1}));
  EXPECT_EQ(s.list->GetItem(2), before[1]);
  EXPECT_EQ(before[1]->Name(), "item-2");
  // The old item 1 is now two rows above item 0, 2 x 50 = 100.
  EXPECT_FLOAT_EQ(s.At(2).y - s.At(0).y, 100.0f);

  s.Clear();
  // With six items the last valid insert index is 6, so -1 and 7 lie outside, and a count of 0
  // adds nothing. After all three calls the list is as it was.
  s.list->AddItem(-1, 1);
  s.list->AddItem(7, 1);
  s.list->AddItem(2, 0);
  EXPECT_EQ(s.Count("<GNewList> AddItem: index out of range! "), 0);
  EXPECT_EQ(s.list->ItemCount(), 6);
  EXPECT_TRUE(s.fills.empty());
}

TEST(GNewListTest, RemoveItemPoolsOrDestroysAndMovesTheRest) {
  {
    ListScene s;
    s.list->SetItemCount(5);
    const std::vector<engine::SceneObject*> items = s.Items();
    s.Clear();
    // Removing needs no fill, since the later items carry their content along; they only shift
    // down by one index and take the matching name.
    s.list->RemoveItem(1, 1);
    EXPECT_TRUE(s.fills.empty());
    EXPECT_EQ(s.list->ItemCount(), 4);
    EXPECT_EQ(s.list->GetItem(1), items[2]);
    EXPECT_EQ(items[2]->Name(), "item-1");
    EXPECT_EQ(items[1]->GetTransform().LocalScale(), glm::vec3(0.0f));
    // The count is cut to what is there: four items from index 3 leave one to remove, not ten. It
    // joins the earlier one in the pool, which makes two.
    s.list->RemoveItem(3, 10);
    EXPECT_EQ(s.list->ItemCount(), 3);
    EXPECT_EQ(s.list->ViewItemCount(), 3);
    EXPECT_EQ(s.list->Pool().Count(), 2);
    // Index 3 equals the count here. That is a valid place to insert but not to remove, so this
    // call does nothing, like the one with -1.
    s.list->RemoveItem(3, 1);
    s.list->RemoveItem(-1, 1);
    EXPECT_EQ(s.Count("<GNewList> RemoveItem: index out of range! "), 0);
  }
  {
    // A pool that keeps nothing: the removed objects are destroyed.
    ListScene s(1, true, 0);
    s.list->SetItemCount(5);
    // A handle is used because the object is about to die: it then reads as null, where a plain
    // pointer would dangle. The destruction is checked after a step of the engine.
    const engine::Handle<engine::SceneObject> last(s.list->GetItem(4));
    s.list->RemoveItem(3, 10);
    s.h.Step();
    EXPECT_EQ(last.Get(), nullptr);
    EXPECT_EQ(s.content->GetTransform().ChildCount(), 4u);  // the template and three items
  }
  {
    // The list has not been activated, so there is nothing to remove, and the call must not start
    // the list up by itself.
    ListScene s(1, false);
    s.list->RemoveItem(0, 1);
    EXPECT_FALSE(s.list->IsInited());
    EXPECT_EQ(s.Count("RemoveItem"), 0);
  }
}

TEST(GNewListTest, SelectionRules) {
  ListScene s;
  s.list->SingleSelect = true;
  s.list->SetItemCount(3);
  s.list->SetSelection(1);
  EXPECT_TRUE(s.list->GetListItem(1)->IsOn());
  // An index past the end is a way to deselect: the old item goes off and the stored index becomes
  // -1.
  s.list->SetSelection(4);
  EXPECT_FALSE(s.list->GetListItem(1)->IsOn());
  EXPECT_EQ(s.list->SingleSelectIndex(), -1);
  // Manual selection belongs to lists without a single selection.
  s.list->SetManualSelection(0, true);
  EXPECT_FALSE(s.list->GetListItem(0)->IsOn());
  s.list->SingleSelect = false;
  s.list->SetManualSelection(0, true);
  EXPECT_TRUE(s.list->GetListItem(0)->IsOn());
  // A refill keeps a single selection on the item that carries it.
  s.list->SingleSelect = true;
  s.list->SetSelection(2);
  s.list->RefreshItem(2);
  EXPECT_TRUE(s.list->GetListItem(2)->IsOn());
  EXPECT_EQ(s.list->GetItem(3), nullptr);
  EXPECT_EQ(s.list->GetItem(-1), nullptr);
}

TEST(GNewListTest, ScrollToStepClampsToTheContent) {
  for (const bool inverse : {false, true}) {
    ListScene s(1, false);
    s.list->_IsInverseDirection = inverse;
    s.content->SetActive(true);
    // The furthest position is the content height less the view height, 1000 - 450 = 550.
    s.list->SetItemCount(20);  // 1000 high in a 450 view
    const float sign = inverse ? 1.0f : -1.0f;
    struct Step { int step; float pos; };
    // Step 3 gives 3 x 50 = 150, -2 is held at 0, and 100 would give 5000 and is held at 550.
    for (const Step c : {Step{3, 150}, Step{-2, 0}, Step{100, 550}}) {
      s.list->ScrollToStep(c.step);
      // The content moves down in the normal direction and up in the inverse one, so the sign of
      // its y differs, while CurDirectionPos counts up from the scroll start in both.
      EXPECT_FLOAT_EQ(s.list->RectTrans().AnchoredPosition().y, sign * c.pos) << c.step << " inverse " << inverse;
      EXPECT_FLOAT_EQ(s.list->CurDirectionPos(), c.pos);
    }
  }
}

// The scroll axis of the pivot depends on the direction alone: 0 for normal and 1 for inverse. The
// alignment decides only the other axis.
TEST(GNewListTest, AlignmentIsPinnedToTheScrollStart) {
  struct Case { Dir dir; bool inverse; bool expand; int align; glm::vec2 pivot; };
  // Vertical with 4 gives x = 0 and with 9 gives x = 1; y comes from the direction. A value like
  // 42 that has no alignment falls back to the middle, and expand mode takes the middle whatever
  // the alignment, as there the items fill that axis.
  const Case cases[] = {
      {Dir::Vertical, false, false, 3, {0.5f, 0}},  {Dir::Vertical, true, false, 3, {0.5f, 1}},
      {Dir::Vertical, false, false, 4, {0, 0}},     {Dir::Vertical, true, false, 9, {1, 1}},
      {Dir::Vertical, false, false, 42, {0.5f, 0}}, {Dir::Vertical, true, true, 6, {0.5f, 1}},
      {Dir::Horizontal, false, false, 3, {0, 0.5f}}, {Dir::Horizontal, true, false, 3, {1, 0.5f}},
      {Dir::Horizontal, false, false, 2, {0, 0}},    {Dir::Horizontal, true, false, 7, {1, 1}},
      {Dir::Horizontal, false, true, 6, {0, 0.5f}},
  };
  for (const Case& c : cases) {
    ListScene s(1, false);
    s.list->_Direction = c.dir;
    s.list->_IsInverseDirection = c.inverse;
    s.list->_IsExpandItem = c.expand;
    s.list->_Align = static_cast<NewAlign>(c.align);
    s.content->SetActive(true);
    s.list->SetItemCount(2);
    const std::string what = std::to_string(c.align) + (c.dir == Dir::Vertical ? " vertical" : " horizontal") + (c.inverse ? " inverse" : "");
    // List, template and items have to share one pivot, because the placement is measured between
    // equal pivots.
    ExpectVec(s.list->RectTrans().Pivot(), c.pivot, what);
    ExpectVec(s.cell->Pivot(), c.pivot, what + " template");
    ExpectVec(s.list->GetListItem(0)->RectTrans().Pivot(), c.pivot, what + " item");
  }
}

TEST(GNewListTest, ShortListIsCentredWithoutScrolling) {
  // Activation waits until CenterOnMinimu and MiniCount are set.
  ListScene s(3, false);
  s.list->CenterOnMinimu = true;
  s.list->MiniCount = 5;
  s.content->SetActive(true);
  s.list->SetItemCount(2);
  // Below MiniCount the bound counts only the columns in use, two of three, so the block is
  // centred by its real width. At five items the list scrolls again and reports three columns.
  EXPECT_FLOAT_EQ(s.list->RealBound().x, 2.0f);
  EXPECT_FALSE(s.scroll->Enabled());
  EXPECT_FLOAT_EQ(s.list->RectTrans().Pivot().y, 0.5f);
  EXPECT_FLOAT_EQ(s.list->RectTrans().AnchorMin().y, 0.5f);
  EXPECT_FLOAT_EQ(s.list->RectTrans().AnchoredPosition().y, 0.0f);
  s.list->SetItemCount(5);
  EXPECT_TRUE(s.scroll->Enabled());
  EXPECT_FLOAT_EQ(s.list->RealBound().x, 3.0f);
}

TEST(GNewListTest, ItemEventsReachTheCallbacksSetBeforeTheFirstClone) {
  ListScene s;
  std::vector<std::pair<std::string, int>> clicks;
  // Set while the list has no items. Event callbacks are hooked up when an item is cloned, unlike
  // the fill callback, so the order of assignment and first fill matters.
  s.list->ClickItemCallBack = [&clicks](engine::SceneObject*, engine::SceneObject* item, int index) { clicks.emplace_back(item->Name(), index); };
  s.list->SetItemCount(2);
  // Takes the midpoint of two opposite world corners at the time of the call, so it stays right
  // after AddItem has changed the layout.
  auto centre = [&s](int i) {
    const auto corners = s.list->GetListItem(i)->RectTrans().GetWorldCorners();
    return glm::vec2((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
  };
  s.Tap(centre(1));
  EXPECT_EQ(clicks, (std::vector<std::pair<std::string, int>>{{"item-1", 1}}));
  // A callback given after the items exist reaches only items cloned later.
  std::vector<int> late;
  s.list->LongPressCallBack = [&late](engine::SceneObject*, engine::SceneObject*, int index) { late.push_back(index); };
  s.list->AddItem(2, 1);
  // Item 0 was cloned before the long-press callback was given and item 2 after it. Both are held
  // for 1.2 seconds, and only item 2 reports.
  for (int i : {0, 2}) {
    s.Touch(engine::TouchPhase::Began, centre(i));
    s.h.StepSeconds(1.2f);
    s.Touch(engine::TouchPhase::Ended, centre(i));
  }
  EXPECT_EQ(late, (std::vector<int>{2}));
}

namespace looping {

using client::GNewListLoop;
using LoopScene = ListSceneOf<GNewListLoop>;

// Data index shown by each live item object.
std::vector<std::pair<int, engine::SceneObject*>> Shown(LoopScene& s) {
  std::vector<std::pair<int, engine::SceneObject*>> out;
  for (int i = 0; i < s.list->ItemCount(); ++i) {
    if (engine::SceneObject* item = s.list->GetItem(i)) out.emplace_back(i, item);
  }
  return out;
}

// Runs UpdateContents directly, so that the window and its fills are up to date on return, without
// stepping a frame.
void ScrollTo(LoopScene& s, float pos) {
  s.list->ScrollToPosition(pos);
  s.list->UpdateContents();
}

TEST(GNewListLoopTest, WindowFollowsTheScrollPosition) {
  LoopScene s(1, true, -1, {100, 100});
  s.list->SetItemCount(20);
  EXPECT_EQ(s.list->PageHeight(), 8);  // ceil(450 / 100 + 2) + 1
  EXPECT_EQ(s.fills, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  ScrollTo(s, 250);
  // The window starts one row before the first visible one: 250 / 100 gives row 2, less one is row
  // 1, and eight rows end at row 8.
  EXPECT_EQ(s.list->ViewRange(), (GNewListLoop::IntPack2{1, 8}));
  EXPECT_EQ(s.list->SlotCount(), 8);
  EXPECT_EQ(s.list->GetItem(8)->Name(), "item-8");

  // Few items: the start is clamped to 0 and there are only as many slots as items.
  LoopScene few(1, true, -1, {100, 100});
  few.list->SetItemCount(5);
  ScrollTo(few, 250);
  EXPECT_EQ(few.list->ViewRange()._a, 0);
  EXPECT_EQ(few.list->SlotCount(), 5);
  // A standing window does no refilling, frame after frame.
  few.Clear();
  few.h.Step(5);
  EXPECT_TRUE(few.fills.empty());
}

TEST(GNewListLoopTest, ScrollingRefillsOnlyTheRowsThatComeIntoView) {
  LoopScene s(3, true, -1, {100, 100});
  s.list->SetItemCount(100);
  // Eight rows of three columns.
  ASSERT_EQ(s.list->PageSize(), 24);
  ASSERT_EQ(s.fills.size(), 24u);
  const auto before = Shown(s);
  s.Clear();
  ScrollTo(s, 200);  // window starts at row 1
  // The window moves from rows 0 to 7 to rows 1 to 8. Only row 8 is new, items 24 to 26, and it
  // takes over the objects of row 0.
  EXPECT_EQ(s.fills, (std::vector<int>{24, 25, 26}));
  // The rows that stay keep their objects, and so their content.
  const auto after = Shown(s);
  for (const auto& [index, object] : before) {
    if (index < 3) continue;
    // The init capture is needed because C++17 does not let a lambda capture a structured binding
    // by its name.
    const auto found = std::find_if(after.begin(), after.end(), [row = index](const auto& p) { return p.first == row; });
    ASSERT_NE(found, after.end()) << index;
    EXPECT_EQ(found->second, object) << index;
  }
  s.Clear();
  ScrollTo(s, 100);
  EXPECT_EQ(s.fills, (std::vector<int>{0, 1, 2}));
  // Twenty-four slots and the template.
  EXPECT_EQ(s.content->GetTransform().ChildCount(), 25u);  // never more objects than one page

  // A jump with no overlap refills every slot, each with an index of the new window.
  s.Clear();
  // Position 2000 puts the first visible row at 20 and the window start at 19, so the smallest
  // index allowed is 3 x 19 = 57.
  ScrollTo(s, 2000);
  EXPECT_EQ(s.fills.size(), 24u);
  for (int index : s.fills) EXPECT_GE(index, 3 * s.list->ViewRange()._a);

  // An item index scrolls to its row.
  s.list->ScrollToStep(7);
  // Item 7 is in row 7 / 3 = 2, which starts at 200.
  EXPECT_FLOAT_EQ(s.list->CurDirectionPos(), 200.0f);
}

TEST(GNewListLoopTest, IndicesOutsideTheWindowHaveNoItem) {
  LoopScene s(1, true, -1, {100, 100});
  s.list->SingleSelect = true;
  s.list->SetItemCount(50);
  // The window now covers rows 19 to 26, so data index 0 exists but has no object. Lookups,
  // refreshes and selection have to cope with that, and a wide tolerance does not make it visible
  // either.
  ScrollTo(s, 2000);
  s.Clear();
  EXPECT_EQ(s.list->GetListItem(0), nullptr);
  s.list->RefreshItem(0);
  EXPECT_TRUE(s.fills.empty());
  s.list->SetSelection(0);
  EXPECT_EQ(s.list->SingleSelectIndex(), -1);
  EXPECT_FALSE(s.list->IsListItemVisible(0, 1000));
  const int inside = s.list->ViewRange()._a + 2;
  s.list->RefreshItem(inside);
  EXPECT_EQ(s.fills, (std::vector<int>{inside}));
}

TEST(GNewListLoopTest, VisibilityWithTolerance) {
  LoopScene s(1, true, -1, {100, 100});
  s.list->SetItemCount(20);
  ScrollTo(s, 50);  // item 0 is cut by 50 at the viewport's bottom edge
  EXPECT_FALSE(s.list->IsListItemVisible(0, 0));
  EXPECT_TRUE(s.list->IsListItemVisible(0, 60));
  EXPECT_TRUE(s.list->IsListItemVisible(1, 0));
  // Item 5 lies inside the window of eight slots, so the answer comes from its place and not from
  // a missing object.
  EXPECT_FALSE(s.list->IsListItemVisible(5, 0));  // 500..600 against a view that ends at 500
}

TEST(GNewListLoopTest, AddAndRemoveRefillFromTheChangedIndex) {
  LoopScene s(1, true, -1, {100, 100});
  s.list->SetItemCount(20);
  s.Clear();
  s.list->RemoveItem(5, 1);
  EXPECT_EQ(s.list->ItemCount(), 19);
  // The window shows 0 to 7. Items before the removed index keep their content, and the slots from
  // 5 on now stand for other data, so they are filled again.
  EXPECT_EQ(s.fills, (std::vector<int>{5, 6, 7}));
  s.Clear();
  s.list->AddItem(6, 2);
  // Inserting at 6 changes what slots 6 and 7 show; the other moved items are outside the window.
  EXPECT_EQ(s.fills, (std::vector<int>{6, 7}));
  EXPECT_EQ(s.list->ItemCount(), 21);
  s.list->AddItem(30, 1);
  s.list->RemoveItem(21, 1);
  EXPECT_EQ(s.Count("<GNewListLoop> AddItem: index out of range! "), 0);
  EXPECT_EQ(s.Count("<GNewListLoop> RemoveItem: index out of range! "), 0);
  // Removing down to a short list drops the extra slots.
  s.list->RemoveItem(2, 100);
  EXPECT_EQ(s.list->ItemCount(), 2);
  EXPECT_EQ(s.list->SlotCount(), 2);
}

TEST(GNewListLoopTest, WithoutAScrollViewItLogsOnceAndStops) {
  uitest::ContainerScene scene;
  auto& object = scene.Plain("Bag");
  uitest::ContainerScene::Template(object, {100, 100});
  auto& list = object.AddComponent<GNewListLoop>();
  list._Direction = Dir::Vertical;
  object.SetActive(true);
  list.SetItemCount(5);
  scene.h.Step(3);
  // The message ends with the object's name. The list switches itself off after it, so the three
  // frames that follow add no second one.
  EXPECT_EQ(scene.Count("GNewListLoop wont work without a ScrollRect!!!Bag"), 1);
  EXPECT_FALSE(list.Enabled());
  EXPECT_EQ(list.SlotCount(), 0);
}

TEST(GNewListLoopTest, NoStepLengthLaysOutNothing) {
  // Cell height and spacing are both 0, so a row advances by nothing and no number of rows would
  // fill the view. The list reports this once over three frames and fills no item.
  LoopScene s(1, false, -1, {100, 0});
  s.list->_Spacing = {0, 0};
  s.content->SetActive(true);
  s.list->SetItemCount(10);
  s.h.Step(3);
  EXPECT_EQ(s.Count("GNewListLoop needs a positive cell size"), 1);
  EXPECT_TRUE(s.fills.empty());
}

}  // namespace looping

}  // namespace
