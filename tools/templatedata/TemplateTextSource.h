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
#include <utility>
#include <vector>

namespace client {

class TemplateTextSource {
 public:
  // The data file of a source text, or no value with `error` set (the line it concerns included).
  static std::optional<std::string> BuildDataFile(std::string_view source, std::string& error);
  // One scene template file per record, as the scene data folder holds them: the tid (4 bytes,
  // little-endian) followed by the record. Answered as (tid, file bytes) in source order.
  static std::optional<std::vector<std::pair<std::int32_t, std::string>>> BuildSceneFiles(std::string_view source,
                                                                                            std::string& error);

 private:
  struct Parsed {
    float version = 0.0F;
    std::int32_t data = 0;
    std::vector<std::pair<std::int32_t, std::string>> records;
  };
  static std::optional<Parsed> Parse(std::string_view source, std::string& error);
};

}  // namespace client
