// The behaviours that keep models alive between the scripts' commands: drawing and sheathing
// weapons, a mount's birth and idle clips in step with its rider, an NPC's idle variants and
// greeting, and the head that turns toward the close-up camera.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "core/ListPool.h"
#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "engine/animation/Animation.h"
#include "entity/AnimationInfo.h"
#include "entity/AnimationUnit.h"
#include "entity/CombatStateChangeBehaviour.h"
#include "entity/EntityTypes.h"
#include "entity/HangPointHolder.h"
#include "entity/HorseStandBehaviour.h"
#include "entity/NpcStandBehaviour.h"
#include "entity/SimpleLookIK2.h"
#include "support/FrameHarness.h"

namespace client {
namespace {

using engine::WrapMode;

// Common ground for the behaviour tests: the log level and component types are set before a
// derived fixture builds its models, so derived SetUp methods call this one first.
class StandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NiloDebuger::SetGameLogLevel(LogLevel::All);
    EntityTypes::Register();
  }
  engine::SceneObject& Child(engine::SceneObject& parent, std::string name) {
    return harness.CreateObject(std::move(name), &parent.GetTransform());
  }
  support::FrameHarness harness;
};

// A hero with both stances, a sword with its hand variants on the first back point and a shield
// on the second.
class CombatStateTest : public StandTest {
 protected:
  void SetUp() override {
    StandTest::SetUp();
    hero = &harness.CreateObject("hero");
    player = &hero->AddComponent<engine::Animation>();
    player->AddClip("stand_c", 2.0f, WrapMode::Loop);
    player->AddClip("run_c", 0.8f, WrapMode::Loop);
    // Read while the model is being built, so a fixture that wants the hero without battle clips
    // must clear the flag before calling this SetUp.
    if (withBattleStance) {
      player->AddClip("stand_battle_c", 2.0f, WrapMode::Loop);
      player->AddClip("run_battle_c", 0.8f, WrapMode::Loop);
    }
    player->AddClip("battle_end_c", 1.0f);
    HangPointHolder& holder = hero->AddComponent<HangPointHolder>();
    holder.HangPoint_WaistTrans = &Child(*hero, "HangPoint_WaistTrans");
    left = &Child(*hero, "HangPoint_WeaponLeft");
    right = &Child(*hero, "HangPoint_WeaponRight");
    back1 = &Child(*hero, "HangPoint_WeaponBack1");
    back2 = &Child(*hero, "HangPoint_WeaponBack2");
    holder.HangPoint_WeaponLeft = left;
    holder.HangPoint_WeaponRight = right;
    holder.HangPoint_WeaponBack1 = back1;
    holder.HangPoint_WeaponBack2 = back2;
    sword = &Child(*back1, "sword");
    // Off its parent's origin, so that the later check for a local position of zero proves the
    // move to the hand also resets the offset.
    sword->GetTransform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    swordHand = &Child(*sword, "sword_L_blade");
    swordBack = &Child(*sword, "sword_B_sheath");
    shield = &Child(*back2, "shield");
    shieldHand = &Child(*shield, "shield_R_open");
    shieldBack = &Child(*shield, "shield_B_folded");
    // Added after the clips and the hang points, so both are in place when the unit and then the
    // combat behaviour are created.
    unit = &hero->AddComponent<AnimationUnit>();
    // The peace stand is playing when a test begins, which gives the first draw a stance to
    // exchange.
    unit->PlayAnimation("stand_c", 0.0f, false, -1.0f, false, 1.0f);
    combat = &hero->AddComponent<CombatStateChangeBehaviour>();
  }
  engine::Transform* ParentOf(engine::SceneObject* o) { return o->GetTransform().Parent(); }
  float SwordScale() { return sword->GetTransform().LocalScale().x; }

  bool withBattleStance = true;
  engine::SceneObject* hero = nullptr;
  engine::Animation* player = nullptr;
  engine::SceneObject *left = nullptr, *right = nullptr, *back1 = nullptr, *back2 = nullptr;
  engine::SceneObject *sword = nullptr, *swordHand = nullptr, *swordBack = nullptr;
  engine::SceneObject *shield = nullptr, *shieldHand = nullptr, *shieldBack = nullptr;
  AnimationUnit* unit = nullptr;
  CombatStateChangeBehaviour* combat = nullptr;
};

TEST_F(CombatStateTest, DrawingTakesTheStanceAtOnceAndMovesTheWeaponsOnTheirTimes) {
  // The arguments are: immediate, to combat, time of the size step, time of the hang-point move.
  // Here the size is due at 0.2 s and the move at 0.4 s.
  combat->ChangeState(false, true, 0.2f, 0.4f);
  EXPECT_EQ(unit->RecordedAtLayer(0), "stand_battle_c");
  EXPECT_TRUE(combat->IsChangingNow());
  EXPECT_TRUE(player->IsPlaying("battle_end_c")) << "the stow clip plays backward to draw";
  EXPECT_EQ(player->GetState("battle_end_c")->speed, -1.0f);

  // 0.3 s lies between the two times: the size step is over, the move is still to come.
  harness.StepSeconds(0.3f);
  EXPECT_EQ(SwordScale(), 1.0f);
  EXPECT_EQ(ParentOf(sword), &back1->GetTransform()) << "still on the back before the hang-point time";
  // Now at 0.5 s, past the move at 0.4 s but before the end of the one-second stow clip, so the
  // weapons are in hand while the change still counts as running.
  harness.StepSeconds(0.2f);
  EXPECT_EQ(ParentOf(sword), &left->GetTransform());
  EXPECT_EQ(ParentOf(shield), &right->GetTransform());
  EXPECT_EQ(sword->GetTransform().LocalPosition(), glm::vec3(0.0f));
  EXPECT_TRUE(combat->IsChangingNow()) << "until the stow clip's length has passed";
  // This brings the total to 1.1 s, just past the clip's length.
  harness.StepSeconds(0.6f);
  EXPECT_FALSE(combat->IsChangingNow());
}

TEST_F(CombatStateTest, ASecondDrawWhileDrawingIsIgnoredUnlessImmediate) {
  combat->ChangeState(false, true, 0.5f, 0.5f);
  // Had these times been taken, the sword would have moved at 0.05 s and the check at 0.2 s would
  // find it in the hand.
  combat->ChangeState(false, true, 0.05f, 0.05f);
  harness.StepSeconds(0.2f);
  EXPECT_EQ(ParentOf(sword), &back1->GetTransform()) << "the second call's earlier times were not taken";
  // 0.6 s in all, past the 0.5 s of the first call, which is still in force.
  harness.StepSeconds(0.4f);
  EXPECT_EQ(ParentOf(sword), &left->GetTransform());

  // An immediate change goes through and leaves nothing changing behind it.
  combat->ChangeState(false, false, 0.5f, 0.5f);
  // A draw right after a sheathing is not a repeated draw, so it is accepted and leaves a timed
  // change running for the immediate one to end.
  combat->ChangeState(false, true, 0.5f, 0.5f);
  ASSERT_TRUE(combat->IsChangingNow());
  combat->ChangeState(true, true, 0.0f, 0.0f);
  EXPECT_FALSE(combat->IsChangingNow());
  // No frame has passed since the sheathing was asked for, so its move to the back was never
  // carried out.
  EXPECT_EQ(ParentOf(sword), &left->GetTransform());
  EXPECT_EQ(SwordScale(), 1.0f);
}

TEST_F(CombatStateTest, SheathingInBetweenCancelsTheDrawsPendingMoves) {
  combat->ChangeState(false, true, 0.3f, 0.3f);
  harness.StepSeconds(0.1f);
  // Asked 0.1 s after the draw, so these moves are due at 0.9 s on the test's clock, while the
  // draw's own were due at 0.3 s.
  combat->ChangeState(false, false, 0.8f, 0.8f);
  EXPECT_EQ(unit->RecordedAtLayer(0), "stand_c");
  EXPECT_EQ(player->GetState("battle_end_c")->speed, 1.0f);
  // At 0.5 s the draw's moves are overdue and the sheathing's are not, so any change seen here
  // would come from a draw that was not cancelled.
  harness.StepSeconds(0.4f);
  EXPECT_EQ(SwordScale(), 1.0f) << "the draw's size step would have shrunk it at 0.3 s";
  harness.StepSeconds(0.4f);
  // On the back the sword is shown at 0.7 of its size; in the hand it has its full size.
  EXPECT_FLOAT_EQ(SwordScale(), 0.7f);
  EXPECT_EQ(ParentOf(sword), &back1->GetTransform());
}

TEST_F(CombatStateTest, RunningSwitchesToTheBattleRunAtTheUnitsSpeed) {
  // The speed of 1.5 is given only to the peace run. Finding it on the battle run shows that a
  // stance change hands on the unit's speed instead of starting at 1.
  unit->PlayAnimation("run_c", 0.0f, false, -1.0f, false, 1.5f);
  combat->ChangeState(true, true, 0.0f, 0.0f);
  EXPECT_EQ(unit->RecordedAtLayer(0), "run_battle_c");
  EXPECT_EQ(player->GetState("run_battle_c")->speed, 1.5f);
  combat->ChangeState(true, false, 0.0f, 0.0f);
  EXPECT_EQ(unit->RecordedAtLayer(0), "run_c");
  EXPECT_FLOAT_EQ(SwordScale(), 0.7f);
}

// Runs both stances with switching off and on. When it is off, the children keep whatever state
// they had; when it is on, the hand variants show in combat and the back variants in peace.
TEST_F(CombatStateTest, VariantChildrenFollowTheStanceOnlyWhileSwitchable) {
  struct Case {
    bool switchable;
    bool toCombat;
    bool swordHandOn, swordBackOn, shieldHandOn, shieldBackOn;
  };
  const Case cases[] = {
      {false, true, true, true, true, true},
      {false, false, true, true, true, true},
      {true, true, true, false, true, false},
      {true, false, false, true, false, true},
  };
  for (const Case& c : cases) {
    // The variants are turned on again for each row, because a switchable row leaves two of them
    // hidden and a fixed row would not bring them back.
    for (engine::SceneObject* o : {swordHand, swordBack, shieldHand, shieldBack}) o->SetActive(true);
    // Passing through false first gives the rows the same starting point, whatever the row before
    // had set.
    combat->EnableWeaponStateSwtichable(false);
    combat->EnableWeaponStateSwtichable(c.switchable);
    combat->ChangeState(true, c.toCombat, 0.0f, 0.0f);
    SCOPED_TRACE(std::string(c.switchable ? "switchable " : "fixed ") + (c.toCombat ? "combat" : "peace"));
    EXPECT_EQ(swordHand->ActiveSelf(), c.swordHandOn);
    EXPECT_EQ(swordBack->ActiveSelf(), c.swordBackOn);
    EXPECT_EQ(shieldHand->ActiveSelf(), c.shieldHandOn);
    EXPECT_EQ(shieldBack->ActiveSelf(), c.shieldBackOn);
  }
  // Switching on shows the present stance at once; recycling switches it off again.
  combat->ChangeState(true, false, 0.0f, 0.0f);
  // The stance is peace, in which the hand variant should be hidden. It is shown by hand here so
  // that hiding it can only be the work of the next call.
  swordHand->SetActive(true);
  combat->EnableWeaponStateSwtichable(true);
  EXPECT_FALSE(swordHand->ActiveSelf());
  combat->OnRecycle();
  combat->ChangeState(true, true, 0.0f, 0.0f);
  // In peace the back variant is showing. If switching were still on, the draw would have hidden
  // it.
  EXPECT_TRUE(swordBack->ActiveSelf());
}

TEST_F(CombatStateTest, RecyclingCancelsThePendingMoves) {
  combat->ChangeState(false, true, 0.2f, 0.2f);
  combat->OnRecycle();
  // Well past the 0.2 s at which both moves were due.
  harness.StepSeconds(0.5f);
  EXPECT_EQ(ParentOf(sword), &back1->GetTransform());
  EXPECT_EQ(SwordScale(), 1.0f);
}

class CombatStateWithoutBattleStanceTest : public CombatStateTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp, which reads it while adding the clips.
    withBattleStance = false;
    CombatStateTest::SetUp();
  }
};

// Without battle clips there is no stance to change to, so both the immediate and the timed call
// leave the stance and the weapons alone. The stow clip is on the model, yet it must not start
// either.
TEST_F(CombatStateWithoutBattleStanceTest, EveryChangeIsIgnored) {
  combat->ChangeState(true, true, 0.0f, 0.0f);
  combat->ChangeState(false, true, 0.1f, 0.1f);
  harness.StepSeconds(0.3f);
  EXPECT_EQ(unit->RecordedAtLayer(0), "stand_c");
  EXPECT_EQ(ParentOf(sword), &back1->GetTransform());
  EXPECT_FALSE(combat->IsChangingNow());
  EXPECT_FALSE(player->IsPlaying("battle_end_c"));
}

// A mount with one-second stand loops, half-second idle and a rider who stands with it.
class HorseStandTest : public StandTest {
 protected:
  void SetUp() override {
    StandTest::SetUp();
    horse = &harness.CreateObject("horse");
    engine::Animation& clips = horse->AddComponent<engine::Animation>();
    clips.AddClip("stand_c", 1.0f, WrapMode::Loop);
    clips.AddClip("idle_c", 0.5f);
    // Left out when withBorn is false, which is how the fixture without a birth clip gets its
    // mount.
    if (withBorn) clips.AddClip("born_c", 0.6f);
    unit = &horse->AddComponent<AnimationUnit>();
    rider = &harness.CreateObject("rider");
    engine::Animation& riderClips = rider->AddComponent<engine::Animation>();
    riderClips.AddClip("ride_stand_c", 2.0f, WrapMode::Loop);
    riderClips.AddClip("attack_c", 3.0f);
    riderUnit = &rider->AddComponent<AnimationUnit>();
    idle = &horse->AddComponent<HorseStandBehaviour>();
  }
  void Stand() { unit->PlayAnimation("stand_c", 0.0f, false, -1.0f, false, 1.0f); }

  bool withBorn = true;
  engine::SceneObject* horse = nullptr;
  engine::SceneObject* rider = nullptr;
  AnimationUnit* unit = nullptr;
  AnimationUnit* riderUnit = nullptr;
  HorseStandBehaviour* idle = nullptr;
};

// The upper bound is exclusive: from 2 up to but not including 3 leaves 2 as the only possible
// count, which makes the random wait predictable.
TEST_F(HorseStandTest, BoundsTwoAndThreeWaitExactlyTwoStandLoopsEveryTime) {
  idle->Init(2, 3, "ride_stand_c", rider);
  Stand();
  idle->StartIdle();
  const float frame = 1.0f / 30.0f;
  // Each round: two loops of stand (2 s), then the idle clip (0.5 s), then stand again.
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    // Counts frames, adding what Step returns. Two loops are 60 frames, so the limit of 200 only
    // stops a mount that never leaves its stand.
    int standing = 0;
    while (unit->RecordedAtLayer(0) == "stand_c" && standing < 200) standing += harness.Step(1);
    EXPECT_EQ(unit->RecordedAtLayer(0), "idle_c");
    // A frame and a half of tolerance covers rounding to whole frames; a third loop would be off
    // by a full second.
    EXPECT_NEAR(standing * frame, 2.0f, 1.5f * frame);
    int idling = 0;
    while (unit->RecordedAtLayer(0) == "idle_c" && idling < 200) idling += harness.Step(1);
    EXPECT_EQ(unit->RecordedAtLayer(0), "stand_c");
    EXPECT_NEAR(idling * frame, 0.5f, 1.5f * frame);
  }
}

// When the mount begins its idle, a standing rider starts its stand again to keep in step, while a
// rider doing something else is left alone.
TEST_F(HorseStandTest, TheRiderRestartsItsStandOnlyWhenStanding) {
  struct Case {
    const char* riderPlays;
    bool fromClone;
    const char* recordedAfter;
  };
  const Case cases[] = {
      {"ride_stand_c", true, "ride_stand_c"},
      {"attack_c", false, "attack_c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.riderPlays);
    riderUnit->PlayAnimation(c.riderPlays, 0.0f, false, -1.0f, false, 1.0f);
    harness.Step(2);
    // Playing the clip again after cloning leaves the clone's name on record. Only a restart by
    // the mount can bring the plain name back, so the restart becomes visible.
    if (c.fromClone) {
      riderUnit->CloneAnimationState(c.riderPlays);
      riderUnit->PlayAnimation(c.riderPlays, 0.2f, false, -1.0f, false, 1.0f);
      ASSERT_EQ(riderUnit->RecordedAtLayer(0), std::string(c.riderPlays) + "_clone");
    }
    idle->Init(2, 3, "ride_stand_c", rider);
    Stand();
    idle->StartIdle();
    // Just past the two stand loops of 2 s and well inside the half-second idle clip.
    harness.StepSeconds(2.05f);
    ASSERT_EQ(unit->RecordedAtLayer(0), "idle_c");
    EXPECT_EQ(riderUnit->RecordedAtLayer(0), c.recordedAfter);
    // Ends this row's routine so that the next row starts its own wait from the beginning.
    idle->StopIdle();
  }
}

TEST_F(HorseStandTest, AMountThatIsNotStandingSkipsItsIdle) {
  idle->Init(2, 3, "ride_stand_c", nullptr);
  unit->PlayAnimation("idle_c", 0.0f, false, -1.0f, false, 1.0f);
  // Clamped so that the clip does not end by itself. What is recorded at the end then depends only
  // on what the behaviour plays.
  horse->GetComponent<engine::Animation>()->GetState("idle_c")->wrapMode = WrapMode::ClampForever;
  idle->StartIdle();
  // A full round would be over at 2 + 0.5 = 2.5 s, when the stand would normally be played again.
  harness.StepSeconds(2.7f);
  EXPECT_TRUE(idle->IsIdling());
  EXPECT_EQ(unit->RecordedAtLayer(0), "idle_c") << "no stand_c was played after a skipped idle";
}

TEST_F(HorseStandTest, BirthPlaysItsClipThenIdles) {
  idle->Init(2, 3, "ride_stand_c", nullptr);
  // Started first so that the birth has a running idle to stop.
  idle->StartIdle();
  idle->StartBorn();
  EXPECT_FALSE(idle->IsIdling()) << "birth stops the idle";
  EXPECT_TRUE(idle->IsBorning());
  EXPECT_EQ(unit->RecordedAtLayer(0), "born_c");
  // Longer than the birth clip's 0.6 s, so the birth must be over and have led into the idle.
  harness.StepSeconds(0.7f);
  EXPECT_FALSE(idle->IsBorning());
  EXPECT_TRUE(idle->IsIdling());
  EXPECT_EQ(unit->RecordedAtLayer(0), "stand_c") << "the queued stand follows the birth";

  idle->OnRecycle();
  EXPECT_FALSE(idle->IsIdling());
}

TEST_F(HorseStandTest, DeactivationEndsTheRoutines) {
  idle->Init(2, 3, "ride_stand_c", nullptr);
  idle->StartBorn();
  horse->SetActive(false);
  EXPECT_FALSE(idle->IsBorning());
  horse->SetActive(true);
  // Activating the model again does not resume a stopped routine. One second is beyond the 0.6 s
  // birth, so a routine that had survived would be idling by now.
  harness.StepSeconds(1.0f);
  EXPECT_FALSE(idle->IsIdling()) << "a stopped birth never leads into idling";
  // Asked while inactive, nothing starts.
  horse->SetActive(false);
  idle->StartIdle();
  EXPECT_FALSE(idle->IsIdling());
}

class HorseWithoutBirthTest : public HorseStandTest {
 protected:
  void SetUp() override {
    // Set ahead of the base SetUp, which decides there whether the birth clip is added.
    withBorn = false;
    HorseStandTest::SetUp();
  }
};

// A mount without the birth clip just stands, and the idle that normally follows a birth is not
// started; StartIdle has to be called for it.
TEST_F(HorseWithoutBirthTest, BirthOnlyStandsAndStartsNoIdle) {
  idle->Init(2, 3, "ride_stand_c", nullptr);
  idle->StartBorn();
  harness.Step(2);
  EXPECT_EQ(unit->RecordedAtLayer(0), "stand_c");
  EXPECT_FALSE(idle->IsBorning());
  EXPECT_FALSE(idle->IsIdling());
}

// An NPC with a one-second stand, two idle variants and a greeting, all carried by the model.
class NpcStandTest : public StandTest {
 protected:
  void SetUp() override {
    StandTest::SetUp();
    npc = &harness.CreateObject("smith");
    clips = &npc->AddComponent<engine::Animation>();
    clips->AddClip("stand_c", 1.0f, WrapMode::Loop);
    clips->AddClip("stand_b", 1.0f, WrapMode::Loop);
    clips->AddClip("idle_look", 0.6f);
    clips->AddClip("idle_yawn", 0.8f);
    clips->AddClip("greet_c", 1.2f);
    AnimationInfo& info = npc->AddComponent<AnimationInfo>();
    // The stands and the greeting are mixed in between the two idle clips, so listing the variants
    // has to pick them by name and not by position.
    info.animationPaths = {"npc/smith/stand_c.anim", "npc/smith/idle_look.anim", "npc/smith/stand_b.anim",
                           "npc/smith/idle_yawn.anim", "npc/smith/greet_c.anim"};
    unit = &npc->AddComponent<AnimationUnit>();
    stand = &npc->AddComponent<NpcStandBehaviour>();
  }
  // Looks at the clip recorded on the base layer, so it is true only while one of the two idle
  // variants is the current one.
  bool PlaysAVariant() const {
    const std::string& now = unit->RecordedAtLayer(0);
    return now == "idle_look" || now == "idle_yawn";
  }

  engine::SceneObject* npc = nullptr;
  engine::Animation* clips = nullptr;
  AnimationUnit* unit = nullptr;
  NpcStandBehaviour* stand = nullptr;
};

TEST_F(NpcStandTest, InitListsTheIdleVariantsAndFindsAssetPaths) {
  stand->Init("stand_c");
  // The list holds bare clip names, without folder or extension, in the order of the paths.
  EXPECT_EQ(stand->IdleAnimList(), (std::vector<std::string>{"idle_look", "idle_yawn"}));
  EXPECT_EQ(stand->StandAnimLength(), 1.0f);
  stand->Init("stand_c");
  // The list is refilled, not appended to; otherwise it would hold four names here.
  EXPECT_EQ(stand->IdleAnimList().size(), 2u) << "a second Init does not double the list";

  // A name matches a path only as its whole last part, slash and extension included. The result is
  // that path behind "Assets/Characters/", or an empty string when nothing matches.
  const std::pair<const char*, const char*> paths[] = {
      {"idle_look", "Assets/Characters/npc/smith/idle_look.anim"},
      {"look", ""},  // "idle_look.anim" does not end in "/look.anim"
      {"greet_c", "Assets/Characters/npc/smith/greet_c.anim"},
      {"walk_c", ""},
  };
  for (const auto& [name, path] : paths) EXPECT_EQ(stand->GetFullAssetPath(name), path) << name;
  EXPECT_EQ(stand->GetAnimationStateByName("walk_c"), nullptr);
  EXPECT_EQ(stand->GetAnimationStateByName("stand_b"), clips->GetState("stand_b"));
}

// The first row meets all the conditions; the other three each break just one of them, so a
// failure points to the condition that is not checked.
TEST_F(NpcStandTest, OnlyAnActiveNpcStandingInStandCWithVariantsIdles) {
  struct Case {
    const char* standClip;
    bool clearVariants;
    bool active;
    bool idles;
  };
  const Case cases[] = {
      {"stand_c", false, true, true},
      {"stand_b", false, true, false},
      {"stand_c", true, true, false},
      {"stand_c", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.standClip) + (c.clearVariants ? " no variants" : "") + (c.active ? "" : " inactive"));
    // Replaces the fixture's paths, so a row has one idle variant or none.
    npc->GetComponent<AnimationInfo>()->animationPaths = {"npc/smith/stand_c.anim", "npc/smith/stand_b.anim"};
    if (!c.clearVariants) npc->GetComponent<AnimationInfo>()->animationPaths.push_back("npc/smith/idle_look.anim");
    // Init runs on an active model in all rows; only StartIdle meets the inactive one.
    npc->SetActive(true);
    stand->Init(c.standClip);
    npc->SetActive(c.active);
    stand->StartIdle();
    EXPECT_EQ(unit->RecordedAtLayer(0), c.standClip) << "the stand clip plays in every case";
    EXPECT_EQ(stand->IsIdling(), c.idles);
    // Stops the routine so that one row's idling cannot be taken for the next one's.
    stand->StopIdle();
  }
}

TEST_F(NpcStandTest, AVariantFollowsSixToFifteenStandLoopsAndHandsBackToStanding) {
  stand->Init("stand_c");
  stand->StartIdle();
  const float frame = 1.0f / 30.0f;
  float elapsed = 0.0f;
  // The longest wait is 15 loops of one second, so 20 s is enough to tell a late variant from one
  // that does not come.
  while (!PlaysAVariant() && elapsed < 20.0f) {
    harness.Step(1);
    elapsed += frame;
  }
  ASSERT_TRUE(PlaysAVariant()) << "no variant within 20 s";
  // The bounds are widened by a frame or two because time here moves in whole frames.
  EXPECT_GE(elapsed, 6.0f - frame);
  EXPECT_LE(elapsed, 15.0f + 2 * frame);
  const float length = clips->GetState(unit->RecordedAtLayer(0))->length;
  // The behaviour returns to standing 0.1 s before the variant ends. For idle_look that is 0.6 -
  // 0.1 = 0.5 s, and one more frame lets the change happen.
  harness.StepSeconds(length - 0.1f + frame);
  EXPECT_EQ(unit->RecordedAtLayer(0), "stand_c");
  EXPECT_TRUE(stand->IsIdling());
}

TEST_F(NpcStandTest, TheGreetingOnlyInterruptsStandingAndLeadsBackToIdling) {
  stand->Init("stand_c");
  // The variant is played directly, without the idle routine, so only the clip being played can
  // hold the greeting back.
  unit->PlayAnimation("idle_yawn", 0.0f, false, -1.0f, false, 1.0f);
  stand->StartNpcTalk();
  EXPECT_EQ(unit->RecordedAtLayer(0), "idle_yawn") << "no greeting during a variant";

  // Starting the idle plays the stand clip again, which is the state the greeting asks for.
  stand->StartIdle();
  ASSERT_TRUE(stand->IsIdling());
  stand->StartNpcTalk();
  EXPECT_EQ(unit->RecordedAtLayer(0), "greet_c");
  EXPECT_FALSE(stand->IsIdling());
  stand->StopIdle();  // the greeting's return to idling is its own
  // The greeting lasts 1.2 s, so by now its own routine has brought the idling back.
  harness.StepSeconds(1.3f);
  EXPECT_TRUE(stand->IsIdling());
  EXPECT_EQ(unit->RecordedAtLayer(0), "stand_c");
}

TEST_F(NpcStandTest, DeactivationEndsIdlingAndTheGreetingsReturnToIt) {
  stand->Init("stand_c");
  stand->StartIdle();
  stand->StartNpcTalk();
  // Switched off and straight on again, so the model is active for the whole wait and the missing
  // idle is due to the ended routine alone.
  npc->SetActive(false);
  npc->SetActive(true);
  harness.StepSeconds(1.3f);
  EXPECT_FALSE(stand->IsIdling()) << "the greeting's routine ended with the deactivation";
  // The second half ends a running idle in the same way, without a greeting in between.
  stand->StartIdle();
  npc->SetActive(false);
  EXPECT_FALSE(stand->IsIdling());
}

TEST_F(NpcStandTest, RecyclingStopsIdlingAndReturnsTheList) {
  stand->Init("stand_c");
  stand->StartIdle();
  // The pool is shared, so its size is compared with the value just before the recycle.
  const size_t waiting = ListPool<std::string>::WaitingCount();
  stand->OnRecycle();
  EXPECT_FALSE(stand->IsIdling());
  EXPECT_EQ(ListPool<std::string>::WaitingCount(), waiting + 1);
  EXPECT_TRUE(stand->IdleAnimList().empty());
  // Starting is still allowed after the recycle, but with no variants left there is nothing to
  // idle with until Init fills the list again.
  stand->StartIdle();
  EXPECT_FALSE(stand->IsIdling()) << "the variants went with the list";
}

TEST(SimpleLookIK2Turn, TheTurnFractionFallsOffPastTheLargestAngle) {
  // The share of the half turn left beyond the largest angle: 1 - 85 / 180 is about 0.528, and
  // 0.333 for 120 degrees.
  const float m = 1.0f - 85.0f / 180.0f;
  const float k120 = 1.0f - 120.0f / 180.0f;
  const struct {
    float angle;
    float expected;
  } cases[] = {
      {0.0f, 1.0f},
      {30.0f, 1.0f},
      {85.0f, 1.0f},
      {120.0f, (1.0f - (m - k120) / (1.0f - k120)) * (k120 / m)},
      {180.0f, 0.0f},
  };
  // Up to 85 degrees the head turns fully. At 120 the expected value is (1 - 0.194 / 0.667) *
  // (0.333 / 0.528), about 0.447, and at 180 it reaches 0, so the head does not swing round to
  // something behind the body.
  for (const auto& c : cases) EXPECT_NEAR(SimpleLookIK2::TurnFraction(c.angle, 85.0f), c.expected, 1e-5f) << c.angle;
  EXPECT_LT(SimpleLookIK2::TurnFraction(120.0f, 85.0f), SimpleLookIK2::TurnFraction(100.0f, 85.0f));
}

// A body with a head at 1.7 and a camera 10 in front at the same height, so the aim starts at an
// angle of zero and a test gets a known angle just by moving the camera sideways.
class SimpleLookIK2Test : public StandTest {
 protected:
  void SetUp() override {
    StandTest::SetUp();
    body = &harness.CreateObject("host");
    head = &Child(*body, "head");
    head->GetTransform().SetLocalPosition({0.0f, 1.7f, 0.0f});
    // The head's look axis is its up axis: tipped forward it looks along the body's forward.
    head->GetTransform().SetRotation(glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    camera = &harness.CreateObject("camera");
    camera->GetTransform().SetPosition({0.0f, 1.7f, 10.0f});
    look = &body->AddComponent<SimpleLookIK2>();
    // Only the head is given. The eye is left unset so that the first test can see what stands in
    // for it.
    look->HeadNode = &head->GetTransform();
    look->LookTarget = &camera->GetTransform();
  }
  glm::vec3 LookAxis() const { return head->GetTransform().Rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

  engine::SceneObject* body = nullptr;
  engine::SceneObject* head = nullptr;
  engine::SceneObject* camera = nullptr;
  SimpleLookIK2* look = nullptr;
};

TEST_F(SimpleLookIK2Test, ItStartsDisabledAndEasesTheHeadOntoTheTarget) {
  EXPECT_FALSE(look->Enabled());
  // The offset (6, 0, 8) has length 10, which gives the direction (0.6, 0, 0.8) used in the checks
  // below.
  camera->GetTransform().SetPosition({6.0f, 1.7f, 8.0f});  // about 37 degrees to the right
  look->SetEnabled(true);
  harness.Step(1);
  EXPECT_EQ(look->EyeNode.Get(), &head->GetTransform()) << "without an eye the head looks";
  // Before turning, the product with that direction is 0.8. Reaching 0.99 after one frame would
  // mean that the head had jumped.
  EXPECT_LT(glm::dot(LookAxis(), glm::vec3(0.6f, 0.0f, 0.8f)), 0.99f) << "the turn is eased, not at once";
  harness.StepSeconds(0.8f);
  EXPECT_NEAR(glm::dot(glm::normalize(LookAxis()), glm::vec3(0.6f, 0.0f, 0.8f)), 1.0f, 1e-4f);
}

TEST_F(SimpleLookIK2Test, MovesOfHalfADegreeOrLessKeepTheAim) {
  look->SetEnabled(true);
  // A few frames let the behaviour take its aim and get the easing under way, so that there is
  // elapsed time to compare.
  harness.Step(3);
  const float aimed = look->targetAngle;
  const glm::quat target = look->targetQuat;
  const float elapsed = look->elapse;
  // Checked first, because with a value of 0 the later test for a restarted easing would prove
  // nothing.
  ASSERT_GT(elapsed, 0.0f);
  // 0.4 degree to the side at 10 m.
  camera->GetTransform().SetPosition({10.0f * std::tan(glm::radians(0.4f)), 1.7f, 10.0f});
  harness.Step(1);
  // Exact comparison is intended: a move this small must leave the stored aim untouched, not
  // merely close to it.
  EXPECT_EQ(look->targetAngle, aimed);
  EXPECT_EQ(look->targetQuat, target);
  EXPECT_GT(look->elapse, elapsed) << "the easing goes on";

  // 2 degrees is beyond the half-degree limit, so this time the aim is taken anew.
  camera->GetTransform().SetPosition({10.0f * std::tan(glm::radians(2.0f)), 1.7f, 10.0f});
  harness.Step(1);
  EXPECT_NEAR(look->targetAngle, 2.0f, 0.01f);
  EXPECT_EQ(look->elapse, 0.0f) << "a new aim restarts the easing";
}

}  // namespace
}  // namespace client
