/*
 * Drives a CTransformWrap over a scene object's transform and checks how it turns. SetDestDir
 * picks a target and a turn time, and repeated TickAdjustDir calls then rotate the transform until
 * one of them returns true. SetDir applies its direction at once. Both refuse a direction close to
 * vertical with a logged message, and a destroyed transform counts as a finished turn.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "core/NiloDebuger.h"
#include "engine/SceneObject.h"
#include "scripting/CTransformWrap.h"
#include "support/FrameHarness.h"

namespace client::test {
namespace {

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
  // Rounding can put the dot product of two unit vectors slightly above 1, where acos gives NaN
  // and every comparison fails, so it is clamped first.
  return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

TEST(CTransformWrapTest, ATurnReachesItsTargetWithinTheTurnTime) {
  support::FrameHarness harness;
  engine::SceneObject& object = harness.CreateObject("turner");
  CTransformWrap wrap(&object.GetTransform());
  const glm::vec3 target(1.0f, 0.0f, 0.0f);  // a quarter turn from +z
  wrap.SetDestDir(target);
  EXPECT_NEAR(wrap.RotationLerpTime, 0.25f, 1e-3f);
  EXPECT_NEAR(AngleBetween(wrap.GetDir(), glm::vec3(0, 0, 1)), 0.0f, 1e-3f);  // not moved yet
  int frames = 0;
  bool done = false;
  // The turn needs 0.25 * 30 = 7.5 steps, so eight cover it and a ninth may snap. The cap of 100
  // turns an endless turn into a failed check instead of a hang.
  while (!done && frames < 100) {
    harness.Step();
    ++frames;
    done = wrap.TickAdjustDir(1.0f / 30.0f);
  }
  EXPECT_TRUE(done);
  // 0.25 s at 30 frames per second, plus the frame that snaps.
  EXPECT_LE(frames, 9);
  EXPECT_NEAR(AngleBetween(wrap.GetDir(), target), 0.0f, 0.1f);
}

TEST(CTransformWrapTest, TheSameDirectionSnapsAndNearVerticalIsRejected) {
  support::FrameHarness harness;
  engine::SceneObject& object = harness.CreateObject("turner");
  CTransformWrap wrap(&object.GetTransform());
  wrap.SetDestDir(glm::vec3(0, 0, 1));
  EXPECT_FLOAT_EQ(wrap.RotationLerpTime, 0.01f);
  EXPECT_TRUE(wrap.TickAdjustDir(0.0f));

  NiloDebuger::SetGameLogLevel(LogLevel::All);
  harness.ClearLog();
  wrap.SetDir(glm::vec3(1, 0, 0));
  EXPECT_FALSE(harness.LogContains("vDir is WRONG!"));
  // Taken after the accepted SetDir, so the comparison below shows that both refused directions
  // left the rotation alone.
  const glm::quat before = object.GetTransform().Rotation();
  wrap.SetDir(glm::vec3(0, 1, 0));
  EXPECT_TRUE(harness.LogContains("CTransformWrap.SetDir vDir is WRONG!"));
  harness.ClearLog();
  wrap.SetDir(glm::vec3(0.001f, -1, 0));
  EXPECT_TRUE(harness.LogContains("CTransformWrap.SetDir vDir is WRONG!"));
  EXPECT_EQ(object.GetTransform().Rotation(), before);
  EXPECT_NEAR(AngleBetween(wrap.GetDir(), glm::vec3(1, 0, 0)), 0.0f, 1e-3f);
  wrap.SetDestDir(glm::vec3(0, -1, 0));
  EXPECT_TRUE(harness.LogContains("CTransformWrap.SetDestDir vDir is WRONG!"));
  NiloDebuger::SetGameLogLevel(LogLevel::None);
}

TEST(CTransformWrapTest, ADestroyedTransformEndsTheTurn) {
  support::FrameHarness harness;
  engine::SceneObject& object = harness.CreateObject("turner");
  CTransformWrap wrap(&object.GetTransform());
  engine::Object::DestroyImmediate(&object);
  wrap.SetDir(glm::vec3(1, 0, 0));
  EXPECT_TRUE(wrap.TickAdjustDir(0.0f));
}

}  // namespace
}  // namespace client::test
