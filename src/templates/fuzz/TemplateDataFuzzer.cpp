// The template data reader and the record codec over arbitrary files. The reader keeps every
// record inside the file and says why it stopped short; each record that decodes as one of the
// sample game's kinds encodes into bytes that decode and encode again to the same bytes.
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "templates/RecordCodec.h"
#include "templates/RecordLayouts.h"
#include "templates/TemplateFileParser.h"

namespace {

namespace pb = google::protobuf;

[[noreturn]] void Fail(const std::string& why) { fuzz::Fail("template data fuzzer", why); }

// Built once on the first call. The generated factory owns the prototypes, so the raw pointers
// stay valid and callers must not delete them.
const std::vector<const pb::Message*>& Kinds() {
  static const std::vector<const pb::Message*> kinds = [] {
    std::vector<const pb::Message*> out;
    for (const char* kind : {"Item", "Npc", "Text"}) {
      const pb::Descriptor* d = client::RecordLayouts::FindKind(kind);
      if (d == nullptr) Fail(std::string("no layout for ") + kind);
      out.push_back(pb::MessageFactory::generated_factory()->GetPrototype(d));
    }
    return out;
  }();
  return kinds;
}

void CheckContents(const client::TemplateFileContents& contents, std::string_view file) {
  for (const client::TemplateFileRecord& record : contents.records) {
    // Records are views into the file, so their addresses can be compared with its bounds. In a
    // 10-byte file a record at offset 6 may hold 4 bytes, ending exactly at the end; 5 would fail.
    if (record.bytes.data() < file.data() || record.bytes.data() + record.bytes.size() > file.data() + file.size())
      Fail("a record reaches outside the file");
  }
  // Compares two truth values: a complete parse must have an empty error, and every other end must
  // have a text.
  if ((contents.end == client::TemplateFileEnd::Complete) != contents.error.empty())
    Fail("a stop without a reason, or a reason without a stop: " + contents.error);
}

void CheckRecord(std::string_view bytes) {
  for (const pb::Message* prototype : Kinds()) {
    const std::unique_ptr<pb::Message> record(prototype->New());
    // Refusing the bytes is a valid outcome, so the next kind is tried; one record may decode as
    // several kinds.
    if (!client::RecordCodec::Decode(bytes, *record)) continue;
    const std::string encoded = client::RecordCodec::Encode(*record);
    const std::unique_ptr<pb::Message> again(prototype->New());
    if (!client::RecordCodec::Decode(encoded, *again)) Fail("an encoded record does not decode");
    // The second encoding is compared with the first, not with the input, which may decode yet be
    // written differently, for instance with an optional field spelled out at its default.
    if (client::RecordCodec::Encode(*again) != encoded) Fail("decode and encode are not a fixed point");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const client::TemplateFileContents contents = client::TemplateFileParser::ParseDataFile(file);
  CheckContents(contents, file);
  for (const client::TemplateFileRecord& record : contents.records) CheckRecord(record.bytes);
  // The same bytes are also read in the scene layout, where only the bounds and the stop reason
  // are checked.
  CheckContents(client::TemplateFileParser::ParseSceneFile(file), file);
  // Input that yields no records goes to the codec whole, so bytes without valid file framing
  // still exercise decoding.
  if (contents.records.empty()) CheckRecord(file);
  return 0;
}
