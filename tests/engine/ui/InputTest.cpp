/*
 * Checks the path from queued input to what a frame sees: writes go into Next(), a step of the
 * harness publishes them as a snapshot, and the getters read that snapshot. Input gets there by
 * direct writes, by a source callback, or by a script of timed steps. The JSON tests parse text
 * into such a script, then check either the reason for a refusal or the input it plays. Order
 * matters: a script is installed before the steps that should play it, and the expectations count
 * frames from there.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "support/UiFixture.h"
#include "engine/ScriptedInput.h"
#include "engine/ui/InputScript.h"
#include "support/FrameHarness.h"

using engine::TouchPhase;

TEST(Input, SnapshotCarriesHeldStateAndSpendsOneFrameState) {
    support::FrameHarness h;
    engine::Input& input = h.Engine().GetInput();
    // Next() is written before the step, since the getters answer from the snapshot that the step
    // takes.
    input.Next().touches.push_back({3, {10, 20}, {0, 0}, TouchPhase::Began, engine::TouchType::Direct});
    input.Next().mouseButtons[0] = true;
    input.Next().inputString = "ab";
    input.Next().returnPressed = true;
    h.Step();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.InputString(), "ab");
    EXPECT_TRUE(input.ReturnPressed());

    // Nothing is written before this step, so it shows what carries over by itself: the touch and
    // the button stay held, while the press edge, the text and the return key last one frame.
    h.Step();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.InputString(), "");
    EXPECT_FALSE(input.ReturnPressed());

    // The finger is still in Next() from the first frame, so lifting it means changing its phase
    // in place, not pushing a second touch.
    input.Next().touches[0].phase = TouchPhase::Ended;
    input.Next().mouseButtons[0] = false;
    h.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // The ended touch is visible for one frame and then leaves the list without being removed
    // here.
    h.Step();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(input.GetTouch(5).fingerId, 0);  // outside the list: a default touch
}

TEST(Input, SourceWritesEachFrameBeforeTheSnapshot) {
    support::FrameHarness h;
    engine::Input& input = h.Engine().GetInput();
    std::vector<int> frames;
    input.SetSource([&](engine::InputState& next, int frame) {
        frames.push_back(frame);
        next.mousePosition = {static_cast<float>(frame), 0.0f};
    });
    h.Step(2);
    ASSERT_EQ(frames.size(), 2u);
    // The position equals the number passed to the latest call, so what the source writes is seen
    // in the same frame, not one frame late.
    EXPECT_EQ(input.MousePosition().x, static_cast<float>(frames.back()));
}

TEST(InputScript, BadFilesAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Events are numbered from 0 in the messages but frames start at 1, so frame 0 is refused.
    // Each reason is a fragment searched for in the message, which leaves the rest of the wording
    // free to change.
    const Case cases[] = {
        {"{}", "not a JSON array"},
        {R"([{"type": "down", "at": [1, 2]}])", "input event 0 needs a whole \"frame\""},
        {R"([{"frame": 0, "type": "down", "at": [1, 2]}])", "of 1 or more"},
        {R"([{"frame": 1, "type": "swipe", "at": [1, 2]}])", "type 'swipe'"},
        {R"([{"frame": 1, "type": "down", "at": [1]}])", "not [x, y]"},
        {R"([{"frame": 1, "type": "down"}])", "needs \"at\" [x, y] or an \"object\" path"},
        {R"([{"frame": 1, "type": "text"}])", "needs a \"text\" string"},
        {R"([{"frame": 1, "type": "down", "at": [1, 2], "finger": "one"}])", "\"finger\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(engine::ui::InputScript::Parse(c.json, error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Gestures become a step a frame and finger when the file is read, so what one file may make is
// bounded, and a file past the bound is refused at the event that crosses it.
TEST(InputScript, AFileMakesABoundedNumberOfSteps) {
    struct Case {
        const char* event;  // one event; the file repeats it
        int times;
        size_t steps;        // what the file makes when it is read
        const char* reason;  // or why it is refused
    };
    const char* longDrag = R"({"frame": 1, "type": "drag", "object": "UIRootCanvas/PanelRoot/Chat", "by": [5, 0], "frames": 10000})";
    const char* longPinch = R"({"frame": 3, "type": "pinch", "at": [640, 360], "from": 400, "to": 10, "frames": 10000})";
    const char* tap = R"({"frame": 2, "type": "tap", "at": [1, 1]})";
    // A drag of 10000 frames makes 10002 steps, one per frame plus the press and the lift. Nine
    // make 90018, and the tenth, event 9, would reach 100020. A pinch moves two fingers, so it
    // makes 20004, and the fifth crosses the bound. Taps make two steps each: 50000 of them land
    // exactly on 100000, which is still accepted. Repeating the drag 2000 times still names event
    // 9.
    const Case cases[] = {
        {longDrag, 9, 9 * 10002, nullptr},
        {longDrag, 10, 0, "input event 9 takes the file past 100000 input steps"},
        {longDrag, 2000, 0, "input event 9 takes the file past 100000 input steps"},
        {longPinch, 4, 4 * 20004, nullptr},
        {longPinch, 5, 0, "input event 4 takes the file past 100000 input steps"},
        {tap, 50000, 100000, nullptr},
        {tap, 50001, 0, "input event 50000 takes the file past 100000 input steps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " x " + std::to_string(c.times));
        std::string json = "[";
        for (int i = 0; i < c.times; ++i) json += (i == 0 ? "" : ",") + std::string(c.event);
        json += "]";
        std::string error;
        const auto script = engine::ui::InputScript::Parse(json, error);
        if (c.reason == nullptr) {
            // Stops the test here on a refusal, because the next line dereferences the optional.
            ASSERT_TRUE(script.has_value()) << error;
            EXPECT_EQ(script->Steps().StepCount(), c.steps);
        } else {
            EXPECT_FALSE(script.has_value());
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

TEST(InputScript, TapsAnObjectAtItsCentreAndSkipsMissingOnes) {
    uitest::UiScene ui;
    auto& button = ui.Record(ui.Box("Ok", {300, 200}, {100, 50}));
    std::string error;
    const auto script = engine::ui::InputScript::Parse(R"([
        {"frame": 1, "type": "down", "object": "Canvas/Ok"},
        {"frame": 2, "type": "up", "object": "Canvas/Ok"},
        {"frame": 3, "type": "down", "object": "Canvas/Gone"},
        {"frame": 4, "type": "text", "text": "hi", "return": true}])", error);
    ASSERT_TRUE(script.has_value()) << error;
    script->Install(ui.h.Engine());
    // Plays the press and the release in separate frames, which together count as one click on the
    // button.
    ui.h.Step(2);
    EXPECT_EQ(button.clickCounts.size(), 1u);
    ui.h.Step();
    EXPECT_EQ(ui.h.Engine().GetInput().TouchCount(), 0);  // the missing object's press was skipped
    // The text arrives on frame 4 as written, so a skipped press neither stops the script nor
    // shifts later events.
    ui.h.Step();
    EXPECT_EQ(ui.h.Engine().GetInput().InputString(), "hi");
    EXPECT_TRUE(ui.h.Engine().GetInput().ReturnPressed());
}

TEST(ScriptedInput, GesturesDerivePhasesAndDeltasFromTheFingersLastSample) {
    support::FrameHarness h;
    engine::Input& input = h.Engine().GetInput();
    engine::ScriptedInput script;
    // Finger 4 presses on frame 1, moves on frames 2 to 4 by a third of the way each, (10, -20),
    // and lifts on frame 5.
    script.Drag(1, 4, {{100, 100}, {}}, {30, -60}, 3);
    // Starts on frame 6, right after the drag's lift, so the two touches counted there are the
    // pinch's own.
    script.Pinch(6, {640, 360}, 200, 100, 2, 0, 1);
    script.Install(input);
    h.Step();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    h.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(10, -20));
    h.Step(2);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(130, 40));
    h.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(130, 40));  // lifted where it was
    h.Step();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(1).position.x - input.GetTouch(0).position.x, 200.0f);
    h.Step(2);
    EXPECT_EQ(input.GetTouch(1).position.x - input.GetTouch(0).position.x, 100.0f);
    // The gap closes from 200 to 100 in two frames, 50 a frame shared by both fingers, so the left
    // one moves 25 to the right.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(25, 0));
    h.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
}

TEST(ScriptedInput, KeysAreDownUpAndHeldAndTheWheelIsAnAxis) {
    support::FrameHarness h;
    engine::Input& input = h.Engine().GetInput();
    engine::ScriptedInput script;
    // A hold of 2 means down on frame 1, still held on frame 2 and up on frame 3.
    script.KeyPress(1, engine::KeyCode::Escape, 2);
    script.Scroll(2, 0.5f);
    script.Install(input);
    h.Step();
    EXPECT_TRUE(input.GetKeyDown(engine::KeyCode::Escape));
    EXPECT_TRUE(input.GetKey(engine::KeyCode::Escape));
    h.Step();
    EXPECT_FALSE(input.GetKeyDown(engine::KeyCode::Escape));
    EXPECT_TRUE(input.GetKey(engine::KeyCode::Escape));
    // The wheel value belongs to frame 2 alone and reads zero again on the next frame, unlike the
    // held key.
    EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.5f);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    h.Step();
    EXPECT_TRUE(input.GetKeyUp(engine::KeyCode::Escape));
    EXPECT_FALSE(input.GetKey(engine::KeyCode::Escape));
    EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
    h.Step();
    EXPECT_FALSE(input.GetKeyUp(engine::KeyCode::Escape));
}

TEST(InputScript, GesturesAndKeysReadFromTheFile) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Apart from the field its reason names, each event is well formed. A pinch with the same
    // finger twice is refused, as is a drag over zero frames.
    const Case bad[] = {
        {R"([{"frame": 1, "type": "drag", "at": [1, 2]}])", "needs a \"by\""},
        {R"([{"frame": 1, "type": "drag", "at": [1, 2], "by": [1, 2], "frames": 0}])", "\"frames\""},
        {R"([{"frame": 1, "type": "pinch", "at": [1, 2], "from": 100}])", "needs a number \"to\""},
        {R"([{"frame": 1, "type": "pinch", "at": [1, 2], "from": 1, "to": 2, "fingers": [3, 3]}])", "\"fingers\""},
        {R"([{"frame": 1, "type": "key"}])", "needs a whole \"key\""},
        {R"([{"frame": 1, "type": "key", "key": -4}])", "\"key\""},
        {R"([{"frame": 1, "type": "scroll"}])", "\"wheel\""},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(engine::ui::InputScript::Parse(c.json, error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    uitest::UiScene ui;
    std::string error;
    const auto script = engine::ui::InputScript::Parse(R"([
        {"frame": 1, "type": "drag", "object": "Canvas/Ok", "offset": [10, 0], "by": [0, 40], "frames": 2, "finger": 7},
        {"frame": 2, "type": "key", "key": 27, "hold": 3}])", error);
    ASSERT_TRUE(script.has_value()) << error;
    // The box is made after parsing: Parse is given only the text, so an object path cannot be
    // checked against the scene there.
    ui.Box("Ok", {300, 200}, {100, 50});
    script->Install(ui.h.Engine());
    ui.h.Step(3);
    const engine::Input& input = ui.h.Engine().GetInput();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);
    // On frame 3 the drag has made both its moves but not yet lifted: the centre (300, 200) plus
    // the offset (10, 0) plus the full (0, 40).
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(310, 240));
    EXPECT_TRUE(input.GetKey(27));
    // The key went down on frame 2 with a hold of 3, so it comes up on frame 5.
    ui.h.Step(2);
    EXPECT_TRUE(input.GetKeyUp(27));
}
