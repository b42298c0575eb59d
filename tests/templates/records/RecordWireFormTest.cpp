// Golden bytes of a few records as libprotobuf writes them from the compiled layouts: the forms
// the data files and the scripts' decoder rely on (ten-byte negative ids, fixed32 floats written
// in tag order, unpacked repeated fields, empty nested records, records embedded across groups).
#include <gtest/gtest.h>

#include <google/protobuf/message.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "templates/records/CombatPropertyProfessionRecords.pb.h"
#include "templates/records/ExecutionUnitRecords.pb.h"
#include "templates/records/MapTransferDungeonRecords.pb.h"
#include "templates/records/SceneRecords.pb.h"
#include "templates/records/SkillRuneRecords.pb.h"

namespace {

using namespace client::records;
using google::protobuf::Message;

std::string toHex(const std::string& bytes) {
  std::string out;
  for (const unsigned char b : bytes) {
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02x", b);
    out += buf;
  }
  return out;
}

std::string fromHex(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

struct WireCase {
  std::string_view name;
  std::function<std::unique_ptr<Message>()> make;
  std::string_view hex;
};

template <typename Record>
std::unique_ptr<Message> record(const std::function<void(Record&)>& fill) {
  auto r = std::make_unique<Record>();
  fill(*r);
  return r;
}

const WireCase kCases[] = {
    // Field 1 at -1: one tag byte and a ten-byte two's-complement varint.
    {"negative id", [] { return record<Faction>([](Faction& f) { f.set_id(-1); }); },
     "08ffffffffffffffffff01"},
    // Tag 142 is declared between 28 and 31 but goes out in tag order; floats are fixed32.
    {"fixed32 floats in tag order",
     [] {
       return record<FightProperty>([](FightProperty& f) {
         f.set_hprecoveryrate(1.5f);
         f.set_criticalchance(0.5f);
         f.set_battlehprecoveryabsolute(1);
       });
     },
     "e00101" "fd010000003f" "f5080000c03f"},
    // A repeated float: one fixed32 entry per element under tag 16, never one packed run.
    {"repeated float unpacked",
     [] {
       using Info = Scene::SceneEntityGeneratorRoot::EntityGenerator::EntityInfo;
       return record<Info>([](Info& i) {
         i.add_positionx(1.0f);
         i.add_positionx(-2.0f);
       });
     },
     "85010000803f" "8501000000c0"},
    // Two empty list elements are two zero-length entries.
    {"repeated records",
     [] {
       return record<FactionRelationship>([](FactionRelationship& r) {
         r.add_relationshiplists();
         r.add_relationshiplists();
       });
     },
     "22002200"},
    // An empty nested record is written (zero length); an absent one is not.
    {"empty nested record present",
     [] {
       using Trigger = ExecutionUnit::ExecutionUnitTrigger;
       return record<Trigger>([](Trigger& t) { t.mutable_collision(); });
     },
     "1a00"},
    {"nested record absent",
     [] { return record<ExecutionUnit::ExecutionUnitTrigger>([](auto&) {}); }, ""},
    // LeaderRewardID and LeaderRewardId are two fields; the second, renamed, keeps tag 53.
    {"two fields differing in case",
     [] {
       return record<Instance>([](Instance& i) {
         i.set_leaderrewardid(1);
         i.set_leaderrewardid53(2);
       });
     },
     "e00201" "a80302"},
    // A skill's perform embeds whole execution units of the other group (tag 21 of Perform).
    {"execution unit inside a skill",
     [] {
       return record<Skill>([](Skill& s) { s.add_performs()->add_executionunits()->set_id(7); });
     },
     "fa0105aa01020807"},
};

TEST(RecordWireForm, GoldenBytesAndRoundTrip) {
  for (const WireCase& c : kCases) {
    SCOPED_TRACE(std::string(c.name));
    const std::unique_ptr<Message> built = c.make();
    std::string bytes;
    ASSERT_TRUE(built->SerializePartialToString(&bytes));
    EXPECT_EQ(toHex(bytes), std::string(c.hex));

    // Decoding the golden bytes into a fresh record gives the same record and the same bytes.
    const std::unique_ptr<Message> decoded(built->New());
    ASSERT_TRUE(decoded->ParsePartialFromString(fromHex(c.hex)));
    EXPECT_EQ(decoded->DebugString(), built->DebugString());
    std::string again;
    ASSERT_TRUE(decoded->SerializePartialToString(&again));
    EXPECT_EQ(toHex(again), std::string(c.hex));
  }
}

}  // namespace
