// The start-up configuration: the game tuning file, the resource paths by language, the packaged
// listfile and locale, the user-language file and the persistent user setting.
#include <cmath>

#include "StartupFixture.h"
#include <curl/curl.h>

#include "core/Util.h"
#include "update/CertificateCheck.h"
#include "startup/GameCustomConfigParams.h"
#include "nilo/Nilo.h"
#include "startup/GamePersistentConfigParams.h"

namespace client::test {
namespace {

using Check = std::function<void(const GameCustomConfigParams&)>;

// One row of the key-by-key table. The body is wrapped in a root element and parsed into a fresh
// object, so the check sees that row's effect over the built-in defaults and nothing left by an
// earlier row.
struct ParseCase {
  const char* name;
  std::string body;  // children of the root element
  Check check;
};

TEST(GameCustomConfigParamsTest, ParsesEachKeyByItsRule) {
  NiloDebuger::SetGameLogLevel(LogLevel::All);
  // The expected defaults show through wherever a value is missing or refused: 10 for
  // PingInterval, 2 for GImageModelRTNum, 100 for TerrainBasemapDistance, 1024 for
  // LuaMemoryBudgetMB. MaxProcessProtocol takes a negative number as it is, while the memory
  // budget accepts only values above 0.
  const ParseCase cases[] = {
      {"UseSound 2 is on", R"(<UseSound value="2"/>)", [](const auto& p) { EXPECT_TRUE(p.UseSound); }},
      {"UseSound 0 is off", R"(<UseSound value="0"/>)", [](const auto& p) { EXPECT_FALSE(p.UseSound); }},
      {"EnableLogCache counts only 1", R"(<EnableLogCache value="2"/>)",
       [](const auto& p) { EXPECT_FALSE(p.EnableLogCache4Debug); }},
      {"PingInverval as spelt", R"(<PingInverval value=" 2.5 "/>)", [](const auto& p) { EXPECT_FLOAT_EQ(p.PingInterval, 2.5f); }},
      {"PingInterval spelt right is not a key", R"(<PingInterval value="3"/>)",
       [](const auto& p) { EXPECT_FLOAT_EQ(p.PingInterval, 10.0f); }},
      {"bad value keeps the default, the rest applies", R"(<PingInverval value="abc"/><MaxProcessProtocol value="-7"/>)",
       [](const auto& p) {
         // The refused "abc" does not end the walk over the children: the sibling after it is
         // still read, and -7 arrives.
         EXPECT_FLOAT_EQ(p.PingInterval, 10.0f);
         EXPECT_EQ(p.MaxProcessProtocol, -7);
       }},
      {"missing value keeps the default", R"(<GImageModelRTNum/>)", [](const auto& p) { EXPECT_EQ(p.GImageModelRTNum, 2); }},
      {"terrain distance is an integer", R"(<TerrainBasemapDistance value="1.5"/>)",
       [](const auto& p) { EXPECT_FLOAT_EQ(p.TerrainBasemapDistance, 100.0f); }},
      {"authorization unchanged", R"(<Authorization value=" Bearer x "/>)",
       [](const auto& p) { EXPECT_EQ(p.Authorization, std::optional<std::string>(" Bearer x ")); }},
      {"authorization without value is null", R"(<Authorization/>)",
       [](const auto& p) { EXPECT_FALSE(p.Authorization.has_value()); }},
      {"bundles once each, other children skipped",
       R"(<PreloadBundles><bundle name="a"/><other name="x"/><bundle name="b"/><bundle name="a"/></PreloadBundles>)",
       [](const auto& p) { EXPECT_EQ(p.PreloadBundles, (std::vector<std::string>{"a", "b"})); }},
      {"area names any case, first wins",
       R"(<NavMeshAreaCost><area name="Grass" ground="2"/><area name="grass" ground="9"/></NavMeshAreaCost>)",
       [](const auto& p) {
         // The lookup ignores case like the parser does, so "GRASS" finds the entry stored from
         // "Grass".
         const CAreaCost* cost = p.GetAreaCost("GRASS");
         ASSERT_NE(cost, nullptr);
         // Only ground was given, so 2 replaces the default 1.5 and the other three costs stay at
         // 0.8, 0.05 and 5. The second entry, "grass" with ground 9, counts as a duplicate and is
         // dropped whole.
         EXPECT_EQ(*cost, (CAreaCost{2.0f, 0.8f, 0.05f, 5.0f}));
         EXPECT_EQ(p.DicAreaCost.size(), 1u);
       }},
      {"Lua memory budget in MiB", R"(<LuaMemoryBudgetMB value="256"/>)",
       [](const auto& p) { EXPECT_EQ(p.LuaMemoryBudgetMB, 256); }},
      {"Lua memory budget of 0 keeps the default", R"(<LuaMemoryBudgetMB value="0"/>)",
       [](const auto& p) { EXPECT_EQ(p.LuaMemoryBudgetMB, 1024); }},
      {"negative Lua memory budget keeps the default", R"(<LuaMemoryBudgetMB value="-5"/>)",
       [](const auto& p) { EXPECT_EQ(p.LuaMemoryBudgetMB, 1024); }},
      {"default area becomes the default cost",
       R"(<NavMeshAreaCost><area name="Default" road="0.5" mindistance="x"/></NavMeshAreaCost>)",
       [](const auto& p) { EXPECT_EQ(p.DefaultAreaCost, (CAreaCost{1.5f, 0.8f, 0.5f, 5.0f})); }},
  };
  for (const ParseCase& c : cases) {
    GameCustomConfigParams params;
    // The root is called Config here and c in other tests; the reader takes its children under
    // either name.
    EXPECT_TRUE(params.ParseFromXmlString("<Config>" + c.body + "</Config>")) << c.name;
    // The checks run inside lambdas that do not know their row, so the trace adds the row's name
    // to their failures. An ASSERT in such a lambda leaves only the lambda, and the loop goes on
    // with the next row.
    SCOPED_TRACE(c.name);
    c.check(params);
  }
}

// A value that does not parse is a warning of the log facade, which drops it at every level.
TEST(GameCustomConfigParamsTest, BadValueLeavesNoTraceAndKeepsTheDefault) {
  // With every level let through, the absence of the message below cannot come from the level
  // filter.
  NiloDebuger::SetGameLogLevel(LogLevel::All);
  support::FrameHarness harness;
  GameCustomConfigParams params;
  // Two kinds of bad value: text that is no number, and an empty string for a switch. UseVoice is
  // on by default, so an empty value must not be taken as off.
  params.ParseFromXmlString(R"(<c><PingInverval value="abc"/><UseVoice value=""/></c>)");
  EXPECT_FALSE(harness.LogContains("Parse Error!"));
  EXPECT_FLOAT_EQ(params.PingInterval, 10.0f);
  EXPECT_TRUE(params.UseVoice);
}

// A failed parse must not act as a reset. The fields are first given values that differ from the
// defaults, so keeping them and resetting them can be told apart.
TEST(GameCustomConfigParamsTest, MalformedXmlAnswersFalseAndKeepsWhatItHad) {
  NiloDebuger::SetGameLogLevel(LogLevel::All);
  support::FrameHarness harness;
  GameCustomConfigParams params;
  params.MaxProcessProtocol = 5;
  params.DicAreaCost["default"] = CAreaCost{3.0f, 3.0f, 3.0f, 3.0f};
  // The root element is never closed, which makes the whole text malformed although the UseSound
  // element inside it is complete.
  EXPECT_FALSE(params.ParseFromXmlString("<c><UseSound value='0'/>"));
  EXPECT_TRUE(harness.LogContains("GameCustomConfigParams Read Exception: "));
  EXPECT_EQ(params.MaxProcessProtocol, 5);
  // The default area is applied on failure too.
  EXPECT_EQ(params.DefaultAreaCost, (CAreaCost{3.0f, 3.0f, 3.0f, 3.0f}));
  // Going back to the defaults is a separate, explicit step: it brings 5 back to 60 and empties
  // the area table that the failed parse had left alone.
  params.DefaultValue();
  EXPECT_EQ(params.MaxProcessProtocol, 60);
  EXPECT_TRUE(params.DicAreaCost.empty());
}

// Points the component's four paths into the run directory, so that each test can lay out its own
// files. The update directory is UpdateRes and the packaged resources are res_base, with the
// configuration files in Configs below it.
class EntryPointConfigTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    AddEntryPoint();
    // The paths come before NILO_Init because that call takes them as its roots; setting them
    // afterwards would leave the file layer with the old ones.
    entry->DocPath = harness->RunDir().string();
    entry->LibPath = (harness->RunDir() / "UpdateRes").string();
    entry->ResPath = (harness->RunDir() / "res_base").string();
    entry->ConfigPath = entry->ResPath + "/Configs";
    // The configuration readers go through the packed-file layer, which serves nothing before
    // its roots are set.
    ASSERT_TRUE(nilo::NILO_Init(entry->ResPath, entry->DocPath, entry->LibPath, harness->RunDir().string()));
  }
  // Undoes SetUp in reverse: the file layer was opened last, on top of the base fixture, so it is
  // released first.
  void TearDown() override {
    nilo::NILO_Release();
    StartupTest::TearDown();
  }
};

TEST_F(EntryPointConfigTest, FullResPathPrefersTheUpdateDirectoryAndAddsTheLanguage) {
  struct Case {
    const char* language;
    bool inUpdate;
    std::filesystem::path expected;  // below LibPath or ResPath
  };
  // Only TW adds a folder of its own; CN uses the plain one. Each language is tried with and
  // without a file in the update directory.
  const Case cases[] = {
      {"TW", true, "UpdateRes/Video/TW/a.mp4"},
      {"TW", false, "res_base/Video/TW/a.mp4"},
      {"CN", true, "UpdateRes/Video/a.mp4"},
      {"CN", false, "res_base/Video/a.mp4"},
  };
  for (const Case& c : cases) {
    // The update directory is emptied for each row. Otherwise the file written for the first row
    // would still be found in the second, which expects the res_base path.
    std::filesystem::remove_all(entry->LibPath);
    entry->StrLanguageCode = c.language;
    // Files are written only for the update rows. The other rows expect the ResPath answer
    // although the test puts no file there.
    if (c.inUpdate) WriteText(harness->RunDir() / c.expected, "video");
    EXPECT_EQ(entry->GetFullResPath("Video", "a.mp4", true), (harness->RunDir() / c.expected).string()) << c.language;
  }
  // Not localised: never a language folder.
  entry->StrLanguageCode = "TW";
  EXPECT_EQ(entry->GetFullResPath("Video", "b.mp4", false), (harness->RunDir() / "res_base/Video/b.mp4").string());
}

TEST_F(EntryPointConfigTest, LanguageFileRoundTripAndTheTaiwanFallback) {
  struct Case {
    const char* name;
    std::optional<std::string> fileText;  // nothing: no file
    const char* expected;
  };
  // CN and TW are the only codes that come through, in either case. No file, an empty one, text
  // that cannot be decrypted and a valid cipher of another language all end at TW.
  const Case cases[] = {
      {"no file", std::nullopt, "TW"},
      {"cipher of cn", Util::Encrypt("CN"), "CN"},
      {"cipher of lower-case tw", Util::Encrypt("tw"), "TW"},
      {"another language", Util::Encrypt("JP"), "TW"},
      {"empty file", std::string(), "TW"},
      {"not a cipher text", std::string("!!not base64!!"), "TW"},
  };
  for (const Case& c : cases) {
    // The file of the previous row has to go, since a row without text stands for a missing file.
    std::filesystem::remove(harness->RunDir() / "userlanguage.txt");
    if (c.fileText) WriteText(harness->RunDir() / "userlanguage.txt", *c.fileText);
    // A code already held wins over the file, so it is cleared to make the getter read again for
    // each row.
    entry->StrLanguageCode.clear();
    EXPECT_EQ(entry->GetUserLanguageCode(), c.expected) << c.name;
  }
  ASSERT_TRUE(entry->WriteUserLanguageCode("cn"));
  // This reader goes to the file itself, whatever code the component holds. It also shows that the
  // lower-case "cn" comes back in upper case.
  EXPECT_EQ(entry->ReadUserLanguageCode(), std::optional<std::string>("CN"));
  // The choice is fixed for the run: a new file takes effect at the next start.
  entry->StrLanguageCode = "TW";
  // The file says CN at this point, yet the held TW is the answer.
  EXPECT_EQ(entry->GetUserLanguageCode(), "TW");
}

TEST_F(EntryPointConfigTest, ListfileGivesTheTotalAndTheFiles) {
  struct Case {
    const char* name;
    std::optional<std::string> text;
    std::int64_t total;
    std::vector<std::string> files;
  };
  // The first line is the total and each later line is one file. In the second row "10\r\n" gives
  // 10 without the carriage return, and the blank line is kept as an empty name between a.txt and
  // b.txt. A line break at the very end adds no entry, as the first row shows.
  const Case cases[] = {
      {"first line only", std::string("1234\n"), 1234, {}},
      {"files and an empty line", std::string("10\r\na.txt\n\nb.txt"), 10, {"a.txt", "", "b.txt"}},
      {"total not a number", std::string("many\nx"), 0, {"x"}},
  };
  const std::filesystem::path root = harness->RunDir() / "app";
  harness->Engine().GetResources().SetRoot(root);
  for (const Case& c : cases) {
    WriteText(root / "listfile.txt", *c.text);
    // No row expects -1, so the total must have been written by the reader, including the 0 for a
    // first line that is no number.
    entry->TotalSizeToCopy = -1;
    entry->ReadConfigTextFromResources();
    EXPECT_EQ(entry->TotalSizeToCopy, c.total) << c.name;
    // The list is optional and is dereferenced on the next line, so the test has to stop here if
    // it was not filled.
    ASSERT_TRUE(entry->ListFilesToCopy.has_value()) << c.name;
    EXPECT_EQ(*entry->ListFilesToCopy, c.files) << c.name;
  }
  std::filesystem::remove(root / "listfile.txt");
  entry->ReadConfigTextFromResources();
  EXPECT_EQ(entry->TotalSizeToCopy, 0);
  EXPECT_EQ(StartupTrace::Count("listfile.txt missing in Resources!"), 1u);
}

TEST_F(EntryPointConfigTest, LocaleChoosesTheUpdateAddresses) {
  struct Case {
    const char* name;
    std::optional<std::string> locale;
    const char* url1;
  };
  // Only the first line of the locale counts, and its case does not matter: "TW\nignored" selects
  // the update-tw address. The client address is the same for every row.
  const Case cases[] = {
      {"missing locale is cn", std::nullopt, "https://127.0.0.1:18443/update/Android"},
      {"tw in upper case", std::string("TW\nignored"), "https://127.0.0.1:18443/update-tw/Android"},
      {"a locale with no line falls back to cn", std::string(), "https://127.0.0.1:18443/update/Android"},
  };
  const std::filesystem::path root = harness->RunDir() / "app";
  harness->Engine().GetResources().SetRoot(root);
  WriteText(root / "UpdateConfig.xml", ReadText(SourceRoot() / "sample" / "app" / "UpdateConfig.xml"));
  for (const Case& c : cases) {
    // The locale and the configuration are cached statically, so without the reset a later row
    // could be answered from an earlier one.
    CPlatformConfig::ResetCache();
    std::filesystem::remove(root / "Locale.txt");
    if (c.locale) WriteText(root / "Locale.txt", *c.locale);
    entry->ReadConfigXmlFromResources();
    EXPECT_EQ(entry->GetUpdateServerUrl1(), c.url1) << c.name;
    EXPECT_EQ(entry->GetClientServerUrl(), "https://127.0.0.1:18443/client/Android") << c.name;
  }
  // A locale text with no line is not kept: the next call reads it again.
  WriteText(root / "Locale.txt", "");
  CPlatformConfig::ResetCache();
  EXPECT_FALSE(CPlatformConfig::GetLocale().has_value());
  // The cache is deliberately not reset between the two reads; a remembered empty answer would
  // hide the new text. "Kr" is returned in lower case.
  WriteText(root / "Locale.txt", "Kr");
  EXPECT_EQ(CPlatformConfig::GetLocale(), std::optional<std::string>("kr"));
}

TEST_F(EntryPointConfigTest, ConfigReadersKeepDefaultsForMissingOrBadFiles) {
  const std::filesystem::path configs = harness->RunDir() / "res_base" / "Configs";
  // 1 is neither the default nor a value from a file, so the 60 below proves that the reader
  // resets the parameters even when there is no file.
  entry->GameCustomConfigParams.MaxProcessProtocol = 1;
  entry->ReadGameCustomConfigParams();
  EXPECT_EQ(entry->GameCustomConfigParams.MaxProcessProtocol, 60);

  WriteText(configs / "GameCustomConfigParams.xml", R"(<c><MaxProcessProtocol value="30"/></c>)");
  entry->ReadGameCustomConfigParams();
  EXPECT_EQ(entry->GameCustomConfigParams.MaxProcessProtocol, 30);

  WriteText(configs / "WwiseBankConfig.xml", "<broken");
  entry->ReadWwiseBankConfigParams();
  EXPECT_TRUE(harness->LogContains("WwiseBankConfig Xml Parse Exception! "));
  EXPECT_TRUE(entry->WwiseBankConfigParams.AlwaysLoadingBankList.empty());

  // Without a file the answer is false, but the defaults are still built for the number passed in,
  // so the lookups below have something to return.
  EXPECT_FALSE(entry->ReadPlayerNearCameraConfig(2));
  ASSERT_NE(entry->PlayerNearCameraConfig.GetProfCfg(true), nullptr);
  EXPECT_EQ(entry->PlayerNearCameraConfig.GetProfCfg(true)->Prof(), 2);
  // The flag given to GetProfCfg selects by IsOnRide, and Stage 1 is read back as HalfBody.
  WriteText(configs / "PlayerNearCameraConfig.xml",
            R"(<c><p Prof="2" IsOnRide="true"><StageData Stage="1" FOV="40"/></p></c>)");
  EXPECT_TRUE(entry->ReadPlayerNearCameraConfig(2));
  EXPECT_FLOAT_EQ(entry->PlayerNearCameraConfig.GetProfCfg(true)->GetCurStageData(client::NearCamStage::HalfBody)->_FOV,
                  40.0f);
  // A file the parser refuses still leaves fresh defaults, and the reader answers true over them.
  WriteText(configs / "PlayerNearCameraConfig.xml", "<c>");
  // Unlike the missing file above, a file that exists but cannot be parsed answers true. The
  // number is now 3 and the FOV is back at 50, so nothing of the 40 loaded before survives.
  EXPECT_TRUE(entry->ReadPlayerNearCameraConfig(3));
  EXPECT_TRUE(harness->LogContains("PlayerNearCameraConfig Read Exception: "));
  EXPECT_EQ(entry->PlayerNearCameraConfig.GetProfCfg(false)->Prof(), 3);
  EXPECT_FLOAT_EQ(entry->PlayerNearCameraConfig.GetProfCfg(true)->GetCurStageData(client::NearCamStage::HalfBody)->_FOV,
                  50.0f);
}

TEST_F(EntryPointConfigTest, ServerConfigFillsTheAddressesAndTellsTheSdk) {
  std::string server, account, android, ios;
  // A missing file is reported through both the false answer and the log.
  EXPECT_FALSE(entry->ReadServerConfigFile((harness->RunDir() / "none.xml").string(), server, account, android, ios));
  EXPECT_TRUE(harness->LogContains("Failed to Parse ServerConfigXml:"));
  const std::filesystem::path file = harness->RunDir() / "res_base" / "ServerConfig.xml";
  // Every element carries its value in the url attribute, even PostType, whose value is a number.
  WriteText(file, R"(<ServerConfig><DynamicServer url="ds"/><DynamicAccountRole url="da"/><AndroidUrl url="an"/>
                     <IOSUrl url="io"/><PurchaseVerifyUrl url="pv"/><PostType url="2"/></ServerConfig>)");
  ASSERT_TRUE(entry->ReadServerConfigFile(file.string(), server, account, android, ios));
  // Joining the four results checks them in one go: a swapped or empty one would change the
  // string.
  EXPECT_EQ(server + account + android + ios, "dsdaanio");
  // The presence check comes first because a negative index for a missing entry would satisfy the
  // less-than below. The SDK must have the verify address and the post type before it works
  // through its cached purchases.
  ASSERT_GE(IndexOf("PVPlatformBase.InitPurchaseVerifyUrl"), 0);
  EXPECT_LT(IndexOf("PVPlatformBase.InitPurchaseVerifyUrl"), IndexOf("PVPlatformBase.SetPostType 2"));
  EXPECT_LT(IndexOf("PVPlatformBase.SetPostType 2"), IndexOf("PVPlatformBase.ProcessPurchaseCache"));
}

TEST_F(EntryPointConfigTest, PersistentSettingRoundTrip) {
  GamePersistentConfigParams params;
  EXPECT_FALSE(params.ReadFromFile());
  params.BGMVolume = 0.25f;
  params.WriteToFile();
  // The stored form is the bare number and a line break.
  EXPECT_EQ(ReadText(harness->RunDir() / "sysconfig.txt"), "0.25\n");
  GamePersistentConfigParams read;
  EXPECT_TRUE(read.ReadFromFile());
  EXPECT_FLOAT_EQ(read.BGMVolume, 0.25f);
  // The answer tells whether the file could be read, not whether its content made sense: "loud"
  // still gives true, and the volume already held stays.
  WriteText(harness->RunDir() / "sysconfig.txt", "loud\n");
  EXPECT_TRUE(read.ReadFromFile());
  EXPECT_FLOAT_EQ(read.BGMVolume, 0.25f);
}

TEST(CertificateCheckTest, AppliesToARealTransferHandleOnly) {
  EXPECT_FALSE(CertificateCheck::Apply(nullptr));
  CURL* handle = curl_easy_init();
  ASSERT_NE(handle, nullptr);
  // An EXPECT rather than an ASSERT, so that a failure still reaches the cleanup of the handle.
  EXPECT_TRUE(CertificateCheck::Apply(handle));
  curl_easy_cleanup(handle);
}

}  // namespace
}  // namespace client::test
