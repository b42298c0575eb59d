// The noise shaker: the envelope of one shake on the real clock, the shaker's sum onto the rest
// pose, removal by key and its pool, the timeline's tween shake item and the panel timeline's
// shake event on the panel root.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "camera/shake/CameraShaker.h"
#include "camera/shake/DoShake.h"
#include "timeline/TrackGroup.h"
#include "core/scene/Main.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/physics/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "support/FrameHarness.h"
#include "ui/GUISchedule.h"

namespace {

using client::Jolter::CameraShaker;
using client::Jolter::CameraShakeInstance;
using client::Jolter::CameraShakeState;

// Passes only when every component is within eps. A negated call with a tiny eps therefore proves
// movement as soon as one component is off.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}

// Set replaces a fade of 0 with 0.01 s but leaves a keep time of 0 alone. The noise position,
// tick, starts at a random whole number from -100 up to but not including 100.
TEST(CameraShakeInstanceTest, ZeroFadesBecomeOneHundredthOfASecond) {
  engine::Random random;
  CameraShakeInstance shake;
  shake.Set(1.0f, 1.0f, 0.0f, 0.0f, 0.0f, random);
  EXPECT_FLOAT_EQ(shake.fadeInDuration, 0.01f);
  EXPECT_FLOAT_EQ(shake.fadeOutDuration, 0.01f);
  EXPECT_TRUE(shake.sustain);
  EXPECT_FLOAT_EQ(shake.currentFadeTime, 0.0f);
  EXPECT_GE(shake.tick, -100.0f);
  EXPECT_LT(shake.tick, 100.0f);
  // The round trip through int drops any fraction, so equality holds only for a whole number.
  EXPECT_EQ(shake.tick, static_cast<float>(static_cast<int>(shake.tick)));
}

// Fade in 0.2 s, keep 0.3 s, fade out 0.5 s, stepped on the real clock.
TEST(CameraShakeInstanceTest, EnvelopeRunsThroughItsStatesOnTheRealClock) {
  engine::Random random;
  CameraShakeInstance shake;
  // The arguments are magnitude, roughness, fade in, fade out and keep, so the keep time comes
  // last although it runs in the middle. With the timer at 10.0 the keep starts at 10.0 + 0.2 =
  // 10.2 and the fade out at 10.2 + 0.3 = 10.5.
  shake.Set(2.0f, 4.0f, 0.2f, 0.5f, 0.3f, random);
  shake.SetTimer(10.0f);
  EXPECT_FLOAT_EQ(shake.TimeStartKeep, 10.2f);
  EXPECT_FLOAT_EQ(shake.TimeStartFadeOut, 10.5f);

  std::vector<CameraShakeState> states;
  // The fade out ends at 10.5 + 0.5 = 11.0. The loop runs on to nearly 11.2 so that the inactive
  // state is seen too. Only changes of state are recorded, so the list is the order of the
  // transitions and not one entry per step.
  for (float now = 10.0f; now < 11.2f; now += 0.05f) {
    shake.UpdateShake(now, 0.05f);
    if (states.empty() || states.back() != shake.CurrentState()) states.push_back(shake.CurrentState());
  }
  EXPECT_EQ(states, (std::vector<CameraShakeState>{CameraShakeState::FadingIn, CameraShakeState::Sustained,
                                                   CameraShakeState::FadingOut, CameraShakeState::Inactive}));
}

// With no keep time the fade out is due at 0.1, but the step at 0.12 still belongs to the fade in
// and leaves sustain set. The switch comes on the following update. The fade out is then measured
// from its due time and not from that update: (0.14 - 0.1) / 1.0 = 0.04 is already gone, which
// leaves 0.96.
TEST(CameraShakeInstanceTest, NoKeepStartsTheFadeOutOnceTheFadeInIsComplete) {
  engine::Random random;
  CameraShakeInstance shake;
  shake.Set(1.0f, 1.0f, 0.1f, 1.0f, 0.0f, random);
  shake.SetTimer(0.0f);
  shake.UpdateShake(0.12f, 0.02f);  // the fade-in overshoots to 1.2 for this step
  EXPECT_TRUE(shake.sustain);
  shake.UpdateShake(0.14f, 0.02f);
  EXPECT_FALSE(shake.sustain);
  EXPECT_EQ(shake.CurrentState(), CameraShakeState::FadingOut);
  EXPECT_NEAR(shake.currentFadeTime, 1.0f - 0.04f, 1e-5f);
}

// The two parts of a shake use different inputs: the fades read the absolute time, while tick
// advances by frame time times roughness. At 0.05 with a frame time of 0 the fade in is at 0.05 /
// 0.1 = 0.5 and tick has not moved. The next call adds 0.1 * 5 = 0.5 to tick.
TEST(CameraShakeInstanceTest, ZeroFrameTimeFreezesTheWalkButNotTheFades) {
  engine::Random random;
  CameraShakeInstance shake;
  shake.Set(1.0f, 5.0f, 0.1f, 0.1f, 0.0f, random);
  shake.SetTimer(0.0f);
  const float tick = shake.tick;
  shake.UpdateShake(0.05f, 0.0f);
  EXPECT_FLOAT_EQ(shake.tick, tick);
  EXPECT_NEAR(shake.currentFadeTime, 0.5f, 1e-5f);
  shake.UpdateShake(0.06f, 0.1f);
  EXPECT_NEAR(shake.tick, tick + 0.1f * 5.0f, 1e-4f);
}

// One object with a shaker, posed away from the origin. The pose is set before the shaker is
// added, and it is the rest pose that the tests expect back. The pointers are borrowed from the
// harness, which owns the objects.
class ShakerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    CameraShaker::RegisterType();
    object = &harness.CreateObject("Main Camera");
    object->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    object->GetTransform().SetLocalEulerAngles({10.0f, 20.0f, 0.0f});
    shaker = &object->AddComponent<CameraShaker>();
  }
  engine::Transform& Pose() { return object->GetTransform(); }

  support::FrameHarness harness;
  engine::SceneObject* object = nullptr;
  CameraShaker* shaker = nullptr;
};

// Each shake is evaluated twice a frame, first for position and then for rotation, and each call
// advances the shake's own state. The expected pose must repeat both calls in that order, because
// a single shared result would give the rotation the wrong noise sample.
TEST_F(ShakerFixture, AFrameAddsEveryShakeTwiceStepsOntoTheRestPose) {
  shaker->ShakeOnce(1.0f, 3.0f, 0.1f, 0.5f, 1.0f, "a");
  shaker->ShakeOnce(2.0f, 7.0f, 0.2f, 0.5f, 1.0f, "b");
  harness.Step(4);
  // Copies of both shakes, stepped as the next frame will step them.
  std::vector<CameraShakeInstance> copies;
  // Copied by value, so stepping the copies later does not touch the shaker's own shakes.
  for (const auto& view : shaker->ShakeInstances()) copies.push_back(*view.sk);
  harness.Step(1);
  // Read after the step, so the copies are evaluated with the clock and frame time that the shaker
  // saw in that frame.
  const engine::Time& time = harness.Engine().GetTime();
  glm::vec3 position = shaker->StartPositon();
  glm::vec3 euler = shaker->EularAngles();
  for (CameraShakeInstance& copy : copies) {
    position += copy.UpdateShake(time.RealtimeSinceStartup(), time.DeltaTime()) * copy.PositionInfluence;
    euler += copy.UpdateShake(time.RealtimeSinceStartup(), time.DeltaTime()) * copy.RotationInfluence;
  }
  EXPECT_TRUE(Near(Pose().LocalPosition(), position));
  EXPECT_TRUE(Near(Pose().LocalEulerAngles(), euler, 1e-2f));
  // Guards against an empty pass: with no shake running, the sum and the pose would both equal the
  // rest pose.
  EXPECT_FALSE(Near(Pose().LocalPosition(), {1.0f, 2.0f, 3.0f}, 1e-6f));
}

// Two shakes may share a key, and one call removes just one of them. The reference to the older
// shake is used only for its address after the removal, since the object is back in the pool by
// then and may be handed out again.
TEST_F(ShakerFixture, RemovalTakesTheOlderShakeOfAKeyAndReturnsIt) {
  CameraShakeInstance& older = shaker->ShakeOnce(1.0f, 3.0f, 0.1f, 0.1f, 1.0f, "hit");
  shaker->ShakeOnce(1.0f, 3.0f, 0.1f, 0.1f, 1.0f, "hit");
  // Counted after both shakes were created, so the removal alone accounts for the one extra
  // waiting instance.
  const int waiting = shaker->Pool().WaitingCount();
  EXPECT_TRUE(shaker->RemoveShakeNodeByKey("hit"));
  ASSERT_EQ(shaker->ShakeInstances().size(), 1u);
  EXPECT_NE(shaker->ShakeInstances()[0].sk, &older);
  EXPECT_EQ(shaker->Pool().WaitingCount(), waiting + 1);
  EXPECT_FALSE(shaker->RemoveShakeNodeByKey("miss"));
}

// No frame is stepped between the removal and the check, so taking out the last shake must itself
// write the rest pose. Waiting for the next update would leave the object at its last shaken
// offset. ClearShakes has to do the same for several shakes at once.
TEST_F(ShakerFixture, EmptyingTheListPutsTheRestPoseBack) {
  shaker->ShakeOnce(5.0f, 10.0f, 0.05f, 0.5f, 2.0f, "ui");
  harness.Step(5);
  ASSERT_FALSE(Near(Pose().LocalPosition(), {1.0f, 2.0f, 3.0f}, 1e-6f));
  EXPECT_TRUE(shaker->RemoveShakeNodeByKey("ui"));
  EXPECT_TRUE(Near(Pose().LocalPosition(), {1.0f, 2.0f, 3.0f}, 1e-6f));

  shaker->ShakeOnce(5.0f, 10.0f, 0.05f, 0.5f, 2.0f, "a");
  shaker->ShakeOnce(5.0f, 10.0f, 0.05f, 0.5f, 2.0f, "b");
  harness.Step(5);
  shaker->ClearShakes();
  EXPECT_TRUE(Near(Pose().LocalPosition(), {1.0f, 2.0f, 3.0f}, 1e-6f));
  EXPECT_TRUE(Near(Pose().LocalEulerAngles(), {10.0f, 20.0f, 0.0f}, 1e-3f));
}

// Zero times become two fades of 0.01 s, so all 200 shakes run out together and are handed back at
// once. The pool fills to its maximum and takes no more.
TEST_F(ShakerFixture, ExpiredShakesLeaveAndThePoolNeverKeepsMoreThanFifty) {
  for (int i = 0; i < 200; ++i) shaker->ShakeOnce(1.0f, 1.0f, 0.0f, 0.0f, 0.0f, "burst");
  EXPECT_EQ(shaker->ShakeInstances().size(), 200u);
  harness.Step(3);  // a 0.01 s envelope is over within a frame or two
  EXPECT_TRUE(shaker->ShakeInstances().empty());
  EXPECT_EQ(shaker->Pool().WaitingCount(), CameraShaker::kPoolMaximum);
  // Eighty shakes are more than the pool can hold, so clearing them tests the cap on this second
  // way back into it.
  for (int i = 0; i < 80; ++i) shaker->ShakeOnce(1.0f, 1.0f, 0.1f, 0.1f, 1.0f, "k");
  shaker->ClearShakes();
  EXPECT_LE(shaker->Pool().WaitingCount(), CameraShaker::kPoolMaximum);
}

// The schedule finds its target through the global PanelRoot. The shake gets the fixed key "ui"
// and a roughness of 10, while magnitude 4 and keep time 0.5 come from the AddShake call; the name
// "boss" does not become the key.
TEST_F(ShakerFixture, PanelTimelineShakeShakesThePanelRoot) {
  client::Main::PanelRoot = &Pose();
  client::GUISchedule schedule;
  schedule.AddShake(std::string("boss"), 0.0f, 4.0f, 0.5f);
  schedule.Tick(0.1f);
  // Reset before the first assertion, so a failing ASSERT cannot leave the global pointing at an
  // object of this fixture.
  client::Main::Reset();
  const auto shakes = shaker->ShakeInstances();
  ASSERT_EQ(shakes.size(), 1u);
  EXPECT_EQ(shakes[0].key, "ui");
  EXPECT_FLOAT_EQ(shakes[0].sk->Magnitude, 4.0f);
  EXPECT_FLOAT_EQ(shakes[0].sk->Roughness, 10.0f);
  EXPECT_FLOAT_EQ(shakes[0].sk->keepDuration, 0.5f);
  harness.Step(3);
  EXPECT_FALSE(Near(Pose().LocalPosition(), {1.0f, 2.0f, 3.0f}, 1e-6f));
}

// Builds the hierarchy the item lives in: group, then track, then shake, each a child of the one
// before. The actor is a separate object that the group is told about. Only the duration is set,
// so each test chooses its own strengths.
class DoShakeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    client::Jolter::RegisterShakeTypes();
    group = &harness.CreateObject("Prop group").AddComponent<client::Storyreel::ActorTrackGroup>();
    track = &harness.CreateObject("Track", &group->GetTransform()).AddComponent<client::Storyreel::ActorItemTrack>();
    shake = &harness.CreateObject("Shake", &track->GetTransform()).AddComponent<client::Storyreel::DoShake>();
    shake->duration = 1.0f;
    actor = &harness.CreateObject("Prop");
    actor->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    group->SetActor(&actor->GetTransform());
  }
  engine::tween::TweenManager& Tweens() { return engine::tween::TweenManager::Of(harness.Engine()); }

  support::FrameHarness harness;
  client::Storyreel::ActorTrackGroup* group = nullptr;
  client::Storyreel::ActorItemTrack* track = nullptr;
  client::Storyreel::DoShake* shake = nullptr;
  engine::SceneObject* actor = nullptr;
};

TEST_F(DoShakeFixture, NoStrengthMeansNoTween) {
  shake->Trigger(*actor);
  EXPECT_EQ(Tweens().ActiveCount(), 0);
}

// For rotation the item's vibrato, randomness and fadeOut have no effect: the actor must match the
// twin, shaken with 10, 90 and true, and must differ from the object shaken with the authored 3, 0
// and false.
TEST_F(DoShakeFixture, ActorRotationShakeKeepsTheEngineDefaults) {
  engine::SceneObject& twin = harness.CreateObject("Twin");
  engine::SceneObject& asAuthored = harness.CreateObject("AsAuthored");
  shake->shakeRotation = {0.0f, 30.0f, 0.0f};
  shake->vibrato = 3;
  shake->randomness = 0.0f;
  shake->fadeOut = false;
  // Each shake draws its directions at creation: the same seed gives the same draws.
  engine::Random& random = harness.Engine().GetRandom();
  // The seed is set again before each of the three shakes, because each creation uses up draws and
  // the next would otherwise start from a different point in the sequence.
  random.InitState(7);
  shake->Trigger(*actor);
  random.InitState(7);
  engine::tween::DoShakeRotation(Tweens(), twin.GetTransform(), {0.0f, 30.0f, 0.0f}, 1.0f, 10, 90.0f, true);
  random.InitState(7);
  engine::tween::DoShakeRotation(Tweens(), asAuthored.GetTransform(), {0.0f, 30.0f, 0.0f}, 1.0f, 3, 0.0f, false);
  harness.Step(7);
  const glm::quat a = actor->GetTransform().LocalRotation();
  EXPECT_NEAR(glm::dot(a, twin.GetTransform().LocalRotation()), 1.0f, 1e-5f);
  // A quaternion and its negative are the same rotation, hence the absolute value. A result
  // clearly below 1 means the two rotations differ.
  EXPECT_LT(std::abs(glm::dot(a, asAuthored.GetTransform().LocalRotation())), 1.0f - 1e-6f);
}

TEST_F(DoShakeFixture, CameraActorIsShakenThroughItsCameraAndStateRecordsLocalPositions) {
  actor->AddComponent<engine::Camera>();
  shake->shakePosition = {1.0f, 0.0f, 0.0f};
  shake->Trigger(*actor);
  EXPECT_EQ(Tweens().ActiveCount(), 1);
  std::vector<client::Storyreel::Helpers::RevertInfo> records;
  // The tween exists but no frame has run since, so the recorded position is still the unshaken
  // one. Caching after the steps below would record a shaken position, and Revert would put that
  // back.
  shake->CacheState(records);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]._RevertType, client::Storyreel::Helpers::RevertType::Transform);
  EXPECT_EQ(records[0]._RevertValueType, client::Storyreel::Helpers::RevertValueType::LocalPosition);
  EXPECT_TRUE(Near(records[0]._Value.vector, {0.0f, 1.0f, 0.0f}));
  harness.Step(10);
  records[0].Revert();
  EXPECT_TRUE(Near(actor->GetTransform().LocalPosition(), {0.0f, 1.0f, 0.0f}));
}

}  // namespace
