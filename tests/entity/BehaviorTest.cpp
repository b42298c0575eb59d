// The movement behaviours on a real navigation mesh: open ground at height 2 with a wall across
// x 19 to 21 (z 0 to 30), the same ground and wall as colliders, and a joystick stand-in.
#include <filesystem>
#include <fstream>

#include <glm/geometric.hpp>

#include "../world/NavFixture.h"
#include "EntityComponentFixture.h"
#include "entity/Behaviors.h"
#include "entity/EntityCompanions.h"
#include "nilo/Nilo.h"
#include "world/WorldServices.h"
#include "world/CHostPathFindingInfo.h"
#include "world/NavMeshManager.h"

namespace client::test {
namespace {

// The on-screen stick: a direction the test sets and the drag-end slot.
class Stick : public engine::Component {
 public:
  glm::vec3 dir{0.0f};
  std::function<void()> dragEnd;
  bool TicksEachFrame() const override { return false; }
};

// Builds the same world twice, as a navigation mesh for paths and as colliders for ground and wall
// checks; the two must agree or the host would be stopped where its path leads. Behaviours are
// started through the Lua functions, and the results are read from the notes the callbacks leave
// (Calls) and the messages sent (Sent). In the finish callbacks 1 means arrived, 2 blocked and 0 a
// lost target.
class BehaviorTest : public EntityComponentTest {
 protected:
  void SetUp() override {
    EntityComponentTest::SetUp();
    harness.Find("Ground")->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    engine::SceneObject& wall = harness.CreateObject("Wall");
    wall.SetLayer(CEngineUtil::Layer_Blockable);
    wall.GetTransform().SetPosition({20.0f, 3.0f, 15.0f});
    // Centred on (20, 3, 15), this covers x 19 to 21, y 0 to 6 and z 0 to 30, the wall given in
    // the mesh.
    wall.AddComponent<engine::BoxCollider>().SetSize({2.0f, 6.0f, 30.0f});
    res = harness.RunDir() / "res";
    std::filesystem::create_directories(res / "Maps");
    for (const char* d : {"doc", "upd", "tmp"}) std::filesystem::create_directories(harness.RunDir() / d);
    ASSERT_TRUE(nilo::NILO_Init(res.string(), (harness.RunDir() / "doc").string(), (harness.RunDir() / "upd").string(),
                                (harness.RunDir() / "tmp").string()));
    // Starts from empty services, then sets only the resource path. That hook captures the
    // fixture, so TearDown has to clear it again.
    WorldServices::Current() = {};
    WorldServices::Current().resPath = [this] { return res.string(); };
    // The mesh is built once per process and shared, while the file is written anew into each
    // test's own run directory.
    static const auto mesh = navtest::BuildMesh(navtest::kWallMap);
    std::ofstream(res / "Maps" / "Wall.navmesh", std::ios::binary)
        .write(reinterpret_cast<const char*>(mesh.data()), static_cast<std::streamsize>(mesh.size()));
    // Init gets a bare file name, so the resource path must be set and the file written first. The
    // temporary stream above is closed at the end of its statement, which puts all bytes on disk.
    ASSERT_TRUE(NavMeshManager::Instance().Init("Wall.navmesh"));
    stick = &harness.CreateObject("Stick").AddComponent<Stick>();
    // These hooks connect the behaviours to the stick object. They look it up when called, so a
    // test can change its direction between frames.
    EntityServices::JoystickInstance = [this]() -> engine::Object* { return stick; };
    EntityServices::JoystickMoveDir = [](engine::Object& s) { return static_cast<Stick&>(s).dir; };
    EntityServices::SetJoystickDragEnd = [](engine::Object& s, std::function<void()> cb) {
      static_cast<Stick&>(s).dragEnd = std::move(cb);
    };
    harness.Step(10);
  }
  void TearDown() override {
    // The path is cleared and the mesh released while the services and Nilo are still up, and the
    // base fixture goes last.
    CHostPathFindingInfo::Instance().Clear();
    NavMeshManager::Instance().Cleanup();
    WorldServices::Current() = {};
    nilo::NILO_Release();
    EntityComponentTest::TearDown();
  }
  engine::SceneObject& Host(const glm::vec3& pos) {
    engine::SceneObject& host = Entity("host", OBJ_TYPE::HOSTPLAYER, 1, pos, 0.3f);
    // The host is also reached through this global pointer, so it must point to the newest host
    // whenever a test makes one.
    Main::HostPalyer = &host.GetTransform();
    return host;
  }
  static float Yaw(const engine::SceneObject& o) {
    // The angle is measured from +z towards +x: facing (1, 0, 0) gives 90 and facing (0, 0, -1)
    // gives 180 or -180.
    const glm::vec3 f = o.GetTransform().Forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  // Frames until a finish callback has noted something (at most `limit`); answers how far the
  // model strayed from the line z = `z` meanwhile.
  float DriftUntilDone(const engine::SceneObject& model, float z, int limit) {
    // A note left from an earlier walk would end the loop before its first frame, so call
    // ClearNotes before a second walk in the same test.
    float drift = 0.0f;
    for (int i = 0; i < limit && Calls().empty(); ++i) {
      Frames(1);
      drift = std::max(drift, std::abs(model.GetTransform().Position().z - z));
    }
    return drift;
  }
  // Counts role move messages only; turn and collide messages do not contain this word.
  int MoveReports() {
    const std::string s = Sent();
    int n = 0;
    for (std::size_t at = s.find("move "); at != std::string::npos; at = s.find("move ", at + 1)) ++n;
    return n;
  }

  std::filesystem::path res;
  Stick* stick = nullptr;
};

TEST_F(BehaviorTest, AMonsterCloseByArrivesAtOnceOnTheGround) {
  engine::SceneObject& m = Entity("m", OBJ_TYPE::MONSTER, 11, {5, 2, 5});
  Run("GameUtil.SetGameObjectYOffset(m, 0.5)");
  EXPECT_FLOAT_EQ(m.GetTransform().Position().y, 2.5f) << "without a behaviour the offset places the model";
  // The target is just 0.04 away and 7 above the ground. The height is ignored, so the walk counts
  // as arrived on its first frame.
  Run("GameUtil.AddMoveBehavior(m, Vector3.New(5.04, 9, 5), 2, function(r) note('m ' .. r) end, true)");
  Run("GameUtil.SetGameObjectYOffset(m, 0.25)");
  EXPECT_FLOAT_EQ(m.GetTransform().Position().y, 2.5f) << "with one it only stores the offset";
  Frames(1);
  EXPECT_EQ(Calls(), "m 1");
  const glm::vec3 p = m.GetTransform().Position();
  EXPECT_FLOAT_EQ(p.x, 5.04f);
  EXPECT_FLOAT_EQ(p.y, 2.25f) << "on the ground plus the offset it has now";
  EXPECT_EQ(Sent(), "") << "only the host reports";
}

TEST_F(BehaviorTest, WalkersTurnOnlyWhenAskedAndNoTurnRuns) {
  engine::SceneObject& a = Entity("a", OBJ_TYPE::MONSTER, 11, {5, 2, 5});
  engine::SceneObject& b = Entity("b", OBJ_TYPE::NPC, 12, {5, 2, 10});
  engine::SceneObject& c = Entity("c", OBJ_TYPE::MONSTER, 13, {5, 2, 15});
  Run("GameUtil.AddMoveBehavior(a, Vector3.New(12, 0, 5), 2, nil, false)\n"
      "GameUtil.AddMoveBehavior(b, Vector3.New(12, 0, 10), 2, nil, true)\n"
      "GameUtil.AddTurnBehavior(b, Vector3.New(0, 0, -1), 1, nil, false, 0)\n"
      "GameUtil.AddMoveBehavior(c, Vector3.New(12, 0, 15), 2, nil, true)");
  // Ten frames are a third of a second. The first walker covers 0.67, the NPC turns about 0.33
  // degrees at 1 degree a second, and the last has 90 * 0.7^10 = 2.5 degrees still to turn.
  Frames(10);
  EXPECT_NEAR(Yaw(a), 0.0f, 0.01f) << "IsDirChanged false keeps the facing";
  EXPECT_GT(a.GetTransform().Position().x, 5.5f);
  EXPECT_LT(std::abs(Yaw(b)), 5.0f) << "the slow turn, not the walk, turns the NPC";
  EXPECT_GT(Yaw(c), 85.0f) << "a 0.3 share of the rest of the turn each frame";
}

TEST_F(BehaviorTest, TheHostWithinItsStopDistanceSucceedsAtOnceWithoutAPath) {
  engine::SceneObject& host = Host({5, 2, 5});
  // The target is 1.5 away and the stop distance is 2, so no path is looked up and the host does
  // not move, yet it still sends one report.
  Run("GameUtil.AddMoveBehavior(host, Vector3.New(6.5, 2, 5), 3, 2, function(r) note('host ' .. r) end, true, false, false)");
  EXPECT_FALSE(CHostPathFindingInfo::Instance().IsNavigating());
  Frames(1);
  EXPECT_EQ(Calls(), "host 1");
  EXPECT_FLOAT_EQ(host.GetTransform().Position().x, 5.0f);
  EXPECT_EQ(MoveReports(), 1) << Sent();
}

TEST_F(BehaviorTest, TheHostWalksItsPathAroundTheWallReportingAtMostEveryFifthOfASecond) {
  engine::SceneObject& host = Host({10, 2, 10});
  Run("GameUtil.AddMoveBehavior(host, Vector3.New(30, 2, 10), 6, 0, function(r) note('host ' .. r) end, true, true, false)");
  ASSERT_TRUE(CHostPathFindingInfo::Instance().IsNavigating());
  // Straight across it would be 20. Round the wall's end at z 30 it is about 46, which at speed 6
  // takes some 7.6 s and allows about 38 reports.
  const float walk = CHostPathFindingInfo::Instance().TotalDistance();
  EXPECT_GT(walk, 35.0f) << "round the wall, not through it";
  float maxZ = 0.0f;
  for (int i = 0; i < 600 && Calls().empty(); ++i) {
    Frames(1);
    maxZ = std::max(maxZ, host.GetTransform().Position().z);
  }
  EXPECT_EQ(Calls(), "host 1");
  EXPECT_NEAR(host.GetTransform().Position().x, 30.0f, 0.06f);
  // The wall ends at z 30, so coming this far shows that the host went round its end.
  EXPECT_GT(maxZ, 29.0f);
  const float seconds = walk / 6.0f;
  EXPECT_LE(MoveReports(), static_cast<int>(seconds / 0.2f) + 3);
  EXPECT_GE(MoveReports(), static_cast<int>(seconds / 0.2f) - 2);
  EXPECT_TRUE(Sent().ends_with(" true true 30 10 1 0 1 0 30 10") || Sent().find("true true") != std::string::npos) << Sent();
}

TEST_F(BehaviorTest, OnItsPathTheHostWalksThroughAnNpcAtTheStartAndSidestepsOneFartherOn) {
  engine::SceneObject& host = Host({5, 2, 5});
  // Only 0.6 ahead of the host and right on its line, where a collision check would react at once.
  Entity("near", OBJ_TYPE::NPC, 21, {5.6f, 2, 5});
  Run("GameUtil.AddMoveBehavior(host, Vector3.New(12, 2, 5), 3, 0, function(r) note('a ' .. r) end, true, false, false)");
  float drift = DriftUntilDone(host, 5.0f, 200);
  EXPECT_EQ(Calls(), "a 1");
  EXPECT_LT(drift, 0.05f) << "an NPC where the path starts is walked through";

  ClearNotes();
  host.GetTransform().SetPosition({5, 2, 15});
  // Four units down the line and 0.4 to its side, so the host meets it in the middle of the walk.
  Entity("far", OBJ_TYPE::NPC, 22, {9, 2, 15.4f});
  Run("GameUtil.AddMoveBehavior(host, Vector3.New(14, 2, 15), 3, 0, function(r) note('b ' .. r) end, true, false, false)");
  drift = 0.0f;
  int run = 0, longestRun = 0;
  for (int i = 0; i < 300 && Calls().empty(); ++i) {
    const int before = MoveReports();
    Frames(1);
    // Counts frames in a row that each sent a report. The normal pace of one per 0.2 s is one in
    // six frames, so a run of three can only come from the sidestep.
    run = MoveReports() > before ? run + 1 : 0;
    longestRun = std::max(longestRun, run);
    drift = std::max(drift, std::abs(host.GetTransform().Position().z - 15.0f));
  }
  EXPECT_EQ(Calls(), "b 1");
  EXPECT_GT(drift, 0.15f) << "the host stepped aside";
  EXPECT_GE(longestRun, 3) << "a report every frame while sidestepping";
  EXPECT_NEAR(host.GetTransform().Position().x, 14.0f, 0.06f) << "a new path took it on to the target";
}

TEST_F(BehaviorTest, TheHostStopsAtAWallAndWithoutANavigationMesh) {
  engine::SceneObject& host = Host({17.5f, 2, 35});
  // The target lies beyond the mesh's edge: no path, so the host walks straight into the wall's end.
  Run("GameUtil.AddMoveBehavior(host, Vector3.New(25, 2, 28), 3, 0, function(r) note('wall ' .. r) end, true, false, false)");
  engine::SceneObject& block = harness.CreateObject("crate");
  block.SetLayer(CEngineUtil::Layer_Blockable);
  // Covers x 18.0 to 18.6 and z 34.0 to 34.6. The straight line to the target passes x 18.3 at
  // about z 34.25, so it runs right through the crate.
  block.GetTransform().SetPosition({18.3f, 2.8f, 34.3f});
  block.AddComponent<engine::BoxCollider>().SetSize({0.6f, 1.6f, 0.6f});
  // Without a stored path the host heads directly for its target, which brings it to the crate.
  CHostPathFindingInfo::Instance().Clear();
  Frames(3);
  EXPECT_EQ(Calls(), "wall 2");

  ClearNotes();
  NavMeshManager::Instance().Cleanup();
  host.GetTransform().SetPosition({5, 2, 5});
  Run("GameUtil.AddMoveBehavior(host, Vector3.New(8, 2, 5), 3, function(r) note('no mesh ' .. r) end, true)");
  Frames(1);
  // With no mesh to say where it may walk, the host is blocked on the first frame and stays where
  // it is.
  EXPECT_EQ(Calls(), "no mesh 2");
  EXPECT_FLOAT_EQ(host.GetTransform().Position().x, 5.0f);
}

TEST_F(BehaviorTest, OnItsPathTheHostWithoutCollisionChecksWalksStraightThroughAnNpc) {
  engine::SceneObject& host = Host({5, 2, 15});
  Entity("far", OBJ_TYPE::NPC, 22, {9, 2, 15.4f});
  // The same walk and NPC as in the sidestep test. Only the last argument differs; it turns the
  // collision checks off.
  Run("GameUtil.AddMoveBehavior(host, Vector3.New(14, 2, 15), 3, 0, function(r) note('b ' .. r) end, true, false, true)");
  ASSERT_TRUE(CHostPathFindingInfo::Instance().IsNavigating());
  const float drift = DriftUntilDone(host, 15.0f, 300);
  EXPECT_EQ(Calls(), "b 1");
  EXPECT_LT(drift, 0.05f) << "no sidestep";
  EXPECT_NEAR(host.GetTransform().Position().x, 14.0f, 0.06f);
  // Paced, not forced: about one report per 0.2 s of the 3 s walk, each aimed at the point just reached.
  EXPECT_LE(MoveReports(), 3 / 0.2 + 3);
  // Splits each report into words and takes the walking ones, whose seventh word is false. For
  // each it returns the x and z differences between the two positions in the report, with the
  // number of values in front.
  const auto reports = Run("local out = {}\n"
                           "for _, r in ipairs(sent) do\n"
                           "  local w = {} for word in r:gmatch('%S+') do w[#w + 1] = word end\n"
                           "  if w[7] == 'false' then out[#out + 1] = w[9] - w[15] out[#out + 1] = w[10] - w[16] end\n"
                           "end\n"
                           "return #out, unpack(out)");
  ASSERT_TRUE(reports && !reports->empty());
  // Two values belong to one report, so at least two walking reports must have been compared;
  // otherwise the loop below would prove nothing.
  ASSERT_GE(std::get<double>(reports->front()), 4.0) << Sent();
  for (std::size_t i = 1; i < reports->size(); ++i) EXPECT_NEAR(std::get<double>((*reports)[i]), 0.0, 1e-3) << Sent();
}

TEST_F(BehaviorTest, AStalledHostEndsBlockedOnItsFourthFrameWithoutProgress) {
  // Walking off the mesh's edge with nothing in the way: the nearest walkable point stops
  // moving, walking or following.
  const char* starts[] = {
      "GameUtil.AddMoveBehavior(host, Vector3.New(5, 2, -10), 3, function(r) note('end ' .. r) end, true)",
      "GameUtil.AddFollowBehavior(host, target, 3, 3, 1, true, function(r) note('end ' .. r) end)"};
  engine::SceneObject& target = harness.CreateObject("target");
  target.GetTransform().SetPosition({5, 2, -10});
  SetGlobal("target", &target);
  for (const char* start : starts) {
    ClearNotes();
    engine::SceneObject& host = Host({5, 2, 3});
    Run(start);
    // Drops any path, so that the walk is steered straight at the target and meets the mesh's
    // edge.
    CHostPathFindingInfo::Instance().Clear();
    std::vector<float> zs;
    for (int i = 0; i < 120 && Calls().empty(); ++i) {
      Frames(1);
      zs.push_back(host.GetTransform().Position().z);
    }
    EXPECT_EQ(Calls(), "end 2") << start;
    ASSERT_GE(zs.size(), 5u) << start;
    // The target is at z -10 and the edge near z 0, so a host that left the mesh would end below
    // 0.
    EXPECT_LT(zs.back(), 1.0f) << start;
    EXPECT_GT(zs.back(), 0.0f) << "held at the edge: " << start;
    // The frame that reached the edge, then four without progress, the last of them ending it.
    std::size_t still = 0;
    while (still + 1 < zs.size() && std::abs(zs[zs.size() - 2 - still] - zs.back()) < 0.02f) ++still;
    // A walking frame covers 3 / 30 = 0.1, five times the 0.02 tolerance, so frames that still
    // made progress are not counted.
    EXPECT_EQ(still, 4u) << start;
    // Each round needs a new host with no behaviour left over from the one before.
    engine::Object::DestroyImmediate(&host);
  }
}

TEST_F(BehaviorTest, TheHostFollowsReportingItsTargetAndStopsAtAWall) {
  engine::SceneObject& host = Host({5, 2, 5});
  // Facing sideways at first makes the turn towards the target visible.
  host.GetTransform().SetForward({1, 0, 0});
  engine::SceneObject& target = harness.CreateObject("target");
  target.GetTransform().SetPosition({5, 2, 15});
  SetGlobal("target", &target);
  Run("GameUtil.AddFollowBehavior(host, target, 3, 3, 1, true, function(r) note('follow ' .. r) end)");
  for (int i = 0; i < 120 && Calls().empty(); ++i) Frames(1);
  EXPECT_EQ(Calls(), "follow 1");
  // The target is 10 away and the follow distance 3, so the host stops at 15 - 3 = 12.
  EXPECT_NEAR(host.GetTransform().Position().z, 12.0f, 0.15f);
  EXPECT_GT(host.GetTransform().Forward().z, 0.9f) << "it turned to its target";
  const std::string sent = Sent();
  EXPECT_GE(MoveReports(), 8) << sent;
  // Seven units at speed 3 take 2.33 s, which is about 12 reports at one per 0.2 s, plus a few for
  // the start and the stop.
  EXPECT_LE(MoveReports(), 7 / 3.0 / 0.2 + 3) << sent;
  // Messages are joined with semicolons, so this cuts out the first one.
  const std::string first = sent.substr(0, sent.find(';'));
  EXPECT_NE(first.find(" false true "), std::string::npos) << "a walking report first: " << sent;
  EXPECT_TRUE(first.ends_with(" 5 15")) << "aimed at the target: " << sent;
  EXPECT_NE(sent.rfind(" true true 5 "), std::string::npos) << "and a last stop report: " << sent;

  ClearNotes();
  host.GetTransform().SetPosition({16, 2, 10});
  target.GetTransform().SetPosition({25, 2, 10});
  Run("GameUtil.AddFollowBehavior(host, target, 3, 3, 1, true, function(r) note('wall ' .. r) end)");
  for (int i = 0; i < 60 && Calls().empty(); ++i) Frames(1);
  EXPECT_EQ(Calls(), "wall 2");
  // Stopped by the look ahead, 1.5 short of the wall's face, not by the walkable area's edge.
  EXPECT_NEAR(host.GetTransform().Position().x, 19.0f - 1.5f, 0.15f);
}

TEST_F(BehaviorTest, APullOnAnotherPlayerWaitsWhileItWalks) {
  engine::SceneObject& p = Entity("p", OBJ_TYPE::ELSEPLAYER, 31, {5, 2, 5});
  // The walk and the pull are started together, and for another player the walk wins without the
  // pull being dropped.
  Run("GameUtil.AddMoveBehavior(p, Vector3.New(5, 2, 7), 2, function(r) note('walk ' .. r) end, true)\n"
      "GameUtil.AddAdsorbEffect(p, 90, 3, Vector3.New(10, 2, 5))");
  EXPECT_TRUE(Comp(p).HasBehavior(BehaviorType::Move)) << "the walk stays";
  Frames(10);
  EXPECT_FLOAT_EQ(p.GetTransform().Position().x, 5.0f) << "not pulled while walking";
  EXPECT_GT(p.GetTransform().Position().z, 5.5f);
  // The walk of 2 units at speed 2 needs 30 frames and 10 are done, so 40 more are plenty.
  for (int i = 0; i < 40 && Calls().empty(); ++i) Frames(1);
  EXPECT_EQ(Calls(), "walk 1");
  // A third of a second at the pull's speed 3 moves the player 1 unit along x.
  Frames(10);
  EXPECT_GT(p.GetTransform().Position().x, 5.5f) << "pulled once the walk is over";
  EXPECT_TRUE(Comp(p).HasBehavior(BehaviorType::Adsorb));
}

TEST_F(BehaviorTest, TurnsByAnAngleRunTheRemainderThenSixtyDegreeSteps) {
  struct Case {
    float angle;
    float steps[3];
  };
  // The odd part of the angle comes first: 150 is 30 + 60 + 60, and -130 is -10 - 60 - 60. The
  // sign of the angle sets the direction, even where the other way round would also reach the end.
  const Case cases[] = {{150.0f, {30.0f, 60.0f, 60.0f}}, {-130.0f, {-10.0f, -60.0f, -60.0f}}};
  for (const Case& k : cases) {
    engine::SceneObject& n = Entity("npc", OBJ_TYPE::NPC, 21, {5, 2, 5});
    Run("calls = {} GameUtil.AddTurnBehavior(npc, Vector3.New(0, 0, 1), 150, function(r) note('turn ' .. r) end, true, " +
        std::to_string(k.angle) + ")");
    // Each step is held for a frame at its end, so the yaw's plateaus are the step ends.
    std::vector<float> plateaus;
    float last = Yaw(n);
    for (int i = 0; i < 60 && Calls().empty(); ++i) {
      Frames(1);
      const float now = Yaw(n);
      // A yaw equal to the one a frame earlier marks a plateau, and it is stored only if it
      // differs from the last one, so a hold of several frames counts once.
      if (std::abs(now - last) < 1e-3f && (plateaus.empty() || std::abs(plateaus.back() - now) > 1e-3f)) plateaus.push_back(now);
      last = now;
    }
    EXPECT_EQ(Calls(), "turn 1") << k.angle;
    // The callback ends the loop as the last step finishes, so the third plateau may not be seen.
    // The final yaw is checked on its own below.
    ASSERT_GE(plateaus.size(), 2u) << k.angle;
    EXPECT_NEAR(plateaus[0], k.steps[0], 0.05f) << k.angle;
    EXPECT_NEAR(plateaus[1], k.steps[0] + k.steps[1], 0.05f) << k.angle;
    float end = k.steps[0] + k.steps[1] + k.steps[2];
    if (end > 180.0f) end -= 360.0f;
    EXPECT_NEAR(Yaw(n), end, 0.05f) << "the final forward";
    EXPECT_EQ(Sent(), "");
    engine::Object::DestroyImmediate(&n);
    Frames(1);
  }
}

TEST_F(BehaviorTest, ATurnWithoutSpeedTakesThreeHundredDegreesASecond) {
  engine::SceneObject& n = Entity("npc", OBJ_TYPE::NPC, 21, {5, 2, 5});
  Run("GameUtil.AddTurnBehavior(npc, Vector3.New(0, 0, -1), 0, function(r) note('turn ' .. r) end, false, 0)");
  // Seventeen frames at 300 degrees a second make 170, just short of the 180 that the turn needs;
  // the two frames after that complete it.
  Frames(17);  // 180 degrees take 0.6 s
  EXPECT_EQ(Calls(), "");
  EXPECT_GT(std::abs(Yaw(n)), 150.0f);
  Frames(2);
  EXPECT_EQ(Calls(), "turn 1");
  EXPECT_NEAR(std::abs(Yaw(n)), 180.0f, 0.05f);
}

TEST_F(BehaviorTest, ADashRunsAtItsSpeedAndEndsOnTime) {
  engine::SceneObject& m = Entity("m", OBJ_TYPE::MONSTER, 11, {5, 2, 5});
  Run("GameUtil.AddMoveBehavior(m, Vector3.New(5, 2, 12), 1, function() note('walk') end, true)\n"
      "GameUtil.AddDashBehavior(m, Vector3.New(5, 2, 9), 0.5, false, false)");
  EXPECT_FALSE(Comp(m).HasBehavior(BehaviorType::Move)) << "a dash ends the walk without its callback";
  // A dash is given a duration, not a speed: 4 units in 0.5 s make 8.
  EXPECT_FLOAT_EQ(Comp(m).GetActive<DashBehavior>()->Speed(), 8.0f);
  Frames(3);
  EXPECT_NEAR(m.GetTransform().Position().z, 5.0f + 8.0f * 0.1f, 1e-3f);
  // Sixteen frames in all are 0.533 s, just over the dash's 0.5 s. The end point is allowed 0.3,
  // slightly more than the 0.27 covered in one frame.
  Frames(13);
  EXPECT_FALSE(Comp(m).HasBehavior(BehaviorType::Dash));
  EXPECT_NEAR(m.GetTransform().Position().z, 9.0f, 0.3f);
  EXPECT_EQ(Calls(), "");
}

TEST_F(BehaviorTest, HostDashesIntoAWallAndBehindAnEnemy) {
  engine::SceneObject& host = Host({15, 2, 10});
  host.GetTransform().SetForward({1, 0, 0});
  // A fixed dash ends at the wall; a steerable one waits there until its time is up.
  Run("GameUtil.AddDashBehavior(host, Vector3.New(25, 2, 10), 1, false, false)");
  Frames(30);
  // The first number is the ID of what was hit, 0 for a wall, and the second is 1 only in the
  // report that ends the dash.
  EXPECT_NE(Sent().find("collide 0 0"), std::string::npos) << Sent();
  EXPECT_FALSE(Comp(host).HasBehavior(BehaviorType::Dash));
  ClearNotes();
  Run("GameUtil.AddDashBehavior(host, Vector3.New(25, 2, 10), 0.5, false, false, false, true)");
  // Ten frames are 0.33 s of the 0.5 s dash; the next ten take it past its end.
  Frames(10);
  EXPECT_TRUE(Comp(host).HasBehavior(BehaviorType::Dash)) << "steerable: it waits";
  Frames(10);
  EXPECT_FALSE(Comp(host).HasBehavior(BehaviorType::Dash));
  EXPECT_EQ(Sent(), "collide 0 1") << "the end-of-dash report only";

  // A continuing dash behind an enemy the scripts accept.
  ClearNotes();
  host.GetTransform().SetPosition({5, 2, 20});
  engine::SceneObject& wolf = Entity("wolf", OBJ_TYPE::MONSTER, 11, {7, 2, 20});
  Run("ents.host.answer = true");
  // With the last argument true the dash is not over when it hits the wolf: it waits behind it and
  // goes on when the way is free.
  Run("GameUtil.AddDashBehavior(host, Vector3.New(13, 2, 20), 1, false, true)");
  Frames(8);
  EXPECT_EQ(Sent(), "collide 11 0") << "reported once while waiting";
  EXPECT_EQ(Calls(), "host collides 11 0");
  // With the wolf gone the waiting dash may go on, and the second report about ID 11 now carries
  // the end flag.
  engine::Object::DestroyImmediate(&wolf);
  Frames(2);
  EXPECT_EQ(Sent().substr(0, 25), "collide 11 0; collide 11 ");
  EXPECT_TRUE(Sent().starts_with("collide 11 0; collide 11 1")) << Sent();
  EXPECT_GT(host.GetTransform().Position().x, 5.0f);
}

TEST_F(BehaviorTest, ASteerableDashTurnsWithTheStickAndReportsItsNewCourse) {
  engine::SceneObject& host = Host({5, 2, 5});
  host.GetTransform().SetForward({1, 0, 0});
  // The stick points at a right angle to the dash, so progress along z can only come from
  // steering.
  stick->dir = {0, 0, 1};
  Run("GameUtil.AddDashBehavior(host, Vector3.New(9, 2, 5), 1, false, false, false, true)");
  // Half a second at one course report per 0.1 s gives about five, which the limits of 3 and 6
  // enclose.
  Frames(15);
  const glm::vec3 f = host.GetTransform().Forward();
  EXPECT_GT(f.z, 0.9f) << "the dash turned to the stick";
  EXPECT_GT(host.GetTransform().Position().z, 5.5f);
  const std::string sent = Sent();
  int turns = 0;
  for (std::size_t at = sent.find("turn"); at != std::string::npos; at = sent.find("turn", at + 1)) ++turns;
  EXPECT_GE(turns, 3) << sent;
  EXPECT_LE(turns, 6) << "at most one course report every 0.1 s: " << sent;
  EXPECT_EQ(sent.find("move "), std::string::npos) << "a dash sends no role move";
}

TEST_F(BehaviorTest, AFollowOnceEndsInTheBand) {
  engine::SceneObject& m = Entity("m", OBJ_TYPE::MONSTER, 11, {5, 2, 5});
  engine::SceneObject& target = harness.CreateObject("target");
  target.GetTransform().SetPosition({5, 2, 12});
  SetGlobal("target", &target);
  Run("GameUtil.AddFollowBehavior(m, target, 3, 3, 1, true, function(r) note('follow ' .. r) end)");
  // From z 5 to the follow distance at z 9 is 4 units, 1.33 s or 40 frames at speed 3. After 36
  // frames it must still be walking, after 44 it must be done.
  Frames(36);
  EXPECT_EQ(Calls(), "");
  Frames(8);
  EXPECT_EQ(Calls(), "follow 1");
  EXPECT_NEAR(m.GetTransform().Position().z, 9.0f, 0.15f);
  Run("GameUtil.AddMoveBehavior(m, Vector3.New(5, 2, 10), 1, nil, true)");
  Run("GameUtil.AddFollowBehavior(m, target, 3, 3, 1, false)");
  // Starting one of the two ends the other, in both directions, so walking and following never
  // steer the same entity together.
  EXPECT_FALSE(Comp(m).HasBehavior(BehaviorType::Move));
  Run("GameUtil.AddMoveBehavior(m, Vector3.New(5, 2, 10), 1, -4, nil, true, false, false)");
  EXPECT_FALSE(Comp(m).HasBehavior(BehaviorType::Follow)) << "a walk ends the follow";
  engine::Object::DestroyImmediate(&target);
  Run("GameUtil.AddFollowBehavior(m, SceneObject.New('gone'), 3, 3, 1, false, function(r) note('lost ' .. r) end)");
  // The target disappears while it is being followed. The next frame ends the follow with 0 and
  // does not use the object.
  engine::Object::DestroyImmediate(harness.Find("gone"));
  Frames(1);
  EXPECT_EQ(Calls(), "follow 1; lost 0");
}

TEST_F(BehaviorTest, APullTakesAMonsterOffItsWalkAndAddsToTheHostSpeed) {
  engine::SceneObject& m = Entity("m", OBJ_TYPE::MONSTER, 11, {5, 2, 5});
  Run("GameUtil.AddMoveBehavior(m, Vector3.New(5, 2, 15), 2, function() note('walk') end, true)\n"
      "GameUtil.AddAdsorbEffect(m, 90, 3, Vector3.New(10, 2, 5))");
  // Unlike another player, a monster loses its walk to the pull, and the walk's callback is not
  // called.
  EXPECT_FALSE(Comp(m).HasBehavior(BehaviorType::Move));
  Frames(10);
  // Ten frames at speed 3 make exactly 1 unit, from x 5 to 6.
  EXPECT_NEAR(m.GetTransform().Position().x, 6.0f, 1e-3f);
  Run("GameUtil.RemoveAdsorbEffect(m, 90)");
  EXPECT_FALSE(Comp(m).HasBehavior(BehaviorType::Adsorb));

  engine::SceneObject& host = Host({5, 2, 20});
  Run("GameUtil.AddMoveBehavior(host, Vector3.New(5, 2, 30), 4, nil, true)\n"
      "GameUtil.AddAdsorbEffect(host, 90, 3, Vector3.New(10, 2, 20))");
  EXPECT_TRUE(Comp(host).HasBehavior(BehaviorType::Move)) << "players keep walking";
  Frames(1);
  // The two directions are at right angles, so the speeds combine to the square root of 4 * 4 + 3
  // * 3, which is 5.
  EXPECT_NEAR(Comp(host).GetHostPlayerMoveSpeed(), 5.0f, 0.15f) << "the walk's 4 across the pull's 3";
  EXPECT_EQ(Calls(), "");
}

TEST_F(BehaviorTest, TheJoystickWalkReportsItsStopsAndEndsOnRelease) {
  engine::SceneObject& host = Host({17, 2, 10});
  stick->dir = {1, 0, 0};
  Run("GameUtil.AddJoyStickMoveBehavior(host, 3, true)");
  // Starting the walk puts its own routine into the stick's slot, which is called below as if the
  // player had let go.
  ASSERT_TRUE(stick->dragEnd);
  Frames(30);
  // Held against the wall: stop reports at most every 0.2 s.
  EXPECT_LT(host.GetTransform().Position().x, 18.5f);
  // Counts the stop reports alone, by the pair of true flags that a walking report does not have.
  const int stops = [&] {
    const std::string s = Sent();
    int n = 0;
    for (std::size_t at = s.find(" true true "); at != std::string::npos; at = s.find(" true true ", at + 1)) ++n;
    return n;
  }();
  EXPECT_GE(stops, 3);
  EXPECT_LE(stops, 6);
  // Forgets the stops sent at the wall, so that the one found below must come from the release.
  ClearNotes();
  stick->dir = {0, 0, 0};
  stick->dragEnd();
  EXPECT_NE(Sent().find(" true true "), std::string::npos) << "a forced stop report";
  EXPECT_TRUE(Comp(host).HasBehavior(BehaviorType::JoyStickMove)) << "it waits for the next movement";
  // Gone with its entity, the walk takes its routine out of the stick's slot.
  Comp(host).Reset();
  EXPECT_FALSE(stick->dragEnd);
}

TEST_F(BehaviorTest, TheRowsRefuseWhatTheyCannotWorkOn) {
  engine::SceneObject& bare = harness.CreateObject("bare");
  SetGlobal("bare", &bare);
  Entity("m", OBJ_TYPE::MONSTER, 11, {5, 2, 5});
  // Discards what the setup logged, because each case looks at the first line logged after its own
  // call.
  log.Take();
  struct Case {
    const char* call;
    const char* result;
    const char* logged;
  };
  // Each row holds a call, its result as text and the start of the expected log line. An empty
  // string there means that nothing may be logged, as when asking about a behaviour the monster
  // does not have.
  const Case cases[] = {
      {"GameUtil.HasBehavior(m, 7)", "false", ""},
      {"GameUtil.HasBehavior(bare, 0)", "false", "HasBehavior's SceneObject must have ObjectBehaviour"},
      {"GameUtil.RemoveBehavior(m, 7)", "nil", "RemoveBehavior invalid type_id: 7"},
      {"GameUtil.RemoveBehavior(m, -1)", "nil", "RemoveBehavior invalid type_id: -1"},
      {"GameUtil.SetMoveBehaviorSpeed(m, 3)", "false", ""},
      {"GameUtil.AddMoveBehavior(bare, Vector3.New(1, 0, 0), 2, nil, true)", "nil",
       "Can not AddMoveBehavior to a SceneObject without ObjectBehaviour"},
      {"GameUtil.AddTurnBehavior(bare, Vector3.New(1, 0, 0), 2, nil, false, 0)", "nil",
       "AddTurnBehavior: param 1 must have ObjectBehaviour"},
      {"GameUtil.AddAdsorbEffect(m, 'x', 1, Vector3.New(1, 0, 0))", "nil",
       "invalid arguments to method: GameUtilWrap.AddAdsorbBehavior count: 4"},
      {"GameUtil.AddObjectComponent({}, nil, 1, 3, 0.5)", "nil", "AddObjectBehaviour: param 1 must be SceneObject"},
      {"GameUtil.EnableLockWingYZRotation(true, nil, m)", "nil", "EnableLockWingYZRotation: param 2 SceneObject got null"},
      {"GameUtil.SetEntityColliderRadius(m, 1)", "nil", "SetEntityColliderRadius: param 1 SceneObject got no CapsuleCollider"},
      {"GameUtil.ChangeAttach(m, 1)", "nil", "invalid arguments to method: GameUtilWrap.ResetGameObject"},
  };
  for (const Case& k : cases) {
    // The inner parentheses cut the call down to exactly one value, so a function that returns
    // nothing gives nil here, where tostring without an argument would raise an error.
    EXPECT_EQ(std::get<std::string>(Value(std::string("tostring((") + k.call + "))")), k.result) << k.call;
    const auto lines = log.Take();
    if (*k.logged == '\0') {
      EXPECT_TRUE(lines.empty()) << k.call << ": " << ::testing::PrintToString(lines);
    } else {
      ASSERT_FALSE(lines.empty()) << k.call;
      EXPECT_TRUE(lines[0].starts_with(k.logged)) << k.call << ": " << lines[0];
    }
  }
}

TEST_F(BehaviorTest, AttachingTwiceReplacesTheTableAndLinksTheForwarderForFightersOnly) {
  engine::SceneObject& m = Entity("m", OBJ_TYPE::MONSTER, 11, {5, 2, 5});
  ObjectBehaviour& c = Comp(m);
  // The forwarder sits on the entity's first child, and the main component links to it there.
  EXPECT_EQ(c.PhysicsHandler.Get(), m.GetTransform().GetChild(0)->GetSceneObject().GetComponent<CPhysicsEventTransfer>());
  EXPECT_NE(c.PhysicsHandler.Get(), nullptr);
  // The table holds its values weakly, so the old entity table can be collected. Once ents.m is
  // set to nil, a reference kept by the component would be the one thing holding it.
  Run("watched = setmetatable({}, {__mode = 'v'}) watched.old = ents.m\n"
      "ents.m2 = {name = 'm2'} function ents.m2:OnClick() note('m2 clicked') end\n"
      "GameUtil.AddObjectComponent(ents.m2, m, 12, 3, 0.5)\n"
      "ents.m = nil");
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(std::get<std::string>(Value("tostring(watched.old)")), "nil") << "the first table's reference is released";
  EXPECT_EQ(c.ID32Bit(), 12);
  c.OnClick();
  EXPECT_EQ(Calls(), "m2 clicked");
  // Attaching again reuses the component and updates its table and ID, so the object does not end
  // up with two of them, nor the manager with two entries.
  EXPECT_EQ(m.GetComponents<ObjectBehaviour>().size(), 1u);
  EXPECT_EQ(CLogicObjectMan<ObjectBehaviour>::Instance().Count(), 1u);
  engine::SceneObject& loot = Entity("loot", OBJ_TYPE::LOOT, 30, {6, 2, 5});
  EXPECT_EQ(Comp(loot).PhysicsHandler.Get(), nullptr);
  EXPECT_EQ(loot.GetTransform().GetChild(0)->GetSceneObject().GetComponent<CPhysicsEventTransfer>(), nullptr);
}

TEST_F(BehaviorTest, TheWingKeepsItsParentsPitchAndTheRootsHeading) {
  engine::SceneObject& root = harness.CreateObject("rider");
  root.GetTransform().SetEulerAngles({0, 70, 0});
  engine::SceneObject& back = harness.CreateObject("back", &root.GetTransform());
  // The parent has both pitch and roll, so the wing would inherit a roll of 30 if nothing held it.
  back.GetTransform().SetLocalEulerAngles({20, 0, 30});
  engine::SceneObject& wing = harness.CreateObject("wing", &back.GetTransform());
  SetGlobal("rider", &root);
  SetGlobal("wing", &wing);
  Run("GameUtil.EnableLockWingYZRotation(true, wing, rider)");
  // The rotation is applied by the component during a frame, not by the call that turns it on.
  harness.Step(1);
  const glm::vec3 e = wing.GetTransform().EulerAngles();
  EXPECT_NEAR(e.x, back.GetTransform().EulerAngles().x, 0.01f);
  EXPECT_NEAR(e.y, 70.0f, 0.01f);
  // A roll a little below zero may read as 359.99, and the remainder brings it back to about
  // -0.01.
  EXPECT_NEAR(std::remainder(e.z, 360.0f), 0.0f, 0.01f);
  Run("GameUtil.EnableLockWingYZRotation(false, wing, nil)");
  EXPECT_FALSE(wing.GetComponent<LockRotationComponent>()->Enabled());
  // A w of 1 is the identity rotation: turning the lock off also lines the wing up with its parent
  // again.
  EXPECT_FLOAT_EQ(wing.GetTransform().LocalRotation().w, 1.0f);
}

}  // namespace
}  // namespace client::test
