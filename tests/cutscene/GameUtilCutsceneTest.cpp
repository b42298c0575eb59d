// The scripts' cut-scene and video functions through a real Lua state: the skip inversion, the
// one-shot callbacks and the argument forms with their messages.
#include <array>
#include <utility>
#include <vector>

#include "CutsceneFixture.h"
#include "cutscene/CutsceneServices.h"
#include "cutscene/GameUtilCutscene.h"
#include "camera/shake/CameraShaker.h"
#include "engine/ui/Image.h"
#include "fx/FxComponents.h"
#include "fx/post/GFXConfig.h"
#include "fx/post/PPChainHolder.h"
#include "fx/post/PostProcessChain.h"
#include "world/LightingSetting.h"
#include "scripting/LuaStack.h"
#include "session/sdk/VideoPlayerManager.h"

namespace client::test {
namespace {

constexpr const char* kIntro = "Assets/Outputs/CG/CG_Intro.prefab";

// Builds the global GameUtil table from the two real row lists, so each test calls the bindings
// from Lua as a script would and checks the effect on the manager, the recorded videos or the
// cameras.
class GameUtilCutsceneTest : public CutsceneTest {
 protected:
  void SetUp() override {
    CutsceneTest::SetUp();
    lua_newtable(L);
    for (const auto rows : {GameUtilCutscene::Rows(), GameUtilScreenEffects::Rows()}) {
      for (const LuaMethod& row : rows) {
        // Pushing the function moves the table to index -2; lua_setfield then pops the function,
        // so the table is on top again for the next row.
        lua_pushcfunction(L, row.func);
        lua_setfield(L, -2, row.name);
      }
    }
    lua_setglobal(L, "GameUtil");
    // Values in this table are weak: an entry does not keep its function alive, so it tells
    // whether something else still does.
    Run("weak = setmetatable({}, {__mode = 'v'})");
  }
  // Whether the function kept in the weak table under `name` is still held by someone.
  bool StillHeld(const char* name) {
    // A weak entry goes away only when a collection finds no other reference, so full collections
    // are forced before the look.
    Run("collectgarbage('collect') collectgarbage('collect')");
    return Text(std::string("weak.") + name) != "nil";
  }
};

TEST_F(GameUtilCutsceneTest, PlayCGPassesTheSkipChoiceInvertedAndCallsBackOnce) {
  // f is local to this chunk. Once the chunk has ended, only the reference taken by PlayCG can
  // keep the function alive.
  Run("n = 0 local f = function() n = n + 1 end weak.f = f GameUtil.PlayCG('" + std::string(kIntro) + "', 3, f, false)");
  EXPECT_FALSE(manager->CanSkip()) << "canSkip false asks for an unskippable cut-scene";
  EXPECT_TRUE(StillHeld("f")) << "held until the cut-scene starts";
  // The callback belongs to the start, not the request, so it runs inside Complete().
  Complete(kIntro, Timeline("CG_Intro", CGGlobal::CameraType::GameCamera, 0.2f));
  EXPECT_EQ(Text("n"), "1");
  EXPECT_FALSE(StillHeld("f")) << "the reference goes with the call";
  // Running on must not call it a second time.
  Steps(15);
  EXPECT_EQ(Text("n"), "1");

  // A nil callback is accepted, and the new request replaces the skip choice and the path at once,
  // before its load completes.
  Run("GameUtil.PlayCG('Assets/Outputs/CG/CG_B.prefab', 3, nil, true)");
  EXPECT_TRUE(manager->CanSkip());
  EXPECT_EQ(manager->Config().Path.value_or(""), "Assets/Outputs/CG/CG_B.prefab");
}

TEST_F(GameUtilCutsceneTest, DroppedAndFailingCallbacksAreReleasedAndLogged) {
  Run("local f = function() end weak.dropped = f GameUtil.PlayCG('" + std::string(kIntro) + "', 3, f, true)");
  // A null asset stands for a failed load. The callback is never run, but its reference must still
  // be given back or the function would stay in the Lua registry.
  Complete(kIntro, nullptr);
  EXPECT_FALSE(StillHeld("dropped")) << "a request that failed lets its callback go uncalled";

  // The fault is raised inside the start callback, so it has to be caught and logged there instead
  // of unwinding through the start of the cut-scene.
  Run("GameUtil.PlayCG('" + std::string(kIntro) + "', 3, function() error('boom') end, true)");
  Complete(kIntro, Timeline("CG_Intro", CGGlobal::CameraType::GameCamera, 0.2f));
  EXPECT_TRUE(Logged("boom")) << logged;
  // The game camera gives "false", and there is no finish entry because no frame has been stepped.
  EXPECT_EQ(Calls(), "start false") << "the script fault does not stop the cut-scene";
}

TEST_F(GameUtilCutsceneTest, StopCGEndsTheRunningCutscene) {
  Run("GameUtil.PlayCG('" + std::string(kIntro) + "', 3, nil, true)");
  Complete(kIntro, Timeline("CG_Intro", CGGlobal::CameraType::CGCamera, 5.0f));
  // The finish and stop callbacks have both run when the call returns; no frame is needed.
  Run("GameUtil.StopCG()");
  EXPECT_EQ(Calls(), "start true,finish true");
  EXPECT_EQ(stops, 1);
}

TEST_F(GameUtilCutsceneTest, PlayVideoForms) {
  engine::SceneObject& screen = harness.CreateObject("Screen");
  screen.AddComponent<engine::ui::RawImage>();
  engine::SceneObject& plain = harness.CreateObject("Plain");
  // Push leaves the wrapped object on the stack and lua_setglobal pops it, which makes it
  // reachable by name in the calls below.
  LuaStack<engine::SceneObject*>::Push(L, &screen);
  lua_setglobal(L, "screen");
  LuaStack<engine::SceneObject*>::Push(L, &plain);
  lua_setglobal(L, "plain");
  struct Case {
    const char* call;
    const char* logged;
    bool plays;
    bool dropped;  // a warning of the log facade, which drops it: nothing is logged
  };
  // The number and kind of arguments choose the form: with a screen object first, or with the file
  // name first. A dropped case must still refuse to play, though its text never reaches the log.
  const Case cases[] = {
      {"GameUtil.PlayVideo('a.mp4', true, false)", "PlayVideo's param is WRONG", false, false},
      {"GameUtil.PlayVideo(nil, 'a.mp4', true, false, function() end)", "PlayVideo: param 1 must be SceneObject", false,
       true},
      {"GameUtil.PlayVideo(plain, 'a.mp4', true, false, function() end)",
       "PlayVideo: param 1 must be SceneObject, And this SceneObject must have a RawImage Component", false, true},
      {"local f = function() end weak.empty = f GameUtil.PlayVideo(screen, '', true, false, f)",
       "PlayVideo: param 2 must be string", false, true},
      {"GameUtil.PlayVideo('', true)", "PlayVideo: param 1 must be string", false, true},
      {"GameUtil.PlayVideo(screen, 'a.mp4', true, false, function() ended = true end)", nullptr, true, false},
      {"GameUtil.PlayVideo('Intro.mp4', false)", nullptr, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    logged.clear();
    // Cleared for each case, so an empty path afterwards means that no request reached the player.
    videos.path.clear();
    Run(c.call);
    if (c.logged != nullptr) {
      // For a dropped warning the check is turned round: the text must be absent.
      EXPECT_EQ(Logged(c.logged), !c.dropped) << logged;
    }
    EXPECT_EQ(!videos.path.empty(), c.plays);
  }
  // f was local to that call, so a reference taken before the name check would show up here as a
  // leak.
  EXPECT_FALSE(StillHeld("empty")) << "an empty name takes no reference";
}

TEST_F(GameUtilCutsceneTest, VideoNamesThatLeaveTheVideoFolderPlayNothingAndEndAtOnce) {
  engine::SceneObject& screen = harness.CreateObject("Screen");
  screen.AddComponent<engine::ui::RawImage>();
  LuaStack<engine::SceneObject*>::Push(L, &screen);
  lua_setglobal(L, "screen");
  Run("ends = 0 function ended() ends = ends + 1 end");
  struct Case {
    const char* call;
    const char* ends;
  };
  // The names climb with "..", start at the root or name a drive. The last call passes no
  // callback, so its count stays 0.
  const Case cases[] = {
      {"GameUtil.PlayVideo(screen, '../Secret.mp4', true, false, ended)", "1"},
      {"GameUtil.PlayVideo('../../Secret.mp4', false, true, ended)", "1"},
      {"GameUtil.PlayVideo('/etc/Secret.mp4', false, true, ended)", "1"},
      {"GameUtil.PlayVideo('C:/Secret.mp4', false)", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    logged.clear();
    videos.path.clear();
    // The count is reset in the same chunk and read without stepping a frame, so the callback must
    // run within the call itself.
    Run("ends = 0 " + std::string(c.call));
    EXPECT_TRUE(Logged("PlayVideo: the video name")) << logged;
    EXPECT_TRUE(Logged("leaves the video folder; it is not played")) << logged;
    EXPECT_TRUE(videos.path.empty()) << videos.path;
    EXPECT_EQ(Text("ends"), c.ends) << "the end callback tells the script at once that nothing plays";
  }
  // The count is static and may not start at zero, so it is compared with its value before the
  // refused call.
  const std::size_t units = VideoPlayerManager::VideoUnitCount();
  logged.clear();
  Run("GameUtil.PrepareVideoUnit(screen, '../Loop.mp4')");
  EXPECT_TRUE(Logged("PrepareVideoUnit: the video name ../Loop.mp4 leaves the video folder; it is not played")) << logged;
  EXPECT_EQ(VideoPlayerManager::VideoUnitCount(), units);
}

TEST_F(GameUtilCutsceneTest, VideoQueriesRefuseArguments) {
  // Set directly, so the queries see a playing video without any request or callback.
  videos.playing = true;
  EXPECT_EQ(Text("GameUtil.IsPlayingVideo()"), "true");
  // An extra argument makes the query answer false even though the video is playing.
  EXPECT_EQ(Text("GameUtil.IsPlayingVideo(1)"), "false");
  // The refused call is logged and leaves the video running; the call without arguments below is
  // the one that ends it.
  Run("GameUtil.StopVideo(1)");
  EXPECT_TRUE(Logged("StopVideo's param is WRONG"));
  EXPECT_TRUE(videos.playing);
  Run("GameUtil.StopVideo()");
  EXPECT_FALSE(videos.playing);
  Run("GameUtil.PrepareVideoUnit(nil, 'loop.mp4')");
  EXPECT_FALSE(Logged("PrepareVideoUnit: param 1 SceneObject got null"));
  Run("GameUtil.ReleaseVideoUnit()");
  EXPECT_TRUE(Logged("ReleaseVideoUnit's param is WRONG"));
}

TEST_F(GameUtilCutsceneTest, ScreenEffectsWaitForALiveCameraAndCheckTheirKinds) {
  // With the camera off even the unknown kind 99 is passed over, so the camera is checked before
  // the kind.
  mainCamera->SetEnabled(false);
  Run("GameUtil.AddCameraOrScreenEffect(99) GameUtil.StopSkillScreenEffect(1, '')");
  EXPECT_TRUE(logged.empty()) << "a switched-off camera skips everything: " << logged;
  mainCamera->SetEnabled(true);
  Run("GameUtil.AddCameraOrScreenEffect(99)");
  EXPECT_FALSE(Logged("AddCameraOrScreenEffect - Effect Type 99 is not defined"));
  Run("GameUtil.StopSkillScreenEffect(1, '')");
  EXPECT_FALSE(Logged("error in StopSkillScreenEffect value check !"));
  // Kind 1 needs nothing prepared: the shaker component is on the camera's object after the call.
  Run("GameUtil.AddCameraOrScreenEffect(1, 0.1, 0.1, 0.5, 2, 3, 'hit')");
  EXPECT_NE(mainCamera->GetSceneObject().GetComponent<Jolter::CameraShaker>(), nullptr);

  // The configuration is a shared instance that outlives this test, so the flag is set back once
  // the blur checks are done.
  GFXConfig::Instance().IsEnableMotionBlur = true;
  auto& chain = mainCamera->GetSceneObject().AddComponent<PostProcessChain>();
  Run("GameUtil.AddCameraOrScreenEffect(3, 2, 1, 2, 1)");
  // The first number is kept and the other three act as lengths: 1 + 2 + 1 = 4 in all, the first
  // part ends at 1 / 4 = 0.25 and the second at 3 / 4 = 0.75.
  EXPECT_EQ(chain.MotionBlurParamter, glm::vec4(2.0f, 4.0f, 0.25f, 0.75f));
  EXPECT_TRUE(chain.EnableMotionBlur());
  // A marker value: the three lengths below add up to 0, which would be the divisor, so the old
  // parameters have to stay.
  chain.MotionBlurParamter = glm::vec4(7.0f);
  Run("GameUtil.AddCameraOrScreenEffect(3, 5, 0, 0, 0)");
  EXPECT_EQ(chain.MotionBlurParamter, glm::vec4(7.0f)) << "a blur of no length leaves the parameters";
  GFXConfig::Instance().IsEnableMotionBlur = false;

  // The black mask goes to the camera's own object with its seven numbers as given.
  std::vector<std::pair<bool, std::array<float, 7>>> masks;
  // The lambda refers to a local vector, so it must not be called after the test body; TearDown
  // replaces the services.
  CutsceneServices::Current().blackMask = [&](engine::SceneObject& camera, bool on, const std::array<float, 7>& data) {
    EXPECT_EQ(&camera, &mainCamera->GetSceneObject());
    masks.emplace_back(on, data);
  };
  // Switching off needs no numbers, so the short form is accepted as well.
  Run("GameUtil.AddCameraOrScreenEffect(4, true, 100, 200, 300, 255, 0, 0, 128)"
      " GameUtil.AddCameraOrScreenEffect(4, false)");
  // An ASSERT, because the checks below index into the vector.
  ASSERT_EQ(masks.size(), 2U) << logged;
  EXPECT_TRUE(masks[0].first);
  EXPECT_EQ(masks[0].second, (std::array<float, 7>{100, 200, 300, 255, 0, 0, 128}));
  EXPECT_FALSE(masks[1].first);
  EXPECT_FALSE(Logged("Effect Type 4 is not defined"));
}

// A skill's radial blur runs from a boot on a hang point below the caster; stopping it by the
// caster finds the boot in the caster's children and switches the chain's blur off, and a nil
// object or one without a boot changes nothing.
TEST_F(GameUtilCutsceneTest, StopSkillScreenEffectStopsTheRadialBlurBelowAnObject) {
  RadialBlurBoot::RegisterType();
  // This flag lives in the shared configuration too and is put back at the end of the test.
  GFXConfig::Instance().IsEnableRadialBlur = true;
  auto& chain = mainCamera->GetSceneObject().AddComponent<PostProcessChain>();
  // The boot sits below the caster and is not handed the chain, so the chain is published through
  // Main before the effect starts.
  Main::MainPostProcessChain = &chain;
  engine::SceneObject& caster = harness.CreateObject("Caster");
  engine::SceneObject& body = harness.CreateObject("Body", &caster.GetTransform());
  // Two levels below the caster, so a search of its direct children alone would not find the boot.
  auto& boot = harness.CreateObject("HangPoint_Blur", &body.GetTransform()).AddComponent<RadialBlurBoot>();
  engine::SceneObject& bystander = harness.CreateObject("Bystander");
  boot.StartEffect(0.1f, 5.0f, 0.9f, 0.5f, 0.3f);
  // The effect must be running first, or the checks after the stop would pass without proving
  // anything.
  ASSERT_TRUE(boot.IsRunning());
  ASSERT_TRUE(chain.EnableRadialBlur());
  LuaStack<engine::SceneObject*>::Push(L, &bystander);
  lua_setglobal(L, "bystander");
  LuaStack<engine::SceneObject*>::Push(L, &caster);
  lua_setglobal(L, "caster");

  // Neither call has a boot to stop, and neither may fall back to the effect that is running
  // elsewhere.
  Run("GameUtil.StopSkillScreenEffect(3, nil) GameUtil.StopSkillScreenEffect(3, bystander)");
  EXPECT_TRUE(boot.IsRunning()) << logged;
  EXPECT_TRUE(chain.EnableRadialBlur());
  Run("GameUtil.StopSkillScreenEffect(3, caster)");
  EXPECT_FALSE(boot.IsRunning());
  EXPECT_FALSE(chain.EnableRadialBlur());
  EXPECT_FALSE(Logged("error in StopSkillScreenEffect value check !")) << logged;
  GFXConfig::Instance().IsEnableRadialBlur = false;
}

// The scene's own look: its lighting override and the chain of its own camera, each when the
// scene root has it; either alone works, and nil or a bare object change nothing.
TEST_F(GameUtilCutsceneTest, SetSceneEffectSwitchesOnTheScenesLightingAndItsOwnChain) {
  struct Case {
    bool lighting, holder;
  };
  // The four passes cover both parts, each alone, and a bare root.
  for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(c.lighting) + std::to_string(c.holder));
    engine::SceneObject& root = harness.CreateObject("SceneRoot");
    auto& chain = harness.CreateObject("SceneCamera", &root.GetTransform()).AddComponent<PostProcessChain>();
    // The chain starts switched off, so finding it on later is a result of the call.
    chain.SetEnabled(false);
    chain.SetEnableBloomHD(false);
    LightingSetting* lighting = c.lighting ? &root.AddComponent<LightingSetting>() : nullptr;
    if (c.holder) {
      auto& holder = root.AddComponent<PPChainHolder>();
      holder.PostProcessChain = &chain;
      harness.Step();  // the holder's own start switches the chain on once
      // Undoes what the holder's start did, so that the checks see only the work of
      // SetSceneEffect.
      chain.SetEnabled(false);
      chain.SetEnableHsvAdjust(false);
    }
    LuaStack<engine::SceneObject*>::Push(L, &root);
    lua_setglobal(L, "sceneRoot");
    // The nil call comes second, so it must neither raise an error nor undo what the first one
    // switched on.
    Run("GameUtil.SetSceneEffect(sceneRoot) GameUtil.SetSceneEffect(nil)");
    // The chain exists in all four passes but is reached through the holder: without one it stays
    // off, even when the root has a lighting component.
    EXPECT_EQ(chain.Enabled(), c.holder);
    EXPECT_EQ(chain.EnableHsvAdjust(), c.holder);
    if (lighting != nullptr) {
      EXPECT_TRUE(lighting->_IsSaved) << "the scene's lighting override is on";
    }
    // Removed at once, so the next pass does not run beside the previous root and its chain.
    engine::Object::DestroyImmediate(&root);
  }
}

TEST_F(GameUtilCutsceneTest, CaptureScreenNamesWhatIsMissing) {
  // The fixture's camera is a bare one, so the chain is what the call finds lacking.
  Run("GameUtil.CaptureScreen()");
  EXPECT_TRUE(Logged("CaptureScreen: Main3DCamera has no PostProcessChain"));
  // With no camera at all the message is a different one, so the camera is checked before its
  // chain is looked up.
  Main::Main3DCamera = nullptr;
  Run("GameUtil.CaptureScreen()");
  EXPECT_TRUE(Logged("CaptureScreen: Main3DCamera got null"));
}

}  // namespace
}  // namespace client::test
