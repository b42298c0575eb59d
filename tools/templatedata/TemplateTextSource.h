// The readable source of one template data file: directives naming the kind and the header, then
// one record per paragraph in protocol-buffers text format. The data tool turns it into the
// "<kind>.data" file the client reads, so the sample game's data can be reviewed and rebuilt.
//
//   # comment
//   @kind Item
//   @version 1
//   @data 0
//   Id: 1 Name: "Sword"
//
//   Id: 2
//   Name: "Shield"
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace client {

class TemplateTextSource {
 public:
  // The data file of a source text, or no value with `error` set (the line it concerns included).
  static std::optional<std::string> BuildDataFile(std::string_view source, std::string& error);
};

}  // namespace client
