// The two sound configuration files and the bank manager's loads and unloads.
#include "SoundFixture.h"

namespace soundtest {
namespace {

using client::WeatherAudioType;

class SoundConfigTest : public SoundFixture {};

TEST_F(SoundConfigTest, BankListsReadByTagWithNamelessBanksSkipped) {
  EXPECT_TRUE(banks.ParseFromXmlString(R"(<root>
    <AsyncLoad value="FALSE"/>
    <AlwaysLoad><bank name="Init.bnk"/><other name="x"/></AlwaysLoad>
    <NonMap><bank name="Login.bnk" localize="1"/><bank navmesh="x"/><bank name="UI.bnk" localize="zz"/></NonMap>
    <Map><bank name="Old.bnk" navmesh="A"/></Map>
    <Map><bank name="Field.bnk" navmesh="SampleField"/><bank name="Field.bnk" navmesh="SampleField"/></Map>
    <Dungeon><bank name="Dungeon.bnk"/></Dungeon></root>)"));
  EXPECT_FALSE(banks.UseAsyncLoad);
  ASSERT_EQ(banks.AlwaysLoadingBankList.size(), 1u);
  // Two of the three banks stay, as the one without a name is dropped and logged. An unreadable
  // localize value such as zz counts as false and does not cost the bank its place.
  ASSERT_EQ(banks.NonMapBankList.size(), 2u);
  EXPECT_TRUE(banks.NonMapBankList[0].Localized);
  EXPECT_FALSE(banks.NonMapBankList[1].Localized);
  EXPECT_EQ(banks.NonMapBankList[1].Name, "UI.bnk");
  EXPECT_TRUE(h.LogContains("a bank of NonMap has no name"));
  // The later list element wins; duplicates stay.
  ASSERT_EQ(banks.MapBankList.size(), 2u);
  EXPECT_EQ(banks.MapBankList[0].NavmeshName, "SampleField");

  EXPECT_TRUE(banks.ParseFromXmlString(R"(<r><AsyncLoad value="maybe"/></r>)"));
  EXPECT_FALSE(banks.UseAsyncLoad);
  EXPECT_FALSE(banks.ParseFromXmlString("<r><NonMap>"));
  EXPECT_TRUE(h.LogContains("WwiseBankConfig Xml Parse Exception! "));
}

// A broken file keeps what was read before the error: whole lists, the banks of a list cut short,
// but no bank whose own tag the error cut.
TEST_F(SoundConfigTest, ABrokenBankFileKeepsWhatWasReadBeforeTheError) {
  using Names = std::vector<std::string>;
  const auto names = [](const std::vector<client::CBankConfigEntry>& list) {
    Names out;
    for (const auto& entry : list) out.push_back(entry.Name);
    return out;
  };
  // A raw string ends at the first )" it meets, so the first text stops in the middle of the name
  // Cut and that bank is dropped. E.bnk counts because its start tag was complete. Nothing is read
  // after the wrong end tag, so G.bnk is missing.
  const struct {
    const char* what;
    const char* text;
    Names always, nonMap, map, dungeon;
  } cases[] = {
      {"cut inside an attribute",
       R"(<root><AsyncLoad value="false"/><AlwaysLoad><bank name="Init.bnk"/></AlwaysLoad>
          <NonMap><bank name="Login.bnk"/><bank name="UI.bnk" localize="1"/><bank name="Cut)",
       {"Init.bnk"}, {"Login.bnk", "UI.bnk"}, {}, {}},
      {"cut inside a start tag", R"(<r><Map><bank name="A.bnk" navmesh="A"/><bank name="B.bnk" navmesh="B" <)",
       {}, {}, {"A.bnk"}, {}},
      {"a list left open", R"(<r><Dungeon><bank name="D.bnk"/><bank name="E.bnk">)", {}, {}, {}, {"D.bnk", "E.bnk"}},
      {"a wrong end tag", R"(<r><Map><bank name="F.bnk"/></Dungeon><Dungeon><bank name="G.bnk"/></Dungeon></r>)",
       {}, {}, {"F.bnk"}, {}},
      {"no element at all", "<broken", {}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    // Log and lists are cleared for each case, or a message or bank left by the one before could
    // satisfy the checks.
    h.ClearLog();
    banks.DefaultValue();
    EXPECT_FALSE(banks.ParseFromXmlString(c.text)) << c.what;
    EXPECT_TRUE(h.LogContains("WwiseBankConfig Xml Parse Exception! ")) << c.what;
    EXPECT_EQ(names(banks.AlwaysLoadingBankList), c.always) << c.what;
    EXPECT_EQ(names(banks.NonMapBankList), c.nonMap) << c.what;
    EXPECT_EQ(names(banks.MapBankList), c.map) << c.what;
    EXPECT_EQ(names(banks.DungeonBankList), c.dungeon) << c.what;
  }
  // What the broken file read is all it changes: the defaults elsewhere, an earlier list not named.
  banks.DefaultValue();
  ASSERT_TRUE(banks.ParseFromXmlString(R"(<r><NonMap><bank name="Login.bnk" localize="1"/></NonMap></r>)"));
  // The switch and the Map list are read before this text breaks off, so they change; the NonMap
  // list of the good parse stays.
  EXPECT_FALSE(banks.ParseFromXmlString(R"(<r><AsyncLoad value="false"/><Map><bank name="M.bnk" navmesh="M"/>)"));
  EXPECT_FALSE(banks.UseAsyncLoad);
  EXPECT_EQ(names(banks.NonMapBankList), Names{"Login.bnk"});
  EXPECT_TRUE(banks.NonMapBankList[0].Localized);
  ASSERT_EQ(names(banks.MapBankList), Names{"M.bnk"});
  EXPECT_EQ(banks.MapBankList[0].NavmeshName, "M");
}

TEST_F(SoundConfigTest, SoundConfigKeysItemsAndParseErrors) {
  EXPECT_TRUE(config.ParseFromXmlString(R"(<c>
    <WwiseBGMVolume value=" 77 "/>
    <WwiseUIVolume value="-3"/>
    <WwiseSFXVolume value="abc"/>
    <WwiseDefaultPoolSize value="-8"/>
    <WwiseLowerPoolSize value="+-3"/>
    <WwiseBGEffectSound value="Amb"/>
    <WeatherSound><item type="3" wwise="Rain_A"/><item type="x" wwise="Bad"/><item type="1" wwise=""/></WeatherSound>
    <WeatherSound><item type="3" wwise="Rain_B"/><item type="2" wwise="Night"/></WeatherSound>
    <FootStepSound><Male type="0" wwise="Male_Dirt"/><dunk type="0" wwise="lower"/><Dunk type="0" wwise="Dunk_Dirt"/>
      <BDragon type="5" wwise="BD_Stone"/></FootStepSound>
  </c>)"));
  EXPECT_EQ(config.WwiseBGMVolume, 77u);
  EXPECT_EQ(config.WwiseUIVolume, 1719345792u);
  EXPECT_FALSE(h.LogContains("WwiseUIVolume Parse Error!"));
  EXPECT_EQ(config.WwiseSFXVolume, 1564184899u);
  EXPECT_FALSE(h.LogContains("WwiseSFXVolume Parse Error!"));
  EXPECT_EQ(config.WwiseDefaultPoolSize, -8);
  // Two signs are a typo: the size stays as it was.
  EXPECT_EQ(config.WwiseLowerPoolSize, 2048);
  EXPECT_EQ(config.WwiseBGEffectSound, "Amb");
  // Weather lists add up, unlike the bank lists: Night comes from the second one. For a type named
  // twice the first entry stays, so Rain_A wins over Rain_B.
  EXPECT_EQ(config.GetWeatherAudio(WeatherAudioType::Rain), "Rain_A");
  EXPECT_EQ(config.GetWeatherAudio(WeatherAudioType::Night), "Night");
  EXPECT_EQ(config.GetWeatherAudio(WeatherAudioType::Day), "");
  // Only the Dunk tag is read, not dunk, so element names are case-sensitive.
  EXPECT_EQ(config.GetdunkFootStepAudio(0), "Dunk_Dirt");
  EXPECT_EQ(config.GetMaleFootStepAudio(0), "Male_Dirt");
  EXPECT_EQ(config.GetBDragonFootStepAudio(5), "BD_Stone");
  EXPECT_EQ(config.GetDragonFootStepAudio(5), "");
  // A ground without an entry gives an empty string, not the sound of another ground.
  EXPECT_EQ(config.GetMaleFootStepAudio(5), "");

  config.DefaultValue();
  EXPECT_EQ(config.WwiseBGMVolume, 341651998u);
  EXPECT_EQ(config.GetWeatherAudio(WeatherAudioType::Rain), "");
  EXPECT_FALSE(config.ParseFromXmlString("<c"));
  EXPECT_TRUE(h.LogContains("WwiseSoundConfig Xml Parse Exception! "));
}

TEST_F(SoundConfigTest, BanksLoadOnceByLowerCaseNameAndLocalizedFromTheLanguageFolder) {
  AddBank("Init.bnk", {"A"});
  AddBank("Chinese/Voice.bnk", {"V"});
  Start();
  client::CWwiseBankMan& bankMan = client::CWwiseBankMan::Instance();
  EXPECT_TRUE(bankMan.LoadBank("Init.bnk", false));
  // The key is the lower-case name, so this finds the bank already loaded and answers true, and
  // the engine still holds one bank.
  EXPECT_TRUE(bankMan.LoadBank("INIT.BNK", false));
  EXPECT_EQ(sound->Banks().size(), 1u);

  // A localized bank is read from the current language's folder, so the language is set before the
  // load. The folder belongs to the path but not to the key, which is plain voice.bnk.
  man->SetLanguage("Chinese");
  EXPECT_TRUE(bankMan.LoadBank("Voice.bnk", true));
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"init.bnk", "voice.bnk"}));
  EXPECT_EQ(sound->LoadedBankPaths().back(), "Chinese/Voice.bnk");
  // The marker objects show what is loaded.
  EXPECT_NE(h.Describe().find("Banks\n    Init.bnk\n    Chinese/Voice.bnk"), std::string::npos) << h.Describe();

  EXPECT_FALSE(bankMan.LoadBank("Missing.bnk", false));
  EXPECT_FALSE(h.LogContains("LoadBank Failed: Missing.bnk"));
  EXPECT_FALSE(bankMan.IsLoaded("Missing.bnk"));
  bankMan.UnloadBank("NotLoaded.bnk");
  bankMan.UnloadBank("init.BNK");
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"voice.bnk"}));
  EXPECT_EQ(sound->Banks().size(), 1u);
}

TEST_F(SoundConfigTest, MemoryImagesAreAlignedAndReleasedOnlyOnAGoodUnload) {
  Start();
  // Static because the reader below captures nothing and is handed to a manager that can outlive
  // this function. The separate assignment sets the text on each run, not just the first.
  static std::string image;
  image = BankJson({"M"});
  client::CWwiseBankMan& bankMan = client::CWwiseBankMan::Instance();
  bankMan.SetImageReader([](std::string_view path) -> std::optional<std::vector<std::uint8_t>> {
    if (path != "mem.bnk") return std::nullopt;
    return std::vector<std::uint8_t>(image.begin(), image.end());
  });
  client::CBankEntry entry;
  EXPECT_FALSE(bankMan.DoLoadBankFromImage("none.bnk", entry));
  ASSERT_TRUE(bankMan.DoLoadBankFromImage("mem.bnk", entry));
  // The image must start at a multiple of 16, which the byte vector from the reader does not
  // promise by itself.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(entry.InMemoryBankPtr) % 16, 0u);
  EXPECT_EQ(entry.InMemoryBankSize, image.size());
  EXPECT_TRUE(entry.IsValid());
  // The manager takes over the entry here, so `entry` must not be used after the move.
  bankMan.Adopt("mem.bnk", std::move(entry));

  sound->FailNextUnload();
  bankMan.UnloadBank("mem.bnk");
  EXPECT_FALSE(h.LogContains("UnloadBank Failed: mem.bnk 2"));
  EXPECT_FALSE(bankMan.IsLoaded("mem.bnk"));

  // A refused memory load leaves nothing behind.
  client::CBankEntry second;
  // The reader does deliver the image this time; it is the engine that refuses it. The pointer
  // must then be null, so that the entry cannot pass for a loaded bank.
  sound->FailNextLoad();
  EXPECT_FALSE(bankMan.DoLoadBankFromImage("mem.bnk", second));
  EXPECT_EQ(second.InMemoryBankPtr, nullptr);
  EXPECT_TRUE(h.LogContains("DoLoadBankFromImage failed with result: 2 mem.bnk"));
}

TEST_F(SoundConfigTest, CacheUnloadKeepsOneBank) {
  AddBank("A.bnk", {"a"});
  AddBank("B.bnk", {"b"});
  Start();
  client::CWwiseBankMan& bankMan = client::CWwiseBankMan::Instance();
  bankMan.LoadBank("A.bnk", false);
  bankMan.LoadBank("B.bnk", false);
  // The cache holds one bank whose unload is put off. Asking twice for the same bank must not push
  // it out; A.bnk goes only when B.bnk takes its place. Cached names are in lower case.
  bankMan.CacheUnload("A.bnk");
  bankMan.CacheUnload("A.bnk");
  EXPECT_TRUE(bankMan.IsLoaded("A.bnk"));
  bankMan.CacheUnload("B.bnk");
  EXPECT_FALSE(bankMan.IsLoaded("A.bnk"));
  EXPECT_EQ(bankMan.Cached(), std::vector<std::string>{"b.bnk"});
}

}  // namespace
}  // namespace soundtest
