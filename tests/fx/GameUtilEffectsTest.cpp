// The GameUtil effect functions called from a real Lua state: their own argument errors and
// defaults, the arc and telegraph requests, stops by id, and the scale of gatherable objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntityFixture.h"
#include "engine/Log.h"
#include "engine/ObjectTemplate.h"
#include "engine/render/Projector.h"
#include "fx/CFxCacheMan.h"
#include "fx/CFxOne.h"
#include "fx/FxCacheWrap.h"
#include "fx/FxComponents.h"
#include "fx/GameUtilFx.h"
#include "fx/PYR3_CurveScripts.h"
#include "fx/post/GFXConfig.h"
#include "scripting/LuaStack.h"

namespace client::test {
namespace {

class GameUtilEffectsTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    GFXConfig::Reset();
    GFXConfig::Instance().Init();
    // The asset source is replaced by stubs: nothing exists, load only notes the name and never
    // calls back, and the time stands at 1.0. Requested slots are therefore live but never receive
    // an instance.
    FxAssetSource& source = FxAssetSource::Current();
    source.exists = [](std::string_view) { return false; };
    source.load = [this](std::string_view name, std::function<void(engine::Object*)>) { loads.emplace_back(name); };
    source.now = [] { return 1.0f; };
    FxCacheWrap::Install();
    FxCacheWrap::Register(L);
    // The functions are put into a global GameUtil table under their row names, so the tests run
    // the same calls a script would make.
    lua_newtable(L);
    for (const LuaMethod& row : FxCacheWrap::Rows()) {
      lua_pushcfunction(L, row.func);
      lua_setfield(L, -2, row.name);
    }
    lua_setglobal(L, "GameUtil");
    logs = engine::Log::AddHandler([this](const std::string& text, const std::string&, engine::LogType) {
      logged.push_back(text);
    });
    fx = CFxCacheMan::Instance();
    fx->Init();
    harness.Step(2);
  }
  void TearDown() override {
    // The cache is cleaned up while its asset source and the Lua state are still there. The base
    // TearDown comes last because it takes down what SetUp built on.
    fx->Cleanup();
    engine::Log::RemoveHandler(logs);
    FxAssetSource::Reset();
    GFXConfig::Reset();
    EntityTest::TearDown();
  }
  void SetGlobal(const char* name, engine::SceneObject* object) {
    LuaStack<engine::SceneObject*>::Push(L, object);
    lua_setglobal(L, name);
  }
  // Compares whole lines, so any text added to a message, such as a count at its end, makes the
  // match fail. Several checks below depend on this strictness.
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& line : logged) n += line == text ? 1 : 0;
    return n;
  }
  // The newest request is at the back of the active list. The pointer is null when nothing is
  // active, which is why tests assert it before reading.
  CFxOne* Last() const { return fx->ActiveFxs().empty() ? nullptr : fx->ActiveFxs().back().Get(); }

  CFxCacheMan* fx = nullptr;
  std::vector<std::string> loads;
  engine::Log::HandlerId logs = 0;
  std::vector<std::string> logged;
};

TEST_F(GameUtilEffectsTest, RequestsCheckTheirOwnArgumentsAndKeepTheirDefaults) {
  // Several messages name a different function from the one called, for example GetArcFx for
  // RequestArcFx. The texts are compared as they are, so renaming either side breaks the row.
  const struct {
    const char* call;
    const char* error;
  } refused[] = {
      {"GameUtil.RequestFx(1, true)", "RequestFx: param 1 must be string"},
      {"GameUtil.RequestFx('a.prefab', 1)", "RequestFx: param 2 must be boolean"},
      {"GameUtil.RequestArcFx(5, hero, npc)", "GetArcFx: param 1 must be string"},
      {"GameUtil.RequestArcFx('arc.prefab', hero, nil)", "GetArcFx: param 2 or 3 is null"},
      {"GameUtil.PlayEarlyWarningGfx('t.prefab', 1)", "invalid arguments to method: GameUtilWrap.PlaySkillIndicatorGfx count: 2"},
  };
  SetGlobal("hero", &harness.CreateObject("Hero"));
  SetGlobal("npc", &harness.CreateObject("Npc"));
  for (const auto& c : refused) {
    logged.clear();
    // The Lua expression joins three facts: the number of results, the first result (the inner
    // parentheses cut the list to one) and the second. "2:nil:0" means a refused call still
    // returns two values, nil and id 0.
    EXPECT_EQ(Text(std::string("select('#', ") + c.call + ") .. ':' .. tostring((" + c.call + ")) .. ':' .. select(2, " +
                   c.call + ")"),
              "2:nil:0")
        << c.call;
    // The expression above makes the call three times, so the error may be logged more than once.
    EXPECT_GE(Count(c.error), 1) << c.call;
  }
  EXPECT_TRUE(fx->ActiveFxs().empty()) << "nothing was requested";
  logged.clear();
  Run("GameUtil.PreloadFxAsset(3)");
  EXPECT_EQ(Count("PreLoadHostFx: param 1 must be string"), 1);

  Run("fxA, idA = GameUtil.RequestFx('a.prefab', true)");
  // The first id is 1, so the refused calls before it used none up. Ids then rise by one per
  // accepted request, which makes the arc request number 3.
  EXPECT_EQ(Text("idA"), "1");
  ASSERT_NE(Last(), nullptr);
  // Without a third argument the priority is 50, and the next request overrides it with 7. The arc
  // request takes no priority and gets 0.
  EXPECT_EQ(Last()->Priority, 50);
  EXPECT_TRUE(Last()->IsFixRot);
  Run("fxB, idB = GameUtil.RequestFx('a.prefab', false, 7)");
  EXPECT_EQ(Last()->Priority, 7);
  Run("arc, arcId = GameUtil.RequestArcFx('arc.prefab', hero, npc)");
  EXPECT_EQ(Text("arcId"), "3");
  EXPECT_EQ(Last()->Priority, 0);
  ASSERT_TRUE(Last()->Voltwire);
  EXPECT_TRUE(Last()->Voltwire->IsValid());
  EXPECT_FALSE(Last()->IsFixRot);
}

TEST_F(GameUtilEffectsTest, TheUncachedRequestKeepsTheBridgesBooleanGetter) {
  // The bridge's check lets a number through where a boolean is wanted; its getter then raises.
  std::string raised;
  // A Lua error comes out of Run as a C++ exception, and the test needs its text. The assignment
  // to `u` never happens, so it reads nil afterwards.
  try {
    Run("u = GameUtil.RequestUncachedFx('u.prefab', 1)");
  } catch (const std::exception& e) {
    raised = e.what();
  }
  EXPECT_NE(raised.find("bad argument #2 to 'RequestUncachedFx' (boolean expected, got number)"), std::string::npos)
      << raised;
  EXPECT_EQ(Text("u"), "nil");
  logged.clear();
  Run("f, id = GameUtil.RequestFx('u.prefab', 1)");
  EXPECT_EQ(Count("RequestFx: param 2 must be boolean"), 1) << "its own strict test, no Lua error";
  EXPECT_EQ(Text("GameUtil.RequestUncachedFx('u.prefab') ~= nil"), "true");
  // Leaving the flag out gives the same object as passing true. The two calls also show that
  // repeated uncached requests for one name answer with one object.
  EXPECT_EQ(Text("GameUtil.RequestUncachedFx('u.prefab') == GameUtil.RequestUncachedFx('u.prefab', true)"), "true");
}

TEST_F(GameUtilEffectsTest, TelegraphsAreUncappedAndOutliveTheirFill) {
  // A fill of 0.005 s is turned down before a slot is taken, with nil and id 0 as the answer.
  Run("t, tid = GameUtil.PlayEarlyWarningGfx('t.prefab', Vector3.New(1, 0, 2), Vector3.New(0, 0, 1), "
      "Vector3.New(0.5, 1, 0.5), 0.005, false)");
  EXPECT_EQ(Text("t"), "nil");
  EXPECT_EQ(Text("tid"), "0");
  EXPECT_TRUE(fx->ActiveFxs().empty()) << "too short to request";
  Run("t, tid = GameUtil.PlayEarlyWarningGfx('t.prefab', Vector3.New(1, 0, 2), Vector3.New(0, 0, 1), "
      "Vector3.New(4, 1, 2), 1.5, true)");
  ASSERT_NE(Last(), nullptr);
  EXPECT_EQ(Text("tid"), std::to_string(Last()->ID));
  EXPECT_EQ(Last()->Priority, -1);
  // The slot lives 0.2 s longer than the fill: 1.5 + 0.2 = 1.7. The priority of -1 is what takes
  // the telegraph out of the effect cap.
  EXPECT_FLOAT_EQ(Last()->Duration, 1.7f);
  ASSERT_TRUE(Last()->EarlyWarning);
  // The radii come from the scale vector (4, 1, 2): x gives the outer radius 4 and z the inner
  // radius 2.
  EXPECT_FLOAT_EQ(Last()->EarlyWarning->OuterR, 4.0f);
  EXPECT_FLOAT_EQ(Last()->EarlyWarning->InnerR, 2.0f);
  EXPECT_TRUE(Last()->EarlyWarning->DoNotUseProjector);
  EXPECT_EQ(Last()->GetTransform().Position(), glm::vec3(1, 0, 2));
}

TEST_F(GameUtilEffectsTest, AStaleIdStopsNothing) {
  // GetComponent(23) fetches the slot's component, whose Play and IsPlaying are used here.
  // Stopping with the matching id ends the effect and frees the slot for the next request.
  Run("old, oldId = GameUtil.RequestFx('a.prefab', false) old:GetComponent(23):Play(-1)");
  Run("GameUtil.StopGfx(old, oldId)");
  EXPECT_TRUE(fx->ActiveFxs().empty());
  Run("new, newId = GameUtil.RequestFx('a.prefab', false) new:GetComponent(23):Play(-1)");
  EXPECT_EQ(Text("rawequal(old, new) or old == new"), "true") << "the recycled slot came back";
  // Both variables now refer to the same recycled object, so only the id can tell the uses apart.
  // The old id no longer matches the slot's current one, and the new effect plays on.
  Run("GameUtil.StopGfx(old, oldId)");
  EXPECT_EQ(Text("new:GetComponent(23).IsPlaying"), "true");
  // A nil object is accepted by both functions and does nothing, so scripts may pass on the result
  // of a refused request.
  Run("GameUtil.ChangeGfxPlaySpeed(new, 2) GameUtil.StopGfx(nil, 1) GameUtil.ChangeGfxPlaySpeed(nil, 1)");
  Run("GameUtil.StopGfx(new, newId)");
  EXPECT_EQ(Text("new:GetComponent(23).IsPlaying"), "false");
}

TEST_F(GameUtilEffectsTest, ScaleBluntAndTheirArgumentErrors) {
  const struct {
    const char* call;
    const char* error;
  } bad[] = {
      {"GameUtil.SetFxScale(fxA, 'big')", "invalid arguments to method: GameUtilWrap.ResetGameObject"},
      {"GameUtil.SetMineObjectScale(mine)", "invalid arguments to method: GameUtilWrap.SetMineFxScale"},
      {"GameUtil.BluntAttachedFxs(fxA, 0.3)", "invalid arguments to method: GameUtilWrap.BluntAttachedFxs"},
  };
  // The request has to come before the loop, because two of the bad calls need a real object as
  // their first argument to fail on the others.
  Run("fxA = GameUtil.RequestFx('a.prefab', false) fxA:GetComponent(23):Play(-1)");
  std::string error;
  auto parsed = engine::ObjectTemplate::Parse(R"({"name": "Mine", "children": [
      {"name": "Glow", "components": [{"type": "Projector"}, {"type": "PYR3_ScaleCurves"}]}]})", error);
  ASSERT_TRUE(parsed) << error;
  engine::SceneObject& mine = parsed->Instantiate(harness.Engine());
  SetGlobal("mine", &mine);
  for (const auto& c : bad) {
    logged.clear();
    Run(c.call);
    EXPECT_EQ(Count(c.error), 1) << c.call << ": the text carries no count";
  }
  auto* glow = mine.GetTransform().Find("Glow")->GetSceneObject().GetComponent<PYR3_ScaleCurves>();
  // The curve component is switched off by hand first. Finding it enabled after the scale call
  // then proves that the call restarted it.
  glow->SetActive(false);
  Run("GameUtil.SetMineObjectScale(mine, 2)");
  EXPECT_EQ(mine.GetTransform().LocalScale(), glm::vec3(2));
  EXPECT_FLOAT_EQ(mine.GetTransform().Find("Glow")->GetSceneObject().GetComponent<engine::Projector>()->OrthographicSize(),
                  20.0f);
  EXPECT_TRUE(glow->Enabled()) << "restarted with its new factor";

  Run("GameUtil.SetFxScale(fxA, 3)");
  EXPECT_FLOAT_EQ(Last()->RealScale, 3.0f);
  // Blunting is temporary: the call leaves an ExitBluntState invocation pending on the slot, and
  // that is what is checked here. The nil call must pass without an error.
  Run("GameUtil.BluntAttachedFxs(fxA, 0.3, 1) GameUtil.BluntAttachedFxs(nil, 0.3, 1)");
  EXPECT_TRUE(Last()->IsInvoking("ExitBluntState"));
}

}  // namespace
}  // namespace client::test
