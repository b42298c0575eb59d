#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include <pugixml.hpp>

#include "core/NiloDebuger.h"
#include "core/scene/ConfigValueParse.h"
#include "core/scene/Main.h"
#include "world/WeatherSystemConfig.h"
#include "world/WeatherTimeConifg.h"

namespace client {

namespace weathervalue {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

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

std::optional<LookColor> ParseColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') {
    const std::string_view digits = text.substr(1);
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const bool shortForm = n <= 4;
    const size_t channels = shortForm ? n : n / 2;
    LookColor color{1.0f};
    for (size_t i = 0; i < channels; ++i) {
      int value = 0;
      if (shortForm) {
        const int d = HexDigit(digits[i]);
        if (d < 0) return std::nullopt;
        value = d * 17;
      } else {
        const int hi = HexDigit(digits[2 * i]);
        const int lo = HexDigit(digits[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        value = hi * 16 + lo;
      }
      color[static_cast<int>(i)] = static_cast<float>(value) / 255.0f;
    }
    return color;
  }
  for (const NamedColor& named : kNamedColors) {
    if (EqualsNoCase(text, named.name)) {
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
  pugi::xml_node node;

  pugi::xml_attribute Attr(const char* name) const { return node.attribute(name); }
  float Float(const char* name) const { return ConfigValueParse::Float(Attr(name).value()).value_or(0.0f); }
  int32_t Int(const char* name) const { return ConfigValueParse::Int32(Attr(name).value()).value_or(0); }
  bool Bool(const char* name) const { return ConfigValueParse::Bool(Attr(name).value()).value_or(false); }
  LookColor Color(const char* name) const { return ParseColor(Attr(name).value()).value_or(LookColor{0.0f}); }
  std::optional<std::string> Path(const char* name) const {
    const pugi::xml_attribute attr = Attr(name);
    if (attr.empty()) return std::nullopt;
    return std::string(attr.value());
  }
  glm::vec4 Vector(const char* x, const char* y, const char* z, const char* w) const {
    return {Float(x), Float(y), Float(z), Float(w)};
  }
};

void ReadLight(const Element& e, LightConfig& light, bool withShadow) {
  light._LightColor = e.Color("LightColor");
  light._Intensity = e.Float("Intensity");
  light._BounceIntensity = e.Float("BounceIntensity");
  light._RotationX = e.Float("RotationX");
  light._RotationY = e.Float("RotationY");
  light._RotationZ = e.Float("RotationZ");
  if (!withShadow) return;
  light._Strength = e.Float("Strength");
  light._Bias = e.Float("Bias");
  light._NormalBias = e.Float("NormalBias");
  light._ShadowNearPlane = e.Float("ShadowNearPlane");
}

void ReadPostEffect(pugi::xml_node section, PostEffectConfig& post) {
  for (const pugi::xml_node child : section.children()) {
    const Element e{child};
    const std::string_view tag = child.name();
    if (tag == "Fog") {
      post._Fog._FogEnabled = e.Bool("FogEnabled");
      post._Fog._FogColor = e.Color("FogColor");
      post._Fog._FogParamter0 = e.Float("FogParamterX");
      post._Fog._FogParamter1 = e.Float("FogParamterY");
      post._Fog._FogParamter2 = e.Float("FogParamterZ");
      post._Fog._FogParamter3 = e.Float("FogParamterW");
    } else if (tag == "DOF") {
      post._DOF._DOFEnabled = e.Bool("DOFEnabled");
      post._DOF.DOFParamter0 = e.Float("DOFParamterX");
      post._DOF.DOFParamter1 = e.Float("DOFParamterY");
      post._DOF.DOFParamter2 = e.Float("DOFParamterZ");
    } else if (tag == "HSV") {
      post._HSV._HSVEnabled = e.Bool("HSVEnabled");
      post._HSV.HsvParamter0 = e.Float("HSVParamterX");
      post._HSV.HsvParamter1 = e.Float("HSVParamterY");
      post._HSV.HsvParamter2 = e.Float("HSVParamterZ");
    } else if (tag == "BrightnessAndContrast") {
      auto& bc = post._BrightnessAndContrast;
      bc.BrightnessAndConstrastEnabled = e.Bool("BrightnessAndConstrastEnabled");
      bc.BrightnessAndConstrastParamter0 = e.Float("BrightnessAndConstrastParamterX");
      bc.BrightnessAndConstrastParamter1 = e.Float("BrightnessAndConstrastParamterY");
      bc.BrightnessAndConstrastParamter2 = e.Float("BrightnessAndConstrastParamterZ");
    } else if (tag == "Bloom") {
      post.WithFlicker = e.Bool("WithFlicker");
      post.Threshold = e.Float("Threshold");
      post.Intensity = e.Float("Intensity");
      post.Radius = e.Float("Radius");
      post.Iteration = e.Int("Iteration");
      post.SoftKneeA = e.Float("SoftKneeA");
    } else if (tag == "SpecialVision") {
      auto& sv = post._SpecialVision;
      sv.SpecialVisionEnabled = e.Bool("SpecialVisionEnabled");
      sv.SpecialVisionColor = e.Color("SpecialVisionColor");
      sv.SpecialVisionParamter0 = e.Float("SpecialVisionParamterX");
      sv.SpecialVisionParamter1 = e.Float("SpecialVisionParamterY");
    }
  }
}

void ReadSection(pugi::xml_node section, WeatherData& look) {
  const Element e{section};
  const std::string_view tag = section.name();
  if (tag == "SunConfig") {
    look._SunConfig._SunColor = e.Color("SunColor");
    look._SunConfig._Intensity = e.Float("Intensity");
    look._SunConfig._AmbientColor = e.Color("AmbientColor");
    look._SunConfig._AmbientColorIntensity = e.Float("AmbientColorIntensity");
  } else if (tag == "GlobalLightConfig") {
    ReadLight(e, look._GlobalLightConfig, false);
  } else if (tag == "PlayerLightConfig") {
    ReadLight(e, look._PlayerLightConfig, true);
  } else if (tag == "EnvConifg") {
    look._EnvironmentConfig._EquatorColor = e.Color("EquatorColor");
    look._EnvironmentConfig._SkyColor = e.Color("SkyColor");
    look._EnvironmentConfig._GroundColor = e.Color("GroundColor");
    look._EnvironmentConfig._AmbientIntensity = e.Float("AmbientIntensity");
  } else if (tag == "FogConfig") {
    look._FogConfig._FogColor = e.Color("FogColor");
    look._FogConfig._IsFogOn = e.Bool("IsFogOn");
    look._FogConfig._FogMode = e.Int("FogMode");
    look._FogConfig._FogBeginDis = e.Float("FogBeginDis");
    look._FogConfig._FogEndDis = e.Float("FogEndDis");
  } else if (tag == "SkyBoxPath") {
    look._SkyBoxMatPath = e.Path("SkyBoxPath");
  } else if (tag == "SkyBoxPathEx") {
    look._SkyBoxMatPathEX = e.Path("SkyBoxPathEx");
  } else if (tag == "SfxPath") {
    look._SfxPath = e.Path("SfxPath");
  } else if (tag == "WwiseEvent") {
    look.WwiseEvent = e.Path("WwiseEvent");
  } else if (tag == "ShadowConfig") {
    if (const auto value = ConfigValueParse::Float(e.Attr("ShadowConfig").value())) look._ShadowConfig = *value;
  } else if (tag == "SkyConfig") {
    SkyConfig& sky = look._SkyConifg;
    sky._CubeMapPath = e.Path("CubeMapPath").value_or(std::string());
    if (auto env = e.Path("EnvCubeMapPath")) sky._EnvCubeMapPath = std::move(env);
    sky._CubeMapBias = e.Int("CubeMapBias");
    sky._ReflectionIntensity = e.Float("ReflectionIntensity");
    sky._HeadlightIntesity = e.Float("HeadlightIntesity");
    sky._RefColor = e.Color("RefColor");
    sky._WindDirection = e.Vector("WindDirectionX", "WindDirectionY", "WindDirectionZ", "WindDirectionW");
    sky._AddonDirection = e.Vector("AddonDirectionX", "AddonDirectionY", "AddonDirectionZ", "AddonDirectionW");
    sky._WindFrequency = e.Float("WindFrequency");
    sky._WindNoise = e.Float("WindNoise");
    sky._LightmapFeedback = e.Float("LightmapFeedback");
  } else if (tag == "ShadowsMidtonesHighlightsConfig") {
    look._HightLightConfig.Shadows = e.Color("Shadows");
    look._HightLightConfig.Midtones = e.Color("Midtones");
    look._HightLightConfig.Highlights = e.Color("Highlights");
    look._HightLightConfig.Amount = e.Float("Amount");
  } else if (tag == "BrightnessContrastGammaConfig") {
    look._GammaConfig.Brightness = e.Float("Brightness");
    look._GammaConfig.Contrast = e.Float("Contrast");
  } else if (tag == "PostEffectConfig") {
    ReadPostEffect(section, look._PostEffectConfig);
  }
}

}  // namespace

bool WeatherSystemConfig::ParseFromXmlString(std::string_view content) {
  std::string error;
  if (!Main::XMLParser.LoadXml(content, error)) {
    NiloDebuger::LogErrorFormat("Exception was raised, {0}", error);
    return false;
  }
  for (const pugi::xml_node element : Main::XMLParser.ToXml().children("WeatherData")) {
    WeatherData& look = WeatherDataList.emplace_back();
    const auto guid = ConfigValueParse::Int32(element.attribute("GUID").value());
    if (!guid) continue;
    look._DataGuid = *guid;
    for (const pugi::xml_node section : element.children()) ReadSection(section, look);
  }
  Main::XMLParser.Clear();
  return true;
}

const WeatherData* WeatherSystemConfig::Find(int32_t effectID) const {
  // Looks whose id did not read carry 0: no id finds them.
  if (effectID <= 0) return nullptr;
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

bool WeatherTimeConifg::ParseFromXmlString(std::string_view content) {
  std::string error;
  if (!Main::XMLParser.LoadXml(content, error)) {
    WriteErrorLog("WeatherTimeConifg", error);
    return false;
  }
  static constexpr std::string_view kMethod = "WeatherTimeData";
  for (const pugi::xml_node child : Main::XMLParser.ToXml().children()) {
    if (child.type() != pugi::node_element) continue;
    if (std::string_view(child.name()) != kMethod) {
      WriteUnknownLog(kMethod, child.name());
      continue;
    }
    WeatherTimeData& data = TimeData;
    int32_t* const phaseValues[] = {&data.MorningLastTime, &data.MorningLerpTime, &data.DayLastTime,
                                    &data.DayLerpTime,     &data.DustLastTime,    &data.DustLerpTime,
                                    &data.NightLastTime,   &data.NightLerpTime};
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
