/*
 * Checks the camera angle helpers and how CCamCtrlMan picks, feeds and rebuilds its controllers. A
 * mode request goes to the manager, which records the mode, selects the controller and, when asked
 * to reset, gives it the camera rig. Tick then lets the current controller move that rig and
 * refreshes the cached camera directions. The tests look at the rig, the manager's two views of
 * the mode and the follow camera's own values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CameraFixture.h"
#include "camera/HaldenCamCtrl.h"

using client::CCamCtrlMan;

namespace {

TEST(CameraAngles, ClipAndHeadingTable) {
  struct Case {
    const char* what;
    float got;
    float want;
  };
  // Yaw is brought to one turn with 360 in place of 0, and a small overshoot is left alone: 360.05
  // stays while 370 becomes 10, and -630 + 720 gives 90. Differences land above -180 and up to
  // 180, so 190 - 360 gives -170. Pitch is clamped to -80..50 instead of wrapped. Headings run
  // from +z towards +x and ignore height; a vertical vector has no heading and answers 90.
  const Case cases[] = {
      {"yaw 0 wraps", client::ClipYawDegree(0.0f), 360.0f},
      {"yaw just above a turn stays", client::ClipYawDegree(360.05f), 360.05f},
      {"yaw two turns below", client::ClipYawDegree(-630.0f), 90.0f},
      {"yaw above a turn", client::ClipYawDegree(370.0f), 10.0f},
      {"diff 190", client::ClipDegreeDiff(190.0f), -170.0f},
      {"diff -190", client::ClipDegreeDiff(-190.0f), 170.0f},
      {"diff 180 stays", client::ClipDegreeDiff(180.0f), 180.0f},
      {"pitch below", client::ClipPitchDegree(-90.0f), -80.0f},
      {"pitch above", client::ClipPitchDegree(60.0f), 50.0f},
      {"pitch inside", client::ClipPitchDegree(-14.25f), -14.25f},
      {"heading +z", client::HeadingDegree({0, 0, 1}), 0.0f},
      {"heading +x", client::HeadingDegree({1, 0, 0}), 90.0f},
      {"heading -z", client::HeadingDegree({0, 0, -1}), 180.0f},
      {"heading -x", client::HeadingDegree({-1, 0, 0}), 270.0f},
      {"heading ignores height", client::HeadingDegree({1, 5, 1}), 45.0f},
      {"heading of a vertical vector", client::HeadingDegree({0, 1, 0}), 90.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-3f) << c.what;
  // A positive pitch points upwards: y is sin 30 = 0.5, and the remaining cos 30 = 0.866 lies
  // wholly along +x at yaw 90.
  const glm::vec3 dir = client::GetDirFromPitchAndYaw(30.0f, 90.0f);
  EXPECT_NEAR(dir.x, std::cos(glm::radians(30.0f)), 1e-5f);
  EXPECT_NEAR(dir.y, 0.5f, 1e-5f);
  EXPECT_NEAR(dir.z, 0.0f, 1e-5f);
}

class CameraManagerTest : public cameratest::CameraFixture {
 protected:
  // Bound anew for each test, since a fixture object is built per test and TearDown clears the
  // instance of the one before.
  CCamCtrlMan& man = CCamCtrlMan::Instance();
};

TEST_F(CameraManagerTest, ModeSwitchTable) {
  EnterWorld();
  // The two values differ where a mode has no controller: the manager remembers the requested mode
  // but reports INVALID as the controller's.
  struct Case {
    int mode;
    CCamCtrlMan::CAM_CTRL_MODE answer;
  };
  // Every mode but the cut-scene has a controller of its own.
  const Case cases[] = {
      {CCamCtrlMan::LOGIN, CCamCtrlMan::LOGIN},       {CCamCtrlMan::GAME, CCamCtrlMan::GAME},
      {CCamCtrlMan::CG, CCamCtrlMan::INVALID},        {CCamCtrlMan::INVALID, CCamCtrlMan::INVALID},
      {CCamCtrlMan::NPC, CCamCtrlMan::NPC},           {CCamCtrlMan::DUNGEON, CCamCtrlMan::DUNGEON},
      {CCamCtrlMan::EXTERIOR, CCamCtrlMan::EXTERIOR}, {CCamCtrlMan::NEAR, CCamCtrlMan::NEAR},
      {CCamCtrlMan::BOSS, CCamCtrlMan::BOSS},         {CCamCtrlMan::SKILLACT, CCamCtrlMan::SKILLACT},
      {CCamCtrlMan::SCENEDIALOG, CCamCtrlMan::SCENEDIALOG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CCamCtrlMan::ModeName(c.mode));
    // Each row starts from LOGIN, so the result does not depend on the row before it.
    man.SetCurCamCtrl(CCamCtrlMan::LOGIN, true);
    harness.ClearLog();
    man.SetCurCamCtrl(c.mode, true);
    EXPECT_EQ(man.GetCurCamCtrlMode(), c.answer);
    EXPECT_EQ(man.CurCamType(), c.mode);
    // Null for the modes without a controller; the others must have taken over the rig, because
    // the switch asked for a reset.
    if (man.CurCamCtrl() != nullptr) {
      EXPECT_EQ(man.CurCamCtrl()->CameraTrans(), &rig->GetTransform());
    }
  }
}

TEST_F(CameraManagerTest, UnknownModeChangesNothing) {
  EnterWorld();
  man.SetCurCamCtrl(CCamCtrlMan::GAME, true);
  // INVALID is not among these: it is a known mode that can be requested, as the table above
  // shows, while an unknown number leaves both mode values as they were and is logged.
  for (const int bad : {-1, 11, 42}) {
    harness.ClearLog();
    man.SetCurCamCtrl(bad, true);
    EXPECT_EQ(man.GetCurCamCtrlMode(), CCamCtrlMan::GAME);
    EXPECT_EQ(man.CurCamType(), CCamCtrlMan::GAME);
    EXPECT_TRUE(harness.LogContains("unknown camera mode " + std::to_string(bad)));
  }
  // The follow camera is still the one that ticks: it places the rig behind the host.
  man.Tick(0.02f);
  // The rig starts at the origin, so a distance above 1 shows that the follow camera has moved it.
  EXPECT_GT(glm::length(rig->GetTransform().Position()), 1.0f);
}

TEST_F(CameraManagerTest, GameEntryResetsLockArbitrationAndLearnsTheRigOnlyWithReset) {
  EnterWorld();
  client::CPlayerFollowCam* follow = man.GetGameCamCtrl();
  EXPECT_EQ(follow->CamLockPriority(), -1);
  // Without the reset flag the entry still sets the lock priority to 10, but the controller gets
  // no rig, so the Tick below leaves the rig at the origin.
  man.SetCurCamCtrl(CCamCtrlMan::GAME, false);
  EXPECT_EQ(follow->CamLockPriority(), 10);
  EXPECT_EQ(follow->CameraTrans(), nullptr);
  man.Tick(0.02f);
  EXPECT_EQ(rig->GetTransform().Position(), glm::vec3(0.0f));
  // The 20 passed here must not outlast the next entry to GAME, which brings the priority back to
  // 10.
  follow->SetCamParams(true, 20);
  man.SetCurCamCtrl(CCamCtrlMan::GAME, true);
  EXPECT_EQ(follow->CamLockPriority(), 10);
  EXPECT_EQ(follow->CameraTrans(), &rig->GetTransform());
}

TEST_F(CameraManagerTest, ResetGivesFreshControllersAndNoneCurrent) {
  EnterWorld();
  man.SetCurCamCtrl(CCamCtrlMan::GAME, true);
  client::CPlayerFollowCam* before = man.GetGameCamCtrl();
  const client::CNpcSceneDialogCam* sceneDialog = man.GetSceneDialogCamCtrl();
  // Moves the offset away from its starting 6, so that finding 6 after Reset proves the follow
  // camera is a new one.
  before->SetDestDistOffset(9.0f, true);
  man.Reset();
  EXPECT_EQ(man.GetSceneDialogCamCtrl(), sceneDialog) << "the staged scene's dialogue outlives the rebuild";
  EXPECT_EQ(man.GetCurCamCtrlMode(), CCamCtrlMan::INVALID);
  // Reset drops the current controller but keeps the last requested mode.
  EXPECT_EQ(man.CurCamType(), CCamCtrlMan::GAME);
  EXPECT_FLOAT_EQ(man.GetGameCamCtrl()->DistOffset(), 6.0f);
}

TEST_F(CameraManagerTest, CachedDirectionsFollowTheCameraAndKeepTheirLastValues) {
  // With no camera known yet, the cached directions are +z and +x.
  EXPECT_EQ(man.MainCameraDir(), glm::vec3(0, 0, 1));
  EXPECT_EQ(man.MainCameraRight(), glm::vec3(1, 0, 0));
  EnterWorld();
  // A yaw of 90 turns forward from +z to +x and right from +x to -z.
  rig->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  man.Tick(0.02f);
  EXPECT_NEAR(man.MainCameraDir().x, 1.0f, 1e-5f);
  EXPECT_NEAR(man.MainCameraRight().z, -1.0f, 1e-5f);
  // Losing the camera clears MainCamera at the next Tick, while the directions keep their last
  // values for callers that still read them.
  client::Main::Main3DCamera = nullptr;
  man.Tick(0.02f);
  EXPECT_EQ(man.MainCamera(), nullptr);
  EXPECT_NEAR(man.MainCameraDir().x, 1.0f, 1e-5f);
}

TEST_F(CameraManagerTest, ManualAdjustReachesOnlyTheCurrentController) {
  EnterWorld();
  client::CPlayerFollowCam* follow = man.GetGameCamCtrl();
  const float yaw = follow->YawDeg();
  man.SetCurCamCtrl(CCamCtrlMan::LOGIN, true);
  man.ManualAdjustCamera(CCamCtrlMan::YAW, 10.0f);
  EXPECT_FLOAT_EQ(follow->YawDeg(), yaw);
  man.SetCurCamCtrl(CCamCtrlMan::GAME, true);
  man.ManualAdjustCamera(CCamCtrlMan::YAW, 10.0f);
  EXPECT_FLOAT_EQ(follow->YawDeg(), yaw + 10.0f);
  man.ManualAdjustCamera(CCamCtrlMan::PITCH, 5.0f);
  EXPECT_FLOAT_EQ(follow->PitchDeg(), -19.25f);
  man.ManualAdjustCamera(CCamCtrlMan::DISTANCE, 2.0f);
  // The starting 6 plus 2.
  EXPECT_FLOAT_EQ(follow->DistOffset(), 8.0f);
  // 7 is no adjustment kind, so the offset stays at 8.
  man.ManualAdjustCamera(7, 2.0f);
  EXPECT_FLOAT_EQ(follow->DistOffset(), 8.0f);
}

}  // namespace
