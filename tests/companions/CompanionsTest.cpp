// The camera companions on the fixed clock: the colour fade's profile and its quad, the
// follower's timed move, the name-plate camera kept in step, and the viewer-facing effect part.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "companions/CameraBlackMask.h"
#include "companions/CameraFollowTarget.h"
#include "companions/GTopPateCam.h"
#include "companions/RotationFollowTarget.h"
#include "core/GameClock.h"
#include "core/scene/Main.h"
#include "engine/physics/Camera.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/CameraRenderPass.h"
#include "engine/render/MainCamera.h"
#include "engine/render/MeshRenderer.h"
#include "fx/post/ShaderIDs.h"
#include "support/FrameHarness.h"

namespace {

using client::CameraBlackMask;
using client::CameraFollowTarget;

// Points the harness at the sample application's resources, using a source path fixed at compile
// time.
support::HarnessOptions SampleApp() {
  support::HarnessOptions options;
  options.resourceRoot = std::filesystem::path(CLIENT_SOURCE_DIR) / "sample" / "app";
  return options;
}

// A main camera under a rig, registered as the game's 3D camera, with the game clock read from a
// variable. Stepping the harness runs a frame but does not move this clock, so tests set now
// themselves before the frame that should see it.
class CompanionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client::GameClock::SetSource([this] { return now; });
    rig = &harness.CreateObject("MainCameraRoot");
    cameraObject = &harness.CreateObject("Main Camera", &rig->GetTransform());
    camera = &cameraObject->AddComponent<engine::Camera>();
    client::Main::Main3DCamera = camera;
  }
  // Both globals refer to this fixture: the clock source captures this and Main3DCamera points
  // into the harness. They are cleared here, while the fixture still exists.
  void TearDown() override {
    client::Main::Reset();
    client::GameClock::SetSource({});
  }

  // Seconds on the game clock. The times in the tests are absolute, so 50.25 means a quarter of a
  // second after the start.
  double now = 50.0;
  support::FrameHarness harness{SampleApp()};
  engine::SceneObject* rig = nullptr;
  engine::SceneObject* cameraObject = nullptr;
  engine::Camera* camera = nullptr;
};

// A material without the colour yields -1 in every channel, which matches none of the expected
// values, so a missing property fails the check. The mask must already have its material.
glm::vec4 MaskColor(const CameraBlackMask& mask) {
  return mask.TargetMaterial()->GetVector(client::ShaderIDs::Get().GhostEffectColor).value_or(glm::vec4(-1.0f));
}

TEST_F(CompanionsTest, BlackMaskFadesInHoldsAndFadesOutOnItsQuad) {
  auto& mask = cameraObject->AddComponent<CameraBlackMask>();
  // Fade in, hold and fade out in milliseconds, then red, green, blue and alpha from 0 to 255. An
  // alpha of 255 reads back as 1.0.
  mask.SetData(500, 1000, 500, 0, 0, 0, 255);
  engine::SceneObject* quad = mask.MaskObject();
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->GetTransform().Parent(), &cameraObject->GetTransform());
  EXPECT_EQ(quad->GetTransform().LocalPosition(), glm::vec3(0, 0, 0.3f));
  ASSERT_NE(mask.TargetMaterial(), nullptr);
  EXPECT_EQ(quad->GetComponentInChildren<engine::MeshRenderer>()->SharedMaterial(), mask.TargetMaterial());

  struct Sample {
    double at;
    float alpha;
  };
  // The fade in gives 0.25 / 0.5 = 0.5 at 50.25. The hold lasts from 50.5 to 51.5 with both ends
  // at full alpha, and at 51.75 half of the fade out is gone.
  const Sample samples[] = {{50.0, 0.0f}, {50.25, 0.5f}, {50.5, 1.0f}, {51.2, 1.0f}, {51.5, 1.0f}, {51.75, 0.5f}};
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.at);
    now = s.at;
    harness.Step();
    EXPECT_NEAR(MaskColor(mask).a, s.alpha, 1e-4f);
    EXPECT_TRUE(mask.Enabled());
    EXPECT_TRUE(quad->ActiveSelf());
  }
  // The end of the total length, 0.5 + 1.0 + 0.5 = 2 s. The frame that reaches it clears the
  // colour, disables the component and hides the quad.
  now = 52.0;
  harness.Step();
  EXPECT_EQ(MaskColor(mask), glm::vec4(0.0f));
  EXPECT_FALSE(mask.Enabled());
  EXPECT_FALSE(quad->ActiveSelf());

  // Started again: the same quad is shown, none is made.
  mask.SetData(0, 0, 0, 255, 0, 0, 255);
  // The finished run left the component disabled. Enabling it shows the quad at once, before a
  // frame has run.
  mask.SetEnabled(true);
  EXPECT_EQ(mask.MaskObject(), quad);
  EXPECT_TRUE(quad->ActiveSelf());
  EXPECT_EQ(cameraObject->GetTransform().ChildCount(), 1u);
  harness.Step();
  // No length: over on its first frame with the start colour.
  EXPECT_EQ(MaskColor(mask), glm::vec4(0.0f));
  EXPECT_FALSE(mask.Enabled());
}

TEST_F(CompanionsTest, FollowerMovesToAPercentageOfItsDistanceAndBack) {
  engine::SceneObject& target = harness.CreateObject("Target");
  engine::SceneObject& follower = harness.CreateObject("Follower");
  auto& follow = follower.AddComponent<CameraFollowTarget>();
  // The offset also gives the normal distance, its length of 4, and the follower is placed right
  // away without a frame.
  follow.SetParams(&target.GetTransform(), {0, 0, -4});
  EXPECT_EQ(follower.GetTransform().Position(), glm::vec3(0, 0, -4));
  EXPECT_FLOAT_EQ(follow.NormalDistance(), 4.0f);

  // Percentage of the normal distance, then seconds to move, hold and return. 50 percent of 4 is
  // 2, so the move covers 2 units in 0.5 s.
  follow.ChangeDistance(50, 0.5f, 1.0f, 0.5f);
  EXPECT_FLOAT_EQ(follow.WantedDistance(), 2.0f);
  EXPECT_FALSE(follow.InNormalState());
  harness.Engine().SetFixedStep(0.1f);
  // Each frame moves 4 * 0.1 = 0.4, so five frames cover the 2 units. The clock advances after
  // each step, so the frames see 50.0 to 50.4, all before the move ends at 50.5.
  for (int i = 0; i < 5; ++i) {
    harness.Step();
    now += 0.1;
  }
  EXPECT_NEAR(follower.GetTransform().Position().z, -2.0f, 1e-3f);  // 4 per second for 0.5 s
  // Within the hold, which lasts until 51.5.
  now = 51.2;
  harness.Step();
  EXPECT_NEAR(follower.GetTransform().Position().z, -2.0f, 1e-4f);  // held
  // Past the end at 52.0. One frame at 4 per second would cover only 0.4, yet the follower is back
  // by the full 2 units, so the end of the move sets the normal distance directly.
  now = 52.5;
  harness.Step();
  EXPECT_NEAR(follower.GetTransform().Position().z, -4.0f, 1e-4f);
  EXPECT_TRUE(follow.InNormalState());

  // A factor below 1 counts as 1.
  follow.ChangeDistance(0.2f, 1, 1, 1);
  // 1 percent of 4 is 0.04; an unclamped 0.2 would give 0.008.
  EXPECT_FLOAT_EQ(follow.WantedDistance(), 0.04f);
  // A too-short offset leaves no direction: the follower sits on the target.
  follow.SetParams(&target.GetTransform(), {0, 0.01f, 0});
  EXPECT_EQ(follow.OffsetDir(), glm::vec3(0.0f));
}

// The fixed settings are made when the component starts, on the first step. The lens is copied
// during rendering instead, which is why the later checks call RenderAll and step no frame.
TEST_F(CompanionsTest, TopPateCameraDrawsOnlyThePlatesWithTheMainCamerasLens) {
  engine::SceneObject& plates = harness.CreateObject("TopPateCamera", &cameraObject->GetTransform());
  auto& plateCamera = plates.AddComponent<engine::Camera>();
  auto& top = plates.AddComponent<client::GTopPateCam>();
  harness.Step();  // started
  EXPECT_EQ(plateCamera.ClearFlags(), engine::CameraClearFlags::Nothing);
  EXPECT_EQ(plateCamera.CullingMask(), 1 << engine::LayerMask::NameToLayer("TopPate"));
  EXPECT_FALSE(plateCamera.AllowHDR());
  EXPECT_FALSE(plateCamera.AllowMSAA());

  camera->SetFieldOfView(33.0f);
  camera->SetNearClipPlane(0.05f);
  camera->SetFarClipPlane(900.0f);
  engine::CameraRenderPass::RenderAll(harness.Engine());
  EXPECT_FLOAT_EQ(plateCamera.FieldOfView(), 60.0f);  // no main camera set yet
  top.SetTarget(camera);
  engine::CameraRenderPass::RenderAll(harness.Engine());
  EXPECT_FLOAT_EQ(plateCamera.FieldOfView(), 33.0f);
  EXPECT_FLOAT_EQ(plateCamera.NearClipPlane(), 0.05f);
  EXPECT_FLOAT_EQ(plateCamera.FarClipPlane(), 900.0f);
  // A disabled target is not copied from, so the plate camera keeps the 33 it took last and
  // ignores the new 70.
  camera->SetEnabled(false);
  camera->SetFieldOfView(70.0f);
  engine::CameraRenderPass::RenderAll(harness.Engine());
  EXPECT_FLOAT_EQ(plateCamera.FieldOfView(), 33.0f);
}

// Compares forward vectors by dot product: above 0.9999 the two directions are less than one
// degree apart. The main camera gets its rotation from the rig, so the part has to follow the
// world rotation and not the camera's local one.
TEST_F(CompanionsTest, ViewerFacingPartTurnsLikeTheMainCameraOrTheEnginesOwn) {
  rig->GetTransform().SetEulerAngles({10, 40, 0});
  engine::SceneObject& part = harness.CreateObject("Part");
  auto& facing = part.AddComponent<client::RotationFollowTarget>();
  facing.SetActive(true);
  EXPECT_EQ(facing.FollowCamera(), camera);
  harness.Step();
  EXPECT_GT(glm::dot(part.GetTransform().Forward(), camera->GetTransform().Forward()), 0.9999f);

  // The game's camera switched off: the engine's tagged main camera takes over.
  engine::SceneObject& other = harness.CreateObject("Other Camera");
  other.SetTag(engine::kMainCameraTag);
  // A yaw of -90 turns forward from +Z to -X, the direction checked at the end.
  other.GetTransform().SetEulerAngles({0, -90, 0});
  auto& otherCamera = other.AddComponent<engine::Camera>();
  camera->SetEnabled(false);
  // Switched off and on so that the part picks its camera again now that the main one is disabled.
  facing.SetActive(false);
  facing.SetActive(true);
  EXPECT_EQ(facing.FollowCamera(), &otherCamera);
  harness.Step();
  EXPECT_GT(glm::dot(part.GetTransform().Forward(), glm::vec3(-1, 0, 0)), 0.9999f);
}

}  // namespace
