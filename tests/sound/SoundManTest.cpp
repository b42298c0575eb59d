// The sound manager's life cycle, banks per world, music channels, volumes and the 2 s updates.
#include "SoundFixture.h"


namespace soundtest {
namespace {

using client::WeatherAudioType;

class SoundManTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    banks.AlwaysLoadingBankList = {Bank("Init.bnk")};
    banks.NonMapBankList = {Bank("Login.bnk", {}, true)};
    banks.MapBankList = {Bank("Field.bnk", "SampleField"), Bank("FIELD.bnk", "SampleField"), Bank("Cave.bnk", "Cave")};
    banks.DungeonBankList = {Bank("Dungeon.bnk")};
    for (const char* bank : {"Init.bnk", "Field.bnk", "FIELD.bnk", "Cave.bnk", "Dungeon.bnk"}) AddBank(bank, {"Amb"});
    AddBank("English(US)/Login.bnk", {"loop:Login_BGM", "Field_BGM", "Click"}, 3.0f);
  }
  std::uint64_t ChannelObject(const client::CSoundEntry& entry) const {
    return client::WwiseSoundMan::GameObjectOf(entry.Item.Object());
  }
};

TEST_F(SoundManTest, CanPlayEffectAndBanksFollowTheLifeCycle) {
  Start();
  EXPECT_NE(h.Describe().find("WwiseSoundMan\n  Banks"), std::string::npos) << h.Describe();
  EXPECT_NE(h.Describe().find("AudioItems"), std::string::npos);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"init.bnk", "login.bnk"}));
  EXPECT_TRUE(man->CanPlayEffect());

  man->OnEnterGameWorld();
  EXPECT_FALSE(man->CanPlayEffect());
  EXPECT_EQ(Loaded(), std::vector<std::string>{"init.bnk"});
  man->OnFinishEnterWorld("SampleField");
  EXPECT_TRUE(man->CanPlayEffect());
  // Two letter cases are one bank; no Dungeon bank for a map that has its own.
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"field.bnk", "init.bnk"}));
  man->OnLoadingShow(true);
  EXPECT_FALSE(man->CanPlayEffect());
  man->OnLoadingShow(false);
  EXPECT_TRUE(man->CanPlayEffect());

  // Another world: the first map's banks go first; a map without entries takes the Dungeon list.
  man->OnWorldRelease();
  EXPECT_FALSE(man->CanPlayEffect());
  man->OnFinishEnterWorld("Cave");
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"cave.bnk", "init.bnk"}));
  man->OnFinishEnterWorld("Nowhere");
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"dungeon.bnk", "init.bnk"}));

  man->OnWorldRelease();
  man->Reset();
  man->OnLeaveGameWorld();
  EXPECT_TRUE(man->CanPlayEffect());
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"init.bnk", "login.bnk"}));
  EXPECT_EQ(sound->Banks().size(), 2u);
}

TEST_F(SoundManTest, MusicChannelRequests) {
  Start();
  const client::CSoundEntry& bgm = man->BackgroundChannel();
  EXPECT_FALSE(man->PlayBackgroundMusic("Music/login.ogg", 0));
  EXPECT_EQ(bgm.Item.Object(), nullptr);

  ASSERT_TRUE(man->PlayBackgroundMusic("Login_BGM/Area/Town", 0));
  const std::uint64_t object = ChannelObject(bgm);
  EXPECT_EQ(bgm.Item.Object()->Name(), "background");
  EXPECT_EQ(sound->SwitchOf(object, "Area"), "Town");
  ASSERT_EQ(sound->LiveEventsOn(object).size(), 1u);
  const std::string playing = bgm.Item.PlayingIdText();
  const std::size_t calls = sound->CallLog().size();
  // The same request again does nothing; another state only sets the switch.
  EXPECT_TRUE(man->PlayBackgroundMusic("Login_BGM/Area/Town", 0));
  EXPECT_EQ(sound->CallLog().size(), calls);
  EXPECT_TRUE(man->PlayBackgroundMusic("Login_BGM/Area/Field", 0));
  EXPECT_EQ(sound->SwitchOf(object, "Area"), "Field");
  EXPECT_EQ(bgm.Item.PlayingIdText(), playing);
  EXPECT_EQ(sound->CallLog().size(), calls + 1);
  // Another event replaces the first.
  EXPECT_TRUE(man->PlayBackgroundMusic("Field_BGM", 0));
  ASSERT_EQ(sound->LiveEventsOn(object).size(), 1u);
  EXPECT_EQ(sound->LiveEventsOn(object)[0]->eventName, "Field_BGM");
  EXPECT_TRUE(man->PlayBackgroundMusic("", 0));
  EXPECT_TRUE(sound->LiveEventsOn(object).empty());
  EXPECT_EQ(bgm.Item.audioName, "");

  // An event that ended by itself stays ended when asked again.
  man->PlayBackgroundMusic("Field_BGM", 0);
  h.StepSeconds(3.5f);
  EXPECT_FALSE(bgm.Item.IsPlaying());
  EXPECT_EQ(bgm.Item.audioName, "Field_BGM");
  man->PlayBackgroundMusic("Field_BGM", 0);
  EXPECT_FALSE(bgm.Item.IsPlaying());

  // Disabled channels answer true and do nothing; enabling again stays silent until the next play.
  man->PlayEnvironmentMusic("loop:Login_BGM", 0);
  man->EnableBackgroundMusic(false);
  EXPECT_FALSE(man->IsBGMEnabled());
  EXPECT_TRUE(man->PlayBackgroundMusic("Login_BGM", 0));
  EXPECT_TRUE(sound->LiveEventsOn(object).empty());
  man->EnableBackgroundMusic(true);
  EXPECT_TRUE(sound->LiveEventsOn(object).empty());
  EXPECT_TRUE(sound->LiveEventsOn(ChannelObject(man->EnvironmentChannel())).empty());
  man->PlayBackgroundMusic("Login_BGM", 0);
  EXPECT_EQ(sound->LiveEventsOn(object).size(), 1u);
}

TEST_F(SoundManTest, ARefusedTrackIsNotPostedAgainUntilTheRequestChanges) {
  Start();
  const auto refusals = [&](const std::string& event) {
    int n = 0;
    for (const std::string& line : sound->CallLog()) {
      n += line.rfind("PostEvent " + event + " on ", 0) == 0 && line.ends_with(" refused") ? 1 : 0;
    }
    return n;
  };
  const client::CSoundEntry& bgm = man->BackgroundChannel();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(man->PlayBackgroundMusic("G4_NoSuchEvent", 0));
  EXPECT_EQ(refusals("G4_NoSuchEvent"), 1) << "the repeats change nothing";
  EXPECT_FALSE(bgm.Item.IsPlaying());
  EXPECT_EQ(bgm.Item.audioName, "G4_NoSuchEvent") << "the channel remembers what it was asked for";
  // Another switch of the same event only sets the switch.
  EXPECT_TRUE(man->PlayBackgroundMusic("G4_NoSuchEvent/Area/Town", 0));
  EXPECT_EQ(sound->SwitchOf(ChannelObject(bgm), "Area"), "Town");
  EXPECT_EQ(refusals("G4_NoSuchEvent"), 1);
  // Another event is posted; asking for the refused one after it posts it again.
  EXPECT_TRUE(man->PlayBackgroundMusic("Login_BGM", 0));
  EXPECT_TRUE(bgm.Item.IsPlaying());
  EXPECT_TRUE(man->PlayBackgroundMusic("G4_NoSuchEvent", 0));
  EXPECT_EQ(refusals("G4_NoSuchEvent"), 2);

  // A track refused while its bank was away stays refused when its bank is back, until the
  // request changes; a refusal by the engine itself is no different.
  man->OnEnterGameWorld();  // the login bank goes
  man->PlayEnvironmentMusic("Login_BGM", 0);
  man->OnLeaveGameWorld();
  man->PlayEnvironmentMusic("Login_BGM", 0);
  EXPECT_FALSE(man->EnvironmentChannel().Item.IsPlaying());
  man->PlayEnvironmentMusic("", 0);
  man->PlayEnvironmentMusic("Login_BGM", 0);
  EXPECT_TRUE(man->EnvironmentChannel().Item.IsPlaying());
  sound->FailNextPost();
  man->PlayWeatherMusic("Field_BGM", 0);
  man->PlayWeatherMusic("Field_BGM", 0);
  EXPECT_FALSE(man->WeatherChannel().Item.IsPlaying());
  EXPECT_EQ(refusals("Field_BGM"), 1);
}

TEST_F(SoundManTest, VolumesReachTheConfiguredGameParameters) {
  Start();
  man->SetBGMVolume(0.5f);
  man->SetBGMSysVolume(0.8f);
  EXPECT_FALSE(sound->Rtpc(config.WwiseBGMVolume).has_value());  // writing alone reaches nothing
  man->ChangeBGMVolume(false);
  EXPECT_FLOAT_EQ(*sound->Rtpc(341651998u), 40.0f);

  ASSERT_TRUE(config.ParseFromXmlString(R"(<c><WwiseBGMVolume value="1234"/></c>)"));
  man->SetUIVolume(0.5f);
  man->SetUISysVolume(0.5f);
  man->ChangeBGMVolume(true);
  man->ChangeUIVolume();
  EXPECT_FLOAT_EQ(*sound->Rtpc(1234u), 40.0f);
  EXPECT_FLOAT_EQ(*sound->Rtpc(1719345792u), 25.0f);
  man->SetTimeOfDay(7.0f);
  EXPECT_FLOAT_EQ(*sound->Rtpc(207908541u), 7.0f);
  EXPECT_FLOAT_EQ(man->Volume(), 1.0f);
}

TEST_F(SoundManTest, StaticSoundsEveryTwoSecondsOnTheGroundPlane) {
  AddBank("Init.bnk", {"loop:Fountain"});
  Start();
  engine::Transform& host = Host({0, 0, 0});
  engine::SceneObject& fountain = h.CreateObject("fountain");
  auto& audio = fountain.AddComponent<client::StaticObjectAudio>();
  audio.AudioName = "Fountain";
  fountain.GetTransform().SetPosition({49.9f, 30.0f, 0.0f});
  man->SetStaticAudioSource([&audio] { return std::vector<const client::StaticObjectAudio*>{&audio}; });

  // The first update comes only once the game clock has passed 2 s.
  man->Tick(0);
  EXPECT_FALSE(man->IsStaticAudioPlaying("Fountain"));
  h.StepSeconds(2.1f);
  man->Tick(0);
  EXPECT_TRUE(man->IsStaticAudioPlaying("Fountain"));
  EXPECT_EQ(man->Pool(client::EffectSoundType::Static3D)[0]->Object()->GetTransform().Position().x, 49.9f);

  host.SetPosition({-0.1f, 0, 0});  // 50 m away on the ground
  h.StepSeconds(1.0f);
  man->Tick(0);
  EXPECT_TRUE(man->IsStaticAudioPlaying("Fountain"));  // not yet 2 s since the last update
  h.StepSeconds(1.1f);
  man->Tick(0);
  EXPECT_FALSE(man->IsStaticAudioPlaying("Fountain"));
}

TEST_F(SoundManTest, WeatherTypeFollowsTheLookAndTheDayPhase) {
  using client::DynamicEffectType;
  client::WeatherData rain, snow, none;
  rain._SfxPath = "Sfx/rain_heavy";
  snow._SfxPath = "Sfx/snow";
  none._SfxPath = "";
  struct Case {
    DynamicEffectType phase;
    const client::WeatherData* lerpTo;
    const client::WeatherData* current;
    WeatherAudioType expected;
  } cases[] = {
      {DynamicEffectType::Night, nullptr, &rain, WeatherAudioType::Rain},
      {DynamicEffectType::Day, &snow, &rain, WeatherAudioType::Snow},
      {DynamicEffectType::Day, &none, &rain, WeatherAudioType::Rain},
      {DynamicEffectType::Night, nullptr, nullptr, WeatherAudioType::Night},
      {DynamicEffectType::Dusk, nullptr, &none, WeatherAudioType::Day},
      {DynamicEffectType::None, nullptr, nullptr, WeatherAudioType::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(client::WwiseSoundMan::ChooseWeatherType(c.phase, c.lerpTo, c.current), c.expected)
        << static_cast<int>(c.expected);
  }

  AddBank("Init.bnk", {"loop:W_Rain"});
  config.Dic_WeatherAudioMap = {{3, "W_Rain"}};
  Start();
  man->UpdateWeatherAudio(WeatherAudioType::Rain);
  EXPECT_TRUE(man->WeatherChannel().Item.IsPlaying());
  EXPECT_EQ(man->WeatherChannel().Item.Object()->Name(), "weather");
  man->UpdateWeatherAudio(WeatherAudioType::Day);  // no event for the type: the channel stops
  EXPECT_FALSE(man->WeatherChannel().Item.IsPlaying());
  EXPECT_EQ(man->WeatherChannel().Item.audioName, "");
}

}  // namespace
}  // namespace soundtest
