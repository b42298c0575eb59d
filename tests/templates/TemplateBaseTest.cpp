// The record helpers: CSV quoting, the copies and the record's own encoding.
#include <gtest/gtest.h>

#include "fixture/template_fixture.pb.h"
#include "templates/TemplateBase.h"

namespace client {
namespace {

using fixture::FixtureRecord;
using Template::TemplateBase;

TEST(TemplateBaseTest, ProcessStringForCsvQuotesAsRfc4180) {
  const std::pair<const char*, const char*> cases[] = {
      {"word", "word"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"line\nbreak", "\"line\nbreak\""},
      {"cr\rhere", "\"cr\rhere\""},
      {"semi;colon", "semi;colon"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(TemplateBase::ProcessStringForCsv(input), expected) << input;
  }
}

TEST(TemplateBaseTest, CopiesAreIndependentRecordsWithEqualValues) {
  FixtureRecord record;
  record.set_id(-1);
  record.add_values(3);
  record.mutable_child()->set_value(8);
  const auto deep = TemplateBase::DeepClone(record);
  const auto shallow = TemplateBase::Clone(record);
  record.add_values(4);
  EXPECT_EQ(deep->values_size(), 1);
  EXPECT_EQ(shallow->values_size(), 1);
  EXPECT_EQ(deep->child().value(), 8);
  EXPECT_EQ(TemplateBase::Serialize(*deep), TemplateBase::Serialize(*shallow));
  // Field 1 with a negative id: the tag and ten bytes of varint.
  EXPECT_EQ(TemplateBase::Serialize(*deep).substr(0, 11),
            std::string("\x08\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 11));
}

}  // namespace
}  // namespace client
