// The position and navigation GameUtil functions on a real Lua state, over meshes built here.
#include "../scripting/gameutil/ModuleFixture.h"

#include <filesystem>
#include <fstream>

#include "NavFixture.h"
#include "core/MovementQueries.h"
#include "core/scene/Main.h"
#include "engine/physics/Camera.h"
#include "nilo/Nilo.h"
#include "world/GameUtilNavigation.h"
#include "world/NavMeshManager.h"
#include "world/PathFindingManager.h"
#include "world/ScenesManager.h"
#include "world/WorldServices.h"

namespace client::test {
namespace {

// Calls the GameUtil functions as Lua text and compares what comes back. The managers, Main and
// the services are global and outlive a test, so SetUp starts them from a clean state and TearDown
// undoes each of them. `res` is the resource root, with the mesh files in its Maps folder.
class GameUtilNavigationTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    Expose("GameUtil", GameUtilNavigation::Rows());
    Main::Reset();
    res = harness.RunDir() / "res";
    std::filesystem::create_directories(res / "Maps");
    for (const char* d : {"doc", "upd", "tmp"}) std::filesystem::create_directories(harness.RunDir() / d);
    ASSERT_TRUE(nilo::NILO_Init(res.string(), (harness.RunDir() / "doc").string(), (harness.RunDir() / "upd").string(),
                                (harness.RunDir() / "tmp").string()));
    // The meshes are static, so they are built once per process; the files are written again for
    // each test.
    static const auto wall = navtest::BuildMesh(navtest::kWallMap), island = navtest::BuildMesh(navtest::kIslandMap);
    Write("Wall.navmesh", wall);
    Write("Island.navmesh", island);
    WorldServices& services = WorldServices::Current();
    services = {};
    // The hook captures this fixture, so TearDown has to empty the services before the fixture is
    // destroyed. The two hooks after it pass a mesh name on to both managers, which is how
    // entering a map in Lua loads the same mesh into each.
    services.resPath = [this] { return res.string(); };
    services.navMeshInit = [](const std::string& name) { return NavMeshManager::Instance().Init(name); };
    services.pathFindingInit = [](const std::string& name) { return PathFindingManager::Instance().Init(name); };
    PathFindingManager::InstallMovementQueries();
  }
  void TearDown() override {
    NavMeshManager::Instance().Cleanup();
    PathFindingManager::Instance().Clear();
    MovementQueries::Clear();
    WorldServices::Current() = {};
    Main::Reset();
    nilo::NILO_Release();
    ModuleTest::TearDown();
  }
  // The stream is a temporary, so the file is flushed and closed by the time the call returns.
  // Binary mode keeps the mesh bytes from being changed by newline translation.
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream(res / "Maps" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Lua's tostring makes nil, booleans and numbers comparable as text. It looks at its first
  // argument alone, so a call with two results has to be split into globals before its second one
  // can be checked.
  std::string Str(const std::string& expression) {
    return std::get<std::string>(Value("tostring(" + expression + ")"));
  }
  // Take empties the log, so each question covers just the lines since the last one. Even a match
  // discards the rest of that batch; two messages from one step cannot be found by two calls.
  bool Logged(const std::string& text) {
    for (const std::string& line : log.Take()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  void EnterWall() { Run("GameUtil.SetCurrentMapInfo(7, 1001, 'Wall.navmesh')"); }

  std::filesystem::path res;
};

TEST_F(GameUtilNavigationTest, CurrentMapAndTheNavigateQuestionInItsArgumentForms) {
  EnterWall();
  EXPECT_EQ(Str("GameUtil.GetCurrentMapId()"), "1001");
  EXPECT_EQ(Str("GameUtil.GetCurrentSceneTid()"), "7");
  ASSERT_TRUE(NavMeshManager::Instance().IsInited());
  struct Case {
    const char* call;
    const char* result;
  };
  // Anything but a string as the first argument stands for the current map. From x 5 to x 35 is 30
  // units, so a step of 0.005 needs at least 6000 steps and is refused. The wall around x 20
  // separates the two kinds of question: a route leads round it, so navigating answers true, while
  // the straight connection to the same point answers false. For the nearest position, a bad
  // argument gives false and a search that finds nothing gives nil.
  const Case cases[] = {
      {"GameUtil.CanNavigateToXYZ(nil, 5, 2, 10, 35, 2, 10)", "true"},  // the current map, the defaults
      {"GameUtil.CanNavigateToXYZ(42, 5, 2, 10, 35, 2, 10)", "true"},
      {"GameUtil.CanNavigateToXYZ('Island.navmesh', 5, 0, 5, 35, 0, 5)", "false"},
      {"GameUtil.CanNavigateToXYZ('Island.navmesh', 5, 0, 5, 15, 0, 15)", "true"},
      {"GameUtil.CanNavigateToXYZ(nil, 5, 2, 10, 35, 2, 10, 0.005)", "false"},  // too many steps
      {"GameUtil.CanNavigateToXYZ(nil, 5, 2, 10, 35, 2, 10, 1, 0.1)", "true"},
      {"GameUtil.CanNavigateToXYZ(nil, 5, 2, 10, 35, 2, 10, 0.005, 0.1)", "false"},
      {"GameUtil.CanNavigateToXYZ(nil, 'x', 2, 10, 35, 2, 10)", "false"},  // a bad call
      {"GameUtil.CanNavigateToXYZ('../Wall.navmesh', 5, 2, 10, 35, 2, 10)", "false"},
      {"GameUtil.PathFindingCanNavigateToXYZ(5, 2, 10, 35, 2, 10)", "true"},
      {"GameUtil.PathFindingCanNavigateTo(Vector3.New(5, 2, 10), Vector3.New(20, 2, 10), 0.5)", "false"},
      {"GameUtil.PathFindingIsConnected(Vector3.New(5, 2, 10), Vector3.New(10, 2, 10))", "true"},
      {"GameUtil.PathFindingIsConnected(Vector3.New(5, 2, 10), Vector3.New(35, 2, 10))", "false"},
      {"GameUtil.IsCollideWithBlockable(Vector3.New(5, 2, 10), 3)", "false"},
      {"GameUtil.IsValidPosition(Vector3.New(5, 2, 10))", "true"},
      {"GameUtil.IsValidPositionXZ(20, 10)", "false"},  // inside the wall
      {"GameUtil.IsValidPositionXZ(5, 10)", "true"},
      {"GameUtil.GetNearestValidPosition(Vector3.New(20, 2, 10), 'x')", "false"},
      {"GameUtil.GetNearestValidPosition(Vector3.New(20, 2, 10), 1)", "nil"},
      {"GameUtil.GetNearestValidPosition(Vector3.New(20, 2, 10), 3).x < 19", "true"},
  };
  for (const Case& c : cases) EXPECT_EQ(Str(c.call), c.result) << c.call;
}

TEST_F(GameUtilNavigationTest, PointListsDistancesAndTwoValueAnswers) {
  EnterWall();
  Run("pts = GameUtil.GetAllPointsInNavMesh('Wall.navmesh', Vector3.New(5, 2, 10), Vector3.New(10, 2, 10), 0.5, 0.1)");
  // Five units at a step of 0.5 make 10 intervals and so 11 points, both ends included. The table
  // counts from 1, which is why index 0 is nil.
  EXPECT_EQ(Str("#pts"), "11");
  EXPECT_EQ(Str("pts[0]"), "nil");
  EXPECT_EQ(Str("math.floor(pts[1].x + 0.5) .. ',' .. math.floor(pts[11].x + 0.5)"), "5,10");
  // The start lies inside the wall, so there is no path and the answer is nil, not an empty table.
  EXPECT_EQ(Str("GameUtil.GetAllPointsInNavMesh('Wall.navmesh', Vector3.New(20, 2, 10), Vector3.New(10, 2, 10), 0.5, 0.1)"),
            "nil");
  EXPECT_FALSE(Logged("GetPathFindFollowPoints faild."));

  EXPECT_EQ(Str("math.floor(GameUtil.GetNavDistOfTwoPoint(Vector3.New(5, 2, 10), Vector3.New(10, 2, 10)) + 0.5)"), "5");
  // A step without the fourth argument answers 0, although the same two points give 5 in the form
  // without either.
  EXPECT_EQ(Str("GameUtil.GetNavDistOfTwoPoint(Vector3.New(5, 2, 10), Vector3.New(10, 2, 10), 0.5)"), "0");
  EXPECT_EQ(Str("GameUtil.GetNavDistOfTwoPoint(Vector3.New(20, 2, 10), Vector3.New(10, 2, 10), 0.5, 0.1)"), "0");
  EXPECT_FALSE(Logged("calculate path faild. start pos is :(20.0, 2.0, 10.0),end pos is :(10.0, 2.0, 10.0)"));

  // select('#') counts results even when the last one is nil, so this tells a returned nil from a
  // missing second value.
  EXPECT_EQ(Str("select('#', GameUtil.PathFindingIsConnectedWithPoint(Vector3.New(5, 2, 10), Vector3.New(10, 2, 10)))"),
            "2");
  Run("ok, hit = GameUtil.PathFindingIsConnectedWithPoint(Vector3.New(5, 2, 10), Vector3.New(10, 2, 10))");
  EXPECT_EQ(Str("ok"), "true");
  EXPECT_EQ(Str("hit"), "nil");
  // The line runs from x 15 towards x 25 and is stopped at the near side of the wall, so the hit
  // point lies short of 20.
  Run("ok, hit = GameUtil.PathFindingIsConnectedWithPoint(Vector3.New(15, 2, 10), Vector3.New(25, 2, 10))");
  EXPECT_EQ(Str("ok"), "false");
  EXPECT_EQ(Str("hit.x > 17 and hit.x < 20"), "true");
  Run("ok, hit = GameUtil.PathFindingIsConnectedWithPoint(1)");
  EXPECT_EQ(Str("ok"), "false");
  EXPECT_EQ(Str("hit"), "nil");
  EXPECT_TRUE(Logged("GameUtilWrap.PathFindingIsConnectedWithPoint"));

  Run("ok, p = GameUtil.FindFirstConnectedPoint(Vector3.New(5, 2, 10), Vector3.New(10, 2, 10))");
  EXPECT_EQ(Str("ok and p.x"), "5");  // a clear straight line: the start

  // The charge distance stops where the mesh walk ends.
  EXPECT_EQ(Str("math.floor(GameUtil.GetChargeDistance(Vector3.New(5, 2, 10), Vector3.New(1, 0, 0), 5) + 0.5)"), "5");
  // Ten units are asked for, but the wall is met before x 20, so less than 5 remain from x 15.
  EXPECT_EQ(Str("GameUtil.GetChargeDistance(Vector3.New(15, 2, 10), Vector3.New(1, 0, 0), 10) < 5"), "true");

  // The host's path: nothing without a host player.
  EXPECT_EQ(Str("GameUtil.GetCurrentCompleteDistance()"), "0");
  EXPECT_EQ(Str("GameUtil.GetCurrentTotalDistance()"), "0");
  EXPECT_EQ(Str("GameUtil.GetCurrentTargetPos()"), "nil");
  EXPECT_EQ(Str("GameUtil.GetPointInPath(1)"), "nil");
}

TEST_F(GameUtilNavigationTest, SceneObjectsLayersAndHeights) {
  engine::SceneObject& root = harness.CreateObject("root");
  engine::SceneObject& a = harness.CreateObject("a", &root.GetTransform());
  // The empty name is deliberate: in 'a//b' the empty part between the slashes matches this child,
  // whereas 'a/b' finds nothing because b is not a direct child of a.
  engine::SceneObject& blank = harness.CreateObject("", &a.GetTransform());
  engine::SceneObject& b = harness.CreateObject("b", &blank.GetTransform());
  SetGlobal("root", &root);
  SetGlobal("b", &b);
  EXPECT_EQ(Str("GameUtil.FindChild(root, 'a//b') == b"), "true");
  EXPECT_EQ(Str("GameUtil.FindChild(root, 'a/b')"), "nil");
  EXPECT_EQ(Str("GameUtil.FindChild(root, 'b') == b"), "true");  // no "/": the whole subtree
  EXPECT_EQ(Str("GameUtil.FindChild(nil, 'b')"), "nil");
  EXPECT_TRUE(Logged("FindChild: param 1 must be SceneObject"));
  EXPECT_EQ(Str("GameUtil.GetScenePath(b)"), "root/a//b/");
  EXPECT_EQ(Str("GameUtil.GetScenePath(nil)"), "");
  EXPECT_TRUE(Logged("GetScenePath: SceneObject got null"));

  Run("GameUtil.SetLayerRecursively(root, 9)");
  EXPECT_EQ(b.Layer(), 9);

  // Without a main camera nothing happens, whatever the arguments.
  log.Take();
  Run("GameUtil.SetCurLayerVisible('x')");
  EXPECT_TRUE(log.Take().empty());
  auto& camera = harness.CreateObject("Camera").AddComponent<engine::Camera>();
  // With an empty mask, the bits seen below are those the function itself set.
  camera.SetCullingMask(0);
  Main::Main3DCamera = &camera;
  // The layer number wraps at 32: 33 acts as layer 1, whose bit is 2. That is also why hiding
  // layer 1 afterwards brings the mask back to 0.
  Run("GameUtil.SetCurLayerVisible(33, true)");
  EXPECT_EQ(camera.CullingMask(), 2);
  Run("GameUtil.SetCurLayerVisible(1, false)");
  EXPECT_EQ(camera.CullingMask(), 0);
  Run("GameUtil.SetCurLayerVisible(-1, true)");
  EXPECT_FALSE(Logged("SetCurLayerVisible: Layer can not be a negative number"));
  // The same call was silent above, before there was a camera: the camera is looked at first and
  // the arguments after it.
  Run("GameUtil.SetCurLayerVisible('x')");
  EXPECT_TRUE(Logged("invalid arguments to method: GameUtilWrap.SetCurLayerVisible count: 1"));

  EXPECT_EQ(Str("GameUtil.GetModelHeight(nil)"), "0");
  EXPECT_FALSE(Logged("GetModelHeight param 1 is null"));
  // -199 is the answer for no ground, so a caller cannot take 0 as the sign of a miss.
  EXPECT_EQ(Str("GameUtil.GetMapHeight(Vector3.New(0, 0, 0))"), "-199");  // no ground
  EXPECT_EQ(Str("GameUtil.IsBlockedByObstacle(Vector3.New(0, 0, 0), Vector3.New(5, 0, 0))"), "false");
}

}  // namespace
}  // namespace client::test
