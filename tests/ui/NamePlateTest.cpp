// Name plates over entities: the scale by depth, hiding out of range and coming back, facing the
// camera, and no transform writes while nothing moves.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "core/scene/Main.h"
#include "engine/physics/Camera.h"
#include "ui/hud/CHUDFollowTarget.h"

namespace {

using client::CHUDFollowTarget;
using client::Main;
namespace ui = engine::ui;

class NamePlateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CHUDFollowTarget::RegisterType();
    auto& eye = scene.h.CreateObject("MainCamera");
    camera = &eye.AddComponent<engine::Camera>();
    Main::Main3DCamera = camera;
    hero = &scene.h.CreateObject("Hero");
    auto& object = scene.h.CreateObject("Plate", &scene.canvas->GetTransform());
    rect = &ui::EnsureRectTransform(object);
    plate = &object.AddComponent<CHUDFollowTarget>();
    plate->FollowTarget = hero;
  }
  void TearDown() override { Main::Reset(); }
  void At(float depth) {
    hero->GetTransform().SetPosition({0.0f, 0.0f, depth});
    scene.h.Step();
  }

  uitest::UiScene scene;
  engine::Camera* camera = nullptr;
  engine::SceneObject* hero = nullptr;
  ui::RectTransform* rect = nullptr;
  CHUDFollowTarget* plate = nullptr;
};

TEST_F(NamePlateTest, ScalesWithDepthAndHidesOutOfRange) {
  struct Case {
    float depth;
    float factor;
  };
  for (const Case c : {Case{2.0f, 0.4f}, Case{5.0f, 0.917f}, Case{10.0f, 1.556f}, Case{20.0f, 2.00001f}, Case{40.0f, 4.0f}}) {
    At(c.depth);
    EXPECT_NEAR(rect->LocalScale().x / 0.01f, c.factor, 1e-3f) << c.depth;
    EXPECT_NEAR(rect->AnchoredPosition3D().z, c.depth, 1e-4f);
  }
  for (const float out : {1.8f, 1000.0f, 1.0f}) {
    At(out);
    EXPECT_EQ(rect->LocalScale(), glm::vec3(0.0f)) << out;
  }
  At(5.0f);
  EXPECT_NEAR(rect->LocalScale().x, 0.01f * CHUDFollowTarget::ScaleAt(5.0f), 1e-6f) << "shown again in range";

  // A new offset moves the plate the next frame.
  plate->Offset = {0.0f, 2.5f, 0.0f};
  scene.h.Step();
  EXPECT_NEAR(rect->AnchoredPosition3D().y, 2.5f, 1e-5f);
}

TEST_F(NamePlateTest, WritesOnlyWhatChanged) {
  At(8.0f);
  const int settled = plate->TransformWrites();
  EXPECT_GE(settled, 3) << "the first frame places, turns and scales";
  for (int i = 0; i < 5; ++i) scene.h.Step();
  EXPECT_EQ(plate->TransformWrites(), settled) << "a still camera and entity write nothing";

  hero->GetTransform().SetPosition({0.5f, 0.0f, 8.0f});  // sideways: same depth
  scene.h.Step();
  EXPECT_EQ(plate->TransformWrites(), settled + 1);

  camera->GetTransform().SetEulerAngles({0.0f, 10.0f, 0.0f});
  scene.h.Step();
  EXPECT_GE(plate->TransformWrites(), settled + 2);
  const glm::vec3 forward = rect->Forward();
  const glm::vec3 view = camera->GetTransform().Forward();
  EXPECT_NEAR(forward.x, view.x, 1e-4f);
  EXPECT_NEAR(forward.z, view.z, 1e-4f);
}

TEST_F(NamePlateTest, StaysPutWithoutTargetOrCamera) {
  At(6.0f);
  const glm::vec3 placed = rect->AnchoredPosition3D();
  plate->FollowTarget = nullptr;
  hero->GetTransform().SetPosition({3.0f, 0.0f, 9.0f});
  scene.h.Step();
  EXPECT_EQ(rect->AnchoredPosition3D(), placed);
  plate->FollowTarget = hero;
  camera->SetEnabled(false);
  scene.h.Step();
  EXPECT_EQ(rect->AnchoredPosition3D(), placed) << "with the main camera off the plate is left alone";
  camera->SetEnabled(true);
  scene.h.Step();
  EXPECT_NEAR(rect->AnchoredPosition3D().x, 3.0f, 1e-5f);
}

// The plates share what they read of the camera; whatever moves the view between two plates'
// steps, even within one frame, is seen by the next one.
TEST_F(NamePlateTest, EveryMoveOfTheViewIsSeenAtOnce) {
  At(8.0f);
  const auto expectDepth = [&](float depth, const char* what) {
    plate->Follow();
    EXPECT_NEAR(rect->LocalScale().x, 0.01f * CHUDFollowTarget::ScaleAt(depth), 1e-6f) << what;
  };
  camera->GetTransform().SetPosition({0.0f, 0.0f, -5.0f});
  expectDepth(13.0f, "the camera stepped back");
  auto& rig = scene.h.CreateObject("Rig");
  camera->GetTransform().SetParent(&rig.GetTransform(), true);
  expectDepth(13.0f, "the camera put under a rig where it stood");
  rig.GetTransform().SetPosition({0.0f, 0.0f, 3.0f});
  expectDepth(10.0f, "the rig moved forward");
  auto& other = scene.h.CreateObject("OtherCamera");
  other.GetTransform().SetPosition({0.0f, 0.0f, 2.0f});
  Main::Main3DCamera = &other.AddComponent<engine::Camera>();
  expectDepth(6.0f, "another main camera");
  Main::Main3DCamera = camera;
  expectDepth(10.0f, "the first camera again");
  rig.GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});
  plate->Follow();
  const glm::vec3 facing = rect->Forward();
  const glm::vec3 view = camera->GetTransform().Forward();
  EXPECT_NEAR(facing.x, view.x, 1e-4f) << "the rig turned";
  EXPECT_NEAR(facing.z, view.z, 1e-4f) << "the rig turned";
}

}  // namespace
