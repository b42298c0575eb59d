// Afterimages as the skill scripts make them: the class table's two functions on a bound state,
// with the objects they hand back and the argument errors scripts see.
#include "../entity/EntityFixture.h"

#include "engine/render/MeshRenderer.h"
#include "appearance/AppearanceWrap.h"
#include "appearance/CGhostEffectMan.h"

namespace client::test {
namespace {

// Drives the Lua functions CreateGhostModel and ReleaseGhostModel on a real Lua state and checks
// the results from both the script side and the C++ side. SetUp registers the bindings, stubs the
// shader lookup and publishes one model as the global "hero". The tests then run script text and
// compare parents, positions, material values and the pool count of each skill number. The
// manager's state is static, so it is reset before and after each test.
class GhostEffectWrapTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    AppearanceWrap::Register(L);
    CGhostEffectMan::Reset();
    // Any shader name resolves to a shader made from an empty JSON object, so no asset is needed.
    // The hook is static and has to be cleared again in TearDown.
    CGhostEffectMan::FindShader = [](std::string_view name) {
      std::string error;
      return engine::Shader::FromJson(std::string(name), nlohmann::json::object(), error);
    };
    hero = &harness.CreateObject("Hero");
    hero->GetTransform().SetPosition({2.0f, 0.0f, -6.0f});
    // The renderer sits on a child and not on the hero itself, so a ghost gets a material only if
    // the child objects are copied too.
    engine::SceneObject& body = harness.CreateObject("Body", &hero->GetTransform());
    body.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::make_shared<engine::Material>("HeroMat", "Standard"));
    LuaStack<engine::SceneObject*>::Push(L, hero);
    lua_setglobal(L, "hero");
  }
  void TearDown() override {
    CGhostEffectMan::Reset();
    CGhostEffectMan::FindShader = nullptr;
    EntityTest::TearDown();
  }
  // The error text of a protected call of `call` (a Lua expression calling one function).
  std::string ErrorOf(const std::string& call) { return Text("select(2, pcall(function() return " + call + " end))"); }

  engine::SceneObject* hero = nullptr;
};

TEST_F(GhostEffectWrapTest, ScriptsMakeGhostsWhereTheModelStandsAndGiveThemBack) {
  // The hero moves from x = 2 to x = 5 between the two calls, so a ghost that followed the model,
  // or shared one position, would fail the check below.
  Run("a = CGhostEffectMan.CreateGhostModel(12, hero, 0.2, 0.6, 1, 2)\n"
      "hero.position = Vector3.New(5, 0, -6)\n"
      "b = CGhostEffectMan.CreateGhostModel(12, hero, 1, 0, 0, 4)");
  EXPECT_EQ(Text("a ~= nil and b ~= nil and a ~= b and a ~= hero"), "true");
  EXPECT_EQ(Text("a.parent == SceneObject.Find('ModeDivide')"), "true");
  EXPECT_EQ(Text("string.format('%.1f %.1f %.1f', a.position.x, b.position.x, b.position.z)"), "2.0 5.0 -6.0")
      << "each ghost stands where the model stood when it was made";
  engine::SceneObject* shape = CGhostEffectMan::ShapeTemplate(12);
  ASSERT_NE(shape, nullptr);
  LuaStack<engine::SceneObject*>::Push(L, shape);
  lua_setglobal(L, "shape");
  EXPECT_EQ(Text("a ~= shape and b ~= shape"), "true") << "the template itself is never handed out";
  // The skill's one material took the last colour asked for.
  const auto mat = shape->GetComponentInChildren<engine::MeshRenderer>()->SharedMaterial();
  // Both ghosts belong to skill 12 and share its material, so the second call's 1, 0, 0 and 4
  // replace the first call's 0.2, 0.6, 1 and 2.
  EXPECT_EQ(mat->GetVector("_Color"), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(mat->GetFloat("_MainPower"), 4.0f);

  // A released ghost is parked under the caches and is the next one handed out.
  Run("CGhostEffectMan.ReleaseGhostModel(12, a)");
  EXPECT_EQ(Text("a.parent == SceneObject.Find('ModeDivide/Caches')"), "true");
  EXPECT_EQ(CGhostEffectMan::WaitingCount(12), 1);
  EXPECT_EQ(Text("CGhostEffectMan.CreateGhostModel(12, hero, 1, 1, 1, 1) == a"), "true");
  EXPECT_EQ(CGhostEffectMan::WaitingCount(12), 0);
}

TEST_F(GhostEffectWrapTest, EmptyArgumentsGiveNothingAndWrongOnesRaise) {
  EXPECT_EQ(Text("CGhostEffectMan.CreateGhostModel(1, nil, 1, 1, 1, 1)"), "nil");
  EXPECT_EQ(CGhostEffectMan::ShapeTemplate(1), nullptr) << "no template from an empty model";
  // The ghost is made for skill 1 but released under skill 2, which has never made one. Releasing
  // nil for skill 1 must not add an entry to its pool either.
  Run("g = CGhostEffectMan.CreateGhostModel(1, hero, 1, 1, 1, 1)\n"
      "CGhostEffectMan.ReleaseGhostModel(1, nil)\n"
      "CGhostEffectMan.ReleaseGhostModel(2, g)");
  EXPECT_EQ(CGhostEffectMan::WaitingCount(1), 0);
  EXPECT_EQ(Text("g.parent == SceneObject.Find('ModeDivide')"), "true") << "a skill without pool leaves the ghost";

  struct Case {
    const char* call;
    const char* error;
  };
  const Case cases[] = {
      {"CGhostEffectMan.CreateGhostModel(1, hero, 1, 1, 1)",
       "no overload for method 'CGhostEffectMan.CreateGhostModel' takes '5' arguments"},
      {"CGhostEffectMan.ReleaseGhostModel(1)", "no overload for method 'CGhostEffectMan.ReleaseGhostModel' takes '1' arguments"},
      {"CGhostEffectMan.CreateGhostModel(1, 'hero', 1, 1, 1, 1)", "SceneObject"},
  };
  // The expected text is searched for as a substring, because Lua may put a position in front of
  // an error message.
  for (const Case& c : cases) EXPECT_NE(ErrorOf(c.call).find(c.error), std::string::npos) << c.call << ": " << ErrorOf(c.call);
}

}  // namespace
}  // namespace client::test
