// Template tweens and their groups on the fixed 30 fps clock: replays from the authored state,
// the kills, lazy creation, the two-pass order and the panel timeline's restart.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "ui/GUISchedule.h"
#include "ui/UiFrameworkTypes.h"
#include "ui/widgets/TweenAnimation.h"
#include "ui/widgets/TweenComponent.h"
#include "ui/widgets/TweenGroupPlayer.h"

namespace {

using client::TweenAnimation;
using client::TweenAnimationType_My;
using client::TweenGroup;
using client::TweenGroupPlayer;
namespace ui = engine::ui;

class TweenGroupTest : public ::testing::Test {
 protected:
  void SetUp() override { client::RegisterUiFrameworkTypes(); }

  // A linear one-second tween of `type` on a new child of the player's object, made inactive so
  // its settings are in place before it wakes.
  TweenAnimation& Add(const char* name, TweenAnimationType_My type, bool autoPlay = true) {
    auto& object = scene.h.CreateObject(name, &root.GetTransform());
    object.SetActive(false);
    auto& image = object.AddComponent<ui::Image>();
    auto& anim = object.AddComponent<TweenAnimation>();
    anim.animationType = type;
    anim.easeType = 1;
    anim.autoPlay = autoPlay;
    anim.target = type == TweenAnimationType_My::Fade ? static_cast<engine::Component*>(&image) : &object.GetTransform();
    return anim;
  }
  void Wake(TweenAnimation& anim) { anim.GetSceneObject().SetActive(true); }
  float Alpha(TweenAnimation& anim) { return anim.GetSceneObject().GetComponent<ui::Image>()->Color().a; }
  glm::vec3 Pos(TweenAnimation& anim) { return anim.GetTransform().LocalPosition(); }

  uitest::UiScene scene;
  engine::SceneObject& root = scene.h.CreateObject("Root", &scene.canvas->GetTransform());
  TweenGroupPlayer& player = root.AddComponent<TweenGroupPlayer>();
};

TEST_F(TweenGroupTest, RestartReplaysFromTheAuthoredValue) {
  TweenAnimation& fade = Add("Fade", TweenAnimationType_My::Fade);
  fade.endValueFloat = 1.0f;
  fade.GetSceneObject().GetComponent<ui::Image>()->SetColor({1, 1, 1, 0});
  Wake(fade);
  player.AllGroups.push_back(TweenGroup("show", {engine::Handle<TweenAnimation>(&fade)}));
  scene.h.StepSeconds(0.5f);
  EXPECT_NEAR(Alpha(fade), 0.5f, 0.05f);
  player.Restart("show");
  EXPECT_NEAR(Alpha(fade), 0.0f, 1e-4f);
  scene.h.StepSeconds(0.5f);
  EXPECT_NEAR(Alpha(fade), 0.5f, 0.05f);
  player.Restart("no such group");  // ignored
  EXPECT_NEAR(Alpha(fade), 0.5f, 0.05f);
}

TEST_F(TweenGroupTest, SmartKillReturnsQuietlyAndACompletingKillReports) {
  std::vector<std::string> done;
  const auto make = [&](const char* name) -> TweenAnimation& {
    TweenAnimation& move = Add(name, TweenAnimationType_My::LocalMove);
    move.endValueV3 = {100, 0, 0};
    move.id = std::string(name) + "-id";
    move.IsCallLuaOnComplete = true;
    move.OnComplete2Lua = [&done](const std::string& object, const std::string& id) { done.push_back(object + " " + id); };
    Wake(move);
    return move;
  };
  TweenAnimation& smart = make("Smart");
  TweenAnimation& complete = make("Complete");
  scene.h.StepSeconds(0.5f);
  ASSERT_GT(Pos(smart).x, 30.0f);
  TweenGroup({"g", {engine::Handle<TweenAnimation>(&smart)}}).Play(TweenGroup::ActionType::SmartKill);
  EXPECT_FLOAT_EQ(Pos(smart).x, 0.0f);
  EXPECT_FALSE(smart.tween);
  TweenGroup({"g", {engine::Handle<TweenAnimation>(&complete)}}).Play(TweenGroup::ActionType::KillAndComplete);
  EXPECT_FLOAT_EQ(Pos(complete).x, 100.0f);
  scene.h.StepSeconds(1.0f);
  EXPECT_EQ(done, std::vector<std::string>{"Complete Complete-id"});
  EXPECT_FLOAT_EQ(Pos(smart).x, 0.0f);
}

TEST_F(TweenGroupTest, WithoutAutoPlayTheTweenWaitsForTheFirstGroupPlay) {
  TweenAnimation& move = Add("Lazy", TweenAnimationType_My::LocalMove, false);
  move.endValueV3 = {0, 10, 0};
  Wake(move);
  scene.h.StepSeconds(0.5f);
  EXPECT_FALSE(move.tween);
  EXPECT_FLOAT_EQ(Pos(move).y, 0.0f);
  player.AllGroups.push_back(TweenGroup("g", {engine::Handle<TweenAnimation>(&move)}));
  player.Play("g");
  ASSERT_TRUE(move.tween);
  scene.h.StepSeconds(1.1f);
  EXPECT_FLOAT_EQ(Pos(move).y, 10.0f);
}

TEST_F(TweenGroupTest, GoToEndOfAFromTweenRestoresTheRecordedStart) {
  TweenAnimation& from = Add("From", TweenAnimationType_My::Scale, false);
  from.isFrom = true;
  from.endValueV3 = {0, 0, 0};
  from.GetTransform().SetLocalScale({2, 2, 2});
  Wake(from);
  from.GoToStartPos();
  EXPECT_EQ(from.GetTransform().LocalScale(), glm::vec3(0.0f));
  from.GoToEndPos();
  EXPECT_EQ(from.GetTransform().LocalScale(), glm::vec3(2.0f));
  // A from-tween played by its group grows from the end value back to the authored scale.
  player.AllGroups.push_back(TweenGroup("g", {engine::Handle<TweenAnimation>(&from)}));
  player.Play("g");
  scene.h.Step();
  EXPECT_LT(from.GetTransform().LocalScale().x, 0.2f);
  scene.h.StepSeconds(1.1f);
  EXPECT_FLOAT_EQ(from.GetTransform().LocalScale().x, 2.0f);
}

TEST_F(TweenGroupTest, PlainTweensGoFirstForwardsAndFromTweensFirstBackwards) {
  std::vector<std::string> order;
  std::vector<engine::Handle<TweenAnimation>> comps;
  for (const auto& [name, isFrom] : std::vector<std::pair<const char*, bool>>{{"fromA", true}, {"plainB", false}, {"fromC", true}, {"plainD", false}}) {
    TweenAnimation& anim = Add(name, TweenAnimationType_My::LocalMove, false);
    anim.isFrom = isFrom;
    anim.hasOnTweenCreated = true;
    anim.onTweenCreated = [&order, n = std::string(name)] { order.push_back(n); };
    Wake(anim);
    comps.emplace_back(&anim);
  }
  TweenGroup group("g", comps);
  group.PlayDirectional(true);
  EXPECT_EQ(order, (std::vector<std::string>{"plainB", "plainD", "fromA", "fromC"}));
  for (auto& c : comps) c->SingleKill(false, false);
  order.clear();
  group.PlayDirectional(false);
  EXPECT_EQ(order, (std::vector<std::string>{"fromA", "fromC", "plainB", "plainD"}));
  for (auto& c : comps) c->SingleKill(false, false);
  order.clear();
  group.Play(TweenGroup::ActionType::Play);
  EXPECT_EQ(order, (std::vector<std::string>{"plainB", "plainD", "fromA", "fromC"}));
}

TEST_F(TweenGroupTest, FindAndDoKillTakesEveryTweenUnderThePlayerWhateverTheId) {
  TweenAnimation& a = Add("A", TweenAnimationType_My::LocalMove);
  TweenAnimation& b = Add("B", TweenAnimationType_My::LocalMove);
  a.id = "one";
  b.id = "two";
  Wake(a);
  Wake(b);
  scene.h.Step();
  b.GetSceneObject().SetActive(false);  // inactive ones count too
  ASSERT_TRUE(a.tween);
  ASSERT_TRUE(b.tween);
  player.FindAndDoKill("unrelated");
  EXPECT_FALSE(a.tween);
  EXPECT_FALSE(b.tween);
}

TEST_F(TweenGroupTest, EnableRestartsAndDisableRewinds) {
  TweenAnimation& move = Add("M", TweenAnimationType_My::LocalMove);
  move.endValueV3 = {50, 0, 0};
  Wake(move);
  TweenGroup group("g", {engine::Handle<TweenAnimation>(&move)});
  group.onEnableBehaviour = client::OnEnableBehaviour_My::Restart;
  group.onDisableBehaviour = client::OnDisableBehaviour_My::Rewind;
  player.AllGroups.push_back(group);
  scene.h.StepSeconds(0.5f);
  root.SetActive(false);
  EXPECT_FLOAT_EQ(Pos(move).x, 0.0f);
  root.SetActive(true);
  scene.h.StepSeconds(0.5f);
  EXPECT_NEAR(Pos(move).x, 25.0f, 3.0f);
}

TEST_F(TweenGroupTest, TheTimelineRestartsAGroupAfterItsDelay) {
  TweenAnimation& move = Add("M", TweenAnimationType_My::LocalMove);
  move.endValueV3 = {30, 0, 0};
  Wake(move);
  player.AllGroups.push_back(TweenGroup("show", {engine::Handle<TweenAnimation>(&move)}));
  scene.h.StepSeconds(1.1f);
  ASSERT_FLOAT_EQ(Pos(move).x, 30.0f);
  client::GUISchedule schedule;
  EXPECT_EQ(schedule.AddPlayTween(std::nullopt, 0.2f, nullptr, "show"), -1);
  EXPECT_GT(schedule.AddPlayTween(std::string("k"), 0.2f, &player, "show"), 0);
  schedule.Tick(0.1f);
  EXPECT_FLOAT_EQ(Pos(move).x, 30.0f);
  schedule.Tick(0.15f);
  EXPECT_FLOAT_EQ(Pos(move).x, 0.0f);  // the killed tween is made again from the authored place
  scene.h.StepSeconds(1.1f);
  EXPECT_FLOAT_EQ(Pos(move).x, 30.0f);
}

TEST(DelayTest, HoldsChildrenBackOnlyDuringCutScenes) {
  client::RegisterUiFrameworkTypes();
  uitest::UiScene scene{0.1f};
  auto& prop = scene.h.CreateObject("Prop");
  auto& shown = scene.h.CreateObject("Shown", &prop.GetTransform());
  auto& hidden = scene.h.CreateObject("Hidden", &prop.GetTransform());
  hidden.SetActive(false);
  prop.SetActive(false);
  auto& delay = prop.AddComponent<client::Delay>();
  delay.delayTime = 0.5f;

  // Outside cut-scenes enabling changes nothing.
  prop.SetActive(true);
  scene.h.Step();
  EXPECT_TRUE(shown.ActiveSelf());
  EXPECT_FALSE(hidden.ActiveSelf());
  prop.SetActive(false);

  client::Delay::IsAutoRun = true;
  prop.SetActive(true);
  EXPECT_FALSE(shown.ActiveSelf());
  scene.h.StepSeconds(0.3f);
  EXPECT_FALSE(shown.ActiveSelf());
  scene.h.StepSeconds(0.3f);
  // Every held-back child shows, the one hidden before too.
  EXPECT_TRUE(shown.ActiveSelf());
  EXPECT_TRUE(hidden.ActiveSelf());

  // Disabled before the delay ends: nothing shows later.
  prop.SetActive(false);
  prop.SetActive(true);
  EXPECT_FALSE(shown.ActiveSelf());
  prop.SetActive(false);
  scene.h.StepSeconds(1.0f);
  EXPECT_FALSE(shown.ActiveSelf());
  client::Delay::IsAutoRun = false;
}

}  // namespace
