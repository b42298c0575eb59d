/*
 * Builds a data file in memory: a float and an integer as header, then records of tid, length and
 * bytes, the layout ParseDataFile reads.
 */
#include "templates/TemplateFileWriter.h"

#include <bit>

namespace client {

TemplateFileWriter::TemplateFileWriter(float headerVersion, std::int32_t headerData) {
  AppendFloat(bytes_, headerVersion);
  AppendInt32(bytes_, headerData);
}

void TemplateFileWriter::AddRecord(std::int32_t tid, std::string_view bytes) {
  AppendInt32(bytes_, tid);
  AppendInt32(bytes_, static_cast<std::int32_t>(bytes.size()));
  bytes_.append(bytes);
}

// Lowest byte first on any platform: 258 is written as 02 01 00 00.
void TemplateFileWriter::AppendInt32(std::string& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<char>((bits >> shift) & 0xFFU));
  }
}

// Keeps the exact bits: 1.0 is written as 00 00 80 3F.
void TemplateFileWriter::AppendFloat(std::string& out, float value) {
  AppendInt32(out, std::bit_cast<std::int32_t>(value));
}

}  // namespace client
