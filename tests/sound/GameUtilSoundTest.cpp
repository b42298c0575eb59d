// The GameUtil sound functions and footstep rows on a real Lua state.
#include "../scripting/gameutil/ModuleFixture.h"

#include "SoundFixture.h"
#include "sound/Footsteptouch.h"
#include "sound/GameUtilSound.h"

namespace client::test {
namespace {

class GameUtilSoundTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    Expose("GameUtil", GameUtilSound::Rows());
    LuaScriptMgr::RegisterLib(L, "Footstep", GameUtilFootstep::Rows());
    RegisterSoundTypes();
    Main::Reset();
    CWwiseBankMan::ClearInstance();
    sound = &platform::SoundEngineStandIn();
    sound->Reset();
    // The engine finds Sound/Ui.bnk and no other file. The event listed as loop:BGM is played from
    // Lua as BGM.
    sound->SetFileReader([](const std::string& path) -> std::optional<std::string> {
      if (path != "Sound/Ui.bnk") return std::nullopt;
      return soundtest::BankJson({"Click", "loop:BGM", "Env"});
    });
    SoundServices::Current() = {};
    SoundServices::Current().soundMan = [this] { return static_cast<ISoundMan*>(man); };
    SoundServices::Current().soundConfig = [this] { return &config; };
  }
  void TearDown() override {
    // A test that never called StartSound has no manager to destroy. DestroyImmediate removes it
    // on the spot, before the services are cleared below, where a plain destroy would wait for the
    // frame to end.
    if (man != nullptr && man->IsAlive()) engine::Object::DestroyImmediate(&man->GetSceneObject());
    SoundServices::Current() = {};
    CWwiseBankMan::ClearInstance();
    sound->SetFileReader({});
    sound->Reset();
    Main::Reset();
    ModuleTest::TearDown();
  }
  void StartSound() {
    man = WwiseSoundMan::Instance();
    man->StartRoutine(man->Init());
    harness.Step(2);
    ASSERT_TRUE(CWwiseBankMan::Instance().LoadBank("Ui.bnk", false));
  }
  // Lua's tostring lets numbers, booleans and strings be compared alike, and keeps an empty string
  // apart from nil, which would read as "nil".
  std::string Str(const std::string& expression) { return std::get<std::string>(Value("tostring(" + expression + ")")); }
  // Take() empties the log, so a message is found only once and lines that do not match are
  // dropped with it.
  bool Logged(const std::string& text) {
    for (const std::string& line : log.Take()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  platform::StandInSoundEngine* sound = nullptr;
  WwiseSoundConfigParams config;
  WwiseSoundMan* man = nullptr;
};

TEST_F(GameUtilSoundTest, WithoutASoundManagerEveryFunctionAnswersItsDefault) {
  EXPECT_EQ(Str("GameUtil.GetBGMSysVolume()"), "0");
  EXPECT_EQ(Str("GameUtil.GetUISysVolume(1, 2)"), "0");
  EXPECT_EQ(Str("GameUtil.IsBackgroundMusicEnable()"), "false");
  EXPECT_EQ(Str("GameUtil.IsEffectAudioEnable()"), "false");
  EXPECT_EQ(Str("GameUtil.Play3DAudio('Click', Vector3.New(0, 0, 0), 1)"), "");
  EXPECT_EQ(Str("GameUtil.PlayAttached3DAudio('Click', nil, 1)"), "");
  EXPECT_EQ(ErrorOf("GameUtil.PlayBackgroundMusic('BGM') GameUtil.SetSoundBGMVolume(0.5, false) "
                    "GameUtil.Play2DAudio('Click', 0) GameUtil.ResetSoundMan() GameUtil.EnableEffectAudio(true)"),
            "");
  EXPECT_FALSE(Logged("invalid arguments"));
}

TEST_F(GameUtilSoundTest, FunctionsReachTheManager) {
  StartSound();
  Run("GameUtil.SetBGMSysVolume(0.8) GameUtil.SetSoundBGMVolume(0.5, false)");
  EXPECT_FLOAT_EQ(man->BGMVolume(), 0.5f);
  // The engine gets both factors together as a percentage: 0.8 x 0.5 x 100 = 40 for music, and 0.5
  // x 0.2 x 100 = 10 for the interface volume below.
  EXPECT_FLOAT_EQ(*sound->Rtpc(config.WwiseBGMVolume), 40.0f);
  EXPECT_NEAR(std::get<double>(Value("GameUtil.GetBGMSysVolume()")), 0.8, 1e-6);
  Run("GameUtil.SetUISysVolume(0.5) GameUtil.SetUIVolume(0.2)");
  EXPECT_FLOAT_EQ(*sound->Rtpc(config.WwiseUIVolume), 10.0f);

  Run("GameUtil.PlayBackgroundMusic('BGM') GameUtil.PlayEnvironmentMusic('Env')");
  EXPECT_TRUE(man->BackgroundChannel().Item.IsPlaying());
  EXPECT_TRUE(man->EnvironmentChannel().Item.IsPlaying());
  const std::string source = Str("GameUtil.Play3DAudio('Click', Vector3.New(1, 0, 0), 1)");
  EXPECT_NE(source, "");
  Run("GameUtil.Stop3DAudio('Click', '" + source + "')");
  EXPECT_FALSE(man->Pool(EffectSoundType::Effect3D)[0]->IsPlaying());

  Run("GameUtil.Play2DAudio('Click', 0)");
  EXPECT_TRUE(man->Pool(EffectSoundType::Effect2D)[0]->IsPlaying());
  Run("GameUtil.EnableBackgroundMusic(false)");
  EXPECT_EQ(Str("GameUtil.IsBackgroundMusicEnable()"), "false");

  // Effect sounds wait for the world; voices and 2D sounds do not ask.
  man->OnEnterGameWorld();
  EXPECT_EQ(Str("GameUtil.Play3DAudio('Click', Vector3.New(1, 0, 0), 1)"), "");
  Run("GameUtil.Play3DVoice('Click', Vector3.New(1, 0, 0), 1)");
  EXPECT_TRUE(man->IsNpcVoicePlaying());
}

TEST_F(GameUtilSoundTest, AttachedSoundsAndTheirParameterError) {
  StartSound();
  engine::SceneObject& node = harness.CreateObject("node");
  SetGlobal("node", &node);
  EXPECT_NE(Str("GameUtil.PlayAttached3DAudio('Click', node, 1)"), "");
  // A nil node passes the argument check and just yields no voice name; the call with a single
  // argument below is the one logged as invalid.
  EXPECT_EQ(Str("GameUtil.PlayAttached3DAudio('Click', nil, 1)"), "");
  EXPECT_FALSE(Logged("invalid arguments"));
  EXPECT_EQ(Str("GameUtil.PlayAttached3DAudio(1)"), "");
  EXPECT_TRUE(Logged("invalid arguments to method: GameUtilWrap.PlayAttch3DAudio count: 1"));
}

TEST_F(GameUtilSoundTest, FootstepReceiverRows) {
  engine::SceneObject& model = harness.CreateObject("hero");
  SetGlobal("hero", &model);
  // Adding twice must leave one receiver, or a footfall would be handled twice.
  Run("Footstep.AddFootStepTouch(hero) Footstep.AddFootStepTouch(hero)");
  EXPECT_EQ(model.GetComponents<Footsteptouch>().size(), 1u);
  Run("Footstep.RemoveFootStepTouch(hero)");
  // The component goes with the frame, not with the call, hence the step before looking.
  harness.Step();
  EXPECT_EQ(model.GetComponent<Footsteptouch>(), nullptr);
  Run("Footstep.AddFootStepTouch(nil)");
  EXPECT_TRUE(Logged("AddFootStepTouch: param 1 must be SceneObject"));
  // Unlike adding, removing from something that is no object stays silent. The log starts empty
  // here because Logged() above took its lines.
  Run("Footstep.RemoveFootStepTouch(3)");
  EXPECT_TRUE(log.Take().empty());
}

}  // namespace
}  // namespace client::test
