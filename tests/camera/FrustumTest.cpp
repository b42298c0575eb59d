/*
 * Checks which objects count as visible and how points convert between world, viewport and screen,
 * in perspective and orthographic projection. Visibility goes through the camera manager, which is
 * ticked once the rig is placed; the conversions are asked of the engine camera directly. Most
 * conversion checks go there and back, so an error in one direction shows up as a difference.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "CameraFixture.h"

using client::CCamCtrlMan;

namespace {

class FrustumTest : public cameratest::CameraFixture {};

TEST_F(FrustumTest, GameObjectInCameraInFrontBehindAndBeside) {
  EnterWorld();
  CCamCtrlMan& man = CCamCtrlMan::Instance();
  rig->GetTransform().SetPosition({0, 1, 0});
  // A tick of zero length runs the manager's frame for the new rig position without moving time
  // on.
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
    // The second argument is the size of the box tested around the object, so an object partly in
    // view can count as visible.
    EXPECT_EQ(man.IsGameObjectInCamera(&npc.GetTransform(), {1, 2, 1}), c.inView) << c.where;
  }
  EXPECT_FALSE(man.IsGameObjectInCamera(nullptr, {1, 2, 1}));
  // Without a main camera nothing is visible, not even the spot ten units ahead that passed
  // before.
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
  // The same checks must hold for both projections, though perspective rays spread from the eye
  // and orthographic ones run parallel.
  for (const bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    camera->SetOrthographic(ortho);
    const glm::vec3 eye = camera->GetTransform().Position();
    // A point straight ahead lands in the middle of the viewport, (0.5, 0.5). Its z is the
    // distance along the view, 7, not a depth scaled to 0..1.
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
      // The direction is taken from the ray's own origin and not from the eye, because an
      // orthographic ray starts at a different place for each viewport point.
      const glm::vec3 toWorld = glm::normalize(world - ray.origin);
      EXPECT_NEAR(glm::dot(toWorld, ray.direction), 1.0f, 1e-4f);
    }
  }
}

TEST_F(FrustumTest, ScreenPointsAreCountedInTheCamerasPixelRect) {
  engine::SystemInfo& screen = harness.Engine().GetSystemInfo();
  screen.screenWidth = 1000;
  screen.screenHeight = 500;
  rig->GetTransform().SetPosition({1, 2, 3});
  rig->GetTransform().SetEulerAngles({10.0f, 40.0f, 0.0f});
  // The right half of the screen, as a split-screen or picture-in-picture camera draws.
  camera->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
  // On a 1000 by 500 screen the right half starts at x = 500 and is 500 wide. The point ahead
  // therefore lands at 500 + 250 = 750 across and 250 up.
  const glm::vec4 pixels = camera->PixelRect();
  EXPECT_EQ(pixels, glm::vec4(500, 0, 500, 500));
  const glm::vec3 ahead = camera->GetTransform().Position() + camera->GetTransform().Forward() * 7.0f;
  const glm::vec3 centre = camera->WorldToScreenPoint(ahead);
  EXPECT_NEAR(centre.x, 750.0f, 1e-2f);
  EXPECT_NEAR(centre.y, 250.0f, 1e-2f);
  EXPECT_NEAR(centre.z, 7.0f, 1e-4f);
  // The last point lies left of the camera's rect: (100 - 500) / 500 = -0.8 across. Points outside
  // the rect must convert the same way and not be clamped.
  for (const glm::vec2 point : {glm::vec2(600, 100), glm::vec2(999, 499), glm::vec2(100, 50)}) {
    const engine::Ray byPixels = camera->ScreenPointToRay(point);
    const glm::vec2 viewport((point.x - 500.0f) / 500.0f, point.y / 500.0f);
    const engine::Ray byViewport = camera->ViewportPointToRay(viewport);
    EXPECT_NEAR(glm::length(byPixels.origin - byViewport.origin), 0.0f, 1e-4f) << point.x;
    EXPECT_NEAR(glm::dot(byPixels.direction, byViewport.direction), 1.0f, 1e-5f) << point.x;
    const glm::vec3 hit = byPixels.origin + byPixels.direction * 9.0f;
    const glm::vec3 back = camera->WorldToScreenPoint(hit);
    EXPECT_NEAR(back.x, point.x, 0.05f);
    EXPECT_NEAR(back.y, point.y, 0.05f);
  }
  // The rect is cut to the screen; a pixel rect converts through the screen size.
  camera->SetRect({-0.5f, 0.75f, 1.0f, 1.0f});
  EXPECT_EQ(camera->Rect(), glm::vec4(0.0f, 0.75f, 0.5f, 0.25f));
  // Divided by the screen size: 250/1000, 125/500, 500/1000 and 250/500.
  camera->SetPixelRect({250, 125, 500, 250});
  EXPECT_EQ(camera->Rect(), glm::vec4(0.25f, 0.25f, 0.5f, 0.5f));
  camera->SetRect({0.5f, 0.5f, std::nanf(""), 1.0f});
  EXPECT_EQ(camera->Rect(), glm::vec4(0.25f, 0.25f, 0.5f, 0.5f)) << "a rect that is not a number is ignored";
  // A rect of zero width would make the conversion divide by zero; the answer must still be
  // finite.
  camera->SetRect({0.2f, 0.2f, 0.0f, 0.5f});
  const glm::vec2 squeezed = camera->ScreenToViewportPoint({300, 300});
  EXPECT_TRUE(std::isfinite(squeezed.x) && std::isfinite(squeezed.y));
}

TEST_F(FrustumTest, OrthographicViewIsABoxNotACone) {
  EnterWorld();
  CCamCtrlMan& man = CCamCtrlMan::Instance();
  man.Tick(0.0f);
  engine::SceneObject& npc = harness.CreateObject("Npc");
  // Far ahead and well to the side: inside the widening cone, outside the 5-high box.
  npc.GetTransform().SetPosition({30, -1, 100});
  EXPECT_TRUE(man.IsGameObjectInCamera(&npc.GetTransform(), {1, 2, 1}));
  // The new projection counts at once, with no tick in between.
  camera->SetOrthographic(true);
  EXPECT_FALSE(man.IsGameObjectInCamera(&npc.GetTransform(), {1, 2, 1}));
  // At the same depth of 100, only the sideways distance decides in the orthographic box: 30 is
  // outside, 4 is inside.
  npc.GetTransform().SetPosition({4, -1, 100});
  EXPECT_TRUE(man.IsGameObjectInCamera(&npc.GetTransform(), {1, 2, 1}));
}

}  // namespace
