// Every kind of the real layouts goes through the codec: a record filled in every field, at every
// depth, encodes and decodes back to an equivalent record with the kind's own strictness.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/message_differencer.h>

#include <memory>
#include <string>

#include "templates/RecordCodec.h"
#include "templates/RecordLayouts.h"

namespace client {
namespace {

namespace pb = google::protobuf;

// Sets every field: negative ints (ten-byte varints), fractional floats and doubles, true, the last listed
// enumeration value, texts with a zero byte, two elements per list, nested records three deep.
void Fill(pb::Message& record, int depth) {
  const pb::Reflection& r = *record.GetReflection();
  const pb::Descriptor& d = *record.GetDescriptor();
  for (int i = 0; i < d.field_count(); ++i) {
    const pb::FieldDescriptor* const f = d.field(i);
    const int count = f->is_repeated() ? 2 : 1;
    for (int n = 0; n < count; ++n) {
      const int v = f->number() + n;
      switch (f->cpp_type()) {
        case pb::FieldDescriptor::CPPTYPE_INT32:
          f->is_repeated() ? r.AddInt32(&record, f, -v) : r.SetInt32(&record, f, -v);
          break;
        case pb::FieldDescriptor::CPPTYPE_INT64:
          f->is_repeated() ? r.AddInt64(&record, f, -v * 10000000000LL)
                           : r.SetInt64(&record, f, -v * 10000000000LL);
          break;
        case pb::FieldDescriptor::CPPTYPE_DOUBLE:
          f->is_repeated() ? r.AddDouble(&record, f, v + 0.125) : r.SetDouble(&record, f, v + 0.125);
          break;
        case pb::FieldDescriptor::CPPTYPE_FLOAT:
          f->is_repeated() ? r.AddFloat(&record, f, v + 0.25F) : r.SetFloat(&record, f, v + 0.25F);
          break;
        case pb::FieldDescriptor::CPPTYPE_BOOL:
          f->is_repeated() ? r.AddBool(&record, f, true) : r.SetBool(&record, f, true);
          break;
        case pb::FieldDescriptor::CPPTYPE_ENUM: {
          const pb::EnumDescriptor* e = f->enum_type();
          const pb::EnumValueDescriptor* value = e->value(e->value_count() - 1);
          f->is_repeated() ? r.AddEnum(&record, f, value) : r.SetEnum(&record, f, value);
          break;
        }
        case pb::FieldDescriptor::CPPTYPE_STRING: {
          const std::string text = "t" + std::to_string(v) + std::string(1, '\0');
          f->is_repeated() ? r.AddString(&record, f, text) : r.SetString(&record, f, text);
          break;
        }
        case pb::FieldDescriptor::CPPTYPE_MESSAGE:
          if (depth < 3) {
            Fill(f->is_repeated() ? *r.AddMessage(&record, f) : *r.MutableMessage(&record, f),
                 depth + 1);
          }
          break;
        default:
          ADD_FAILURE() << d.full_name() << "." << f->name() << " has a type no layout uses";
      }
    }
  }
}

TEST(AllKindsCodecTest, EveryKindRoundTripsWithItsStrictness) {
  int kinds = 0;
  int strictKinds = 0;
  ASSERT_EQ(RecordLayouts::Files().size(), 24U);
  for (const pb::FileDescriptor* file : RecordLayouts::Files()) {
    for (int i = 0; i < file->message_type_count(); ++i) {
      const pb::Descriptor* kind = file->message_type(i);
      SCOPED_TRACE(kind->full_name());
      ++kinds;
      const bool strict = RecordCodec::StrictnessOf(*kind) == RecordCodec::Strictness::Strict;
      strictKinds += strict ? 1 : 0;
      const pb::Message* prototype = pb::MessageFactory::generated_factory()->GetPrototype(kind);
      std::unique_ptr<pb::Message> record(prototype->New());
      Fill(*record, 0);
      const std::string bytes = RecordCodec::Encode(*record);
      std::unique_ptr<pb::Message> decoded(prototype->New());
      ASSERT_TRUE(RecordCodec::Decode(bytes, *decoded));
      EXPECT_TRUE(pb::util::MessageDifferencer::Equivalent(*record, *decoded));
      EXPECT_EQ(RecordCodec::Encode(*decoded), bytes);
      // An empty record of the kind encodes its required zeros and decodes leniently.
      std::unique_ptr<pb::Message> empty(prototype->New());
      ASSERT_TRUE(RecordCodec::Decode(RecordCodec::Encode(*empty), *decoded,
                                      RecordCodec::Strictness::Lenient));
    }
  }
  EXPECT_EQ(kinds, 178);
  EXPECT_EQ(strictKinds, 45);
}

}  // namespace
}  // namespace client
