// The health bar's trailing back bar, its value rules and line styles; the countdown ring; the
// gradient; the pop-up that removes itself.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/UiFixture.h"
#include "ui/UiFrameworkTypes.h"
#include "ui/widgets/Bars.h"

namespace {

using client::GBlood;
namespace ui = engine::ui;

// Builds a health bar on a small scene that runs in frames of 0.05 s. All the waiting below is
// counted in those frames: 20 of them make one second.
class BarsTest : public ::testing::Test {
 protected:
  void SetUp() override { client::RegisterUiFrameworkTypes(); }

  // Makes a bar from three boxes, each 100 wide, so a width reads directly as a percentage of the
  // value. The object stays inactive until the three rectangles are assigned, so the bar first
  // becomes active with all its parts in place.
  GBlood& Bar() {
    auto& object = scene.h.CreateObject("Hp", &scene.canvas->GetTransform());
    object.SetActive(false);
    auto& front = scene.Box("Front", {0, 0}, {100, 10}, &object);
    auto& back = scene.Box("Back", {0, 0}, {100, 10}, &object);
    auto& bg = scene.Box("Bg", {0, 0}, {100, 10}, &object);
    auto& bar = object.AddComponent<GBlood>();
    bar._FrontRect = &ui::EnsureRectTransform(front);
    bar._BackRect = &ui::EnsureRectTransform(back);
    bar._BGRect = &ui::EnsureRectTransform(bg);
    object.SetActive(true);
    return bar;
  }
  static float Width(const engine::Handle<ui::RectTransform>& rect) { return rect.Get()->SizeDelta().x; }

  uitest::UiScene scene{0.05f};
};

TEST_F(BarsTest, TheBackBarTrailsALossAndReportsOnce) {
  GBlood& bar = Bar();
  std::vector<std::string> done;
  // The callback receives the name of the bar's object and the kind of widget, which gives "Hp
  // GBlood" here.
  bar.OnTweenFinishCallBack = [&](const std::string& name, const std::string& kind) { done.push_back(name + " " + kind); };
  bar.SetValue(0.5f);
  // The front bar shows the loss at once, while the back bar keeps the old width through a short
  // wait and then shrinks to match.
  EXPECT_FLOAT_EQ(Width(bar._FrontRect), 50.0f);
  EXPECT_FLOAT_EQ(Width(bar._BackRect), 100.0f);
  scene.h.Step(5);  // 0.25 s: still waiting
  EXPECT_FLOAT_EQ(Width(bar._BackRect), 100.0f);
  scene.h.Step(6);  // 0.55 s: half-way through the follow
  EXPECT_GT(Width(bar._BackRect), 50.0f);
  EXPECT_LT(Width(bar._BackRect), 100.0f);
  EXPECT_TRUE(done.empty());
  scene.h.Step(6);  // 0.85 s
  EXPECT_FLOAT_EQ(Width(bar._BackRect), 50.0f);
  EXPECT_EQ(done, std::vector<std::string>{"Hp GBlood"});
  // A gain moves both bars at once and reports nothing.
  bar.SetValue(0.8f);
  EXPECT_FLOAT_EQ(Width(bar._FrontRect), 80.0f);
  EXPECT_FLOAT_EQ(Width(bar._BackRect), 80.0f);
  // A full second is more than the wait and the follow together took, so a late report would have
  // arrived by now.
  scene.h.Step(20);
  EXPECT_EQ(done.size(), 1u);
}

// Restating the value the bar already holds is no change: the follow of an earlier loss runs on to
// its end and the panel still hears of it.
TEST_F(BarsTest, AnUnchangedImmediateValueLeavesTheFollowRunning) {
  GBlood& bar = Bar();
  std::vector<std::string> done;
  bar.OnTweenFinishCallBack = [&](const std::string& name, const std::string& kind) { done.push_back(name + " " + kind); };
  bar.SetValue(0.5f);
  // Only 0.1 s has passed, so the follow is still in its waiting part.
  scene.h.Step(2);
  // The difference of 0.000004 is below the change threshold. If it counted as a change, the
  // immediate set would end the follow and its report would never come.
  bar.SetValueImmediately(0.500004f);
  EXPECT_TRUE(bar.Following());
  EXPECT_FLOAT_EQ(Width(bar._BackRect), 100.0f);
  scene.h.Step(20);
  EXPECT_FLOAT_EQ(Width(bar._BackRect), 50.0f);
  EXPECT_EQ(done, std::vector<std::string>{"Hp GBlood"});
}

TEST_F(BarsTest, ValueRules) {
  GBlood& bar = Bar();
  bar.SetValue(-3.0f);
  // Values below zero are clamped to zero, but the front bar keeps a tiny width of 0.01 instead of
  // 0.
  EXPECT_FLOAT_EQ(bar.Value(), 0.0f);
  EXPECT_FLOAT_EQ(Width(bar._FrontRect), 0.01f);
  // An immediate set that does change the value ends the follow started by the loss above.
  bar.SetValueImmediately(0.4f);
  EXPECT_FALSE(bar.Following());
  bar.SetValue(0.399995f);  // under the change threshold: nothing
  EXPECT_FALSE(bar.Following());
  EXPECT_FLOAT_EQ(bar.Value(), 0.4f);
  // After MakeInvalid the same value counts as a change again.
  bar.MakeInvalid();
  // A wrong width is put in by hand, so the 40 expected below proves that the layout was applied
  // again and not skipped as unchanged.
  bar._FrontRect.Get()->SetSizeDelta({7, 10});
  bar.SetValueImmediately(0.4f);
  EXPECT_FLOAT_EQ(Width(bar._FrontRect), 40.0f);
  bar.SetGuardValue(0.5f);  // no guard image: nothing
  EXPECT_FLOAT_EQ(bar.GuardValue(), 0.0f);
}

TEST_F(BarsTest, LineStyles) {
  GBlood& bar = Bar();
  // The sprites are empty shells; the test only compares which of them each image holds.
  bar.SpFront1 = std::make_shared<engine::Sprite>("f1", nullptr, engine::SpriteRect{});
  bar.SpFront2 = std::make_shared<engine::Sprite>("f2", nullptr, engine::SpriteRect{});
  bar.SpBG = std::make_shared<engine::Sprite>("bg", nullptr, engine::SpriteRect{});
  ui::Image* front = bar._FrontRect->GetSceneObject().GetComponent<ui::Image>();
  ui::Image* bg = bar._BGRect->GetSceneObject().GetComponent<ui::Image>();
  // The rows point at the bar's own sprite members, so these must be set before the table is
  // built.
  struct Case { int line; const std::shared_ptr<const engine::Sprite>* front; const std::shared_ptr<const engine::Sprite>* bg; float bgAlpha; };
  for (const Case c : {Case{3, &bar.SpFront2, &bar.SpFront1, 1.0f}, Case{4, &bar.SpFront1, &bar.SpFront2, 1.0f},
                       Case{1, &bar.SpFront1, &bar.SpBG, 0.0f}}) {
    bar.SetLineStyle(c.line);
    EXPECT_EQ(front->GetSprite(), *c.front) << c.line;
    EXPECT_EQ(bg->GetSprite(), *c.bg) << c.line;
    EXPECT_FLOAT_EQ(bg->Color().a, c.bgAlpha) << c.line;
  }
}

TEST_F(BarsTest, TheRingCountsDownOnGameTimeAndHides) {
  auto& object = scene.h.CreateObject("Cd", &scene.canvas->GetTransform());
  object.SetActive(false);
  ui::Image* ring = scene.Box("Ring", {0, 0}, {100, 100}, &object).GetComponent<ui::Image>();
  ring->SetType(ui::ImageType::Filled);
  auto& progress = object.AddComponent<client::GCircleProgress>();
  progress._Ring = ring;
  object.SetActive(true);
  progress.SetTime(10.0f);
  EXPECT_FLOAT_EQ(ring->FillAmount(), 1.0f);
  // 100 frames are 5 s, half of the 10 s count. The tolerance leaves room for the countdown being
  // a frame off.
  scene.h.Step(100);
  EXPECT_NEAR(ring->FillAmount(), 0.5f, 0.01f);
  // 202 frames in all make 10.1 s, just past the end of the count, and the ring's whole object is
  // switched off.
  scene.h.Step(102);
  EXPECT_FALSE(object.ActiveSelf());
  // A count of nothing hides at once.
  object.SetActive(true);
  progress.SetTime(0.0f);
  EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(BarsTest, GradientSpreadsOverTheMeshHeight) {
  auto& object = scene.Box("G", {0, 0}, {10, 10});
  auto& gradient = object.AddComponent<client::GGradient>();
  gradient.topColor = {1, 1, 1, 1};
  gradient.bottomColor = {0, 0, 0, 1};
  std::vector<ui::UIVertex> v(3);
  v[0].position.y = 0;
  v[1].position.y = 25;
  v[2].position.y = 100;
  gradient.ModifyVertices(v);
  EXPECT_EQ(v[0].color, glm::vec4(0, 0, 0, 1));
  // A quarter of the height gives 0.25 * 255 = 63.75, which is cut to the byte 63. The blend is
  // therefore made in whole byte steps and not in exact floats.
  EXPECT_NEAR(v[1].color.r, 63.0f / 255.0f, 1e-6f);
  EXPECT_EQ(v[2].color, glm::vec4(1, 1, 1, 1));
  // Both vertices have the same height, so there is no range to divide by; the bottom colour is
  // used for all of them.
  std::vector<ui::UIVertex> flat(2);
  gradient.ModifyVertices(flat);
  EXPECT_EQ(flat[0].color, gradient.bottomColor);
  EXPECT_EQ(flat[1].color, gradient.bottomColor);
}

TEST_F(BarsTest, FlyAndFadeRemovesItsObjectAfterStayAndFly) {
  auto& object = scene.Box("Pop", {0, 0}, {10, 10});
  object.SetActive(false);
  auto& fly = object.AddComponent<client::GFlyAndFade>();
  fly._StayTime = 0.5f;
  fly._FlyTime = 0.5f;
  // The handle turns null when the object is destroyed, whereas the plain reference must not be
  // used after that.
  const engine::Handle<engine::SceneObject> handle(&object);
  object.SetActive(true);
  // 12 frames are 0.6 s, past the 0.5 s stay and early in the 0.5 s flight, so the object has
  // begun to rise.
  scene.h.Step(12);
  ASSERT_TRUE(handle.Get() != nullptr);
  EXPECT_GT(object.GetTransform().Position().y, 0.0f);
  // 22 frames in all make 1.1 s, just over the full second of stay and flight.
  scene.h.Step(10);
  EXPECT_EQ(handle.Get(), nullptr);
}

}  // namespace
