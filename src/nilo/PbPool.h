// The message layouts the pb module codes by: read from binary FileDescriptorSets into flat
// tables (one row per message, fields sorted by number), so decoding never consults libprotobuf.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nilo::detail {

// The wire kinds of proto2 fields, numbered as descriptor.proto numbers them.
enum class PbType : std::uint8_t {
  Double = 1, Float = 2, Int64 = 3, UInt64 = 4, Int32 = 5, Fixed64 = 6, Fixed32 = 7, Bool = 8, String = 9,
  Group = 10, Message = 11, Bytes = 12, UInt32 = 13, Enum = 14, SFixed32 = 15, SFixed64 = 16, SInt32 = 17, SInt64 = 18,
};

struct PbField {
  std::string name;
  std::uint32_t number = 0;
  PbType type = PbType::Int32;
  bool repeated = false;
  bool packed = false;
  bool required = false;
  int message = -1;  // the nested message row, for Message fields
  int enumRow = -1;  // the enum row, for Enum fields
  int keyId = 0;     // the slot of the field's name in the per-state key table
  // The declared (or proto2 implicit) default of a singular field.
  double numberDefault = 0;
  bool boolDefault = false;
  std::string textDefault;
};

struct PbMessage {
  std::string fullName;
  std::vector<PbField> fields;                   // sorted by number
  std::vector<int> byNumber;                     // field number -> index into fields, -1 (small numbers)
  std::unordered_map<std::uint32_t, int> sparse;  // larger field numbers
  const PbField* FindField(std::uint32_t number) const {
    if (number < byNumber.size()) {
      const int i = byNumber[number];
      return i < 0 ? nullptr : &fields[static_cast<std::size_t>(i)];
    }
    const auto it = sparse.find(number);
    return it == sparse.end() ? nullptr : &fields[static_cast<std::size_t>(it->second)];
  }
};

struct PbEnum {
  std::string fullName;
  std::unordered_map<std::string, std::int32_t> values;
  std::int32_t first = 0;
};

// Lets the name maps be searched with a string_view, with no std::string made per lookup.
struct PbNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using PbNameMap = std::unordered_map<std::string, int, PbNameHash, std::equal_to<>>;

class PbPool {
public:
  // Adds the types of a serialised FileDescriptorSet; a type already known is replaced. False, with
  // the reason, for bytes that do not parse or a reference to a type the set does not define.
  bool Load(std::span<const std::uint8_t> bytes, std::string* error);
  void Clear();
  // The message row of a full name ("pkg.Msg", a leading '.' allowed), -1 when unknown.
  int FindMessage(std::string_view fullName) const;
  const PbMessage& Message(int row) const { return messages_[static_cast<std::size_t>(row)]; }
  const PbEnum* FindEnum(int row) const { return row < 0 ? nullptr : &enums_[static_cast<std::size_t>(row)]; }
  // Every field name in key-table order (slot i + 1 holds name i).
  const std::vector<std::string>& KeyNames() const { return keyNames_; }
  // Changes whenever types are added, so per-state caches know to rebuild.
  std::uint64_t Generation() const { return generation_; }

private:
  std::vector<PbMessage> messages_;
  std::vector<PbEnum> enums_;
  PbNameMap messageRows_;
  PbNameMap enumRows_;
  std::vector<std::string> keyNames_;
  std::unordered_map<std::string, int> keyIds_;
  std::uint64_t generation_ = 0;
};

}  // namespace nilo::detail
