/*
 * Runs the pb Lua module through Lua chunks and checks it against hand-written wire bytes and
 * against libprotobuf. The fixture loads the compiled test descriptors before each test; the test
 * of differently shaped messages builds its own descriptor set in C++ and hands it to pb.load
 * through a global. The chunks assert in Lua, and Run answers "" when they all hold, so a failed
 * assert appears as the text compared. Globals and functions set by one chunk stay in the state
 * for the later steps of the same test.
 */
#include "NiloTestRoots.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>

#include <filesystem>
#include <memory>

namespace gp = google::protobuf;

namespace {

class PbModuleTest : public nilotest::LuaTest {
protected:
  // The base SetUp must come first, since it makes both L and res_. A failed ASSERT here keeps the
  // test body from running, so no test works without its message types.
  void SetUp() override {
    LuaTest::SetUp();
    std::filesystem::copy_file(NILO_TEST_DESCRIPTORS, res_ / "test_messages.pb");
    ASSERT_EQ(Eval("return pb.loadfile('" + (res_ / "test_messages.pb").string() + "')"), "true");
  }
  // Calls the Lua function `name` with one string argument; answers its string result.
  std::string CallString(const char* name, const std::string& arg) {
    lua_getglobal(L, name);
    // Pushed with its length, because wire bytes may hold zeros that would end a C string early.
    lua_pushlstring(L, arg.data(), arg.size());
    if (lua_pcall(L, 1, 1, 0) != 0) {
      // A failed call leaves one error value on the stack. It is popped, so the stack is level on
      // this path too; the caller gets "" and the test is already marked as failed.
      ADD_FAILURE() << lua_tostring(L, -1);
      lua_pop(L, 1);
      return {};
    }
    std::size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    // Copied before the pop, because Lua may free the string once it is off the stack.
    std::string out = s ? std::string(s, len) : std::string();
    lua_pop(L, 1);
    return out;
  }
};

// Encodes a record as the newer type, decodes it as the older one, changes a known field, encodes
// it as the older type and decodes it as the newer again. The older type does not know title,
// history and bonus; their bytes travel as one string under the key pb.unknown, so code that
// copies a decoded table must copy that key as well.
TEST_F(PbModuleTest, UnknownFieldsOfANewerRecordSurviveAnOlderOnesRoundTrip) {
  ASSERT_EQ(Run(R"(
    local v2 = {tid = 7, name = 'Sword', quality = 3, tags = {1, 2, 3}, packed_tags = {4, 5},
                stats = {{id = 1, value = 2.5}, {id = 2, value = -1}}, main_stat = {id = 9, value = 0.5},
                title = 'Legend', history = {10, 20}, bonus = {id = 77}}
    local bytes = assert(pb.encode('nilotest.ItemV2', v2))
    local old = assert(pb.decode('nilotest.Item', bytes))
    assert(old.tid == 7 and old.name == 'Sword' and old.quality == 3)
    assert(#old.stats == 2 and old.stats[2].id == 2 and old.stats[2].value == -1)
    assert(old.main_stat.id == 9 and #old.packed_tags == 2 and old.tags[3] == 3)
    assert(old.title == nil and type(old[pb.unknown]) == 'string')
    old.tid = 8
    local back = assert(pb.decode('nilotest.ItemV2', assert(pb.encode('nilotest.Item', old))))
    assert(back.tid == 8, 'the known change is written')
    assert(back.title == 'Legend' and #back.history == 2 and back.history[2] == 20 and back.bonus.id == 77,
           'the unknown fields are written back')
    assert(back.stats[1].value == 2.5 and back.main_stat.value == 0.5)
  )"),
            "");
}

// Defaults are answered on lookup but not stored, so next(t) finds nothing in a record decoded
// from no bytes. Encoding leaves out an optional value equal to its default, and QUALITY_RARE is
// the name of the default 2. In the wire bytes a tag is field number * 8 + wire type: '\64\0' is
// field 8 with the value 0, written because false differs from the default true, and '\8\0' is
// field 1 with 0.
TEST_F(PbModuleTest, DefaultsAreReadAndNotWritten) {
  ASSERT_EQ(Run(R"(
    local t = assert(pb.decode('nilotest.Item', ''))
    assert(t.tid == 0 and t.name == 'unnamed' and t.quality == 2 and t.bound == true)
    assert(t.delta == -3 and t.weight == 1.5 and t.price == 0 and t.blob == '')
    assert(t.stats == nil and t.main_stat == nil and next(t) == nil, 'nothing stored but what was on the wire')
    assert(pb.encode('nilotest.Item', {tid = 0, name = 'unnamed', quality = 'QUALITY_RARE', bound = true, delta = -3}) == '')
    assert(pb.encode('nilotest.Item', {bound = false}) == '\64\0')
    local missing, err = pb.encode('nilotest.Needs', {})
    assert(missing == nil and err:find('nilotest.Needs.id', 1, true))
    assert(pb.encode('nilotest.Needs', {id = 0}) == '\8\0', 'a required field is written even at its default')
  )"),
            "");
}

TEST_F(PbModuleTest, WrongValuesAreRefusedWithTheField) {
  // Each value breaks one rule: 2^31 is one past the largest int32, 1.5 is not whole, -1 does not
  // fit an unsigned field, and the number 1 is not taken for a boolean. A list field needs a
  // table, and a list of messages needs tables inside it.
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"{tid = 'x'}", "nilotest.Item.tid"},
      {"{tid = 1.5}", "nilotest.Item.tid"},
      {"{tid = 2^31}", "nilotest.Item.tid"},
      {"{serial = -1}", "nilotest.Item.serial"},
      {"{quality = 'QUALITY_NONE'}", "nilotest.Item.quality"},
      {"{tags = 5}", "nilotest.Item.tags"},
      {"{stats = {5}}", "nilotest.Item.stats"},
      {"{bound = 1}", "nilotest.Item.bound"},
  };
  for (const auto& [table, field] : rows) {
    // The encoder answers nil and a message instead of raising an error. The last argument of find
    // turns patterns off, so the dots in the field name match only dots.
    const std::string chunk = std::string("local b, err = pb.encode('nilotest.Item', ") + table +
                              ") return b == nil and err:find('" + field + "', 1, true) ~= nil";
    EXPECT_EQ(Eval(chunk), "true") << table;
  }
  EXPECT_EQ(Eval("local b, err = pb.encode('nilotest.Nope', {}) return err"), "unknown message type");
  // The table is its own child, so encoding it would never end without the depth limit.
  EXPECT_EQ(Eval("local t = {} t.label = 'x' t.children = {t} return select(2, pb.encode('nilotest.Tree', t))"),
            "message nested too deeply (or holds itself)");
}

TEST_F(PbModuleTest, MalformedBytesGiveNilAndAMessageAtEveryCut) {
  // A cut between two fields leaves a valid shorter message, so the loops accept either a table or
  // an error text; what they rule out is a raised error or nil with no message. The record of the
  // newer type is simply appended, since joined messages decode as one. '\10\5ab' promises 5 bytes
  // and has 2. '\42\2\1\2' is field 5 packed, tag 5 * 8 + 2, and '\40\3' is the same field as a
  // single number, tag 5 * 8 + 0.
  ASSERT_EQ(Run(R"(
    local bytes = assert(pb.encode('nilotest.Item', {tid = 300, name = 'abcdef', stats = {{id = 1, value = 2}},
                                                      tags = {1, 300, 70000}, packed_tags = {5, 600},
                                                      price = -5, offset = -9, flags = 4000000000}))
    bytes = bytes .. assert(pb.encode('nilotest.ItemV2', {history = {1, 2}}))
    for n = 0, #bytes - 1 do
      local t, err = pb.decode('nilotest.Item', bytes:sub(1, n))
      assert(t ~= nil or type(err) == 'string', 'cut at ' .. n)
    end
    local t = assert(pb.decode('nilotest.Item', bytes))
    assert(t.tid == 300 and t.price == -5 and t.offset == -9 and t.flags == 4000000000)
    assert(table.concat(t.tags, ',') == '1,300,70000' and table.concat(t.packed_tags, ',') == '5,600')
    local v2 = assert(pb.decode('nilotest.ItemV2', bytes))
    assert(#v2.history == 2 and v2.history[2] == 2 and v2.tid == 300)
    for n = 0, #bytes - 1 do
      local cut, err = pb.decode('nilotest.ItemV2', bytes:sub(1, n))
      assert(cut ~= nil or type(err) == 'string', 'newer type, cut at ' .. n)
    end
    local bad, err = pb.decode('nilotest.Item', '\10\5ab')
    assert(bad == nil and err:find('truncated'))
    assert(pb.decode('nilotest.Item', '\0') == nil, 'field number 0')
    -- a scalar repeated field accepts both wire forms
    local both = assert(pb.decode('nilotest.Item', '\42\2\1\2' .. '\40\3'))
    assert(#both.tags == 3 and both.tags[1] == 1 and both.tags[3] == 3)
    -- nesting deeper than the decoder allows
    local deep = ''
    for i = 1, 150 do deep = '\18' .. string.char(#deep) .. deep if #deep > 120 then break end end
  )"),
            "");
  // A tree nested 200 levels deep, built with correct lengths.
  std::string nested;
  // Built from the inside out: each round wraps what is there as field 2, tag 2 * 8 + 2 = 0x12,
  // with its length in front. The lengths must be right, or the decoder would report truncated
  // bytes instead of the depth.
  for (int i = 0; i < 200; ++i) {
    std::string len;
    std::size_t n = nested.size();
    // Writes the length seven bits at a time, lowest first, with the high bit set on all bytes but
    // the last: 200 becomes C8 01. After 64 levels the content is 128 bytes long, so from the 65th
    // level on the length takes two bytes.
    while (n >= 0x80) {
      len.push_back(static_cast<char>(n | 0x80));
      n >>= 7;
    }
    len.push_back(static_cast<char>(n));
    nested = "\x12" + len + nested;
  }
  // Answers the error through tostring, so CallString gets a string even if the decode should
  // succeed.
  ASSERT_EQ(Run("function decodeTree(b) local t, err = pb.decode('nilotest.Tree', b) return tostring(err) end"), "");
  EXPECT_EQ(CallString("decodeTree", nested), "message nested too deeply");
}

TEST_F(PbModuleTest, AgreesWithLibprotobufOnTheWire) {
  gp::FileDescriptorSet set;
  ASSERT_TRUE(set.ParseFromString(nilotest::ReadText(NILO_TEST_DESCRIPTORS)));
  gp::DescriptorPool pool;
  // A file can be built only after those it imports, so the order within the set matters.
  for (const auto& file : set.file()) ASSERT_NE(pool.BuildFile(file), nullptr);
  // The factory must outlive the messages made from its prototypes. They are declared after it and
  // so are destroyed before it.
  gp::DynamicMessageFactory factory(&pool);
  const gp::Descriptor* item = pool.FindMessageTypeByName("nilotest.Item");
  std::unique_ptr<gp::Message> original(factory.GetPrototype(item)->New());
  // The values sit at awkward places: negative numbers in several integer fields, a zero byte
  // inside blob, the largest 32-bit unsigned number in flags, and 2^53 in serial, the end of the
  // range in which a double holds each whole number exactly.
  ASSERT_TRUE(gp::TextFormat::ParseFromString(
      R"(tid: -12 name: "Bow" quality: QUALITY_EPIC stats { id: 3 value: 0.25 } stats { id: 4 }
         tags: 5 tags: -6 packed_tags: 7 packed_tags: 300 main_stat { value: 9.5 } bound: false
         price: -4000000000 delta: -70000 weight: 0.125 blob: "\001\000\377" serial: 9007199254740992
         flags: 4294967295 offset: -1)",
      original.get()));
  const std::string wire = original->SerializeAsString();

  ASSERT_EQ(Run("function roundtrip(b) return assert(pb.encode('nilotest.Item', assert(pb.decode('nilotest.Item', b)))) end "
                "function describe(b) local t = pb.decode('nilotest.Item', b) "
                "return table.concat({t.tid, t.quality, t.stats[2].id, t.tags[2], t.packed_tags[2], t.delta, t.price, "
                "#t.blob, t.serial, t.flags, t.offset}, ' ') end"),
            "");
  // Lua turns numbers into text with 14 significant digits, so 2^53 shows as 9.007199254741e+15
  // although the stored value is exact. The round trip below checks the full value. quality
  // appears as the number 3, since enums decode to numbers.
  EXPECT_EQ(CallString("describe", wire), "-12 3 4 -6 300 -70000 -4000000000 3 9.007199254741e+15 4294967295 -1");
  std::unique_ptr<gp::Message> reparsed(factory.GetPrototype(item)->New());
  ASSERT_TRUE(reparsed->ParseFromString(CallString("roundtrip", wire)));
  // Compares the messages and not their bytes, so the encoder is free to write the fields in
  // another order.
  EXPECT_TRUE(gp::util::MessageDifferencer::Equals(*original, *reparsed))
      << original->DebugString() << "\nvs\n" << reparsed->DebugString();
}

// A descriptor set of one file "gen.proto", package gen: each message is (name, fields) with
// fields as (name, number, type, repeated, type name, default).
struct FieldRow {
  std::string name;
  int number;
  gp::FieldDescriptorProto::Type type;
  bool repeated;
  // Null for a scalar field. The row only borrows the text, which must live until DescriptorSet
  // has run; the leading dot used by the callers marks a full name.
  const char* typeName;
  const char* defaultValue;
};
std::string DescriptorSet(const std::vector<std::pair<std::string, std::vector<FieldRow>>>& messages) {
  gp::FileDescriptorSet set;
  gp::FileDescriptorProto* file = set.add_file();
  file->set_name("gen.proto");
  file->set_package("gen");
  // proto2, because proto3 has no default values chosen by the schema.
  file->set_syntax("proto2");
  for (const auto& [name, fields] : messages) {
    gp::DescriptorProto* m = file->add_message_type();
    m->set_name(name);
    for (const FieldRow& row : fields) {
      gp::FieldDescriptorProto* f = m->add_field();
      f->set_name(row.name);
      f->set_number(row.number);
      f->set_type(row.type);
      f->set_label(row.repeated ? gp::FieldDescriptorProto::LABEL_REPEATED : gp::FieldDescriptorProto::LABEL_OPTIONAL);
      if (row.typeName) f->set_type_name(row.typeName);
      // Set only when given: a field whose default was set, even to an empty text, is not the same
      // as one without.
      if (row.defaultValue) f->set_default_value(row.defaultValue);
    }
  }
  return set.SerializeAsString();
}

// The same five fields under plain names, under names no Lua source may hold (one of them written
// to break out of a quoted key and run code), and inside a message too wide for a Lua function's parameters.
TEST_F(PbModuleTest, EveryKindOfMessageDecodesTheSameWire) {
  using T = gp::FieldDescriptorProto;
  auto five = [](const std::string& kind, const std::vector<std::string>& names) {
    return std::vector<FieldRow>{{names[0], 1, T::TYPE_INT32, false, nullptr, nullptr},
                                 {names[1], 2, T::TYPE_STRING, false, nullptr, nullptr},
                                 {names[2], 3, T::TYPE_INT32, true, nullptr, nullptr},
                                 {names[3], 4, T::TYPE_MESSAGE, true, (".gen." + kind).c_str(), nullptr},
                                 {names[4], 5, T::TYPE_STRING, false, nullptr, "n"}};
  };
  // FieldRow keeps a pointer to the type name: keep those strings alive.
  const std::vector<std::string> plain = {"id", "name", "tags", "kids", "note"};
  const std::vector<std::string> odd = {"end", "q\"]=error(\"ran\"),[\"r", "two words", "kids", "1st"};
  auto plainRows = five("Plain", plain);
  auto oddRows = five("Odd", odd);
  auto wideRows = five("Wide", plain);
  const std::string plainType = ".gen.Plain", oddType = ".gen.Odd", wideType = ".gen.Wide";
  // The type names now point to strings that live to the end of the test, which matters again for
  // plainRows when the type is reloaded below.
  plainRows[3].typeName = plainType.c_str();
  oddRows[3].typeName = oddType.c_str();
  wideRows[3].typeName = wideType.c_str();
  std::vector<std::string> wideNames;
  // Numbers 6 to 200 add 195 fields to the first five, 200 in all. None of them is on the wire, so
  // the checks on stored fields hold for this type too.
  for (int n = 6; n <= 200; ++n) wideNames.push_back("w" + std::to_string(n));
  for (int n = 6; n <= 200; ++n)
    wideRows.push_back({wideNames[static_cast<std::size_t>(n - 6)], n, T::TYPE_INT32, false, nullptr, nullptr});
  const std::string set = DescriptorSet({{"Plain", plainRows}, {"Odd", oddRows}, {"Wide", wideRows}});
  lua_pushlstring(L, set.data(), set.size());
  lua_setglobal(L, "genset");
  // The tag '\224\18' is 96 + 18 * 128 = 2400, which is 300 * 8 + 0: field 300 as a plain number,
  // unknown to all three types. The count of 5 is made up of id, name, tags, kids and the
  // pb.unknown string; note is missing because its default is not stored. The same wire and
  // function serve all three types, and only the names differ.
  ASSERT_EQ(Run(R"(
    assert(pb.load(genset))
    -- id 7, tags 1, a kid {id 9}, tags 2, tags packed {3, 4}, name, an empty kid, tags 5,
    -- unknown field 300, id again (the last one holds)
    wire = '\8\7\24\1\34\2\8\9\24\2\26\2\3\4\18\3abc\34\0\24\5\224\18\1\8\8'
    function check(type, id, name, tags, kids, note)
      local t = assert(pb.decode(type, wire))
      assert(t[id] == 8, type .. ': the last value of a singular field holds')
      assert(t[name] == 'abc', type .. ': name')
      assert(table.concat(t[tags], ',') == '1,2,3,4,5', type .. ': both wire forms, in wire order')
      assert(#t[kids] == 2 and t[kids][1][id] == 9 and t[kids][2][id] == 0 and t[kids][2][note] == 'n',
             type .. ': nested records with their defaults')
      assert(t[note] == 'n' and rawget(t, note) == nil, type .. ': a default is read, not stored')
      assert(t[pb.unknown] == '\224\18\1', type .. ': unknown bytes kept')
      local count = 0
      for _ in pairs(t) do count = count + 1 end
      assert(count == 5, type .. ': only what was on the wire, found ' .. count)
      local again = assert(pb.decode(type, assert(pb.encode(type, t))))
      assert(again[id] == 8 and #again[tags] == 5 and again[pb.unknown] == '\224\18\1', type .. ': round trip')
    end
    check('gen.Plain', 'id', 'name', 'tags', 'kids', 'note')
    check('gen.Odd', 'end', 'q"]=error("ran"),["r', 'two words', 'kids', '1st')
    check('gen.Wide', 'id', 'name', 'tags', 'kids', 'note')
  )"),
            "");
  // Reloading a type must not decode by the layout it replaced.
  plainRows[0].name = "ident";
  // Field 1 keeps its number and type and changes only its name. The last value on the wire, 8,
  // must therefore appear as ident, and id must be nil; a decoder kept from the first load would
  // still fill id.
  const std::string renamed = DescriptorSet({{"Plain", plainRows}});
  lua_pushlstring(L, renamed.data(), renamed.size());
  lua_setglobal(L, "genset");
  EXPECT_EQ(Eval("assert(pb.load(genset)) local t = pb.decode('gen.Plain', wire) return tostring(t.ident) .. ' ' .. tostring(t.id)"),
            "8 nil");
}

// Counts the bytes the Lua state asks its allocator for while installed.
class AllocationCount {
public:
  // Lua holds a pointer to this object from here on, so it must stay where it is and be destroyed
  // before the state is closed.
  explicit AllocationCount(lua_State* L) : L_(L) {
    inner_ = lua_getallocf(L, &innerData_);
    lua_setallocf(L, &AllocationCount::Alloc, this);
  }
  // Puts the old allocator back with its own data. Both allocators work on the same blocks, so
  // memory taken while counting can be freed later.
  ~AllocationCount() { lua_setallocf(L_, inner_, innerData_); }
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;
  std::size_t Bytes() const { return bytes_; }

private:
  static void* Alloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
    auto* self = static_cast<AllocationCount*>(ud);
    // Counts the full new size of each new or growing block, since growing may copy the whole
    // block: from 100 to 200 bytes adds 200. Shrinking and freeing add nothing and take nothing
    // off, so the total measures work done and not memory in use.
    if (nsize > osize) self->bytes_ += nsize;
    return self->inner_(self->innerData_, ptr, osize, nsize);
  }
  lua_State* L_;
  lua_Alloc inner_ = nullptr;
  void* innerData_ = nullptr;
  std::size_t bytes_ = 0;
};

// Even rounds write a 3-byte field 300 and odd rounds a 5-byte field 301, so 20,000 of them take
// 80,000 bytes. Each 1000th round adds a 2-byte tid, 20 in all, which makes 80,040 bytes. The
// known fields split the unknown ones into runs, and these must still come back joined in wire
// order.
TEST_F(PbModuleTest, ManyUnknownFieldsDecodeInLinearSpaceAndKeepTheirBytes) {
  // 20,000 unknown fields of two kinds between known ones: joined field by field they would
  // copy close to 1 GB for this 80 KB message.
  ASSERT_EQ(Run(R"(
    local parts, unknown = {}, {}
    for i = 1, 20000 do
      local field = (i % 2 == 0) and '\224\18' .. string.char(i % 128) or '\234\18\2' .. string.char(i % 256, 7)
      parts[#parts + 1] = field
      unknown[#unknown + 1] = field
      if i % 1000 == 0 then parts[#parts + 1] = '\8' .. string.char(i / 1000) end
    end
    wire, expected = table.concat(parts), table.concat(unknown)
  )"),
            "");
  lua_getglobal(L, "wire");
  const std::size_t wireSize = lua_objlen(L, -1);
  lua_pop(L, 1);
  std::size_t allocated = 0;
  {
    // Lives only for this block, so it counts compiling and running this one chunk and not the
    // comparisons that follow.
    const AllocationCount count(L);
    ASSERT_EQ(Run("decoded = assert(pb.decode('nilotest.Item', wire))"), "");
    allocated = count.Bytes();
  }
  // The bound is 16 * 80,040 = 1,280,640 bytes. It leaves room for buffers that double as they
  // grow, but not for copying the collected bytes again for each field.
  EXPECT_LT(allocated, 16 * wireSize) << "for " << wireSize << " bytes on the wire";
  // The last tid on the wire is 20000 / 1000 = 20, and the last value holds.
  EXPECT_EQ(Eval("return decoded.tid == 20 and decoded[pb.unknown] == expected"), "true");
  // The twenty tid values come back as one, written ahead of the unknown bytes. The doubled
  // backslashes leave '\8\20' for Lua to read.
  EXPECT_EQ(Eval("return pb.encode('nilotest.Item', decoded) == '\\8\\20' .. expected"), "true")
      << "the unknown bytes are written back as they came";
}

}  // namespace
