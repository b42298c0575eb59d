/*
 * Checks how nilo serves files by full path, from opened packs or from plain files under the
 * resource, update and document folders, and what it refuses. Roots are set first,
 * NILO_InitPackages then opens the packs found in the resource folder, and NILO_Release ends both.
 * Most reads go through ReadAll, which opens, measures, reads and closes one handle, so the open
 * count should return to zero. The last test builds its own folders, because it needs the update
 * folder to be absent when the roots are set.
 */
#include "NiloTestRoots.h"

#include "nilo/FileImage.h"
#include "nilo/FilePackage.h"
#include "nilo/Nilo.h"

#include <sys/stat.h>

#include <optional>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What FileImage.ReadAllBytes does: open raw, take the length, read it whole, close.
std::optional<std::string> ReadAll(const std::string& path) {
  const nilo::FileImageHandle h = nilo::FileImage_Open(path, false);
  // No value means the path could not be opened. A zero-length file instead gives an empty string,
  // which relies on a read of 0 bytes counting as success.
  if (h == 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(nilo::FileImage_GetFileLength(h)), '\0');
  const bool ok = nilo::FileImage_Read(h, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  // Closing comes before the result is judged, so a failed read does not leave a handle open
  // either.
  nilo::FileImage_Close(h);
  return ok ? std::optional(bytes) : std::nullopt;
}

// SetUp only writes base.pack to disk; each test decides when to open it with NILO_InitPackages,
// so the state before that can be tested as well.
class FileImageTest : public nilotest::RootsTest {
protected:
  void SetUp() override {
    RootsTest::SetUp();
    // Lua/init.lua exists both in the pack and loose with different text, so the bytes read tell
    // which copy answered.
    nilotest::MakePack(res_ / "base.pack", {{"Lua/init.lua", "packed init"}, {"Data/empty.data", ""}});
    nilotest::WriteText(res_ / "Lua/init.lua", "loose init");
    nilotest::WriteText(res_ / "Configs/plain.xml", "plain");
    nilotest::WriteText(res_ / "zero.txt", "");
  }
  std::string R(const std::string& rel) const { return (res_ / rel).string(); }
};

TEST_F(FileImageTest, ServesPacksOnceOpenedAndPlainFilesAlways) {
  // An absent optional means the path neither exists nor opens; an empty string means it exists
  // with no bytes.
  struct Row {
    std::string rel;
    std::optional<std::string> before, after;
  };
  const std::vector<Row> rows = {
      {"Lua/init.lua", "loose init", "packed init"},  // the pack wins once it is open
      {"Data/empty.data", std::nullopt, ""},          // zero-length entry, only in the pack
      {"Configs/plain.xml", "plain", "plain"},
      {"zero.txt", "", ""},
      {"missing.txt", std::nullopt, std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("before " + r.rel);
    // The existence answer and an actual open have to agree for each row, since callers may test
    // first and open afterwards.
    EXPECT_EQ(nilo::FileImage_IsExist(R(r.rel)), r.before.has_value());
    EXPECT_EQ(ReadAll(R(r.rel)), r.before);
  }
  ASSERT_TRUE(nilo::NILO_InitPackages(res_.string()));
  for (const Row& r : rows) {
    SCOPED_TRACE("after " + r.rel);
    EXPECT_EQ(nilo::FileImage_IsExist(R(r.rel)), r.after.has_value());
    EXPECT_EQ(ReadAll(R(r.rel)), r.after);
  }
  EXPECT_EQ(nilo::FileImage_OpenCount(), 0u);
}

TEST_F(FileImageTest, UpdateFolderCopyComesBeforeTheResourceCopy) {
  nilotest::WriteText(upd_ / "Configs/plain.xml", "updated");
  ASSERT_TRUE(nilo::NILO_InitPackages(res_.string()));
  // The path asked for lies in the resource folder, yet the file with the same relative path in
  // the update folder answers.
  EXPECT_EQ(ReadAll(R("Configs/plain.xml")), "updated");
}

TEST_F(FileImageTest, PathsOutsideTheRootsOrClimbingAreRefused) {
  nilotest::WriteText(run_ / "outside.txt", "secret");
  ASSERT_TRUE(nilo::NILO_InitPackages(res_.string()));
  // The last path would resolve to Configs/plain.xml, an existing file inside the root, and is
  // still refused: a ".." step is enough, wherever it ends up.
  for (const std::string& path : {(run_ / "outside.txt").string(), R("../outside.txt"), R("Lua/../Configs/plain.xml")}) {
    EXPECT_FALSE(nilo::FileImage_IsExist(path)) << path;
    EXPECT_EQ(nilo::FileImage_Open(path, false), 0u) << path;
  }
}

TEST_F(FileImageTest, LinksAreJudgedWhereTheyLeadAndOnlyRegularFilesAreServed) {
  nilotest::WriteText(run_ / "outside.txt", "secret");
  nilotest::WriteText(run_ / "outdir" / "inner.txt", "secret too");
  fs::create_symlink(run_ / "outside.txt", res_ / "Configs" / "out.txt");
  fs::create_directory_symlink(run_ / "outdir", res_ / "ext");
  // A link is fine while its target stays within the roots: this one stays in the same root, and
  // the next leads from the document folder into the resource folder.
  fs::create_symlink(res_ / "Configs" / "plain.xml", res_ / "alias.xml");
  fs::create_directory_symlink(res_ / "Configs", doc_ / "shared");
  fs::create_directories(upd_ / "Configs");
  // The update copy would normally win, but its target lies outside, so the lookup must pass over
  // it and fall back to the resource file. That is why the table expects "plain".
  fs::create_symlink(run_ / "outside.txt", upd_ / "Configs" / "plain.xml");  // the resource copy stands
  ASSERT_EQ(::mkfifo((res_ / "pipe").c_str(), 0600), 0);  // must not block the open
  const std::vector<std::pair<fs::path, std::optional<std::string>>> rows = {
      {res_ / "Configs" / "out.txt", std::nullopt},
      {res_ / "ext" / "inner.txt", std::nullopt},
      {res_ / "alias.xml", "plain"},
      {doc_ / "shared" / "plain.xml", "plain"},
      {res_ / "Configs" / "plain.xml", "plain"},
      {res_ / "pipe", std::nullopt},
      {res_ / "Configs", std::nullopt},
  };
  for (const auto& [path, expected] : rows) {
    SCOPED_TRACE(path.string());
    // Folders and pipes count as not existing here, because only what can be read as a regular
    // file is reported.
    EXPECT_EQ(nilo::FileImage_IsExist(path.string()), expected.has_value());
    EXPECT_EQ(ReadAll(path.string()), expected);
  }
  EXPECT_EQ(nilo::FileImage_OpenCount(), 0u);
}

TEST_F(FileImageTest, BeforeTheRootsAreSetNoPathIsServed) {
  nilotest::WriteText(run_ / "outside.txt", "secret");
  ASSERT_TRUE(nilo::NILO_InitPackages(res_.string()));
  // Release must take the open packs away along with the roots. The files are still on disk, so
  // the refusals below come from having no roots, not from missing files.
  nilo::NILO_Release();
  ASSERT_FALSE(nilo::NILO_GetRoots().has_value());
  for (const std::string& path : {(run_ / "outside.txt").string(), R("Configs/plain.xml"), R("Lua/init.lua")}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(nilo::FileImage_IsExist(path));
    EXPECT_EQ(nilo::FileImage_Open(path, false), 0u);
  }
}

TEST_F(FileImageTest, HandleReadsSeeksAndGoesInvalidWhenClosed) {
  ASSERT_TRUE(nilo::NILO_InitPackages(res_.string()));
  for (const std::string rel : {"Lua/init.lua", "Configs/plain.xml"}) {  // a pack entry and a plain file
    SCOPED_TRACE(rel);
    const nilo::FileImageHandle h = nilo::FileImage_Open(R(rel), true);
    ASSERT_NE(h, 0u);
    const std::int32_t length = nilo::FileImage_GetFileLength(h);
    char buf[64] = {};
    // A read is all or nothing: one byte too many fails the whole call, and the position stays at
    // 0 instead of moving to the end.
    EXPECT_FALSE(nilo::FileImage_Read(h, buf, static_cast<std::uint32_t>(length) + 1)) << "past the end";
    EXPECT_EQ(nilo::FileImage_GetPos(h), 0);
    ASSERT_TRUE(nilo::FileImage_Seek(h, 2));
    ASSERT_TRUE(nilo::FileImage_Read(h, buf, 3));
    // From position 2, three bytes are "cke" in "packed init" and "ain" in "plain". The second
    // read ends exactly on the last byte, so reaching the end must still succeed. Both leave the
    // position at 2 + 3 = 5.
    EXPECT_EQ(std::string(buf, 3), ReadAll(R(rel))->substr(2, 3));
    EXPECT_EQ(nilo::FileImage_GetPos(h), 5);
    EXPECT_FALSE(nilo::FileImage_Seek(h, length + 1));
    nilo::FileImage_Close(h);
    // A closed handle is answered, not a crash: position -1, length 0 and failed reads. Length 0
    // alone therefore cannot tell a closed handle from an empty file.
    EXPECT_EQ(nilo::FileImage_GetPos(h), -1);
    EXPECT_EQ(nilo::FileImage_GetFileLength(h), 0);
    EXPECT_FALSE(nilo::FileImage_Read(h, buf, 1));
  }
}

TEST_F(FileImageTest, RefusedPackIsLoggedAndItsFilesAreNotServed) {
  nilotest::WriteText(res_ / "broken.pack", "NILOPACK but nothing else");
  // False means that at least one pack was refused, not that none opened; the packs that passed
  // remain in use.
  EXPECT_FALSE(nilo::NILO_InitPackages(res_.string()));
  EXPECT_EQ(ReadAll(R("Lua/init.lua")), "packed init") << "the good pack still opens";
  // The log entry has to carry the full path, so that the refused pack can be found among several.
  EXPECT_NE(nilotest::ReadText(tmp_ / "nilo.log").find("pack refused: " + (res_ / "broken.pack").string()),
            std::string::npos);
}

TEST_F(FileImageTest, SampleGameBasePackServesItsLuaAndConfig) {
  fs::copy_file(NILO_SAMPLE_BASE_PACK, res_ / "res_base.pack");
  ASSERT_TRUE(nilo::NILO_InitPackages(res_.string()));
  const auto init = ReadAll(R("Lua/init.lua"));
  ASSERT_TRUE(init);
  // base.pack also holds Lua/init.lua, but its text has no "print(", so this passes only if the
  // copy in res_base.pack is the one served.
  EXPECT_NE(init->find("print("), std::string::npos);
  EXPECT_TRUE(nilo::FileImage_IsExist(R("Configs/SampleSettings.xml")));
}

TEST_F(FileImageTest, PackageListsAndUnpacksItsEntries) {
  nilotest::MakePack(doc_ / "main.obb", {{"AssetBundles/a.bundle", "AAA"}, {"Video/intro.txt", "subtitles"}});
  const nilo::FilePackageHandle h = nilo::FilePackage_Open((doc_ / "main.obb").string());
  ASSERT_NE(h, 0u);
  ASSERT_EQ(nilo::FilePackage_GetFileCount(h), 2);
  EXPECT_EQ(nilo::FilePackage_GetFileName(h, 0), "AssetBundles/a.bundle");
  // With two entries the valid indices are 0 and 1; index 2 gives an empty name.
  EXPECT_EQ(nilo::FilePackage_GetFileName(h, 2), "");
  EXPECT_TRUE(nilo::FilePackage_IsFileExist(h, "Video/intro.txt"));
  EXPECT_FALSE(nilo::FilePackage_IsFileExist(h, "Video/other.txt"));
  // The entry's own subfolder is created under the target, giving upd_/Video/intro.txt. Joining
  // with an empty path adds a trailing separator, which must be accepted too.
  ASSERT_TRUE(nilo::FilePackage_UnpackFileToDir(h, "Video/intro.txt", (upd_ / "").string()));
  EXPECT_EQ(nilotest::ReadText(upd_ / "Video/intro.txt"), "subtitles");
  EXPECT_FALSE(nilo::FilePackage_UnpackFileToDir(h, "../escape.txt", upd_.string()));
  EXPECT_FALSE(nilo::FilePackage_UnpackFileToDir(h, "AssetBundles/a.bundle", run_.string())) << "outside the roots";
  nilo::FilePackage_Close(h);
  // After closing, the handle reports no entries, so a loop over the count simply does nothing.
  EXPECT_EQ(nilo::FilePackage_GetFileCount(h), 0);
  EXPECT_EQ(nilo::FilePackage_Open((doc_ / "missing.obb").string()), 0u);
}

}  // namespace

TEST(FileImageRootsTest, ARootMadeLaterAsALinkOutOfTheFoldersServesNothing) {
  // The update folder does not exist yet when the roots are set (a first run); a link planted in
  // its place afterwards must not carry reads to wherever it points.
  std::string templ = (fs::temp_directory_path() / "nilo-late-root-XXXXXX").string();
  // mkdtemp replaces the X's in the string's own buffer, so templ must be writable and is turned
  // into a path only afterwards.
  ASSERT_NE(::mkdtemp(templ.data()), nullptr);
  const fs::path run = templ;
  for (const char* d : {"res", "doc", "tmp", "outside"}) fs::create_directories(run / d);
  nilotest::WriteText(run / "outside" / "secret.txt", "secret");
  nilotest::WriteText(run / "res" / "plain.txt", "plain");
  ASSERT_TRUE(nilo::NILO_Init((run / "res").string(), (run / "doc").string(), (run / "upd").string(),
                              (run / "tmp").string()));
  // By its text, upd/secret.txt now lies inside the update root; only following the link shows
  // that it leads to the outside folder.
  fs::create_directory_symlink(run / "outside", run / "upd");

  EXPECT_EQ(ReadAll((run / "upd" / "secret.txt").string()), std::nullopt);
  EXPECT_EQ(ReadAll((run / "res" / "plain.txt").string()), "plain");
  // A real folder made in its place later is the update folder as set.
  fs::remove(run / "upd");
  // The earlier refusal must not be remembered: the root is judged again at each use, so the real
  // folder works without another NILO_Init.
  fs::create_directories(run / "upd");
  nilotest::WriteText(run / "upd" / "fresh.txt", "fresh");
  EXPECT_EQ(ReadAll((run / "upd" / "fresh.txt").string()), "fresh");
  // The roots are shared by the whole process, so they are released before the folders go and do
  // not carry over into later tests.
  nilo::NILO_Release();
  std::error_code ec;
  fs::remove_all(run, ec);
}
