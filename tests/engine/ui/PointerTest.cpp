/*
 * Sends touches and mouse moves through the whole pointer path, from input over ray cast to
 * handlers, and checks which objects hear which events. UiScene supplies canvas, event system and
 * input; objects passed to Record write entries such as "Button.click" into the shared log, which
 * tests clear before the part they want to count. The later tests change hierarchy, transforms,
 * event system or finger between events, because data kept from one event must not decide the
 * next. Positions are screen pixels on a 1280 by 720 canvas.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>

#include "support/UiFixture.h"

using engine::TouchPhase;
using namespace engine::ui;
using uitest::UiScene;

namespace {

// Refuses at every point, so the ray cast passes over the object it sits on and goes on to what
// lies beneath.
struct Refuser : UIBehaviour, RaycastFilter {
    bool IsRaycastLocationValid(const glm::vec2&, const engine::Camera*) const override { return false; }
};

struct Thrower : UIBehaviour, PointerClickHandler {
    void OnPointerClick(PointerEventData&) override { throw std::runtime_error("broken handler"); }
};

// Counts how often the object is told it is selected, which shows whether the module still sends,
// and through which event system.
struct SelectedUpdates : UIBehaviour, UpdateSelectedHandler {
    int updates = 0;
    void OnUpdateSelected(BaseEventData&) override { ++updates; }
};

// Writes down, at every press, all the pointer data its handlers can read; and leaves what it
// can changed behind, as a careless handler would.
struct PressSnoop : UIBehaviour, PointerDownHandler, InitializePotentialDragHandler, DragHandler, PointerClickHandler {
    std::vector<std::string> presses;
    // Writes a missing object as "-", so an empty reference shows up in the text and can be
    // compared like a name.
    static std::string NameOf(const engine::SceneObject* o) { return o != nullptr ? o->Name() : "-"; }
    // Puts the whole state into one string, so two presses can be compared in full with one ==. A
    // field added to the pointer data is covered only once it is written here too.
    void OnPointerDown(PointerEventData& e) override {
        std::ostringstream s;
        s << "id " << e.pointerId << " button " << static_cast<int>(e.button) << " at " << e.position.x << "," << e.position.y
          << " delta " << e.delta.x << "," << e.delta.y << " press " << e.pressPosition.x << "," << e.pressPosition.y
          << " scroll " << e.scrollDelta.x << "," << e.scrollDelta.y << " time " << e.clickTime << " count " << e.clickCount
          << " eligible " << e.eligibleForClick << " threshold " << e.useDragThreshold << " dragging " << e.dragging
          << " used " << e.used << " enter " << NameOf(e.pointerEnter.Get()) << " raw " << NameOf(e.rawPointerPress.Get())
          << " drag " << NameOf(e.pointerDrag.Get()) << " last " << NameOf(e.lastPress.Get()) << " pressed "
          << NameOf(e.PointerPress()) << " current " << NameOf(e.pointerCurrentRaycast.gameObject.Get()) << " pressHit "
          << NameOf(e.pointerPressRaycast.gameObject.Get()) << " hovered " << e.hovered.size() << " system "
          << (e.eventSystem != nullptr);
        presses.push_back(s.str());
    }
    // Lets any movement start a drag. If the pointer data were used again without a reset, the
    // next press would show the threshold still off.
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(PointerEventData& e) override { e.Use(); }
    // The changed values are picked so that they cannot be taken for the state of a fresh press,
    // should they survive into one.
    void OnPointerClick(PointerEventData& e) override {
        e.Use();
        e.scrollDelta = {4.0f, 5.0f};
        e.pressPosition = {1.0f, 2.0f};
    }
};

// Counts entries equal to the whole text, so "Button.click" does not match an entry that merely
// contains it.
int Count(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

}  // namespace

TEST(PointerPipeline, ClickNeedsPressAndReleaseOnTheSameObject) {
    UiScene ui;
    auto& button = ui.Record(ui.Box("Button", {640, 360}, {200, 100}));
    ui.Tap({650, 370});
    EXPECT_EQ(Count(ui.log, "Button.click"), 1);
    EXPECT_EQ(button.clickCounts, std::vector<int>{1});

    ui.log.clear();
    // The press starts on the button, which covers x 540 to 740 and y 310 to 410, and ends far
    // outside. The button still hears the release, as the object that was pressed, but gets no
    // click.
    ui.Touch(TouchPhase::Began, {650, 370});
    ui.Touch(TouchPhase::Moved, {100, 100});
    ui.Touch(TouchPhase::Ended, {100, 100});
    EXPECT_EQ(Count(ui.log, "Button.down"), 1);
    EXPECT_EQ(Count(ui.log, "Button.up"), 1);
    EXPECT_EQ(Count(ui.log, "Button.click"), 0);
    EXPECT_FALSE(ui.events->IsPointerOverGameObject(1));
}

TEST(PointerPipeline, DoubleClickWindowIsThreeTenthsOfASecond) {
    for (const auto& [gap, expected] : {std::pair{0.29f, 2}, std::pair{0.31f, 1}}) {
        SCOPED_TRACE(gap);
        // Steps of a hundredth of a second, fine enough to place the second press on either side
        // of the limit.
        UiScene ui(0.01f);
        auto& button = ui.Record(ui.Box("Button", {640, 360}, {200, 100}));
        ui.Tap({640, 360});
        // The second press comes `gap` seconds after the first (one step went to the release).
        ui.h.Step(static_cast<int>(std::lround(gap / 0.01f)) - 2);
        ui.Tap({640, 360});
        // Ends the test before the second entry is read if a tap brought no click.
        ASSERT_EQ(button.clickCounts.size(), 2u);
        EXPECT_EQ(button.clickCounts[1], expected);
    }
}

TEST(PointerPipeline, DragStartsPastTheThreshold) {
    // The two distances close in on the threshold from both sides: 9 pixels must not start a drag
    // and 11 must. The single move that crosses it also brings the first drag event, hence one of
    // each.
    for (const auto& [distance, drags] : {std::pair{9.0f, false}, std::pair{11.0f, true}}) {
        SCOPED_TRACE(distance);
        UiScene ui;
        ui.Record(ui.Box("Handle", {640, 360}, {200, 100}));
        ui.Touch(TouchPhase::Began, {640, 360});
        ui.Touch(TouchPhase::Moved, {640 + distance, 360});
        ui.Touch(TouchPhase::Ended, {640 + distance, 360});
        EXPECT_EQ(Count(ui.log, "Handle.begin"), drags ? 1 : 0);
        EXPECT_EQ(Count(ui.log, "Handle.end"), drags ? 1 : 0);
        EXPECT_EQ(Count(ui.log, "Handle.drag"), drags ? 1 : 0);
    }
}

TEST(PointerPipeline, EnterAndExitWalkThroughNestedObjects) {
    UiScene ui;
    auto& panel = ui.Box("Panel", {640, 360}, {400, 400});
    ui.Record(panel);
    // The child covers x 690 to 790 inside the panel's 440 to 840, so 740 lies over both and 540
    // over the panel alone.
    ui.Record(ui.Box("Child", {740, 360}, {100, 100}, &panel));
    // Puts the mouse over nothing first, so the next move is a true entry.
    ui.Mouse({10, 10});
    ui.Mouse({740, 360});
    // The innermost object hears first, then its parent. Comparing the whole log also rules out
    // any further event.
    EXPECT_EQ(ui.log, (std::vector<std::string>{"Child.enter", "Panel.enter"}));
    ui.log.clear();
    ui.Mouse({540, 360});
    // The mouse is still within the panel, so the panel hears neither an exit nor a second enter.
    EXPECT_EQ(ui.log, std::vector<std::string>{"Child.exit"});
    EXPECT_TRUE(ui.events->IsPointerOverGameObject(StandaloneInputModule::kMouseLeftId));
    ui.log.clear();
    ui.Mouse({10, 10});
    EXPECT_EQ(ui.log, std::vector<std::string>{"Panel.exit"});
    EXPECT_FALSE(ui.events->IsPointerOverGameObject(StandaloneInputModule::kMouseLeftId));
}

TEST(PointerPipeline, DropLandsOnTheObjectUnderTheRelease) {
    UiScene ui;
    ui.Record(ui.Box("Item", {300, 360}, {100, 100}));
    ui.Record(ui.Box("Slot", {900, 360}, {100, 100}));
    ui.Touch(TouchPhase::Began, {300, 360});
    // Between the two boxes: the drag is under way with nothing below it before it reaches the
    // slot.
    ui.Touch(TouchPhase::Moved, {600, 360});
    ui.Touch(TouchPhase::Moved, {900, 360});
    ui.Touch(TouchPhase::Ended, {900, 360});
    EXPECT_EQ(Count(ui.log, "Slot.drop"), 1);
    EXPECT_EQ(Count(ui.log, "Item.end"), 1);
    EXPECT_EQ(Count(ui.log, "Item.drop"), 0);
    // The press was on Item, so letting go over Slot is a drop there and no click.
    EXPECT_EQ(Count(ui.log, "Slot.click"), 0);
}

TEST(PointerPipeline, RefusingFilterAndZeroScaleLetTheHitThrough) {
    UiScene ui;
    ui.Record(ui.Box("Below", {640, 360}, {300, 300}));
    // Made after Below with the same rectangle, so it is drawn later and would take each hit but
    // for the filter.
    auto& cover = ui.Box("Cover", {640, 360}, {300, 300});
    ui.Record(cover);
    auto& refuser = cover.AddComponent<Refuser>();
    ui.Tap({640, 360});
    EXPECT_EQ(Count(ui.log, "Below.click"), 1);
    EXPECT_EQ(Count(ui.log, "Cover.click"), 0);

    // A disabled filter has no say, and the cover gets the tap again.
    refuser.SetEnabled(false);
    ui.log.clear();
    ui.Tap({640, 360});
    EXPECT_EQ(Count(ui.log, "Cover.click"), 1);

    // Without scale in x and y the cover has no area left to hit, though it is still active and
    // enabled.
    cover.GetTransform().SetLocalScale({0, 0, 1});
    ui.log.clear();
    ui.Tap({640, 360});
    EXPECT_EQ(Count(ui.log, "Below.click"), 1);
    EXPECT_EQ(Count(ui.log, "Cover.click"), 0);
}

TEST(PointerPipeline, CanvasOrderDecidesOverlaps) {
    UiScene ui;
    auto& upper = ui.AddCanvas("Upper", 10);
    ui.Record(ui.Box("Low", {640, 360}, {200, 200}));
    ui.Record(ui.Box("High", {640, 360}, {200, 200}, &upper));
    ui.Tap({640, 360});
    EXPECT_EQ(Count(ui.log, "High.click"), 1);
    EXPECT_EQ(Count(ui.log, "Low.click"), 0);
    // Moves the upper canvas beneath the scene's own, whose order therefore lies between -1 and
    // 10. The next tap must go by the new order.
    upper.GetComponent<Canvas>()->SetSortingOrder(-1);
    ui.log.clear();
    ui.Tap({640, 360});
    EXPECT_EQ(Count(ui.log, "Low.click"), 1);
    EXPECT_EQ(Count(ui.log, "High.click"), 0);
}

// Every hit under the point, over three canvases and a dozen overlapping boxes: the canvas drawn
// last first, and in each canvas the box drawn last first; asked twice, as frames ask.
TEST(PointerPipeline, OverlapsAcrossCanvasesComeTopmostFirst) {
    UiScene ui;
    auto& middle = ui.AddCanvas("Middle", 5);
    auto& upper = ui.AddCanvas("Upper", 10);
    // Created in the order A, B, C but sorted at B, C, A, so an answer that followed creation
    // order would fail.
    const struct {
        engine::SceneObject* canvas;
        const char* prefix;
        int boxes;
    } stacks[] = {{ui.canvas, "A", 4}, {&upper, "B", 3}, {&middle, "C", 5}};
    for (const auto& stack : stacks) {
        for (int i = 1; i <= stack.boxes; ++i) {
            ui.Box((stack.prefix + std::to_string(i)).c_str(), {640, 360}, {200, 200}, stack.canvas);
        }
    }
    ui.h.Step();
    const std::vector<std::string> expected = {"B3", "B2", "B1", "C5", "C4", "C3", "C2", "C1", "A4", "A3", "A2", "A1"};
    // The second ask finds whatever the first left behind and must give the same list, with
    // nothing doubled or lost.
    for (int ask = 0; ask < 2; ++ask) {
        PointerEventData data(ui.events);
        data.position = {640, 360};
        std::vector<RaycastResult> results;
        ui.events->RaycastAll(data, results);
        std::vector<std::string> names;
        for (const RaycastResult& hit : results) names.push_back(hit.gameObject.Get()->Name());
        EXPECT_EQ(names, expected) << "ask " << ask;
    }
}

TEST(PointerPipeline, AThrowingHandlerDoesNotStopTheOthers) {
    UiScene ui;
    auto& box = ui.Box("Button", {640, 360}, {200, 100});
    // Added ahead of the recorder on the same object, so one click has two handlers. The exception
    // must neither keep the recorder from its turn nor reach the test.
    box.AddComponent<Thrower>();
    ui.Record(box);
    ui.Tap({640, 360});
    EXPECT_EQ(Count(ui.log, "Button.click"), 1);
}

TEST(PointerPipeline, IndirectTouchesAreSkipped) {
    UiScene ui;
    ui.Record(ui.Box("Button", {640, 360}, {200, 100}));
    auto& touches = ui.h.Engine().GetInput().Next().touches;
    // Writes straight into the input's touch list, because the fixture's Touch calls here give no
    // touch type.
    touches.push_back({4, {640, 360}, {0, 0}, TouchPhase::Began, engine::TouchType::Indirect});
    ui.h.Step();
    // Ends the same touch by changing its entry in place, so the list must still hold it after the
    // step.
    touches.back().phase = TouchPhase::Ended;
    ui.h.Step();
    EXPECT_TRUE(ui.log.empty());
}

// The canvas keeps its graphics between events; each change of the hierarchy below must still
// decide the next hit.
TEST(PointerPipeline, HitsFollowEveryChangeOfTheCanvasBetweenEvents) {
    UiScene ui;
    auto& panel = ui.Box("Panel", {640, 360}, {400, 400});
    ui.Record(ui.Box("Low", {640, 360}, {200, 200}, &panel));
    auto& outside = ui.h.CreateObject("Outside");
    // Filled in by the second step and used by later ones. Each step starts from what the one
    // before left, so neither order nor entries can be changed without working out the results
    // after them again.
    engine::SceneObject* high = nullptr;
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"Low", [] {}},
        {"High", [&] { high = &ui.Box("High", {640, 360}, {200, 200}, &panel); ui.Record(*high); }},
        {"Low", [&] { high->GetTransform().SetAsFirstSibling(); }},
        {"High", [&] { high->GetTransform().SetAsLastSibling(); }},
        {"Low", [&] { high->GetTransform().SetParent(&outside.GetTransform()); }},
        {"High", [&] { high->GetTransform().SetParent(&panel.GetTransform()); }},
        {"Low", [&] { high->SetActive(false); }},
        {"High", [&] { high->SetActive(true); }},
        {"Low", [&] { high->GetComponent<Image>()->SetEnabled(false); }},
        {"High", [&] { high->GetComponent<Image>()->SetEnabled(true); }},
        // A nested canvas takes its subtree to its own raycaster, which this scene lacks.
        {"Low", [&] { high->AddComponent<Canvas>(); }},
        {"High", [&] { high->GetComponent<Canvas>()->SetEnabled(false); }},
        {"Low", [&] { engine::Object::DestroyImmediate(high->GetComponent<Image>()); }},
        {"", [&] { engine::Object::DestroyImmediate(&panel); }},
    };
    for (const auto& [expected, step] : steps) {
        step();
        // Cleared after the change, so the log holds nothing but what this tap brings.
        ui.log.clear();
        ui.Tap({640, 360});
        const std::string clicked = Count(ui.log, "High.click") > 0 ? "High" : Count(ui.log, "Low.click") > 0 ? "Low" : "";
        EXPECT_EQ(clicked, expected) << "after the step expecting " << expected;
        // The two boxes overlap fully; a tap that clicked both would otherwise pass as High.
        EXPECT_LE(Count(ui.log, "High.click") + Count(ui.log, "Low.click"), 1);
    }
}

// The ray cast keeps each target's screen box while nothing moves; every kind of move between
// taps must still put the hit where the rectangle now is.
TEST(PointerPipeline, HitsFollowEveryMoveOfARectangleBetweenEvents) {
    UiScene ui;
    auto& panel = ui.Box("Panel", {640, 360}, {1280, 720});
    // The panel fills the screen and would take any tap that misses the button. With panel and
    // strip out of the ray cast, a miss shows as no click at all.
    panel.GetComponent<Image>()->SetRaycastTarget(false);
    auto& button = ui.Box("Button", {540, 360}, {100, 100}, &panel);
    ui.Record(button);
    auto& strip = ui.Box("Strip", {900, 600}, {100, 100}, &panel);
    strip.GetComponent<Image>()->SetRaycastTarget(false);
    auto& fill = ui.Box("Fill", {900, 600}, {0, 0}, &strip);
    // The fill takes its size from the strip, so widening the strip moves the fill's edges while
    // its own values stay the same.
    fill.GetComponent<RectTransform>()->StretchOverParent();
    ui.Record(fill);
    auto& rect = *button.GetComponent<RectTransform>();
    struct Step {
        const char* what;
        std::function<void()> change;
        glm::vec2 at;
        const char* expected;
    };
    // The button starts over x 490 to 590, goes right by 160 and comes back with its parent. At
    // scale 2 it covers 500 to 700, so 695 hits. Turned by 45 degrees, its corner reaches 50 *
    // 1.414 = 70.7 from the centre at 540, which takes in 600; the point 45 across and 45 up lies
    // 63.6 out along the diagonal, past the side at 50. The strip, centred at 740 by then, widens
    // from 690-790 to 590-890. A pivot on the left edge puts the button over 540 to 640.
    const std::vector<Step> steps = {
        {"first tap", [] {}, {540, 360}, "Button"},
        {"outside", [] {}, {700, 360}, ""},
        {"anchored position", [&] { rect.SetAnchoredPosition(rect.AnchoredPosition() + glm::vec2(160, 0)); }, {700, 360}, "Button"},
        {"old place", [] {}, {540, 360}, ""},
        {"parent moved", [&] { panel.GetTransform().SetLocalPosition(panel.GetTransform().LocalPosition() - glm::vec3(160, 0, 0)); }, {540, 360}, "Button"},
        {"size to nothing", [&] { rect.SetSizeDelta({0, 0}); }, {540, 360}, ""},
        {"size back", [&] { rect.SetSizeDelta({100, 100}); }, {540, 360}, "Button"},
        {"unscaled, left of it", [] {}, {480, 360}, ""},
        {"parent scaled", [&] { panel.GetTransform().SetLocalScale({2, 2, 1}); }, {695, 360}, "Button"},
        {"scale back", [&] { panel.GetTransform().SetLocalScale({1, 1, 1}); }, {695, 360}, ""},
        {"upright, past its side", [] {}, {600, 360}, ""},
        {"turned 45", [&] { button.GetTransform().SetLocalEulerAngles({0, 0, 45}); }, {600, 360}, "Button"},
        {"turned, past a corner's cut", [] {}, {585, 405}, ""},
        {"upright again", [&] { button.GetTransform().SetLocalEulerAngles({0, 0, 0}); }, {585, 405}, "Button"},
        {"stretched child, before", [] {}, {840, 600}, ""},
        {"parent rectangle widened", [&] { strip.GetComponent<RectTransform>()->SetSizeDelta({300, 100}); }, {840, 600}, "Fill"},
        {"pivot", [&] { rect.SetPivot({0, 0.5f}); }, {620, 360}, "Button"},
    };
    for (const Step& step : steps) {
        // Steps build on one another. Those with an empty change check that the point gave the
        // other answer before or after a move, so a hit proves that the move caused it.
        step.change();
        ui.log.clear();
        ui.Tap(step.at);
        const std::string clicked = Count(ui.log, "Button.click") > 0 ? "Button" : Count(ui.log, "Fill.click") > 0 ? "Fill" : "";
        EXPECT_EQ(clicked, step.expected) << step.what;
    }
}

// The module keeps the event system of its object between events; once that one is destroyed
// it must send nothing, and a replacement must be the one it sends through.
TEST(PointerPipeline, TheModuleFollowsItsEventSystemWhenItIsReplaced) {
    UiScene ui;
    engine::SceneObject& holder = ui.events->GetSceneObject();
    auto& module = *holder.GetComponent<StandaloneInputModule>();
    auto& selected = ui.Box("Selected", {100, 100}, {10, 10});
    auto& updates = selected.AddComponent<SelectedUpdates>();
    ui.events->SetSelectedGameObject(&selected);
    // Called by hand instead of through a frame, so one call stands for exactly one update.
    module.Process();
    EXPECT_EQ(updates.updates, 1);

    // From here on ui.events points to a destroyed object and must not be used; the module has to
    // notice the same for the pointer it keeps.
    engine::Object::DestroyImmediate(ui.events);
    module.Process();
    EXPECT_EQ(updates.updates, 1);

    // Goes on the same object as the module, which is where the module looks for its event system.
    auto& replacement = holder.AddComponent<EventSystem>();
    module.Process();
    EXPECT_EQ(updates.updates, 1);  // the replacement has nothing selected
    replacement.SetSelectedGameObject(&selected);
    // The count moves again only with a selection made on the replacement, so the update came
    // through the new system.
    module.Process();
    EXPECT_EQ(updates.updates, 2);
}

// A lifted finger's data goes; a finger that lands next, under any id, starts from nothing,
// whatever the last one and its handlers left behind.
TEST(PointerPipeline, ANewFingerSeesNothingOfTheLastOne) {
    const auto run = [](bool earlierFinger) {
        UiScene ui(0.01f);
        // The box's component lives in this run's scene, so the list of presses is returned as a
        // copy before the scene goes.
        auto& snoop = ui.Box("Button", {640, 360}, {200, 100}).AddComponent<PressSnoop>();
        if (earlierFinger) {
            ui.Touch(TouchPhase::Began, {650, 370}, 1);
            ui.Touch(TouchPhase::Moved, {700, 380}, 1);
            ui.Touch(TouchPhase::Ended, {700, 380}, 1);
            ui.Touch(TouchPhase::Began, {640, 360}, 1);
            ui.Touch(TouchPhase::Ended, {640, 360}, 1);
        } else {
            // Five steps in place of the five touches above, one frame each, so the second finger
            // lands at the same time in both runs. The press time is part of the text, and any
            // other number of steps would make the strings differ.
            ui.h.Step(5);
        }
        ui.Touch(TouchPhase::Began, {630, 350}, 2);
        ui.Touch(TouchPhase::Ended, {630, 350}, 2);
        return snoop.presses;
    };
    const std::vector<std::string> fresh = run(false);
    const std::vector<std::string> after = run(true);
    ASSERT_EQ(fresh.size(), 1u);
    // Two presses by the first finger and one by the second; the last entry is the one to compare.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after.back(), fresh.back());
    // The first finger's own history still counts for it, not for the new one.
    EXPECT_NE(after[1].find("last Button"), std::string::npos) << after[1];
}
