/*
 * Tests the immediate-mode GUI by drawing from a component's OnGUI hook and reading back what the
 * pass recorded. A test sets a draw function, scripts input such as a press or a drag, and steps
 * one frame; the pass in that frame answers the input through the return values of the controls.
 * Afterwards the record of the last pass gives each control's rectangle, colour, parent and
 * window. Scripted input must be queued before the step, since it does not wait for later passes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Gui.h"
#include "support/FrameHarness.h"

using engine::Gui;
using engine::GuiColor;
using engine::GuiControl;
using engine::GuiControlKind;
using engine::GuiOptions;
using engine::GuiPoint;
using engine::GuiRect;
using engine::GuiTarget;

namespace {

// Lets each test supply its page as a function instead of a component class of its own. The same
// component can also record its hooks, which shows where the GUI pass falls within a frame.
class Painter final : public engine::Component {
public:
    std::function<void(Gui&)> draw;
    // Not owned. While null, nothing is recorded; a test that points it at a local vector has to
    // clear it before that vector goes.
    std::vector<std::string>* trace = nullptr;

protected:
    void Update() override {
        if (trace != nullptr) trace->push_back("Update");
    }
    void LateUpdate() override {
        if (trace != nullptr) trace->push_back("LateUpdate");
    }
    void OnGUI() override {
        if (trace != nullptr) trace->push_back("OnGUI");
        if (draw) draw(GetEngine().GetGui());
    }
};

// The ordinal tells apart controls of the same kind and text, counted from 0 in drawing order.
GuiTarget ButtonNamed(std::string text, int ordinal = 0) { return {GuiControlKind::Button, std::move(text), ordinal}; }

// The harness has to stay the first member: the two references below are initialised from it in
// declaration order, and it is destroyed after them.
struct GuiFixture : ::testing::Test {
    support::FrameHarness h;
    Painter& painter = h.CreateObject("Page").AddComponent<Painter>();
    Gui& gui = h.Engine().GetGui();
};

}  // namespace

TEST_F(GuiFixture, PassRunsAfterTheLateTickOnlyForEnabledComponents) {
    std::vector<std::string> trace;
    painter.trace = &trace;
    h.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"Update", "LateUpdate", "OnGUI"}));
    trace.clear();
    painter.SetEnabled(false);
    h.Step();
    EXPECT_TRUE(trace.empty());
    painter.SetEnabled(true);
    h.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"Update", "LateUpdate", "OnGUI"}));
    // The vector is local to this test while the painter lives until the fixture goes, so the
    // pointer must not be left behind.
    painter.trace = nullptr;
}

TEST_F(GuiFixture, ScriptedPressIsAnsweredByTheNextPassOnlyAndByOrdinal) {
    std::vector<std::string> pressed;
    painter.draw = [&](Gui& g) {
        if (g.Button(GuiRect{0, 0, 50, 20}, "A")) pressed.push_back("A0");
        if (g.Button(GuiRect{0, 30, 50, 20}, "A")) pressed.push_back("A1");
        if (g.Button("B")) pressed.push_back("B");
    };
    h.Step();
    EXPECT_TRUE(pressed.empty());

    // Ordinal 1 is the second button with the text "A", the one drawn at y = 30. The first one
    // must stay unpressed.
    gui.Press(ButtonNamed("A", 1));
    gui.Press(ButtonNamed("B"));
    gui.Press(ButtonNamed("Missing"));
    h.Step();
    EXPECT_EQ(pressed, (std::vector<std::string>{"A1", "B"}));
    // Only the press on "Missing" found no control in this pass. It is counted once and then
    // dropped, as the next pass reports 0 again.
    EXPECT_EQ(gui.UnansweredActions(), 1u);

    pressed.clear();
    h.Step();
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(gui.UnansweredActions(), 0u);
    ASSERT_NE(gui.Find(ButtonNamed("A", 1)), nullptr);
    // Find looks into the record of the last pass, so the rectangle is the one given to the second
    // "A". Only two were drawn, hence nothing for ordinal 2 below.
    EXPECT_EQ(gui.Find(ButtonNamed("A", 1))->rect, (GuiRect{0, 30, 50, 20}));
    EXPECT_EQ(gui.Find(ButtonNamed("A", 2)), nullptr);
}

TEST_F(GuiFixture, ControlsAnswerTheirOwnActions) {
    bool on = false;
    int selected = 5;
    std::string text = "old";
    GuiPoint scroll;
    // Each control takes the current value and returns the next one. Storing the result back is
    // what makes a change last into the following frame.
    painter.draw = [&](Gui& g) {
        on = g.Toggle(on, "Switch");
        selected = g.SelectionGrid(selected, {"a", "b", "c"}, 2);
        scroll = g.BeginScrollView(scroll, GuiOptions{0, 100});
        text = g.TextArea(text);
        g.EndScrollView();
    };
    struct Case {
        const char* name;
        std::function<void()> script;
        bool on;
        int selected;
        std::string text;
        GuiPoint scroll;
    };
    // The cases run in order on the same variables, so a row expects what earlier rows left
    // behind. "flip off" works only after "flip on", and 2 stays selected once chosen. A text area
    // is addressed by its current text: after "new" has been typed, a target named "old" matches
    // nothing and the text stays.
    const std::vector<Case> cases = {
        {"nothing scripted", [] {}, false, 5, "old", {}},
        {"flip on", [&] { gui.Flip({GuiControlKind::Toggle, "Switch"}); }, true, 5, "old", {}},
        {"flip off", [&] { gui.Flip({GuiControlKind::Toggle, "Switch"}); }, false, 5, "old", {}},
        {"select", [&] { gui.Select({GuiControlKind::SelectionGrid, ""}, 2); }, false, 2, "old", {}},
        {"select outside the grid keeps", [&] { gui.Select({GuiControlKind::SelectionGrid, ""}, 3); }, false, 2, "old", {}},
        {"type", [&] { gui.Type({GuiControlKind::TextArea, "old"}, "new"); }, false, 2, "new", {}},
        {"type into a text no longer drawn", [&] { gui.Type({GuiControlKind::TextArea, "old"}, "x"); }, false, 2, "new", {}},
        {"scroll, negative clamped", [&] { gui.ScrollTo({GuiControlKind::ScrollView, ""}, {-5, 40}); }, false, 2, "new",
         {0, 40}},
    };
    for (const Case& c : cases) {
        c.script();
        h.Step();
        EXPECT_EQ(on, c.on) << c.name;
        EXPECT_EQ(selected, c.selected) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(scroll, c.scroll) << c.name;
    }
    // Three items allow the indexes 0 to 2, so 3 is refused with this message and the selection
    // keeps its value. The starting value 5 is also outside the grid, yet it is left alone until
    // something is selected.
    EXPECT_TRUE(h.LogContains("GUI: selection 3 outside a grid of 3"));
    // The record shows what was drawn in the last pass.
    const GuiControl* grid = gui.Find({GuiControlKind::SelectionGrid, ""});
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->selected, 2);
    EXPECT_EQ(grid->items, (std::vector<std::string>{"a", "b", "c"}));
    // Three items in two columns take two rows, a and b above c.
    EXPECT_EQ(grid->rect.height, 2 * Gui::kLineHeight);
}

TEST_F(GuiFixture, LayoutInsideAWindowAScrollViewAndAGroup) {
    painter.draw = [&](Gui& g) {
        g.Window(0, GuiRect{10, 10, 200, 300}, [&](int) {
            g.Button("Top", GuiOptions{0, 30});
            g.BeginHorizontal(true);
            g.Button("L", GuiOptions{40});
            g.Space(6);
            g.Label("R");
            g.EndHorizontal();
            g.BeginScrollView(GuiPoint{0, 15}, GuiOptions{0, 50});
            g.SetContentColor(GuiColor::Red());
            g.Label("In");
            g.EndScrollView();
            g.Label("After");
        }, "W");
        g.Label(GuiRect{1, 2, 3, 4}, "Outside");
    };
    h.Step();
    const auto& drawn = gui.LastPass();
    // Eight records belong to the window and are listed below. The ninth is the label drawn after
    // it, checked separately at the end.
    ASSERT_EQ(drawn.size(), 9u);
    const float left = 10 + Gui::kWindowBorder;
    const float top = 10 + Gui::kWindowTitleHeight;
    const float width = 200 - 2 * Gui::kWindowBorder;
    // Each control starts below the one before it by that control's height plus one spacing. The
    // button "Top" was given a height of 30, so the row starts at top + 30 + kSpacing.
    const float rowY = top + 30 + Gui::kSpacing;
    const float viewY = rowY + Gui::kLineHeight + Gui::kSpacing;
    // The parent is an index into the record of the pass, or -1 at the root. In the list below, 2
    // is the box of the horizontal row and 5 is the scroll view. The row's box is as wide as its
    // content: 40 for "L", one spacing, the 6 of Space and 16 for "R". "In" sits 15 above the top
    // of the view because of the scroll offset, while "After" follows the view's fixed height of
    // 50.
    struct Expect {
        GuiControlKind kind;
        std::string text;
        GuiRect rect;
        int parent;
        int windowId;
    };
    const std::vector<Expect> expected = {
        {GuiControlKind::Window, "W", {10, 10, 200, 300}, -1, 0},
        {GuiControlKind::Button, "Top", {left, top, width, 30}, 0, 0},
        {GuiControlKind::Box, "", {left, rowY, 40 + Gui::kSpacing + 6 + 16, Gui::kLineHeight}, 0, 0},
        {GuiControlKind::Button, "L", {left, rowY, 40, Gui::kLineHeight}, 2, 0},
        {GuiControlKind::Label, "R", {left + 40 + Gui::kSpacing + 6, rowY, 16, Gui::kLineHeight}, 2, 0},
        {GuiControlKind::ScrollView, "", {left, viewY, width, 50}, 0, 0},
        {GuiControlKind::Label, "In", {left, viewY - 15, width, Gui::kLineHeight}, 5, 0},
        {GuiControlKind::Label, "After", {left, viewY + 50 + Gui::kSpacing, width, Gui::kLineHeight}, 0, 0},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(drawn[i].kind, expected[i].kind);
        EXPECT_EQ(drawn[i].text, expected[i].text);
        EXPECT_EQ(drawn[i].rect, expected[i].rect);
        EXPECT_EQ(drawn[i].parent, expected[i].parent);
        EXPECT_EQ(drawn[i].windowId, expected[i].windowId);
    }
    // Index 6 is "In" and 7 is "After". The end of the scroll view does not restore the colour,
    // and neither does the end of the window, as the last check shows.
    EXPECT_EQ(drawn[6].contentColor, GuiColor::Red());
    EXPECT_EQ(drawn[7].contentColor, GuiColor::Red());  // until the page sets it back
    EXPECT_EQ(drawn[5].scroll, (GuiPoint{0, 15}));
    EXPECT_EQ(gui.Inside(0).size(), 7u);
    // A rectangle given outside every window is in screen pixels.
    EXPECT_EQ(gui.LastPass().back().rect, (GuiRect{1, 2, 3, 4}));
    EXPECT_EQ(gui.LastPass().back().parent, -1);
    EXPECT_EQ(gui.LastPass().back().windowId, -1);
    EXPECT_EQ(gui.LastPass().back().contentColor, GuiColor::Red());
}

TEST_F(GuiFixture, WindowMovesOnlyWhenGrabbedInItsDragArea) {
    GuiRect rect{0, 0, 100, 60};
    painter.draw = [&](Gui& g) {
        // The returned rectangle is stored and passed in again on the next pass. Without that the
        // window would jump back after each drag.
        rect = g.Window(3, rect, [&](int) { g.DragWindow(GuiRect{0, 0, 10000, 20}); }, "DRAG");
    };
    struct Case {
        const char* name;
        int window;
        GuiPoint grab;
        GuiRect after;
    };
    // The grab point is relative to the window and the last argument of Drag is a distance. The
    // first drag moves (0, 0) to (30, 40). The next two change nothing, as y = 30 lies below the
    // strip of height 20 and id 4 is not this window. The last starts from (30, 40) and ends at
    // (60, 80); its grab point (1, 1) would miss the window if it were in screen pixels.
    const std::vector<Case> cases = {
        {"in the strip", 3, {50, 10}, {30, 40, 100, 60}},
        {"below the strip", 3, {50, 30}, {30, 40, 100, 60}},
        {"another window", 4, {50, 10}, {30, 40, 100, 60}},
        {"in the strip again", 3, {1, 1}, {60, 80, 100, 60}},
    };
    for (const Case& c : cases) {
        gui.Drag(c.window, c.grab, GuiPoint{30, 40});
        h.Step();
        EXPECT_EQ(rect, c.after) << c.name;
    }
    EXPECT_EQ(gui.LastPass().front().rect, (GuiRect{30, 40, 100, 60}));  // drawn before the last drag
}

TEST_F(GuiFixture, AFailingPassIsLoggedAndTheNextComponentDrawsAtTheRoot) {
    // Throws with a row still open and the colour changed, so that both would leak into the next
    // component if the engine did not reset them.
    painter.draw = [](Gui& g) {
        g.BeginHorizontal();
        g.SetContentColor(GuiColor::Gray());
        g.Button("Half");
        throw std::runtime_error("Trigge");
    };
    auto& second = h.CreateObject("Second").AddComponent<Painter>();
    second.draw = [](Gui& g) { g.Label("Next"); };
    h.Step();
    EXPECT_TRUE(h.LogContains("OnGUI: Trigge"));
    const GuiControl* next = gui.Find({GuiControlKind::Label, "Next"});
    ASSERT_NE(next, nullptr);
    // The label starts at the top left and spans the full width, which shows that neither the open
    // row nor the button drawn before the exception takes part in its layout.
    EXPECT_EQ(next->rect, (GuiRect{0, 0, 1280, Gui::kLineHeight}));
    EXPECT_EQ(next->contentColor, GuiColor::White());
    // The engine goes on drawing the failing page in later passes.
    h.Step();
    EXPECT_NE(gui.Find(ButtonNamed("Half")), nullptr);
}

TEST_F(GuiFixture, DrawingOutsideAPassOrUnbalancedGroupsIsLogged) {
    // No pass is running here, so the button reports no press and leaves a log line.
    EXPECT_FALSE(gui.Button("Stray"));
    EXPECT_TRUE(h.LogContains("GUI: Button drawn outside a GUI pass"));
    painter.draw = [](Gui& g) {
        // Nothing is open at this point. Below, a vertical group is open but a horizontal one is
        // ended, and that mismatch is reported in the same way as an end without any begin.
        g.EndVertical();
        g.BeginVertical();
        g.EndHorizontal();
    };
    h.Step();
    EXPECT_TRUE(h.LogContains("GUI: EndVertical without its begin"));
    EXPECT_TRUE(h.LogContains("GUI: EndHorizontal without its begin"));
}
