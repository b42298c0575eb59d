// A source-text to translation table read from an XML text of <item origin=".." translation=".."/>
// elements; a text without translation reads as itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace client {

class StringTable {
 public:
  // True when the text parsed (also with no items); false on malformed XML, the table unchanged.
  bool LoadText(std::string_view xml);
  std::string operator[](const std::string& origin) const;
  bool IsLoaded() const { return _StringMap.has_value(); }

 private:
  std::optional<std::unordered_map<std::string, std::string>> _StringMap;
};

}  // namespace client
