// A model spun by one finger: only a drag that began on the model itself turns it.
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "companions/ModelRotationComponent.h"
#include "engine/physics/CapsuleCollider.h"

namespace inputtest {
namespace {

class ModelRotationTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // A world camera 5 in front of the model looking at its chest, and the UI's own camera.
    engine::SceneObject& world = harness.CreateObject("RoleCamera");
    world.GetTransform().SetPosition({0, 1, -5});
    world.AddComponent<engine::Camera>();
    engine::SceneObject& ui = harness.CreateObject("UICamera");
    ui.SetLayer(engine::LayerMask::NameToLayer("UI"));
    ui.AddComponent<engine::Camera>().SetDepth(5);
    model = &harness.CreateObject("Mount");
    spin = &model->AddComponent<client::ModelRotationComponent>();
    harness.Step();
    engine::Physics::SyncTransforms();
  }
  float Yaw() const { return model->GetTransform().EulerAngles().y; }

  engine::SceneObject* model = nullptr;
  client::ModelRotationComponent* spin = nullptr;
};

TEST_F(ModelRotationTest, DragOnTheModelTurnsItADegreePerPixelAgainstTheDrag) {
  ASSERT_NE(model->GetComponent<engine::CapsuleCollider>(), nullptr);
  ASSERT_NE(spin->RoleCam(), nullptr);
  EXPECT_EQ(spin->RoleCam()->GetSceneObject().Name(), "RoleCamera");
  script.Down(Next(), 0, {{640, 360}, {}});
  script.Move(Next() + 1, 0, {{660, 360}, {}});
  script.Up(Next() + 2, 0);
  Play();
  EXPECT_NEAR(Yaw(), 340.0f, 1e-3f);
}

TEST_F(ModelRotationTest, DragBesideTheModelLeavesIt) {
  script.Down(Next(), 0, {{60, 360}, {}});
  script.Move(Next() + 1, 0, {{660, 360}, {}});
  script.Up(Next() + 2, 0);
  Play();
  EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace inputtest
