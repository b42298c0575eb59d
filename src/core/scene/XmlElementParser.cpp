/*
 * Loads XML text into the held document, reporting failures through the error string.
 */
#include "core/scene/XmlElementParser.h"

namespace client {

bool XmlElementParser::LoadXml(std::string_view text, std::string& error) {
  document_.reset();
  const pugi::xml_parse_result result = document_.load_buffer(text.data(), text.size());
  if (!result) {
    error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
    // pugixml can keep the nodes parsed before the error, so they are dropped.
    document_.reset();
    return false;
  }
  if (document_.document_element().empty()) {
    error = "no root element";
    return false;
  }
  error.clear();
  return true;
}

}  // namespace client
