/*
 * Checks how weather settings travel from text to the values the game uses. It begins with single
 * values (colours, numbers, switches), goes on to whole XML documents for looks and for phase
 * times, then to the calculator that turns a server opening time into a day phase, and ends with
 * the sample project's own files. Parsers are fed inline strings, so each test shows its input
 * beside the expected result. Failures are judged twice: by the return value or the fallback left
 * in a field, and by counting matching log lines through the fixture. Those counts build up within
 * a test, which is why some tests clear the log before provoking another failure.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "core/scene/ConfigValueParse.h"
#include "support/FrameHarness.h"
#include "world/DynEffectCalculator.h"
#include "world/WeatherSystemConfig.h"
#include "world/WeatherTimeConifg.h"
#include "world/WorldServices.h"

namespace {

using client::DynamicEffectType;
using client::WeatherSystemConfig;
using client::WeatherTimeConifg;
namespace value = client::weathervalue;

// GoogleTest builds a new fixture for each test, so the harness member already exists when SetUp
// runs and its log can be queried from the first statement of a test body.
class WeatherFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::All);
    // The services object is shared by the whole process. Resetting it keeps a file-reading hook
    // installed by one test from answering calls made in the next.
    client::WorldServices::Current() = {};
  }
  // Counts lines, not occurrences: a line holding the text twice adds one. The level of a line is
  // not looked at, so the text passed in has to be specific enough to pick out the message meant.
  size_t Errors(std::string_view text) const {
    size_t n = 0;
    for (const auto& line : h.LogLines()) n += line.find(text) != std::string::npos;
    return n;
  }
  support::FrameHarness h;
};

TEST_F(WeatherFilesTest, ColoursNumbersAndSwitchesReadAsTheFilesWriteThem) {
  // An empty color means the text has to be rejected, not turned into some default colour.
  struct Case {
    const char* text;
    std::optional<glm::vec4> color;
  };
  // Short forms double each digit, so the 8 in #0F08 becomes 0x88, which is 136. Alpha comes last
  // and is 1 when left out. Five digits, a non-hex digit, a missing hash, an empty text and an
  // unknown name are all refused.
  const Case colors[] = {
      {"#FF0000", glm::vec4(1, 0, 0, 1)},     {"#00FF0080", glm::vec4(0, 1, 0, 128 / 255.0f)},
      {"#F00", glm::vec4(1, 0, 0, 1)},        {"#0F08", glm::vec4(0, 1, 0, 136 / 255.0f)},
      {"grey", glm::vec4(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1)},
      {"Cyan", glm::vec4(0, 1, 1, 1)},       {"#12345", std::nullopt},
      {"#GG0000", std::nullopt},              {"FF0000", std::nullopt},
      {"", std::nullopt},                     {"chartreuse", std::nullopt},
  };
  for (const Case& c : colors) {
    const auto parsed = value::ParseColor(c.text);
    // This must stay an ASSERT: once both sides agree on having a value, the loop below can
    // dereference the two optionals.
    ASSERT_EQ(parsed.has_value(), c.color.has_value()) << c.text;
    if (parsed) {
      for (int i = 0; i < 4; ++i) EXPECT_NEAR((*parsed)[i], (*c.color)[i], 1e-6f) << c.text;
    }
  }
  using client::ConfigValueParse;
  // Surrounding blanks are accepted, but the rest must be a whole 32-bit number: 8.5 is refused
  // instead of cut to 8, and 3000000000 is refused because it is above 2147483647.
  EXPECT_EQ(ConfigValueParse::Int32(" 42 "), 42);
  EXPECT_EQ(ConfigValueParse::Int32("-7"), -7);
  EXPECT_FALSE(ConfigValueParse::Int32("8.5"));
  EXPECT_FALSE(ConfigValueParse::Int32("3000000000"));
  EXPECT_FLOAT_EQ(*ConfigValueParse::Float("-0.25"), -0.25f);
  EXPECT_FALSE(ConfigValueParse::Float("1.5x"));
  // Common C and C++ number readers accept "nan", so the parser has to turn it away explicitly to
  // keep it out of later arithmetic.
  EXPECT_FALSE(ConfigValueParse::Float("nan"));
  // The looks file's switches: anything but a "true" is off.
  EXPECT_TRUE(ConfigValueParse::Bool("TRUE").value_or(false));
  // A refused text and a parsed false look the same after value_or(false), which is how "yes" ends
  // up as off here.
  EXPECT_FALSE(ConfigValueParse::Bool("yes").value_or(false));
}

// Every attribute carries its own value, so an attribute read into a neighbour's field shows.
TEST_F(WeatherFilesTest, LooksFileFillsEveryFieldFromItsOwnAttribute) {
  WeatherSystemConfig config;
  // The values are numbered in reading order: colours hold 1 to 13 in their red byte and numbers
  // run from 1 to 42. Strength="99" on the global light and FogMode="3" stand outside that run and
  // are checked separately.
  ASSERT_TRUE(config.ParseFromXmlString(R"(<Root><WeatherData GUID="9">
    <SunConfig SunColor="#010000" Intensity="1" AmbientColor="#020000" AmbientColorIntensity="2"/>
    <GlobalLightConfig LightColor="#030000" Intensity="3" BounceIntensity="4" RotationX="5" RotationY="6"
      RotationZ="7" Strength="99"/>
    <PlayerLightConfig LightColor="#040000" Intensity="8" BounceIntensity="9" RotationX="10" RotationY="11"
      RotationZ="12" Strength="13" Bias="14" NormalBias="15" ShadowNearPlane="16"/>
    <EnvConifg EquatorColor="#050000" SkyColor="#060000" GroundColor="#070000" AmbientIntensity="17"/>
    <FogConfig FogColor="#080000" IsFogOn="true" FogMode="3" FogBeginDis="18" FogEndDis="19"/>
    <ShadowsMidtonesHighlightsConfig Shadows="#090000" Midtones="#0A0000" Highlights="#0B0000" Amount="20"/>
    <BrightnessContrastGammaConfig Brightness="21" Contrast="22"/>
    <PostEffectConfig>
      <Fog FogEnabled="true" FogColor="#0C0000" FogParamterX="23" FogParamterY="24" FogParamterZ="25"
        FogParamterW="26"/>
      <DOF DOFEnabled="true" DOFParamterX="27" DOFParamterY="28" DOFParamterZ="29"/>
      <HSV HSVEnabled="true" HSVParamterX="30" HSVParamterY="31" HSVParamterZ="32"/>
      <BrightnessAndContrast BrightnessAndConstrastEnabled="true" BrightnessAndConstrastParamterX="33"
        BrightnessAndConstrastParamterY="34" BrightnessAndConstrastParamterZ="35"/>
      <Bloom WithFlicker="true" Threshold="36" Intensity="37" Radius="38" Iteration="39" SoftKneeA="40"/>
      <SpecialVision SpecialVisionEnabled="true" SpecialVisionColor="#0D0000" SpecialVisionParamterX="41"
        SpecialVisionParamterY="42"/>
    </PostEffectConfig>
  </WeatherData></Root>)"));
  const client::WeatherData* look = config.Find(9);
  ASSERT_NE(look, nullptr);
  // Builds the colour expected for a red byte: 11, written #0B0000, gives 11/255 in red with alpha
  // 1. The comparison below is exact, so the parser has to arrive at the very same float.
  const auto red = [](int value) { return glm::vec4(static_cast<float>(value) / 255.0f, 0.0f, 0.0f, 1.0f); };
  const auto& post = look->_PostEffectConfig;
  // Row order is part of the test: row i must hold colour i + 1. Highlights is at index 10 and so
  // expects 11, or 0x0B. A new colour has to be added at the same place here and in the XML
  // numbering.
  const std::pair<const char*, glm::vec4> colors[] = {
      {"SunColor", look->_SunConfig._SunColor},
      {"AmbientColor", look->_SunConfig._AmbientColor},
      {"global LightColor", look->_GlobalLightConfig._LightColor},
      {"player LightColor", look->_PlayerLightConfig._LightColor},
      {"EquatorColor", look->_EnvironmentConfig._EquatorColor},
      {"SkyColor", look->_EnvironmentConfig._SkyColor},
      {"GroundColor", look->_EnvironmentConfig._GroundColor},
      {"FogColor", look->_FogConfig._FogColor},
      {"Shadows", look->_HightLightConfig.Shadows},
      {"Midtones", look->_HightLightConfig.Midtones},
      {"Highlights", look->_HightLightConfig.Highlights},
      {"post FogColor", post._Fog._FogColor},
      {"SpecialVisionColor", post._SpecialVision.SpecialVisionColor},
  };
  for (int i = 0; i < static_cast<int>(std::size(colors)); ++i) {
    EXPECT_EQ(colors[i].second, red(i + 1)) << colors[i].first;
  }
  // The same rule holds here: index i expects i + 1, so Bias at index 13 must read 14. Two rows
  // share the label "Intensity"; a failure message tells them apart by the expected value, 1 for
  // the sun and 37 for the bloom.
  const std::pair<const char*, float> numbers[] = {
      {"Intensity", look->_SunConfig._Intensity},
      {"AmbientColorIntensity", look->_SunConfig._AmbientColorIntensity},
      {"global Intensity", look->_GlobalLightConfig._Intensity},
      {"global BounceIntensity", look->_GlobalLightConfig._BounceIntensity},
      {"global RotationX", look->_GlobalLightConfig._RotationX},
      {"global RotationY", look->_GlobalLightConfig._RotationY},
      {"global RotationZ", look->_GlobalLightConfig._RotationZ},
      {"player Intensity", look->_PlayerLightConfig._Intensity},
      {"player BounceIntensity", look->_PlayerLightConfig._BounceIntensity},
      {"player RotationX", look->_PlayerLightConfig._RotationX},
      {"player RotationY", look->_PlayerLightConfig._RotationY},
      {"player RotationZ", look->_PlayerLightConfig._RotationZ},
      {"Strength", look->_PlayerLightConfig._Strength},
      {"Bias", look->_PlayerLightConfig._Bias},
      {"NormalBias", look->_PlayerLightConfig._NormalBias},
      {"ShadowNearPlane", look->_PlayerLightConfig._ShadowNearPlane},
      {"AmbientIntensity", look->_EnvironmentConfig._AmbientIntensity},
      {"FogBeginDis", look->_FogConfig._FogBeginDis},
      {"FogEndDis", look->_FogConfig._FogEndDis},
      {"Amount", look->_HightLightConfig.Amount},
      {"Brightness", look->_GammaConfig.Brightness},
      {"Contrast", look->_GammaConfig.Contrast},
      {"FogParamterX", post._Fog._FogParamter0},
      {"FogParamterY", post._Fog._FogParamter1},
      {"FogParamterZ", post._Fog._FogParamter2},
      {"FogParamterW", post._Fog._FogParamter3},
      {"DOFParamterX", post._DOF.DOFParamter0},
      {"DOFParamterY", post._DOF.DOFParamter1},
      {"DOFParamterZ", post._DOF.DOFParamter2},
      {"HSVParamterX", post._HSV.HsvParamter0},
      {"HSVParamterY", post._HSV.HsvParamter1},
      {"HSVParamterZ", post._HSV.HsvParamter2},
      {"BrightnessAndConstrastParamterX", post._BrightnessAndContrast.BrightnessAndConstrastParamter0},
      {"BrightnessAndConstrastParamterY", post._BrightnessAndContrast.BrightnessAndConstrastParamter1},
      {"BrightnessAndConstrastParamterZ", post._BrightnessAndContrast.BrightnessAndConstrastParamter2},
      {"Threshold", post.Threshold},
      {"Intensity", post.Intensity},
      {"Radius", post.Radius},
      {"Iteration", static_cast<float>(post.Iteration)},
      {"SoftKneeA", post.SoftKneeA},
      {"SpecialVisionParamterX", post._SpecialVision.SpecialVisionParamter0},
      {"SpecialVisionParamterY", post._SpecialVision.SpecialVisionParamter1},
  };
  for (int i = 0; i < static_cast<int>(std::size(numbers)); ++i) {
    EXPECT_FLOAT_EQ(numbers[i].second, static_cast<float>(i + 1)) << numbers[i].first;
  }
  // The global light casts no shadow: its shadow values are not read.
  EXPECT_FLOAT_EQ(look->_GlobalLightConfig._Strength, 0.0f);
  EXPECT_EQ(look->_FogConfig._FogMode, 3);
  // Switches cannot carry running numbers, so the XML turns on all seven and each must arrive as
  // true.
  for (const bool on : {look->_FogConfig._IsFogOn, post._Fog._FogEnabled, post._DOF._DOFEnabled, post._HSV._HSVEnabled,
                        post._BrightnessAndContrast.BrightnessAndConstrastEnabled, post.WithFlicker,
                        post._SpecialVision.SpecialVisionEnabled}) {
    EXPECT_TRUE(on);
  }
}

TEST_F(WeatherFilesTest, LooksFileSectionsAbsentEmptyAndMalformed) {
  WeatherSystemConfig config;
  ASSERT_TRUE(config.ParseFromXmlString(R"(<Root>
    <WeatherData GUID="x"><FogConfig IsFogOn="True"/></WeatherData>
    <WeatherData GUID="5"><SkyBoxPath/><SkyConfig/><ShadowsMidtonesHighlightsConfig Shadows="#000"/>
      <PostEffectConfig><Bloom Iteration="8.5" Threshold="2.5" WithFlicker="true"/>
        <Fog FogEnabled="True" FogColor="#FF0000" FogParamterW="3"/></PostEffectConfig>
      <FogConfig FogMode="2" FogColor="nope"/></WeatherData>
    <WeatherData GUID="5"><FogConfig IsFogOn="True"/></WeatherData>
    <Other GUID="6"/>
    <WeatherData GUID="7"><SkyConfig CubeMapPath="cube" EnvCubeMapPath="env" CubeMapBias="2" WindDirectionW="4"/>
      <SfxPath SfxPath="fx/rain"/><SkyConfig CubeMapBias="3"/></WeatherData>
  </Root>)"));
  // The four entries are the looks with ids x, 5, 5 and 7. The Other element adds nothing, and a
  // repeated id is stored again, not merged.
  ASSERT_EQ(config.WeatherDataList.size(), 4u);
  // A look whose id does not read is kept, unread, and no id finds it.
  EXPECT_EQ(config.WeatherDataList[0]._DataGuid, 0);
  // The element does say IsFogOn="True", so false here shows that its sections were skipped once
  // the id failed to read.
  EXPECT_FALSE(config.WeatherDataList[0]._FogConfig._IsFogOn);
  // The unread look holds id 0, yet looking up 0 must still give null.
  EXPECT_EQ(config.Find(0), nullptr);

  const client::WeatherData* five = config.Find(5);
  ASSERT_EQ(five, &config.WeatherDataList[1]);  // the first of two with one id
  // Three kinds of absence are told apart: an empty SkyBoxPath element leaves no value, an empty
  // SkyConfig sets the cube map path to an empty string, and the environment map path stays
  // without a value.
  EXPECT_FALSE(five->_SkyBoxMatPath.has_value());
  EXPECT_EQ(five->_SkyConifg._CubeMapPath, std::string());
  EXPECT_FALSE(five->_SkyConifg._EnvCubeMapPath.has_value());
  // The section is present but has no Amount, so the field drops to 0. Look 7 has no such section
  // and keeps the fresh value 1, as checked further down.
  EXPECT_FLOAT_EQ(five->_HightLightConfig.Amount, 0.0f);
  EXPECT_EQ(five->_HightLightConfig.Midtones, glm::vec4(0.0f));
  // "8.5" is not a whole number, so the field becomes 0. One bad attribute does not stop the
  // section: Threshold and WithFlicker from the same element are still read.
  EXPECT_EQ(five->_PostEffectConfig.Iteration, 0);
  EXPECT_FLOAT_EQ(five->_PostEffectConfig.Threshold, 2.5f);
  EXPECT_FLOAT_EQ(five->_PostEffectConfig.Radius, 0.0f);
  EXPECT_TRUE(five->_PostEffectConfig.WithFlicker);
  EXPECT_TRUE(five->_PostEffectConfig._Fog._FogEnabled);
  EXPECT_FLOAT_EQ(five->_PostEffectConfig._Fog._FogParamter3, 3.0f);
  EXPECT_EQ(five->_FogConfig._FogMode, 2);
  // An unreadable colour becomes all zeros, alpha included, while the FogMode beside it is still
  // taken.
  EXPECT_EQ(five->_FogConfig._FogColor, glm::vec4(0.0f));
  EXPECT_FLOAT_EQ(five->_PostEffectConfig.Intensity, 0.0f);  // a given section sets every field it reads

  const client::WeatherData* seven = config.Find(7);
  ASSERT_NE(seven, nullptr);
  // The later section wins; the environment map is left as it was when the attribute is absent.
  EXPECT_EQ(seven->_SkyConifg._CubeMapPath, std::string());
  EXPECT_EQ(seven->_SkyConifg._EnvCubeMapPath, std::string("env"));
  EXPECT_EQ(seven->_SkyConifg._CubeMapBias, 3);
  EXPECT_EQ(seven->_SfxPath, std::string("fx/rain"));
  // Without the section: fresh values.
  EXPECT_FLOAT_EQ(seven->_HightLightConfig.Amount, 1.0f);
  EXPECT_FALSE(config.WeatherDataList[0]._SkyConifg._CubeMapPath.has_value());

  h.ClearLog();
  EXPECT_FALSE(config.ParseFromXmlString("<Root><WeatherData GUID=\"9\">"));
  // A document that fails to parse must leave the looks loaded earlier in place.
  EXPECT_EQ(config.WeatherDataList.size(), 4u);
  EXPECT_EQ(Errors("Exception was raised, "), 1u);
}

TEST_F(WeatherFilesTest, TimeFileFallsBackTo120PerPhaseAndKeepsTheRegionBlend) {
  WeatherTimeConifg empty;
  ASSERT_TRUE(empty.ParseFromXmlString("<Root><WeatherTimeData/><Stray/></Root>"));
  const auto& t = empty.TimeData;
  // The element has no attributes, so all eight phase times take the fallback of 120; the region
  // blend has its own, 10.
  for (int32_t v : {t.MorningLastTime, t.MorningLerpTime, t.DayLastTime, t.DayLerpTime, t.DustLastTime, t.DustLerpTime,
                    t.NightLastTime, t.NightLerpTime}) {
    EXPECT_EQ(v, 120);
  }
  EXPECT_EQ(t.RegionLerpTime, 10);
  // One line for each missing attribute: eight phase times plus the region time. The stray element
  // is reported with a different text and so does not add to the nine.
  EXPECT_EQ(Errors("WeatherTimeData Parse Exception: "), 9u);
  EXPECT_EQ(Errors("WeatherTimeData Parse Unknown Field: Stray"), 1u);

  WeatherTimeConifg spelled;
  ASSERT_TRUE(spelled.ParseFromXmlString(
      R"(<R><WeatherTimeData NightLerpTime="5" NigthLerpTime="7" DustLastTime="30" RegionLerpTime="3"/>
         <WeatherTimeData RegionLerpTime="x"/></R>)"));
  // The last element wins and a bad region time keeps the earlier one.
  EXPECT_EQ(spelled.TimeData.NightLerpTime, 120);
  // The 30 from the first element is not carried over: the second element omits the attribute,
  // which puts the field back to 120.
  EXPECT_EQ(spelled.TimeData.DustLastTime, 120);
  EXPECT_EQ(spelled.TimeData.RegionLerpTime, 3);

  WeatherTimeConifg first;
  // The attribute is read under the spelling NigthLerpTime although the field is NightLerpTime.
  // Changing the spelling in the parser alone would send files written this way back to 120.
  ASSERT_TRUE(first.ParseFromXmlString(R"(<R><WeatherTimeData NigthLerpTime="7"/></R>)"));
  EXPECT_EQ(first.TimeData.NightLerpTime, 7);
  h.ClearLog();
  EXPECT_FALSE(first.ParseFromXmlString("<R"));
  EXPECT_EQ(Errors("WeatherTimeConifg Parse Exception: "), 1u);
  EXPECT_EQ(first.TimeData.NightLerpTime, 7);
}

TEST_F(WeatherFilesTest, DayPhasesFollowTheServerClockFromTheOpeningTime) {
  // Having the hook report no file makes the calculator run on its built-in times, which the table
  // below depends on.
  client::WorldServices::Current().readConfigFile = [](std::string_view) { return std::nullopt; };
  client::DynEffectCalculator calculator;
  ASSERT_TRUE(calculator.SetServerStartTime("2026-01-02 03:04:05", 0.0));
  const double open = calculator.ServerOpenTimeMs();
  // Setting the opening time must not touch the time file; the read is put off until a phase is
  // asked for.
  EXPECT_EQ(Errors("WeatherTimeConfigXml文件读取失败！ "), 0u);
  // Seconds since opening. The phases last 300, 600, 300 and 480 seconds, so the cycle restarts at
  // 1680, and a boundary belongs to the phase it starts. Times before opening do not wrap
  // backwards: -1 would then be second 1679, which is Night, but Morning is expected.
  const std::pair<double, DynamicEffectType> table[] = {
      {0, DynamicEffectType::Morning},   {299.9, DynamicEffectType::Morning}, {300, DynamicEffectType::Day},
      {900, DynamicEffectType::Dusk},    {1200, DynamicEffectType::Night},    {1679, DynamicEffectType::Night},
      {1680, DynamicEffectType::Morning}, {-1, DynamicEffectType::Morning},   {-1500, DynamicEffectType::Morning},
  };
  for (const auto& [seconds, phase] : table) EXPECT_EQ(calculator.PhaseAt(open + seconds * 1000.0), phase) << seconds;
  // Nine lookups give a single error, so a failed read is remembered and not tried again on each
  // call.
  EXPECT_EQ(Errors("WeatherTimeConfigXml文件读取失败！ "), 1u);  // read once, defaults kept
  // These are the built-in times, not the 120 that a parsed element falls back to.
  EXPECT_EQ(calculator.GetDynamicEffectLerpTime(DynamicEffectType::Dusk), 60);
  EXPECT_EQ(calculator.GetDynamicEffectLerpTime(DynamicEffectType::None), 0);

  // The slash form is the same moment; anything else keeps the opening time and says so.
  ASSERT_TRUE(calculator.SetServerStartTime("2026/01/02 03:04:05", 0.0));
  EXPECT_EQ(calculator.ServerOpenTimeMs(), open);
  // This is 2026-01-02 03:04:05 in UTC, in milliseconds, so the result must not depend on the time
  // zone of the machine running the test.
  EXPECT_DOUBLE_EQ(open, 1767323045000.0);
  // Refused in turn: a missing time of day, a day that does not exist (it must not roll over into
  // March), a T between date and time, and mixed separators.
  for (const char* bad : {"2026-01-02", "2026-02-30 00:00:00", "2026-01-02T03:04:05", "2026-01/02 03:04:05"}) {
    EXPECT_FALSE(calculator.SetServerStartTime(bad, 0.0)) << bad;
  }
  EXPECT_EQ(calculator.ServerOpenTimeMs(), open);
}

// SAMPLE_SOURCE_DIR has to be defined by the build. A file that cannot be opened gives an empty
// string, not an error here, so callers notice it only when they parse the text.
std::string ReadSample(const std::string& path) {
  std::ifstream in(std::string(SAMPLE_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(WeatherFilesTest, TheSampleFieldNamesOnlyLooksItsFileHas) {
  WeatherSystemConfig looks;
  ASSERT_TRUE(looks.ParseFromXmlString(ReadSample("res_base/Configs/WeatherConfigXml.xml")));
  WeatherTimeConifg time;
  ASSERT_TRUE(time.ParseFromXmlString(ReadSample("res_base/Configs/WeatherTimeConfigXml.xml")));
  // The short text is deliberately broad: it covers both files read above, and would catch a
  // missing time attribute as well as an unknown element.
  EXPECT_EQ(Errors("Parse"), 0u);
  // The value 1 differs from the fallback of 120, so it can only have come from the file.
  EXPECT_EQ(time.TimeData.NightLerpTime, 1);
  const auto field = nlohmann::json::parse(ReadSample("bundles/scenes/SampleField.json"));
  size_t regions = 0;
  // The parsed JSON is const, and operator[] on a const object requires the key to exist, so every
  // component needs a "type".
  for (const auto& component : field["components"]) {
    if (component["type"] != "SceneConfig") continue;
    for (const auto& region : component["fields"]["_RegionIdGroup"]) {
      // A region without a positive DayID is skipped whole; any other must have a findable look
      // under all six keys.
      if (region["DayID"].get<int>() <= 0) continue;
      ++regions;
      for (const char* key : {"MorningID", "DayID", "DuskID", "NightID", "RainID", "SnowID"}) {
        EXPECT_NE(looks.Find(region[key].get<int>()), nullptr) << key << " " << region[key];
      }
    }
  }
  // Without this count the test would pass even if no region had been checked. Adding or removing
  // a region with a positive DayID in the sample means changing the number.
  EXPECT_EQ(regions, 2u);
}

}  // namespace
