// The appearance screens' camera on the fixed clock: the framing its parameters give, the orbit's
// bounds and collisions, the hidden model, leaving mid-flight and the debug fields.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "CameraFixture.h"
#include "engine/ui/InputField.h"

using client::CameraTraceResult;
using client::CCamCtrlMan;
using client::CUIExteriorCam;

namespace {

// Tolerance in world units for comparing positions and distances that the camera reaches through
// trigonometry or sphere casts.
constexpr float kEps = 1e-3f;

// Each test starts in the world in GAME mode, so Enter is a real mode switch. The manager
// reference is bound when the fixture is constructed, before SetUp runs.
class ExteriorCameraTest : public cameratest::CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    EnterWorld();
    man.SetCurCamCtrl(CCamCtrlMan::GAME, true);
  }
  CUIExteriorCam& Ext() { return *man.GetExteriorCamCtrl(); }
  // The 1 asks for the fly-in towards the host; the flight back is asked for with 2 through
  // SetCameraLocation. The callback is handed over by move and reports the arrival.
  void Enter(client::CameraMoveCallback callback = {}) {
    man.SetCurCamCtrl(CCamCtrlMan::EXTERIOR, true, nullptr, 1, std::move(callback));
  }
  // One step of 0.65 s outlasts the flight. A failed ASSERT returns from this helper only, so the
  // calling test would still go on.
  void EnterAndArrive() {
    Enter();
    harness.StepSeconds(0.65f);
    ASSERT_EQ(Ext().CurStage(), CUIExteriorCam::LOOKING_AT);
  }
  glm::vec3 RigPos() const { return rig->GetTransform().Position(); }
  // Measured from the rig to the look-at point, so it shows where collisions really put the
  // camera, whereas DistOffset reports the controller's own figure.
  float CameraDistance() const { return glm::length(RigPos() - man.GetExteriorCamCtrl()->CurTargetPos()); }

  CCamCtrlMan& man = CCamCtrlMan::Instance();
};

// The expected point follows from yaw 300, pitch 5, distance 3 and height 1.25. The offset is 3 *
// (sin yaw * cos pitch, sin pitch, cos yaw * cos pitch), about (-2.588, 0.261, 1.494), added to
// the look-at point (0, 1.25, 0).
TEST_F(ExteriorCameraTest, DefaultParamsFrameTheHostFromItsLeftAndAbove) {
  int arrivals = 0;
  Enter([&] { ++arrivals; });
  EXPECT_EQ(Ext().CurStage(), CUIExteriorCam::MOVING_NEAR);
  harness.StepSeconds(0.3f);
  EXPECT_EQ(arrivals, 0);
  const float yaw = Ext().YawDeg();
  man.ManualAdjustCamera(CCamCtrlMan::YAW, 10.0f);  // refused during the flight
  EXPECT_FLOAT_EQ(Ext().YawDeg(), yaw);
  // 0.3 + 0.35 = 0.65 s passes the end of the flight, and the callback has then run exactly once.
  harness.StepSeconds(0.35f);
  EXPECT_EQ(arrivals, 1);

  const glm::vec3 look(0, 1.25f, 0);
  const float c = std::cos(glm::radians(5.0f));
  const glm::vec3 expected = look + 3.0f * glm::vec3(-0.8660254f * c, std::sin(glm::radians(5.0f)), 0.5f * c);
  EXPECT_LT(glm::length(RigPos() - expected), kEps);
  EXPECT_GT(glm::dot(rig->GetTransform().Forward(), glm::normalize(look - expected)), 0.9999f);
  EXPECT_NEAR(Ext().CurHeightOffset(), 1.25f, 1e-5f);
  // The flight placed the rig until now; this tick lets the orbit place it. The same pose must
  // come out, or the view would jump on arrival.
  man.Tick(0.02f);
  EXPECT_LT(glm::length(RigPos() - expected), kEps);
  EXPECT_GT(glm::dot(rig->GetTransform().Forward(), glm::normalize(look - expected)), 0.9999f);
}

TEST_F(ExteriorCameraTest, PinchAndPitchStayInsideTheirBounds) {
  EnterAndArrive();
  // The last argument is the nearest distance a pinch may reach, which is why the next clamp stops
  // at 2.
  man.SetExteriorCamParams(300, 5, 3, 1.25f, 2.0f);  // re-flies at once in this mode
  EXPECT_EQ(Ext().CurStage(), CUIExteriorCam::MOVING_NEAR);
  harness.StepSeconds(0.65f);
  man.ManualAdjustCamera(CCamCtrlMan::DISTANCE, -100.0f);
  EXPECT_FLOAT_EQ(Ext().DistOffset(), 2.0f);
  man.ManualAdjustCamera(CCamCtrlMan::DISTANCE, 100.0f);
  EXPECT_FLOAT_EQ(Ext().DistOffset(), 12.0f);
  // A pitch drag is subtracted: from 5, a drag of -100 heads for 105 and stops at 30, and a drag
  // of +100 then heads for -70 and stops at -50.
  man.ManualAdjustCamera(CCamCtrlMan::PITCH, -100.0f);
  EXPECT_FLOAT_EQ(Ext().PitchDeg(), 30.0f);
  man.ManualAdjustCamera(CCamCtrlMan::PITCH, 100.0f);
  EXPECT_FLOAT_EQ(Ext().PitchDeg(), -50.0f);
  // The clamped distance must also reach the rig, not just the stored value.
  man.Tick(0.02f);
  EXPECT_NEAR(CameraDistance(), 12.0f, kEps);
}

// Terrain rewrites the wanted distance, while another collider moves only the rig. Both give way
// in a single tick once the obstacle is gone.
TEST_F(ExteriorCameraTest, TerrainShortensTheWantedDistanceWhileOtherCollisionHoldsIt) {
  // Straight behind the host at its look-at height: the camera stands at (0, 1.25, -3).
  man.SetExteriorCamParams(180, 0, 3, 1.25f, 1.0f);
  EnterAndArrive();
  man.Tick(0.02f);
  ASSERT_LT(glm::length(RigPos() - glm::vec3(0, 1.25f, -3)), kEps);

  // The hill spans y 1.0 to 1.5 and its near face is at z = -1.9. A sphere of radius 0.02 cast
  // from the look-at point therefore travels 1.9 - 0.02 = 1.88.
  engine::BoxCollider& hill = Box("Hill", {0, 1.25f, -2}, {10, 0.5f, 0.2f}, "Terrain");
  man.Tick(0.02f);
  EXPECT_EQ(Ext().CamTraceResult(), CameraTraceResult::HitTerrain);
  // At the hill's face; the wanted distance is how far the 0.02 sphere travelled.
  EXPECT_NEAR(RigPos().z, -1.9f, kEps);
  EXPECT_NEAR(Ext().DistOffsetDest(), 1.88f, kEps);
  EXPECT_NEAR(RigPos().y, 1.5f + 0.6f, 5e-3f);  // the ground rule lifts it over the hill
  hill.GetSceneObject().SetActive(false);
  // Colliders were changed outside a physics step, so the change is pushed to the physics scene
  // before the next tick casts against it.
  engine::Physics::SyncTransforms();
  man.Tick(0.02f);
  EXPECT_EQ(Ext().CamTraceResult(), CameraTraceResult::NoHit);
  EXPECT_FLOAT_EQ(Ext().DistOffset(), 3.0f);
  EXPECT_LT(glm::length(RigPos() - glm::vec3(0, 1.25f, -3)), kEps);

  // Same near face as the hill, but on another layer: the rig stops at -1.9 again while the wanted
  // distance stays 3. At 10 units high it also leaves the ground rule no top within reach.
  engine::BoxCollider& wall = Box("Wall", {0, 1.25f, -2}, {10, 10, 0.2f}, "Buildings");
  man.Tick(0.02f);
  EXPECT_EQ(Ext().CamTraceResult(), CameraTraceResult::HitCameraCollision);
  EXPECT_NEAR(RigPos().z, -1.9f, kEps);
  EXPECT_FLOAT_EQ(Ext().DistOffsetDest(), 3.0f);
  // The near face is now 0.2 from the look-at point. The camera is not pulled in that far: it
  // stops at the 0.5 minimum, even though that lies beyond the wall.
  wall.GetTransform().SetPosition({0, 1.25f, -0.3f});
  engine::Physics::SyncTransforms();
  man.Tick(0.02f);
  EXPECT_NEAR(CameraDistance(), 0.5f, kEps);
  wall.GetSceneObject().SetActive(false);
  engine::Physics::SyncTransforms();
  man.Tick(0.02f);
  EXPECT_LT(glm::length(RigPos() - glm::vec3(0, 1.25f, -3)), kEps);
}

TEST_F(ExteriorCameraTest, ModelHiddenOnlyWhileTheCameraIsNearlyInside) {
  // A nearest distance of 0.1 leaves the wanted 0.2 within the bounds, which puts the camera
  // almost at the look-at point.
  man.SetExteriorCamParams(180, 0, 0.2f, 1.25f, 0.1f);
  EnterAndArrive();
  // Hiding is done by scaling the model to zero, and showing it sets the scale back to one.
  EXPECT_EQ(model->GetTransform().LocalScale(), glm::vec3(0.0f));
  man.ManualAdjustCamera(CCamCtrlMan::DISTANCE, 1.0f);
  // The model is judged by where the rig stood before the frame's move.
  man.Tick(0.02f);
  man.Tick(0.02f);
  EXPECT_NEAR(CameraDistance(), 1.2f, kEps);
  EXPECT_EQ(model->GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(ExteriorCameraTest, LeavingMidFlightLetsTheNextFlyInStartAndTheFlyBackEndsAtTheGameCamera) {
  int first = 0;
  Enter([&] { ++first; });
  harness.StepSeconds(0.2f);
  // Leaving for another mode must stop the flight: the rig stays exactly where it was and the
  // first callback is dropped.
  man.SetCurCamCtrl(CCamCtrlMan::LOGIN, true);
  const glm::vec3 left = RigPos();
  harness.StepSeconds(0.6f);
  EXPECT_EQ(RigPos(), left);
  EXPECT_EQ(first, 0);

  int second = 0;
  Enter([&] { ++second; });
  EXPECT_EQ(Ext().CurStage(), CUIExteriorCam::MOVING_NEAR);
  harness.StepSeconds(0.65f);
  EXPECT_EQ(second, 1);

  int back = 0;
  // The way back ends with no stage at all, and at the follow camera's own position, so that
  // camera can take over without a jump.
  Ext().SetCameraLocation(2, [&] { ++back; });
  EXPECT_EQ(Ext().CurStage(), CUIExteriorCam::MOVING_FAR);
  harness.StepSeconds(0.65f);
  EXPECT_EQ(back, 1);
  EXPECT_EQ(Ext().CurStage(), CUIExteriorCam::NONE);
  EXPECT_LT(glm::length(RigPos() - man.GetGameCamCtrl()->GetCamCurPos()), kEps);
}

TEST_F(ExteriorCameraTest, AFlightStartedFromACallbackOrASecondEntryRunsToItsEnd) {
  // Settled before the scripts hear of the arrival: a callback that flies on keeps its flight's stage,
  // so the orbit does not fight the new flight.
  Enter([&] {
    // These values outlive the flight: the later entries in this test also settle at distance 4.
    Ext().SetDestParams(0.0f, 10.0f, 4.0f, 1.0f, 1.0f);
    Ext().MoveCamToDest();
  });
  harness.StepSeconds(0.65f);
  EXPECT_EQ(Ext().CurStage(), CUIExteriorCam::MOVING_NEAR);
  // The second arrival must not run the callback again; if it did, yet another flight would start
  // and the stage would still be MOVING_NEAR.
  harness.StepSeconds(0.65f);
  EXPECT_EQ(Ext().CurStage(), CUIExteriorCam::LOOKING_AT);
  EXPECT_NEAR(CameraDistance(), 4.0f, kEps);

  // A second entry passes the manager's switch, whose OnDisable stops the running flight: the new
  // one starts from where the rig is and arrives, rather than leaving the camera halfway.
  int first = 0;
  int second = 0;
  man.SetCurCamCtrl(CCamCtrlMan::GAME, true);
  Enter([&] { ++first; });
  harness.StepSeconds(0.2f);
  Enter([&] { ++second; });
  EXPECT_EQ(Ext().CurStage(), CUIExteriorCam::MOVING_NEAR);
  harness.StepSeconds(0.65f);
  // The interrupted flight's callback is lost rather than passed on, so a script waiting for it
  // hears nothing.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Ext().CurStage(), CUIExteriorCam::LOOKING_AT);
  EXPECT_NEAR(CameraDistance(), 4.0f, kEps);
}

TEST_F(ExteriorCameraTest, MissingHostIsLoggedAndNothingFlies) {
  // Without a host there is nothing to look at: the entry is logged, the callback is never called,
  // and Tick answers false.
  client::Main::HostPalyer = nullptr;
  int arrivals = 0;
  Enter([&] { ++arrivals; });
  EXPECT_TRUE(harness.LogContains("the 'hang_point' object cant be found in Host Player."));
  EXPECT_EQ(Ext().CurStage(), CUIExteriorCam::NONE);
  harness.StepSeconds(0.65f);
  EXPECT_EQ(arrivals, 0);
  EXPECT_FALSE(Ext().Tick(0.02f));
}

TEST_F(ExteriorCameraTest, DebugStepsShowTheParametersInTheirFields) {
  engine::ui::InputField* fields[4];
  const char* names[] = {"InputField_Yaw", "InputField_Pitch", "InputField_Dist", "InputField_Height"};
  // Kept in the order yaw, pitch, distance, height, which is also how the first argument of
  // AddOrSubForTest counts from 1.
  for (int i = 0; i < 4; ++i) fields[i] = &harness.CreateObject(names[i]).AddComponent<engine::ui::InputField>();
  man.AddOrSubForTest(3, true);  // outside the mode: nothing
  EXPECT_EQ(fields[2]->GetText(), "");
  EnterAndArrive();
  // One step of parameter 3 adds 0.5 to the distance, 3 to 3.5, and refreshes all four fields, so
  // the untouched ones show their defaults.
  man.AddOrSubForTest(3, true);
  EXPECT_EQ(fields[0]->GetText(), "300");
  EXPECT_EQ(fields[1]->GetText(), "5");
  EXPECT_EQ(fields[2]->GetText(), "3.5");
  EXPECT_EQ(fields[3]->GetText(), "1.25");
  // The height moves in steps of 0.1: 1.25 becomes 1.15.
  man.AddOrSubForTest(4, false);
  EXPECT_EQ(fields[3]->GetText(), "1.15");
  // An index outside 1 to 4 changes nothing.
  man.AddOrSubForTest(9, true);
  EXPECT_EQ(fields[2]->GetText(), "3.5");
}

}  // namespace
