/*
 * Builds a small 7z archive with bsdtar for every test and drives the reader through its handle
 * calls: open, list, extract, destroy. A handle stays usable after a failed extraction, and 0
 * stands for no reader. Extracted bytes belong to the reader and last until its next extraction,
 * so the tests copy them or compare them before asking again. Damaged input is made by altering
 * the good archive, and the log text shows which file or member was refused.
 */
#include "NiloTestRoots.h"

#include "nilo/Nilo.h"
#include "nilo/SevenZReader.h"

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Members of the archives the tests make with bsdtar; "big" spans many read chunks.
std::string BigContent() {
  std::string s;
  std::uint32_t x = 12345;
  for (int i = 0; i < 300000; ++i) {
    // The sum wraps at 32 bits, which is well defined for an unsigned type, so each call of
    // BigContent builds the same text. The first step gives 3554416254, whose upper half 54236 is
    // divisible by 26, so the text starts with 'a'.
    x = x * 1103515245u + 12345u;
    s.push_back(static_cast<char>('a' + (x >> 16) % 26));
  }
  return s;
}

class SevenZReaderTest : public nilotest::RootsTest {
protected:
  void SetUp() override {
    RootsTest::SetUp();
    const fs::path src = run_ / "src";
    nilotest::WriteText(src / "inc", "Version: 1.0.0.0.0-1.0.1.0.0\n");
    nilotest::WriteText(src / "Lua/a.lua", "print('a')");
    nilotest::WriteText(src / "AssetBundles/Android/big.bundle", BigContent());
    fs::create_directories(src / "empty");
    archive_ = upd_ / "pack.7z";
    // Listed in this order so the archive's member order is known.
    const std::string cmd = "cd '" + src.string() + "' && bsdtar --format 7zip -cf '" + archive_.string() +
                            "' inc Lua/a.lua AssetBundles/Android/big.bundle empty";
    // The shell returns bsdtar's status, or that of a failed cd, so a missing tool stops the test
    // here instead of in a later check.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }

  std::string Extract(nilo::SevenZHandle h, std::int32_t i) {
    const std::uint8_t* data = nullptr;
    // A size of -1 is no legal answer, so a failing call that leaves it unwritten is caught by the
    // check for 0.
    std::int64_t size = -1;
    if (!nilo::SevenZReader_ExtractFile(h, i, &data, &size)) {
      EXPECT_EQ(data, nullptr);
      EXPECT_EQ(size, 0);
      return "<failed>";
    }
    // The copy keeps the result valid after the next extraction replaces the reader's bytes.
    return {reinterpret_cast<const char*>(data), static_cast<std::size_t>(size)};
  }

  std::string Log() const { return nilotest::ReadText(tmp_ / "nilo.log"); }

  fs::path archive_;
};

TEST_F(SevenZReaderTest, ListsMembersOnceAndExtractsInAnyOrder) {
  const nilo::SevenZHandle h = nilo::SevenZReader_Init(archive_.string());
  ASSERT_NE(h, 0u) << Log();
  ASSERT_EQ(nilo::SevenZReader_GetFileCount(h), 4);
  EXPECT_EQ(nilo::SevenZReader_GetFileName(h, 0), "inc");
  EXPECT_EQ(nilo::SevenZReader_GetFileName(h, 1), "Lua/a.lua");
  EXPECT_EQ(nilo::SevenZReader_GetFileName(h, 2), "AssetBundles/Android/big.bundle");
  EXPECT_EQ(nilo::SevenZReader_GetFileName(h, 3), "empty/");
  EXPECT_TRUE(nilo::SevenZReader_IsDir(h, 3));
  EXPECT_FALSE(nilo::SevenZReader_IsDir(h, 1));

  EXPECT_EQ(Extract(h, 2), BigContent()) << "a skip forward over members";
  EXPECT_EQ(Extract(h, 0), "Version: 1.0.0.0.0-1.0.1.0.0\n") << "behind the cursor: the archive is reopened";
  EXPECT_EQ(Extract(h, 1), "print('a')");
  EXPECT_EQ(Extract(h, 1), "print('a')") << "the same member again";
  EXPECT_EQ(Extract(h, 3), "<failed>") << "a directory has no bytes";
  EXPECT_EQ(Extract(h, 0), "Version: 1.0.0.0.0-1.0.1.0.0\n") << "a failed request leaves the reader usable";

  // The bytes stay with the reader until the next extraction, whatever the caller does meanwhile.
  const std::uint8_t* data = nullptr;
  std::int64_t size = 0;
  ASSERT_TRUE(nilo::SevenZReader_ExtractFile(h, 1, &data, &size));
  EXPECT_EQ(nilo::SevenZReader_GetFileName(h, 2), "AssetBundles/Android/big.bundle");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size)), "print('a')");

  // The old handle is used on after this, to show that a destroyed reader answers like an unknown
  // one.
  nilo::SevenZReader_Destroy(h);
  EXPECT_EQ(nilo::SevenZReader_GetFileCount(h), 0);
  EXPECT_EQ(nilo::SevenZReader_GetFileName(h, 0), "");
  EXPECT_EQ(Extract(h, 0), "<failed>");
}

TEST_F(SevenZReaderTest, InvalidHandlesAndIndexesAnswerNeutralValues) {
  EXPECT_EQ(nilo::SevenZReader_GetFileCount(0), 0);
  EXPECT_EQ(Extract(0, 0), "<failed>");
  const nilo::SevenZHandle h = nilo::SevenZReader_Init(archive_.string());
  ASSERT_NE(h, 0u);
  // Four members have the indexes 0 to 3, so 4 is the first one past the end.
  for (const std::int32_t i : {-1, 4, 1000}) {
    EXPECT_EQ(nilo::SevenZReader_GetFileName(h, i), "") << i;
    EXPECT_FALSE(nilo::SevenZReader_IsDir(h, i)) << i;
    EXPECT_EQ(Extract(h, i), "<failed>") << i;
  }
  EXPECT_EQ(nilo::SevenZReader_OpenCount(), 1u);
  nilo::NILO_Release();
  EXPECT_EQ(nilo::SevenZReader_OpenCount(), 0u) << "the library's release frees every reader";
}

std::string Bytes(const fs::path& p) { return nilotest::ReadText(p); }

TEST_F(SevenZReaderTest, DamagedArchivesAreRefusedWithALoggedError) {
  const std::string good = Bytes(archive_);
  struct Case {
    const char* name;
    std::string content;
  };
  std::string flippedHeader = good;
  // XOR with a non-zero value is sure to change the byte, and this near the end it hits the
  // listing, not the packed data.
  flippedHeader[flippedHeader.size() - 10] ^= 0x5a;
  const Case cases[] = {
      {"empty.7z", ""},
      {"cut.7z", good.substr(0, good.size() / 2)},
      {"nosig.7z", "this is not an archive at all, only text that is long enough"},
      {"header.7z", flippedHeader},
  };
  for (const Case& c : cases) {
    const fs::path p = upd_ / c.name;
    nilotest::WriteText(p, c.content);
    EXPECT_EQ(nilo::SevenZReader_Init(p.string()), 0u) << c.name;
    // The log is not cleared between cases, but each has its own file name, so a line from an
    // earlier case cannot satisfy this check.
    EXPECT_NE(Log().find("7z archive refused: " + p.string()), std::string::npos) << c.name << "\n" << Log();
  }
  EXPECT_EQ(nilo::SevenZReader_Init((upd_ / "missing.7z").string()), 0u);
  EXPECT_EQ(nilo::SevenZReader_Init((run_ / "outside.7z").string()), 0u) << "outside the roots";
  EXPECT_EQ(nilo::SevenZReader_OpenCount(), 0u);
}

TEST_F(SevenZReaderTest, ForgedMemberDataFailsItsExtractionOnly) {
  // The packed streams follow the 32-byte signature header; the listing at the end stays intact.
  std::string forged = Bytes(archive_);
  // These 20 bytes begin 8 bytes into the packed data. Init still succeeds, and the damage shows
  // only when "inc", the first member, is extracted.
  for (std::size_t i = 40; i < 60; ++i) forged[i] = static_cast<char>(forged[i] ^ 0xff);
  const fs::path p = upd_ / "forged.7z";
  nilotest::WriteText(p, forged);
  const nilo::SevenZHandle h = nilo::SevenZReader_Init(p.string());
  ASSERT_NE(h, 0u) << Log();
  EXPECT_EQ(Extract(h, 0), "<failed>");
  EXPECT_NE(Log().find("7z member refused: " + p.string() + ": inc: "), std::string::npos) << Log();
  nilo::SevenZReader_Destroy(h);
}

}  // namespace
