// The GameUtil text functions by table (display width, cut, substring and length in UTF-16 units,
// surrogate pairs kept whole), the name checks, and the digests against the published MD5 and
// HMAC-MD5 vectors as raw 16-byte strings, zero bytes included.
#include "ModuleFixture.h"
#include "scripting/gameutil/GameUtilStrings.h"

namespace client::test {
namespace {

// Runs the string rows alone, exposed as a GameUtil table, so no other layer's functions are
// needed. Most tests are tables of a call text and the value Lua must answer.
class GameUtilStringsTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    Expose("GameUtil", GameUtilStrings::Rows());
    // Turns a raw digest into text that a failure message can show. It works byte by byte, zero
    // bytes included, so 16 bytes become 32 digits, and a nil result stays nil instead of raising.
    Run("function hex(s) return s and (s:gsub('.', function(c) return string.format('%02x', c:byte()) end)) end");
  }

  // The call is written without its "GameUtil." prefix, which the loops add. An empty LuaValue
  // stands for nil, which differs from an empty text or 0.
  struct Case {
    const char* call;
    LuaValue result;
  };
  void Check(std::span<const Case> cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.call);
      EXPECT_EQ(Value(std::string("GameUtil.") + c.call), c.result);
      // Each call must leave the Lua stack empty, or a leftover would shift what the next case
      // sees.
      EXPECT_EQ(lua_gettop(L), 0);
    }
  }
};

// "\195\169" is U+00E9, "\195\129" U+00C1, "\228\184\173" a CJK ideograph, "\240\159\152\128" an
// emoji outside the BMP (a surrogate pair of two wide units).
TEST_F(GameUtilStringsTest, DisplayWidthCountsNarrowAndWideUnits) {
  // Backslashes are doubled so that Lua, not C++, reads the decimal escapes; C++ would take "\195"
  // as the octal escape \1 followed by "95". The two accented letters differ on purpose: U+00E9 is
  // narrow and counts 1, U+00C1 counts 2. Values that are not strings answer nil rather than 0,
  // and the number 5 is not converted to text.
  const Case cases[] = {
      {"GetStringLength('ab')", Num(2)},
      {"GetStringLength('\\228\\184\\173\\230\\150\\135')", Num(4)},
      {"GetStringLength('\\195\\169')", Num(1)},
      {"GetStringLength('\\195\\129')", Num(2)},
      {"GetStringLength('\\240\\159\\152\\128')", Num(4)},
      {"GetStringLength('')", Num(0)},
      {"GetStringLength(nil)", LuaValue{}},
      {"GetStringLength(5)", LuaValue{}},
  };
  Check(cases);
}

TEST_F(GameUtilStringsTest, SetStringLengthCutsToTheWidthWithoutSplittingASurrogatePair) {
  // The cut keeps whole characters while their width fits. For 'a', an emoji and 'b' the widths
  // are 1, 4 and 1: at 3 half of the pair would fit exactly, yet only "a" is kept, and the emoji
  // comes back at 5. The numeric string '2' is accepted as a width, while fractions, zero,
  // negatives and values beyond the int range answer nil.
  const Case cases[] = {
      {"SetStringLength('abc', 2)", Text("ab")},
      {"SetStringLength('abc', 3)", Text("abc")},
      {"SetStringLength('abc', '2')", Text("ab")},
      {"SetStringLength('a\\228\\184\\173', 2)", Text("a")},
      {"SetStringLength('\\228\\184\\173\\230\\150\\135', 3)", Text("\xE4\xB8\xAD")},
      {"SetStringLength('a\\240\\159\\152\\128b', 3)", Text("a")},
      {"SetStringLength('a\\240\\159\\152\\128b', 4)", Text("a")},
      {"SetStringLength('a\\240\\159\\152\\128b', 5)", Text("a\xF0\x9F\x98\x80")},
      {"SetStringLength('abc', 5)", LuaValue{}},  // narrower than asked: nil, which scripts test for
      {"SetStringLength('abc', 0)", LuaValue{}},
      {"SetStringLength('abc', -1)", LuaValue{}},
      {"SetStringLength('abc', 2.5)", LuaValue{}},
      {"SetStringLength('abc', 'two')", LuaValue{}},
      {"SetStringLength('abc', 99999999999)", LuaValue{}},
      {"SetStringLength('abc', nil)", LuaValue{}},
      {"SetStringLength(nil, 2)", LuaValue{}},
      {"SetStringLength('abc')", LuaValue{}},
  };
  Check(cases);
}

TEST_F(GameUtilStringsTest, SubstringAndLengthCountUtf16Units) {
  // The start is 1-based and the third argument is a count, not an end: (2, 3) gives "bcd". A
  // count running past the end gives an empty text, not the remainder, so (5, 3) on six units is
  // "" and not "ef". GetUnicodeStrLength answers 0 for a value that is not a string, unlike
  // GetStringLength, which answers nil.
  const Case cases[] = {
      {"SubUnicodeString('abcdef', 2, 3)", Text("bcd")},
      {"SubUnicodeString('abcdef', 3)", Text("cdef")},
      {"SubUnicodeString('abcdef', 1, 6)", Text("abcdef")},
      {"SubUnicodeString('abcdef', 7)", Text("")},
      {"SubUnicodeString('abcdef', 8)", Text("")},
      {"SubUnicodeString('abcdef', 0)", Text("")},
      {"SubUnicodeString('abcdef', 5, 3)", Text("")},
      {"SubUnicodeString('abcdef', 2, -1)", Text("")},
      {"SubUnicodeString('', 1)", Text("")},
      {"SubUnicodeString('\\228\\184\\173\\230\\150\\135', 2, 1)", Text("\xE6\x96\x87")},
      {"SubUnicodeString('abc')", Text("")},
      {"GetUnicodeStrLength('abc')", Num(3)},
      {"GetUnicodeStrLength('\\228\\184\\173\\230\\150\\135')", Num(2)},
      {"GetUnicodeStrLength('\\240\\159\\152\\128')", Num(2)},
      {"GetUnicodeStrLength('')", Num(0)},
      {"GetUnicodeStrLength({})", Num(0)},
  };
  Check(cases);
}

TEST_F(GameUtilStringsTest, NameChecks) {
  // A name of digits alone has no main word. One trailing line feed passes the word checks but two
  // do not, so a stricter end-of-text match would change these rows. A number is refused, not
  // converted.
  const Case cases[] = {
      {"CheckName_ContainMainWord('hero7')", LuaValue(true)},
      {"CheckName_ContainMainWord('777')", LuaValue(false)},
      {"CheckName_IsValidWord('\\228\\184\\173a1')", LuaValue(true)},
      {"CheckName_IsValidWord('')", LuaValue(false)},
      {"CheckName_IsValidWord_KR('\\234\\176\\128a1')", LuaValue(true)},
      {"CheckName_IsValidWord_KR('a b')", LuaValue(false)},
      {"CheckName_IsValidWord('ab\\n')", LuaValue(true)},
      {"CheckName_IsValidWord_KR('ab\\n')", LuaValue(true)},
      {"CheckName_IsValidWord_KR('ab\\n\\n')", LuaValue(false)},
      {"CheckName_IsValidWord(1)", LuaValue(false)},
  };
  Check(cases);
}

TEST_F(GameUtilStringsTest, DigestsMatchThePublishedVectorsAsRawBytes) {
  // Lua escapes are decimal, so '\11' is the byte 0x0b, '\170' is 0xaa and '\221' is 0xdd. The
  // inputs holding a zero byte show that texts are read by length; stopping at the zero would give
  // another digest.
  const Case cases[] = {
      {"MD5ComputeHash('')", Text("d41d8cd98f00b204e9800998ecf8427e")},
      {"MD5ComputeHash('abc')", Text("900150983cd24fb0d6963f7d28e17f72")},
      {"MD5ComputeHash('message digest')", Text("f96b697d7cb7938d525a2f31aaf161d0")},
      {"MD5ComputeHash('a\\0b')", Text("70350f6027bce3713f6b76473084309b")},
      {"HMACMD5ComputeHash(string.rep('\\11', 16), 'Hi There')", Text("9294727a3638bb1c13f48ef8158bfc9d")},
      {"HMACMD5ComputeHash('Jefe', 'what do ya want for nothing?')", Text("750c783e6ab0b503eaa86e310a5db738")},
      {"HMACMD5ComputeHash(string.rep('\\170', 16), string.rep('\\221', 50))",
       Text("56be34521d144c88dbb8c733f0e8b3f6")},
      {"HMACMD5ComputeHash('key', '\\0\\1\\0data')", Text("c0a9955e2f640a933980817606e2b648")},
      // The key is the MD5 of the three texts joined.
      {"GenHmacMd5('a', 'b', 'c', 'pay\\0load')", Text("c6da44fe92657bc34ef3691b600ff656")},
      {"GenHmacMd5('\\206\\186\\206\\187\\206\\181\\206\\185\\206\\180\\206\\175', 'b', 'c', 'x')",
       Text("96fed54f93db41d0f91f6fa2dc0f3632")},
  };
  // The call runs once for its hex form and once for its raw length. A length of 32 would mean
  // that the function itself had returned hex text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(Value(std::string("hex(GameUtil.") + c.call + ")"), c.result);
    EXPECT_EQ(Value(std::string("#GameUtil.") + c.call), Num(16));
  }
  // A nil or missing message, or a wrong number of arguments, answers nil without an error. An
  // empty nonce template is valid and gives an empty text.
  const Case defaults[] = {
      {"HMACMD5ComputeHash('key', nil)", LuaValue{}},
      {"GenHmacMd5('a', 'b', 'c', nil)", LuaValue{}},
      {"GenHmacMd5('a', 'b', 'c')", LuaValue{}},
      {"MD5ComputeHash()", LuaValue{}},
      {"ComputeRNGCryptoNonce(nil)", LuaValue{}},
      {"ComputeRNGCryptoNonce('a', 'b')", LuaValue{}},
      {"ComputeRNGCryptoNonce('')", Text("")},
  };
  Check(defaults);
  // Unlike nil, a table in the message's place raises an error.
  EXPECT_NE(ErrorOf("GameUtil.HMACMD5ComputeHash('key', {})").find("string expected"), std::string::npos);
  // Reads that raise after a long text was taken: the sanitizer build of PUC Lua checks that
  // nothing is left behind.
  const std::string longText = "string.rep('long text ', 8)";
  // An explicit nil is not the same as an omitted argument: leaving the start out answers "",
  // passing nil raises. The text is 80 characters, more than common std::string implementations
  // store in place, so a copy would sit on the heap and be leaked if the Lua error jumped past its
  // destructor.
  EXPECT_NE(ErrorOf("GameUtil.SubUnicodeString(" + longText + ", nil)").find("number"), std::string::npos);
  EXPECT_NE(ErrorOf("GameUtil.SubUnicodeString(" + longText + ", 1, nil)").find("number"), std::string::npos);
  // Here the third text fails after two long ones have been passed, and in the next call the last
  // one fails.
  EXPECT_NE(ErrorOf("GameUtil.GenHmacMd5(" + longText + ", " + longText + ", nil, 'x')").find("string"),
            std::string::npos);
  EXPECT_NE(ErrorOf("GameUtil.GenHmacMd5(" + longText + ", 'b', 'c', {})").find("string"), std::string::npos);
}

TEST_F(GameUtilStringsTest, NoncesHaveTheTemplatesLengthAndDiffer) {
  // The argument serves as a template whose length sets the size of the nonce. Both results stay
  // in Lua globals so that they can be compared there as raw strings; at 32 bytes a chance match
  // is not a practical concern.
  Run("a = GameUtil.ComputeRNGCryptoNonce(string.rep('x', 32)); b = GameUtil.ComputeRNGCryptoNonce(string.rep('x', 32))");
  EXPECT_EQ(Value("#a"), Num(32));
  EXPECT_EQ(Value("a ~= b and a ~= string.rep('x', 32)"), LuaValue(true));
}

}  // namespace
}  // namespace client::test
