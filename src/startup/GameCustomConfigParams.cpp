/*
 * Fills a GameCustomConfigParams from an XML text. ParseFromXmlString runs ParseChildren, which
 * loads the text into the shared Main::XMLParser and walks the children of the root: two element
 * names hold lists and have parsers of their own, and the rest are looked up in a table that maps
 * a key to the setter for its field. Setters write straight into the object, so a key that is
 * absent or does not parse keeps the value it had before the call. Area names are lowered both
 * when stored and when looked up.
 */
#include "startup/GameCustomConfigParams.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <pugixml.hpp>

#include "core/DeviceLogger.h"
#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "core/scene/ConfigValueParse.h"

namespace client {

namespace {

using Params = GameCustomConfigParams;
// Applies one "value" attribute; false when it does not parse (the field is then left alone).
using ScalarSetter = bool (*)(Params&, const pugi::xml_attribute&);

// pugixml's empty() asks whether the attribute exists, not whether its text is blank: value=""
// still counts as present here.
bool HasValue(const pugi::xml_attribute& value) { return !value.empty(); }

// The field is a template argument, so each instantiation is a plain function whose address fits
// the ScalarSetter table.
template <std::int32_t Params::*Field>
bool SetInt(Params& params, const pugi::xml_attribute& value) {
  const auto parsed = HasValue(value) ? ConfigValueParse::Int32(value.value()) : std::nullopt;
  if (!parsed) return false;
  params.*Field = *parsed;
  return true;
}

template <float Params::*Field>
bool SetFloat(Params& params, const pugi::xml_attribute& value) {
  const auto parsed = HasValue(value) ? ConfigValueParse::Float(value.value()) : std::nullopt;
  if (!parsed) return false;
  params.*Field = *parsed;
  return true;
}

// An integer in the file, kept as a float.
template <float Params::*Field>
bool SetIntAsFloat(Params& params, const pugi::xml_attribute& value) {
  const auto parsed = HasValue(value) ? ConfigValueParse::Int32(value.value()) : std::nullopt;
  if (!parsed) return false;
  params.*Field = static_cast<float>(*parsed);
  return true;
}

// True only for exactly 1.
template <bool Params::*Field>
bool SetOneIsTrue(Params& params, const pugi::xml_attribute& value) {
  const auto parsed = HasValue(value) ? ConfigValueParse::Int32(value.value()) : std::nullopt;
  if (!parsed) return false;
  params.*Field = *parsed == 1;
  return true;
}

// True for any integer but 0.
template <bool Params::*Field>
bool SetNonZeroIsTrue(Params& params, const pugi::xml_attribute& value) {
  const auto parsed = HasValue(value) ? ConfigValueParse::Int32(value.value()) : std::nullopt;
  if (!parsed) return false;
  params.*Field = *parsed != 0;
  return true;
}

// A whole number above 0.
template <std::int32_t Params::*Field>
bool SetPositiveInt(Params& params, const pugi::xml_attribute& value) {
  // Zero and negatives are refused like unparsable text: "0" returns false, leaves the field as it
  // was and gets the warning in ParseChildren.
  const auto parsed = HasValue(value) ? ConfigValueParse::Int32(value.value()) : std::nullopt;
  if (!parsed || *parsed <= 0) return false;
  params.*Field = *parsed;
  return true;
}

// Returns true in both cases, so this key never logs a parse error. A missing attribute clears the
// field, unlike the numeric setters, while value="" stores an empty string.
bool SetAuthorization(Params& params, const pugi::xml_attribute& value) {
  params.Authorization = HasValue(value) ? std::optional<std::string>(value.value()) : std::nullopt;
  return true;
}

// The scalar keys of the file, one row each; "PingInverval" is spelt as the shipped files spell it.
const std::unordered_map<std::string_view, ScalarSetter>& ScalarKeys() {
  // Built on the first call and kept for the life of the program; the string_view keys point at
  // literals, so they stay valid as long. A new scalar key needs just a row here.
  static const std::unordered_map<std::string_view, ScalarSetter> keys = {
      {"EnableLogCache", &SetOneIsTrue<&Params::EnableLogCache4Debug>},
      {"PingInverval", &SetFloat<&Params::PingInterval>},
      {"MaxProcessProtocol", &SetInt<&Params::MaxProcessProtocol>},
      {"MaxProcessSpecialProtocol", &SetInt<&Params::MaxProcessSpecialProtocol>},
      {"MaxSecondsCheckConnection", &SetInt<&Params::MaxSecondsCheckConnection>},
      {"TerrainBasemapDistance", &SetIntAsFloat<&Params::TerrainBasemapDistance>},
      {"ShaderWarmUp", &SetNonZeroIsTrue<&Params::ShaderWarmUp>},
      {"UseSound", &SetNonZeroIsTrue<&Params::UseSound>},
      {"UseVoice", &SetNonZeroIsTrue<&Params::UseVoice>},
      {"GImageModelRTNum", &SetInt<&Params::GImageModelRTNum>},
      {"GImageModelCameraNum", &SetInt<&Params::GImageModelCameraNum>},
      {"GImageModelCameraPoolTime", &SetInt<&Params::GImageModelCameraPoolTime>},
      {"Authorization", &SetAuthorization},
      {"LuaMemoryBudgetMB", &SetPositiveInt<&Params::LuaMemoryBudgetMB>},
  };
  return keys;
}

// tolower is undefined for negative values other than EOF, hence the unsigned char parameter for
// bytes above 127.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

void ParsePreloadBundles(Params& params, const pugi::xml_node& element) {
  for (const pugi::xml_node& child : element.children()) {
    if (std::string_view(child.name()) != "bundle") continue;
    const std::string name = child.attribute("name").value();
    // A linear search rather than a set, because the vector keeps the bundles in the order they
    // first appear; a repeated name is dropped.
    if (std::find(params.PreloadBundles.begin(), params.PreloadBundles.end(), name) == params.PreloadBundles.end()) {
      params.PreloadBundles.push_back(name);
    }
  }
}

void ParseAreaCosts(Params& params, const pugi::xml_node& element) {
  for (const pugi::xml_node& child : element.children()) {
    if (std::string_view(child.name()) != "area") continue;
    const std::string key = Lower(child.attribute("name").value());
    // The first entry for a name wins, and case does not tell names apart: "Road" followed by
    // "ROAD" keeps the costs of "Road". Entries left from an earlier parse win in the same way.
    if (params.DicAreaCost.contains(key)) continue;
    CAreaCost cost;
    const std::pair<const char*, float CAreaCost::*> attributes[] = {
        {"ground", &CAreaCost::NavMeshGroundCost},
        {"grass", &CAreaCost::NavMeshGrassCost},
        {"road", &CAreaCost::NavMeshRoadCost},
        {"mindistance", &CAreaCost::MinDistance},
    };
    for (const auto& [attribute, field] : attributes) {
      const pugi::xml_attribute value = child.attribute(attribute);
      // A missing or unparsable attribute leaves that one cost at the default of CAreaCost,
      // without a warning; the area is still added.
      if (value.empty()) continue;
      if (const auto parsed = ConfigValueParse::Float(value.value())) cost.*field = *parsed;
    }
    params.DicAreaCost.emplace(key, cost);
  }
}

}  // namespace

// Assigning a fresh object resets the scalars and also empties the bundle list and the area map.
// Parsing does not do this by itself, so call it first when old values must not carry over.
void GameCustomConfigParams::DefaultValue() { *this = GameCustomConfigParams{}; }

void GameCustomConfigParams::ParseChildren(std::string_view content) {
  XmlElementParser& parser = Main::XMLParser;
  std::string error;
  if (!parser.LoadXml(content, error)) {
    // Caught in ParseFromXmlString, which clears the parser and reports the text.
    throw std::runtime_error(error);
  }
  const pugi::xml_node root = parser.ToXml();
  for (const pugi::xml_node& child : root.children()) {
    const std::string_view name = child.name();
    if (name.empty()) continue;
    if (name == "PreloadBundles") {
      ParsePreloadBundles(*this, child);
      continue;
    }
    if (name == "NavMeshAreaCost") {
      ParseAreaCosts(*this, child);
      continue;
    }
    const auto setter = ScalarKeys().find(name);
    // Unknown keys are skipped silently; the warning below is for known keys with a bad value.
    if (setter == ScalarKeys().end()) continue;
    if (!setter->second(*this, child.attribute("value"))) {
      NiloDebuger::LogWarningFormat("{0} Parse Error!", name);
    }
  }
  // Must stay after the loop: the nodes and the name views point into the document that the parser
  // holds.
  parser.Clear();
}

bool GameCustomConfigParams::ParseFromXmlString(std::string_view content) {
  bool parsed = true;
  try {
    ParseChildren(content);
  } catch (const std::exception& error) {
    // The exception skipped the Clear at the end of ParseChildren, so the shared parser is emptied
    // here.
    Main::XMLParser.Clear();
    NiloDebuger::LogErrorFormat("GameCustomConfigParams Read Exception: {0}", error.what());
    DeviceLogger::Instance().WriteLogFormat("GameCustomConfigParams Read Exception: {0}", error.what());
    parsed = false;
  }
  // Runs after a failed parse too. Keys are stored in lower case, so an area written "Default" is
  // found as well; without one, DefaultAreaCost stays unchanged.
  if (const auto found = DicAreaCost.find("default"); found != DicAreaCost.end()) {
    DefaultAreaCost = found->second;
  }
  return parsed;
}

// Returns null for an unknown name. The pointer leads into DicAreaCost, so do not keep it across
// DefaultValue, which replaces the map's contents.
const CAreaCost* GameCustomConfigParams::GetAreaCost(std::string_view name) const {
  const auto found = DicAreaCost.find(Lower(name));
  return found != DicAreaCost.end() ? &found->second : nullptr;
}

}  // namespace client
