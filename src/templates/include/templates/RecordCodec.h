// Encoding and decoding of template records, driven by the record layouts' descriptors so every
// kind follows the same rules: partial records accepted, required scalars always written
// (unset ones at zero), optional fields at their default left out, repeated fields never packed,
// declared fields in ascending tag order followed by the undeclared fields kept from decoding.
// Kinds that ask for it also decode strictly: a bool other than 0 or 1, or an enumeration value
// its type does not list, fails the whole record at any depth.
#pragma once

#include <string>
#include <string_view>

namespace google::protobuf {
class Descriptor;
class Message;
}  // namespace google::protobuf

namespace client {

class RecordCodec {
 public:
  enum class Strictness { Lenient, Strict };

  // Decodes `bytes` into `record` (emptied first) with the strictness of the record's kind.
  // False when the bytes are not a valid record; `record` is empty then.
  static bool Decode(std::string_view bytes, google::protobuf::Message& record);
  static bool Decode(std::string_view bytes, google::protobuf::Message& record,
                     Strictness strictness);

  // Appends the encoding of `record` to `out`.
  static void Encode(const google::protobuf::Message& record, std::string& out);
  static std::string Encode(const google::protobuf::Message& record);

  // The strictness of the kind whose top-level record is `descriptor`.
  static Strictness StrictnessOf(const google::protobuf::Descriptor& descriptor);
  // True when the wire data of a record of `descriptor` passes the strict checks.
  static bool PassesStrictChecks(std::string_view bytes,
                                 const google::protobuf::Descriptor& descriptor);
};

}  // namespace client
