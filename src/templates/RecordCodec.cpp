#include "templates/RecordCodec.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/message.h>
#include <google/protobuf/wire_format.h>
#include <google/protobuf/wire_format_lite.h>

#include <algorithm>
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

bool ValueAllowed(const FieldDescriptor& field, std::uint64_t value) {
  if (field.type() == FieldDescriptor::TYPE_BOOL) {
    return value <= 1;
  }
  return field.enum_type()->FindValueByNumber(static_cast<std::int32_t>(value)) != nullptr;
}

bool CheckStrict(pb::io::CodedInputStream& in, const pb::Descriptor& descriptor, int depth) {
  if (depth > kMaxDepth) {
    return false;
  }
  while (true) {
    const std::uint32_t tag = in.ReadTag();
    if (tag == 0) {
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
  return field.has_default_value() ? field.default_value_enum()->number() : 0;
}

void EncodeMessage(const pb::Message& record, pb::io::CodedOutputStream& out);

void WriteNested(int number, const pb::Message& nested, pb::io::CodedOutputStream& out) {
  std::string bytes;
  {
    pb::io::StringOutputStream stream(&bytes);
    pb::io::CodedOutputStream nestedOut(&stream);
    EncodeMessage(nested, nestedOut);
  }
  WireFormatLite::WriteBytes(number, bytes, &out);
}

// Writes one element of `field`: element `index` of a repeated field, or the single value.
void WriteElement(const pb::Message& record, const FieldDescriptor& field, int index,
                  pb::io::CodedOutputStream& out) {
  const pb::Reflection& r = *record.GetReflection();
  const bool repeated = field.is_repeated();
  const int n = field.number();
  switch (field.type()) {
    case FieldDescriptor::TYPE_INT32:
      WireFormatLite::WriteInt32(n, repeated ? r.GetRepeatedInt32(record, &field, index)
                                             : r.GetInt32(record, &field), &out);
      break;
    case FieldDescriptor::TYPE_SINT32:
      WireFormatLite::WriteSInt32(n, repeated ? r.GetRepeatedInt32(record, &field, index)
                                              : r.GetInt32(record, &field), &out);
      break;
    case FieldDescriptor::TYPE_SFIXED32:
      WireFormatLite::WriteSFixed32(n, repeated ? r.GetRepeatedInt32(record, &field, index)
                                                : r.GetInt32(record, &field), &out);
      break;
    case FieldDescriptor::TYPE_INT64:
      WireFormatLite::WriteInt64(n, repeated ? r.GetRepeatedInt64(record, &field, index)
                                             : r.GetInt64(record, &field), &out);
      break;
    case FieldDescriptor::TYPE_SINT64:
      WireFormatLite::WriteSInt64(n, repeated ? r.GetRepeatedInt64(record, &field, index)
                                              : r.GetInt64(record, &field), &out);
      break;
    case FieldDescriptor::TYPE_SFIXED64:
      WireFormatLite::WriteSFixed64(n, repeated ? r.GetRepeatedInt64(record, &field, index)
                                                : r.GetInt64(record, &field), &out);
      break;
    case FieldDescriptor::TYPE_UINT32:
      WireFormatLite::WriteUInt32(n, repeated ? r.GetRepeatedUInt32(record, &field, index)
                                              : r.GetUInt32(record, &field), &out);
      break;
    case FieldDescriptor::TYPE_FIXED32:
      WireFormatLite::WriteFixed32(n, repeated ? r.GetRepeatedUInt32(record, &field, index)
                                               : r.GetUInt32(record, &field), &out);
      break;
    case FieldDescriptor::TYPE_UINT64:
      WireFormatLite::WriteUInt64(n, repeated ? r.GetRepeatedUInt64(record, &field, index)
                                              : r.GetUInt64(record, &field), &out);
      break;
    case FieldDescriptor::TYPE_FIXED64:
      WireFormatLite::WriteFixed64(n, repeated ? r.GetRepeatedUInt64(record, &field, index)
                                               : r.GetUInt64(record, &field), &out);
      break;
    case FieldDescriptor::TYPE_FLOAT:
      WireFormatLite::WriteFloat(n, repeated ? r.GetRepeatedFloat(record, &field, index)
                                             : r.GetFloat(record, &field), &out);
      break;
    case FieldDescriptor::TYPE_DOUBLE:
      WireFormatLite::WriteDouble(n, repeated ? r.GetRepeatedDouble(record, &field, index)
                                              : r.GetDouble(record, &field), &out);
      break;
    case FieldDescriptor::TYPE_BOOL:
      WireFormatLite::WriteBool(n, repeated ? r.GetRepeatedBool(record, &field, index)
                                            : r.GetBool(record, &field), &out);
      break;
    case FieldDescriptor::TYPE_ENUM:
      WireFormatLite::WriteEnum(n, repeated ? r.GetRepeatedEnumValue(record, &field, index)
                                            : r.GetEnumValue(record, &field), &out);
      break;
    case FieldDescriptor::TYPE_STRING:
    case FieldDescriptor::TYPE_BYTES: {
      std::string scratch;
      const std::string& value =
          repeated ? r.GetRepeatedStringReference(record, &field, index, &scratch)
                   : r.GetStringReference(record, &field, &scratch);
      WireFormatLite::WriteBytes(n, value, &out);
      break;
    }
    case FieldDescriptor::TYPE_MESSAGE:
      WriteNested(n, repeated ? r.GetRepeatedMessage(record, &field, index)
                              : r.GetMessage(record, &field), out);
      break;
    case FieldDescriptor::TYPE_GROUP:
      // Layouts never use groups; a group field has no encoding of ours.
      break;
  }
}

// True when a set optional scalar or string holds its declared default (or zero / empty when no
// default is declared): such a field is left out.
bool HoldsDefault(const pb::Message& record, const FieldDescriptor& field) {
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
void WriteUnsetRequired(const pb::Message& record, const FieldDescriptor& field,
                        pb::io::CodedOutputStream& out) {
  if (field.type() == FieldDescriptor::TYPE_ENUM) {
    WireFormatLite::WriteEnum(field.number(), UnsetEnumNumber(field), &out);
    return;
  }
  // The getters of an unset field answer its declared default, or zero without one.
  WriteElement(record, field, 0, out);
}

// The values of field `number` that decoding kept among the undeclared fields: an enumeration
// value its type does not list lands there. They are written back at the field's own place.
void CollectKeptValues(const pb::UnknownFieldSet& unknown, int number,
                       pb::UnknownFieldSet& kept) {
  for (int i = 0; i < unknown.field_count(); ++i) {
    if (unknown.field(i).number() == number) {
      kept.AddField(unknown.field(i));
    }
  }
}

void EncodeMessage(const pb::Message& record, pb::io::CodedOutputStream& out) {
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
        kept.reset();
      }
    }
    if (field->is_repeated()) {
      const int size = r.FieldSize(record, field);
      for (int i = 0; i < size; ++i) {
        WriteElement(record, *field, i, out);
      }
    } else {
      const bool has = r.HasField(record, field);
      const bool message = field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE;
      const bool text = field->cpp_type() == FieldDescriptor::CPPTYPE_STRING;
      if (has && (field->is_required() || message || !HoldsDefault(record, *field))) {
        WriteElement(record, *field, 0, out);
      } else if (!has && field->is_required() && !message && !text && !kept) {
        WriteUnsetRequired(record, *field, out);
      }
    }
    if (kept) {
      WireFormat::SerializeUnknownFields(*kept, &out);
    }
  }
  if (!anyUnknown) {
    return;
  }
  pb::UnknownFieldSet undeclared;
  for (int i = 0; i < unknown.field_count(); ++i) {
    if (descriptor.FindFieldByNumber(unknown.field(i).number()) == nullptr) {
      undeclared.AddField(unknown.field(i));
    }
  }
  WireFormat::SerializeUnknownFields(undeclared, &out);
}

}  // namespace

bool RecordCodec::Decode(std::string_view bytes, google::protobuf::Message& record) {
  return Decode(bytes, record, StrictnessOf(*record.GetDescriptor()));
}

bool RecordCodec::Decode(std::string_view bytes, google::protobuf::Message& record,
                         Strictness strictness) {
  record.Clear();
  const bool parsed = record.ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size()));
  if (!parsed || (strictness == Strictness::Strict &&
                  !PassesStrictChecks(bytes, *record.GetDescriptor()))) {
    record.Clear();
    return false;
  }
  return true;
}

void RecordCodec::Encode(const google::protobuf::Message& record, std::string& out) {
  pb::io::StringOutputStream stream(&out);
  pb::io::CodedOutputStream coded(&stream);
  EncodeMessage(record, coded);
}

std::string RecordCodec::Encode(const google::protobuf::Message& record) {
  std::string out;
  Encode(record, out);
  return out;
}

RecordCodec::Strictness RecordCodec::StrictnessOf(const google::protobuf::Descriptor& descriptor) {
  const bool listed = std::find(kStrictKinds.begin(), kStrictKinds.end(), descriptor.name()) !=
                      kStrictKinds.end();
  return listed && descriptor.containing_type() == nullptr ? Strictness::Strict
                                                           : Strictness::Lenient;
}

bool RecordCodec::PassesStrictChecks(std::string_view bytes,
                                     const google::protobuf::Descriptor& descriptor) {
  pb::io::CodedInputStream in(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                              static_cast<int>(bytes.size()));
  return CheckStrict(in, descriptor, 0) && in.ConsumedEntireMessage();
}

}  // namespace client
