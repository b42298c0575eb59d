/*
 * Maps original strings to translations read from XML, and returns the original text when no
 * translation is known.
 */
#include "ui/StringTable.h"

#include <pugixml.hpp>

namespace client {

bool StringTable::LoadText(std::string_view xml) {
  pugi::xml_document document;
  if (!document.load_buffer(xml.data(), xml.size())) return false;
  // Created only after a successful parse and kept between loads, so a later document adds entries
  // and replaces the origins it repeats.
  if (!_StringMap) _StringMap.emplace();
  for (const pugi::xml_node item : document.document_element().children()) {
    const pugi::xml_attribute origin = item.attribute("origin");
    const pugi::xml_attribute translation = item.attribute("translation");
    if (item.type() != pugi::node_element || origin.empty() || translation.empty()) continue;
    (*_StringMap)[origin.value()] = translation.value();
  }
  return true;
}

std::string StringTable::operator[](const std::string& origin) const {
  if (!_StringMap) return origin;
  const auto found = _StringMap->find(origin);
  return found != _StringMap->end() ? found->second : origin;
}

}  // namespace client
