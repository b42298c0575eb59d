/*
 * Checks how rigid bodies move: falling and coming to rest, ignoring forces while kinematic, and
 * being pushed by impulses and explosions. Each test drops a unit crate into a fresh harness, then
 * reads position and velocity, after stepping frames or directly after the push.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

using physicstest::Place;
using physicstest::Slab;

namespace {

engine::Rigidbody& Crate(support::FrameHarness& h, glm::vec3 position) {
  engine::SceneObject& crate = Place(h, "crate", position);
  crate.AddComponent<engine::BoxCollider>();
  return crate.AddComponent<engine::Rigidbody>();
}

}  // namespace

TEST(PhysicsRigidbody, FallsUnderGravityAndComesToRestOnTheGround) {
  support::FrameHarness h;
  Slab(h, "ground", 0.0f);
  engine::Rigidbody& body = Crate(h, {0, 5, 0});
  h.Step(1);
  EXPECT_LT(body.GetTransform().Position().y, 5.0f);
  EXPECT_LT(body.Velocity().y, 0.0f);
  h.Step(60);
  // Resting with its bottom on the ground: the box is one unit tall.
  EXPECT_NEAR(body.GetTransform().Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(body.Velocity().y, 0.0f, 0.5f);
  EXPECT_NEAR(body.GetTransform().Position().x, 0.0f, 1e-4f);
}

TEST(PhysicsRigidbody, KinematicBodiesStayAndForgetTheirForces) {
  support::FrameHarness h;
  engine::Rigidbody& body = Crate(h, {0, 5, 0});
  body.SetIsKinematic(true);
  // This impulse must be discarded, not stored. If it were released when the body stops being
  // kinematic, the height check at the end would fail.
  body.AddForce({0, 100, 0}, engine::ForceMode::Impulse);
  h.Step(10);
  EXPECT_EQ(body.GetTransform().Position(), glm::vec3(0, 5, 0));
  EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));

  body.SetUseGravity(false);
  body.SetIsKinematic(false);
  body.SetMass(2.0f);
  body.AddForce({4, 0, 0}, engine::ForceMode::Impulse);  // 2 units a second
  // The impulse of 4 on a mass of 2 gives a speed of 2, which covers 2 units in one second.
  h.StepSeconds(1.0f);
  EXPECT_NEAR(body.GetTransform().Position().x, 2.0f, 0.1f);
  EXPECT_NEAR(body.GetTransform().Position().y, 5.0f, 1e-4f);
}

TEST(PhysicsRigidbody, ExplosionsPushAwayAndFadeWithDistance) {
  struct Case {
    glm::vec3 bodyAt;
    float radius;
    float upwards;
    float expectedSpeed;
    glm::vec3 direction;
  };
  const Case cases[] = {
      {{2, 0, 0}, 4.0f, 0.0f, 5.0f, {1, 0, 0}},   // halfway to the edge: half the force
      {{2, 0, 0}, 0.0f, 0.0f, 10.0f, {1, 0, 0}},  // no radius: no fading
      {{5, 0, 0}, 4.0f, 0.0f, 0.0f, {0, 0, 0}},   // beyond the radius
      {{2, 0, 0}, 4.0f, 2.0f, 5.0f, glm::normalize(glm::vec3(2, 2, 0))},
  };
  for (const Case& c : cases) {
    support::FrameHarness h;
    engine::Rigidbody& body = Crate(h, c.bodyAt);
    body.SetUseGravity(false);
    // Strength fades linearly: at distance 2 of radius 4 it is 10 * (1 - 2 / 4) = 5. The upwards
    // value of 2 tilts the push as if it came from 2 units lower, giving direction (2, 2, 0),
    // while the fading still uses the real distance.
    body.AddExplosionForce(10.0f, {0, 0, 0}, c.radius, c.upwards, engine::ForceMode::VelocityChange);
    EXPECT_NEAR(glm::length(body.Velocity()), c.expectedSpeed, 1e-4f);
    // A zero velocity has no direction, and normalizing it would divide by zero.
    if (c.expectedSpeed > 0.0f) {
      EXPECT_NEAR(glm::dot(glm::normalize(body.Velocity()), c.direction), 1.0f, 1e-4f);
    }
  }
}
