#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>

#include "nilo/Nilo.h"
#include "nilo/PackFormat.h"
#include "update/FileIncList.h"
#include "update/FileOperate.h"
#include "update/PackFunc.h"
#include "update/PackMembers.h"
#include "update/Patcher.h"
#include "update/SevenZReader.h"

namespace {

namespace fs = std::filesystem;
using client::FileIncList;
using client::TORVEN_VER;
using client::UpdateRetCode;

TORVEN_VER V(const char* text) {
  TORVEN_VER v;
  EXPECT_TRUE(v.Parse(text)) << text;
  return v;
}

class PackInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "pack-install-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    run_ = templ;
    for (const char* d : {"res", "doc", "upd", "tmp"}) fs::create_directories(run_ / d);
    ASSERT_TRUE(nilo::NILO_Init((run_ / "res").string(), (run_ / "doc").string(), (run_ / "upd").string(),
                                (run_ / "tmp").string()));
  }
  void TearDown() override {
    client::PackFunc::PackFinalize(true);
    nilo::NILO_Release();
    std::error_code ec;
    fs::remove_all(run_, ec);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path p = run_ / "upd" / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  fs::path run_;
};

TEST_F(PackInstallTest, FileListHeaderAndLinesGiveTheirCodes) {
  struct Case {
    const char* name;
    std::string text;
    const char* installed;
    UpdateRetCode code;
  };
  const std::string head = "# 1.0.0.0.0 1.0.1.0.0 0 0\n";
  const Case cases[] = {
      {"from the list's start", head + "ab Lua/a.lua\n", "1.0.0.0.0", UpdateRetCode::success},
      {"four-part header, CR ends", "# 1.0.0.0 1.0.1.0 x y\rab Lua/a.lua\r\n", "1.0.0.0.0", UpdateRetCode::success},
      {"already at the target", head, "1.0.1.0.0", UpdateRetCode::patcher_version_too_old},
      {"past the target", head, "1.0.2.0.0", UpdateRetCode::patcher_version_too_old},
      {"below the start", head, "0.9.0.0.0", UpdateRetCode::patcher_version_too_new},
      {"three header fields", "# 1.0.0.0.0 1.0.1.0.0\n", "1.0.0.0.0", UpdateRetCode::patcher_invalid_ver_file},
      {"no blank after #", "#1.0.0.0.0 1.0.1.0.0 0 0 0\n", "1.0.0.0.0", UpdateRetCode::patcher_invalid_ver_file},
      {"header version does not parse", "# 1.0.0.0.0 1.0.x.0.0 0 0\n", "1.0.0.0.0",
       UpdateRetCode::patcher_invalid_ver_file},
      {"empty file", "", "1.0.0.0.0", UpdateRetCode::patcher_invalid_ver_file},
      {"md5 without a name", head + "ab\n", "1.0.0.0.0", UpdateRetCode::patcher_invalid_ver_file},
      {"comment skipped", head + "# generated\nab Lua/a.lua\n", "1.0.0.0.0", UpdateRetCode::success},
      {"name listed twice", head + "ab Lua/a.lua\ncd Lua/a.lua\n", "1.0.0.0.0", UpdateRetCode::fail},
      {"empty line", head + "ab Lua/a.lua\n\ncd Lua/b.lua\n", "1.0.0.0.0", UpdateRetCode::fail},
  };
  for (const Case& c : cases) {
    FileIncList list;
    TORVEN_VER newVer(7, 7, 7, 7, 7);
    const std::string file = Write("inc.sw", c.text);
    EXPECT_EQ(client::ReadIncFileList(file, V(c.installed), V("1.0.0.0.0"), list, newVer), c.code) << c.name;
    if (c.code == UpdateRetCode::success) {
      EXPECT_EQ(newVer.ToString(), "1.0.1.0.0") << c.name;
    }
  }
  FileIncList list;
  TORVEN_VER newVer;
  EXPECT_EQ(client::ReadIncFileList((run_ / "missing").string(), V("1.0.0.0"), V("1.0.0.0"), list, newVer),
            UpdateRetCode::fail);
  EXPECT_EQ(client::ReadIncFileList(Write("inc.sw", head), V("1.0.0.0"), V("1.0.2.0"), list, newVer),
            UpdateRetCode::patcher_version_too_old)
      << "a target below the base version is refused before anything is written";
}

TEST_F(PackInstallTest, FileListEntriesAreFoundWithOrWithoutDotSlashAndInLowerCase) {
  FileIncList list;
  TORVEN_VER newVer;
  const std::string file = Write("inc.sw",
                                 "# 1.0.0.0.0 1.0.1.0.0 0 0\n0A1B2C Lua/a.lua\nff ./Data/b.data extra\n"
                                 "ee  Lua/c.lua\n");
  ASSERT_EQ(client::ReadIncFileList(file, V("1.0.0.0"), V("1.0.0.0"), list, newVer), UpdateRetCode::success);
  std::string md5 = "stale";
  EXPECT_TRUE(list.GetFileMd5("Lua/a.lua", md5));
  EXPECT_EQ(md5, "0a1b2c") << "digests are compared in lower case";
  EXPECT_TRUE(list.GetFileMd5("Data/b.data", md5));
  EXPECT_EQ(md5, "ff");
  EXPECT_FALSE(list.GetFileMd5("./Lua/a.lua", md5)) << "only the list side may carry ./";
  EXPECT_EQ(md5, "");
  EXPECT_FALSE(list.GetFileMd5("Lua/c.lua", md5)) << "two blanks gave an empty name";
  EXPECT_TRUE(list.GetFileMd5("", md5));
  EXPECT_THROW(list.AddFile("aa", "Lua/a.lua"), std::invalid_argument);
}

TEST_F(PackInstallTest, PackFuncOpensOnceAndShortensBundleNames) {
  using client::PackFunc;
  EXPECT_EQ(PackFunc::MakeShortAssetBundlesFileName("AssetBundles/Android/scene/a.bundle"), "AssetBundles/a.bundle");
  EXPECT_EQ(PackFunc::MakeShortAssetBundlesFileName("AssetBundles/scene.bundle"), "AssetBundles/scene.bundle");
  EXPECT_EQ(PackFunc::MakeShortAssetBundlesFileName("Lua/init.lua"), "Lua/init.lua");
  EXPECT_FALSE(PackFunc::IsFileInAssetBundles("assetbundles/x.bundle"));
  for (const char* good : {"Lua/a.lua", "inc", "AssetBundles/Android/scene/a.bundle", "a..b/c"})
    EXPECT_TRUE(PackFunc::IsSafeMemberName(good)) << good;
  const std::vector<std::string> unsafe{"../x", "Lua/../../x", "/etc/passwd", "C:/x", "Lua\\a.lua", "Lua//a.lua",
                                        "Lua/", "./Lua/a.lua", "", std::string("Lua/a\0.lua", 10)};
  for (const std::string& bad : unsafe)
    EXPECT_FALSE(PackFunc::IsSafeMemberName(bad)) << bad;

  PackFunc::PackFinalize(true);
  EXPECT_FALSE(PackFunc::Inited) << "finalize without initialize does nothing";
  ASSERT_TRUE(PackFunc::PackInitialize(false));
  EXPECT_TRUE(PackFunc::Inited);
  EXPECT_TRUE(PackFunc::PackInitialize(false));
  PackFunc::PackFinalize(true);
  EXPECT_FALSE(PackFunc::Inited);
  nilo::NILO_Release();
  EXPECT_FALSE(PackFunc::PackInitialize(false)) << "after finalize the native service is asked again";
}

TEST_F(PackInstallTest, SevenZReaderAnswersNeutralValuesWhenClosed) {
  client::SevenZReader reader;
  EXPECT_FALSE(reader.Init((run_ / "upd" / "missing.7z").string()));
  std::int64_t size = 5;
  EXPECT_EQ(reader.ExtractFile(0, size), nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(reader.GetFileName(0), "");
  EXPECT_EQ(reader.GetFileCount(), 0);

  const fs::path src = run_ / "src";
  fs::create_directories(src / "Lua");
  std::ofstream(src / "inc") << "# 1.0.0.0.0 1.0.1.0.0 0 0\n";
  std::ofstream(src / "Lua" / "a.lua") << "abcd";
  const std::string archive = (run_ / "upd" / "p.7z").string();
  const std::string cmd = "cd '" + src.string() + "' && bsdtar --format 7zip -cf '" + archive + "' inc Lua/a.lua";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ASSERT_TRUE(reader.Init(archive));
  ASSERT_EQ(reader.GetFileCount(), 2);
  const std::uint8_t* data = reader.ExtractFile(1, size);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size)), "abcd");
  EXPECT_EQ(client::FileOperate::CalcMemMd5(data, static_cast<std::int32_t>(size)), "e2fc714c4727ee9395f324cd2e7f331f");
  reader.Release();
  EXPECT_EQ(reader.Pointer(), 0u);
  EXPECT_EQ(reader.GetFileCount(), 0);
}

std::string ReadAllBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An archive of the given members (name -> content), made with bsdtar in the listed order.
std::string MakeArchive(const fs::path& run, const std::string& name,
                        const std::vector<std::pair<std::string, std::string>>& members) {
  const fs::path src = run / ("src-" + name);
  std::string names;
  for (const auto& [member, content] : members) {
    fs::create_directories((src / member).parent_path());
    std::ofstream(src / member, std::ios::binary) << content;
    names += " '" + member + "'";
  }
  const std::string archive = (run / "upd" / name).string();
  const std::string cmd = "cd '" + src.string() + "' && bsdtar --format 7zip -cf '" + archive + "'" + names;
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return archive;
}

TEST_F(PackInstallTest, MembersAreCheckedBeforeAnythingIsWritten) {
  nilo::NILO_InitPackages((run_ / "res").string());
  const std::string head = "# 1.0.0.0.0 1.0.1.0.0 0 0\n";
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> members;
    std::string list;
    std::string fault;  // "" when the pack may be installed
  };
  const Case cases[] = {
      {"listed, with ./ on the list side", {{"inc", "list"}, {"Lua/a.lua", "abcd"}, {"AssetBundles/Android/a.bundle", "b"}},
       head + "aa ./Lua/a.lua\nbb AssetBundles/Android/a.bundle\n", ""},
      {"unlisted member", {{"inc", "list"}, {"Lua/a.lua", "abcd"}}, head, "Fail to get file md5: 1 Lua/a.lua"},
      {"flattened bundles collide",
       {{"AssetBundles/Android/ui/a.bundle", "1"}, {"AssetBundles/iOS/ui/a.bundle", "2"}},
       head + "aa AssetBundles/Android/ui/a.bundle\nbb AssetBundles/iOS/ui/a.bundle\n",
       "Members share the file AssetBundles/a.bundle: AssetBundles/Android/ui/a.bundle AssetBundles/iOS/ui/a.bundle"},
      {"a name leading out", {{"x/../../evil", "1"}}, head + "aa x/../../evil\n", "Unsafe member name: 0 x/../../evil"},
  };
  for (const Case& c : cases) {
    const std::string archive = MakeArchive(run_, std::string(c.name).substr(0, 6) + ".7z", c.members);
    client::SevenZReader reader;
    ASSERT_TRUE(reader.Init(archive)) << c.name;
    FileIncList list;
    TORVEN_VER newVer;
    ASSERT_EQ(client::ReadIncFileList(Write("inc.sw", c.list), V("1.0.0.0"), V("1.0.0.0"), list, newVer),
              UpdateRetCode::success)
        << c.name;
    EXPECT_EQ(client::FindPackMemberFault(reader, list), c.fault) << c.name;
    if (c.fault.empty()) {
      EXPECT_EQ(reader.GetFileSize(1), 4) << c.name;
      EXPECT_EQ(client::FindPackMemberFault(reader, list, 3), "Member too large: 1 Lua/a.lua 4") << c.name;
    }
  }
}

template <class Record>
const Record& Wait(const Record& record) {
  for (int i = 0; i < 5000 && record.IsRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(record.IsRunning());
  return record;
}

TEST_F(PackInstallTest, PackJobsRunOnWorkersAndHandTheirResultsBack) {
  client::Patcher::ClearInstance();
  client::Patcher& patcher = client::Patcher::Instance();
  const std::string content = "member bytes of a separate file";
  const auto blob = nilo::EncodeBlob({reinterpret_cast<const std::uint8_t*>(content.data()), content.size()},
                                     nilo::PackMethod::Zstd);
  const std::string blobText(reinterpret_cast<const char*>(blob.data()), blob.size());
  const std::string archive = MakeArchive(run_, "jobs.7z", {{"inc", "list"}, {"AssetBundles/a.bundle", blobText}});
  client::SevenZReader reader;
  ASSERT_TRUE(reader.Init(archive));

  const auto& none = patcher.ExtractFileFrom7zReader(nullptr, 0);
  EXPECT_FALSE(none.IsRunning());
  EXPECT_EQ(none.Pointer, nullptr);

  const auto& extracted = Wait(patcher.ExtractFileFrom7zReader(&reader, 1));
  patcher.OnExtractFileComplete();
  ASSERT_NE(extracted.Pointer, nullptr);
  ASSERT_EQ(extracted.DataSize, static_cast<std::int64_t>(blob.size()));

  const auto& md5 = Wait(patcher.CalcMemMd5(extracted.Pointer, extracted.DataSize));
  patcher.OnCalcMd5Complete();
  EXPECT_EQ(md5.Md5, client::FileOperate::CalcMemMd5(blob.data(), static_cast<std::int32_t>(blob.size())));

  const auto& written = Wait(patcher.UncompressToSepFile("AssetBundles/a.bundle", extracted.Pointer, extracted.DataSize));
  patcher.OnUncompressToSepFileComplete();
  EXPECT_TRUE(written.RetFlag);
  EXPECT_EQ(ReadAllBytes(run_ / "upd" / "AssetBundles" / "a.bundle"), content);

  const auto& broken = Wait(patcher.UncompressToSepFile("Lua/x.lua", "abc", 3));
  patcher.OnUncompressToSepFileComplete();
  EXPECT_FALSE(broken.RetFlag) << "three bytes are no blob";
  const auto& missing = Wait(patcher.ExtractFileFrom7zReader(&reader, 9));
  patcher.OnExtractFileComplete();
  EXPECT_EQ(missing.Pointer, nullptr);
  EXPECT_EQ(missing.DataSize, 0);
  client::Patcher::ClearInstance();
}

TEST_F(PackInstallTest, VersionRecordIsCreatedReadAndReplacedWhole) {
  client::Patcher::ClearInstance();
  client::Patcher& patcher = client::Patcher::Instance();
  patcher.SetUpdateDir((run_ / "upd").string());
  const fs::path record = run_ / "upd" / "patcher" / "config" / "game_ver.sw";
  const fs::path log = run_ / "doc" / "Logs" / "update.log";
  ASSERT_TRUE(patcher.Log().CreateLog(log.string()));

  TORVEN_VER cur, base;
  EXPECT_FALSE(patcher.GetLocalVersion(cur, base));
  EXPECT_FALSE(patcher.SetFirstVersion(std::string("1.2"), false));
  EXPECT_FALSE(fs::exists(record));
  ASSERT_TRUE(patcher.SetFirstVersion(std::string("1.0.0.0"), false)) << "a missing record is created";
  EXPECT_EQ(ReadAllBytes(record), "1.0.0.0.0\n1.0.0.0.0\n");
  EXPECT_EQ(patcher.SetLocalVersion(V("1.0.1.0.0"), V("1.0.0.0.0")), UpdateRetCode::success);
  ASSERT_TRUE(patcher.SetFirstVersion(std::string("0.0.0.0"), false));
  EXPECT_EQ(patcher.BaseVersion().ToString(), "1.0.0.0.0") << "an existing record gives its base";
  ASSERT_TRUE(patcher.GetLocalVersion(cur, base));
  EXPECT_EQ(cur.ToString(), "1.0.1.0.0");
  EXPECT_FALSE(fs::exists(record.string() + ".tmp"));

  std::ofstream(record, std::ios::trunc) << "1.0.1.0.0\n";
  EXPECT_FALSE(patcher.GetLocalVersion(cur, base)) << "a short record";
  EXPECT_EQ(cur, TORVEN_VER());
  EXPECT_FALSE(patcher.SetFirstVersion(std::string("1.0.0.0"), false));

  // A folder where the record must go: the write fails and says so.
  fs::remove(record);
  fs::create_directories(record);
  EXPECT_EQ(patcher.SetLocalVersion(V("1.0.0.0"), V("1.0.0.0")), UpdateRetCode::file_err);
  EXPECT_FALSE(patcher.SetFirstVersion(V("1.0.0.0"), true));
  EXPECT_FALSE(fs::exists(record.string() + ".tmp"));

  patcher.Log().DestroyLog();
  const std::string text = ReadAllBytes(log);
  const std::vector<std::string> expected{"[SetFirstVersion] Version Parse Failed! 1.2",
                                         "GetLocalVersion Failed: " + record.string(),
                                         "[SetFirstVersion] SetLocalVersion " + record.string() + " Failed!"};
  for (const std::string& line : expected)
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  client::Patcher::ClearInstance();
}

TEST_F(PackInstallTest, CleaningToBaseLeavesOnlyAFreshRecord) {
  client::Patcher::ClearInstance();
  client::Patcher& patcher = client::Patcher::Instance();
  const fs::path upd = run_ / "upd";
  patcher.SetUpdateDir(upd.string());
  EXPECT_EQ(patcher.SetLocalVersion(V("1.0.5.0.0"), V("0.9.0.0.0")), UpdateRetCode::file_err) << "no folder yet";
  fs::create_directories(upd / "patcher" / "config");
  ASSERT_EQ(patcher.SetLocalVersion(V("1.0.5.0.0"), V("0.9.0.0.0")), UpdateRetCode::success);
  Write("Lua/a.lua", "updated");
  Write("patcher/temp/p.jup", "pack");
  Write("patcher/temp/inc.sw", "list");
  fs::create_directories(run_ / "upd.old" / "x");  // left by a killed clean

  EXPECT_TRUE(patcher.CleanPatcherTmpDir());
  EXPECT_TRUE(fs::is_empty(upd / "patcher" / "temp"));
  EXPECT_TRUE(fs::exists(upd / "Lua" / "a.lua"));

  ASSERT_TRUE(patcher.CleanAllUpdatesReturnToBase(std::string("1.0.0.0")));
  TORVEN_VER cur, base;
  ASSERT_TRUE(patcher.GetLocalVersion(cur, base));
  EXPECT_EQ(cur.ToString() + " " + base.ToString(), "1.0.0.0.0 1.0.0.0.0");
  EXPECT_EQ(patcher.BaseVersion().ToString(), "1.0.0.0.0");
  EXPECT_FALSE(fs::exists(upd / "Lua" / "a.lua"));
  EXPECT_FALSE(fs::exists(run_ / "upd.old"));
  EXPECT_FALSE(patcher.CleanAllUpdatesReturnToBase(std::string("1.x")));

  fs::create_directories(run_ / "upd.old");
  patcher.DeleteLeftoverCleanCopy();
  EXPECT_FALSE(fs::exists(run_ / "upd.old"));
  client::Patcher::ClearInstance();
}

}  // namespace
