/*
 * Reads two XML configurations: the list of weather looks and the lengths of the day's phases. For
 * a look, ReadSection picks the target by tag name and ReadRows fills it from a table that pairs
 * attribute names with member pointers, so most new fields need just a table row. Element turns
 * attribute text into values and supplies the fallbacks. Both parsers load into the shared
 * Main::XMLParser, copy what they need out of it and clear it at the end, so their use of it must
 * not overlap.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <type_traits>
#include <variant>

#include <pugixml.hpp>

#include "core/NiloDebuger.h"
#include "core/scene/ConfigValueParse.h"
#include "core/scene/Main.h"
#include "world/WeatherSystemConfig.h"
#include "world/WeatherTimeConifg.h"

namespace client {

namespace weathervalue {

namespace {

// Returns -1 for a character that is not a hex digit, which callers must test before doing
// arithmetic with the result.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter because tolower is undefined for negative values, which a plain char
           // above 127 can have.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The colour is packed as 0xRRGGBB, with no alpha.
struct NamedColor {
  std::string_view name;
  uint32_t rgb;
};
constexpr std::array<NamedColor, 19> kNamedColors{{
    {"black", 0x000000}, {"silver", 0xC0C0C0}, {"gray", 0x808080},  {"grey", 0x808080},   {"white", 0xFFFFFF},
    {"maroon", 0x800000}, {"red", 0xFF0000},   {"purple", 0x800080}, {"fuchsia", 0xFF00FF}, {"magenta", 0xFF00FF},
    {"green", 0x008000}, {"lime", 0x00FF00},   {"olive", 0x808000}, {"yellow", 0xFFFF00}, {"navy", 0x000080},
    {"blue", 0x0000FF},  {"teal", 0x008080},   {"aqua", 0x00FFFF},  {"cyan", 0x00FFFF},
}};

}  // namespace

// Accepts a # followed by 3, 4, 6 or 8 hex digits, or a colour name in any letter case. Other
// text, the empty string included, gives nullopt; spaces are not trimmed.
std::optional<LookColor> ParseColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') {
    const std::string_view digits = text.substr(1);
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    // Up to four digits means one digit per channel, otherwise two: "#F80" has three channels, and
    // so has "#FF8800".
    const bool shortForm = n <= 4;
    const size_t channels = shortForm ? n : n / 2;
    // Starting from 1 keeps the colour opaque when the text has no alpha digits.
    LookColor color{1.0f};
    for (size_t i = 0; i < channels; ++i) {
      int value = 0;
      if (shortForm) {
        const int d = HexDigit(digits[i]);
        if (d < 0) return std::nullopt;
        // Multiplying by 17 repeats the digit, so the short form spans the full range: F gives
        // 255, and 8 gives 136, the same as 88.
        value = d * 17;
      } else {
        const int hi = HexDigit(digits[2 * i]);
        const int lo = HexDigit(digits[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // The digits 80 give 8 * 16 + 0 = 128, stored as about 0.502.
        value = hi * 16 + lo;
      }
      color[static_cast<int>(i)] = static_cast<float>(value) / 255.0f;
    }
    return color;
  }
  for (const NamedColor& named : kNamedColors) {
    if (EqualsNoCase(text, named.name)) {
      // For olive, 0x808000, the shifts take out 128, 128 and 0; alpha is set to 1 because the
      // table has none.
      return LookColor{static_cast<float>((named.rgb >> 16) & 0xFF) / 255.0f,
                       static_cast<float>((named.rgb >> 8) & 0xFF) / 255.0f,
                       static_cast<float>(named.rgb & 0xFF) / 255.0f, 1.0f};
    }
  }
  return std::nullopt;
}

}  // namespace weathervalue

namespace {

using namespace weathervalue;

// Readers of one attribute by the value syntax of the looks file: a value that is absent or does
// not read gives the kind's zero, so a misspelt switch is off rather than refused.
struct Element {
  // This is a light handle into the parser's document, so an Element must not be used after the
  // parser is cleared.
  pugi::xml_node node;

  // A missing attribute comes back as an empty one whose value() is "", never null, so the readers
  // below can pass it straight to the parsers.
  pugi::xml_attribute Attr(const char* name) const { return node.attribute(name); }
  float Float(const char* name) const { return ConfigValueParse::Float(Attr(name).value()).value_or(0.0f); }
  int32_t Int(const char* name) const { return ConfigValueParse::Int32(Attr(name).value()).value_or(0); }
  bool Bool(const char* name) const { return ConfigValueParse::Bool(Attr(name).value()).value_or(false); }
  // The fallback has alpha 0 as well, unlike the black of a colour that was read.
  LookColor Color(const char* name) const { return ParseColor(Attr(name).value()).value_or(LookColor{0.0f}); }
  // Keeps an absent attribute apart from one that is present but blank: the first gives nullopt,
  // the second an empty string.
  std::optional<std::string> Path(const char* name) const {
    const pugi::xml_attribute attr = Attr(name);
    if (attr.empty()) return std::nullopt;
    return std::string(attr.value());
  }
  glm::vec4 Vector(const char* x, const char* y, const char* z, const char* w) const {
    return {Float(x), Float(y), Float(z), Float(w)};
  }
};

// One attribute of a section and the field it fills, by the field's kind.
template <class Owner>
struct ValueRow {
  const char* attribute;
  // The member pointer's type selects the reader, so a row cannot pair a field with the wrong kind
  // of value.
  std::variant<float Owner::*, int32_t Owner::*, bool Owner::*, LookColor Owner::*> member;
};

// Writes every row's field, whether or not the attribute is there: a section that names just one
// attribute sets its other listed fields to zero. Defaults survive only when the whole section is
// absent and this is not called.
template <class Owner, std::size_t N>
void ReadRows(const Element& e, Owner& owner, const std::array<ValueRow<Owner>, N>& rows) {
  for (const ValueRow<Owner>& row : rows) {
    std::visit(
        [&](auto member) {
          auto& field = owner.*member;
          using Field = std::remove_reference_t<decltype(field)>;
          // The branches are chosen at compile time, since each assignment has to fit the field's
          // own type. What is left for the last branch is LookColor; a new kind in the variant
          // needs its own branch before it.
          if constexpr (std::is_same_v<Field, float>) {
            field = e.Float(row.attribute);
          } else if constexpr (std::is_same_v<Field, int32_t>) {
            field = e.Int(row.attribute);
          } else if constexpr (std::is_same_v<Field, bool>) {
            field = e.Bool(row.attribute);
          } else {
            field = e.Color(row.attribute);
          }
        },
        row.member);
  }
}

using PE = PostEffectConfig;

// The strings in these tables are matched exactly, including letter case and odd spellings, so
// changing one changes which attribute is read.
const std::array<ValueRow<SunConfig>, 4> kSunRows{{
    {"SunColor", &SunConfig::_SunColor},
    {"Intensity", &SunConfig::_Intensity},
    {"AmbientColor", &SunConfig::_AmbientColor},
    {"AmbientColorIntensity", &SunConfig::_AmbientColorIntensity},
}};
// These rows serve the global light and the player's light alike.
const std::array<ValueRow<LightConfig>, 6> kLightRows{{
    {"LightColor", &LightConfig::_LightColor},
    {"Intensity", &LightConfig::_Intensity},
    {"BounceIntensity", &LightConfig::_BounceIntensity},
    {"RotationX", &LightConfig::_RotationX},
    {"RotationY", &LightConfig::_RotationY},
    {"RotationZ", &LightConfig::_RotationZ},
}};
// Only the player's light casts shadows.
const std::array<ValueRow<LightConfig>, 4> kShadowRows{{
    {"Strength", &LightConfig::_Strength},
    {"Bias", &LightConfig::_Bias},
    {"NormalBias", &LightConfig::_NormalBias},
    {"ShadowNearPlane", &LightConfig::_ShadowNearPlane},
}};
const std::array<ValueRow<EnvironmentConfig>, 4> kEnvironmentRows{{
    {"EquatorColor", &EnvironmentConfig::_EquatorColor},
    {"SkyColor", &EnvironmentConfig::_SkyColor},
    {"GroundColor", &EnvironmentConfig::_GroundColor},
    {"AmbientIntensity", &EnvironmentConfig::_AmbientIntensity},
}};
// FogMode is read as a plain number and stored without a range check.
const std::array<ValueRow<FogConfig>, 5> kFogRows{{
    {"FogColor", &FogConfig::_FogColor},
    {"IsFogOn", &FogConfig::_IsFogOn},
    {"FogMode", &FogConfig::_FogMode},
    {"FogBeginDis", &FogConfig::_FogBeginDis},
    {"FogEndDis", &FogConfig::_FogEndDis},
}};
const std::array<ValueRow<ShadowsMidtonesHighlightsConfig>, 4> kHighlightRows{{
    {"Shadows", &ShadowsMidtonesHighlightsConfig::Shadows},
    {"Midtones", &ShadowsMidtonesHighlightsConfig::Midtones},
    {"Highlights", &ShadowsMidtonesHighlightsConfig::Highlights},
    {"Amount", &ShadowsMidtonesHighlightsConfig::Amount},
}};
const std::array<ValueRow<BrightnessContrastGammaConfig>, 2> kGammaRows{{
    {"Brightness", &BrightnessContrastGammaConfig::Brightness},
    {"Contrast", &BrightnessContrastGammaConfig::Contrast},
}};
// The attributes end in X, Y, Z and W while the fields end in 0 to 3; the pairing here is what
// links the two.
const std::array<ValueRow<PE::Fog>, 6> kPostFogRows{{
    {"FogEnabled", &PE::Fog::_FogEnabled},
    {"FogColor", &PE::Fog::_FogColor},
    {"FogParamterX", &PE::Fog::_FogParamter0},
    {"FogParamterY", &PE::Fog::_FogParamter1},
    {"FogParamterZ", &PE::Fog::_FogParamter2},
    {"FogParamterW", &PE::Fog::_FogParamter3},
}};
const std::array<ValueRow<PE::DOF>, 4> kDofRows{{
    {"DOFEnabled", &PE::DOF::_DOFEnabled},
    {"DOFParamterX", &PE::DOF::DOFParamter0},
    {"DOFParamterY", &PE::DOF::DOFParamter1},
    {"DOFParamterZ", &PE::DOF::DOFParamter2},
}};
const std::array<ValueRow<PE::HSV>, 4> kHsvRows{{
    {"HSVEnabled", &PE::HSV::_HSVEnabled},
    {"HSVParamterX", &PE::HSV::HsvParamter0},
    {"HSVParamterY", &PE::HSV::HsvParamter1},
    {"HSVParamterZ", &PE::HSV::HsvParamter2},
}};
const std::array<ValueRow<PE::BrightnessAndContrast>, 4> kBrightnessRows{{
    {"BrightnessAndConstrastEnabled", &PE::BrightnessAndContrast::BrightnessAndConstrastEnabled},
    {"BrightnessAndConstrastParamterX", &PE::BrightnessAndContrast::BrightnessAndConstrastParamter0},
    {"BrightnessAndConstrastParamterY", &PE::BrightnessAndContrast::BrightnessAndConstrastParamter1},
    {"BrightnessAndConstrastParamterZ", &PE::BrightnessAndContrast::BrightnessAndConstrastParamter2},
}};
// The bloom values sit on the post effect itself, not on its Bloom member.
const std::array<ValueRow<PE>, 6> kBloomRows{{
    {"WithFlicker", &PE::WithFlicker},
    {"Threshold", &PE::Threshold},
    {"Intensity", &PE::Intensity},
    {"Radius", &PE::Radius},
    {"Iteration", &PE::Iteration},
    {"SoftKneeA", &PE::SoftKneeA},
}};
// The colour takes the second row, so X and Y go with parameters 0 and 1.
const std::array<ValueRow<PE::SpecialVision>, 4> kSpecialVisionRows{{
    {"SpecialVisionEnabled", &PE::SpecialVision::SpecialVisionEnabled},
    {"SpecialVisionColor", &PE::SpecialVision::SpecialVisionColor},
    {"SpecialVisionParamterX", &PE::SpecialVision::SpecialVisionParamter0},
    {"SpecialVisionParamterY", &PE::SpecialVision::SpecialVisionParamter1},
}};

// Children may come in any order, and unknown tags are passed over without a log line. If a tag is
// repeated, the later one overwrites the values of the earlier.
void ReadPostEffect(pugi::xml_node section, PostEffectConfig& post) {
  for (const pugi::xml_node child : section.children()) {
    const Element e{child};
    const std::string_view tag = child.name();
    if (tag == "Fog") {
      ReadRows(e, post._Fog, kPostFogRows);
    } else if (tag == "DOF") {
      ReadRows(e, post._DOF, kDofRows);
    } else if (tag == "HSV") {
      ReadRows(e, post._HSV, kHsvRows);
    } else if (tag == "BrightnessAndContrast") {
      ReadRows(e, post._BrightnessAndContrast, kBrightnessRows);
    } else if (tag == "Bloom") {
      ReadRows(e, post, kBloomRows);
    } else if (tag == "SpecialVision") {
      ReadRows(e, post._SpecialVision, kSpecialVisionRows);
    }
  }
}

// Each known tag fills its own part of the look; an unknown one is ignored, and a part whose
// section is missing keeps the value it had.
void ReadSection(pugi::xml_node section, WeatherData& look) {
  const Element e{section};
  const std::string_view tag = section.name();
  if (tag == "SunConfig") {
    ReadRows(e, look._SunConfig, kSunRows);
  } else if (tag == "GlobalLightConfig") {
    ReadRows(e, look._GlobalLightConfig, kLightRows);
  } else if (tag == "PlayerLightConfig") {
    ReadRows(e, look._PlayerLightConfig, kLightRows);
    // Both tables read the same element, and the second adds the shadow values to the light values
    // just read.
    ReadRows(e, look._PlayerLightConfig, kShadowRows);
  } else if (tag == "EnvConifg") {
    ReadRows(e, look._EnvironmentConfig, kEnvironmentRows);
  } else if (tag == "FogConfig") {
    ReadRows(e, look._FogConfig, kFogRows);
  } else if (tag == "SkyBoxPath") {
    // For this and the other single-value sections the attribute has the same name as the tag.
    look._SkyBoxMatPath = e.Path("SkyBoxPath");
  } else if (tag == "SkyBoxPathEx") {
    look._SkyBoxMatPathEX = e.Path("SkyBoxPathEx");
  } else if (tag == "SfxPath") {
    look._SfxPath = e.Path("SfxPath");
  } else if (tag == "WwiseEvent") {
    look.WwiseEvent = e.Path("WwiseEvent");
  } else if (tag == "ShadowConfig") {
    // Unlike the table-driven values, one that does not read leaves the field untouched instead of
    // setting it to 0.
    if (const auto value = ConfigValueParse::Float(e.Attr("ShadowConfig").value())) look._ShadowConfig = *value;
  } else if (tag == "SkyConfig") {
    SkyConfig& sky = look._SkyConifg;
    // Absence is treated differently for the two maps: a missing CubeMapPath becomes an empty
    // string, while a missing EnvCubeMapPath keeps what the field already held.
    sky._CubeMapPath = e.Path("CubeMapPath").value_or(std::string());
    if (auto env = e.Path("EnvCubeMapPath")) sky._EnvCubeMapPath = std::move(env);
    sky._CubeMapBias = e.Int("CubeMapBias");
    sky._ReflectionIntensity = e.Float("ReflectionIntensity");
    sky._HeadlightIntesity = e.Float("HeadlightIntesity");
    sky._RefColor = e.Color("RefColor");
    // Each component is read by itself, so a missing one is 0 and the others still count.
    sky._WindDirection = e.Vector("WindDirectionX", "WindDirectionY", "WindDirectionZ", "WindDirectionW");
    sky._AddonDirection = e.Vector("AddonDirectionX", "AddonDirectionY", "AddonDirectionZ", "AddonDirectionW");
    sky._WindFrequency = e.Float("WindFrequency");
    sky._WindNoise = e.Float("WindNoise");
    sky._LightmapFeedback = e.Float("LightmapFeedback");
  } else if (tag == "ShadowsMidtonesHighlightsConfig") {
    ReadRows(e, look._HightLightConfig, kHighlightRows);
  } else if (tag == "BrightnessContrastGammaConfig") {
    ReadRows(e, look._GammaConfig, kGammaRows);
  } else if (tag == "PostEffectConfig") {
    // Gets the node rather than e, because its values sit in child elements and not in attributes
    // of this one.
    ReadPostEffect(section, look._PostEffectConfig);
  }
}

}  // namespace

// Adds to WeatherDataList without emptying it, so a second call keeps the earlier looks. The
// result is false only when the XML does not load; a look with an unreadable id is no failure.
bool WeatherSystemConfig::ParseFromXmlString(std::string_view content) {
  std::string error;
  if (!Main::XMLParser.LoadXml(content, error)) {
    NiloDebuger::LogErrorFormat("Exception was raised, {0}", error);
    return false;
  }
  for (const pugi::xml_node element : Main::XMLParser.ToXml().children("WeatherData")) {
    // The entry is added before its id is known, so an element with a bad GUID still takes a place
    // in the list, with its sections unread.
    WeatherData& look = WeatherDataList.emplace_back();
    const auto guid = ConfigValueParse::Int32(element.attribute("GUID").value());
    if (!guid) continue;
    look._DataGuid = *guid;
    for (const pugi::xml_node section : element.children()) ReadSection(section, look);
  }
  // By now the paths have been copied into strings of their own, so nothing in the looks refers to
  // the document.
  Main::XMLParser.Clear();
  return true;
}

const WeatherData* WeatherSystemConfig::Find(int32_t effectID) const {
  // Looks whose id did not read carry 0: no id finds them.
  if (effectID <= 0) return nullptr;
  // The search goes front to back, so of two looks with the same id the one parsed first is
  // returned. The pointer leads to the entry in the list, not to a copy, and must not outlive it.
  const auto found = std::find_if(WeatherDataList.begin(), WeatherDataList.end(),
                                  [effectID](const WeatherData& look) { return look._DataGuid == effectID; });
  return found == WeatherDataList.end() ? nullptr : &*found;
}

void WeatherTimeConifg::WriteErrorLog(std::string_view method, std::string_view field) {
  NiloDebuger::LogErrorFormat("{0} Parse Exception: {1}", method, field);
}

void WeatherTimeConifg::WriteUnknownLog(std::string_view method, std::string_view field) {
  NiloDebuger::LogErrorFormat("{0} Parse Unknown Field: {1}", method, field);
}

// Fills the single TimeData. Unknown elements and unreadable attributes are logged and passed
// over, and the result is still true; only XML that does not load gives false.
bool WeatherTimeConifg::ParseFromXmlString(std::string_view content) {
  std::string error;
  if (!Main::XMLParser.LoadXml(content, error)) {
    WriteErrorLog("WeatherTimeConifg", error);
    return false;
  }
  static constexpr std::string_view kMethod = "WeatherTimeData";
  for (const pugi::xml_node child : Main::XMLParser.ToXml().children()) {
    // Comments and other nodes that are not elements are skipped quietly, before the name check
    // could log them as unknown.
    if (child.type() != pugi::node_element) continue;
    if (std::string_view(child.name()) != kMethod) {
      WriteUnknownLog(kMethod, child.name());
      continue;
    }
    WeatherTimeData& data = TimeData;
    int32_t* const phaseValues[] = {&data.MorningLastTime, &data.MorningLerpTime, &data.DayLastTime,
                                    &data.DayLerpTime,     &data.DustLastTime,    &data.DustLerpTime,
                                    &data.NightLastTime,   &data.NightLerpTime};
    // The eight phase values go back to 120 before reading, so an absent or unreadable one ends as
    // 120 and not as a leftover from an earlier parse. RegionLerpTime is not among them and keeps
    // its previous value in that case.
    for (int32_t* value : phaseValues) *value = 120;
    const std::pair<const char*, int32_t*> fields[] = {
        {"MorningLastTime", &data.MorningLastTime}, {"MorningLerpTime", &data.MorningLerpTime},
        {"DayLastTime", &data.DayLastTime},         {"DayLerpTime", &data.DayLerpTime},
        {"DustLastTime", &data.DustLastTime},       {"DustLerpTime", &data.DustLerpTime},
        {"NightLastTime", &data.NightLastTime},     {"NigthLerpTime", &data.NightLerpTime},
        {"RegionLerpTime", &data.RegionLerpTime},
    };
    for (const auto& [name, target] : fields) {
      const pugi::xml_attribute attr = child.attribute(name);
      // Absent and unreadable attributes meet in the same nullopt: the target is left alone and
      // the attribute's name is logged.
      const auto value = attr.empty() ? std::nullopt : ConfigValueParse::Int32(attr.value());
      if (value) {
        *target = *value;
      } else {
        WriteErrorLog(kMethod, name);
      }
    }
  }
  Main::XMLParser.Clear();
  return true;
}

}  // namespace client
