// What start-up connects between the entities and the layers above them, seen from the scripts of
// a booted game.
#include "StartupFixture.h"

namespace client::test {
namespace {

// The game starts the host on a walk and asks for its target at once; the walk then ends on the
// missing navigation mesh and the question is asked again.
constexpr const char* kWalkingHost = R"lua(
function GetDesignWidthAndHeight() return 800, 600 end
function StartGame()
  local model = SceneObject.New('host')
  SceneObject.New('body'):SetParent(model, false)
  hero = {}
  GameUtil.AddObjectComponent(hero, model, 1, 0, 0.3)
  GameUtil.OnHostPlayerCreate(model)
  GameUtil.AddMoveBehavior(model, Vector3.New(4, 0, 3), 2, function(r) result = r end, true)
  local t = GameUtil.GetCurrentTargetPos()
  asked = t and string.format('%.1f %.1f', t.x, t.z) or 'nil'
end
function ReleaseGame() end
)lua";

TEST_F(StartupTest, TheScriptsSeeTheHostsWalkTargetWhileItWalks) {
  WriteText(BaseLua() / "init.lua", kWalkingHost);
  AddEntryPoint();
  RunUntilStarted();
  ASSERT_TRUE(entry->IsInited) << ::testing::PrintToString(harness->LogLines());
  LuaScriptMgr& lua = LuaScriptMgr::Instance();
  const auto text = [&lua](const std::string& expression) {
    const auto values = lua.DoString("return tostring(" + expression + ")");
    return values && !values->empty() ? std::get<std::string>(values->front()) : std::string("<none>");
  };
  EXPECT_EQ(text("asked"), "4.0 3.0");
  harness->Step(3);
  EXPECT_EQ(text("result"), "2") << "no navigation mesh: the walk is blocked";
  EXPECT_EQ(text("GameUtil.GetCurrentTargetPos()"), "nil");
}

}  // namespace
}  // namespace client::test
