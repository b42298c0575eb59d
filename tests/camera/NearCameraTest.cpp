/*
 * Drives the close-up camera through the camera manager on a stepped clock and checks lens, rig,
 * effects and log on entry, between stages, on interrupted flights and on the way out. The fixture
 * starts from a view of 45 and a near clip of 0.3, hands over a config with defaults and picks the
 * standing set before a test enters the mode. The entry flight ends within 0.55 s, so tests step
 * 0.6 s to be past it and less to act in mid-flight.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CameraFixture.h"
#include "camera/CPlayerNearCam.h"
#include "camera/PlayerNearCameraConfig.h"
#include "core/scene/CEngineUtil.h"
#include "entity/HangPointHolder.h"
#include "entity/SimpleLookIK2.h"

using client::CameraDepthOfField;
using client::CCamCtrlMan;
using client::CPlayerNearCam;
using client::NearCamStage;

namespace {

class NearCameraTest : public cameratest::CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    EnterWorld();
    topPates = &harness.CreateObject("TopPateCanvas");
    client::Main::TopPateCanvas = &topPates->GetTransform();
    camera->SetFieldOfView(45.0f);
    camera->SetNearClipPlane(0.3f);
    // Sets every layer bit, so FxDrawn turns false only when the camera code clears that layer.
    camera->SetCullingMask(-1);
    config.DefaultValue(2);
    CPlayerNearCam::SetNearConfig(&config);
    CPlayerNearCam::OpenOrCloseUIPanel = [this](std::string_view panel, bool open) {
      panels.push_back(std::string(panel) + (open ? " open" : " close"));
    };
    man.SetCurCamCtrl(CCamCtrlMan::GAME, true);
    // Picks a set from the config, which has to be filled and handed over first. The set is
    // shared, not copied: the pitch test edits it afterwards and the next entry uses the new
    // values.
    man.SetNearCamProfCfg(false);
  }
  void TearDown() override {
    // Both statics refer to this fixture, one to its config and one through the captured this;
    // left set, they would dangle once the fixture is destroyed.
    CPlayerNearCam::SetNearConfig(nullptr);
    CPlayerNearCam::OpenOrCloseUIPanel = {};
    CameraFixture::TearDown();
  }
  CPlayerNearCam& Near() { return *man.GetNearCamCtrl(); }
  void Enter(client::CameraMoveCallback callback = {}) {
    man.SetCurCamCtrl(CCamCtrlMan::NEAR, true, nullptr, 1, std::move(callback));
  }
  // Negative amounts move closer and positive ones away, by 0.05 per unit.
  void Pinch(float amount) { man.ManualAdjustCamera(CCamCtrlMan::DISTANCE, amount); }
  bool FxDrawn() const { return (camera->CullingMask() & client::CEngineUtil::LayerMaskFx) != 0; }

  CCamCtrlMan& man = CCamCtrlMan::Instance();
  client::PlayerNearCameraConfig config;
  engine::SceneObject* topPates = nullptr;
  std::vector<std::string> panels;
};

TEST_F(NearCameraTest, EntryFramesTheFaceAndTurnsTheCloseUpEffectsOnUntilLeft) {
  int arrivals = 0;
  Enter([&] { ++arrivals; });
  // No frame has run yet: the flight state and the close-up effects are set by the request itself.
  EXPECT_EQ(Near().CurStage(), CPlayerNearCam::MOVING_NEAR);
  EXPECT_FALSE(FxDrawn());
  EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.01f);
  EXPECT_FALSE(topPates->ActiveSelf());
  EXPECT_TRUE(CameraDepthOfField::LastRequest.enable);
  man.ManualAdjustCamera(CCamCtrlMan::YAW, 10);

  harness.StepSeconds(0.25f);
  EXPECT_EQ(arrivals, 0);
  EXPECT_GT(camera->FieldOfView(), 45.0f);
  EXPECT_LT(camera->FieldOfView(), 60.0f);
  EXPECT_FLOAT_EQ(Near().YawDeg(), 180.0f);  // drag during the flight was refused
  harness.StepSeconds(0.3f);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(Near().CurStage(), CPlayerNearCam::LOOKING_AT);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 60.0f);
  EXPECT_FLOAT_EQ(Near().PitchDeg(), -30.0f);
  EXPECT_FLOAT_EQ(Near().DistOffset(), 2.0f);
  // Host at the origin facing +Z: in front of the face, looking down 30 degrees at 1.25.
  const glm::vec3 expected(0.0f, 1.25f + 1.0f, 2.0f * 0.8660254f);
  harness.Step();
  // At distance 2 and 30 degrees the rig stands 2 x sin 30 = 1 above the look-at height of 1.25
  // and 2 x cos 30 = 1.732 in front of the host.
  EXPECT_LT(glm::length(rig->GetTransform().Position() - expected), 1e-3f);

  man.SetCurCamCtrl(CCamCtrlMan::GAME, false);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 45.0f);
  EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.3f);
  EXPECT_TRUE(FxDrawn());
  EXPECT_TRUE(topPates->ActiveSelf());
  EXPECT_FALSE(CameraDepthOfField::LastRequest.enable);
  EXPECT_EQ(arrivals, 1);
}

TEST_F(NearCameraTest, OnceArrivedTheHostsHeadLooksAtTheCameraUntilLeft) {
  engine::SceneObject& head = harness.CreateObject("Bip001 Head", &model->GetTransform());
  engine::SceneObject& eyes = harness.CreateObject("Eyes", &head.GetTransform());
  model->AddComponent<client::HangPointHolder>().HangPoint_LineOfSightDirection = &eyes;
  Enter();
  client::SimpleLookIK2* ik = model->GetComponent<client::SimpleLookIK2>();
  harness.StepSeconds(0.25f);
  // A missing component is as good as a disabled one here. It may be added only on arrival, so the
  // pointer is fetched again below.
  if (ik != nullptr) {
    EXPECT_FALSE(ik->Enabled()) << "not while flying in";
  }
  harness.StepSeconds(0.3f);
  ik = model->GetComponent<client::SimpleLookIK2>();
  ASSERT_NE(ik, nullptr);
  EXPECT_TRUE(ik->Enabled());
  EXPECT_EQ(ik->HeadNode.Get(), &head.GetTransform());
  EXPECT_EQ(ik->EyeNode.Get(), &eyes.GetTransform());
  EXPECT_EQ(ik->LookTarget.Get(), Near().CameraTrans());
  EXPECT_EQ(ik->LookAngleLerp, 45.0f);
  EXPECT_EQ(ik->LookAngleMax, 65.0f);
  man.SetCurCamCtrl(CCamCtrlMan::GAME, false);
  EXPECT_FALSE(ik->Enabled());
}

TEST_F(NearCameraTest, AHostWithoutAHeadLooksNowhere) {
  Enter();
  harness.StepSeconds(0.6f);
  // Without a finished flight the check below would prove nothing, since the head does not follow
  // the camera in flight anyway.
  ASSERT_EQ(Near().CurStage(), CPlayerNearCam::LOOKING_AT);
  const client::SimpleLookIK2* ik = model->GetComponent<client::SimpleLookIK2>();
  EXPECT_TRUE(ik == nullptr || !ik->Enabled());
}

TEST_F(NearCameraTest, PinchesWalkTheStagesAndOutOfBodyReturnsToTheGameCamera) {
  Enter();
  harness.StepSeconds(0.6f);
  struct Step {
    float pinch;
    NearCamStage stage;
    float distance;
    float fov;
    bool flies;
  };
  // A pinch that stays inside the limits changes the distance at once. One that reaches a limit
  // starts a flight to the next stage and is not added itself: from 1.0 in Chest, +8 asks for 1.4,
  // past the limit of 1.2, yet HalfBody starts from the old 1.0. The next +8 asks for 1.2 + 0.4 =
  // 1.6, HalfBody's upper limit, so Body follows. The rows build on each other and must stay in
  // order.
  const Step steps[] = {
      {-4, NearCamStage::Body, 1.8f, 60, false},     // 2 - 0.05 x 4
      {-4, NearCamStage::HalfBody, 1.6f, 50, true},  // would reach 1.6: one stage closer
      {-4, NearCamStage::HalfBody, 1.4f, 50, false},
      {-4, NearCamStage::Chest, 1.2f, 38, true},
      {-4, NearCamStage::Chest, 1.0f, 38, false},
      {+8, NearCamStage::HalfBody, 1.2f, 50, true},  // 1.0 clamped into [1.2, 1.6]
      {+8, NearCamStage::Body, 2.0f, 60, true},      // the default distance
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.pinch);
    Pinch(step.pinch);
    if (step.flies) {
      // Relies on the enum placing the outward flight two values after MOVING_NEAR.
      EXPECT_EQ(Near().CurStage(), CPlayerNearCam::MOVING_NEAR + (step.pinch > 0 ? 2 : 0));
      const float before = Near().DistOffset();
      Pinch(step.pinch);  // refused during the flight
      EXPECT_FLOAT_EQ(Near().DistOffset(), before);
      harness.StepSeconds(0.6f);
    }
    EXPECT_EQ(Near().CurStage(), CPlayerNearCam::LOOKING_AT);
    EXPECT_EQ(Near().CurStageKind(), step.stage);
    EXPECT_NEAR(Near().DistOffset(), step.distance, 1e-5f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), step.fov);
  }
  EXPECT_TRUE(panels.empty());
  // No stage lies beyond Body: 2.0 + 0.2 = 2.2 passes its limit and starts the exit. The panel
  // closes and the effect layer returns at once, but the mode stays NEAR until the flight ends.
  Pinch(+4);
  EXPECT_EQ(panels, std::vector<std::string>{"CPanelUINearCam close"});
  EXPECT_EQ(man.GetCurCamCtrlMode(), CCamCtrlMan::NEAR);
  EXPECT_TRUE(FxDrawn());
  harness.StepSeconds(0.6f);
  EXPECT_EQ(man.GetCurCamCtrlMode(), CCamCtrlMan::GAME);
  EXPECT_EQ(Near().CurStage(), CPlayerNearCam::NONE);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 45.0f);
}

TEST_F(NearCameraTest, FallingHeightStopsAtItsTarget) {
  Enter();
  harness.StepSeconds(0.6f);
  // 2 - 0.4 = 1.6 reaches Body's lower limit and 1.6 - 0.4 = 1.2 that of HalfBody, so two pinches
  // lead to Chest.
  Pinch(-8);
  harness.StepSeconds(0.6f);
  Pinch(-8);
  harness.StepSeconds(0.6f);
  ASSERT_EQ(Near().CurStageKind(), NearCamStage::Chest);
  harness.Step();
  ASSERT_NEAR(Near().CurHeightOffset(), 1.66f, 1e-5f);
  // Frames that do not divide the flight: the last one ends past it.
  harness.Engine().SetFixedStep(0.2f);
  Pinch(+8);
  // The height falls from 1.66 to 1.3. The minimum over the frames is kept because a dip below the
  // target could be corrected by a later frame and go unseen at the end.
  float lowest = Near().CurHeightOffset();
  while (Near().CurStage() == CPlayerNearCam::MOVING_FAR) {
    harness.Step();
    lowest = std::min(lowest, Near().CurHeightOffset());
  }
  EXPECT_GE(lowest, 1.3f - 1e-5f);
  EXPECT_NEAR(Near().CurHeightOffset(), 1.3f, 1e-5f);
  // The last frame of the flight aimed the rig at the target height, not below it.
  const glm::vec3 toLook = glm::normalize(glm::vec3(0, 1.3f, 0) - rig->GetTransform().Position());
  EXPECT_GT(glm::dot(toLook, rig->GetTransform().Forward()), 0.99999f);
}

TEST_F(NearCameraTest, RequestsDuringFlightsAndLeavingMidFlight) {
  int first = 0;
  int second = 0;
  Enter([&] { ++first; });
  harness.StepSeconds(0.1f);
  // A repeated fly-in request is refused along with its callback, while the first flight still
  // arrives and reports.
  Near().SetCameraLocation(1, [&] { ++second; });
  harness.StepSeconds(0.6f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);

  // Another mode taking the camera mid-flight: nothing of the flight runs afterwards.
  Pinch(-8);
  ASSERT_EQ(Near().CurStage(), CPlayerNearCam::MOVING_NEAR);
  man.SetCurCamCtrl(CCamCtrlMan::LOGIN, true);
  const glm::vec3 left = rig->GetTransform().Position();
  harness.StepSeconds(0.6f);
  EXPECT_EQ(rig->GetTransform().Position(), left);
  EXPECT_EQ(man.GetCurCamCtrlMode(), CCamCtrlMan::LOGIN);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 45.0f);

  // An exit while flying in drops the fly-in's callback and flies out.
  int third = 0;
  Enter([&] { ++third; });
  harness.StepSeconds(0.1f);
  // Location 2 is the way out and, unlike a repeated 1, is obeyed in mid-flight.
  Near().SetCameraLocation(2, {});
  harness.StepSeconds(0.6f);
  EXPECT_EQ(third, 0);
  EXPECT_EQ(man.GetCurCamCtrlMode(), CCamCtrlMan::GAME);
}

TEST_F(NearCameraTest, MissingHostOrSetIsLoggedAndNothingMoves) {
  // Drops the set picked in SetUp, so the entry fails for want of a set while the host is still
  // there. Further down a set is picked and the host removed, which brings up the other message.
  man.Reset();
  man.SetCurCamCtrl(CCamCtrlMan::GAME, true);
  const glm::vec3 start = rig->GetTransform().Position();
  Enter();
  EXPECT_TRUE(harness.LogContains("CPlayerNearCam SetCameraLocation failed, Prof Config got null."));
  client::Main::HostPalyer = nullptr;
  man.SetNearCamProfCfg(true);
  Enter();
  EXPECT_TRUE(harness.LogContains("CPlayerNearCam SetCameraLocation to Near failed, Host Player got null."));
  harness.StepSeconds(0.6f);
  EXPECT_EQ(rig->GetTransform().Position(), start);
  EXPECT_EQ(Near().CurStage(), CPlayerNearCam::NONE);
}

TEST_F(NearCameraTest, HeightFollowsPitchThroughThePivot) {
  auto stage = std::make_shared<client::PlayerNearCameraConfig::NearCamStageCfg>();
  stage->_Stage = NearCamStage::Body;
  stage->_FOV = 60;
  stage->_HPDivide = {1.3f, 10.0f};
  stage->_PitchLimit = {-50.0f, 10.0f};  // the pivot on the upper limit
  stage->_DistanceLimit = {1.6f, 2.0f};
  stage->_HeightOffsetLimit = {1.0f, 1.6f};
  config.GetProfCfg(false)->SetStageData(stage);
  // The entry pitch is not clamped: 20 lies beyond the pivot on the upper limit, where the
  // interval is empty and the limit's own height holds.
  config.GetProfCfg(false)->SetDefaultParams(0, 20, 2);
  Enter();
  harness.StepSeconds(0.6f);
  struct Row {
    float pitchDrag;  // a negative drag looks down less
    float height;
  };
  EXPECT_NEAR(Near().GetRealHeightOffset(), 1.6f, 1e-5f);
  // Drags add up, so the order matters. 20 - 30 = -10 lies 40/60 of the way from -50 to the pivot
  // at 10, giving 1.0 + 0.3 x 2/3 = 1.2. Another -40 ends at -50 and 1.0. Then +70 would lead to
  // 20 but is clamped to 10, the pivot itself, giving 1.3 and not the 1.6 of the entry.
  const Row rows[] = {{-30, 1.2f}, {-40, 1.0f}, {+70, 1.3f}};
  for (const Row& row : rows) {
    man.ManualAdjustCamera(CCamCtrlMan::PITCH, row.pitchDrag);
    EXPECT_NEAR(Near().GetRealHeightOffset(), row.height, 1e-5f) << Near().PitchDeg();
  }
}

}  // namespace
