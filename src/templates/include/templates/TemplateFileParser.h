// Splits the bytes of a template data file (or a scene template file) into its header and its
// records without copying them. Every bound is checked against the file length, so a cut or
// corrupt file ends the parse with the records before the damage and a message saying where.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace client {

struct TemplateFileRecord {
  std::int32_t tid = 0;
  std::string_view bytes;  // a view into the parsed file
};

enum class TemplateFileEnd {
  Complete,        // every byte belonged to a record
  Truncated,       // the file ends inside the header, a tid or a length field
  NegativeLength,  // a record declares a length below zero
  PastEnd,         // a record declares more bytes than the file has left
};

struct TemplateFileContents {
  bool hasHeaderVersion = false;
  bool hasHeaderData = false;
  float headerVersion = 0.0F;
  std::int32_t headerData = 0;
  std::vector<TemplateFileRecord> records;
  TemplateFileEnd end = TemplateFileEnd::Complete;
  // What went wrong and at which offset; empty for a complete file.
  std::string error;
};

class TemplateFileParser {
 public:
  // float32 header version, int32 header data, then {int32 tid, int32 length, bytes} to the end.
  static TemplateFileContents ParseDataFile(std::string_view file);
  // One int32 tid, then one record that fills the rest of the file; an empty file holds nothing.
  static TemplateFileContents ParseSceneFile(std::string_view file);
};

}  // namespace client
