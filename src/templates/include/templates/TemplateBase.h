// What every template record offers the data checks besides its fields: copies, its encoding and
// the CSV quoting of report cells. The records are the generated classes of the layouts, so these
// are helpers over any record rather than a base class the generated code would have to derive.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <google/protobuf/message.h>

namespace client::Template {

class TemplateBase {
 public:
  // A copy of the record holding the same values.
  template <class Record>
  static std::unique_ptr<Record> Clone(const Record& record) {
    return std::make_unique<Record>(record);
  }

  // A copy made through the record's own encoding, so it carries exactly what would be written
  // (undeclared fields included).
  template <class Record>
  static std::unique_ptr<Record> DeepClone(const Record& record) {
    auto copy = std::make_unique<Record>();
    DecodeCopy(Serialize(record), *copy);
    return copy;
  }

  // The record encoded as the message of its own class.
  static std::string Serialize(const google::protobuf::Message& record);

  // RFC 4180 quoting of one CSV cell: quotes doubled; the cell enclosed in quotes when it holds a
  // comma, a quote, a carriage return or a line feed.
  static std::string ProcessStringForCsv(std::string_view strOrig);

 private:
  static void DecodeCopy(const std::string& bytes, google::protobuf::Message& into);
};

}  // namespace client::Template
