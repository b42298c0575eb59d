// Name plates over entities: the scale by depth, hiding out of range and coming back, facing the
// camera, and no transform writes while nothing moves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/UiFixture.h"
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

// Whether the main camera may be used is kept between steps; every way of switching it off is
// seen by the very next step, and switching it back on again.
TEST_F(NamePlateTest, EveryWayOfSwitchingTheCameraOffIsSeenAtOnce) {
  auto& rig = scene.h.CreateObject("Rig");
  camera->GetTransform().SetParent(&rig.GetTransform(), true);
  struct Case {
    const char* what;
    std::function<void(bool)> set;
  };
  const Case cases[] = {
      {"the camera disabled", [&](bool on) { camera->SetEnabled(on); }},
      {"the camera's object deactivated", [&](bool on) { camera->GetSceneObject().SetActive(on); }},
      {"the rig above it deactivated", [&](bool on) { rig.SetActive(on); }},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    At(8.0f);
    const glm::vec3 placed = rect->AnchoredPosition3D();
    c.set(false);
    hero->GetTransform().SetPosition({x += 1.0f, 0.0f, 8.0f});
    plate->Follow();
    EXPECT_EQ(rect->AnchoredPosition3D(), placed) << c.what;
    c.set(true);
    plate->Follow();
    EXPECT_NEAR(rect->AnchoredPosition3D().x, x, 1e-5f) << c.what << ", then back on";
  }
}

// A main camera that steps a plate from its own last callbacks, after moving the plate's target.
struct TornDownCamera : engine::Camera {
  std::function<void(const char*)> step;
  void OnDisable() override { step("OnDisable"); }
  void OnDestroy() override { step("OnDestroy"); }
};

// Steps taken while the main camera is being torn down use it until it starts going (its object
// switches its components off first), though its handle reads it until the teardown ends.
TEST_F(NamePlateTest, ACameraBeingDestroyedIsNotUsed) {
  using Seen = std::vector<std::pair<std::string, float>>;  // callback, the plate's x after it
  for (const bool wholeObject : {false, true}) {
    auto& eye = scene.h.CreateObject("Doomed");
    auto& doomed = eye.AddComponent<TornDownCamera>();
    Main::Main3DCamera = &doomed;
    At(8.0f);
    Seen seen;
    float x = 0.0f;
    doomed.step = [&](const char* when) {
      EXPECT_NE(Main::Main3DCamera.Get(), nullptr) << when;
      hero->GetTransform().SetPosition({x += 1.0f, 0.0f, 8.0f});
      plate->Follow();
      seen.emplace_back(when, rect->AnchoredPosition3D().x);
    };
    engine::Object::DestroyImmediate(wholeObject ? static_cast<engine::Object*>(&eye) : &doomed);
    const Seen expected = wholeObject ? Seen{{"OnDisable", 1.0f}, {"OnDestroy", 1.0f}} : Seen{{"OnDisable", 0.0f}, {"OnDestroy", 0.0f}};
    EXPECT_EQ(seen, expected) << (wholeObject ? "its object destroyed" : "the camera alone destroyed");
    plate->Follow();
    EXPECT_EQ(rect->AnchoredPosition3D().x, expected.back().second) << "and after it, with the handle null";
  }
}

// A step with the same view and anchor as the last is answered at once; whatever else the plate
// must answer for still gets through: a new target, a destroyed one, a plate enabled again.
TEST_F(NamePlateTest, AStillPlateStillAnswersForItsTargetAndItsOwnEnabling) {
  At(8.0f);
  const int settled = plate->TransformWrites();

  // Another target where the first stood: nothing to write.
  auto& twin = scene.h.CreateObject("Twin");
  twin.GetTransform().SetPosition({0.0f, 0.0f, 8.0f});
  plate->FollowTarget = &twin;
  plate->Follow();
  EXPECT_EQ(plate->TransformWrites(), settled);
  // Another one elsewhere: moved at once.
  auto& far = scene.h.CreateObject("Far");
  far.GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
  plate->FollowTarget = &far;
  plate->Follow();
  EXPECT_NEAR(rect->AnchoredPosition3D().z, 30.0f, 1e-5f);
  EXPECT_NEAR(rect->LocalScale().x, 0.01f * CHUDFollowTarget::ScaleAt(30.0f), 1e-6f);

  // Its target gone, the plate is left where it is.
  engine::Object::DestroyImmediate(&far);
  const int before = plate->TransformWrites();
  plate->Follow();
  EXPECT_EQ(plate->TransformWrites(), before);
  EXPECT_NEAR(rect->AnchoredPosition3D().z, 30.0f, 1e-5f);

  // Enabled again with nothing moved, it scales itself afresh.
  plate->FollowTarget = hero;
  plate->Follow();
  plate->SetEnabled(false);
  rect->SetLocalScale(glm::vec3(1.0f));
  plate->SetEnabled(true);
  plate->Follow();
  EXPECT_NEAR(rect->LocalScale().x, 0.01f * CHUDFollowTarget::ScaleAt(8.0f), 1e-6f);

  // Hidden and shown again where it stood before it was hidden.
  hero->GetTransform().SetPosition({0.0f, 0.0f, 1.0f});
  plate->Follow();
  EXPECT_EQ(rect->LocalScale(), glm::vec3(0.0f));
  hero->GetTransform().SetPosition({0.0f, 0.0f, 8.0f});
  plate->Follow();
  EXPECT_NEAR(rect->LocalScale().x, 0.01f * CHUDFollowTarget::ScaleAt(8.0f), 1e-6f);
}

}  // namespace
