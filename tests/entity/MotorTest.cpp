// The motors' curves on the fixed 30 fps clock, and when and how they call the scripts back.
#include <cmath>

#include <glm/geometric.hpp>

#include "EntityFixture.h"
#include "assets/ResCacheMan.h"
#include "engine/Object.h"
#include "entity/CBallCurvMotor.h"
#include "entity/CLinearMotor.h"
#include "entity/CMutantBezierMotor.h"
#include "entity/CParabolicMotor.h"
#include "entity/CTargetMotor.h"

namespace client::test {
namespace {

// Motors here advance only when the harness steps. Their callback appends a text to the Lua table
// calls, and the tests read that table to learn whether, how often and with which flag a motor
// reported.
class MotorTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    // The callback looks up the global calls whenever it runs, so a test can assign a fresh table
    // later and keep using the same callback.
    Run("calls = {}");
    callback = Function("function(go, timedOut) calls[#calls + 1] = go.name .. ':' .. tostring(timedOut) end");
  }
  // "bullet:true" for each callback so far, joined by spaces.
  std::string Calls() { return Text("table.concat(calls, ' ')"); }
  // Steps until the first callback; answers the frames stepped (-1 when none came in `limit`).
  int FramesUntilCallback(int limit) {
    // The test is for any text in calls, not for a new one. If an earlier report is still there
    // this returns 1 after a single step, so calls must be emptied before waiting for a second
    // flight.
    for (int frame = 1; frame <= limit; ++frame) {
      harness.Step();
      if (Calls() != "") return frame;
    }
    return -1;
  }

  // The position given here is where the object really is. Fly takes its own start point, and some
  // tests let the two differ on purpose.
  engine::SceneObject& Bullet(const glm::vec3& at) {
    engine::SceneObject& bullet = harness.CreateObject("bullet");
    bullet.GetTransform().SetPosition(at);
    return bullet;
  }
  LuaFunctionPtr callback;
};

TEST_F(MotorTest, ALinearMotorLandsExactlyInsteadOfPassingItsPoint) {
  auto& motor = Bullet({0, 0, 0}).AddComponent<CLinearMotor>();
  // One frame covers 20 / 30 = 0.667. After the first, 0.583 is left, more than the 0.2 tolerance,
  // and a full second step would end at 1.333. Exact equality with 1.25 therefore needs the
  // landing to snap.
  motor.Fly({0, 0, 0}, glm::vec3(1.25f, 0, 0), 20.0f, 0.2f, callback);
  harness.Step(2);
  EXPECT_EQ(motor.GetTransform().Position(), glm::vec3(1.25f, 0, 0));
  EXPECT_EQ(Calls(), "bullet:true");
}

TEST_F(MotorTest, AFlightStraightUpClimbsStepByStepAndLandsOnItsPoint) {
  // Nothing to compare across when the flight has no horizontal part: the first step must still be
  // one frame's travel, and a step longer than the tolerance must not swing about the point.
  struct Flight {
    float height;
    float speed;
    float firstStep;
  };
  // The first flight moves 0.033 a frame, well inside the 0.2 tolerance; the second moves 0.667,
  // well beyond it.
  for (const Flight f : {Flight{5.0f, 1.0f, 1.0f / 30.0f}, Flight{1.0f, 20.0f, 20.0f / 30.0f}}) {
    SCOPED_TRACE(f.speed);
    // Without the reset, the second flight's wait would end at once on the first flight's report.
    Run("calls = {}");
    auto& motor = Bullet({0, 0, 0}).AddComponent<CLinearMotor>();
    motor.Fly({0, 0, 0}, glm::vec3(0, f.height, 0), f.speed, 0.2f, callback);
    harness.Step();
    EXPECT_NEAR(motor.GetTransform().Position().y, f.firstStep, 1e-4f);
    // The limit is the travel time in whole frames plus 5: 150 + 5 for the slow flight and 1 + 5
    // for the fast one.
    const int frames = FramesUntilCallback(static_cast<int>(f.height / f.speed * 30.0f) + 5);
    EXPECT_GT(frames, 0) << "it arrives";
    EXPECT_EQ(motor.GetTransform().Position(), glm::vec3(0, f.height, 0));
    EXPECT_EQ(Calls(), "bullet:true");
  }
}

TEST_F(MotorTest, AFixedPointIsReportedWhenTheLifeTimeIsOverAndATargetOnArrival) {
  // Both start 3 away from where they are asked to begin, so the curve arrives after 1 s while
  // the life time (6 / 3) lasts 2 s.
  auto& toPoint = Bullet({3, 0, 0}).AddComponent<CLinearMotor>();
  toPoint.Fly({0, 0, 0}, glm::vec3(6, 0, 0), 3.0f, 0.01f, callback);
  // 35 frames are about 1.17 s: past the arrival at 1 s, before the life time ends at 2 s. The
  // bullet is on its point and must still be silent.
  harness.Step(35);
  EXPECT_EQ(toPoint.GetTransform().Position(), glm::vec3(6, 0, 0));
  EXPECT_EQ(Calls(), "");
  // The 35 frames already stepped are added back, so the time is measured from the launch. The
  // 0.05 s margin is one and a half frames.
  EXPECT_NEAR(static_cast<float>(FramesUntilCallback(40) + 35) / 30.0f, 2.0f, 0.05f);
  EXPECT_EQ(Calls(), "bullet:true");

  Run("calls = {}");
  engine::SceneObject& target = harness.CreateObject("target");
  target.GetTransform().SetPosition({6, 0, 0});
  auto& toTarget = Bullet({3, 0, 0}).AddComponent<CLinearMotor>();
  toTarget.Fly({0, 0, 0}, &target, 3.0f, 0.01f, callback);
  // With an object as target the report comes on arrival, after 3 / 3 = 1 s, and its flag is false
  // where the fixed point gave true.
  EXPECT_NEAR(static_cast<float>(FramesUntilCallback(60)) / 30.0f, 1.0f, 0.05f);
  EXPECT_EQ(Calls(), "bullet:false");
  // Two more seconds carry the motor past its 2 s life time, the moment a second report could
  // come.
  harness.Step(60);
  EXPECT_EQ(Calls(), "bullet:false") << "a motor reports once";
}

TEST_F(MotorTest, ATargetDestroyedMidFlightLeavesAFixedPointFlight) {
  engine::SceneObject& target = harness.CreateObject("target");
  target.GetTransform().SetPosition({6, 0, 0});
  auto& motor = Bullet({0, 0, 0}).AddComponent<CLinearMotor>();
  motor.Fly({0, 0, 0}, &target, 3.0f, 0.01f, callback);
  harness.Step(10);
  target.GetTransform().SetPosition({6, 0, 3});
  // This one frame lets the motor see the target at its new place before the target goes. The
  // flight must then end at (6, 0, 3), not at the first position.
  harness.Step(1);
  // Destroyed at once, so the very next step already has to do without the target.
  engine::Object::DestroyImmediate(&target);
  const int frames = FramesUntilCallback(120);
  EXPECT_EQ(motor.GetTransform().Position(), glm::vec3(6, 0, 3));
  // The flag is true, as for a flight that was aimed at a fixed point from the start.
  EXPECT_EQ(Calls(), "bullet:true");
  EXPECT_GT(frames, 0);
}

TEST_F(MotorTest, AParabolaMeetsTheDestinationHeightWhenItsTimeIsUp) {
  auto& motor = Bullet({0, 0, 0}).AddComponent<CParabolicMotor>();
  motor.SetParams(9.8f, 123.0f);
  motor.Fly({0, 0, 0}, glm::vec3(6, 0, 0), 3.0f, 0.2f, callback);
  // The life time is the distance over the speed, 6 / 3. The 123 passed as the second parameter
  // has no part in it.
  EXPECT_FLOAT_EQ(motor.LifeTime(), 2.0f);
  harness.Step(30);
  // One second of fall at 9.8 covers 0.5 * 9.8 * 1 * 1 = 4.9, which is the height the arc must
  // have climbed by half time.
  EXPECT_NEAR(motor.GetTransform().Position().y, 4.9f, 0.01f) << "the top of the arc at half time";
  EXPECT_NEAR(motor.GetTransform().Position().x, 3.0f, 0.01f);
  const int frames = FramesUntilCallback(40);
  EXPECT_NEAR(static_cast<float>(30 + frames) / 30.0f, 2.0f, 0.05f);
  // Within one frame's travel of the destination (0.1 across, 0.33 down at the end).
  EXPECT_LT(glm::length(motor.GetTransform().Position() - glm::vec3(6, 0, 0)), 0.35f);
  EXPECT_EQ(Calls(), "bullet:true");
}

TEST_F(MotorTest, ATargetMotorFollowsForeverWithoutStopAndKeepsItsAcceleration) {
  engine::SceneObject& target = harness.CreateObject("target");
  target.GetTransform().SetPosition({2, 0, 0});
  auto& follower = Bullet({0, 0, 0}).AddComponent<CTargetMotor>();
  follower.SetParms(6.0f, false);
  // Only a positive acceleration is taken. Neither 0 nor the -1 further down replaces the 6, while
  // the second argument can still be changed by the same calls.
  follower.SetParms(0.0f, true);
  EXPECT_EQ(follower.Acc(), 6.0f);
  follower.SetParms(-1.0f, false);
  EXPECT_EQ(follower.Acc(), 6.0f);
  follower.Fly({0, 0, 0}, &target, 3.0f, 0.2f, callback);
  // 2 units at a speed of 3 or more take under a second, so after 60 frames the follower has long
  // reached its target and still has not reported.
  harness.Step(60);
  EXPECT_EQ(follower.GetTransform().Position(), glm::vec3(2, 0, 0));
  target.GetTransform().SetPosition({2, 0, 2});
  harness.Step(30);
  EXPECT_EQ(follower.GetTransform().Position(), glm::vec3(2, 0, 2)) << "it stays on its target";
  EXPECT_EQ(Calls(), "");

  // The acceleration lengthens each step: (3 + 6 * 0.5 / 30) / 30 on the first frame.
  auto& stopping = Bullet({0, 0, 10}).AddComponent<CTargetMotor>();
  stopping.SetParms(6.0f, true);
  // The goal is 10 away, far more than one step, so the first frame shows the plain step length
  // without any landing.
  stopping.Fly({0, 0, 10}, glm::vec3(0, 0, 20), 3.0f, 0.01f, callback);
  harness.Step();
  EXPECT_NEAR(stopping.GetTransform().Position().z, 10.0f + (3.0f + 0.1f) / 30.0f, 1e-4f);
}

TEST_F(MotorTest, RiseWaitAndStrike) {
  engine::SceneObject& bullet = Bullet({0, 0, 0});
  auto& motor = bullet.AddComponent<CMutantBezierMotor>();
  motor.Fly({0, 0, 0}, glm::vec3(10, 0, 0), 3.0f, 0.2f, callback);
  // The speed of 3 passed to Fly does not set this time; 10 / 3 would give 3.33 s.
  EXPECT_NEAR(motor.LifeTime(), 1.0f, 1e-5f);  // sqrt(2 * 10 / 20)
  float risen = 0.0f;
  int frames = 0;
  // The limit of 100 frames keeps a motor stuck in one state from hanging the test. The same
  // counter runs on through the waiting loop, so it measures time since the launch.
  while (motor.State() == CMutantBezierMotor::StepState::Rising && frames < 100) {
    harness.Step();
    ++frames;
    risen = bullet.GetTransform().Position().y;
  }
  EXPECT_GT(risen, 2.0f);
  // The rise may pass 2 by at most one frame's climb, 5 / 30 = 0.167.
  EXPECT_LE(risen, 2.0f + 5.0f / 30.0f + 1e-4f);
  EXPECT_EQ(bullet.GetTransform().Position().x, 0.0f) << "it rises straight up";
  while (motor.State() == CMutantBezierMotor::StepState::Wating && frames < 100) {
    harness.Step();
    ++frames;
  }
  EXPECT_NEAR(static_cast<float>(frames) / 30.0f, 0.5f, 0.05f) << "it waits until half a second after the launch";
  const int strike = FramesUntilCallback(120);
  EXPECT_GT(strike, 0);
  EXPECT_EQ(bullet.GetTransform().Position(), glm::vec3(10, 0, 0)) << "it snaps onto the destination";
  EXPECT_EQ(Calls(), "bullet:true");
}

TEST_F(MotorTest, RiseAndStrikeOnTheSpotLandsAtOnce) {
  engine::SceneObject& bullet = Bullet({1, 0, 1});
  auto& motor = bullet.AddComponent<CMutantBezierMotor>();
  // The destination lies straight above the start, so there is no horizontal distance to divide by
  // or to take a direction from. A careless division would turn the position into NaN.
  motor.Fly({1, 0, 1}, glm::vec3(1, 4, 1), 3.0f, 0.2f, callback);
  harness.Step();
  EXPECT_EQ(bullet.GetTransform().Position(), glm::vec3(1, 4, 1));
  EXPECT_EQ(Calls(), "bullet:true");
  EXPECT_FALSE(std::isnan(bullet.GetTransform().Position().x));
}

TEST_F(MotorTest, CallbacksAreHeldUntilTheNextFlightOrDestructionAndTheirErrorsAreLogged) {
  LuaFunctionPtr failing = Function("function(go, t) error('boom') end");
  auto& motor = Bullet({0, 0, 0}).AddComponent<CLinearMotor>();
  motor.Fly({0, 0, 0}, glm::vec3(0.1f, 0, 0), 3.0f, 0.2f, failing);
  harness.ClearLog();
  harness.Step(5);
  EXPECT_TRUE(motor.IsArrived()) << "an error in the callback leaves the motor arrived";
  EXPECT_TRUE(harness.LogContains("LuaScriptException")) << ::testing::PrintToString(harness.LogLines());
  EXPECT_TRUE(harness.LogContains("boom"));
  // Arriving does not release the callback; it stays with the motor until another flight or the
  // motor's destruction.
  EXPECT_TRUE(motor.HoldsCallback());

  // The only other holder lets go; the motor's own reference goes with the motor.
  LuaFunctionPtr held = Function("function() end");
  Watch(held, "h");
  motor.Fly({0, 0, 0}, glm::vec3(5, 0, 0), 3.0f, 0.2f, held);
  held.reset();
  // A count of 1 is this test's own pointer, so the motor has dropped its share.
  EXPECT_EQ(failing.use_count(), 1) << "flying again releases the previous callback";
  // Lua frees unreferenced values only when its collector runs. A full collection is forced before
  // each look, so a surviving function is really held and a missing one really was let go.
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(Text("watched.h ~= nil"), "true") << "the motor holds its callback";
  engine::Object::DestroyImmediate(&motor);
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(Text("watched.h"), "nil") << "the destroyed motor released its callback";
}

TEST_F(MotorTest, RecyclingABareEntityObjectDestroysItsMotorAndFreesTheCallback) {
  LuaFunctionPtr held = Function("function() end");
  Watch(held, "h");
  ResCacheMan::ClearInstance();
  engine::SceneObject* bare = ResCacheMan::Instance().GetEntityBaseRes();
  ASSERT_NE(bare, nullptr);
  // The pointer is moved in, leaving this test no reference that would keep the function alive
  // after the motor is gone.
  bare->AddComponent<CLinearMotor>().Fly({0, 0, 0}, glm::vec3(9, 0, 0), 1.0f, 0.2f, std::move(held));
  ResCacheMan::Instance().RecycleEntityBaseRes(bare);
  // Asked by the base type, so the check does not depend on which kind of motor was added.
  EXPECT_EQ(bare->GetComponent<CMotor>(), nullptr);
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(Text("watched.h"), "nil");
  ResCacheMan::ClearInstance();
}

TEST_F(MotorTest, ABallCurveToAHigherPointRisesFirstThenDropsOntoIt) {
  engine::SceneObject& thrower = Bullet({0, 0, 0});
  engine::SceneObject& ball = harness.CreateObject("ball");
  auto& motor = ball.AddComponent<CBallCurvMotor>();
  motor.BallCurvFly(glm::vec3(10, 3, 0), nullptr, &ball, 90.0f);
  EXPECT_EQ(motor.RunningTweens(), 0u) << "nothing without a thrower";
  // 10 across at the default speed of 10: 1 s; the rise of 2 becomes 3 + 1 = 4 over 75% of it.
  motor.BallCurvFly(glm::vec3(10, 3, 0), &thrower, &ball, 90.0f);
  // The call without a thrower started nothing, so the four tweens all belong to this flight.
  EXPECT_EQ(motor.RunningTweens(), 4u);
  harness.StepSeconds(0.75f);
  EXPECT_NEAR(ball.GetTransform().Position().y, 4.0f, 0.05f);
  EXPECT_NEAR(ball.GetTransform().Position().x, 7.5f, 0.2f);
  // Arrived is already true here, although the ball is still at 7.5 of its 10 and has its drop
  // ahead. The flag does not mean that the tweens are finished.
  EXPECT_TRUE(motor.IsArrived());
  harness.StepSeconds(0.3f);
  // No ground under the target: it lands at the height it was thrown from.
  EXPECT_NEAR(ball.GetTransform().Position().x, 10.0f, 1e-3f);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.0f, 1e-3f);
  EXPECT_EQ(Calls(), "") << "a ball curve holds no callback";

  motor.BallCurvFly(glm::vec3(-10, 0, 0), &thrower, &ball, 0.0f);
  EXPECT_GT(motor.RunningTweens(), 0u);
  // The ball outlives the motor, so tweens left running would go on moving it.
  engine::Object::DestroyImmediate(&motor);
  const glm::vec3 stopped = ball.GetTransform().Position();
  harness.Step(10);
  EXPECT_EQ(ball.GetTransform().Position(), stopped) << "destroying the motor kills its tweens";
}

TEST_F(MotorTest, AMotorNotYetFlownLeavesItsObjectWhereItIs) {
  auto& idle = Bullet({4, 0, 4}).AddComponent<CLinearMotor>();
  // A step before the first Fly must not pull the object toward some default destination or count
  // as an arrival.
  harness.Step(10);
  EXPECT_EQ(idle.GetTransform().Position(), glm::vec3(4, 0, 4));
  EXPECT_FALSE(idle.IsArrived());
}

TEST_F(MotorTest, AMissingTargetAimsAtTheOrigin) {
  auto& motor = Bullet({3, 0, 0}).AddComponent<CLinearMotor>();
  harness.ClearLog();
  // The cast selects the overload that takes a target object.
  motor.Fly({3, 0, 0}, static_cast<engine::SceneObject*>(nullptr), 0.0f, 0.2f, callback);
  EXPECT_FALSE(harness.LogContains("bullet's target is null when call fly"));
  EXPECT_EQ(motor.Dest(), glm::vec3(0.0f));
  // The speed of 0 is raised to 0.001, which keeps the distance divided by the speed finite.
  EXPECT_EQ(motor.HorzSpeed(), 0.001f);
}

}  // namespace
}  // namespace client::test
