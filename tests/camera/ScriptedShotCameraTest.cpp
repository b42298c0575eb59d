// The dungeon-end, boss and skill shots on the fixed clock: where the rig ends, when the scripts
// hear of it, and what is left behind when the scripts move on mid-shot.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "CameraFixture.h"
#include "engine/Object.h"

using client::CameraDepthOfField;
using client::CBossActionCam;
using client::CCamCtrlMan;
using client::CDungeonEndCam;

namespace {

constexpr float kEps = 1e-3f;

glm::vec3 ForwardOfEuler(const glm::vec3& euler) { return engine::Transform::EulerToQuat(euler) * glm::vec3(0, 0, 1); }

class ScriptedShotCameraTest : public cameratest::CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    EnterWorld();
    camera->SetFieldOfView(45.0f);
    man.SetCurCamCtrl(CCamCtrlMan::GAME, true);
  }
  glm::vec3 RigPos() const { return rig->GetTransform().Position(); }
  glm::vec3 RigForward() const { return rig->GetTransform().Forward(); }
  CDungeonEndCam& Dungeon() { return *man.GetDungeonCamCtrl(); }
  // The host at (2, 0, 1) facing +X, as a dungeon's boss room might leave it.
  void TurnHost() {
    host->GetTransform().SetPosition({2, 0, 1});
    host->GetTransform().SetEulerAngles({0, 90, 0});
  }

  CCamCtrlMan& man = CCamCtrlMan::Instance();
};

TEST_F(ScriptedShotCameraTest, DungeonShotFliesInFrontOfTheTargetAndTurnsBackToIt) {
  TurnHost();
  int arrivals = 0;
  const std::size_t dofBefore = CameraDepthOfField::RequestCount;
  man.SetCurCamCtrl(CCamCtrlMan::DUNGEON, true, host, 1, [&] { ++arrivals; });
  EXPECT_EQ(Dungeon().CurStage(), CDungeonEndCam::MOVING_NEAR);
  harness.StepSeconds(0.3f);
  EXPECT_EQ(arrivals, 0);
  EXPECT_GT(camera->FieldOfView(), 45.0f);
  EXPECT_EQ(CameraDepthOfField::RequestCount, dofBefore);
  harness.StepSeconds(0.35f);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(Dungeon().CurStage(), CDungeonEndCam::LOOKING_AT);
  EXPECT_LT(glm::length(RigPos() - glm::vec3(5, 1, 1)), kEps);  // 3 x forward + (0, 1, 0)
  EXPECT_GT(glm::dot(RigForward(), ForwardOfEuler({0, 90 + 195, 0})), 0.9999f);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 60.0f);
  EXPECT_TRUE(CameraDepthOfField::LastRequest.enable);
  EXPECT_FLOAT_EQ(CameraDepthOfField::LastRequest.range, 20.0f);

  // Leaving the shot gives the view back but leaves the rig where the shot put it.
  man.SetCurCamCtrl(CCamCtrlMan::LOGIN, true);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 45.0f);
  EXPECT_FALSE(CameraDepthOfField::LastRequest.enable);
  EXPECT_EQ(Dungeon().CurStage(), CDungeonEndCam::NONE);
  EXPECT_LT(glm::length(RigPos() - glm::vec3(5, 1, 1)), kEps);
  EXPECT_EQ(arrivals, 1);
}

TEST_F(ScriptedShotCameraTest, DungeonOverwriteServesOneShotButItsFieldOfViewStays) {
  TurnHost();
  man.SetDungeonCamParam({1, 2, 4}, {10, 0, 0}, 30.0f);
  man.SetCurCamCtrl(CCamCtrlMan::DUNGEON, true, host, 1);
  harness.StepSeconds(0.65f);
  // (1, 0, 4) in the host's axes is (4, 0, -1) in the world's, raised by 2.
  EXPECT_LT(glm::length(RigPos() - glm::vec3(6, 2, 0)), kEps);
  EXPECT_GT(glm::dot(RigForward(), ForwardOfEuler({10, 90, 0})), 0.9999f);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 30.0f);
  Dungeon().StopStage();
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 45.0f);

  man.SetCurCamCtrl(CCamCtrlMan::DUNGEON, true, host, 1);
  harness.StepSeconds(0.65f);
  EXPECT_LT(glm::length(RigPos() - glm::vec3(5, 1, 1)), kEps);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 30.0f);
}

TEST_F(ScriptedShotCameraTest, DungeonRequestsThatStartNothingAndLeavingMidFlight) {
  int calls = 0;
  man.SetCurCamCtrl(CCamCtrlMan::DUNGEON, true, host, 2, [&] { ++calls; });
  EXPECT_EQ(Dungeon().CurStage(), CDungeonEndCam::NONE);
  EXPECT_EQ(Dungeon().Target(), host);
  harness.StepSeconds(0.7f);
  EXPECT_EQ(calls, 0);

  man.SetCurCamCtrl(CCamCtrlMan::DUNGEON, true, host, 1, [&] { ++calls; });
  harness.StepSeconds(0.2f);
  engine::SceneObject& other = harness.CreateObject("Other");
  Dungeon().SetCameraLocation(&other, 1, [&] { calls += 100; });
  EXPECT_EQ(Dungeon().Target(), &other);
  harness.StepSeconds(0.2f);
  man.SetCurCamCtrl(CCamCtrlMan::GAME, false);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 45.0f);
  const glm::vec3 left = RigPos();
  harness.StepSeconds(0.6f);
  EXPECT_EQ(RigPos(), left);
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 45.0f);
}

class BossCameraTest : public ScriptedShotCameraTest {
 protected:
  void SetUp() override {
    ScriptedShotCameraTest::SetUp();
    boss = &harness.CreateObject("Boss");
    boss->GetTransform().SetPosition({0, 0, 10});
    bone = &harness.CreateObject("CameraBone", &boss->GetTransform());
    bone->GetTransform().SetLocalPosition({1, 4, -2});
    bone->GetTransform().SetLocalEulerAngles({0, 180, 0});
    man.SetCurCamCtrl(CCamCtrlMan::BOSS, true, bone, 1);
  }
  // Where the game camera would stand: back from its look-at point along its view.
  glm::vec3 GameViewDir() const {
    const client::CPlayerFollowCam& game = *man.GetGameCamCtrl();
    return client::GetDirFromPitchAndYaw(game.PitchDegDest(), CBossActionCam::GetYawDeg(host->GetTransform().Forward()));
  }
  glm::vec3 GameViewPos() const {
    return man.GetLookAtPosOfGameModel() - man.GetGameCamCtrl()->DistOffset() * GameViewDir();
  }
  engine::SceneObject* boss = nullptr;
  engine::SceneObject* bone = nullptr;
};

TEST_F(BossCameraTest, RigRidesTheBoneWithANarrowView) {
  EXPECT_EQ(rig->GetTransform().Parent(), &bone->GetTransform());
  EXPECT_LT(glm::length(RigPos() - glm::vec3(1, 4, 8)), kEps);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 27.5f);
  boss->GetTransform().SetPosition({0, 0, 20});
  EXPECT_LT(glm::length(RigPos() - glm::vec3(1, 4, 18)), kEps);
  EXPECT_GT(glm::dot(RigForward(), glm::vec3(0, 0, -1)), 0.9999f);

  man.SetCurCamCtrl(CCamCtrlMan::GAME, false);
  EXPECT_EQ(rig->GetTransform().Parent(), nullptr);
  EXPECT_LT(glm::length(RigPos() - glm::vec3(1, 4, 18)), kEps);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 45.0f);
}

TEST_F(BossCameraTest, ReturnFlightWithOneDurationEndsTogether) {
  int arrivals = 0;
  man.StartBossCamMove([&] { ++arrivals; }, 2.0f);
  EXPECT_EQ(rig->GetTransform().Parent(), nullptr);
  EXPECT_LT(glm::length(RigPos() - glm::vec3(1, 4, 8)), kEps);
  harness.StepSeconds(1.9f);
  EXPECT_EQ(arrivals, 0);
  EXPECT_LT(camera->FieldOfView(), 45.0f);
  EXPECT_LT(glm::dot(RigForward(), GameViewDir()), 0.9999f);
  harness.StepSeconds(0.15f);
  EXPECT_EQ(arrivals, 1);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 45.0f);
  EXPECT_GT(glm::dot(RigForward(), GameViewDir()), 0.9999f);
  EXPECT_LT(glm::length(RigPos() - GameViewPos()), kEps);
  EXPECT_EQ(man.GetCurCamCtrlMode(), CCamCtrlMan::BOSS);
}

TEST_F(BossCameraTest, ReturnFlightWithoutDurationTakesTheConfiguredTimes) {
  int arrivals = 0;
  man.StartBossCamMove([&] { ++arrivals; }, 0.0f);
  harness.StepSeconds(0.55f);  // the view first, after 0.5 s
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 45.0f);
  EXPECT_LT(glm::dot(RigForward(), GameViewDir()), 0.9999f);
  harness.StepSeconds(0.5f);  // the turn after 1 s
  EXPECT_GT(glm::dot(RigForward(), GameViewDir()), 0.9999f);
  EXPECT_GT(glm::length(RigPos() - GameViewPos()), 0.1f);
  EXPECT_EQ(arrivals, 0);
  harness.StepSeconds(0.5f);  // the move after 1.5 s
  EXPECT_LT(glm::length(RigPos() - GameViewPos()), kEps);
  EXPECT_EQ(arrivals, 1);
}

TEST_F(BossCameraTest, ReturnFlightOnlyInTheBossMode) {
  man.SetCurCamCtrl(CCamCtrlMan::LOGIN, true);
  int arrivals = 0;
  const glm::vec3 left = RigPos();
  man.StartBossCamMove([&] { ++arrivals; }, 1.0f);
  harness.StepSeconds(1.1f);
  EXPECT_EQ(arrivals, 0);
  EXPECT_EQ(RigPos(), left);
}

// A dungeon shot that follows the boss shot takes the mode with it: the boss rig lets go of the
// bone and the boss return flight no longer moves the camera the dungeon's end now owns.
TEST_F(BossCameraTest, ADungeonShotEndsTheBossModeAndItsReturnFlight) {
  man.SetDungeonCamParam({0, 2, 3}, {0, 0, 0}, 30.0f);
  EXPECT_EQ(man.CurCamType(), CCamCtrlMan::DUNGEON);
  EXPECT_EQ(man.GetCurCamCtrlMode(), CCamCtrlMan::DUNGEON);
  EXPECT_EQ(rig->GetTransform().Parent(), nullptr) << "the boss controller was disabled";
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 45.0f);
  const glm::vec3 left = RigPos();
  int arrivals = 0;
  man.StartBossCamMove([&] { ++arrivals; }, 1.0f);
  harness.StepSeconds(1.1f);
  EXPECT_EQ(arrivals, 0);
  EXPECT_EQ(RigPos(), left);
  EXPECT_EQ(man.GetCurCamCtrlMode(), CCamCtrlMan::DUNGEON);

  // A second overwrite while the dungeon's end is current does not disable it: its shot flies on.
  man.SetCurCamCtrl(CCamCtrlMan::DUNGEON, true, host, 1);
  ASSERT_EQ(Dungeon().CurStage(), CDungeonEndCam::MOVING_NEAR);
  man.SetDungeonCamParam({0, 2, 3}, {0, 0, 0}, 30.0f);
  EXPECT_EQ(Dungeon().CurStage(), CDungeonEndCam::MOVING_NEAR);
}

// Leaving the boss shot for each mode, on controllers that have not learnt the rig yet. The old
// controller is disabled first (the rig leaves the bone and the view widens back to 45 before the
// new controller notes the view it will restore), the new one is reset before its start (a start
// without a rig does nothing), and the second reset asked by `isReset` is what gives the modes
// without a start their rig. Re-entering the boss mode (onto another parent) runs the same steps on
// the same controller. The close-up mode needs a profession's framing first; its entering and
// leaving are in the close-up camera's tests.
TEST_F(BossCameraTest, ModeSwitchOrderFromTheBossShot) {
  struct Case {
    int mode;
    bool isReset;
    bool learnsRig;
    std::function<bool()> started;
  };
  auto none = [] { return true; };
  const Case cases[] = {
      {CCamCtrlMan::LOGIN, false, false, none},
      {CCamCtrlMan::LOGIN, true, true, none},
      {CCamCtrlMan::GAME, false, false, none},
      {CCamCtrlMan::GAME, true, true, none},
      {CCamCtrlMan::CG, true, false, none},
      {CCamCtrlMan::DUNGEON, false, true, [&] { return Dungeon().CurStage() == CDungeonEndCam::MOVING_NEAR; }},
      {CCamCtrlMan::NPC, false, true,
       [&] { return man.GetNpcCamCtrl()->CurStage() == client::CNpcDialogueCam::MOVING_NEAR; }},
      {CCamCtrlMan::EXTERIOR, false, true,
       [&] { return man.GetExteriorCamCtrl()->CurStage() == client::CUIExteriorCam::MOVING_NEAR; }},
      {CCamCtrlMan::SCENEDIALOG, false, true,
       [&] { return CameraDepthOfField::LastRequest.enable && CameraDepthOfField::LastRequest.distance == 0.01f; }},
      // The swing starts five units behind the host and 3.25 above it.
      {CCamCtrlMan::SKILLACT, false, true, [&] { return glm::length(RigPos() - glm::vec3(0, 3.25f, -5)) < kEps; }},
      {CCamCtrlMan::BOSS, false, true,
       [&] { return rig->GetTransform().Parent() == &host->GetTransform() && camera->FieldOfView() == 27.5f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(CCamCtrlMan::ModeName(c.mode)) + (c.isReset ? " with reset" : " without reset"));
    man.Reset();
    man.SetCurCamCtrl(CCamCtrlMan::BOSS, true, bone, 1);
    ASSERT_EQ(rig->GetTransform().Parent(), &bone->GetTransform());
    ASSERT_FLOAT_EQ(camera->FieldOfView(), 27.5f);

    man.SetCurCamCtrl(c.mode, c.isReset, host, 1);
    EXPECT_EQ(man.CurCamType(), c.mode);
    EXPECT_NE(rig->GetTransform().Parent(), &bone->GetTransform()) << "the boss controller let go of the bone";
    const client::HaldenCamCtrl* current = man.CurCamCtrl();
    EXPECT_EQ(current != nullptr && current->CameraTrans() == &rig->GetTransform(), c.learnsRig);
    EXPECT_TRUE(c.started());

    // Leaving again hands back the view each shot noted when it started.
    man.SetCurCamCtrl(CCamCtrlMan::LOGIN, true);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 45.0f);
    EXPECT_EQ(rig->GetTransform().Parent(), nullptr);
  }
}

TEST_F(BossCameraTest, YawTable) {
  const std::pair<glm::vec3, float> cases[] = {
      {{0, 0, 1}, 0.0f}, {{1, 0, 0}, 90.0f}, {{0, 0, -1}, 180.0f}, {{-1, 0, 0}, 270.0f}, {{1, 7, 1}, 45.0f},
  };
  for (const auto& [dir, yaw] : cases) EXPECT_NEAR(CBossActionCam::GetYawDeg(dir), yaw, 1e-3f);
}

TEST_F(BossCameraTest, DestroyedBossLetsGoOfTheRig) {
  engine::Object::Destroy(boss);
  man.Tick(0.02f);
  EXPECT_EQ(rig->GetTransform().Parent(), nullptr);
  EXPECT_LT(glm::length(RigPos() - glm::vec3(1, 4, 8)), kEps);
  harness.Step();
  EXPECT_EQ(harness.Find("Boss"), nullptr);
  ASSERT_NE(client::Main::Main3DCamera.Get(), nullptr);
  EXPECT_EQ(client::Main::Main3DCamera.Get(), camera);
}

class SkillCameraTest : public ScriptedShotCameraTest {
 protected:
  // A quarter turn around a point 2 ahead of the host, over 1 s, tilted 20 degrees down.
  void StartSwing(float duration = 1.0f) {
    man.SetSkillActInfo(90.0f, 2.0f, duration, 20.0f);
    man.SetCurCamCtrl(CCamCtrlMan::SKILLACT, true, host, 1);
  }
  bool TickAt(double time) {
    now = time;
    return man.GetSkillActCamCtrl()->Tick(0.02f);
  }
};

TEST_F(SkillCameraTest, SwingAlongTheArc) {
  StartSwing();
  // Started 3.25 up and 5 back, its view tilted 20 degrees down.
  EXPECT_LT(glm::length(RigPos() - glm::vec3(0, 3.25f, -5)), kEps);
  EXPECT_NEAR(RigForward().y, -0.34202f, 1e-4f);
  EXPECT_FLOAT_EQ(man.GetSkillActCamCtrl()->TargetDistance(), 7.0f);

  ASSERT_TRUE(TickAt(100.0));
  EXPECT_LT(glm::length(RigPos() - glm::vec3(0, 3.25f, -5)), kEps);
  EXPECT_NEAR(RigForward().y, -0.34202f, 1e-4f);
  ASSERT_TRUE(TickAt(100.5));
  const float half = 7.0f * 0.70710678f;
  EXPECT_LT(glm::length(RigPos() - glm::vec3(-half, 3.25f, 2 - half)), kEps);
  ASSERT_TRUE(TickAt(101.0));
  EXPECT_LT(glm::length(RigPos() - glm::vec3(-7, 3.25f, 2)), kEps);
  // At the end it faces the aiming point.
  EXPECT_GT(glm::dot(RigForward(), glm::normalize(glm::vec3(7, -3.25f, 0))), 0.9999f);
  EXPECT_FALSE(TickAt(101.1));
  EXPECT_LT(glm::length(RigPos() - glm::vec3(-7, 3.25f, 2)), kEps);

  // The next skill swings again from its own start.
  now = 200.0;
  StartSwing();
  ASSERT_TRUE(TickAt(200.5));
  const float half2 = 7.0f * 0.70710678f;
  EXPECT_LT(glm::length(RigPos() - glm::vec3(-half2, 3.25f, 2 - half2)), kEps);
}

TEST_F(SkillCameraTest, LateStartBeginsPartWayAndNoDurationIsOver) {
  man.SetSkillActInfo(90.0f, 2.0f, 1.0f, 0.0f);
  now = 100.5;
  man.SetCurCamCtrl(CCamCtrlMan::SKILLACT, true, host, 1);
  ASSERT_TRUE(TickAt(100.5));
  const float half = 7.0f * 0.70710678f;
  EXPECT_LT(glm::length(RigPos() - glm::vec3(-half, 3.25f, 2 - half)), kEps);

  StartSwing(0.0f);
  const glm::vec3 start = RigPos();
  EXPECT_FALSE(TickAt(100.5));
  EXPECT_EQ(RigPos(), start);
  EXPECT_FALSE(glm::any(glm::isnan(RigForward())));
}

}  // namespace
