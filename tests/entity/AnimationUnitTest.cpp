// The animation unit on a model that carries its clips: what it records per layer, fades into
// clones, queues, hit pauses, upper-body mixing, the weapon-away fade, recycling; and bullet time.
#include <gtest/gtest.h>

#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "entity/AnimationUnit.h"
#include "entity/CBulletTimeAnimation.h"
#include "entity/EntityTypes.h"
#include "entity/HangPointHolder.h"
#include "support/FrameHarness.h"

namespace client {
namespace {

using engine::AnimationState;
using engine::WrapMode;

// Gives each test a fresh model with a waist child, a set of clips and an animation unit. Clip
// lengths matter here: the step counts in the tests are worked out from them at 30 frames a
// second.
class AnimationUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NiloDebuger::SetGameLogLevel(LogLevel::All);
    EntityTypes::Register();
    model = &harness.CreateObject("hero");
    waist = &harness.CreateObject("HangPoint_WaistTrans", &model->GetTransform());
    player = &model->AddComponent<engine::Animation>();
    player->AddClip("stand_c", 2.0f, WrapMode::Loop);
    player->AddClip("run_c", 0.8f, WrapMode::Loop);
    player->AddClip("hurt_front_c", 0.5f);
    player->AddClip("battle_end_c", 1.0f);
    player->AddClip("die_c", 1.5f);
    player->AddClip("attack_c", 2.0f);
    player->AddClip("skill_c", 1.0f);
    model->AddComponent<HangPointHolder>().HangPoint_WaistTrans = waist;
    // Added last, because on creation the unit already looks up the waist through the holder and
    // prepares battle_end_c. Clips and holder must be in place by then.
    unit = &model->AddComponent<AnimationUnit>();
  }
  // Passes a life time of 0 and a speed of 1, so the clip keeps its own length and pace.
  void Play(const char* name, float fade = 0.0f, bool queued = false) {
    unit->PlayAnimation(name, fade, queued, 0.0f, false, 1.0f);
  }
  AnimationState& State(const char* name) { return *player->GetState(name); }
  bool MixedFromWaist(const char* name) { return State(name).IsMixedFrom(waist->GetTransform()); }

  support::FrameHarness harness;
  engine::SceneObject* model = nullptr;
  engine::SceneObject* waist = nullptr;
  engine::Animation* player = nullptr;
  AnimationUnit* unit = nullptr;
};

TEST_F(AnimationUnitTest, CreationPreparesTheWeaponAwayClipOnTheUpperBody) {
  EXPECT_EQ(unit->WaistTrans(), &waist->GetTransform());
  // Nothing has been played yet. The clip has full weight but is disabled, so it moves nothing
  // until it is asked for.
  const AnimationState& unload = State("battle_end_c");
  EXPECT_EQ(unload.layer, 1);
  EXPECT_EQ(unload.weight, 1.0f);
  EXPECT_FALSE(unload.enabled);
  EXPECT_TRUE(MixedFromWaist("battle_end_c"));
  EXPECT_EQ(player->cullingType, engine::AnimationCullingType::AlwaysAnimate);
}

TEST_F(AnimationUnitTest, ARunningClipPlayedAgainFadesIntoItsClone) {
  Play("stand_c");
  Play("run_c", 0.2f);
  EXPECT_EQ(unit->RecordedAtLayer(0), "run_c");
  harness.Step(10);
  ASSERT_TRUE(unit->IsRealPlaying("run_c"));
  // One state can hold only one time and weight. The clone is a second state of the same clip, so
  // a running clip can fade out while it fades in again from another time.
  unit->CloneAnimationState("run_c");
  Play("run_c", 0.2f);
  EXPECT_EQ(unit->RecordedAtLayer(0), "run_c_clone");
  // Three frames are 0.1 s, half of the 0.2 s fade. The six that follow bring it to 0.3 s, past
  // the end of the fade.
  harness.Step(3);
  EXPECT_TRUE(player->IsPlaying("run_c")) << "the old half still fades out";
  EXPECT_TRUE(unit->IsPlaying("run_c"));
  harness.Step(6);
  EXPECT_FALSE(player->IsPlaying("run_c"));
  EXPECT_EQ(State("run_c_clone").weight, 1.0f);
  // The unit counts a clip as playing when its clone runs, whereas the player is asked for one
  // exact state name.
  EXPECT_TRUE(unit->IsPlaying("run_c"));
  EXPECT_EQ(unit->GetCurAnimNameAtLayer(0), "run_c_clone");
  // Once more: the clip itself no longer plays, so it is faded in again under its own name.
  Play("run_c", 0.2f);
  EXPECT_EQ(unit->RecordedAtLayer(0), "run_c");
}

TEST_F(AnimationUnitTest, AClipWhoseCloneRunsComesBackWithTheShortFade) {
  Play("run_c", 0.2f);
  harness.Step(10);
  unit->CloneAnimationState("run_c");
  Play("run_c", 0.2f);
  harness.Step(10);
  ASSERT_FALSE(player->IsPlaying("run_c")) << "only the clone plays now";
  ASSERT_TRUE(unit->IsPlaying("run_c"));
  // Asked for a long fade, it still fades in over 0.2 s, as a clip that is already playing does.
  Play("run_c", 1.5f);
  EXPECT_EQ(unit->RecordedAtLayer(0), "run_c");
  // Seven frames are 0.233 s: past the short fade of 0.2 s but far from the requested 1.5 s. Full
  // weight here shows which fade was used.
  harness.Step(7);
  EXPECT_EQ(State("run_c").weight, 1.0f);
  EXPECT_FALSE(player->IsPlaying("run_c_clone"));
}

TEST_F(AnimationUnitTest, AQueuedClipIsRecordedWhenTheCurrentOneEndsLessTheFade) {
  Play("attack_c");
  harness.Step(15);  // 0.5 s into the 2 s clip
  Play("stand_c", 0.3f, true);
  EXPECT_EQ(unit->ToRecordAnimation(), "stand_c");
  // The switch is due after 2 - 0.5 - 0.3 = 1.2 s, or 36 frames. At 35 frames the old clip is
  // still recorded, at 37 the new one.
  harness.Step(35);  // 1.17 s later
  EXPECT_EQ(unit->RecordedAtLayer(0), "attack_c");
  harness.Step(2);  // past 1.2 s
  EXPECT_EQ(unit->RecordedAtLayer(0), "stand_c");
  EXPECT_EQ(unit->ToRecordAnimation(), "");
}

TEST_F(AnimationUnitTest, AQueueWithoutACurrentStateRecordsAtOnce) {
  harness.ClearLog();
  Play("stand_c", 0.0f, true);
  EXPECT_EQ(unit->RecordedAtLayer(0), "stand_c");
  // With no clip to wait for, the queued one is taken over directly, and this counts as a normal
  // case that is not logged.
  EXPECT_FALSE(harness.LogContains("CurPlayingAnimation  is null when QueuedAnimation"));
}

TEST_F(AnimationUnitTest, AHitPauseFreezesTheSkillClipAndCorrectsItsSpeedAfterwards) {
  // No skill clip plays yet, so there is nothing to freeze and the factor stays 1.
  EXPECT_EQ(unit->BluntCurSkillAnimation(0.0f, true), 1.0f);
  Play("skill_c");
  State("skill_c").time = 0.9f;
  harness.ClearLog();
  // At 0.9 s only 0.1 s of the clip is left, so a pause of 0.2 s is longer than the rest and is
  // refused.
  EXPECT_EQ(unit->BluntCurSkillAnimation(0.2f, true), 1.0f);
  EXPECT_FALSE(harness.LogContains("the animation pause time is too long"));
  EXPECT_EQ(State("skill_c").speed, 1.0f) << "a refused pause leaves the clip alone";

  // The corrected speed is 1 plus the pause divided by the time left: 1 + 0.05 / 0.1 = 1.5. It is
  // returned at once but applied only when the freeze ends.
  EXPECT_FLOAT_EQ(unit->BluntCurSkillAnimation(0.05f, true), 1.5f);
  EXPECT_EQ(State("skill_c").speed, 0.0f);
  // Two frames are 0.067 s, just past the 0.05 s pause.
  harness.Step(2);
  EXPECT_FLOAT_EQ(State("skill_c").speed, 1.5f);
  EXPECT_EQ(unit->CorrectBluntSpeed(), 1.0f);

  // Without correction the clip resumes at its normal pace.
  Play("attack_c");
  EXPECT_EQ(unit->BluntCurSkillAnimation(0.1f, false), 1.0f);
  harness.Step(4);
  EXPECT_EQ(State("attack_c").speed, 1.0f);
}

TEST_F(AnimationUnitTest, HurtPlaysOnTheUpperBodyWhileRunningAndTheWholeBodyWhileStanding) {
  Play("stand_c");
  unit->PlayHurtAnimation(false, "");
  EXPECT_FALSE(MixedFromWaist("hurt_front_c"));
  EXPECT_EQ(State("hurt_front_c").layer, 1);
  EXPECT_EQ(unit->RecordedAtLayer(1), "hurt_front_c");
  Play("run_c");
  EXPECT_TRUE(MixedFromWaist("hurt_front_c")) << "starting to run frees the legs";

  // The first argument decides here even though run_c is playing: false puts the hurt clip back on
  // the whole body, true mixes it in from the waist.
  unit->PlayHurtAnimation(false, "");
  EXPECT_FALSE(MixedFromWaist("hurt_front_c"));
  unit->PlayHurtAnimation(true, "");
  EXPECT_TRUE(MixedFromWaist("hurt_front_c"));
  EXPECT_EQ(State("hurt_front_c").weight, 1.0f);
  // Another hurt clip is recorded under the usual hurt name.
  unit->PlayHurtAnimation(true, "skill_c");
  EXPECT_EQ(unit->RecordedAtLayer(1), "hurt_front_c");
  EXPECT_TRUE(player->IsPlaying("skill_c"));
}

TEST_F(AnimationUnitTest, PuttingTheWeaponAway) {
  Play("stand_c");
  unit->PlayUnloadWeaponAni(false);
  EXPECT_FALSE(MixedFromWaist("battle_end_c")) << "standing moves the whole body";
  EXPECT_EQ(unit->RecordedAtLayer(1), "battle_end_c");

  Play("run_c");
  unit->PlayUnloadWeaponAni(false);
  EXPECT_TRUE(MixedFromWaist("battle_end_c"));
  // The fade begins between 20 and 23 frames (0.67 s and 0.77 s) and is over by 32 frames (1.07
  // s), so the clip has lost its weight about when it ends.
  harness.Step(20);  // 0.67 s of the 1 s clip
  EXPECT_EQ(State("battle_end_c").weight, 1.0f);
  EXPECT_FALSE(unit->IsUnloadWeaponFading());
  harness.Step(3);
  EXPECT_TRUE(unit->IsUnloadWeaponFading());
  EXPECT_LT(State("battle_end_c").weight, 1.0f);
  harness.Step(9);
  EXPECT_EQ(State("battle_end_c").weight, 0.0f);
  EXPECT_FALSE(unit->IsUnloadWeaponFading());

  // Backwards it runs from its end and never fades.
  unit->PlayUnloadWeaponAni(true);
  EXPECT_EQ(State("battle_end_c").time, 1.0f);
  EXPECT_EQ(State("battle_end_c").speed, -1.0f);
  // Thirty frames are the full 1 s, long enough to pass the stretch where the forward run fades.
  harness.Step(30);
  EXPECT_EQ(State("battle_end_c").weight, 1.0f);
}

TEST_F(AnimationUnitTest, StoppingDyingAndTheLayerQueries) {
  Play("run_c");
  // run_c is on layer 0, so a stop for layer 2 must leave both the clip and its record alone.
  unit->StopAnimation("run_c", 2);
  EXPECT_TRUE(player->IsPlaying("run_c"));
  EXPECT_EQ(unit->RecordedAtLayer(0), "run_c");
  harness.Step(30);  // 1 s of a 0.8 s loop
  // The time is folded into the loop: 1.0 s of a 0.8 s clip reads as 0.2 s.
  EXPECT_NEAR(unit->GetCurAnimTimeAtLayer(0), 0.2f, 1e-3f);
  unit->StopAnimation("run_c", 0);
  EXPECT_FALSE(player->IsPlaying("run_c"));
  EXPECT_EQ(unit->RecordedAtLayer(0), "");

  unit->PlayHurtAnimation(false, "");
  // With true the clip jumps straight to its end at 1.5 s, so the model is shown already lying
  // dead.
  unit->PlayDieAnimation(true);
  EXPECT_EQ(State("die_c").time, 1.5f);
  EXPECT_FALSE(player->IsPlaying("hurt_front_c")) << "dying stops every other clip";
  harness.Step(10);
  EXPECT_TRUE(player->IsPlaying("die_c")) << "it holds its last frame";
  EXPECT_EQ(unit->GetCurAnimNameAtLayer(0), "die_c");
  EXPECT_EQ(unit->GetCurAnimNameAtLayer(1), "");
  // A layer that nothing uses answers with an empty name, just like one whose clip was stopped.
  EXPECT_EQ(unit->GetCurAnimNameAtLayer(5), "");
}

TEST_F(AnimationUnitTest, PartialSkillClipsAndTheirStop) {
  unit->PlayPartialSkillAnimation("skill_c");
  EXPECT_EQ(State("skill_c").layer, 1);
  EXPECT_TRUE(MixedFromWaist("skill_c"));
  EXPECT_EQ(unit->GetCurAnimNameAtLayer(1), "skill_c");
  // Only one partial skill clip is held at a time, so starting another first undoes the layer and
  // mixing of the one before.
  unit->PlayPartialSkillAnimation("attack_c");
  EXPECT_EQ(State("skill_c").layer, 0) << "the previous one goes back to the whole body";
  EXPECT_FALSE(MixedFromWaist("skill_c"));
  harness.ClearLog();
  // skill_c is no longer the current partial clip. The stop is logged and ignored, so a late stop
  // cannot end its successor.
  unit->StopPartialSkillAnimation("skill_c");
  EXPECT_TRUE(harness.LogContains("error occur in StopPartialAnimation, stop error ani skill_c"));
  EXPECT_TRUE(player->IsPlaying("attack_c"));
  unit->StopPartialSkillAnimation("attack_c");
  EXPECT_FALSE(player->IsPlaying("attack_c"));
}

TEST_F(AnimationUnitTest, RecyclingCancelsTheScheduledCallsAndClearsTheRecords) {
  Play("attack_c");
  Play("stand_c", 0.3f, true);
  unit->PlayPartialSkillAnimation("skill_c");
  // Leaves two calls pending: the queued record after 2 - 0.3 = 1.7 s and the end of the pause
  // after 0.1 s. The factor is 1 + 0.1 / 1 = 1.1.
  EXPECT_FLOAT_EQ(unit->BluntCurSkillAnimation(0.1f, true), 1.1f);
  unit->OnRecycle();
  // 3 s, longer than both pending calls would have needed.
  harness.Step(90);
  EXPECT_EQ(unit->RecordedAtLayer(0), "");
  EXPECT_EQ(unit->RecordedAtLayer(1), "");
  EXPECT_EQ(unit->ToRecordAnimation(), "");
  EXPECT_EQ(State("skill_c").speed, 0.0f) << "the end of the pause was cancelled";
  EXPECT_EQ(unit->FixedSpeed, 1.0f);
  EXPECT_EQ(unit->CorrectBluntSpeed(), 0.0f);
}

TEST_F(AnimationUnitTest, AssignedClipsSpeedAndMissingClips) {
  unit->PlayAssignedAniClip("missing_c", 0.5f);
  // The record keeps the name that was asked for, although stand_c is what plays. Play with an
  // unknown name, further down, leaves the record unchanged.
  EXPECT_EQ(unit->RecordedAtLayer(0), "missing_c");
  EXPECT_TRUE(player->IsPlaying("stand_c")) << "a missing clip falls back to standing";
  EXPECT_EQ(State("stand_c").time, 0.5f);
  // A 2 s clip spread over a life time of 4 s runs at speed 0.5.
  unit->PlayAnimation("attack_c", 0.0f, false, 4.0f, true, 1.0f);
  EXPECT_EQ(unit->FixedSpeed, 0.5f) << "a life time stretches the clip over it";
  EXPECT_EQ(State("attack_c").wrapMode, WrapMode::ClampForever);
  Play("missing_c");
  EXPECT_EQ(unit->RecordedAtLayer(0), "attack_c");
  EXPECT_FALSE(unit->HasAnimation("missing_c"));
  EXPECT_EQ(unit->GetAniLength("attack_c"), 2.0f);
  EXPECT_EQ(unit->GetAniLength("missing_c"), 0.0f);
}

TEST(AnimationUnitAnimatorTest, AModelDrivenByAnAnimatorIsLeftAlone) {
  support::FrameHarness harness;
  EntityTypes::Register();
  engine::SceneObject& model = harness.CreateObject("horse");
  engine::Animation& player = model.AddComponent<engine::Animation>();
  player.AddClip("run_c", 1.0f, WrapMode::Loop);
  // The animator must be there before the unit is added. The unit then plays nothing and even
  // answers that it has no clips.
  model.AddComponent<engine::Animator>();
  AnimationUnit& unit = model.AddComponent<AnimationUnit>();
  unit.PlayAnimation("run_c", 0.0f, false, 0.0f, false, 1.0f);
  EXPECT_FALSE(player.IsPlaying("run_c"));
  EXPECT_FALSE(unit.HasAnimation("run_c"));
}

TEST_F(AnimationUnitTest, BulletTimeStepsBothLayersByHand) {
  Play("run_c");
  unit->PlayHurtAnimation(true, "");
  auto& bullet = model->AddComponent<CBulletTimeAnimation>();
  bullet.OnStart(0.5f);
  EXPECT_FALSE(State("run_c").enabled);
  // Both states are disabled so that the engine does not advance them as well, which would add
  // normal speed to the slowed one.
  EXPECT_FALSE(State("hurt_front_c").enabled);
  const float run = State("run_c").time;
  const float hurt = State("hurt_front_c").time;
  const int samples = player->SampleCount();
  harness.Step(6);
  EXPECT_NEAR(State("run_c").time - run, 0.5f * 0.2f, 1e-4f);
  EXPECT_NEAR(State("hurt_front_c").time - hurt, 0.5f * 0.2f, 1e-4f);
  // Six frames with one sample for each of the two layers make 12. In that time each clip moves
  // 0.5 * 0.2 s = 0.1 s.
  EXPECT_EQ(player->SampleCount() - samples, 12);
  EXPECT_FALSE(State("run_c").enabled) << "the engine's own advance stays off";
  EXPECT_NEAR(State("run_c").sampledTime, State("run_c").time, 1e-6f);
  bullet.OnFinish();
  EXPECT_TRUE(State("run_c").enabled);
  EXPECT_TRUE(State("hurt_front_c").enabled);
  // OnFinish gives the states back at once, while the component itself is gone only after the next
  // frame.
  harness.Step();
  EXPECT_EQ(model->GetComponent<CBulletTimeAnimation>(), nullptr);
}

TEST(BulletTimeAloneTest, WithoutAnAnimationUnitItRemovesItself) {
  support::FrameHarness harness;
  engine::SceneObject& model = harness.CreateObject("rock");
  // There are no clips to slow down here, so the component does not wait for OnFinish.
  model.AddComponent<CBulletTimeAnimation>().OnStart(0.5f);
  harness.Step();
  EXPECT_EQ(model.GetComponent<CBulletTimeAnimation>(), nullptr);
}

}  // namespace
}  // namespace client
