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
