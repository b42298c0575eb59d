// The Lua chunk component on a real Lua state with the world's GameUtil functions.
#include "../../scripting/gameutil/ModuleFixture.h"

#include "diagnostics/testpages/LoadCube.h"
#include "world/GameUtilWorld.h"

namespace client::test {
namespace {

// Adds the GameUtil functions to the base fixture's Lua environment. The base SetUp runs first,
// because Expose needs that environment in place.
class LoadCubeTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    Expose("GameUtil", GameUtilWorld::Rows());
  }
  bool Logged(const std::string& text) const { return harness.LogContains(text); }
};

TEST_F(LoadCubeTest, TheAuthoredChunkCallsTheApiWithTooFewArgumentsAndLoadsNothing) {
  engine::SceneObject& holder = harness.CreateObject("Cube");
  LoadCube& cube = holder.AddComponent<LoadCube>();
  EXPECT_EQ(cube.lua_exp, LoadCube::kDefaultChunk);
  EXPECT_FALSE(Logged("GameUtilWrap.AsyncLoad")) << "nothing runs before the component starts";
  harness.Step();
  EXPECT_TRUE(Logged("Error: invalid arguments to method: GameUtilWrap.AsyncLoad count: 3"));
  // Ten more frames give an asynchronous load time to report back, so the missing success line
  // means that no load was started.
  harness.Step(10);
  EXPECT_FALSE(Logged("load successfully"));
  EXPECT_FALSE(Logged("LuaScriptException"));
}

TEST_F(LoadCubeTest, RunsTheChunkOfTheSceneOnceWhenItStarts) {
  engine::SceneObject& holder = harness.CreateObject("Cube");
  // The object stays inactive while the chunk is replaced, so the component starts with this text
  // and not with its default.
  holder.SetActive(false);
  LoadCube& cube = holder.AddComponent<LoadCube>();
  // The chunk counts its own runs. Running in each of the three frames would leave 3, so a value
  // of 1 shows that it ran once.
  cube.lua_exp = "cube_runs = (cube_runs or 0) + 1";
  holder.SetActive(true);
  harness.Step(3);
  EXPECT_TRUE(Value("cube_runs") == Num(1));
}

TEST_F(LoadCubeTest, AFailingChunkIsLoggedAndTheFrameGoesOn) {
  engine::SceneObject& holder = harness.CreateObject("Cube");
  holder.SetActive(false);
  holder.AddComponent<LoadCube>().lua_exp = "error('authored badly')";
  holder.SetActive(true);
  harness.Step(2);
  EXPECT_TRUE(Logged("authored badly"));
  // A line with this prefix would mean the failure had escaped the component into the engine.
  for (const std::string& line : harness.LogLines()) EXPECT_FALSE(line.starts_with("Exception: ")) << line;
}

// Uses a bare harness instead of the Lua fixture. The assertion on HasInstance makes sure that no
// earlier test in the process left a Lua manager behind, which would make the check meaningless.
TEST(LoadCubeWithoutLuaTest, LogsThatThereIsNoStateToRunIn) {
  NiloDebuger::SetGameLogLevel(LogLevel::All);
  support::FrameHarness harness;
  ASSERT_FALSE(LuaScriptMgr::HasInstance());
  harness.CreateObject("Cube").AddComponent<LoadCube>();
  harness.Step();
  EXPECT_TRUE(harness.LogContains("LoadCube: no Lua state to run the chunk in"));
}

}  // namespace
}  // namespace client::test
