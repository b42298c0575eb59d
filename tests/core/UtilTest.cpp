/*
 * Checks the Util helpers group by group: binary streams, raw structures, text tests, Base64 and
 * MD5, file writing, the language cipher, geometry and the reachable-distance query. The fixture
 * sets the log level to Warning so that errors reach a LogCapture, and back to None afterwards.
 * The cipher key and the installed movement queries outlive a single call, so the tests that
 * change them restore or clear them. Where a stored format must not drift, the expected bytes are
 * written out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "core/MovementQueries.h"
#include "core/NiloDebuger.h"
#include "core/Util.h"

#include <nettle/des.h>

namespace client {
namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (const int v : values) {
    out.push_back(static_cast<std::uint8_t>(v));
  }
  return out;
}

class UtilTest : public ::testing::Test {
 protected:
  void SetUp() override { NiloDebuger::SetGameLogLevel(LogLevel::Warning); }
  void TearDown() override { NiloDebuger::SetGameLogLevel(LogLevel::None); }
};

TEST_F(UtilTest, LengthPrefixedStringsRoundTripWithTheirStoredSize) {
  // The third text mixes three-byte and four-byte UTF-8, 11 bytes in all, and the length 300 does
  // not fit in one count byte. With four count bytes per text the stream is 4 + 7 + 15 + 304 = 330
  // bytes.
  const std::string texts[] = {"", "abc", "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80", std::string(300, 'z')};
  BinaryWriter writer;
  int expectedSize = 0;
  for (const std::string& text : texts) {
    Util::WriteString(writer, text);
    expectedSize += Util::GetStringByteSize(text);
  }
  ASSERT_EQ(static_cast<int>(writer.Bytes().size()), expectedSize);
  // The empty string is the count 0 alone; "abc" its count then the bytes, no terminator.
  EXPECT_EQ(std::vector<std::uint8_t>(writer.Bytes().begin(), writer.Bytes().begin() + 11),
            Bytes({0, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'}));
  BinaryReader reader(writer.Bytes());
  for (const std::string& text : texts) {
    EXPECT_EQ(Util::ReadString(reader), text);
  }
  EXPECT_TRUE(reader.Ok());
  EXPECT_EQ(reader.Remaining(), 0u);
}

TEST_F(UtilTest, ValuesAndAlignmentInLittleEndian) {
  BinaryWriter writer;
  writer.Write(std::int32_t{-2});
  writer.Write(true);
  // Five bytes are written by now, so three zero bytes follow to reach 8. The reader has to align
  // at the same point, or the float would be read from the wrong offset.
  Util::AlignBW4Bytes(writer);
  writer.Write(1.5f);
  writer.Write(std::uint32_t{0xA1B2C3D4});
  for (const float f : {1.0f, -2.0f, 3.5f, 0.0f, 0.0f, 0.0f, 1.0f}) {
    writer.Write(f);
  }
  EXPECT_EQ(std::vector<std::uint8_t>(writer.Bytes().begin(), writer.Bytes().begin() + 8),
            Bytes({0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}));
  BinaryReader reader(writer.Bytes());
  std::int32_t i = 0;
  bool b = false;
  float f = 0;
  std::uint32_t u = 0;
  EXPECT_TRUE(Util::ReadBin(reader, i));
  EXPECT_TRUE(Util::ReadBin(reader, b));
  Util::AlignBR4Bytes(reader);
  EXPECT_EQ(reader.Position(), 8u);
  EXPECT_TRUE(Util::ReadBin(reader, f));
  EXPECT_TRUE(Util::ReadBin(reader, u));
  EXPECT_EQ(i, -2);
  EXPECT_TRUE(b);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(u, 0xA1B2C3D4u);
  EXPECT_EQ(Util::ReadVector3(reader), glm::vec3(1.0f, -2.0f, 3.5f));
  // The stream holds w last, as the final 1 shows, whereas glm's constructor takes w first.
  const glm::quat q = Util::ReadQuaternion(reader);
  EXPECT_EQ(q.w, 1.0f);
  EXPECT_EQ(q.x, 0.0f);
  EXPECT_TRUE(reader.Ok());

  const int aligned[][2] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {7, 8}};
  for (const auto& [in, out] : aligned) {
    int x = in;
    Util::Align4Bytes(x);
    EXPECT_EQ(x, out) << in;
  }
}

TEST_F(UtilTest, AShortReadFailsWithALoggedErrorInsteadOfZeros) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int reads;  // 0 int32, 1 vector3, 2 string
  };
  const Case cases[] = {
      {"int32 from 3 bytes", Bytes({1, 2, 3}), 0},
      {"vector3 from 8 bytes", Bytes({0, 0, 128, 63, 0, 0, 128, 63}), 1},
      {"string longer than the stream", Bytes({10, 0, 0, 0, 'a', 'b'}), 2},
      {"negative string count", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a'}), 2},
  };
  for (const Case& c : cases) {
    test::LogCapture capture;
    BinaryReader reader(c.bytes);
    switch (c.reads) {
      case 0:
        EXPECT_EQ(Util::ReadInt32(reader), 0) << c.name;
        break;
      case 1:
        Util::ReadVector3(reader);
        break;
      default:
        EXPECT_EQ(Util::ReadString(reader), "") << c.name;
    }
    // A failed read hands back 0 or an empty string, which valid data can hold too, so a caller
    // has to ask Ok() to tell them apart. The vector case has two whole floats and lacks the
    // third.
    EXPECT_FALSE(reader.Ok()) << c.name;
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u) << c.name;  // logged once, not per value
    EXPECT_NE(lines[0].find("binary read past the end"), std::string::npos) << c.name;
  }
}

TEST_F(UtilTest, ByteOrderMarkAndStructures) {
  EXPECT_TRUE(Util::HasBOMHeader(Bytes({0xEF, 0xBB, 0xBF})));
  EXPECT_FALSE(Util::HasBOMHeader(Bytes({0xEF, 0xBB, 0xBE})));
  EXPECT_FALSE(Util::HasBOMHeader(Bytes({0xEF, 0xBB})));
  struct Pair {
    std::int32_t a;
    float b;
  };
  const auto bytes = Util::StructToBytes(Pair{7, 2.5f});
  ASSERT_EQ(bytes.size(), 8u);
  const auto back = Util::ByteToStruct<Pair>(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->a, 7);
  EXPECT_EQ(back->b, 2.5f);
  // One byte short of the 8 needed gives no value instead of a partly filled structure.
  EXPECT_FALSE(Util::ByteToStruct<Pair>(std::span(bytes).first(7)).has_value());
  EXPECT_EQ(std::vector<std::uint8_t>(Util::_aBOM.begin(), Util::_aBOM.end()), Bytes({0xEF, 0xBB, 0xBF}));
  // A size of its own: zero past the structure, or the structure's first bytes only.
  const auto padded = Util::StructToBytes(Pair{7, 2.5f}, 12);
  ASSERT_EQ(padded.size(), 12u);
  EXPECT_EQ(std::vector<std::uint8_t>(padded.begin(), padded.begin() + 8), bytes);
  EXPECT_EQ(std::vector<std::uint8_t>(padded.begin() + 8, padded.end()), std::vector<std::uint8_t>(4, 0));
  EXPECT_EQ(Util::StructToBytes(Pair{7, 2.5f}, 4), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4));
  const Pair native{-3, 0.25f};
  const Pair read = Util::IntPtrToStruct<Pair>(&native);
  EXPECT_EQ(read.a, -3);
  EXPECT_EQ(read.b, 0.25f);
  EXPECT_EQ(Util::IntPtrToStruct<Pair>(nullptr).a, 0);
}

// The checks differ at their edges. An empty text passes IsNumber and IsAllAscii but not
// IsNumeric. IsNumeric also takes full-width digits and a fraction sign, which IsNumber refuses.
// IsAllAscii admits characters up to U+0100, well past ASCII itself. One matching character
// anywhere is enough for IsChineseUnicode, as U+9FA6 between x and y shows.
TEST_F(UtilTest, TextChecksAnswerAsTheScriptsExpect) {
  struct Case {
    std::string text;
    bool numeric;
    bool number;
    bool chinese;
    bool ascii;
  };
  const Case cases[] = {
      {"", false, true, false, true},
      {"0123", true, true, false, true},
      {"12a", false, false, false, true},
      {"\xEF\xBC\x91\xEF\xBC\x92", true, false, false, false},  // full-width digits
      {"\xC2\xBD", true, false, false, true},                    // one half, U+00BD
      {"\xC3\xA9", false, false, false, true},                   // U+00E9
      {"\xC4\x80", false, false, false, true},                   // U+0100
      {"\xC4\x81", false, false, false, false},                  // U+0101
      {"a\xE9\xBE\xA5", false, false, false, false},             // U+9FA5 is left out
      {"\xE9\xBE\xA4", false, false, true, false},               // U+9FA4
      {"x\xE9\xBE\xA6y", false, false, true, false},             // U+9FA6
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Util::IsNumeric(c.text), c.numeric) << c.text;
    EXPECT_EQ(Util::IsNumber(c.text), c.number) << c.text;
    EXPECT_EQ(Util::IsChineseUnicode(c.text), c.chinese) << c.text;
    EXPECT_EQ(Util::IsAllAscii(c.text), c.ascii) << c.text;
  }
  // Uid takes what follows the last underscore, or the whole text when there is none.
  EXPECT_EQ(Util::Uid("npc_guard_1042"), "1042");
  EXPECT_EQ(Util::Uid("plain"), "plain");
  // Zero-width spaces (U+200B) are stripped from the front alone; one inside the path stays.
  EXPECT_EQ(Util::FixPathString("\xE2\x80\x8B\xE2\x80\x8Bsfx/hit.wav"), "sfx/hit.wav");
  EXPECT_EQ(Util::FixPathString("sfx/\xE2\x80\x8Bhit.wav"), "sfx/\xE2\x80\x8Bhit.wav");
  // GB2312 holds the pinyin letter U+00E9 but neither Hangul nor emoji.
  EXPECT_EQ(Util::utf8_to_gb2312("ok \xE4\xB8\xAD\xC3\xA9\xED\x95\x9C\xF0\x9F\x98\x80"), "ok \xE4\xB8\xAD\xC3\xA9??");
}

TEST_F(UtilTest, Base64AndMd5) {
  EXPECT_EQ(Util::Encode("hello"), "aGVsbG8=");
  EXPECT_EQ(Util::Decode(Util::Encode("\xE4\xB8\xAD")), "\xE4\xB8\xAD");
  {
    test::LogCapture capture;
    EXPECT_EQ(Util::Decode("not base64!"), "");
    EXPECT_EQ(capture.Lines().size(), 1u);
  }
  const auto dir = std::filesystem::temp_directory_path() / ("core_util_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // A missing file is answered with the text 0, whereas a path that exists but cannot be read
  // throws.
  EXPECT_EQ(Util::md5file(dir / "missing"), "0");
  std::ofstream(dir / "abc") << "abc";
  EXPECT_EQ(Util::md5file(dir / "abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_THROW(Util::md5file(dir), std::runtime_error);  // a directory cannot be read
  std::filesystem::remove_all(dir);
}

TEST_F(UtilTest, WriteFileCreatesOnly) {
  const auto file = std::filesystem::temp_directory_path() / ("core_write_" + std::to_string(::getpid()));
  // A file left by an earlier process with the same id would make the first, create-only write
  // fail.
  std::filesystem::remove(file);
  const std::string first = "first content";
  EXPECT_TRUE(Util::WriteFile(file, first.data(), 5));
  const std::string second = "second";
  EXPECT_FALSE(Util::WriteFile(file, second.data(), second.size()));
  std::ifstream in(file);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "first");
  std::filesystem::remove(file);
}

TEST_F(UtilTest, LanguageCipherRoundTripsAndRefusesGarbage) {
  for (const std::string text : {"CN", "TW", "", "\xE7\xB9\x81\xE9\xAB\x94\xE4\xB8\xAD\xE6\x96\x87", "exactly8"}) {
    const std::string sealed = Util::Encrypt(text);
    ASSERT_FALSE(sealed.empty()) << text;
    EXPECT_NE(sealed, Util::Encode(text));
    EXPECT_EQ(Util::Decrypt(sealed), text);
  }
  // 8 bytes of text and 8 of padding make 16, which Base64 turns into 24 characters.
  EXPECT_EQ(Util::Encrypt("exactly8").size(), 24u);  // a full padding block is added
  for (const char* garbage : {"", "@@@@", "AAAA", "QUJDREVGR0g=", "not base64"}) {
    EXPECT_EQ(Util::Decrypt(garbage), "") << garbage;
  }
  std::string tampered = Util::Encrypt("CN");
  tampered[0] = tampered[0] == 'A' ? 'B' : 'A';
  // The changed character alters the one cipher block, so the text comes out garbled. Its padding
  // might still look valid by chance, hence the check for a different text and not for an empty
  // one.
  EXPECT_NE(Util::Decrypt(tampered), "CN");
}

// Pins the file format: block by block DES-CBC with the derived key and the build's IV, PKCS#7
// padding (a whole block after a text of 16 bytes) and Base64, built here from the raw DES block
// function rather than through the cipher code under test.
TEST_F(UtilTest, CipherTextIsDesCbcWithPkcs7InBase64) {
  const std::string plain = "0123456789abcdef";
  std::vector<std::uint8_t> padded(plain.begin(), plain.end());
  // Sixteen bytes already fill two blocks, so eight bytes of value 8 are added, making 24.
  padded.insert(padded.end(), 8, 8);
  des_ctx ctx;
  ASSERT_EQ(des_set_key(&ctx, Util::MakeKeys().data()), 1);
  // The chain starts as the IV and then holds the latest cipher block, since des_encrypt writes
  // its result into it. Each plain block is XORed with it before encryption, which is what makes
  // this CBC.
  std::array<std::uint8_t, 8> chain = Util::IVBytes();
  std::string cipher;
  for (std::size_t block = 0; block < padded.size(); block += 8) {
    std::uint8_t in[8];
    for (int i = 0; i < 8; ++i) {
      in[i] = static_cast<std::uint8_t>(padded[block + static_cast<std::size_t>(i)] ^ chain[static_cast<std::size_t>(i)]);
    }
    des_encrypt(&ctx, 8, chain.data(), in);
    cipher.append(chain.begin(), chain.end());
  }
  EXPECT_EQ(Util::Encrypt(plain), Util::Encode(cipher));
  EXPECT_EQ(Util::Decrypt(Util::Encode(cipher)), plain);
}

// As many bytes are copied as the key has characters, at most 8, from its little-endian UTF-16
// form; the rest stay zero. The three characters abc give three bytes, a, 0 and b. Ten characters
// are capped at 8 bytes, which hold the first four.
TEST_F(UtilTest, KeyDerivationTakesACharacterCountOfUtf16Bytes) {
  using Key = std::array<std::uint8_t, 8>;
  EXPECT_EQ(Util::MakeKeys(u"abc"), (Key{'a', 0, 'b', 0, 0, 0, 0, 0}));
  EXPECT_EQ(Util::MakeKeys(u"abcdefghij"), (Key{'a', 0, 'b', 0, 'c', 0, 'd', 0}));
  EXPECT_EQ(Util::MakeKeys(u"\u4E2D\u6587"), (Key{0x2D, 0x4E, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Util::MakeKeys(u""), Key{});
  EXPECT_EQ(Util::MakeKeys(), Util::MakeKeys(Util::EncryptKey()));
  EXPECT_FALSE(Util::EncryptKey().empty());
}

TEST_F(UtilTest, AKeySetByTheScriptsReplacesTheBuildsKey) {
  // The key stays in force between calls, so the build's key is saved here and set again at the
  // end for tests that run later.
  const std::u16string buildKey = Util::EncryptKey();
  const std::string sealedWithBuildKey = Util::Encrypt("CN");
  Util::SetEncryptKey("\xE5\xAF\x86\xE9\x92\xA5k3y");  // UTF-8 text, keyed through its UTF-16 form
  EXPECT_EQ(Util::EncryptKey(), u"\u5BC6\u94A5k3y");
  EXPECT_NE(Util::Decrypt(sealedWithBuildKey), "CN");
  EXPECT_EQ(Util::Decrypt(Util::Encrypt("TW")), "TW");
  std::string back;  // the build's key back as UTF-8 (its characters lie in the first plane)
  // Encodes each UTF-16 unit in one, two or three UTF-8 bytes, so U+4E2D becomes E4 B8 AD.
  // Surrogate pairs are not joined.
  for (const char16_t c : buildKey) {
    if (c < 0x80) {
      back += static_cast<char>(c);
    } else if (c < 0x800) {
      back += static_cast<char>(0xC0 | (c >> 6));
      back += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      back += static_cast<char>(0xE0 | (c >> 12));
      back += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      back += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  Util::SetEncryptKey(back);
  EXPECT_EQ(Util::EncryptKey(), buildKey);
  EXPECT_EQ(Util::Decrypt(sealedWithBuildKey), "CN");
}

TEST_F(UtilTest, HorizontalGeometryAndDirections) {
  const glm::vec3 a(1, 50, 1);
  const glm::vec3 b(4, -7, 5);
  // The H variants ignore height: 3 on x and 4 on z give 5, although y differs by 57.
  EXPECT_FLOAT_EQ(Util::DistanceH(a, b), 5.0f);
  EXPECT_FLOAT_EQ(Util::SquareDistanceH(a, b), 25.0f);
  EXPECT_FLOAT_EQ(Util::SquareDistance(a, b), 25.0f + 57.0f * 57.0f);
  EXPECT_FLOAT_EQ(Util::MagnitudeH(glm::vec3(3, 100, 4)), 5.0f);
  glm::vec3 shortDir(0.019f, 0, 0);
  float length = 0;
  // A direction shorter than the limit, which lies above 0.019 and no higher than 0.02, is left as
  // it is, though its length is still reported. An accepted one is normalised in place.
  EXPECT_FALSE(Util::IsValidDir(shortDir, length));
  EXPECT_EQ(shortDir, glm::vec3(0.019f, 0, 0));
  EXPECT_FLOAT_EQ(length, 0.019f);
  glm::vec3 okDir(0, 0.02f, 0);
  EXPECT_TRUE(Util::IsValidDir(okDir));
  EXPECT_FLOAT_EQ(okDir.y, 1.0f);
  EXPECT_TRUE(Util::IsNaN(glm::vec3(0, std::nanf(""), 0)));
  EXPECT_FALSE(Util::IsNaN(glm::vec3(0)));
  EXPECT_TRUE(Util::IsZero(0.9e-5f));
  EXPECT_FALSE(Util::IsZero(1e-5f));
  EXPECT_TRUE(Util::IsEqual(1.0, 1.0 + 1e-6));
  EXPECT_FALSE(Util::IsEqual(1.0, 1.0 + 2e-6));
  EXPECT_EQ(Util::GetColorUInt32(0x11223344u), glm::u8vec4(0x11, 0x22, 0x33, 0x44));
  for (int i = 0; i < 100; ++i) {
    const int r = Util::Random(3, 5);
    // The int form excludes its upper end; the float form is allowed to reach it.
    EXPECT_TRUE(r == 3 || r == 4);
    const float f = Util::Random(-1.0f, 1.0f);
    EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
  }
}

}  // namespace
}  // namespace client

namespace client {
namespace {

// A connected mesh leaves the distance whole; otherwise it is multiplied by the fraction reached,
// 8 * 0.25 = 2. The obstacle distance then replaces the result if it is smaller: 1.5 is below 8 *
// 0.5 = 4 and wins, while 3 is not below 2 and changes nothing.
TEST(UtilMaxValidDistanceTest, CutsToTheWalkableFractionThenToTheFirstObstacle) {
  struct World {
    bool connected;
    float reached;
    bool hit;
    float hitDistance;
  };
  struct Case {
    const char* name;
    World world;
    float maxDis;
    float expected;
  };
  const Case cases[] = {
      {"open ground", {true, 0, false, 0}, 8.0f, 8.0f},
      {"open ground, backwards", {true, 0, false, 0}, -8.0f, -8.0f},
      {"mesh ends at a quarter", {false, 0.25f, false, 0}, 8.0f, 2.0f},
      {"not connected but fully reached", {false, 1.0f, false, 0}, 8.0f, 8.0f},
      {"wall before the mesh edge", {false, 0.5f, true, 1.5f}, 8.0f, 1.5f},
      {"wall beyond the mesh edge", {false, 0.25f, true, 3.0f}, 8.0f, 2.0f},
      {"backwards into a wall", {true, 0, true, 3.0f}, -8.0f, -8.0f},  // no distance is below a negative result
  };
  for (const Case& c : cases) {
    glm::vec3 seenStart(0), seenEnd(0), seenDir(0);
    // The installed functions hold references to this pass's locals, so they must be replaced by
    // the next Install or removed by Clear before another query is made.
    MovementQueries::Install(
        [&](const glm::vec3& start, const glm::vec3& end, float& reached) {
          seenStart = start;
          seenEnd = end;
          reached = c.world.reached;
          return c.world.connected;
        },
        [&](const glm::vec3&, const glm::vec3& direction, float, float& hitDistance) {
          seenDir = direction;
          hitDistance = c.world.hitDistance;
          return c.world.hit;
        });
    EXPECT_FLOAT_EQ(Util::GetMaxValidDistance(glm::vec3(1, 2, 3), glm::vec3(0, 0, 2), c.maxDis), c.expected) << c.name;
    EXPECT_EQ(seenStart, glm::vec3(1, 2.5f, 3)) << c.name;  // raised by 0.5
    // A negative distance flips the direction that both queries see. The input (0, 0, 2) is
    // normalised first, so the end lies 8 away and not 16.
    const float sign = c.maxDis < 0 ? -1.0f : 1.0f;
    EXPECT_EQ(seenEnd, glm::vec3(1, 2.5f, 3 + sign * 8.0f)) << c.name;
    EXPECT_EQ(seenDir, glm::vec3(0, 0, sign)) << c.name;
  }
  MovementQueries::Clear();
  // With no queries installed the requested distance comes back uncut.
  EXPECT_FLOAT_EQ(Util::GetMaxValidDistance(glm::vec3(0), glm::vec3(1, 0, 0), 5.0f), 5.0f);
}

}  // namespace
}  // namespace client
