#include "templates/TemplateFileParser.h"

#include <bit>

#include "TemplateLog.h"
#include "engine/LittleEndian.h"

namespace client {
namespace {

// Reads the 4-byte field at `offset` when the file still holds it.
bool ReadField(std::string_view file, std::size_t offset, std::uint32_t& out) {
  if (file.size() < 4 || offset > file.size() - 4) {
    return false;
  }
  out = LoadLittleEndian<std::uint32_t>(file.data() + offset);
  return true;
}

void MarkTruncated(TemplateFileContents& contents, std::string_view file, std::size_t offset,
                   std::string_view field) {
  contents.end = TemplateFileEnd::Truncated;
  contents.error = TemplateLog::Format(
      "Unable to read beyond the end of the stream: {0} at offset {1} needs 4 bytes, {2} left",
      {std::string(field), std::to_string(offset), std::to_string(file.size() - offset)});
}

// How many whole records follow `offset`, stepping over their length fields only, so the list is
// sized once: a data set holds hundreds of thousands of records, and growing the list as they
// come copies it again and again. A damaged record ends the count; the read proper reports it.
std::size_t CountRecords(std::string_view file, std::size_t offset) {
  std::size_t count = 0;
  std::uint32_t rawLength = 0;
  while (offset < file.size() && ReadField(file, offset + 4, rawLength)) {
    const auto length = static_cast<std::int32_t>(rawLength);
    const std::size_t start = offset + 8;
    if (length < 0 || static_cast<std::size_t>(length) > file.size() - start) {
      break;
    }
    ++count;
    offset = start + static_cast<std::size_t>(length);
  }
  return count;
}

// Reads {tid, length, bytes} records from `offset` to the end of the file.
void ReadRecords(std::string_view file, std::size_t offset, TemplateFileContents& contents) {
  contents.records.reserve(CountRecords(file, offset));
  while (offset < file.size()) {
    std::uint32_t tid = 0;
    if (!ReadField(file, offset, tid)) {
      MarkTruncated(contents, file, offset, "tid");
      return;
    }
    std::uint32_t rawLength = 0;
    if (!ReadField(file, offset + 4, rawLength)) {
      MarkTruncated(contents, file, offset + 4, "length");
      return;
    }
    const auto length = static_cast<std::int32_t>(rawLength);
    const std::size_t start = offset + 8;
    if (length < 0) {
      contents.end = TemplateFileEnd::NegativeLength;
      contents.error = TemplateLog::Format(
          "record {0} at offset {1} declares the negative length {2}",
          {std::to_string(static_cast<std::int32_t>(tid)), std::to_string(offset),
           std::to_string(length)});
      return;
    }
    if (static_cast<std::size_t>(length) > file.size() - start) {
      contents.end = TemplateFileEnd::PastEnd;
      contents.error = TemplateLog::Format(
          "record {0} at offset {1} declares {2} bytes, {3} left",
          {std::to_string(static_cast<std::int32_t>(tid)), std::to_string(offset),
           std::to_string(length), std::to_string(file.size() - start)});
      return;
    }
    contents.records.push_back(
        {static_cast<std::int32_t>(tid), file.substr(start, static_cast<std::size_t>(length))});
    offset = start + static_cast<std::size_t>(length);
  }
}

}  // namespace

TemplateFileContents TemplateFileParser::ParseDataFile(std::string_view file) {
  TemplateFileContents contents;
  std::uint32_t version = 0;
  if (!ReadField(file, 0, version)) {
    MarkTruncated(contents, file, 0, "header version");
    return contents;
  }
  contents.hasHeaderVersion = true;
  contents.headerVersion = std::bit_cast<float>(version);
  std::uint32_t data = 0;
  if (!ReadField(file, 4, data)) {
    MarkTruncated(contents, file, 4, "header data");
    return contents;
  }
  contents.hasHeaderData = true;
  contents.headerData = static_cast<std::int32_t>(data);
  ReadRecords(file, 8, contents);
  return contents;
}

TemplateFileContents TemplateFileParser::ParseSceneFile(std::string_view file) {
  TemplateFileContents contents;
  if (file.empty()) {
    return contents;
  }
  std::uint32_t tid = 0;
  if (!ReadField(file, 0, tid)) {
    MarkTruncated(contents, file, 0, "tid");
    return contents;
  }
  contents.records.push_back({static_cast<std::int32_t>(tid), file.substr(4)});
  return contents;
}

}  // namespace client
