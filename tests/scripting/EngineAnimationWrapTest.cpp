// The engine's legacy animation, its clips, the play modes and the packaged resources as the
// scripts reach them.
#include <filesystem>
#include <fstream>

#include "BridgeFixture.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/animation/Animation.h"
#include "engine/bundles/AnimationClip.h"
#include "scripting/ComponentWrap.h"
#include "scripting/EngineAnimationWrap.h"
#include "scripting/EngineServicesWrap.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/WrapClassID.h"
#include "support/FrameHarness.h"

namespace client::test {
namespace {

// Registers the wraps on the started state and hands one scene object to the scripts as the global
// hero. The base SetUp has to run first because it fills in mgr and L, which everything after it
// uses.
class EngineAnimationWrapTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    mgr->Start();
    LuaScriptMgr::BindArray(L);
    WrapClassID::Register();
    EngineServicesWrap::Register(L);
    ComponentWrap::Register(L);
    SceneObjectWrap::Register(L);
    EngineAnimationWrap::Register(L);
    hero = &harness.CreateObject("hero");
    LuaStack<engine::SceneObject*>::Push(L, hero);
    lua_setglobal(L, "hero");
  }
  std::string Text(const std::string& expression) {
    const auto values = Run("return tostring(" + expression + ")");
    return values && !values->empty() && std::holds_alternative<std::string>(values->front())
               ? std::get<std::string>(values->front())
               : "<none>";
  }
  // As a member it is built before SetUp and destroyed after TearDown, so hero stays valid for as
  // long as the scripts can reach it.
  support::FrameHarness harness;
  engine::SceneObject* hero = nullptr;
};

TEST_F(EngineAnimationWrapTest, TheAnimationComponentPlaysByClassIdFromLua) {
  engine::Animation& animation = hero->AddComponent<engine::Animation>();
  animation.AddClip("stand", 2.0f, engine::WrapMode::Loop);
  animation.AddClip("run", 1.0f);
  // GetComponent is given a numeric class id here, and 56 yields the animation component added
  // above. The ids are set up by WrapClassID::Register in SetUp.
  Run("anim = hero:GetComponent(56)");
  EXPECT_EQ(Text("anim ~= nil and anim:GetClipCount()"), "2");
  EXPECT_EQ(Text("anim:Play('stand')"), "true");
  // Playing a clip that was not added answers false instead of raising, and it leaves the running
  // clip alone, as the next check shows.
  EXPECT_EQ(Text("anim:Play('fly')"), "false");
  EXPECT_TRUE(animation.IsPlaying("stand"));
  Run("anim:Play('run', PlayMode.StopAll)");
  EXPECT_FALSE(animation.IsPlaying("stand"));
  EXPECT_EQ(Text("anim:IsPlaying('run') and anim.isPlaying"), "true");
  Run("anim:CrossFade('stand', 0.5, PlayMode.StopSameLayer)");
  // CrossFade marks the state as fading, which the host can see directly on the component.
  EXPECT_TRUE(animation.GetState("stand")->fading);
  Run("anim:Stop()");
  EXPECT_FALSE(animation.IsPlaying());
  // Assigning 2 selects Loop. The following 3 neither raises nor replaces it, so the mode read
  // below is still the one from the first assignment.
  Run("anim:PlayQueued('run') anim.wrapMode = 2 anim.wrapMode = 3");
  EXPECT_EQ(animation.wrapMode, engine::WrapMode::Loop);  // 3 is no wrap mode
  Run("anim:Stop('run') anim:Sample()");
  EXPECT_EQ(animation.SampleCount(), 1);
  EXPECT_EQ(Text("PlayMode.StopSameLayer .. ',' .. PlayMode.StopAll"), "0,4");
}

// PlayMode is an enumeration: a member is computed once and then read from the table itself,
// IntToEnum maps a number to its member, and an unknown member is the enumeration's own error.
TEST_F(EngineAnimationWrapTest, PlayModeIsAnEnumerationWithCachedMembers) {
  // rawget bypasses the metamethods, so it tells a member stored in the table from one computed on
  // demand: nil before the first ordinary read, 4 after it.
  EXPECT_EQ(Text("rawget(PlayMode, 'StopAll')"), "nil");
  EXPECT_EQ(Text("PlayMode.StopAll"), "4");
  EXPECT_EQ(Text("rawget(PlayMode, 'StopAll')"), "4");
  EXPECT_EQ(Text("rawget(PlayMode, 'StopSameLayer')"), "nil") << "each member on its own first read";
  struct Case {
    const char* expression;
    const char* text;
  };
  // IntToEnum drops a fraction, so 4.7 gives 4. IntToEnum itself is held in the table as a
  // function, unlike the members, which are held as their values. Importing the type by name gives
  // the same PlayMode.
  const Case cases[] = {
      {"PlayMode.IntToEnum(4)", "4"},
      {"PlayMode.IntToEnum(0) == PlayMode.StopSameLayer", "true"},
      {"PlayMode.IntToEnum(4.7)", "4"},
      {"type(rawget(PlayMode, 'IntToEnum'))", "function"},
      {"luanet.import_type('PlayMode') == PlayMode", "true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Text(c.expression), c.text);
  }
  // The message has to name the missing member, so a script's misspelling can be found from the
  // log. The text after << repeats the error in the test output when the check fails.
  EXPECT_NE(ErrorOf("return PlayMode.Nope").find("field Nope does not exist"), std::string::npos)
      << ErrorOf("return PlayMode.Nope");
  EXPECT_NE(ErrorOf("return PlayMode.IntToEnum('x')").find("number expected"), std::string::npos);
}

TEST_F(EngineAnimationWrapTest, AClipAssetCrossesAsAnAnimationClipAndIsAddedUnderAName) {
  engine::Animation& animation = hero->AddComponent<engine::Animation>();
  // This local pointer keeps the clip alive while the scripts use the global, since the push below
  // is given just a plain pointer.
  const auto clip = std::make_shared<engine::AnimationClip>(
      "attack01", 1.5f, false, std::vector<engine::AnimationClipEvent>{{0.5f, "OnHit", "front"}});
  LuaStack<engine::AnimationClip*>::Push(L, clip.get());
  lua_setglobal(L, "clip");
  EXPECT_EQ(Text("clip.name .. ' ' .. clip.length .. ' ' .. tostring(clip.isLooping)"), "attack01 1.5 false");
  // The state is filed under the second argument, not under the clip's own name, so the host looks
  // it up as attack01_b. Length and events come along from the clip, and the checks below read
  // them from the state.
  Run("hero:GetComponent(56):AddClip(clip, 'attack01_b')");
  const engine::AnimationState* state = animation.GetState("attack01_b");
  // Stops the test here on a missing state, because the lines below dereference it.
  ASSERT_NE(state, nullptr);
  EXPECT_FLOAT_EQ(state->length, 1.5f);
  ASSERT_EQ(state->events.size(), 1u);
  EXPECT_EQ(state->events[0].functionName, "OnHit");
  EXPECT_EQ(state->events[0].stringParameter, "front");
}

TEST_F(EngineAnimationWrapTest, WrongCallsRaiseTheBridgeErrors) {
  hero->AddComponent<engine::Animation>();
  Run("anim = hero:GetComponent(56)");
  struct Case {
    const char* call;
    const char* error;
  };
  // The counts in the messages include the receiver: anim:IsPlaying() passes anim and is reported
  // as one argument, while Resources.LoadText() is called with a dot and is reported as none. Play
  // reports invalid arguments both for a missing clip name and for a second argument of the wrong
  // kind.
  const Case cases[] = {
      {"anim:Play()", "invalid arguments to method: Animation.Play"},
      {"anim:Play('a', 'b')", "invalid arguments to method: Animation.Play"},
      {"anim:IsPlaying()", "no overload for method 'Animation.IsPlaying' takes '1' arguments"},
      {"anim:AddClip(nil, 'x')", "Animation.AddClip: the clip is null"},
      {"Resources.LoadText()", "no overload for method 'Resources.LoadText' takes '0' arguments"},
      {"Resources.Instantiate('a', nil, 1)", "no overload for method 'Resources.Instantiate' takes '3' arguments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const std::string error = ErrorOf(c.call);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(EngineAnimationWrapTest, ResourcesLoadPackagedTextsAndTemplates) {
  // The process id in the folder name keeps test processes that run at the same time from sharing,
  // or deleting, each other's files.
  const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                     ("engine-animation-wrap-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "UI");
  std::ofstream(root / "listfile.txt") << "a\nb\n";
  std::ofstream(root / "UI/Badge.json") << R"({"name": "Badge", "transform": {"type": "Transform"}})";
  // Names are looked up relative to this root and without their extension: listfile reads
  // listfile.txt, and UI/Badge builds an object from UI/Badge.json.
  harness.Engine().GetResources().SetRoot(root);
  EXPECT_EQ(Text("Resources.LoadText('listfile')"), "a\nb\n");
  // A name without a resource gives nil, not a Lua error, for texts and for templates alike.
  EXPECT_EQ(Text("Resources.LoadText('missing')"), "nil");
  EXPECT_EQ(Text("Resources.LoadText('../outside')"), "nil");
  EXPECT_EQ(Text("Resources.Instantiate('UI/Badge').name"), "Badge");
  // The optional second argument becomes the parent of the new object.
  EXPECT_EQ(Text("Resources.Instantiate('UI/Badge', hero).parent.name == hero.name"), "true");
  EXPECT_EQ(Text("Resources.Instantiate('UI/Nothing')"), "nil");
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace client::test
