#include "cutscene/CommonCgConfig.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "core/NiloDebuger.h"
#include "core/scene/Main.h"

namespace client::CG {

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// An absent or empty time is 0; anything else must be a whole decimal number.
float ReadSeconds(const pugi::xml_node& line, const char* attribute) {
  const std::string_view raw = line.attribute(attribute).as_string();
  if (raw.empty()) return 0.0f;
  const std::string_view text = Trimmed(raw);
  float value = 0.0f;
  const char* begin = text.data();
  if (!text.empty() && text.front() == '+') ++begin;
  const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    throw std::runtime_error("CgConfig: the \"" + std::string(attribute) + "\" value \"" + std::string(raw) + "\" of line " +
                             line.name() + " is not a number");
  }
  return value;
}

bool ReadMask(const pugi::xml_node& mask) {
  std::string text(Trimmed(mask.attribute("mask").as_string()));
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (text == "true") return true;
  if (text == "false") return false;
  throw std::runtime_error("CgConfig: the CGMask value \"" + std::string(mask.attribute("mask").as_string()) +
                           "\" is not a boolean");
}

// Clears the shared parser however the reading ends, so the next reader starts from nothing.
struct ParserClearing {
  ~ParserClearing() { Main::XMLParser.Clear(); }
};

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
  ParserClearing clearing;
  try {
    std::string error;
    if (!Main::XMLParser.LoadXml(xmlText, error)) throw std::runtime_error(error);
    for (const pugi::xml_node& section : Main::XMLParser.ToXml().children()) {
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
  std::string path = languageCode == "CN" ? "Configs/" : "Configs/TW/";
  path += isVideo ? "VideoConfig.xml" : "CgConfig.xml";
  return path;
}

}  // namespace client::CG
