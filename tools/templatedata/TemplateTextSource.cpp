#include "TemplateTextSource.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/tokenizer.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <charconv>
#include <memory>
#include <set>
#include <vector>

#include "templates/RecordCodec.h"
#include "templates/TemplateFileWriter.h"
#include "templates/RecordLayouts.h"

namespace client {
namespace {

namespace pb = google::protobuf;

struct Paragraph {
  int firstLine = 0;
  std::string text;
};

// Collects text-format errors with the source's own line numbers (the parser counts from 0).
class ErrorCollector : public pb::io::ErrorCollector {
 public:
  explicit ErrorCollector(int firstLine) : firstLine_(firstLine) {}
  void AddError(int line, pb::io::ColumnNumber column, const std::string& message) override {
    if (text.empty()) {
      text = "line " + std::to_string(firstLine_ + line) + ":" + std::to_string(column + 1) +
             ": " + message;
    }
  }
  std::string text;

 private:
  int firstLine_;
};

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

std::optional<TemplateTextSource::Parsed> TemplateTextSource::Parse(std::string_view source,
                                                                   std::string& error) {
  std::string kind;
  float version = 0.0F;
  std::int32_t data = 0;
  std::vector<Paragraph> paragraphs;
  bool inParagraph = false;
  int lineNumber = 0;
  while (!source.empty()) {
    const std::size_t end = source.find('\n');
    const std::string_view line = Trim(source.substr(0, end));
    source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
    ++lineNumber;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (line.empty()) {
      inParagraph = false;
      continue;
    }
    if (line.front() == '#') {
      continue;
    }
    if (line.front() == '@') {
      const std::size_t space = line.find(' ');
      const std::string_view name = line.substr(1, space == std::string_view::npos ? space : space - 1);
      const std::string_view value =
          space == std::string_view::npos ? std::string_view() : Trim(line.substr(space + 1));
      if (name == "kind") {
        kind = value;
      } else if (name == "version") {
        try {
          version = std::stof(std::string(value));
        } catch (const std::exception&) {
          error = where + "bad @version";
          return std::nullopt;
        }
      } else if (name == "data") {
        const auto parsed = std::from_chars(value.data(), value.data() + value.size(), data);
        if (parsed.ec != std::errc() || parsed.ptr != value.data() + value.size()) {
          error = where + "bad @data";
          return std::nullopt;
        }
      } else {
        error = where + "unknown directive @" + std::string(name);
        return std::nullopt;
      }
      continue;
    }
    if (!inParagraph) {
      paragraphs.push_back({lineNumber, {}});
      inParagraph = true;
    }
    paragraphs.back().text.append(line).append("\n");
  }
  const pb::Descriptor* const descriptor = RecordLayouts::FindKind(kind);
  if (descriptor == nullptr) {
    error = "no record layout for @kind '" + kind + "'";
    return std::nullopt;
  }
  const pb::Message* const prototype = pb::MessageFactory::generated_factory()->GetPrototype(descriptor);
  Parsed parsed{version, data, {}};
  std::set<std::int32_t> seen;
  for (const Paragraph& paragraph : paragraphs) {
    std::unique_ptr<pb::Message> record(prototype->New());
    pb::TextFormat::Parser parser;
    ErrorCollector collector(paragraph.firstLine);
    parser.RecordErrorsTo(&collector);
    parser.AllowPartialMessage(true);
    if (!parser.ParseFromString(paragraph.text, record.get())) {
      error = collector.text.empty() ? "line " + std::to_string(paragraph.firstLine) + ": bad record"
                                     : collector.text;
      return std::nullopt;
    }
    const pb::FieldDescriptor* const idField = descriptor->FindFieldByNumber(1);
    const std::int32_t tid = record->GetReflection()->GetInt32(*record, idField);
    if (!seen.insert(tid).second) {
      error = "line " + std::to_string(paragraph.firstLine) + ": Id " + std::to_string(tid) +
              " appears twice";
      return std::nullopt;
    }
    parsed.records.emplace_back(tid, RecordCodec::Encode(*record));
  }
  return parsed;
}

std::optional<std::string> TemplateTextSource::BuildDataFile(std::string_view source,
                                                             std::string& error) {
  const std::optional<Parsed> parsed = Parse(source, error);
  if (!parsed) {
    return std::nullopt;
  }
  TemplateFileWriter writer(parsed->version, parsed->data);
  for (const auto& [tid, bytes] : parsed->records) {
    writer.AddRecord(tid, bytes);
  }
  return writer.Bytes();
}

std::optional<std::vector<std::pair<std::int32_t, std::string>>> TemplateTextSource::BuildSceneFiles(
    std::string_view source, std::string& error) {
  std::optional<Parsed> parsed = Parse(source, error);
  if (!parsed) {
    return std::nullopt;
  }
  for (auto& [tid, bytes] : parsed->records) {
    const auto id = static_cast<std::uint32_t>(tid);
    const char prefix[4] = {static_cast<char>(id & 0xFF), static_cast<char>((id >> 8) & 0xFF),
                            static_cast<char>((id >> 16) & 0xFF), static_cast<char>((id >> 24) & 0xFF)};
    bytes.insert(0, prefix, 4);
  }
  return std::move(parsed->records);
}

}  // namespace client
