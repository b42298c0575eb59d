#include "templates/TemplateBase.h"

#include "templates/RecordCodec.h"

namespace client::Template {

std::string TemplateBase::Serialize(const google::protobuf::Message& record) {
  return RecordCodec::Encode(record);
}

void TemplateBase::DecodeCopy(const std::string& bytes, google::protobuf::Message& into) {
  // A copy is not a check: our own encoding of a strict kind may hold an unset enumeration at 0.
  RecordCodec::Decode(bytes, into, RecordCodec::Strictness::Lenient);
}

std::string TemplateBase::ProcessStringForCsv(std::string_view strOrig) {
  std::string doubled;
  doubled.reserve(strOrig.size() + 2);
  for (const char c : strOrig) {
    doubled += c;
    if (c == '"') {
      doubled += '"';
    }
  }
  if (doubled.find_first_of(",\"\r\n") == std::string::npos) {
    return doubled;
  }
  return '"' + doubled + '"';
}

}  // namespace client::Template
