/*
 * Fills one cut-scene request with the subtitle lines, names and mask flag found in the XML
 * section that bears its name. ParseSection reads through the shared Main::XMLParser and logs
 * faults instead of passing them on, so entries read before a fault remain. CgConfigRelativePath
 * chooses the file by language and kind.
 */
#include "cutscene/CommonCgConfig.h"

#include <optional>
#include <stdexcept>

#include "core/NiloDebuger.h"
#include "core/scene/ConfigValueParse.h"
#include "core/scene/Main.h"

namespace client::CG {

namespace {

// An absent or empty time is 0; anything else must be a whole decimal number.
float ReadSeconds(const pugi::xml_node& line, const char* attribute) {
  // pugixml gives an empty string for a missing attribute, so absent and empty take the same way
  // out.
  const std::string_view raw = line.attribute(attribute).as_string();
  if (raw.empty()) return 0.0f;
  const std::optional<float> value = ConfigValueParse::Float(raw);
  if (!value) {
    throw std::runtime_error("CgConfig: the \"" + std::string(attribute) + "\" value \"" + std::string(raw) + "\" of line " +
                             line.name() + " is not a number");
  }
  return *value;
}

bool ReadMask(const pugi::xml_node& mask) {
  // A value that is not a boolean ends the reading of the section and leaves IsMaskShown as it
  // was.
  if (const std::optional<bool> shown = ConfigValueParse::Bool(mask.attribute("mask").as_string())) return *shown;
  throw std::runtime_error("CgConfig: the CGMask value \"" + std::string(mask.attribute("mask").as_string()) +
                           "\" is not a boolean");
}

}  // namespace

void CommonCgConfig::Reset() {
  Path.reset();
  Priority = 0;
  Dialogues.clear();
  Names.clear();
  IsMaskShown = false;
  StartCallback = nullptr;
}

void CommonCgConfig::ParseSection(std::string_view cgName, std::string_view xmlText) {
  const XmlParserClearGuard clearing;
  try {
    std::string error;
    if (!Main::XMLParser.LoadXml(xmlText, error)) throw std::runtime_error(error);
    for (const pugi::xml_node& section : Main::XMLParser.ToXml().children()) {
      // Comments and text nodes are passed over. Only the first section with the name is read,
      // because of the break below.
      if (section.type() != pugi::node_element || cgName != section.name()) continue;
      for (const pugi::xml_node& part : section.children()) {
        if (part.type() != pugi::node_element) continue;
        const std::string_view tag = part.name();
        if (tag == "Dialogue") {
          for (const pugi::xml_node& line : part.children()) {
            if (line.type() != pugi::node_element) continue;
            // Both times are read before the duplicate test: a bad number ends the reading either way.
            Dialogue dialogue{line.attribute("name").as_string(), line.attribute("content").as_string(),
                              ReadSeconds(line, "show"), ReadSeconds(line, "close")};
            // The first line with a given id stays; a later duplicate is ignored.
            Dialogues.try_emplace(line.name(), std::move(dialogue));
          }
        } else if (tag == "Name") {
          for (const pugi::xml_node& entry : part.children()) {
            if (entry.type() == pugi::node_element) Names.try_emplace(entry.name(), entry.attribute("name").as_string());
          }
        } else if (tag == "CGMask") {
          IsMaskShown = ReadMask(part);
        }
      }
      break;
    }
  } catch (const std::exception& fault) {
    NiloDebuger::LogError(fault.what());
  }
}

std::string CgConfigRelativePath(std::string_view languageCode, bool isVideo) {
  // `CN` with a video gives `Configs/VideoConfig.xml`; any other code, with a timeline, gives
  // `Configs/TW/CgConfig.xml`.
  std::string path = languageCode == "CN" ? "Configs/" : "Configs/TW/";
  path += isVideo ? "VideoConfig.xml" : "CgConfig.xml";
  return path;
}

}  // namespace client::CG
