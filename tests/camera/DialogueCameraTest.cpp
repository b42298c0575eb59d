/*
 * Tests the cameras used while talking to an NPC: the glide to a hang point, the glide back to the
 * game view, and the scene dialogue. Requests go through CCamCtrlMan or straight to the NPC
 * controller, and stepping the harness moves the rig, the field of view and the near plane.
 * Arrival sets the stage, asks for depth of field and calls the callback. CameraDepthOfField keeps
 * its last request and a count in statics, which the tests read in place of a rendered effect.
 */
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "camera/DialogueCameras.h"
#include "engine/animation/Animation.h"
#include "entity/HangPointHolder.h"

using client::CameraDepthOfField;
using client::CCamCtrlMan;
using client::CNpcDialogueCam;

namespace {

class DialogueCameraTest : public cameratest::CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    // Has to come before the switch to GAME below, whose reset hands the controller the rig of the
    // known camera.
    EnterWorld();
    npc = &harness.CreateObject("Npc");
    npc->GetTransform().SetPosition({0, 0, -10});
    auto& holder = npc->AddComponent<client::HangPointHolder>();
    // The first pair is the default one; the second lies 2 units along x, so a test can tell which
    // was used. In both the camera stands at z -8 and looks at z -10.
    holder.HangPoint_DCamPos = &Point("CamPos", {0, 1.6f, -8});
    holder.HangPoint_DCamPosLookAt = &Point("CamLook", {0, 1.6f, -10});
    holder.HangPoint_DCamPos1 = &Point("CamPos1", {2, 1.6f, -8});
    holder.HangPoint_DCamPosLookAt1 = &Point("CamLook1", {2, 1.6f, -10});
    man.SetCurCamCtrl(CCamCtrlMan::GAME, true);
    // A static that carries over between tests; cleared last, so requests made while entering GAME
    // are not counted.
    CameraDepthOfField::RequestCount = 0;
  }
  engine::SceneObject& Point(const char* name, glm::vec3 position) {
    engine::SceneObject& point = harness.CreateObject(name, &npc->GetTransform());
    // Sets the world position after parenting, so the coordinates passed in are not offset by the
    // NPC's place at z -10.
    point.GetTransform().SetPosition(position);
    return point;
  }
  void GlideIn(client::CameraMoveCallback callback = {}) {
    // In these calls 1 asks for the glide in and 2 for the glide back.
    man.SetCurCamCtrl(CCamCtrlMan::NPC, true, npc, 1, std::move(callback));
  }

  CCamCtrlMan& man = CCamCtrlMan::Instance();
  engine::SceneObject* npc = nullptr;
};

TEST_F(DialogueCameraTest, GlideInReachesThePointNarrowsTheViewAndCallsBackOnce) {
  const glm::vec3 start = rig->GetTransform().Position();
  int arrivals = 0;
  GlideIn([&] { ++arrivals; });
  EXPECT_EQ(man.GetNpcCamCtrl()->CurStage(), CNpcDialogueCam::MOVING_NEAR);
  harness.StepSeconds(0.1f);
  // Out-circular: most of the way is covered early.
  const float covered = glm::length(rig->GetTransform().Position() - start) / glm::length(glm::vec3(0, 1.6f, -8) - start);
  EXPECT_GT(covered, 0.4f);
  EXPECT_LT(covered, 1.0f);
  EXPECT_EQ(arrivals, 0);
  // 0.7 s in total, which is past the end of the glide.
  harness.StepSeconds(0.6f);
  EXPECT_EQ(arrivals, 1);
  EXPECT_NEAR(glm::length(rig->GetTransform().Position() - glm::vec3(0, 1.6f, -8)), 0.0f, 1e-4f);
  EXPECT_NEAR(rig->GetTransform().Forward().z, -1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 35.0f);
  EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.01f);
  EXPECT_TRUE(CameraDepthOfField::LastRequest.enable);
  EXPECT_EQ(man.GetNpcCamCtrl()->CurStage(), CNpcDialogueCam::LOOKING_AT);
  // Resting at the point must neither repeat the callback nor leave the NPC mode.
  harness.StepSeconds(0.5f);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(man.GetCurCamCtrlMode(), CCamCtrlMan::NPC);
}

TEST_F(DialogueCameraTest, SecondRequestWhileGlidingIsIgnoredAndGlideBackRestores) {
  const glm::vec3 start = rig->GetTransform().Position();
  int first = 0;
  int second = 0;
  GlideIn([&] { ++first; });
  harness.StepSeconds(0.1f);
  // Sent straight to the controller in the middle of a glide: the request is dropped together with
  // its callback, which is not kept for later.
  man.GetNpcCamCtrl()->SetCameraLocation(npc, 1, [&] { ++second; });
  harness.StepSeconds(0.7f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);

  int back = 0;
  // Accepted, because the first glide has ended. It brings back the pose and the field of view
  // from before the glide in and clears the stage.
  man.GetNpcCamCtrl()->SetCameraLocation(npc, 2, [&] { ++back; });
  harness.StepSeconds(0.7f);
  EXPECT_EQ(back, 1);
  EXPECT_NEAR(glm::length(rig->GetTransform().Position() - start), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 60.0f);
  EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.5f);
  EXPECT_FALSE(CameraDepthOfField::LastRequest.enable);
  EXPECT_EQ(man.GetNpcCamCtrl()->CurStage(), CNpcDialogueCam::NONE);
}

TEST_F(DialogueCameraTest, ASecondGlideInThroughTheManagerStillGlidesBackToTheGameView) {
  const glm::vec3 start = rig->GetTransform().Position();
  int first = 0;
  int second = 0;
  GlideIn([&] { ++first; });
  harness.StepSeconds(0.1f);
  // The rig is now partway to the NPC. Were that pose saved as the one to return to, the glide
  // back would stop there and not at the game view.
  GlideIn([&] { ++second; });
  harness.StepSeconds(0.7f);
  // Exactly one of the two callbacks runs; which one is left open.
  EXPECT_EQ(first + second, 1);
  EXPECT_EQ(man.GetNpcCamCtrl()->CurStage(), CNpcDialogueCam::LOOKING_AT);
  man.SetCurCamCtrl(CCamCtrlMan::NPC, true, npc, 2);
  harness.StepSeconds(0.7f);
  EXPECT_NEAR(glm::length(rig->GetTransform().Position() - start), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 60.0f);
}

TEST_F(DialogueCameraTest, PointPairFollowsThePlayingClip) {
  auto& animation = npc->AddComponent<engine::Animation>();
  // Both clips last 5 s, longer than the 2.1 s stepped below, so "wave" is still playing at the
  // second glide in.
  animation.AddClip("talk", 5.0f);
  animation.AddClip("wave", 5.0f);
  auto& info = npc->AddComponent<client::NpcCameraPosInfo>();
  // Each entry maps a clip name to a point set. "talk" stands second, so the lookup has to go by
  // name and not by position.
  info.AnimList = {{"wave", 2}, {"talk", 1}};
  ASSERT_TRUE(animation.Play("talk"));
  engine::Transform* pos = nullptr;
  engine::Transform* look = nullptr;
  man.GetNpcCamCtrl()->GetHangPoint(npc, pos, look);
  ASSERT_NE(pos, nullptr);
  EXPECT_EQ(pos->GetSceneObject().Name(), "CamPos1");
  EXPECT_EQ(look->GetSceneObject().Name(), "CamLook1");

  // Set 2 names no pair: the fallback points are made under the NPC, once.
  ASSERT_TRUE(animation.Play("wave"));
  man.GetNpcCamCtrl()->GetHangPoint(npc, pos, look);
  // The pointer still held CamPos1 from the call before, so a set without a pair has to clear it.
  EXPECT_EQ(pos, nullptr);
  const std::size_t children = npc->GetTransform().ChildCount();
  GlideIn();
  EXPECT_TRUE(harness.LogContains("Npc Dialog [Camera Joint not Found!!!] At Npc"));
  harness.StepSeconds(0.7f);
  man.SetCurCamCtrl(CCamCtrlMan::NPC, true, npc, 2);
  harness.StepSeconds(0.7f);
  GlideIn();
  harness.StepSeconds(0.7f);
  // Two glides in add only two children, the position and the look-at point: the second glide
  // reuses those of the first.
  EXPECT_EQ(npc->GetTransform().ChildCount(), children + 2);
  EXPECT_NEAR(glm::length(rig->GetTransform().Position() - npc->GetTransform().Position()), 0.0f, 1e-4f);
}

TEST_F(DialogueCameraTest, TargetWithoutHangPointsNeverFliesToThePreviousNpc) {
  // A full visit to the first NPC leaves the controller with that NPC's points, which the next
  // target must not inherit.
  GlideIn();
  harness.StepSeconds(0.7f);
  man.SetCurCamCtrl(CCamCtrlMan::NPC, true, npc, 2);
  harness.StepSeconds(0.7f);
  engine::SceneObject& bare = harness.CreateObject("Bare");
  bare.GetTransform().SetPosition({5, 0, 5});
  man.SetCurCamCtrl(CCamCtrlMan::NPC, true, &bare, 1);
  harness.StepSeconds(0.7f);
  // An object without a holder gets its own position as the camera point, not the earlier (0, 1.6,
  // -8).
  EXPECT_NEAR(glm::length(rig->GetTransform().Position() - glm::vec3(5, 0, 5)), 0.0f, 1e-4f);
}

TEST_F(DialogueCameraTest, BackWithoutInMovesNothingButStillEnds) {
  const glm::vec3 start = rig->GetTransform().Position();
  // 50 is not the 60 seen after a normal glide back, so a field of view restored without a saved
  // one would show.
  camera->SetFieldOfView(50.0f);
  int back = 0;
  man.SetCurCamCtrl(CCamCtrlMan::NPC, true, npc, 2, [&] { ++back; });
  harness.StepSeconds(0.3f);
  // Nothing moves, yet the callback still waits for the glide time to pass: not at 0.3 s, but by
  // 0.7 s.
  EXPECT_EQ(back, 0);
  harness.StepSeconds(0.4f);
  EXPECT_EQ(back, 1);
  EXPECT_EQ(rig->GetTransform().Position(), start);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 50.0f);
  // The end of the glide sets the near plane and turns depth of field off even though no pose is
  // restored.
  EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.5f);
  EXPECT_FALSE(CameraDepthOfField::LastRequest.enable);
}

TEST_F(DialogueCameraTest, LeavingTheModeMidGlideStopsItUncalled) {
  int arrivals = 0;
  GlideIn([&] { ++arrivals; });
  harness.StepSeconds(0.2f);
  man.SetCurCamCtrl(CCamCtrlMan::GAME, true);
  EXPECT_FALSE(CameraDepthOfField::LastRequest.enable);
  // Taken after the switch, which makes its own request to turn the effect off; a later rise would
  // mean that the abandoned glide is still running.
  const std::size_t requests = CameraDepthOfField::RequestCount;
  harness.StepSeconds(0.7f);
  EXPECT_EQ(arrivals, 0);
  EXPECT_EQ(CameraDepthOfField::RequestCount, requests);
  // Leaving for GAME gives 0.3, not the 0.5 that a finished glide back sets.
  EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.3f);
}

TEST_F(DialogueCameraTest, SceneDialogueSwitchesAShallowDepthOfFieldAndSurvivesReset) {
  man.SetCurCamCtrl(CCamCtrlMan::SCENEDIALOG, true);
  EXPECT_TRUE(CameraDepthOfField::LastRequest.enable);
  EXPECT_FLOAT_EQ(CameraDepthOfField::LastRequest.distance, 0.01f);
  EXPECT_FLOAT_EQ(CameraDepthOfField::LastRequest.bokeh, 1.0f);
  client::CNpcSceneDialogCam* scene = man.GetSceneDialogCamCtrl();
  man.Reset();
  // The controller outlives Reset, so its depth of field has to be switched off explicitly, or the
  // blur would stay with no mode current.
  EXPECT_FALSE(CameraDepthOfField::LastRequest.enable);
  EXPECT_EQ(man.GetSceneDialogCamCtrl(), scene);
  EXPECT_EQ(man.GetCurCamCtrlMode(), CCamCtrlMan::INVALID);
}

}  // namespace
