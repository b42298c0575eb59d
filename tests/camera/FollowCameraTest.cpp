/*
 * Drives the in-game follow camera frame by frame and checks mode locks, zoom, stretching,
 * turning, collisions and the ground rules. The tests set up host, colliders or script hooks, call
 * the manager, tick it and read the result from the follow controller or the rig. The controller
 * holds a wanted distance and the rig shows the distance reached; collision tests compare the two.
 * Stretching runs on the fixture's clock, so that test advances the clock along with each tick.
 * The script hooks are static functions on the controller, replaced by lambdas that count calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "CameraFixture.h"
#include "world/CEnvTransparentEffectMan.h"

using client::CameraTraceResult;
using client::CCamCtrlMan;
using client::CPlayerFollowCam;

namespace {

class FollowCameraTest : public cameratest::CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    EnterWorld();
    man.SetCurCamCtrl(CCamCtrlMan::GAME, true);
    follow = man.GetGameCamCtrl();
    // A fixed look-at height, so the look-at point rests once the host stands still.
    follow->SetHeightOffsetInterval(1.25f, 1.25f, true);
  }
  // The distance the rig really has after collisions; DistOffset can stay at the wanted value
  // while this one shrinks.
  float CameraDistance() const { return glm::length(rig->GetTransform().Position() - follow->CurLookAtPos()); }

  CCamCtrlMan& man = CCamCtrlMan::Instance();
  CPlayerFollowCam* follow = nullptr;
};

// A lock keeps the present mode and stores later requests as the destination mode. Releasing at
// the lock's own priority, 20, applies the stored FIX25D and drops the priority to 10.
TEST_F(FollowCameraTest, LockArbitrationSequences) {
  EXPECT_EQ(follow->CamCtrlMode(), CPlayerFollowCam::FOLLOW);
  follow->SetCamParams(true, 20);
  follow->SetCameraCtrlMode(CPlayerFollowCam::FIX25D, false, false, false, false);
  EXPECT_EQ(follow->DestCamCtrlMode(), CPlayerFollowCam::FIX25D);
  EXPECT_EQ(follow->CamCtrlMode(), CPlayerFollowCam::FOLLOW);
  EXPECT_EQ(follow->CamLockPriority(), 20);
  follow->SetCamParams(false, 20);
  EXPECT_EQ(follow->CamCtrlMode(), CPlayerFollowCam::FIX25D);
  EXPECT_EQ(follow->CamLockPriority(), 10);
  // Below the priority in force a request is only recorded.
  follow->SetCamParams(true, 30);
  follow->SetCameraCtrlMode(CPlayerFollowCam::FIX3D, false, false, false, false);
  // A release at 5 cannot undo the lock at 30, so the FIX3D request stays pending.
  follow->SetCamParams(false, 5);
  EXPECT_EQ(follow->CamCtrlMode(), CPlayerFollowCam::FIX25D);
  EXPECT_EQ(follow->CamLockPriority(), 30);
}

TEST_F(FollowCameraTest, HeightOffsetInterpolatesOverTheConfiguredLimits) {
  follow->SetHeightOffsetInterval(1.2f, 1.6f, true);
  EXPECT_FLOAT_EQ(follow->GetHeightOffsetByDistOffset(2.0f), 1.2f);
  EXPECT_FLOAT_EQ(follow->GetHeightOffsetByDistOffset(3.0f), 1.2f);
  // The distance limits are 3 and 20, so 6 lies 3/17 of the way along: 1.2 + 0.4 * 3/17 is about
  // 1.27. Distances outside the limits take the nearer end's height.
  EXPECT_FLOAT_EQ(follow->GetHeightOffsetByDistOffset(6.0f), 1.2f + 0.4f * 3.0f / 17.0f);
  EXPECT_FLOAT_EQ(follow->GetHeightOffsetByDistOffset(25.0f), 1.6f);
  // Setting the interval with true moves the current height at once, for the present distance of
  // 6.
  EXPECT_FLOAT_EQ(follow->CurHeightOffset(), 1.2f + 0.4f * 3.0f / 17.0f);

  client::PlayerFollowCameraConfig equalLimits;
  // With equal limits the span is zero and the fraction would divide by it; the lower height is
  // the answer.
  equalLimits.CamMaxOffsetDist = equalLimits.CamMinOffsetDist;
  CCamCtrlMan::SetFollowConfig(&equalLimits);
  EXPECT_FLOAT_EQ(follow->GetHeightOffsetByDistOffset(6.0f), 1.2f);
  // The config is a local variable, so the pointer is withdrawn before it goes out of scope.
  CCamCtrlMan::SetFollowConfig(nullptr);
}

TEST_F(FollowCameraTest, ZoomPastTheNearestDistanceAsksForTheCloseUpCamera) {
  int calls = 0;
  bool globalExists = true;
  // Stands in for the script lookup: an empty function means the global does not exist.
  CPlayerFollowCam::FindLuaGlobal = [&](const char* name) -> std::function<void()> {
    if (std::string_view(name) != "TryEnterNearCam" || !globalExists) return {};
    return [&] { ++calls; };
  };
  follow->SetDestDistOffset(3.1f, true);
  // 3.1 - 0.2 = 2.9 is just past the nearest distance 3 and only clamps. The next drag, 3.0 - 0.25
  // = 2.75, asks for the close-up; the distance itself stays at 3 either way.
  man.ManualAdjustCamera(CCamCtrlMan::DISTANCE, -0.2f);
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(follow->DistOffset(), 3.0f);
  man.ManualAdjustCamera(CCamCtrlMan::DISTANCE, -0.25f);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(follow->DistOffset(), 3.0f);

  // A pinch that already zoomed in this touch only clamps.
  CPlayerFollowCam::IsMultiDragingStarted = [] { return true; };
  man.ManualAdjustCamera(CCamCtrlMan::DISTANCE, -1.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(FollowCameraTest, MissingNearCameraGlobalFallsThroughToAClamp) {
  int lookups = 0;
  CPlayerFollowCam::FindLuaGlobal = [&](const char*) -> std::function<void()> {
    ++lookups;
    return {};
  };
  follow->SetDestDistOffset(4.0f, true);
  // The lookup is tried once for 4 - 2 = 2. As it finds nothing, the zoom ends at 3, with current
  // and wanted distance alike.
  man.ManualAdjustCamera(CCamCtrlMan::DISTANCE, -2.0f);
  EXPECT_EQ(lookups, 1);
  EXPECT_FLOAT_EQ(follow->DistOffset(), 3.0f);
  EXPECT_FLOAT_EQ(follow->DistOffsetDest(), 3.0f);
}

TEST_F(FollowCameraTest, StretchHalvesHoldsAndReturnsOnTheGameClock) {
  // 50 percent of the distance 6 is 3, reached in 0.5 s, held for 1.0 s and given back in 0.5 s.
  follow->SetStretchingParams(50.0f, 0.5f, 1.0f, 0.5f);
  const float dt = 0.1f;
  for (int i = 0; i < 5; ++i) {
    now += dt;
    man.Tick(dt);
  }
  // A linear stretch covers 0.6 per frame here, so the tolerance allows for being one frame short.
  EXPECT_NEAR(follow->DistOffset(), 3.0f, 0.61f);
  // Now 1.4 s in, still inside the hold, which ends at 1.5 s.
  for (int i = 0; i < 9; ++i) {
    now += dt;
    man.Tick(dt);
  }
  EXPECT_FLOAT_EQ(follow->DistOffset(), 3.0f);
  EXPECT_TRUE(follow->IsStretching());
  // At 1.9 s the return has 0.1 s left; a linear one would stand near 5.4.
  for (int i = 0; i < 5; ++i) {
    now += dt;
    man.Tick(dt);
  }
  EXPECT_GT(follow->DistOffset(), 5.0f);
  // The clock jumps a full second while the tick is still 0.1. The stretch ends, so its phase is
  // read from the clock and not summed from tick lengths.
  now += 1.0;
  man.Tick(dt);
  EXPECT_FALSE(follow->IsStretching());
  EXPECT_FLOAT_EQ(follow->DistOffset(), 6.0f);
}

TEST_F(FollowCameraTest, FollowYawSpeedScalesWithTheHostSpeedRatio) {
  client::HostPlayerQueries::HasBehavior = [](const engine::SceneObject&, int kind) {
    return kind == client::HostPlayerQueries::Move;
  };
  float hostSpeed = 0.0f;
  client::HostPlayerQueries::GetHostPlayerMoveSpeed = [&](const engine::SceneObject&) { return hostSpeed; };
  // Host turned to face +x: the camera wants yaw 90, a quarter turn from 180, where a = 1.
  host->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  // Measures one 0.1 s turn from the starting yaw. The manager is reset each time so that an
  // earlier turn does not count, and the controller is fetched again afterwards instead of using
  // the fixture's pointer.
  auto turnedIn = [&](float speed, float proDefault) {
    man.Reset();
    man.SetCurCamCtrl(CCamCtrlMan::GAME, true);
    hostSpeed = speed;
    man.CurProDefaultSpeed = proDefault;
    CPlayerFollowCam* fresh = man.GetGameCamCtrl();
    const float before = fresh->YawDeg();
    man.Tick(0.1f);
    return before - fresh->YawDeg();
  };
  // 6 degrees in 0.1 s is the plain speed. A host at 8 against a default of 4 doubles it to 12; a
  // default of 0 gives no usable ratio, so the plain speed stays.
  EXPECT_NEAR(turnedIn(0.0f, 0.0f), 6.0f, 1e-3f);
  EXPECT_NEAR(turnedIn(8.0f, 4.0f), 12.0f, 1e-3f);
  EXPECT_NEAR(turnedIn(8.0f, 0.0f), 6.0f, 1e-3f);
}

TEST_F(FollowCameraTest, WallPullsTheCameraInAndFreeWayRestoresTheDistance) {
  // Default yaw 180 looks along -z, so the camera stands on the +z side of the host.
  man.Tick(0.02f);
  ASSERT_EQ(follow->CamTraceResult(), CameraTraceResult::NoHit);
  engine::BoxCollider& wall = Box("Wall", {0, 1.25f, 3.0f}, {10, 10, 0.2f}, "Buildings");
  // The wall's near face is at z = 2.9, so the camera must settle between 2.5 and 3 while the
  // wanted distance remains 6.
  for (int i = 0; i < 3; ++i) man.Tick(0.02f);
  EXPECT_EQ(follow->CamTraceResult(), CameraTraceResult::HitCameraCollision);
  EXPECT_LT(CameraDistance(), 3.0f);
  EXPECT_GT(CameraDistance(), 2.5f);
  EXPECT_FLOAT_EQ(follow->DistOffset(), 6.0f);

  // The near face is now 0.2 away, but the camera keeps its minimum of 0.5.
  wall.GetTransform().SetPosition({0, 1.25f, 0.3f});
  engine::Physics::SyncTransforms();
  man.Tick(0.02f);
  EXPECT_NEAR(CameraDistance(), 0.5f, 1e-3f);

  wall.GetSceneObject().SetActive(false);
  engine::Physics::SyncTransforms();
  // With the way free the whole distance returns in one tick, through the quick recovery and not
  // by easing out.
  man.Tick(0.02f);
  EXPECT_EQ(follow->CamTraceResult(), CameraTraceResult::NoHit);
  EXPECT_TRUE(follow->IsQuickRecoverDist());
  EXPECT_NEAR(CameraDistance(), 6.0f, 1e-3f);
}

TEST_F(FollowCameraTest, TerrainHitVeryCloseHidesTheHostAndAScaledHostIsLeftAlone) {
  // A short wanted distance keeps the ground rule from lifting the camera out of the sliver.
  follow->SetDestDistOffset(0.2f, true);
  man.Tick(0.02f);
  const glm::vec3 look = follow->CurLookAtPos();
  // The camera direction points from camera to host, so its negative is the way the collision cast
  // travels.
  const glm::vec3 back = -follow->GetCamDir();
  // Its near face 0.15 behind the look-at point: the 0.1 sphere touches it after 0.05.
  Box("Sliver", look + back * 0.25f, {10, 10, 0.2f}, "Terrain");
  // Terrain may bring the camera closer than the 0.5 kept for other colliders: here it ends at
  // 0.1, near enough to hide the model by scaling it to zero.
  man.Tick(0.02f);
  EXPECT_EQ(follow->CamTraceResult(), CameraTraceResult::HitTerrain);
  EXPECT_NEAR(CameraDistance(), 0.1f, 2e-3f);
  EXPECT_EQ(model->GetTransform().LocalScale(), glm::vec3(0.0f));

  // The camera hides and shows a model by switching its scale between zero and one. Any other
  // scale belongs to someone else and must survive the tick.
  model->GetTransform().SetLocalScale(glm::vec3(2.0f));
  man.Tick(0.02f);
  EXPECT_EQ(model->GetTransform().LocalScale(), glm::vec3(2.0f));
}

TEST_F(FollowCameraTest, GroundRules) {
  // Level view: the camera stands 6 back at the look-at height 1.25.
  man.ManualAdjustCamera(CCamCtrlMan::PITCH, -14.25f);
  // The top is at 1.0, so the usual clearance of 0.6 would ask for a height of 1.6.
  Box("Ground", {0, 0.5f, 6.0f}, {4, 1.0f, 4}, "Terrain");
  man.Tick(0.02f);
  // Lifting to 1.6 would put it farther than the wanted distance: the first rule leaves it.
  EXPECT_NEAR(rig->GetTransform().Position().y, 1.25f, 1e-3f);
  // Ground under the look-at point lifts it to that ground's clearance.
  Box("Floor", {0, 0.6f, 0.0f}, {2, 1.0f, 2}, "Terrain");
  // The floor's top is 1.1, giving 1.7. This lift applies although it puts the camera slightly
  // beyond 6. Both boxes stay below the line of sight, so no collision is reported.
  man.Tick(0.02f);
  EXPECT_NEAR(rig->GetTransform().Position().y, 1.1f + 0.6f, 1e-3f);
  EXPECT_EQ(follow->CamTraceResult(), CameraTraceResult::NoHit);
}

TEST_F(FollowCameraTest, SeeThroughIsAskedOnlyWhenTheSegmentChanges) {
  auto& seeThrough = client::CEnvTransparentEffectMan::Instance();
  // The effect manager is a singleton whose count may not start at zero, so the test compares
  // differences.
  const std::size_t before = seeThrough.RayCount();
  man.Tick(0.02f);
  const std::size_t first = seeThrough.RayCount();
  EXPECT_EQ(first, before + 1);
  man.Tick(0.02f);
  man.Tick(0.02f);
  EXPECT_EQ(seeThrough.RayCount(), first);
  // Moving the host moves both ends of the camera-to-host segment, which calls for exactly one new
  // ray.
  host->GetTransform().SetPosition({1, 0, 0});
  man.Tick(0.02f);
  EXPECT_EQ(seeThrough.RayCount(), first + 1);
  EXPECT_NEAR(seeThrough.LastRayStart().x, 1.0f, 1e-4f);
}

TEST_F(FollowCameraTest, PortalTransferFreezesTheCameraAndShowsTheHost) {
  man.Tick(0.02f);
  const glm::vec3 placed = rig->GetTransform().Position();
  // The model starts hidden to show that the transfer makes it visible again even though the
  // camera itself no longer moves.
  model->GetTransform().SetLocalScale(glm::vec3(0.0f));
  man.IsTransToPortal = true;
  host->GetTransform().SetPosition({5, 0, 5});
  man.Tick(0.02f);
  EXPECT_EQ(rig->GetTransform().Position(), placed);
  EXPECT_EQ(model->GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(FollowCameraTest, SmallYawDragKeepsATargetLockAndLargeOneReleasesIt) {
  engine::SceneObject& target = harness.CreateObject("Target");
  target.GetTransform().SetPosition({0, 0, -4});
  int quits = 0;
  CPlayerFollowCam::FindLuaGlobal = [&](const char* name) -> std::function<void()> {
    if (std::string_view(name) == "QuitCameraLockState") return [&] { ++quits; };
    return {};
  };
  follow->SetCamFightLockState(true, &target);
  ASSERT_TRUE(follow->IsFightLock);
  const float yaw = follow->YawDeg();
  // A drag of 1.4 is swallowed: neither lock nor yaw changes, and it is not saved up, since the
  // next drag ends at exactly yaw + 3.
  man.ManualAdjustCamera(CCamCtrlMan::YAW, 1.4f);
  EXPECT_TRUE(follow->IsFightLock);
  EXPECT_FLOAT_EQ(follow->YawDeg(), yaw);
  // Past the threshold the lock is released, the scripts are told once, and the same drag already
  // turns the camera.
  man.ManualAdjustCamera(CCamCtrlMan::YAW, 3.0f);
  EXPECT_FALSE(follow->IsFightLock);
  EXPECT_EQ(quits, 1);
  EXPECT_FLOAT_EQ(follow->YawDeg(), yaw + 3.0f);

  // FIX3D does not accept a target lock, even when a valid target is given.
  follow->SetCameraCtrlMode(CPlayerFollowCam::FIX3D, false, false, false, false);
  follow->SetCamFightLockState(true, &target);
  EXPECT_FALSE(follow->IsFightLock);
}

TEST_F(FollowCameraTest, SkillRecoveryTurnsTowardThePointAndIgnoresTheHostsOwnSpot) {
  // The host stands at the origin, so this point gives no direction to turn to. The point (5, 0)
  // lies along +x, which is yaw 90.
  follow->RecoverCameraBySkill(0.0f, 0.0f);
  EXPECT_FALSE(follow->IsSkillRecover());
  follow->RecoverCameraBySkill(5.0f, 0.0f);
  EXPECT_TRUE(follow->IsSkillRecover());
  EXPECT_FLOAT_EQ(follow->YawDegDest(), 90.0f);
  // The count bounds the wait to 5 s of ticks, so a recovery that never ends fails the test and
  // does not hang it.
  for (int i = 0; i < 100 && follow->IsSkillRecover(); ++i) man.Tick(0.05f);
  EXPECT_FALSE(follow->IsSkillRecover());
  EXPECT_NEAR(follow->YawDeg(), 90.0f, 1e-3f);
}

}  // namespace
