/*
 * Builds the near camera's settings for one prof value as two profiles, one for riding and one for
 * not riding, each with its stage entries. DefaultValue fills both from the built-in table, then
 * ParseFromXmlString overlays the elements whose Prof matches. Stage entries are swapped whole
 * through shared pointers, so a pointer fetched earlier keeps showing the old entry. Problems
 * inside a matching profile are logged and parsing goes on; the returned flag covers a failed
 * load, an exception, or a bad Prof or IsOnRide.
 */
#include "camera/PlayerNearCameraConfig.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "core/scene/ConfigValueParse.h"

namespace client {
namespace {

using StageCfg = PlayerNearCameraConfig::NearCamStageCfg;

struct StageDefaults {
  float fov;
  glm::vec2 distance;
  glm::vec2 hpDivide;
  glm::vec2 heightOffset;
};

// Row order is the stage number, since GetDefaultProfData pairs row i with slot i. The distance
// ranges meet end to end, 2.0 to 1.6, 1.6 to 1.2 and 1.2 to 0.8, while the field of view narrows
// from 60 to 38. Equal height limits, such as 1.25 and 1.25, leave no room between minimum and
// maximum.
constexpr std::array<StageDefaults, 3> kStageDefaults{{
    {60.0f, {1.6f, 2.0f}, {1.25f, 0.0f}, {1.25f, 1.25f}},
    {50.0f, {1.2f, 1.6f}, {1.3f, 0.0f}, {1.3f, 1.3f}},
    {38.0f, {0.8f, 1.2f}, {1.66f, 0.0f}, {1.66f, 1.66f}},
}};

// Must hold before a number from the XML is cast to NearCamStage; the range matches the three
// default rows.
bool IsStage(int value) { return value >= 0 && value <= 2; }

// Reads one float attribute; a missing or bad value is logged under the element's name and
// `fallback` is kept.
float ReadFloat(const pugi::xml_node& element, const char* attribute, float fallback) {
  const pugi::xml_attribute found = element.attribute(attribute);
  // empty() means the attribute is absent, not that its text is blank; blank text still goes to
  // the parser.
  const std::optional<float> value = found.empty() ? std::nullopt : ConfigValueParse::Float(found.value());
  if (!value) {
    PlayerNearCameraConfig::WriteErrorLog(element.name(), attribute);
    return fallback;
  }
  return *value;
}

// The halves fail separately: a readable Min of 1.2 with no Max gives (1.2, 0) and one log line.
glm::vec2 ReadPair(const pugi::xml_node& element, const char* first, const char* second) {
  return {ReadFloat(element, first, 0.0f), ReadFloat(element, second, 0.0f)};
}

PlayerNearCameraConfig::StageCfgPtr ReadStage(const pugi::xml_node& element) {
  const pugi::xml_attribute stageText = element.attribute("Stage");
  const std::optional<std::int32_t> stage = stageText.empty() ? std::nullopt : ConfigValueParse::Int32(stageText.value());
  if (!stage || !IsStage(*stage)) {
    PlayerNearCameraConfig::WriteErrorLog(element.name(), "Stage");
    return nullptr;
  }
  // Starts from a fresh entry, not from the stage it will replace. A StageData element without
  // PitchLimit therefore does not inherit the -89 to 89 of the default profile, so the XML should
  // spell out all the parts it relies on.
  auto entry = std::make_shared<StageCfg>();
  entry->_Stage = static_cast<NearCamStage>(*stage);
  entry->_FOV = ReadFloat(element, "FOV", 0.0f);
  for (const pugi::xml_node part : element.children()) {
    if (part.type() != pugi::node_element) continue;
    const std::string_view tag = part.name();
    if (tag == "HPDivide") {
      entry->_HPDivide = ReadPair(part, "HeightOffset", "Pitch");
    } else if (tag == "PitchLimit") {
      entry->_PitchLimit = ReadPair(part, "Min", "Max");
    } else if (tag == "DistanceLimit") {
      entry->_DistanceLimit = ReadPair(part, "Min", "Max");
    } else if (tag == "HeightOffsetLimit") {
      entry->_HeightOffsetLimit = ReadPair(part, "Min", "Max");
    } else {
      PlayerNearCameraConfig::WriteUnknowLog("StageData", tag);
    }
  }
  return entry;
}

}  // namespace

// Fills the slots with non-null entries numbered by index. SetStageData and GetCurStageData
// dereference the slots without a check, so this must stay true for the life of the profile.
PlayerNearCameraConfig::NearCamProfCfg::NearCamProfCfg(int prof, bool bOnRide) : _Prof(prof), _IsOnRide(bOnRide) {
  for (std::size_t i = 0; i < _StageDatas.size(); ++i) {
    _StageDatas[i] = std::make_shared<StageCfg>();
    _StageDatas[i]->_Stage = static_cast<NearCamStage>(i);
  }
}

std::shared_ptr<PlayerNearCameraConfig::NearCamProfCfg> PlayerNearCameraConfig::NearCamProfCfg::GetDefaultProfData(
    int prof, bool bOnRide) {
  auto cfg = std::make_shared<NearCamProfCfg>(prof, bOnRide);
  // Yaw, pitch and distance, in that order; the distance of 2.0 is the far end of stage 0's range.
  cfg->SetDefaultParams(0.0f, 30.0f, 2.0f);
  for (std::size_t i = 0; i < kStageDefaults.size(); ++i) {
    StageCfg& stage = *cfg->_StageDatas[i];
    stage._FOV = kStageDefaults[i].fov;
    stage._DistanceLimit = kStageDefaults[i].distance;
    stage._HPDivide = kStageDefaults[i].hpDivide;
    stage._HeightOffsetLimit = kStageDefaults[i].heightOffset;
    stage._PitchLimit = {-89.0f, 89.0f};
  }
  return cfg;
}

bool PlayerNearCameraConfig::NearCamProfCfg::SetStageData(const StageCfgPtr& data) {
  // Refusing null keeps the slots non-null for the lookups.
  if (!data) return false;
  for (StageCfgPtr& entry : _StageDatas) {
    if (entry->_Stage == data->_Stage) {
      // Matches by stage number and stores the pointer itself, so the caller's object is shared
      // with the profile and later changes to it show here.
      entry = data;
      return true;
    }
  }
  return false;
}

PlayerNearCameraConfig::StageCfgPtr PlayerNearCameraConfig::NearCamProfCfg::GetCurStageData(NearCamStage stage) const {
  for (const StageCfgPtr& entry : _StageDatas) {
    if (entry->_Stage == stage) return entry;
  }
  return nullptr;
}

void PlayerNearCameraConfig::DefaultValue(int prof) {
  _ProfCfgOnRide = NearCamProfCfg::GetDefaultProfData(prof, true);
  _ProfCfgNotOnRide = NearCamProfCfg::GetDefaultProfData(prof, false);
}

void PlayerNearCameraConfig::WriteErrorLog(std::string_view element_name, std::string_view attribute) {
  NiloDebuger::LogErrorFormat("PlayerNearCameraConfig {0} Parse Attribute Exception: {1}", element_name, attribute);
}

void PlayerNearCameraConfig::WriteUnknowLog(std::string_view root_name, std::string_view element_name) {
  NiloDebuger::LogErrorFormat("PlayerNearCameraConfig {1} got unknow field: {0} ", root_name, element_name);
}

bool PlayerNearCameraConfig::ParseFromXmlString(std::string_view content, int prof) {
  const XmlParserClearGuard guard;
  try {
    std::string error;
    if (!Main::XMLParser.LoadXml(content, error)) {
      NiloDebuger::LogErrorFormat("PlayerNearCameraConfig Read Exception: {0}", error);
      return false;
    }
    bool result = true;
    for (const pugi::xml_node child : Main::XMLParser.ToXml().children()) {
      if (child.type() != pugi::node_element) continue;
      const pugi::xml_attribute profText = child.attribute("Prof");
      const std::optional<std::int32_t> entryProf =
          profText.empty() ? std::nullopt : ConfigValueParse::Int32(profText.value());
      if (!entryProf) {
        WriteErrorLog(child.name(), "Prof");
        result = false;
        continue;
      }
      // Tested before IsOnRide is read, so a bad IsOnRide on another prof's element neither logs
      // nor affects the result.
      if (*entryProf != prof) continue;
      const pugi::xml_attribute rideText = child.attribute("IsOnRide");
      const std::optional<bool> onRide = rideText.empty() ? std::nullopt : ConfigValueParse::Bool(rideText.value());
      if (!onRide) {
        WriteErrorLog(child.name(), "IsOnRide");
        result = false;
        continue;
      }
      // Defaults are made before any parse; a caller that skipped them still gets a whole set.
      ProfCfgPtr& target = *onRide ? _ProfCfgOnRide : _ProfCfgNotOnRide;
      if (!target) target = NearCamProfCfg::GetDefaultProfData(prof, *onRide);
      for (const pugi::xml_node item : child.children()) {
        if (item.type() != pugi::node_element) continue;
        const std::string_view tag = item.name();
        if (tag == "DefaultParams") {
          // These fallbacks replace the profile's earlier values: a DefaultParams element without
          // Pitch or Distance gives 0 and 1.8, not the built-in 30 and 2.0.
          target->SetDefaultParams(ReadFloat(item, "Yaw", 0.0f), ReadFloat(item, "Pitch", 0.0f),
                                   ReadFloat(item, "Distance", 1.8f));
        } else if (tag == "StageData") {
          // A stage with a bad number comes back null, and the entry already in the profile stays.
          if (StageCfgPtr stage = ReadStage(item)) target->SetStageData(stage);
        } else {
          WriteUnknowLog(child.name(), tag);
        }
      }
    }
    return result;
  } catch (const std::exception& exception) {
    NiloDebuger::LogErrorFormat("PlayerNearCameraConfig Read Exception: {0}", exception.what());
    return false;
  }
}

}  // namespace client
