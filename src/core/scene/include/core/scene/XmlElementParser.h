// The XML element parser that every configuration reader shares (Main::XMLParser): load a text,
// read its root element, clear it. Not reentrant: one parse is read to its end before the next.
#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace client {

class XmlElementParser {
 public:
  // False with `error` set (and nothing loaded) when the text is not well-formed XML.
  bool LoadXml(std::string_view text, std::string& error);
  // The root element, or an empty node when nothing is loaded. An absent attribute reads as an
  // empty attribute (`attribute(name).empty()`).
  pugi::xml_node ToXml() const { return document_.document_element(); }
  void Clear() { document_.reset(); }

 private:
  pugi::xml_document document_;
};

}  // namespace client
