// The record encoding rules, checked against hand-written wire bytes, plus the kept undeclared
// fields and the strict checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fixture/template_fixture.pb.h"
#include "templates/RecordCodec.h"

namespace client {
namespace {

using fixture::FixtureRecord;
using fixture::FixtureRecordNext;

// Runs filled records and hand-written wire bytes through RecordCodec and compares the results as
// lower-case hex text, where a mismatch can be read field by field. Hex and Bytes convert in
// opposite directions: encoding cases go from a record to hex, decoding cases from hex to a
// record. Expected encodings splice in kZeroRequired wherever a record leaves its later required
// scalars unset. The strict and lenient modes get the same bytes, which shows exactly where they
// part.
std::string Hex(const std::string& bytes) {
  static const char* const digits = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    // char may be signed; without the cast a byte such as 0xff would turn negative and index
    // before the digits.
    const auto b = static_cast<unsigned char>(c);
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Reads two digits per byte, so "20ac02" becomes 0x20 0xac 0x02. A last unpaired digit is dropped,
// so expected strings need an even length.
std::string Bytes(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

// The required scalars of FixtureRecord after Id and Name when nothing set them: Late (4), Ratio
// (5, fixed32), Flag (6) and Type (7), each written at zero.
const std::string kZeroRequired = "2000" "2d00000000" "3000" "3800";

// Each case is checked twice: the record must encode to the listed bytes, and decoding those bytes
// and encoding again must reproduce them.
TEST(RecordCodecTest, EncodesTheGoldenBytes) {
  struct Case {
    const char* name;
    std::function<void(FixtureRecord&)> fill;
    std::string hex;
  };
  const std::vector<Case> cases = {
      {"negative id in ten bytes, unset string left out",
       [](FixtureRecord& r) { r.set_id(-1); },
       "08ffffffffffffffffff01" + kZeroRequired},
      {"set values, float as fixed32, tags ascending though declared out of order",
       [](FixtureRecord& r) {
         r.set_id(1);
         r.set_name("ab");
         // Field 4 as a varint has the key 4 * 8 + 0 = 0x20, and 300 splits into 7-bit groups as
         // ac 02, low group first.
         r.set_late(300);
         // 1.5 is 0x3fc00000 as a 32-bit float, written low byte first as 00 00 c0 3f.
         r.set_ratio(1.5F);
         r.set_flag(true);
         r.set_type(FixtureRecord::KindTwo);
       },
       "0801" "12026162" "20ac02" "2d0000c03f" "3001" "3802"},
      {"optional fields at their default left out",
       [](FixtureRecord& r) {
         r.set_id(2);
         // A required string that was set to empty is still written, as 12 00. The optional fields
         // below disappear although they were set, because each holds its default; for level that
         // is 5, not 0.
         r.set_name("");
         r.set_remarks("");
         r.set_level(5);
         r.set_plain(0);
       },
       "0802" "1200" + kZeroRequired},
      {"optional fields off their default written",
       [](FixtureRecord& r) {
         r.set_id(2);
         r.set_remarks("r");
         // Zero is written here as 40 00, because the declared default of level is 5 and a reader
         // would otherwise get 5 back.
         r.set_level(0);
         r.set_plain(-1);
       },
       "0802" "1a0172" + kZeroRequired + "4000" "48ffffffffffffffffff01"},
      {"lists never packed, one tag per element in order",
       [](FixtureRecord& r) {
         r.set_id(3);
         r.add_values(1);
         // A negative int32 is sign-extended to 64 bits, hence ten bytes after the tag for -2.
         r.add_values(-2);
         r.add_values(1);
         r.add_modes(FixtureRecord::KindTwo);
         r.add_modes(FixtureRecord::KindOne);
       },
       "0803" + kZeroRequired + "5001" "50feffffffffffffffff01" "5001" "6802" "6801"},
      {"empty nested record written, absent one not",
       [](FixtureRecord& r) {
         r.set_id(4);
         // Merely asking for the mutable record marks it present, which gives tag 72 with length
         // 0.
         r.mutable_tag();
       },
       "0804" + kZeroRequired + "7200"},
      {"nested records carry their own required zeros",
       [](FixtureRecord& r) {
         r.set_id(5);
         // The six bytes of child are its own unset value as 08 00, then the inner record as 22 02
         // 08 00.
         r.mutable_child()->mutable_inner()->set_on(false);
         r.add_children()->set_value(7);
       },
       "0805" + kZeroRequired + "5a06" "0800" "22020800" "6202" "0807"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureRecord record;
    c.fill(record);
    const std::string encoded = RecordCodec::Encode(record);
    EXPECT_EQ(Hex(encoded), c.hex);
    FixtureRecord decoded;
    // Lenient is needed because kZeroRequired writes Type as 0, a value the enumeration does not
    // list, and strict decoding would refuse it.
    ASSERT_TRUE(RecordCodec::Decode(encoded, decoded, RecordCodec::Strictness::Lenient));
    EXPECT_EQ(Hex(RecordCodec::Encode(decoded)), c.hex);
  }
}

TEST(RecordCodecTest, UndeclaredFieldsSurviveAndFollowTheDeclaredOnes) {
  // Undeclared fields first on the wire: re-encoding must move them behind the declared ones.
  const std::string wire = Bytes("a00107" "aa010174" "0803" "12016e");
  FixtureRecord older;
  // The tags a0 01 and aa 01 are fields 20 and 21, which FixtureRecord does not declare. Strict
  // mode still accepts them, since its checks concern declared bools and enumerations.
  ASSERT_TRUE(RecordCodec::Decode(wire, older, RecordCodec::Strictness::Strict));
  EXPECT_EQ(older.id(), 3);
  const std::string again = RecordCodec::Encode(older);
  EXPECT_EQ(Hex(again), "0803" "12016e" + kZeroRequired + "a00107" "aa010174");
  FixtureRecordNext back;
  ASSERT_TRUE(back.ParseFromString(again));
  EXPECT_EQ(back.added(), 7);
  EXPECT_EQ(back.addedtext(), "t");
}

TEST(RecordCodecTest, DecodingAcceptsPartialRecords) {
  FixtureRecord record;
  record.set_id(99);
  // These bytes hold just field 3, so the required Id and Name are missing and decoding must still
  // succeed.
  ASSERT_TRUE(RecordCodec::Decode(Bytes("1a0178"), record, RecordCodec::Strictness::Strict));
  EXPECT_EQ(record.id(), 0);  // emptied first
  EXPECT_EQ(record.remarks(), "x");
  EXPECT_FALSE(record.has_name());
  // Zero bytes are a valid record with every field unset, so level reads as its default 5.
  ASSERT_TRUE(RecordCodec::Decode("", record, RecordCodec::Strictness::Strict));
  EXPECT_EQ(record.level(), 5);
}

// Strict kinds fail the whole record for a bool that is not 0 or 1 or an enumeration value that
// its type does not list, at any depth; lenient kinds take the record.
TEST(RecordCodecTest, StrictChecksFailTheWholeRecordAtAnyDepth) {
  struct Case {
    const char* name;
    std::string hex;
    bool strictAccepts;
    bool lenientAccepts;
  };
  // Bools are judged by value, not length: 81 00 is a two-byte varint for 1 and passes. The rows
  // starting 6a are the packed form of the list field 13, which the decoder reads although the
  // encoder does not write it. The last two rows are broken wire data, which both modes refuse.
  const std::vector<Case> cases = {
      {"valid record", "0801" "3001" "3802" "6801" "5a02" "1001", true, true},
      {"bool 2", "0801" "3002", false, true},
      {"bool as a long varint of 1", "0801" "308100", true, true},
      {"enum value not listed", "0801" "3803", false, true},
      {"enum value 0 not listed", "0801" "3800", false, true},
      {"listed enum in a list, then an unlisted one", "6801" "6809", false, true},
      {"packed list with an unlisted value", "6a020102" "6a020103", false, true},
      {"bool 5 in a nested record", "0801" "5a02" "1005", false, true},
      {"unlisted enum two records deep", "5a06" "0801" "22021809", false, true},
      {"unlisted enum in a listed nested record", "6202" "1801" "6202" "1807", false, true},
      {"truncated varint", "08ff", false, false},
      {"length past the end", "1205" "6162", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureRecord strict;
    EXPECT_EQ(RecordCodec::Decode(Bytes(c.hex), strict, RecordCodec::Strictness::Strict),
              c.strictAccepts);
    // A refused record must come back empty, not filled up to the bad field. The byte size also
    // counts undeclared fields, so 0 rules those out too.
    if (!c.strictAccepts) {
      EXPECT_EQ(strict.ByteSizeLong(), 0U);
    }
    FixtureRecord lenient;
    EXPECT_EQ(RecordCodec::Decode(Bytes(c.hex), lenient, RecordCodec::Strictness::Lenient),
              c.lenientAccepts);
  }
}

// An unlisted value is written back once, at its field's place instead of the unset field's zero.
TEST(RecordCodecTest, LenientDecodingKeepsAnUnlistedEnumValueForTheNextEncoding) {
  FixtureRecord record;
  ASSERT_TRUE(RecordCodec::Decode(Bytes("0801" "3803"), record, RecordCodec::Strictness::Lenient));
  const std::string encoded = RecordCodec::Encode(record);
  EXPECT_EQ(Hex(encoded), "0801" "2000" "2d00000000" "3000" "3803");
  // Decodes into the same record and encodes a second time, so a kept value that was doubled or
  // moved would show.
  ASSERT_TRUE(RecordCodec::Decode(encoded, record, RecordCodec::Strictness::Lenient));
  EXPECT_EQ(RecordCodec::Encode(record), encoded);
}

TEST(RecordCodecTest, StrictnessFollowsTheKindOfTheTopLevelRecord) {
  // The mode is derived from the descriptor alone, before any record exists.
  EXPECT_EQ(RecordCodec::StrictnessOf(*FixtureRecord::descriptor()), RecordCodec::Strictness::Lenient);
}

}  // namespace
}  // namespace client
