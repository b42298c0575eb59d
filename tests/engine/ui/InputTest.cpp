#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "support/FrameHarness.h"

using engine::TouchPhase;

TEST(Input, SnapshotCarriesHeldStateAndSpendsOneFrameState) {
    support::FrameHarness h;
    engine::Input& input = h.Engine().GetInput();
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

    h.Step();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.InputString(), "");
    EXPECT_FALSE(input.ReturnPressed());

    input.Next().touches[0].phase = TouchPhase::Ended;
    input.Next().mouseButtons[0] = false;
    h.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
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
    EXPECT_EQ(input.MousePosition().x, static_cast<float>(frames.back()));
}
