/*
 * Checks the texts, the progress record and the file helpers that the updater uses. Texts are
 * parsed from XML into a string record; UpdateInfoUtil reads them through an installed source
 * function and writes lines and numbers into one shared update record. The log and folder helpers
 * run against real files in a temporary folder. Text source, display flags and update record are
 * static state, so the test that uses them starts from a fresh record and takes its source out at
 * the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "update/FileOperate.h"
#include "update/UpdateInfoUtil.h"
#include "update/UpdateLog.h"
#include "update/UpdateStringConfigParams.h"

namespace {

namespace fs = std::filesystem;
using client::UPDATE_STATE;
using client::UpdateInfoUtil;
using client::UpdateStringConfigParams;

// Binary mode keeps the bytes as written, so line ends compare exactly. A file that cannot be
// opened reads as an empty string, just like an empty one.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "update-texts-XXXXXX").string();
    // mkdtemp replaces the X characters inside templ itself, hence the writable data() pointer;
    // dir_ takes the name only once the folder exists.
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload does not throw on a file that cannot be removed, so cleanup cannot
    // fail a test that passed.
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST(UpdateStringConfigParamsTest, ReadsTextsByKeyAndKeepsTheResourceRules) {
  UpdateStringConfigParams texts;
  EXPECT_EQ(texts.Field("UpdateString_QuitGame"), std::nullopt) << "a new record holds no texts";
  // The X delimiter is needed because the text holds )" after {0}, which would end a plain raw
  // string. In here \n is two characters, a backslash and an n, so a real line break in a result
  // was made by the parser.
  ASSERT_TRUE(texts.ParseFromXmlString(R"X(<?xml version="1.0"?>
<AnyRoot>
  <UpdateState_DownloadCheck text="Need\nUpdating "/>
  <UpdateString_QuitGame text="first"/>
  <UpdateString_QuitGame text="Want\nto quit?"/>
  <UpdateString_WifiTips text="wrong tag"/>
  <UpdateState_None text="not a key"/>
  <UpdateString_Yes/>
  <Unknown text="x"/>
  <PlatformSDKString_ErrorCode text="(ErrorCode: {0})"/>
</AnyRoot>)X"));
  EXPECT_EQ(texts.Get("UpdateState_DownloadCheck"), "Need\nUpdating ") << "only this key turns \\n into a line break";
  EXPECT_EQ(texts.Get("UpdateString_QuitGame"), "Want\\nto quit?") << "the last of two wins; \\n stays";
  EXPECT_EQ(texts.Field("UpdateStatus_WifiTips"), std::nullopt) << "the tip comes only from its own tag";
  EXPECT_EQ(texts.Field("UpdateString_Yes"), std::nullopt) << "no text attribute";
  EXPECT_EQ(texts.Field(UPDATE_STATE::UpdateState_None), std::nullopt);
  EXPECT_EQ(texts.Get("PlatformSDKString_ErrorCode"), "(ErrorCode: {0})");

  EXPECT_FALSE(texts.ParseFromXmlString("<Root><UpdateString_Ok text='x'"));
  EXPECT_EQ(texts.Get("UpdateString_QuitGame"), "Want\\nto quit?") << "a failed parse keeps what was read";
}

TEST(UpdateStringConfigParamsTest, NumbersFollowTheEnumerationAndDefaultsFillEveryField) {
  UpdateStringConfigParams texts;
  texts.DefaultValue();
  EXPECT_EQ(texts.Field(UPDATE_STATE::UpdateStatus_TryDNSResolving), "DNS Resolving...");
  EXPECT_EQ(texts.Field(UPDATE_STATE::UpdateStatus_TryGetNewVersion), "Getting Server Version...");
  EXPECT_EQ(texts.Field(UPDATE_STATE::UpdateString_WifiTips), "Download In WIFI Environment Recommended");
  EXPECT_EQ(texts.Field(UPDATE_STATE::UpdateString_QuitGame), "Want to quit game?");
  EXPECT_EQ(texts.Field(static_cast<UPDATE_STATE>(49)), std::nullopt);
  // Get gives an empty string for a key that holds nothing, where Field gives nullopt.
  EXPECT_EQ(texts.Get("UpdateState_None"), "");
  // Every numbered key maps back to its own number.
  int numbered = 0;
  for (const auto& key : UpdateStringConfigParams::Keys()) {
    // Keys whose state is zero or negative have no number to look up by, so they stay out of the
    // round trip and the count.
    if (key.state <= 0) continue;
    ++numbered;
    EXPECT_EQ(texts.Field(static_cast<UPDATE_STATE>(key.state)), std::string(key.english)) << key.name;
  }
  EXPECT_EQ(numbered, 48);
}

TEST(UpdateInfoUtilTest, WritesTheRecordThroughTheCurrentTexts) {
  UpdateStringConfigParams texts;
  texts.ParseFromXmlString(R"(<R><UpdateStatus_Downloading text="Downloading"/>
<UpdateStatus_PrepareWritingPack text="Preparing"/><UpdateState_NetUnstable text="Unstable"/></R>)");
  const UpdateStringConfigParams* current = &texts;
  // The lambda captures current by reference, so assigning to it later changes what UpdateInfoUtil
  // reads without installing a new source.
  UpdateInfoUtil::SetStringSource([&] { return current; });
  auto& info = UpdateInfoUtil::GetUpdateInfo();
  info = client::CUpdateInfo();

  UpdateInfoUtil::bShowProgress = false;
  UpdateInfoUtil::SetDownStatusString(0.5f);
  EXPECT_EQ(info.strUpdateInfo, "") << "no progress line while progress is hidden";
  UpdateInfoUtil::bShowProgress = true;
  UpdateInfoUtil::SetDownStatusString(0.5f);
  // The argument is a fraction of one: 0.5 prints as 50.00, after the Downloading text and a
  // colon.
  EXPECT_EQ(info.strUpdateInfo, "Downloading: 50.00 %");
  UpdateInfoUtil::bShowProgress = false;

  UpdateInfoUtil::SetPrepareWritingPack();
  EXPECT_EQ(info.strUpdateInfo, "Downloading: 50.00 %");
  UpdateInfoUtil::bShowWritingPack = true;
  UpdateInfoUtil::SetPrepareWritingPack();
  EXPECT_EQ(info.strUpdateInfo, "Preparing");
  UpdateInfoUtil::bShowWritingPack = false;

  UpdateInfoUtil::SetStateString(UPDATE_STATE::UpdateState_NetUnstable);
  EXPECT_EQ(info.strUpdateInfo, "Unstable");
  // The XML above has no text for this state: setting it overwrites "Unstable" with an empty line,
  // while getting it reports nullopt.
  UpdateInfoUtil::SetStateString(UPDATE_STATE::UpdateState_Success);
  EXPECT_EQ(info.strUpdateInfo, "") << "a key without text shows empty";
  EXPECT_EQ(UpdateInfoUtil::GetStateString(UPDATE_STATE::UpdateState_Success), std::nullopt);

  client::TORVEN_VER v;
  ASSERT_TRUE(v.Parse("1.2.3.4.5"));
  UpdateInfoUtil::SetVersion(client::UPDATE_VERSION::Server, v);
  UpdateInfoUtil::SetVersion(client::UPDATE_VERSION::Local, client::TORVEN_VER(1, 0, 0, 0, 0));
  EXPECT_EQ(info.serverVersion, "1.2.3.4");
  EXPECT_EQ(info.curVersion, "1.0.0.0");
  UpdateInfoUtil::SetProgress(client::UPDATE_PROGRESS::Total, 0.25f);
  // A value outside the known ones must change neither number: the total keeps 0.25 and the
  // current progress keeps the 0 of the fresh record.
  UpdateInfoUtil::SetProgress(static_cast<client::UPDATE_PROGRESS>(7), 0.75f);
  EXPECT_EQ(info.totalUpdateProgress, 0.25f);
  EXPECT_EQ(info.curUpdateProgress, 0.0f);
  UpdateInfoUtil::SetDownloadTotalSize(100);
  UpdateInfoUtil::AddDownloadedSize(30);
  UpdateInfoUtil::AddDownloadedSize(12);
  EXPECT_EQ(info.curUpdateFileSize, 42);
  EXPECT_EQ(info.totalUpdateFileSize, 100);

  current = nullptr;
  EXPECT_EQ(UpdateInfoUtil::GetStateString(UPDATE_STATE::UpdateState_NetUnstable), "") << "texts released";
  // The source refers to locals of this test, so it has to go before they do.
  UpdateInfoUtil::SetStringSource({});
}

TEST_F(TempDirTest, UpdateLogLinesCarryTheLocalTimeWithoutLeadingZeros) {
  const client::UpdateLog::LocalTime t{2026, 3, 7, 9, 5, 2, 45};
  // The line prefix leaves out the year and pads nothing; the log's first line below carries the
  // year and writes the same time as 9:05:02 AM.
  EXPECT_EQ(client::UpdateLog::FormatLine(t, "msg"), "3/7 9:5:2-45: msg");

  const fs::path file = dir_ / "Logs" / "update.log";
  fs::create_directories(file.parent_path());
  {
    std::ofstream(file) << "previous run\n";
  }
  // A read-only file left by an earlier run must not stop CreateLog; the contents compared below
  // show that "previous run" was replaced, not appended to.
  fs::permissions(file, fs::perms::owner_read, fs::perm_options::replace);
  client::UpdateLog log([&] { return t; });
  ASSERT_TRUE(log.CreateLog(file.string()));
  log.LogWriteLine("step");
  log.DestroyLog();
  log.LogWriteLine("after the end");
  log.DestroyLog();
  EXPECT_FALSE(log.IsValid());
  EXPECT_EQ(ReadAll(file),
            "3/7 9:5:2-45: UpdateLog Created! 3/7/2026 9:05:02 AM\n3/7 9:5:2-45: step\n3/7 9:5:2-45: UpdateLog Destroyed!\n");

  // A log that cannot be made leaves the run without one; its lines are dropped.
  std::ofstream(dir_ / "blocker") << "x";
  client::UpdateLog broken([&] { return t; });
  // "blocker" is a plain file, so no path can lead through it, whatever rights the test runs with.
  EXPECT_FALSE(broken.CreateLog((dir_ / "blocker" / "update.log").string()));
  broken.LogWriteLine("dropped");
  EXPECT_FALSE(broken.IsValid());
}

TEST_F(TempDirTest, FileOperateMakesFoldersUpToTheLastSeparator) {
  const std::string root = dir_.string();
  // The part after the last separator is taken as a file name and is not created.
  EXPECT_TRUE(client::FileOperate::MakeDir(root + "/a/b/update.log"));
  EXPECT_TRUE(fs::is_directory(dir_ / "a" / "b"));
  EXPECT_FALSE(fs::exists(dir_ / "a" / "b" / "update.log"));
  EXPECT_TRUE(client::FileOperate::MakeDir(root + "/c\\d/"));
  EXPECT_TRUE(fs::is_directory(dir_ / "c\\d")) << "on this system '\\' is a name character of the folder";
  // Without a separator there is no folder to make, which counts as success.
  EXPECT_TRUE(client::FileOperate::MakeDir("name.txt"));
  EXPECT_FALSE(fs::exists("name.txt"));
  EXPECT_TRUE(client::FileOperate::MakeDir(""));
  std::ofstream(dir_ / "file") << "x";
  EXPECT_FALSE(client::FileOperate::MakeDir(root + "/file/sub/x.txt")) << "a file stands where a folder must go";

  EXPECT_FALSE(client::FileOperate::DeleteFile(root + "/missing"));
  // The last argument is the number of characters to write: 2 of "abc" leaves "ab".
  EXPECT_TRUE(client::FileOperate::WriteToTextFile(root + "/ro.txt", "abc", 2));
  EXPECT_EQ(ReadAll(dir_ / "ro.txt"), "ab");
  fs::permissions(dir_ / "ro.txt", fs::perms::owner_read, fs::perm_options::replace);
  EXPECT_TRUE(client::FileOperate::DeleteFile(root + "/ro.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "ro.txt"));
  EXPECT_EQ(client::FileOperate::OpenTextFile(root + "/missing"), nullptr);
}

}  // namespace
