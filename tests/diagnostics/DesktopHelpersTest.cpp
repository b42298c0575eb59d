// The desktop photo dialog record, its Linux answer and the screen-region picture.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/NiloDebuger.h"
#include "diagnostics/desktop/OpenFileName.h"
#include "diagnostics/desktop/WindowDll.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/bundles/PngCodec.h"
#include "engine/bundles/Texture2D.h"
#include "engine/render/RenderTexture.h"

namespace client {
namespace {

// Adds no behaviour of its own; routines are started through a component, so the tests put this
// one on an object and call StartRoutine on it.
class Host : public engine::Component {};

class DesktopHelpersTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps two test processes running at once apart. The dialog's
  // initial folder and the saved picture are both checked against this data path.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("desktop-helpers-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "Resources");
    engine_.GetApplication().SetDataPath(dir_);
    level_ = NiloDebuger::GameLogLevel();
    NiloDebuger::SetGameLogLevel(LogLevel::Error);
  }
  // Dialog, the receiver and the screen size are static and outlive the fixture. The callbacks
  // capture a test's locals by reference, so one left in place would refer to dead variables.
  void TearDown() override {
    WindowDll::Dialog = {};
    OpenFileName::PhotoFileReceiver = {};
    engine::RenderTexture::SetScreenSize(1280, 720);
    std::filesystem::remove_all(dir_);
    NiloDebuger::SetGameLogLevel(level_);
  }
  // Collects lines of all log types, since the type argument is ignored. The subscription ends
  // with the call, so nothing logged later reaches the local vector.
  std::vector<std::string> Logged(const std::function<void()>& action) {
    std::vector<std::string> lines;
    const engine::Log::Subscription subscription(
        [&lines](const std::string& text, const std::string&, engine::LogType) { lines.push_back(text); });
    action();
    return lines;
  }

  engine::Engine engine_;
  std::filesystem::path dir_;
  LogLevel level_ = LogLevel::None;
};

// The offsets assume eight-byte pointers: dlgOwner starts at 8 behind a shorter size field and its
// padding, while fileOffset at 100 and fileExtension at 102 take two bytes each, which puts defExt
// at 104.
TEST_F(DesktopHelpersTest, TheRecordIsLaidOutAsTheWindowsOne) {
  EXPECT_EQ(offsetof(OpenFileName, dlgOwner), 8u);
  EXPECT_EQ(offsetof(OpenFileName, maxCustFilter), 40u);
  EXPECT_EQ(offsetof(OpenFileName, file), 48u);
  EXPECT_EQ(offsetof(OpenFileName, fileTitle), 64u);
  EXPECT_EQ(offsetof(OpenFileName, flags), 96u);
  EXPECT_EQ(offsetof(OpenFileName, fileOffset), 100u);
  EXPECT_EQ(offsetof(OpenFileName, fileExtension), 102u);
  EXPECT_EQ(offsetof(OpenFileName, defExt), 104u);
  EXPECT_EQ(offsetof(OpenFileName, reservedInt), 144u);
  EXPECT_EQ(offsetof(OpenFileName, flagsEx), 148u);
  const OpenFileName fresh;
  EXPECT_EQ(fresh.dlgOwner, nullptr);
  EXPECT_EQ(fresh.file, nullptr);
  EXPECT_EQ(fresh.reservedPtr, nullptr);
}

TEST_F(DesktopHelpersTest, OnLinuxTheDialogAnswersFalseAndSaysItIsMissing) {
  OpenFileName ofn;
  // Starts as true so that the false below has to come from the call.
  bool answer = true;
  const auto lines = Logged([&] { answer = WindowDll::GetOpenFileName(ofn); });
  EXPECT_FALSE(answer);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("does not exist on this platform"), std::string::npos) << lines[0];
  // The picture dialog goes the same way and changes nothing.
  EXPECT_EQ(Logged([] { OpenFileName::OpenPhoto(); }).size(), 1u);
}

TEST_F(DesktopHelpersTest, ThePictureDialogRecord) {
  bool shown = false;
  // The checks run inside the callback, where the record can be seen; shown proves afterwards that
  // they ran at all.
  WindowDll::Dialog = [&](OpenFileName& ofn) {
    shown = true;
    EXPECT_EQ(ofn.structSize, static_cast<std::int32_t>(sizeof(OpenFileName)));
    // The length is given because the filter holds a zero byte in the middle: 12 characters, the
    // zero, 11 more characters and the closing zero make 25. A plain string conversion would stop
    // after the first 12.
    EXPECT_EQ(std::string(ofn.filter, 25), std::string("(*.jpg*.png)\0*.jpg;*.png", 25));
    EXPECT_EQ(ofn.maxFile, 256);
    EXPECT_EQ(std::string(ofn.file, 256), std::string(256, '\0'));
    EXPECT_EQ(ofn.maxFileTitle, 64);
    EXPECT_EQ(std::string(ofn.fileTitle, 64), std::string(64, '\0'));
    EXPECT_EQ(std::string(ofn.initialDir), dir_.string());
    EXPECT_EQ(std::string(ofn.title), "Open Project");
    EXPECT_EQ(ofn.flags, 0x81A08);
    EXPECT_EQ(ofn.customFilter, nullptr);
    EXPECT_EQ(ofn.dlgOwner, nullptr);
    return true;
  };
  OpenFileName::OpenPhoto();
  EXPECT_TRUE(shown);
}

TEST_F(DesktopHelpersTest, PickedPathsGoToTheReceiverAndOpenFileDoesNothing) {
  std::vector<std::string> received;
  OpenFileName::OnPhotoCameraFileResult("lost.png");  // no receiver yet: nowhere, no crash
  OpenFileName::PhotoFileReceiver = [&](const std::string& path) { received.push_back(path); };
  OpenFileName::OnPhotoCameraFileResult("C:/photos/a.png");
  OpenFileName::OpenFile("b.png");
  EXPECT_EQ(received, std::vector<std::string>{"C:/photos/a.png"});
}

TEST_F(DesktopHelpersTest, TheScreenRegionIsSavedAtThePictureOriginAfterRendering) {
  engine::RenderTexture::SetScreenSize(1280, 720);
  engine::RenderTexture& screen = engine::RenderTexture::Screen();
  screen.Fill({0.0f, 0.0f, 1.0f, 1.0f});
  // The region's first pixel (15, 177) red, the one just left of it green.
  screen.Pixels()[177 * 1280 + 15] = engine::RenderTexture::Pack({1.0f, 0.0f, 0.0f, 1.0f});
  // A copy that began one column too early would put this green at the picture's origin instead of
  // red.
  screen.Pixels()[177 * 1280 + 14] = engine::RenderTexture::Pack({0.0f, 1.0f, 0.0f, 1.0f});
  auto& host = engine_.CreateObject("host").AddComponent<Host>();
  host.StartRoutine(OpenFileName::GetTexture2D());
  const std::filesystem::path file = dir_ / "Resources" / "temp.jpg";
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing before the frame is rendered";
  engine_.Step();
  ASSERT_TRUE(std::filesystem::exists(file));
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string why;
  // The file's name ends in .jpg, yet its bytes have to decode as PNG.
  const auto picture = engine::DecodePNG(bytes, "temp", why);
  ASSERT_NE(picture, nullptr) << why;
  ASSERT_EQ(picture->Width(), 960);
  ASSERT_EQ(picture->Height(), 640);
  const auto pixel = [&](int x, int y) {
    // Four bytes per pixel, rows of 960: pixel (405, 280) starts at (280 * 960 + 405) * 4 =
    // 1076820. Alpha is not compared.
    const std::size_t at = (static_cast<std::size_t>(y) * 960 + x) * 4;
    return std::vector<int>{picture->Pixels()[at], picture->Pixels()[at + 1], picture->Pixels()[at + 2]};
  };
  EXPECT_EQ(pixel(0, 0), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(pixel(405, 280), (std::vector<int>{0, 0, 255})) << "the region's last pixel";
  // With (405, 280) as the last filled pixel the region is 406 by 281, so column 406 and row 281
  // are the first blank ones.
  EXPECT_EQ(pixel(406, 0), (std::vector<int>{0, 0, 0})) << "outside the region the picture is blank";
  EXPECT_EQ(pixel(0, 281), (std::vector<int>{0, 0, 0}));
}

TEST_F(DesktopHelpersTest, AFailedWriteIsLoggedAndTheFrameGoesOn) {
  // Takes away the folder SetUp made, so the write has nowhere to go; the last check shows that
  // the routine does not create it again.
  std::filesystem::remove_all(dir_ / "Resources");
  auto& host = engine_.CreateObject("host").AddComponent<Host>();
  host.StartRoutine(OpenFileName::GetTexture2D());
  const auto lines = Logged([&] { engine_.Step(); });
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("cannot write"), std::string::npos) << lines[0];
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Resources"));
}

TEST_F(DesktopHelpersTest, CallTheCameraEndsAfterOneFrame) {
  auto& host = engine_.CreateObject("host").AddComponent<Host>();
  const engine::RoutineId id = host.StartRoutine(OpenFileName::CallTheCamera());
  EXPECT_TRUE(engine_.GetRoutines().IsRunning(id));
  engine_.Step();
  engine_.Step();
  EXPECT_FALSE(engine_.GetRoutines().IsRunning(id));
}

}  // namespace
}  // namespace client
