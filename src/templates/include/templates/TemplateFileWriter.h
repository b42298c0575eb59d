// Writes template data files in the layout the readers expect: the data tool uses it to build the
// game's files from their text sources, and tests build their fixtures with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace client {

class TemplateFileWriter {
 public:
  TemplateFileWriter(float headerVersion, std::int32_t headerData);

  // Appends one record {tid, length, bytes}.
  void AddRecord(std::int32_t tid, std::string_view bytes);

  const std::string& Bytes() const { return bytes_; }

  // Little-endian helpers shared with tests that craft damaged files.
  static void AppendInt32(std::string& out, std::int32_t value);
  static void AppendFloat(std::string& out, float value);

 private:
  std::string bytes_;
};

}  // namespace client
