/*
 * Drives the debug labels for frame rate and ping on a headless engine and checks their text,
 * colour and counters. Each simulated frame first steps the engine and then ticks the manager, so
 * the clock has moved on when the label is refreshed. The first tick only starts an interval and
 * clears the text; a rate appears once a second has passed. The last test works without labels to
 * show what the tick leaves alone.
 */
#include "diagnostics/CDebugUIMan.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Text.h"

namespace client {
namespace {

// The labels on their panel, driven as the start-up component drives them: one tick after each
// fixed-step frame.
class DebugLabelsTest : public ::testing::Test {
 protected:
  // The handles are set by hand, in place of an authored scene. The raw pointers refer to
  // components owned by the engine.
  void SetUp() override {
    auto& panel = engine_.CreateObject("DebugPanel");
    fps_ = &engine_.CreateObject("FPS", &panel.GetTransform()).AddComponent<engine::ui::Text>();
    ping_ = &engine_.CreateObject("Ping", &panel.GetTransform()).AddComponent<engine::ui::Text>();
    man_ = &panel.AddComponent<CDebugUIMan>();
    man_->PanelRoot = engine::Handle<engine::SceneObject>(&panel);
    man_->FPSLabel = engine::Handle<engine::ui::Text>(fps_);
    man_->PingLabel = engine::Handle<engine::ui::Text>(ping_);
    // As the game's first call does: the authored manager is found, not made anew.
    ASSERT_EQ(CDebugUIMan::Instance(), man_);
  }

  // The tick must get the same step as the engine, or the two would disagree about time.
  void Frames(int count, float step) {
    engine_.SetFixedStep(step);
    for (int i = 0; i < count; ++i) {
      engine_.Step();
      CDebugUIMan::TickInstance(step);
    }
  }

  engine::Engine engine_;
  engine::ui::Text* fps_ = nullptr;
  engine::ui::Text* ping_ = nullptr;
  CDebugUIMan* man_ = nullptr;
};

TEST_F(DebugLabelsTest, TheRateIsColouredByTheFramesOfTheInterval) {
  struct Case {
    int frames;
    const char* text;
    glm::vec4 colour;
  };
  const Case cases[] = {
      {19, "18.63", {1.0f, 0.0f, 0.0f, 1.0f}},
      {20, "19.61", {1.0f, 0.9215686f, 0.01568628f, 1.0f}},
      {25, "24.51", {0.0f, 1.0f, 0.0f, 1.0f}},
  };
  // The interval is 1.02 s long whatever the frame count. With 20 frames the step is 0.051 s: 19
  // steps make 0.969 s, still too early, and the 20th shows 20 / 1.02 = 19.61. That is yellow
  // although below 20, so the colour follows the frame count.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    const float step = 1.02f / static_cast<float>(c.frames);
    fps_->SetText("stale");
    // Zero makes the next tick start a new interval, independent of the previous case.
    man_->_LastFPSTime = 0.0f;
    Frames(1, step);
    EXPECT_EQ(fps_->GetText(), "");
    Frames(c.frames - 1, step);
    EXPECT_EQ(fps_->GetText(), "") << "refreshed before a second had passed";
    Frames(1, step);
    EXPECT_EQ(fps_->GetText(), c.text);
    EXPECT_EQ(fps_->Color(), c.colour);
  }
}

TEST_F(DebugLabelsTest, RatesBelowOneHaveNoLeadingDigit) {
  // The first frame starts the interval; the second ends it with one frame in 2 s.
  Frames(1, 2.0f);
  Frames(1, 2.0f);
  EXPECT_EQ(fps_->GetText(), ".50");
}

TEST_F(DebugLabelsTest, AHiddenLabelKeepsItsCountForTheFirstRateShownAgain) {
  Frames(1, 0.125f);
  const int startCount = man_->_CurFrameCount;
  fps_->SetEnabled(false);
  Frames(15, 0.125f);
  EXPECT_EQ(fps_->GetText(), "");
  EXPECT_EQ(man_->_CurFrameCount, startCount);
  fps_->SetEnabled(true);
  // Sixteen steps of 0.125 s span 2 s, which would give 8.00. The 16.00 shows that the start of
  // the interval moved on while the label was hidden and the count stood still.
  Frames(1, 0.125f);
  // The interval is the last second, yet the frames are all 16 since the last rate shown.
  EXPECT_EQ(man_->_CurFrameCount, startCount + 16);
  EXPECT_EQ(fps_->GetText(), "16.00");
  EXPECT_EQ(fps_->Color(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(DebugLabelsTest, PingShowsTwoDecimalsOnlyWhileTheDisplayIsOn) {
  man_->UpdatePing(35.0f);
  EXPECT_EQ(ping_->GetText(), "35.00");
  man_->UpdatePing(0.0f);
  EXPECT_EQ(ping_->GetText(), "0.00");

  // Hiding switches off the whole panel. The ping of 80 sent meanwhile is dropped, not kept for
  // later, so 0.00 is still shown afterwards.
  man_->EnableDisplay(false);
  EXPECT_FALSE(man_->GetSceneObject().ActiveSelf());
  man_->UpdatePing(80.0f);
  Frames(40, 0.1f);
  EXPECT_EQ(fps_->GetText(), "");
  man_->EnableDisplay(true);
  EXPECT_TRUE(man_->GetSceneObject().ActiveSelf());
  EXPECT_EQ(ping_->GetText(), "0.00");
}

TEST(DebugLabelsWithoutLabelsTest, AManagerWithoutLabelsShowsNothingAndTheTickMakesNone) {
  engine::Engine engine;
  // The tick must not create a manager; only the Instance call below does.
  CDebugUIMan::TickInstance(0.1f);
  EXPECT_FALSE(CDebugUIMan::HasInstance());
  CDebugUIMan* man = CDebugUIMan::Instance();
  ASSERT_NE(man, nullptr);
  engine.Step();
  CDebugUIMan::TickInstance(0.1f);
  man->UpdatePing(3.0f);
  man->EnableDisplay(false);
  EXPECT_FALSE(man->IsDebugInfoDisplay);
  EXPECT_EQ(man->_LastFPSTime, 0.0f);
}

}  // namespace
}  // namespace client
