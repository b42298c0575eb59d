/*
 * Builds small UI scenes, lets the layout components place their children and compares the
 * rectangles with sizes and positions worked out by hand. A frame step runs the layout pass, or
 * LayoutRebuilder runs one at once. Group children are read back by anchored position from the
 * parent's top-left corner, so y grows more negative going down. Several tests change a scene
 * between two passes, since nothing kept from the first may show in the second. The scroll tests
 * at the end send touches to a ScrollRect and read where its content went.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "support/UiFixture.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/FieldList.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"

using engine::TouchPhase;
using namespace engine::ui;
using uitest::UiScene;

namespace {

// Adds a row or cell whose LayoutElement states its sizes. A negative size leaves that value
// unstated, so something else on the object, or the group's own default, decides it. The element
// is added after the RectTransform is ensured, and the returned reference belongs to the scene, so
// it is good only while the UiScene lives.
RectTransform& Child(UiScene& ui, engine::SceneObject& parent, const char* name, float preferredW, float preferredH,
                     float flexibleW = -1.0f) {
    auto& object = ui.h.CreateObject(name, &parent.GetTransform());
    auto& rect = EnsureRectTransform(object);
    auto& element = object.AddComponent<LayoutElement>();
    element.SetPreferredWidth(preferredW);
    element.SetPreferredHeight(preferredH);
    element.SetFlexibleWidth(flexibleW);
    return rect;
}

// The cast is unchecked: the object must already have been through EnsureRectTransform, or come
// from a helper that did so. On a plain transform the result would be undefined behaviour.
RectTransform& RectOf(engine::SceneObject& o) { return static_cast<RectTransform&>(o.GetTransform()); }

}  // namespace

// Panel 200 by 300 with padding 10 and spacing 5, holding rows 30, 50 and 20 high. The column
// needs 10 + 30 + 5 + 50 + 5 + 20 + 10 = 130, well under the 300 on hand, so the surplus must go
// unused for the figures to hold.
TEST(Layout, VerticalGroupStacksChildrenAndAFitterTakesItsPreferredHeight) {
    UiScene ui;
    auto& panel = ui.h.CreateObject("Panel", &ui.canvas->GetTransform());
    EnsureRectTransform(panel).SetSizeDelta({200, 300});
    auto& group = panel.AddComponent<VerticalLayoutGroup>();
    group.SetPadding({10, 10, 10, 10});
    group.SetSpacing(5);
    group.SetChildForceExpandHeight(false);
    RectTransform* rows[] = {&Child(ui, panel, "A", -1, 30), &Child(ui, panel, "B", -1, 50), &Child(ui, panel, "C", -1, 20)};
    ui.h.Step();
    // These are row centres: 10 + 15 = 25, then 10 + 30 + 5 + 25 = 70, then 10 + 30 + 5 + 50 + 5 +
    // 10 = 110.
    const float expectedY[] = {-25, -70, -110};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(rows[i]->AnchoredPosition().y, expectedY[i]);
        // Padding on both sides leaves 200 - 20 = 180 of width, and its centre lies at 10 + 90 =
        // 100.
        EXPECT_FLOAT_EQ(rows[i]->AnchoredPosition().x, 100.0f);
        EXPECT_FLOAT_EQ(rows[i]->GetRect().width, 180.0f);
    }
    EXPECT_FLOAT_EQ(rows[1]->GetRect().height, 50.0f);
    EXPECT_FLOAT_EQ(group.PreferredHeight(), 130.0f);

    // The fitter sits on the same object as the group and reads the group's preferred height, so
    // the panel shrinks from 300 to 130.
    auto& fitter = panel.AddComponent<ContentSizeFitter>();
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    ui.h.Step();
    EXPECT_FLOAT_EQ(RectOf(panel).GetRect().height, 130.0f);

    // A child that leaves the layout frees its space at the next pass.
    rows[0]->GetSceneObject().SetActive(false);
    ui.h.Step();
    // B is now the top row, at 10 + 25 = 35. The panel keeps 10 + 50 + 5 + 20 + 10 = 95: the
    // spacing next to the row that left goes with it, not just its 30.
    EXPECT_FLOAT_EQ(rows[1]->AnchoredPosition().y, -35.0f);
    EXPECT_FLOAT_EQ(RectOf(panel).GetRect().height, 95.0f);
}

// The walks a pass keeps for its roots are made again after each change of the hierarchy, and
// dropped for roots left alone long enough: a column that grows every frame and one that grows
// now and then both stack and size every row they hold, through many changes.
TEST(Layout, ColumnsGrownOftenAndRarelyStackEveryRow) {
    UiScene ui;
    std::vector<RectTransform*> columns[2];
    engine::SceneObject* panels[2] = {};
    for (int c = 0; c < 2; ++c) {
        panels[c] = &ui.h.CreateObject(c == 0 ? "Often" : "Rarely", &ui.canvas->GetTransform());
        // Room for the longest case: 100 rows of 20 take 2000 of the 3000.
        EnsureRectTransform(*panels[c]).SetSizeDelta({100, 3000});
        panels[c]->AddComponent<VerticalLayoutGroup>().SetChildForceExpandHeight(false);
    }
    for (int round = 0; round < 100; ++round) {
        for (int c = 0; c < 2; ++c) {
            // The second column gains a row in rounds 0, 40 and 80 and so ends with three. In the
            // 39 rounds between, its hierarchy stays as it is while the first column's changes
            // each frame.
            if (c != 0 && round % 40 != 0) continue;
            // A row that sizes itself: only a walk made after it came is sure to reach its fitter.
            RectTransform& row = Child(ui, *panels[c], "Row", -1, 20);
            // Starts at the wrong height of 5, so a row that no pass reached fails the check for
            // 20.
            row.SetSizeDelta({100, 5});
            row.GetSceneObject().AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
            columns[c].push_back(&row);
        }
        ui.h.Step();
        for (int c = 0; c < 2; ++c) {
            for (size_t k = 0; k < columns[c].size(); ++k) {
                // All rows are checked in each round, not just the new one, so a row misplaced by
                // a later change shows up in the round that did it. Row k has k rows of 20 above
                // it and its centre 10 further down: row 3 is at -70.
                ASSERT_FLOAT_EQ(columns[c][k]->AnchoredPosition().y, -20.0f * static_cast<float>(k) - 10.0f)
                    << "round " << round << " column " << c << " row " << k;
                ASSERT_FLOAT_EQ(columns[c][k]->GetRect().height, 20.0f) << "round " << round << " column " << c << " row " << k;
            }
        }
    }
}

// Both children prefer a width of 0, so the full 400 is surplus and is split by weight 1 to 3: 400
// / 4 = 100 and 300. B starts at 100 and has its centre at 100 + 150 = 250.
TEST(Layout, HorizontalGroupSharesSurplusByFlexibleWeight) {
    UiScene ui;
    auto& row = ui.h.CreateObject("Row", &ui.canvas->GetTransform());
    EnsureRectTransform(row).SetSizeDelta({400, 50});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.SetChildForceExpandWidth(false);
    auto& a = Child(ui, row, "A", 0, 50, 1);
    auto& b = Child(ui, row, "B", 0, 50, 3);
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(row));  // no frame needed
    EXPECT_FLOAT_EQ(a.GetRect().width, 100.0f);
    EXPECT_FLOAT_EQ(b.GetRect().width, 300.0f);
    EXPECT_FLOAT_EQ(b.AnchoredPosition().x, 250.0f);
}

// A panel of 110 by 170 holds exactly two columns and three rows of 50 cells with gaps of 10. Cell
// centres therefore lie at x 25 or 85 and y -25, -85 or -145. Five children leave one place empty,
// so the fifth shows both the corner the filling starts from and the direction it takes.
TEST(Layout, GridFillsFromItsStartCorner) {
    struct Case {
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        glm::vec2 first;  // anchored position of child 0
        glm::vec2 last;   // of child 4
    };
    // Child 4 filling by rows of two lands in the first column of the third row: (25, -145) from
    // the upper left, and mirrored to (85, -25) from the lower right. Filling by columns of three,
    // it is the second cell of the second column: (85, -85).
    const Case cases[] = {
        {GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal, {25, -25}, {25, -145}},
        {GridLayoutGroup::Corner::LowerRight, GridLayoutGroup::Axis::Horizontal, {85, -145}, {85, -25}},
        {GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Vertical, {25, -25}, {85, -85}},
    };
    for (const Case& c : cases) {
        // Joins corner and axis into one number, so a failure tells which of the cases it came
        // from.
        SCOPED_TRACE(static_cast<int>(c.corner) * 10 + static_cast<int>(c.axis));
        UiScene ui;
        auto& grid = ui.h.CreateObject("Grid", &ui.canvas->GetTransform());
        EnsureRectTransform(grid).SetSizeDelta({110, 170});
        auto& layout = grid.AddComponent<GridLayoutGroup>();
        layout.SetCellSize({50, 50});
        layout.SetSpacing({10, 10});
        layout.SetStartCorner(c.corner);
        layout.SetStartAxis(c.axis);
        // The constraint fixes the length of the line being filled: two cells across for rows,
        // three down for columns. Both give the same two by three grid, which is why one preferred
        // height of 3 * 50 + 2 * 10 = 170 serves all the cases.
        layout.SetConstraint(c.axis == GridLayoutGroup::Axis::Horizontal ? GridLayoutGroup::Constraint::FixedColumnCount
                                                                          : GridLayoutGroup::Constraint::FixedRowCount);
        layout.SetConstraintCount(c.axis == GridLayoutGroup::Axis::Horizontal ? 2 : 3);
        std::vector<RectTransform*> cells;
        for (int i = 0; i < 5; ++i) cells.push_back(&EnsureRectTransform(ui.h.CreateObject("Cell" + std::to_string(i), &grid.GetTransform())));
        ui.h.Step();
        EXPECT_EQ(cells[0]->AnchoredPosition(), c.first);
        EXPECT_EQ(cells[4]->AnchoredPosition(), c.last);
        EXPECT_EQ(cells[2]->GetRect().Size(), glm::vec2(50, 50));
        EXPECT_FLOAT_EQ(layout.PreferredHeight(), 170.0f);
    }
}

// The checks come right after the setters with no frame between, so a new mode must show in the
// rectangle at once.
TEST(Layout, AspectRatioFitterKeepsTheRatio) {
    UiScene ui;
    auto& frame = ui.h.CreateObject("Frame", &ui.canvas->GetTransform());
    EnsureRectTransform(frame).SetSizeDelta({200, 10});
    auto& fitter = frame.AddComponent<AspectRatioFitter>();
    fitter.SetAspectRatio(2.0f);
    fitter.SetAspectMode(AspectRatioFitter::AspectMode::WidthControlsHeight);
    // The width of 200 rules and the authored height of 10 gives way: 200 / 2 = 100.
    EXPECT_FLOAT_EQ(RectOf(frame).GetRect().height, 100.0f);
    fitter.SetAspectMode(AspectRatioFitter::AspectMode::FitInParent);
    // The parent is the 1280 by 720 canvas. A height of 720 would need a width of 1440, which does
    // not fit, so the width sets the size: 1280 / 2 = 640.
    EXPECT_EQ(RectOf(frame).GetRect().Size(), glm::vec2(1280, 640));
    fitter.SetAspectMode(AspectRatioFitter::AspectMode::EnvelopeParent);
    // Covering the parent takes the larger choice instead: the full height of 720 and 720 * 2 =
    // 1440 of width, past the canvas on both sides.
    EXPECT_EQ(RectOf(frame).GetRect().Size(), glm::vec2(1440, 720));
}

namespace {

// A column of three rows 30, 50 and 20 high, as the passes below lay it out.
struct Column {
    UiScene ui;
    engine::SceneObject* panel = nullptr;
    // Rows are indexed by creation and not by place, so index 2 still means C after the siblings
    // are reordered.
    engine::SceneObject* rows[3] = {};
    // Borrowed from the scene; once a case destroys its element, that entry must not be used
    // again.
    LayoutElement* elements[3] = {};
    Column() {
        panel = &ui.h.CreateObject("Panel", &ui.canvas->GetTransform());
        EnsureRectTransform(*panel).SetSizeDelta({200, 300});
        auto& group = panel->AddComponent<VerticalLayoutGroup>();
        group.SetChildForceExpandHeight(false);
        const float heights[] = {30, 50, 20};
        for (int i = 0; i < 3; ++i) {
            RectTransform& rect = Child(ui, *panel, i == 0 ? "A" : i == 1 ? "B" : "C", -1, heights[i]);
            rows[i] = &rect.GetSceneObject();
            elements[i] = rows[i]->GetComponent<LayoutElement>();
        }
    }
};

// Writes an authored field as a template does.
void WriteField(engine::Component& c, const char* name, const nlohmann::json& value) {
    // Reading a field needs a resolver for references to objects and components. This one refuses
    // them all by clearing ok, so WriteField suits plain values such as numbers and flags.
    struct NoReferences final : engine::FieldReader {
        engine::SceneObject* ResolveObject(const nlohmann::json&, bool& ok) override { return ok = false, nullptr; }
        engine::Component* ResolveComponent(const nlohmann::json&, engine::ComponentTypeId, bool& ok) override {
            return ok = false, nullptr;
        }
    } reader;
    auto& registry = engine::ComponentTypeRegistry::Instance();
    // Looks the field up under the component's runtime type and writes through the field's own
    // reader, so no setter runs and the layout hears nothing of the change.
    const engine::FieldInfo* field = registry.FindField(registry.IdOfInstance(c), name);
    // A failed ASSERT returns from this helper alone; the calling test goes on, already marked as
    // failed.
    ASSERT_NE(field, nullptr) << name;
    ASSERT_TRUE(field->read(c, value, reader)) << name;
}

}  // namespace

// The group keeps what it found of its children and what their layout elements say; whatever
// changes between two passes, the second must place the rows as a column built that way would.
TEST(Layout, KeptChildValuesFollowEveryChangeBetweenPasses) {
    struct Case {
        const char* what;
        std::function<void(Column&)> before;  // before the first pass
        std::function<void(Column&)> change;  // between the passes
        // Authored writes mark nothing: the second pass is then asked for.
        bool forced;
        // First is an index into Column::rows, second the height expected. Rows left out of the
        // list are not checked themselves, but the space they give up is, through the positions of
        // the others.
        std::vector<std::pair<int, float>> placed;  // the rows taking part, top down, and their heights
    };
    const auto none = [](Column&) {};
    const Case cases[] = {
        {"preferred height set", none, [](Column& c) { c.elements[1]->SetPreferredHeight(70); }, false, {{0, 30}, {1, 70}, {2, 20}}},
        {"preferred height authored", none, [](Column& c) { WriteField(*c.elements[1], "preferredHeight", 70.0f); }, true,
         {{0, 30}, {1, 70}, {2, 20}}},
        {"minimum height authored", none, [](Column& c) { WriteField(*c.elements[2], "minHeight", 60.0f); }, true,
         {{0, 30}, {1, 50}, {2, 60}}},
        {"ignore layout set", none, [](Column& c) { c.elements[0]->SetIgnoreLayout(true); }, false, {{1, 50}, {2, 20}}},
        {"ignore layout authored", none, [](Column& c) { WriteField(*c.elements[0], "ignoreLayout", true); }, true,
         {{1, 50}, {2, 20}}},
        {"ignore layout cleared", [](Column& c) { c.elements[0]->SetIgnoreLayout(true); },
         [](Column& c) { c.elements[0]->SetIgnoreLayout(false); }, false, {{0, 30}, {1, 50}, {2, 20}}},
        {"element disabled", none, [](Column& c) { c.elements[1]->SetEnabled(false); }, false, {{0, 30}, {1, 0}, {2, 20}}},
        {"element destroyed", none, [](Column& c) { engine::Object::DestroyImmediate(c.elements[1]); }, true,
         {{0, 30}, {1, 0}, {2, 20}}},
        {"element of a higher priority added", none,
         [](Column& c) {
             auto& e = c.rows[2]->AddComponent<LayoutElement>();
             // The row now has two elements that state a preferred height, 20 and 40, and the one
             // of higher priority answers for it.
             e.SetLayoutPriority(2);
             e.SetPreferredHeight(40);
         },
         false, {{0, 30}, {1, 50}, {2, 40}}},
        {"row deactivated", none, [](Column& c) { c.rows[0]->SetActive(false); }, false, {{1, 50}, {2, 20}}},
        {"row activated", [](Column& c) { c.rows[0]->SetActive(false); }, [](Column& c) { c.rows[0]->SetActive(true); }, false,
         {{0, 30}, {1, 50}, {2, 20}}},
        // Nor does a row moved or re-anchored by hand; the pass puts it back.
        {"row moved by hand", none, [](Column& c) { c.rows[1]->GetTransform().SetLocalPosition({7, 9, 0}); }, true,
         {{0, 30}, {1, 50}, {2, 20}}},
        {"row re-anchored by hand", none,
         [](Column& c) {
             auto& rect = RectOf(*c.rows[2]);
             // The anchors no longer meet at the top-left corner, so unless the pass resets them
             // the same anchored position would mean another place.
             rect.SetAnchorMin({0.5f, 0.5f});
             rect.SetAnchorMax({1.0f, 0.5f});
         },
         true, {{0, 30}, {1, 50}, {2, 20}}},
        // A new sibling order marks nothing either.
        {"rows reordered", none, [](Column& c) { c.rows[2]->GetTransform().SetAsFirstSibling(); }, true, {{2, 20}, {0, 30}, {1, 50}}},
        {"row turned into a column", none,
         [](Column& c) {
             // Takes back the element's own height so that the new group can answer for the row;
             // its one child makes that 45.
             c.elements[1]->SetPreferredHeight(-1);
             c.rows[1]->AddComponent<VerticalLayoutGroup>().SetChildForceExpandHeight(false);
             Child(c.ui, *c.rows[1], "B1", -1, 45);
         },
         false, {{0, 30}, {1, 45}, {2, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case, so no change carries over into the next.
        Column column;
        c.before(column);
        // This first pass fills whatever the group keeps. Without it the second would gather
        // everything afresh and the case would prove nothing.
        column.ui.h.Step();
        c.change(column);
        // A change that marks nothing gives a plain frame no cause to lay the panel out again, so
        // the pass is asked for. The other cases go through a frame, which also tests that the
        // change marked the layout by itself.
        if (c.forced) LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(*column.panel));
        else column.ui.h.Step();
        float top = 0;
        // Here top is the sum of the heights already passed. With the second row at 70, the
        // centres come to -15, -65 and -(30 + 70 + 10) = -110. A row whose element is gone still
        // has its turn with height 0, so the row after it moves up against the first.
        for (const auto& [row, height] : c.placed) {
            SCOPED_TRACE(row);
            const RectTransform& rect = RectOf(*column.rows[row]);
            EXPECT_FLOAT_EQ(rect.GetRect().height, height);
            EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, -(top + height / 2));
            // Across, every row fills the 200 wide column from its top-left corner.
            EXPECT_FLOAT_EQ(rect.GetRect().width, 200.0f);
            EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 100.0f);
            EXPECT_EQ(rect.AnchorMin(), glm::vec2(0, 1));
            EXPECT_EQ(rect.AnchorMax(), glm::vec2(0, 1));
            top += height;
        }
        // With neither padding nor spacing, the heights alone must add up to what the group asks
        // for, 120 in that same case.
        EXPECT_FLOAT_EQ(column.panel->GetComponent<VerticalLayoutGroup>()->PreferredHeight(), top);
    }
}

// A pass that follows only a changed size must give what a pass over freshly gathered children
// gives, also when the rows hold graphics whose sizes are asked of them each time.
TEST(Layout, RowsWithImagesAndElementsMatchAFreshColumn) {
    // Both scenes come from the same steps and differ in the second row alone. The pointers
    // returned belong to the scene passed in, which must outlive them.
    const auto build = [](UiScene& ui, float secondHeight) {
        auto& panel = ui.h.CreateObject("Panel", &ui.canvas->GetTransform());
        EnsureRectTransform(panel).SetSizeDelta({200, 300});
        panel.AddComponent<VerticalLayoutGroup>().SetChildForceExpandHeight(false);
        std::vector<RectTransform*> rows;
        for (int i = 0; i < 4; ++i) {
            RectTransform& rect = Child(ui, panel, "R", -1, i == 1 ? secondHeight : 10.0f + static_cast<float>(i));
            // Rows 0 and 2 have an image beside their element and rows 1 and 3 have none, so the
            // row that changes lies between two that hold graphics.
            if (i % 2 == 0) rect.GetSceneObject().AddComponent<Image>();
            rows.push_back(&rect);
        }
        return std::make_pair(&panel, rows);
    };
    UiScene changed;
    auto [panel, rows] = build(changed, 25);
    changed.h.Step();
    rows[1]->GetSceneObject().GetComponent<LayoutElement>()->SetPreferredHeight(35);
    changed.h.Step();
    UiScene fresh;
    auto expected = build(fresh, 35).second;
    fresh.h.Step();
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Compared exactly, with no tolerance: both passes must do the same arithmetic. Heights
        // 10, 35, 12 and 13 put the centres at -5, -27.5, -51 and -63.5.
        EXPECT_EQ(rows[i]->AnchoredPosition(), expected[i]->AnchoredPosition());
        EXPECT_EQ(rows[i]->SizeDelta(), expected[i]->SizeDelta());
    }
    (void)panel;
}

namespace {

// A view 400 high over content 1000 high, which leaves 600 to scroll.
struct ScrollScene {
    UiScene ui;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    explicit ScrollScene(MovementType movement) {
        auto& view = ui.Box("View", {640, 360}, {200, 400});
        scroll = &view.AddComponent<ScrollRect>();
        content = &EnsureRectTransform(ui.h.CreateObject("Content", &view.GetTransform()));
        // Anchors and pivot all lie at the top centre, so an anchored y of 0 has the two top edges
        // together and a growing y shows what is further down, up to 1000 - 400 = 600.
        content->SetAnchorMin({0.5f, 1.0f});
        content->SetAnchorMax({0.5f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        content->SetSizeDelta({200, 1000});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        scroll->SetMovementType(movement);
        ui.h.Step();
    }
    // Presses, passes the drag threshold, then moves `dy` pixels in `steps` frames.
    void Drag(float dy, int steps, bool release = true) {
        ui.Touch(TouchPhase::Began, {640, 360});
        // These 20 pixels start the drag but do not move the content: dragging by 200 afterwards
        // gives 200, not 220.
        ui.Touch(TouchPhase::Moved, {640, 380});
        // Each position is worked out from the start and not added up, so no rounding gathers: 90
        // in three steps goes to 410, 440 and 470.
        for (int i = 1; i <= steps; ++i) ui.Touch(TouchPhase::Moved, {640, 380 + dy * static_cast<float>(i) / static_cast<float>(steps)});
        // The finger lifts where it last was, so the release adds no movement. With release false
        // it stays down, and the caller has to send the end itself.
        if (release) ui.Touch(TouchPhase::Ended, {640, 380 + dy});
    }
};

}  // namespace

TEST(ScrollRect, ClampedStopsAtTheContentEdges) {
    ScrollScene s(MovementType::Clamped);
    s.Drag(200, 1, false);
    EXPECT_FLOAT_EQ(s.content->AnchoredPosition().y, 200.0f);
    // The finger asks for 900, but the content stops at the 600 there is. A normalized position of
    // 0 is the bottom end and 1 the top.
    s.ui.Touch(TouchPhase::Moved, {640, 380 + 900});
    EXPECT_FLOAT_EQ(s.content->AnchoredPosition().y, 600.0f);
    EXPECT_FLOAT_EQ(s.scroll->VerticalNormalizedPosition(), 0.0f);
    s.ui.Touch(TouchPhase::Ended, {640, 1280});
    // A second without a touch: speed left from the drag must not carry the content past the edge.
    s.ui.h.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(s.content->AnchoredPosition().y, 600.0f);
    s.scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(s.content->AnchoredPosition().y, 0.0f, 0.02f);
}

TEST(ScrollRect, ElasticStretchesLessThanTheDragAndSpringsBack) {
    ScrollScene s(MovementType::Elastic);
    // Pulls downwards while the content is already at its top, so the whole 100 is overstretch and
    // y goes negative.
    s.Drag(-100, 1, false);
    const float stretched = s.content->AnchoredPosition().y;
    EXPECT_LT(stretched, -40.0f);
    EXPECT_GT(stretched, -60.0f);  // a rubber band: about 48 of the 100 pixels
    s.ui.Touch(TouchPhase::Ended, {640, 280});
    s.ui.h.StepSeconds(1.0f);
    EXPECT_NEAR(s.content->AnchoredPosition().y, 0.0f, 0.5f);
}

TEST(ScrollRect, InertiaCoastsAfterReleaseAndStopMovementEndsIt) {
    // Unrestricted, so no edge or spring can move or hold the content; what happens after the
    // release is inertia alone.
    ScrollScene s(MovementType::Unrestricted);
    std::vector<glm::vec2> changes;
    s.scroll->OnValueChanged().AddListener([&](glm::vec2 p) { changes.push_back(p); });
    // 30 pixels a frame for three frames builds up the speed that the release leaves behind.
    s.Drag(90, 3);
    const float released = s.content->AnchoredPosition().y;
    EXPECT_GT(s.scroll->Velocity().y, 100.0f);
    s.ui.h.Step(3);
    const float coasted = s.content->AnchoredPosition().y;
    EXPECT_GT(coasted, released);
    EXPECT_FALSE(changes.empty());
    s.scroll->StopMovement();
    s.ui.h.Step(3);
    // Stopping keeps the content where it had coasted to; it does not take it back to where the
    // finger let go.
    EXPECT_FLOAT_EQ(s.content->AnchoredPosition().y, coasted);

    s.scroll->SetInertia(false);
    // The same drag as before, begun from wherever the content now stands; without inertia the
    // release itself must end the motion.
    s.Drag(90, 3);
    const float still = s.content->AnchoredPosition().y;
    s.ui.h.Step(3);
    EXPECT_FLOAT_EQ(s.content->AnchoredPosition().y, still);
}
