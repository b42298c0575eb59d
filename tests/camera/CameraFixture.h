// A tiny world for the camera tests: an engine harness, the main camera under its rig, and a host
// player with a "Model" child; every static the cameras read is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "camera/CCamCtrlMan.h"
#include "camera/CameraWorldPlaceholders.h"
#include "core/GameClock.h"
#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Camera.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "support/FrameHarness.h"

namespace cameratest {

class CameraFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::All);
    client::GameClock::SetSource([this] { return now; });
    rig = &harness.CreateObject("MainCameraRoot");
    camera = &harness.CreateObject("Main Camera", &rig->GetTransform()).AddComponent<engine::Camera>();
    host = &harness.CreateObject("Hero");
    model = &harness.CreateObject("Model", &host->GetTransform());
  }
  void TearDown() override {
    client::CCamCtrlMan::ClearInstance();
    client::Main::Reset();
    client::GameClock::SetSource({});
    client::HostPlayerQueries::HasBehavior = {};
    client::HostPlayerQueries::GetHostPlayerMoveSpeed = {};
    client::CPlayerFollowCam::FindLuaGlobal = {};
    client::CPlayerFollowCam::IsMultiDragingStarted = {};
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::None);
  }

  // Makes the camera and the host known, as the scripts do once the world is loaded.
  void EnterWorld() {
    client::Main::Main3DCamera = camera;
    client::Main::HostPalyer = &host->GetTransform();
  }

  engine::BoxCollider& Box(const char* name, glm::vec3 center, glm::vec3 size, const char* layer) {
    engine::SceneObject& object = harness.CreateObject(name);
    object.GetTransform().SetPosition(center);
    object.SetLayer(engine::LayerMask::NameToLayer(layer));
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    engine::Physics::SyncTransforms();
    return box;
  }

  double now = 100.0;
  support::FrameHarness harness;
  engine::SceneObject* rig = nullptr;
  engine::Camera* camera = nullptr;
  engine::SceneObject* host = nullptr;
  engine::SceneObject* model = nullptr;
};

}  // namespace cameratest
