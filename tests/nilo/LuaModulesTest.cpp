#include "NiloTestRoots.h"

#include "nilo/FileImage.h"

#include <filesystem>

namespace {

using Rows = std::vector<std::pair<const char*, const char*>>;

class LuaModulesTest : public nilotest::LuaTest {
protected:
  // Each row: a chunk returning one value, and that value's tostring.
  void ExpectAll(const Rows& rows) {
    for (const auto& [chunk, expected] : rows) EXPECT_EQ(Eval(chunk), expected) << chunk;
  }
};

TEST_F(LuaModulesTest, UInt64CoversTheWholeRange) {
  ExpectAll({
      {"return LuaUInt64.new(0)", "0"},
      {"return LuaUInt64.new(2^63)", "9223372036854775808"},
      {"return LuaUInt64.new('18446744073709551615')", "18446744073709551615"},
      {"return LuaUInt64.tohex(LuaUInt64.new('18446744073709551615'))", "0xffffffffffffffff"},
      {"return LuaUInt64.new('0xFFFFFFFFFFFFFFFF') == LuaUInt64.new('18446744073709551615')", "true"},
      {"return LuaUInt64.new('18446744073709551615') + 1", "0"},
      {"return LuaUInt64.new(0) - 1", "18446744073709551615"},
      {"return LuaUInt64.new(2^63) * 2", "0"},
      {"return LuaUInt64.new('18446744073709551615') / 2^32", "4294967295"},
      {"return LuaUInt64.new('18446744073709551615') % 10", "5"},
      {"return LuaUInt64.new('18446744073709551616')", "nil"},
      {"return LuaUInt64.new(-1)", "nil"},
      {"return LuaUInt64.new(2^64)", "nil"},
      {"return LuaUInt64.new('12x')", "nil"},
      {"return LuaUInt64.new(2^63) > LuaUInt64.new(5)", "true"},
      {"return LuaUInt64.new(2^63) <= LuaUInt64.new(2^63)", "true"},
      {"return LuaUInt64.compare(LuaUInt64.new('18446744073709551615'), 2^63)", "1"},
      {"return LuaUInt64.compare(0, LuaUInt64.new(0))", "0"},
      {"return LuaUInt64.rshift(LuaUInt64.new(2^63), 63)", "1"},
      {"return LuaUInt64.lshift(1, 64)", "0"},
      {"return LuaUInt64.tohex(LuaUInt64.band('0xff00ff00ff00ff00', '0x0ff00ff00ff00ff0'))", "0x0f000f000f000f00"},
      {"return LuaUInt64.bnot(0)", "18446744073709551615"},
      {"return LuaUInt64.bxor(LuaUInt64.new(6), 3)", "5"},
      {"return select(1, LuaUInt64.parts(LuaUInt64.fromparts(4294967295, 2)))", "4294967295"},
      {"return select(2, LuaUInt64.parts(LuaUInt64.fromparts(4294967295, 2)))", "2"},
      {"return LuaUInt64.tonumber(LuaUInt64.new(2^63)) == 2^63", "true"},
      {"return pcall(function() return LuaUInt64.new(1) / 0 end)", "false"},
      {"return pcall(LuaUInt64.band, {}, 1)", "false"},
  });
}

TEST_F(LuaModulesTest, CBinaryRoundTripsEveryFormatAtItsLimits) {
  ASSERT_EQ(Run(R"(
    local fmt = 'b B h H i I l L f d s S'
    local values = {-128, 255, -32768, 65535, -2^31, 2^32 - 1, -2^53, 2^53, 1.5, math.pi, 'hello', ''}
    local bytes = cbinary.pack(fmt, unpack(values))
    assert(#bytes == 1 + 1 + 2 + 2 + 4 + 4 + 8 + 8 + 4 + 8 + (2 + 5) + (4 + 0), #bytes)
    local out = {cbinary.unpack(fmt, bytes)}
    for i, v in ipairs(values) do assert(out[i] == v, i .. ': ' .. tostring(out[i])) end
    assert(out[#values + 1] == #bytes + 1)
    assert(cbinary.pack('I', 0x01020304) == '\4\3\2\1')
    assert(cbinary.pack('h', -2) == '\254\255')
    local a, b, nextAt = cbinary.unpack('BB', '\1\2\3\4', 3)
    assert(a == 3 and b == 4 and nextAt == 5)
  )"),
            "");
  ExpectAll({
      {"return pcall(cbinary.pack, 'B', 256)", "false"},
      {"return pcall(cbinary.pack, 'b', -129)", "false"},
      {"return pcall(cbinary.pack, 'I', -1)", "false"},
      {"return pcall(cbinary.pack, 'i', 1.5)", "false"},
      {"return pcall(cbinary.pack, 'L', 2^64)", "false"},
      {"return pcall(cbinary.pack, 'q', 1)", "false"},
      {"return pcall(cbinary.unpack, 'i', '\\1\\2\\3')", "false"},
      {"return pcall(cbinary.unpack, 's', '\\5\\0abc')", "false"},
      {"return pcall(cbinary.unpack, 'B', 'a', 3)", "false"},
  });
}

TEST_F(LuaModulesTest, BitGivesLuaJitResults) {
  ExpectAll({
      {"return bit.tobit(0xffffffff)", "-1"},
      {"return bit.tobit(2^32 + 5)", "5"},
      {"return bit.band(0xff, 0x0f, 0x3c)", "12"},
      {"return bit.bor(1, 2, 4)", "7"},
      {"return bit.bxor(5, 3)", "6"},
      {"return bit.bnot(0)", "-1"},
      {"return bit.lshift(1, 31)", "-2147483648"},
      {"return bit.lshift(1, 33)", "2"},
      {"return bit.rshift(-1, 28)", "15"},
      {"return bit.arshift(-256, 4)", "-16"},
      {"return bit.rol(0x12345678, 8) == 0x34567812", "true"},
      {"return bit.ror(0x12345678, 8) == 0x78123456", "true"},
      {"return bit.bswap(0x12345678) == 0x78563412", "true"},
      {"return bit.tohex(255)", "000000ff"},
      {"return bit.tohex(-1, -4)", "FFFF"},
  });
}

TEST_F(LuaModulesTest, SkillShapesThroughLua) {
  ASSERT_EQ(Run(R"(
    local origin, east = {x = 0, y = 0, z = 0}, {x = 1, y = 0, z = 0}
    local fan = SkillCollision.CreateShape(SkillCollision.FAN, 3, 0, 90, origin, east)
    assert(fan:Type() == 1)
    assert(fan:IsCollideWith({x = 3, y = 0, z = 0}, 0))
    assert(not fan:IsCollideWith({x = 3.01, y = 0, z = 0}, 0))
    assert(not fan:IsCollideWith({x = 0, y = 0, z = 2}, 0))
    fan:Destroy()
    fan:Destroy()
    assert(not fan:IsCollideWith({x = 1, y = 0, z = 0}, 0), 'a destroyed shape hits nothing')
    assert(SkillCollision.CreateShape(5, 1, 1, 1, origin, east) == nil)
    assert(SkillCollision.CreateShape(SkillCollision.RECT, 1, 1, 0, origin, {x = 0, y = 1, z = 0}) == nil)
    assert(not pcall(SkillCollision.CreateShape, 2, 1, 0, 0, 'here', east))
  )"),
            "");
}

TEST_F(LuaModulesTest, LfsStaysInsideTheRoots) {
  ASSERT_EQ(Run(R"(
    assert(lfs.mkdir('Screens'))
    assert(lfs.attributes('Screens', 'mode') == 'directory')
    local f = io.open(lfs.currentdir() .. '/Screens/a.png', 'w') f:write('12345') f:close()
    assert(lfs.attributes('Screens/a.png').size == 5)
    assert(lfs.touch('Screens/a.png', 1000000, 2000000))
    assert(lfs.attributes('Screens/a.png', 'modification') == 2000000)
    local names = {}
    for name in lfs.dir('Screens') do names[#names + 1] = name end
    assert(#names == 1 and names[1] == 'a.png')
    assert(lfs.rmdir('Screens') == nil, 'not empty')
    os.remove(lfs.currentdir() .. '/Screens/a.png')
    assert(lfs.rmdir('Screens'))
    assert(lfs.attributes('Screens') == nil)
  )"),
            "");
  EXPECT_EQ(Eval("return lfs.currentdir()"), doc_.string());
  EXPECT_EQ(Eval("return lfs.attributes('" + res_.string() + "', 'mode')"), "directory");
  for (const char* bad : {"'../escape'", "'/etc'", "'C:/Windows'", "'" "/tmp" "'"}) {
    const std::string chunk = std::string("local ok, err = lfs.mkdir(") + bad + ") return ok == nil and err ~= nil";
    EXPECT_EQ(Eval(chunk), "true") << bad;
    EXPECT_EQ(Eval(std::string("return (lfs.attributes(") + bad + "))"), "nil") << bad;
  }
  EXPECT_FALSE(std::filesystem::exists(run_ / "escape"));
}

TEST_F(LuaModulesTest, LinksOutOfTheRootsAreFollowedBeforeTheCheck) {
  // A folder outside every root, reached through links planted in the game's own folders.
  const std::filesystem::path outside = run_ / "outside";
  std::filesystem::create_directories(outside / "Lua");
  nilotest::WriteText(outside / "secret.txt", "secret");
  nilotest::WriteText(outside / "Lua" / "boot.lua", "return 'planted'");
  std::filesystem::copy_file(NILO_TEST_DESCRIPTORS, outside / "messages.pb");
  std::filesystem::create_directory_symlink(outside, doc_ / "out");
  std::filesystem::create_directory_symlink(outside / "Lua", upd_ / "Lua");
  std::filesystem::create_directory_symlink(res_, doc_ / "shipped");  // leads into a root: fine

  const std::string out = (doc_ / "out").string();
  ExpectAll({
      {"return (lfs.attributes('out/secret.txt'))", "nil"},
      {"local ok, err = lfs.mkdir('out/made') return ok == nil and err:find('outside the game') ~= nil", "true"},
      {"local ok, err = lfs.touch('out/secret.txt') return ok == nil and err ~= nil", "true"},
      {"return lfs.attributes('shipped', 'mode')", "directory"},
      {"return lfs.attributes('out', 'mode')", "nil"},
  });
  EXPECT_FALSE(std::filesystem::exists(outside / "made")) << "nothing is made through the link";
  EXPECT_EQ(Eval("local ok, err = pb.loadfile('" + out + "/messages.pb') return ok == nil and err ~= nil"), "true");
  EXPECT_EQ(nilo::FileImage_Open(out + "/secret.txt", true), 0);
  EXPECT_EQ(nilo::FileImage_Open((res_ / "Lua" / "boot.lua").string(), true), 0)
      << "an update-folder link does not stand in for a shipped file";
  // The same file copied into the folders is read as before.
  nilotest::WriteText(doc_ / "secret.txt", "secret");
  const nilo::FileImageHandle h = nilo::FileImage_Open((doc_ / "secret.txt").string(), true);
  EXPECT_NE(h, 0);
  nilo::FileImage_Close(h);
}

TEST_F(LuaModulesTest, ProfilerCountsCallsByFunction) {
  ASSERT_EQ(Run(R"(
    function busy(n) local s = 0 for i = 1, n do s = s + i end return s end
    function outer() for i = 1, 3 do busy(1000) end end
    profiler.start()
    assert(profiler.running())
    outer()
    profiler.stop()
    assert(not profiler.running())
    local byName = {}
    for _, row in ipairs(profiler.report()) do byName[row.name] = row end
    assert(byName.busy and byName.busy.calls == 3, 'busy called 3 times')
    assert(byName.outer and byName.outer.calls == 1)
    assert(byName.outer.total >= byName.busy.total, 'callees inside the caller')
    assert(byName.busy.line == 2)
    assert(profiler.text():find('busy', 1, true))
    profiler.reset()
    assert(#profiler.report() == 0)
  )"),
            "");
}

TEST_F(LuaModulesTest, ToluaHelpers) {
  ExpectAll({
      {"return tolua.index({})", "-1"},
      {"return tolua.isbridgemeta({[tolua.tag] = 1})", "true"},
      {"return tolua.isbridgemeta({})", "false"},
      {"return getmetatable(tolua.weaktable('k')).__mode", "k"},
      {"return pcall(tolua.weaktable, 'x')", "false"},
  });
}

}  // namespace
