/*
 * Checks which messages reach Logs/gamelog.txt, how that file starts and stops, what the debug
 * cache returns and shows, and the device and application texts. A message enters through
 * engine::Log directly or through NiloDebuger, which applies the game level before passing it on;
 * CLogFile then applies its own write level and stamps the entry. The log and both levels are
 * shared by the whole process, so each file test opens the log in its own directory and closes it
 * afterwards. The tests read the file while the log is still open, so entries must be on disk as
 * soon as they are logged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/CLogExtension.h"
#include "core/CLogFile.h"
#include "core/DeviceLogger.h"
#include "core/NiloDebuger.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace client {
namespace {

// Binary mode keeps line endings as they were written, since the tests compare exact text. A file
// that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test an empty directory and a log that starts only when the test calls Start, so a
// test can prepare files or settings first.
class CLogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run side by side out of each
    // other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("core_gamelog_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // The log is closed before its directory is deleted, and the game level goes back to None so
    // that it does not carry over into the next test.
    CLogFile::Release();
    NiloDebuger::SetGameLogLevel(LogLevel::None);
    std::filesystem::remove_all(dir_);
  }
  // May be called again within a test: each call opens a fresh log in the same directory. The two
  // information texts are fixed so that the opening entry is known exactly.
  void Start(LogLevel level, bool cache = false, bool write = true, std::uintmax_t maxFileBytes = 0) {
    CLogFileSettings settings;
    settings.maxFileBytes = maxFileBytes;
    settings.documentDirectory = dir_;
    settings.writeLogLevel = level;
    settings.enableLogCache4Debug = cache;
    settings.isToWriteLogFile = write;
    settings.deviceInfo = "\nlocale: CN\n";
    settings.applicationInfo = "\nappVersion: 1.0\n";
    CLogFile::Init(settings);
  }
  // The game log without its opening entry.
  std::string Entries() const {
    const std::string all = ReadAll(dir_ / "Logs" / "gamelog.txt");
    // The application text ends in one newline and its entry adds another. The marker is 15
    // characters plus those two newlines, hence the 17. If the marker is missing, the whole file
    // is returned.
    const std::size_t end = all.find("appVersion: 1.0\n\n");
    return end == std::string::npos ? all : all.substr(end + 17);
  }
  // The order of these calls is the order of the expected entries. The traces marked as ignored
  // must not turn up in the file, because warnings and plain logs are written without one.
  static void LogOneOfEachKind() {
    engine::Log::Write(engine::LogType::Error, "E", "at Error()");
    engine::Log::Write(engine::LogType::Assert, "A", "at Assert()");
    engine::Log::Write(engine::LogType::Warning, "W", "ignored");
    engine::Log::Write(engine::LogType::Log, "L", "ignored");
    engine::Log::Write(engine::LogType::Exception, "X", "at Throw()");
  }
  std::filesystem::path dir_;
};

// Levels widen from None to All. Exception lets in exceptions alone, Error adds errors and
// asserts, Warning adds warnings, and Log already lets in everything that All does. Errors and
// exceptions carry their trace on the next line, while an assert is labelled unknownerror and
// loses its trace.
TEST_F(CLogFileTest, WhatEachWriteLevelLetsIntoTheGameLog) {
  struct Case {
    LogLevel level;
    std::vector<std::string> written;
  };
  const std::string error = "[error] E:\nat Error()";
  const std::string assert = "[unknownerror] A";
  const std::string warning = "[warning] W";
  const std::string log = "L";
  const std::string exception = "[exception] X:\nat Throw()";
  const Case cases[] = {
      {LogLevel::None, {}},
      {LogLevel::Exception, {exception}},
      {LogLevel::Error, {error, assert, exception}},
      {LogLevel::Warning, {error, assert, warning, exception}},
      {LogLevel::Log, {error, assert, warning, log, exception}},
      {LogLevel::All, {error, assert, warning, log, exception}},
  };
  // Matches the date and time before each entry. They differ on every run, so they are removed
  // before the exact comparison.
  const std::regex stamp(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d: )");
  for (const Case& c : cases) {
    // Started again for each level without a release in between, so entries left from the previous
    // level would show up as a mismatch.
    Start(c.level);
    LogOneOfEachKind();
    std::string expected;
    for (const std::string& entry : c.written) {
      expected += entry + "\n";
    }
    EXPECT_EQ(std::regex_replace(Entries(), stamp, ""), expected) << static_cast<int>(c.level);
  }
}

// The write level is All, so anything absent here was stopped by the facade and not by the file.
// An empty Lua error is logged with a default text, and a traceback becomes part of the message
// after a newline.
TEST_F(CLogFileTest, FacadeMessagesReachTheFileAsTheGameLevelAllows) {
  Start(LogLevel::All);
  NiloDebuger::SetGameLogLevel(LogLevel::Warning);
  NiloDebuger::Log("dropped info");
  NiloDebuger::LogWarningFormat("{0} Parse Error!", "PingInverval");
  NiloDebuger::LogError("kept error");
  NiloDebuger::LogLuaError("");
  NiloDebuger::LogLuaError("attempt to index nil", "stack traceback:\n\t[C]: ?");
  const std::string entries = Entries();
  EXPECT_EQ(entries.find("dropped info"), std::string::npos);
  EXPECT_EQ(entries.find("PingInverval Parse Error!"), std::string::npos) << "facade warnings are dropped";
  // The search text ends in a colon and a newline because an error entry has them after its
  // message even when there is no trace.
  EXPECT_NE(entries.find(": [error] kept error:\n"), std::string::npos) << entries;
  EXPECT_NE(entries.find(": [error] LuaScriptException: Unknown Lua Error!:\n"), std::string::npos);
  EXPECT_NE(entries.find(": [error] LuaScriptException: attempt to index nil\nstack traceback:\n\t[C]: ?:\n"),
            std::string::npos);
  // Error hides the warning and None hides even an error, so the file must be unchanged from the
  // text read above.
  NiloDebuger::SetGameLogLevel(LogLevel::Error);
  NiloDebuger::LogWarning("hidden warning");
  NiloDebuger::SetGameLogLevel(LogLevel::None);
  NiloDebuger::LogError("hidden error");
  EXPECT_EQ(Entries(), entries);
}

TEST_F(CLogFileTest, FacadeWarningsAreDroppedAtEveryLevelWhileEngineWarningsAreWritten) {
  Start(LogLevel::All);
  std::vector<std::string> reached;
  // The handler sees whatever reaches the engine log, which shows that facade warnings stop before
  // that point and are not just filtered out by the file. It holds a reference to a local vector,
  // so it has to be removed before the test ends.
  const engine::Log::HandlerId handler = engine::Log::AddHandler(
      [&reached](const std::string& text, const std::string&, engine::LogType) { reached.push_back(text); });
  for (const LogLevel level : {LogLevel::None, LogLevel::Exception, LogLevel::Error, LogLevel::Warning,
                               LogLevel::Log, LogLevel::All}) {
    NiloDebuger::SetGameLogLevel(level);
    NiloDebuger::LogWarning("facade warning");
    NiloDebuger::LogWarningFormat("{0} warning", "formatted");
  }
  engine::Log::Warning("engine warning");
  engine::Log::RemoveHandler(handler);
  EXPECT_EQ(reached, std::vector<std::string>{"engine warning"});
  const std::string entries = Entries();
  EXPECT_EQ(entries.find("facade warning"), std::string::npos) << entries;
  EXPECT_EQ(entries.find("formatted warning"), std::string::npos) << entries;
  EXPECT_NE(entries.find(": [warning] engine warning\n"), std::string::npos) << entries;
}

// A flood of failing messages stops at the file's size: the entries that fit stay as written, one
// entry says why the file ends, and the next start writes again.
TEST_F(CLogFileTest, TheFileStopsAtItsSizeWithOneEntryThatSaysSo) {
  constexpr std::uintmax_t kLimit = 4096;
  Start(LogLevel::All, false, true, kLimit);
  NiloDebuger::SetGameLogLevel(LogLevel::All);
  // An entry takes at least 44 bytes, 21 of them for the stamp, so fewer than a hundred fit into
  // 4096 bytes and nearly all of the 20000 are dropped.
  for (int i = 0; i < 20000; ++i) {
    NiloDebuger::LogError("frame error " + std::to_string(i));
  }
  const std::filesystem::path file = dir_ / "Logs" / "gamelog.txt";
  const std::string all = ReadAll(file);
  const std::string notice = "gamelog.txt reached its size limit of 4096 bytes; later entries are dropped until the next start";
  // The notice may go past the limit. The 64 bytes leave room for its stamp and newline.
  EXPECT_LE(all.size(), kLimit + 64 + notice.size());
  EXPECT_NE(all.find("[error] frame error 0:\n"), std::string::npos);
  EXPECT_EQ(all.find("frame error 19999"), std::string::npos);
  const std::size_t at = all.find(notice);
  ASSERT_NE(at, std::string::npos) << all.substr(all.size() > 300 ? all.size() - 300 : 0);
  EXPECT_EQ(all.find(notice, at + 1), std::string::npos) << "said once";
  EXPECT_EQ(all.substr(at + notice.size()), "\n") << "the notice is the last entry";
  const std::regex stamped(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d: $)");
  // The start of the line that holds the notice. Everything between it and the notice must be a
  // stamp and nothing else, so the notice is an entry of its own and not the tail of a cut one.
  const std::size_t lineStart = all.rfind('\n', at) + 1;
  EXPECT_TRUE(std::regex_match(all.substr(lineStart, at - lineStart), stamped)) << all.substr(lineStart, at - lineStart);

  // Once the notice is written the file is final: a further error does not change a byte. Only a
  // new start opens it for writing again.
  NiloDebuger::LogError("after the notice");
  EXPECT_EQ(ReadAll(file), all);
  Start(LogLevel::All, false, true, kLimit);
  NiloDebuger::LogError("next start");
  EXPECT_NE(Entries().find("[error] next start:\n"), std::string::npos);
}

// The has-error file stands for one left by an earlier run; it must be gone after the start. With
// writing switched off, a start still recreates the file and writes the opening entry, so the
// first run's error disappears and the second run's is not added.
TEST_F(CLogFileTest, EachStartRecreatesTheFileAndItsSwitchKeepsOnlyTheOpening) {
  std::filesystem::create_directories(dir_ / "Logs");
  std::ofstream(dir_ / "Logs" / "has-error") << "1";
  Start(LogLevel::All);
  NiloDebuger::SetGameLogLevel(LogLevel::All);
  NiloDebuger::LogError("first run");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Logs" / "has-error"));
  Start(LogLevel::All, false, false);
  NiloDebuger::LogError("second run");
  const std::string all = ReadAll(dir_ / "Logs" / "gamelog.txt");
  // The pattern has to match the whole file, so any further entry fails the test.
  EXPECT_TRUE(std::regex_match(all, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d: \[systeminfo\] \nlocale: CN\n\n)"
                                               R"(\[applicationInfo\] \nappVersion: 1.0\n\n)")))
      << all;
}

TEST_F(CLogFileTest, AFileInThePlaceOfTheDirectoryIsReportedToTheDeviceLog) {
  DeviceLogger::SetPersistentDataDirectory(dir_);
  const std::filesystem::path deviceLog = DeviceLogger::Instance().strPath();
  // Removed first, so an error line found later was written by this start.
  std::filesystem::remove(deviceLog);
  // A plain file with the directory's name makes it impossible to create the directory. The start
  // must report that and return, and the error logged afterwards must do no harm.
  std::ofstream(dir_ / "Logs") << "not a directory";
  Start(LogLevel::All);
  engine::Log::Error("goes nowhere");
  const std::string trace = ReadAll(deviceLog);
  EXPECT_NE(trace.find("]\tCLogFile.Init error: "), std::string::npos) << trace;
}

// The cache works with the write level at None, so it does not depend on what the file accepts.
// The error counts twice, as text and as trace; with 19 infos and one warning that makes 22
// entries, two more than are kept.
TEST_F(CLogFileTest, DebugCacheKeepsTheLastTwentyCutAt512Characters) {
  Start(LogLevel::None, true);
  engine::Log::Write(engine::LogType::Error, "oldest", "trace of oldest");  // two entries
  for (int i = 0; i < 19; ++i) {
    engine::Log::Info("info " + std::to_string(i));
  }
  // The cut counts characters and not bytes. 512 of these characters take 1536 bytes, whereas a
  // cut at 512 bytes would end inside a character, after 170 whole ones and two bytes.
  std::string longText;
  for (int i = 0; i < 600; ++i) {
    longText += "\xE5\xAD\x97";  // one character, three bytes
  }
  engine::Log::Warning(longText);
  const std::string all = CLogFile::GetGameLogs4Debug(1);
  EXPECT_EQ(all.find("oldest"), std::string::npos);  // 22 entries: the error and its trace pushed out
  // Searching backwards from position 0 can match only at the start, so this checks that the first
  // info is now the oldest entry.
  EXPECT_EQ(all.rfind("<color='#ffffff'>[Log] info 0 </color>\n", 0), 0u);
  std::size_t entries = 0;
  for (std::size_t at = all.find("<color="); at != std::string::npos; at = all.find("<color=", at + 1)) {
    ++entries;
  }
  EXPECT_EQ(entries, 20u);
  std::string cut;
  for (int i = 0; i < 512; ++i) {
    cut += "\xE5\xAD\x97";
  }
  EXPECT_EQ(CLogFile::GetGameLogs4Debug(3), "<color='#ffff00'>[Warning] " + cut + " </color>\n");
}

// Selection 1 returns everything, 2 plain logs, 3 warnings, 4 errors and exceptions, and an
// unknown number nothing. Asserts are missing from 4 and appear under 1. An exception's trace is a
// separate entry of the same kind, and an empty trace adds no entry.
TEST_F(CLogFileTest, DebugSelectionsByKind) {
  Start(LogLevel::None, true);
  engine::Log::Write(engine::LogType::Error, "e", "");
  engine::Log::Write(engine::LogType::Assert, "a", "");
  engine::Log::Write(engine::LogType::Exception, "x", "xtrace");
  engine::Log::Write(engine::LogType::Log, "l", "ltrace");
  EXPECT_EQ(CLogFile::GetGameLogs4Debug(4),
            "<color='#ff0000'>[Error] e </color>\n<color='#FF8247'>[Exception] x </color>\n"
            "<color='#FF8247'>[Exception] xtrace </color>\n");
  EXPECT_NE(CLogFile::GetGameLogs4Debug(1).find("[Assert] a"), std::string::npos);
  EXPECT_EQ(CLogFile::GetGameLogs4Debug(2), "<color='#ffffff'>[Log] l </color>\n");  // no trace for logs
  EXPECT_EQ(CLogFile::GetGameLogs4Debug(9), "");
}

// The page needs a cache with at least one entry before it changes anything. After that the text
// is replaced even by an empty selection, and the view becomes as high as the text prefers plus 5
// while its width stays at 300.
TEST_F(CLogFileTest, TheDebugLogPageShowsTheSelectionAndSizesItsView) {
  engine::Engine engine;
  auto& textObject = engine.CreateObject("Text");
  engine::ui::EnsureRectTransform(textObject);
  auto& text = textObject.AddComponent<engine::ui::Text>();
  auto& view = engine.CreateObject("View");
  auto& rect = engine::ui::EnsureRectTransform(view);
  rect.SetSizeDelta({300.0f, 10.0f});
  text.SetText("before");
  CLogFile::ShowGameLogs4Debug(1, &textObject, &view);  // no cache: nothing changes
  EXPECT_EQ(text.GetText(), "before");
  Start(LogLevel::None, true);
  CLogFile::ShowGameLogs4Debug(1, &textObject, &view);  // an empty cache: nothing changes
  EXPECT_EQ(text.GetText(), "before");
  EXPECT_FLOAT_EQ(rect.SizeDelta().y, 10.0f);
  engine::Log::Write(engine::LogType::Error, "e", "");
  engine::Log::Write(engine::LogType::Log, "l", "");
  // Every selection replaces the text, one without entries (no warning was logged) with none.
  for (const int kind : {1, 2, 3, 4, 9}) {
    SCOPED_TRACE(kind);
    // Put back before each selection, so a call that left the text alone would be noticed.
    text.SetText("before");
    CLogFile::ShowGameLogs4Debug(kind, &textObject, &view);
    EXPECT_EQ(text.GetText(), CLogFile::GetGameLogs4Debug(kind));
    EXPECT_FLOAT_EQ(rect.SizeDelta().x, 300.0f);
    EXPECT_FLOAT_EQ(rect.SizeDelta().y, text.PreferredHeight() + 5.0f);
  }
  EXPECT_EQ(CLogFile::GetGameLogs4Debug(3), "");
  CLogFile::ShowGameLogs4Debug(2, nullptr, &view);  // no text object: the view keeps its size
  // Without a view the text is still replaced. The loop ended on the empty selection 9, so the log
  // line found here comes from this call.
  CLogFile::ShowGameLogs4Debug(2, &textObject, nullptr);
  EXPECT_EQ(text.GetText(), CLogFile::GetGameLogs4Debug(2));
}

// The first check ties down the opening lines and their order, starting with an empty line. The
// graphics memory size is not set here, so 1024 is the engine's own default.
TEST(CLogExtensionTest, DescribesTheDeviceAndTheApplication) {
  engine::Engine engine;
  engine.GetSystemInfo().deviceModel = "Test Phone";
  engine.GetApplication().SetVersion("2.3.4");
  const std::string device = CLogExtension::GenerateDeviceInfo("TW", "Android");
  EXPECT_EQ(device.rfind("\nlocale: TW\nplatform: Android\n64bit: True\ndeviceModel: Test Phone\n", 0), 0u) << device;
  EXPECT_NE(device.find("\ngraphicsMemorySize: 1024\n"), std::string::npos);
  EXPECT_NE(CLogExtension::GenerateApplicationInfo().find("appVersion: 2.3.4\n"), std::string::npos);
}

}  // namespace
}  // namespace client
