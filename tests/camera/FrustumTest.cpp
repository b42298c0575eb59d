#include <gtest/gtest.h>

#include "CameraFixture.h"

using client::CCamCtrlMan;

namespace {

class FrustumTest : public cameratest::CameraFixture {};

TEST_F(FrustumTest, GameObjectInCameraInFrontBehindAndBeside) {
  EnterWorld();
  CCamCtrlMan& man = CCamCtrlMan::Instance();
  rig->GetTransform().SetPosition({0, 1, 0});
  man.Tick(0.0f);
  engine::SceneObject& npc = harness.CreateObject("Npc");
  struct Case {
    const char* where;
    glm::vec3 position;
    bool inView;
  };
  const Case cases[] = {
      {"in front", {0, 0, 10}, true},
      {"behind", {0, 0, -10}, false},
      {"far beside", {50, 0, 10}, false},
      {"just inside the edge", {10.0f, 0, 10}, true},
      {"beyond the far plane", {0, 0, 1200}, false},
  };
  for (const Case& c : cases) {
    npc.GetTransform().SetPosition(c.position);
    EXPECT_EQ(man.IsGameObjectInCamera(&npc.GetTransform(), {1, 2, 1}), c.inView) << c.where;
  }
  EXPECT_FALSE(man.IsGameObjectInCamera(nullptr, {1, 2, 1}));
  client::Main::Main3DCamera = nullptr;
  man.Tick(0.0f);
  npc.GetTransform().SetPosition({0, 0, 10});
  EXPECT_FALSE(man.IsGameObjectInCamera(&npc.GetTransform(), {1, 2, 1}));
}

}  // namespace

namespace {

TEST_F(FrustumTest, ViewportPointsRoundTripInBothProjections) {
  rig->GetTransform().SetPosition({1, 2, 3});
  rig->GetTransform().SetEulerAngles({10.0f, 40.0f, 0.0f});
  for (const bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    camera->SetOrthographic(ortho);
    const glm::vec3 eye = camera->GetTransform().Position();
    const glm::vec3 ahead = eye + camera->GetTransform().Forward() * 7.0f;
    const glm::vec3 centre = camera->WorldToViewportPoint(ahead);
    EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-4f);
    EXPECT_NEAR(centre.z, 7.0f, 1e-4f);
    for (const glm::vec3 viewport : {glm::vec3(0.1f, 0.8f, 4.0f), glm::vec3(1.0f, 0.0f, 20.0f)}) {
      const glm::vec3 back = camera->WorldToViewportPoint(camera->ViewportToWorldPoint(viewport));
      EXPECT_NEAR(glm::length(back - viewport), 0.0f, 1e-3f);
      // The ray through that viewport point passes through the same world point.
      const engine::Ray ray = camera->ViewportPointToRay({viewport.x, viewport.y});
      const glm::vec3 world = camera->ViewportToWorldPoint(viewport);
      const glm::vec3 toWorld = glm::normalize(world - ray.origin);
      EXPECT_NEAR(glm::dot(toWorld, ray.direction), 1.0f, 1e-4f);
    }
  }
}

TEST_F(FrustumTest, OrthographicViewIsABoxNotACone) {
  EnterWorld();
  CCamCtrlMan& man = CCamCtrlMan::Instance();
  man.Tick(0.0f);
  engine::SceneObject& npc = harness.CreateObject("Npc");
  // Far ahead and well to the side: inside the widening cone, outside the 5-high box.
  npc.GetTransform().SetPosition({30, -1, 100});
  EXPECT_TRUE(man.IsGameObjectInCamera(&npc.GetTransform(), {1, 2, 1}));
  camera->SetOrthographic(true);
  EXPECT_FALSE(man.IsGameObjectInCamera(&npc.GetTransform(), {1, 2, 1}));
  npc.GetTransform().SetPosition({4, -1, 100});
  EXPECT_TRUE(man.IsGameObjectInCamera(&npc.GetTransform(), {1, 2, 1}));
}

}  // namespace
