/*
 * Fills two settings objects from XML text: the bank lists for each situation, and the ids, pool
 * sizes and type-to-event maps for weather and footsteps. Both parsers load into the one shared
 * Main::XMLParser and walk its tree while a guard is alive. Broken text or a standard exception is
 * logged and gives false. A setting whose element is absent keeps its earlier value, so an object
 * that is used again needs DefaultValue before the next parse.
 */
#include "sound/SoundConfigFiles.h"

#include <exception>
#include <optional>

#include <pugixml.hpp>

#include "core/NiloDebuger.h"
#include "core/scene/ConfigValueParse.h"
#include "core/scene/Main.h"

namespace client {

namespace {

std::vector<CBankConfigEntry> ReadBanks(const pugi::xml_node& list) {
  std::vector<CBankConfigEntry> banks;
  for (const pugi::xml_node bank : list.children("bank")) {
    const pugi::xml_attribute name = bank.attribute("name");
    // A nameless bank cannot be loaded; the others in the list still are.
    if (name.empty()) {
      NiloDebuger::LogErrorFormat("WwiseBankConfig: a bank of {0} has no name", list.name());
      continue;
    }
    CBankConfigEntry entry;
    entry.Name = name.value();
    entry.NavmeshName = bank.attribute("navmesh").value();
    // A non-zero integer marks the bank as localized: "1" gives true, while "0" or a value that
    // does not parse gives false.
    entry.Localized = ConfigValueParse::Int32(bank.attribute("localize").value()).value_or(0) != 0;
    banks.push_back(std::move(entry));
  }
  return banks;
}

// One "item"-shaped child: the first entry of a type wins, also across elements.
void ReadItem(const pugi::xml_node& item, WwiseSoundConfigParams::AudioMap& map) {
  const auto type = ConfigValueParse::Int32(item.attribute("type").value());
  const std::string_view wwise = item.attribute("wwise").value();
  // Such an item is skipped without a log line. With type 3 given as "a" and later as "b", "a"
  // stays; had the first one an empty event, it would not claim the type and "b" would be stored.
  if (!type || wwise.empty() || map.contains(*type)) return;
  map.emplace(*type, std::string(wwise));
}

void ReadBankElements(WwiseBankConfigParams& params, const pugi::xml_node& root) {
  for (const pugi::xml_node child : root.children()) {
    if (child.type() != pugi::node_element) continue;
    const std::string_view tag = child.name();
    if (tag == "AsyncLoad") {
      // A value that does not parse leaves the flag as it was.
      if (const auto value = ConfigValueParse::Bool(child.attribute("value").value())) params.UseAsyncLoad = *value;
    } else if (tag == "AlwaysLoad") {
      // The lists are assigned, not appended to: if a tag occurs twice, the last element replaces
      // the earlier one, the reverse of the rule in ReadItem.
      params.AlwaysLoadingBankList = ReadBanks(child);
    } else if (tag == "NonMap") {
      params.NonMapBankList = ReadBanks(child);
    } else if (tag == "Map") {
      params.MapBankList = ReadBanks(child);
    } else if (tag == "Dungeon") {
      params.DungeonBankList = ReadBanks(child);
    }
  }
}

void ReadBanksUpToError(WwiseBankConfigParams& params, std::string_view content) {
  // The shared parser keeps nothing of a broken text; the elements read before the error are taken
  // from a parse of our own, which keeps the tree it built so far.
  pugi::xml_document part;
  const pugi::xml_parse_result result = part.load_buffer(content.data(), content.size());
  // These two statuses mean the parser stopped inside a start tag. In a Map list whose first bank
  // is "a" and whose second breaks off within its name, the second is the deepest last child and
  // is removed, while "a" is kept. If the root itself was cut, nothing is left to read and the
  // loop below runs over no children.
  if (result.status == pugi::status_bad_start_element || result.status == pugi::status_bad_attribute) {
    // The error cut the start tag of the element made last: its attributes cannot be trusted.
    pugi::xml_node last = part.document_element();
    while (last && last.last_child()) last = last.last_child();
    if (last && last.type() == pugi::node_element) last.parent().remove_child(last);
  }
  ReadBankElements(params, part.document_element());
}

}  // namespace

void WwiseBankConfigParams::DefaultValue() {
  UseAsyncLoad = true;
  AlwaysLoadingBankList.clear();
  NonMapBankList.clear();
  MapBankList.clear();
  DungeonBankList.clear();
}

bool WwiseBankConfigParams::ParseFromXmlString(std::string_view content) {
  const XmlParserClearGuard guard;
  try {
    std::string error;
    if (!Main::XMLParser.LoadXml(content, error)) {
      NiloDebuger::LogErrorFormat("WwiseBankConfig Xml Parse Exception! {0}", error);
      ReadBanksUpToError(*this, content);
      // False does not mean unchanged here: the banks read before the error are already in the
      // object.
      return false;
    }
    ReadBankElements(*this, Main::XMLParser.ToXml());
    return true;
  } catch (const std::exception& exception) {
    NiloDebuger::LogErrorFormat("WwiseBankConfig Xml Parse Exception! {0}", exception.what());
    return false;
  }
}

// The maps must be emptied as well as the numbers, since ReadItem never overwrites an entry and
// old events would win over those of a new file.
void WwiseSoundConfigParams::DefaultValue() { *this = WwiseSoundConfigParams(); }

// Number settings and foot kinds are table rows that pair a tag with a member pointer, so a new
// one needs a row and no new branch.
bool WwiseSoundConfigParams::ParseFromXmlString(std::string_view content) {
  using P = WwiseSoundConfigParams;
  struct UnsignedKey {
    std::string_view tag;
    std::uint32_t P::*field;
  };
  struct SignedKey {
    std::string_view tag;
    std::int32_t P::*field;
  };
  static constexpr UnsignedKey kUnsigned[] = {
      {"WwiseBGMVolume", &P::WwiseBGMVolume},   {"WwiseSFXVolume", &P::WwiseSFXVolume},
      {"WwiseCutsceneVolume", &P::WwiseCutsceneVolume}, {"WwiseUIVolume", &P::WwiseUIVolume},
      {"WwiseTimeOfDay", &P::WwiseTimeOfDay},   {"WwiseBGEffect", &P::WwiseBGEffect},
      {"WwiseMaxNumPools", &P::WwiseMaxNumPools}, {"WwiseNumSamplePerFrame", &P::WwiseNumSamplePerFrame},
  };
  static constexpr SignedKey kSigned[] = {
      {"WwiseDefaultPoolSize", &P::WwiseDefaultPoolSize},
      {"WwiseLowerPoolSize", &P::WwiseLowerPoolSize},
      {"WwiseStreamingPoolSize", &P::WwiseStreamingPoolSize},
  };
  struct FootKind {
    const char* tag;  // pugixml keeps the name it is given while a named range is walked
    AudioMap P::*map;
  };
  static constexpr FootKind kFootKinds[] = {
      {"Male", &P::Dic_FootStepAudioMap_Male},       {"Female", &P::Dic_FootStepAudioMap_Female},
      {"Hoofed", &P::Dic_FootStepAudioMap_Hoofed},   {"Dragon", &P::Dic_FootStepAudioMap_Dragon},
      {"Felidae", &P::Dic_FootStepAudioMap_Felidae}, {"Dunk", &P::Dic_FootStepAudioMap_Dunk},
      {"Pig", &P::Dic_FootStepAudioMap_Pig},         {"Lion", &P::Dic_FootStepAudioMap_Lion},
      {"Wolf", &P::Dic_FootStepAudioMap_Wolf},       {"BDragon", &P::Dic_FootStepAudioMap_BDragon},
  };

  // Declared outside the try block, so it is destroyed only after the last read of the shared
  // tree, on every way out.
  const XmlParserClearGuard guard;
  try {
    std::string error;
    if (!Main::XMLParser.LoadXml(content, error)) {
      NiloDebuger::LogErrorFormat("WwiseSoundConfig Xml Parse Exception! {0}", error);
      // Unlike the bank config, nothing is taken from broken text, so the fields stay as they
      // were.
      return false;
    }
    for (const pugi::xml_node child : Main::XMLParser.ToXml().children()) {
      if (child.type() != pugi::node_element) continue;
      const std::string_view tag = child.name();
      const std::string_view value = child.attribute("value").value();
      if (tag == "WeatherSound") {
        for (const pugi::xml_node item : child.children("item")) ReadItem(item, Dic_WeatherAudioMap);
        continue;
      }
      if (tag == "FootStepSound") {
        for (const FootKind& kind : kFootKinds) {
          // Each kind walks its own tag in document order into its own map, so the first item of a
          // type wins within its kind, and several FootStepSound elements merge.
          for (const pugi::xml_node item : child.children(kind.tag)) ReadItem(item, this->*kind.map);
        }
        continue;
      }
      if (tag == "WwiseBGEffectSound") {
        // Copied because the view points into the shared tree. A missing attribute stores an empty
        // string, whereas a number that fails to parse keeps its old value.
        WwiseBGEffectSound = std::string(value);
        continue;
      }
      // Set once the unsigned table has taken the tag, so the signed one cannot handle it again.
      // WwiseLowerPoolSize with "-1" matches no unsigned row and is stored as -1 by the second
      // loop; a tag in neither table is ignored.
      bool known = false;
      for (const UnsignedKey& key : kUnsigned) {
        if (key.tag != tag) continue;
        known = true;
        if (const auto parsed = ConfigValueParse::UInt32(value)) this->*key.field = *parsed;
        else NiloDebuger::LogWarning(std::string(tag) + " Parse Error!");
      }
      for (const SignedKey& key : kSigned) {
        if (key.tag != tag || known) continue;
        if (const auto parsed = ConfigValueParse::Int32(value)) this->*key.field = *parsed;
        else NiloDebuger::LogWarning(std::string(tag) + " Parse Error!");
      }
    }
    // True says that the text was well-formed XML; single values may still have been refused with
    // a warning.
    return true;
  } catch (const std::exception& exception) {
    NiloDebuger::LogErrorFormat("WwiseSoundConfig Xml Parse Exception! {0}", exception.what());
    // Settings read before the exception stay in the object.
    return false;
  }
}

}  // namespace client
