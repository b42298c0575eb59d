/*
 * Covers the update pack, from adding compressed members to reading them back in place of the base
 * ones. Additions stay out of sight of readers until SaveAndOpenUpdatePack, and PackInitialize
 * must come before the first Add. The fixture opens a base pack in which Lua/a.lua reads "v1", so
 * a test can tell the base text from an update. Further tests cover separate files, saving while
 * other threads read, and MD5 texts.
 */
#include "NiloTestRoots.h"

#include "nilo/FileImage.h"
#include "nilo/Nilo.h"
#include "nilo/PackFormat.h"
#include "nilo/UpdatePack.h"

#include <atomic>
#include <thread>

namespace {

std::vector<std::uint8_t> Blob(const std::string& s) {
  return nilo::EncodeBlob({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}, nilo::PackMethod::Zstd);
}

// Failures come back as marker texts, so a failed comparison shows whether the file was missing,
// unreadable or merely different.
std::string Read(const std::string& path) {
  const nilo::FileImageHandle h = nilo::FileImage_Open(path, false);
  if (h == 0) return "<missing>";
  std::string s(static_cast<std::size_t>(nilo::FileImage_GetFileLength(h)), '\0');
  // The result is held until the handle is closed, so a failed read does not leave it open.
  const bool ok = nilo::FileImage_Read(h, s.data(), static_cast<std::uint32_t>(s.size()));
  nilo::FileImage_Close(h);
  return ok ? s : "<unreadable>";
}

bool Add(const std::string& name, const std::vector<std::uint8_t>& blob) {
  return nilo::AddCompressedDataToPack(name, blob.data(), static_cast<std::int32_t>(blob.size()));
}

class UpdatePackTest : public nilotest::RootsTest {
protected:
  void SetUp() override {
    RootsTest::SetUp();
    nilotest::MakePack(res_ / "base.pack", {{"Lua/a.lua", "v1"}});
    ASSERT_TRUE(nilo::NILO_InitPackages(res_.string()));
  }
  std::string R(const std::string& rel) const { return (res_ / rel).string(); }
};

TEST_F(UpdatePackTest, SavedEntriesReplaceTheBaseOnesAndSurviveAReopen) {
  ASSERT_TRUE(nilo::PackInitialize(false));
  ASSERT_TRUE(nilo::PackInitialize(false)) << "already open";
  const auto a2 = Blob("v2 of a");
  ASSERT_TRUE(Add("Lua/a.lua", a2));
  EXPECT_FALSE(nilo::IsFileInPack("Lua/new.lua"));
  ASSERT_TRUE(Add("Lua/new.lua", Blob("new file")));
  EXPECT_TRUE(nilo::IsFileInPack("Lua/new.lua"));
  EXPECT_EQ(Read(R("Lua/a.lua")), "v1") << "nothing changes before the save";
  ASSERT_TRUE(nilo::FlushWritePack());
  ASSERT_TRUE(nilo::SaveAndOpenUpdatePack());
  EXPECT_EQ(Read(R("Lua/a.lua")), "v2 of a");
  EXPECT_EQ(Read(R("Lua/new.lua")), "new file");
  // The sum is taken over the stored compressed member, not over the text "v2 of a".
  EXPECT_EQ(nilo::CalcPackFileMd5("Lua/a.lua"), nilo::CalcMemMd5(a2.data(), static_cast<std::int32_t>(a2.size())));
  nilo::PackFinalize(true);

  // Packages are opened anew after the writer is closed, so the updated text must come from what
  // was saved.
  ASSERT_TRUE(nilo::NILO_InitPackages(res_.string()));
  EXPECT_EQ(Read(R("Lua/a.lua")), "v2 of a") << "update.pack is opened with the base packs";
}

TEST_F(UpdatePackTest, AdditionsNeverSavedLeaveTheLastSavedState) {
  ASSERT_TRUE(nilo::PackInitialize(false));
  ASSERT_TRUE(Add("Lua/a.lua", Blob("saved")));
  ASSERT_TRUE(nilo::SaveAndOpenUpdatePack());
  ASSERT_TRUE(Add("Lua/a.lua", Blob("lost in a crash")));
  nilo::PackFinalize(true);  // dropped before a save, as a crash would
  ASSERT_TRUE(nilo::NILO_InitPackages(res_.string()));
  EXPECT_EQ(Read(R("Lua/a.lua")), "saved");
}

TEST_F(UpdatePackTest, BadMembersAreRefused) {
  EXPECT_FALSE(Add("Lua/a.lua", Blob("x"))) << "writer not open";
  ASSERT_TRUE(nilo::PackInitialize(false));
  const std::vector<std::uint8_t> junk = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  EXPECT_FALSE(Add("Lua/a.lua", junk));
  EXPECT_FALSE(Add("../outside.lua", Blob("x")));
  // The refused members must leave the writer usable: the save succeeds and the base text still
  // shows.
  ASSERT_TRUE(nilo::SaveAndOpenUpdatePack());
  EXPECT_EQ(Read(R("Lua/a.lua")), "v1");
}

TEST_F(UpdatePackTest, SeparateFilesGoBelowTheUpdateFolderOnly) {
  const auto blob = Blob("bundle bytes");
  ASSERT_TRUE(nilo::UncompressToSepFile("AssetBundles/x.bundle", blob.data(), static_cast<std::int32_t>(blob.size())));
  EXPECT_EQ(nilotest::ReadText(upd_ / "AssetBundles/x.bundle"), "bundle bytes");
  EXPECT_FALSE(nilo::UncompressToSepFile("../x.bundle", blob.data(), static_cast<std::int32_t>(blob.size())));
  EXPECT_FALSE(nilo::UncompressToSepFile("y.bundle", blob.data(), 5)) << "cut member";
}

TEST_F(UpdatePackTest, CompressedFileIsAMemberTheInstallerAccepts) {
  nilotest::WriteText(doc_ / "big.txt", std::string(5000, 'k') + "end");
  ASSERT_TRUE(nilo::MakeCompressedFile((doc_ / "big.txt").string(), (doc_ / "big.blob").string()));
  const std::string member = nilotest::ReadText(doc_ / "big.blob");
  // The 5003 bytes are nearly all the same letter and shrink far below this limit, which a plain
  // copy could not do.
  EXPECT_LT(member.size(), 200u) << "stored compressed";
  ASSERT_TRUE(nilo::UncompressToSepFile("Configs/big.txt", member.data(), static_cast<std::int32_t>(member.size())));
  EXPECT_EQ(nilotest::ReadText(upd_ / "Configs/big.txt"), nilotest::ReadText(doc_ / "big.txt"));
  EXPECT_FALSE(nilo::MakeCompressedFile((doc_ / "big.txt").string(), (run_ / "out.blob").string())) << "outside the roots";
}

TEST_F(UpdatePackTest, ReadersOnOtherThreadsSeeOneWholeVersionWhileUpdatesAreSaved) {
  ASSERT_TRUE(nilo::PackInitialize(false));
  std::atomic<bool> done{false};
  std::atomic<int> reads{0}, torn{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t)
    readers.emplace_back([&] {
      while (!done) {
        // A marker text from Read has neither accepted form and counts as torn too, so a file that
        // vanishes during a save is noticed. The size is tested before s[1] is used, so short
        // texts are not indexed past their end.
        const std::string s = Read(R("Lua/a.lua"));
        // Every version is "v" followed by one repeated digit; anything else is a torn read.
        if (s != "v1" && (s.size() != 501 || s.find_first_not_of(s[1], 1) != std::string::npos)) ++torn;
        ++reads;
      }
    });
  for (int version = 0; version < 20; ++version) {
    // Version 13 is saved as "v" and 500 times '3'; the last one, 19, leaves the nines checked at
    // the end.
    ASSERT_TRUE(Add("Lua/a.lua", Blob("v" + std::string(500, static_cast<char>('0' + version % 10)))));
    ASSERT_TRUE(nilo::SaveAndOpenUpdatePack());
  }
  while (reads < 200) std::this_thread::yield();
  // Set only after at least 200 reads, so the torn count rests on a fair number of checks even
  // when saving was quick.
  done = true;
  // The threads use the locals by reference, so they must end before those go out of scope and
  // before torn is judged.
  for (auto& r : readers) r.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(Read(R("Lua/a.lua")), "v" + std::string(500, '9'));
}

TEST(Md5, TextsAreLowerCaseHex) {
  EXPECT_EQ(nilo::CalcMemMd5("abc", 3), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(nilo::CalcMemMd5("", 0), "d41d8cd98f00b204e9800998ecf8427e");
  // A file that cannot be read gives an empty text, which differs from the sum of empty data
  // above.
  EXPECT_EQ(nilo::CalcFileMd5("/nonexistent/file"), "");
  EXPECT_EQ(nilo::CalcPackFileMd5("Lua/none.lua"), "");
}

}  // namespace
