/*
 * Flattens XML into a map from element name to text: the root's child elements first, then those
 * of one chosen section, which overwrite equal names. Parsing adds to the map without clearing it.
 */
#include "placeholders/XmlTextRecord.h"

#include <stdexcept>

#include <pugixml.hpp>

namespace client {

namespace {

void ReadKeys(const pugi::xml_node& parent, std::map<std::string, std::string, std::less<>>& values) {
  for (const pugi::xml_node& child : parent.children()) {
    if (child.type() != pugi::node_element) continue;
    // The attribute wins over the text: <A value="1">2</A> gives "1", <A>2</A> gives "2". empty()
    // here means absent, so value="" stores an empty text.
    const pugi::xml_attribute value = child.attribute("value");
    values[child.name()] = value.empty() ? child.text().get() : value.value();
  }
}

}  // namespace

bool XmlTextRecord::ParseSection(std::string_view content, std::string_view section) {
  pugi::xml_document document;
  const pugi::xml_parse_result result = document.load_buffer(content.data(), content.size());
  if (!result) throw std::runtime_error(std::string("bad XML: ") + result.description());
  const pugi::xml_node root = document.document_element();
  if (root.empty()) throw std::runtime_error("bad XML: no root element");
  ReadKeys(root, values_);
  if (section.empty()) return true;
  const pugi::xml_node part = root.child(std::string(section).c_str());
  // The root's keys stay stored even when the section is absent.
  if (part.empty()) return false;
  ReadKeys(part, values_);
  return true;
}

std::string XmlTextRecord::Get(std::string_view key) const {
  const auto found = values_.find(key);
  // A missing key and an empty value read alike.
  return found != values_.end() ? found->second : std::string();
}

bool PlayerNearCameraConfig::ParseFromXmlString(std::string_view content, int prof) {
  prof_ = prof;
  return record_.ParseSection(content, "Prof" + std::to_string(prof));
}

}  // namespace client
