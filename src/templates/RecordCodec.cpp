/*
 * Turns protobuf records into wire bytes and back by walking their descriptors, with its own
 * encoder in place of the library's serializer. Decoding parses with the library and, for the
 * record kinds in the strict table, reads the raw bytes a second time to reject boolean and
 * enumeration values the parser would tolerate. Encoding writes fields in ascending tag order,
 * leaves out optional values equal to their default, fills in unset required scalars and keeps
 * unknown fields. Nested records recurse with a depth number that selects a per-thread scratch
 * buffer, so that number must grow by one at each level.
 */
#include "templates/RecordCodec.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>
#include <google/protobuf/wire_format.h>
#include <google/protobuf/wire_format_lite.h>

#include <algorithm>
#include <bit>
#include <deque>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

namespace client {
namespace {

namespace pb = google::protobuf;
using pb::FieldDescriptor;
using pb::internal::WireFormat;
using pb::internal::WireFormatLite;

// The kinds whose layouts decode strictly, one row per kind.
constexpr std::array<std::string_view, 45> kStrictKinds = {
    "ExpFind",          "Expedition",        "FactionRelationship", "Faction",
    "FestivalActivity", "FightPropertyConfig", "FightProperty",     "Fortress",
    "FrontLine",        "Fun",               "Fund",                "ParagonLevelAttr",
    "ParagonLevelExp",  "PetLevel",          "PetQualityInfo",      "Pet",
    "PlayerStrongCell", "PlayerStrongValue", "PlayerStrong",        "Profession",
    "PublicDrop",       "QuestChapter",      "QuestGroupReward",    "QuestGroup",
    "QuestLib",         "Quest",             "QuickStore",          "RankReward",
    "Rank",             "Reputation",        "ReviveRule",          "Reward",
    "RuneLevelUp",      "Rune",              "Scene",               "ScriptCalendar",
    "SensitiveWord",    "Service",           "Sign",                "SkillLearnCondition",
    "SkillLevelUpCondition", "SkillLevelUp", "SkillMastery",        "Skill",
    "SpecialId",
};

// Nesting deeper than any layout has means hostile data; it fails rather than recursing on.
constexpr int kMaxDepth = 64;

// The fields of a record in ascending tag order (layouts may declare them in another order).
// Each thread keeps its own cache, so encoding takes no lock.
const std::vector<const FieldDescriptor*>& FieldsByTag(const pb::Descriptor& descriptor) {
  // Keyed by descriptor address, so a descriptor must stay alive as long as threads that have
  // encoded with it. EncodeMessage iterates over the returned list while nested records add
  // entries; that works because unordered_map keeps references to its elements valid when it
  // rehashes.
  thread_local std::unordered_map<const pb::Descriptor*, std::vector<const FieldDescriptor*>> cache;
  auto [slot, added] = cache.try_emplace(&descriptor);
  if (added) {
    for (int i = 0; i < descriptor.field_count(); ++i) {
      slot->second.push_back(descriptor.field(i));
    }
    std::sort(slot->second.begin(), slot->second.end(),
              [](const FieldDescriptor* a, const FieldDescriptor* b) {
                return a->number() < b->number();
              });
  }
  return slot->second;
}

// Call it for boolean and enumeration fields alone: anything that is not a boolean is looked up
// through enum_type().
bool ValueAllowed(const FieldDescriptor& field, std::uint64_t value) {
  if (field.type() == FieldDescriptor::TYPE_BOOL) {
    return value <= 1;
  }
  // A negative enumeration value arrives as a sign-extended 64-bit varint; the cast takes its low
  // 32 bits, so ten bytes meaning -1 are looked up as -1.
  return field.enum_type()->FindValueByNumber(static_cast<std::int32_t>(value)) != nullptr;
}

// Walks one message level of the raw bytes up to the current limit and recurses into nested
// messages. The values are checked and dropped; nothing is stored. The outermost record has depth
// 0, so 64 levels of nesting below it pass and the next one fails.
bool CheckStrict(pb::io::CodedInputStream& in, const pb::Descriptor& descriptor, int depth) {
  if (depth > kMaxDepth) {
    return false;
  }
  while (true) {
    const std::uint32_t tag = in.ReadTag();
    if (tag == 0) {
      // A zero tag means the end of the input or limit, but also a malformed tag. True is
      // therefore provisional, and both callers ask ConsumedEntireMessage() as well to tell the
      // two apart.
      return true;
    }
    const FieldDescriptor* const field =
        descriptor.FindFieldByNumber(static_cast<int>(WireFormatLite::GetTagFieldNumber(tag)));
    const WireFormatLite::WireType wireType = WireFormatLite::GetTagWireType(tag);
    const bool checked = field != nullptr && (field->type() == FieldDescriptor::TYPE_BOOL ||
                                              field->type() == FieldDescriptor::TYPE_ENUM);
    if (checked && wireType == WireFormatLite::WIRETYPE_VARINT) {
      std::uint64_t value = 0;
      if (!in.ReadVarint64(&value) || !ValueAllowed(*field, value)) {
        return false;
      }
    } else if (checked && field->is_repeated() &&
               wireType == WireFormatLite::WIRETYPE_LENGTH_DELIMITED) {
      // A packed list is accepted by the decoder, so its elements are checked too.
      int length = 0;
      if (!in.ReadVarintSizeAsInt(&length)) {
        return false;
      }
      // The limit confines the loop to this list, so the elements are read without tags until its
      // bytes are used up. A list of length 0 passes.
      const auto limit = in.PushLimit(length);
      while (in.BytesUntilLimit() > 0) {
        std::uint64_t value = 0;
        if (!in.ReadVarint64(&value) || !ValueAllowed(*field, value)) {
          return false;
        }
      }
      in.PopLimit(limit);
    } else if (field != nullptr && field->type() == FieldDescriptor::TYPE_MESSAGE &&
               wireType == WireFormatLite::WIRETYPE_LENGTH_DELIMITED) {
      int length = 0;
      if (!in.ReadVarintSizeAsInt(&length)) {
        return false;
      }
      const auto limit = in.PushLimit(length);
      // ConsumedEntireMessage() has to be asked before PopLimit, which forgets how the nested
      // message ended.
      if (!CheckStrict(in, *field->message_type(), depth + 1) || !in.ConsumedEntireMessage()) {
        return false;
      }
      in.PopLimit(limit);
    } else if (!WireFormat::SkipField(&in, tag, nullptr)) {
      return false;
    }
  }
}

// The value an unset required scalar is written with: its declared default, else zero.
std::int32_t UnsetEnumNumber(const FieldDescriptor& field) {
  // Zero is used even when the enumeration's first listed value is another number, whereas the
  // reflection getter would answer that first value.
  return field.has_default_value() ? field.default_value_enum()->number() : 0;
}

// Appends wire data to a string: the encoder builds every record in place, nested records in
// per-depth scratch buffers, so an encoding allocates only as its output grows.
void PutVarint(std::string& out, std::uint64_t value) {
  // Seven bits go out per byte, lowest first, with the high bit set while more follow: 300 becomes
  // 0xAC 0x02. Zero still takes one byte.
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}
void PutTag(std::string& out, int number, WireFormatLite::WireType type) {
  // The low three bits hold the wire type: field 2 with a length-delimited value (type 2) gives
  // 0x12. From field 16 on the tag needs two bytes or more.
  PutVarint(out, (static_cast<std::uint64_t>(number) << 3) | static_cast<std::uint64_t>(type));
}
void PutFixed32(std::string& out, std::uint32_t value) {
  // Shifting puts the lowest byte first whatever the machine's byte order is, as the wire format
  // demands: 1 becomes 01 00 00 00.
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}
void PutFixed64(std::string& out, std::uint64_t value) {
  for (int shift = 0; shift < 64; shift += 8) {
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}
// int32 and enumeration values are sign-extended: a negative one takes ten bytes.
void PutSigned(std::string& out, int number, std::int64_t value) {
  PutTag(out, number, WireFormatLite::WIRETYPE_VARINT);
  // The int64_t parameter has already widened the sign, so -1 goes out as nine 0xFF bytes and a
  // 0x01.
  PutVarint(out, static_cast<std::uint64_t>(value));
}
void PutUnsigned(std::string& out, int number, std::uint64_t value) {
  PutTag(out, number, WireFormatLite::WIRETYPE_VARINT);
  PutVarint(out, value);
}
void PutBytes(std::string& out, int number, const std::string& value) {
  // Tag, length, then the raw bytes: "abc" in field 2 becomes 12 03 61 62 63.
  PutTag(out, number, WireFormatLite::WIRETYPE_LENGTH_DELIMITED);
  PutVarint(out, value.size());
  out += value;
}
void PutUnknown(std::string& out, const pb::UnknownFieldSet& fields) {
  // SerializeToString replaces the content of its target, so a temporary protects what out already
  // holds. The fields carry their own tags and need no prefix here.
  std::string bytes;
  fields.SerializeToString(&bytes);
  out += bytes;
}

void EncodeMessage(const pb::Message& record, std::string& out, int depth);

// A nested record's length precedes its bytes and is unknown until it is encoded, so it is built
// in a buffer first and then copied behind its tag and length.
void WriteNested(int number, const pb::Message& nested, std::string& out, int depth) {
  // A deque keeps the buffers of the outer depths in place while deeper ones are added.
  thread_local std::deque<std::string> scratch;
  while (static_cast<int>(scratch.size()) <= depth) {
    scratch.emplace_back();
  }
  // While a record is being built, out may be the buffer of the depth above, and deeper records
  // use the later slots. Siblings at one depth can share a slot because each is copied out before
  // the next begins. Clearing normally keeps the capacity for reuse.
  std::string& buffer = scratch[static_cast<std::size_t>(depth)];
  buffer.clear();
  EncodeMessage(nested, buffer, depth + 1);
  PutBytes(out, number, buffer);
}

// Writes one element of `field`: element `index` of a repeated field, or the single value.
void WriteElement(const pb::Message& record, const FieldDescriptor& field, int index,
                  std::string& out, int depth) {
  const pb::Reflection& r = *record.GetReflection();
  // Each element of a repeated field is written with its own tag; a packed declaration is not
  // consulted. Protobuf decoders accept both forms. For a single value the index is ignored.
  const bool repeated = field.is_repeated();
  const int n = field.number();
  const auto int32 = [&] {
    return repeated ? r.GetRepeatedInt32(record, &field, index) : r.GetInt32(record, &field);
  };
  const auto int64 = [&] {
    return repeated ? r.GetRepeatedInt64(record, &field, index) : r.GetInt64(record, &field);
  };
  const auto uint32 = [&] {
    return repeated ? r.GetRepeatedUInt32(record, &field, index) : r.GetUInt32(record, &field);
  };
  const auto uint64 = [&] {
    return repeated ? r.GetRepeatedUInt64(record, &field, index) : r.GetUInt64(record, &field);
  };
  // The switch goes by declared type, not by C++ type: int32, sint32 and sfixed32 share a getter
  // but differ on the wire.
  switch (field.type()) {
    case FieldDescriptor::TYPE_INT32:
      PutSigned(out, n, int32());
      break;
    case FieldDescriptor::TYPE_SINT32:
      // ZigZag maps small negative numbers to small varints: 0, -1, 1, -2 become 0, 1, 2, 3.
      PutUnsigned(out, n, WireFormatLite::ZigZagEncode32(int32()));
      break;
    case FieldDescriptor::TYPE_SFIXED32:
      PutTag(out, n, WireFormatLite::WIRETYPE_FIXED32);
      PutFixed32(out, static_cast<std::uint32_t>(int32()));
      break;
    case FieldDescriptor::TYPE_INT64:
      PutSigned(out, n, int64());
      break;
    case FieldDescriptor::TYPE_SINT64:
      PutUnsigned(out, n, WireFormatLite::ZigZagEncode64(int64()));
      break;
    case FieldDescriptor::TYPE_SFIXED64:
      PutTag(out, n, WireFormatLite::WIRETYPE_FIXED64);
      PutFixed64(out, static_cast<std::uint64_t>(int64()));
      break;
    case FieldDescriptor::TYPE_UINT32:
      PutUnsigned(out, n, uint32());
      break;
    case FieldDescriptor::TYPE_FIXED32:
      PutTag(out, n, WireFormatLite::WIRETYPE_FIXED32);
      PutFixed32(out, uint32());
      break;
    case FieldDescriptor::TYPE_UINT64:
      PutUnsigned(out, n, uint64());
      break;
    case FieldDescriptor::TYPE_FIXED64:
      PutTag(out, n, WireFormatLite::WIRETYPE_FIXED64);
      PutFixed64(out, uint64());
      break;
    case FieldDescriptor::TYPE_FLOAT:
      PutTag(out, n, WireFormatLite::WIRETYPE_FIXED32);
      // The bit pattern is copied, not the number converted, so 1.0F goes out as 0x3F800000.
      PutFixed32(out, std::bit_cast<std::uint32_t>(
                          repeated ? r.GetRepeatedFloat(record, &field, index) : r.GetFloat(record, &field)));
      break;
    case FieldDescriptor::TYPE_DOUBLE:
      PutTag(out, n, WireFormatLite::WIRETYPE_FIXED64);
      PutFixed64(out, std::bit_cast<std::uint64_t>(repeated ? r.GetRepeatedDouble(record, &field, index)
                                                            : r.GetDouble(record, &field)));
      break;
    case FieldDescriptor::TYPE_BOOL:
      PutUnsigned(out, n,
                  (repeated ? r.GetRepeatedBool(record, &field, index) : r.GetBool(record, &field)) ? 1 : 0);
      break;
    case FieldDescriptor::TYPE_ENUM:
      PutSigned(out, n,
                repeated ? r.GetRepeatedEnumValue(record, &field, index) : r.GetEnumValue(record, &field));
      break;
    case FieldDescriptor::TYPE_STRING:
    case FieldDescriptor::TYPE_BYTES: {
      // The getter may return a reference into this string, so it has to outlive the PutBytes
      // call.
      std::string scratch;
      PutBytes(out, n,
               repeated ? r.GetRepeatedStringReference(record, &field, index, &scratch)
                        : r.GetStringReference(record, &field, &scratch));
      break;
    }
    case FieldDescriptor::TYPE_MESSAGE:
      WriteNested(n, repeated ? r.GetRepeatedMessage(record, &field, index) : r.GetMessage(record, &field),
                  out, depth);
      break;
    case FieldDescriptor::TYPE_GROUP:
      // Layouts never use groups; a group field has no encoding of ours.
      break;
  }
}

// True when a set optional scalar or string holds its declared default (or zero / empty when no
// default is declared): such a field is left out.
bool HoldsDefault(const pb::Message& record, const FieldDescriptor& field) {
  // The field must be a single one; EncodeMessage asks this for set fields that are neither
  // required nor messages.
  const pb::Reflection& r = *record.GetReflection();
  const bool declared = field.has_default_value();
  switch (field.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
      return r.GetInt32(record, &field) == (declared ? field.default_value_int32() : 0);
    case FieldDescriptor::CPPTYPE_INT64:
      return r.GetInt64(record, &field) == (declared ? field.default_value_int64() : 0);
    case FieldDescriptor::CPPTYPE_UINT32:
      return r.GetUInt32(record, &field) == (declared ? field.default_value_uint32() : 0U);
    case FieldDescriptor::CPPTYPE_UINT64:
      return r.GetUInt64(record, &field) == (declared ? field.default_value_uint64() : 0U);
    case FieldDescriptor::CPPTYPE_FLOAT:
      // Comparison is by value: -0.0 equals 0.0 and is left out, while NaN equals nothing and is
      // written.
      return r.GetFloat(record, &field) == (declared ? field.default_value_float() : 0.0F);
    case FieldDescriptor::CPPTYPE_DOUBLE:
      return r.GetDouble(record, &field) == (declared ? field.default_value_double() : 0.0);
    case FieldDescriptor::CPPTYPE_BOOL:
      return r.GetBool(record, &field) == (declared && field.default_value_bool());
    case FieldDescriptor::CPPTYPE_ENUM:
      return r.GetEnumValue(record, &field) == UnsetEnumNumber(field);
    case FieldDescriptor::CPPTYPE_STRING: {
      std::string scratch;
      return r.GetStringReference(record, &field, &scratch) ==
             (declared ? field.default_value_string() : std::string());
    }
    case FieldDescriptor::CPPTYPE_MESSAGE:
      return false;
  }
  return false;
}

// An unset required scalar: written with its declared default, else zero.
void WriteUnsetRequired(const pb::Message& record, const FieldDescriptor& field, std::string& out,
                        int depth) {
  // Enumerations bypass the getter, which without a declared default would answer the first listed
  // value instead of zero.
  if (field.type() == FieldDescriptor::TYPE_ENUM) {
    PutSigned(out, field.number(), UnsetEnumNumber(field));
    return;
  }
  // The getters of an unset field answer its declared default, or zero without one.
  WriteElement(record, field, 0, out, depth);
}

// The values of field `number` that decoding kept among the undeclared fields: an enumeration
// value its type does not list lands there. They are written back at the field's own place.
void CollectKeptValues(const pb::UnknownFieldSet& unknown, int number,
                       pb::UnknownFieldSet& kept) {
  // Matches are copied in the order they arrived, so several values kept for one repeated field
  // stay in sequence.
  for (int i = 0; i < unknown.field_count(); ++i) {
    if (unknown.field(i).number() == number) {
      kept.AddField(unknown.field(i));
    }
  }
}

// Appends one record's fields to out without a length prefix; WriteNested adds that for nested
// records. Each field's known values come first, then the values kept for it, and fields the
// layout does not declare follow at the end.
void EncodeMessage(const pb::Message& record, std::string& out, int depth) {
  const pb::Reflection& r = *record.GetReflection();
  const pb::Descriptor& descriptor = *record.GetDescriptor();
  const pb::UnknownFieldSet& unknown = r.GetUnknownFields(record);
  const bool anyUnknown = !unknown.empty();
  for (const FieldDescriptor* const field : FieldsByTag(descriptor)) {
    std::optional<pb::UnknownFieldSet> kept;
    if (anyUnknown) {
      kept.emplace();
      CollectKeptValues(unknown, field->number(), *kept);
      if (kept->empty()) {
        // An empty set is turned back into "none", because the test for unset required fields
        // below reads kept as "a value did arrive".
        kept.reset();
      }
    }
    if (field->is_repeated()) {
      const int size = r.FieldSize(record, field);
      for (int i = 0; i < size; ++i) {
        WriteElement(record, *field, i, out, depth);
      }
    } else {
      const bool has = r.HasField(record, field);
      const bool message = field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE;
      const bool text = field->cpp_type() == FieldDescriptor::CPPTYPE_STRING;
      // With a declared default of 5, an optional field set to 5 is dropped while a required one
      // is written. A set message is written even when it is empty.
      if (has && (field->is_required() || message || !HoldsDefault(record, *field))) {
        WriteElement(record, *field, 0, out, depth);
      } else if (!has && field->is_required() && !message && !text && !kept) {
        WriteUnsetRequired(record, *field, out, depth);
      }
    }
    // Kept values follow the known ones, so a repeated enumeration read as 1, 9, 2 with 9 unlisted
    // is written as 1, 2, 9.
    if (kept) {
      PutUnknown(out, *kept);
    }
  }
  if (!anyUnknown) {
    return;
  }
  pb::UnknownFieldSet undeclared;
  for (int i = 0; i < unknown.field_count(); ++i) {
    // Declared numbers are skipped here since the loop above has already written them; without the
    // test they would appear twice.
    if (descriptor.FindFieldByNumber(unknown.field(i).number()) == nullptr) {
      undeclared.AddField(unknown.field(i));
    }
  }
  PutUnknown(out, undeclared);
}

}  // namespace

bool RecordCodec::Decode(std::string_view bytes, google::protobuf::Message& record) {
  return Decode(bytes, record, StrictnessOf(*record.GetDescriptor()));
}

bool RecordCodec::Decode(std::string_view bytes, google::protobuf::Message& record,
                         Strictness strictness) {
  record.Clear();
  // The partial parse does not fail on missing required fields; the encoder later fills in the
  // scalar ones.
  const bool parsed = record.ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size()));
  // The strict pass needs the raw bytes, because the parsed record no longer shows that a boolean
  // was sent as 2. It runs after a successful parse.
  if (!parsed || (strictness == Strictness::Strict &&
                  !PassesStrictChecks(bytes, *record.GetDescriptor()))) {
    // A failed decode leaves the record empty, not half filled.
    record.Clear();
    return false;
  }
  return true;
}

void RecordCodec::Encode(const google::protobuf::Message& record, std::string& out) {
  // Appends to out without clearing it, so a caller can gather several records in one string.
  EncodeMessage(record, out, 0);
}

std::string RecordCodec::Encode(const google::protobuf::Message& record) {
  std::string out;
  Encode(record, out);
  return out;
}

RecordCodec::Strictness RecordCodec::StrictnessOf(const google::protobuf::Descriptor& descriptor) {
  const bool listed = std::find(kStrictKinds.begin(), kStrictKinds.end(), descriptor.name()) !=
                      kStrictKinds.end();
  // The table is matched on the short name without package, so a type nested in another message
  // stays lenient even if it shares a listed name. When it occurs inside a strict record,
  // CheckStrict still checks it.
  return listed && descriptor.containing_type() == nullptr ? Strictness::Strict
                                                           : Strictness::Lenient;
}

bool RecordCodec::PassesStrictChecks(std::string_view bytes,
                                     const google::protobuf::Descriptor& descriptor) {
  pb::io::CodedInputStream in(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                              static_cast<int>(bytes.size()));
  // The second test rejects input where the walk stopped at a bad tag before the end. Empty input
  // passes.
  return CheckStrict(in, descriptor, 0) && in.ConsumedEntireMessage();
}

}  // namespace client
