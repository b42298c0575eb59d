/*
 * Checks the PNG encoder and decoder against each other, then the screenshot manager built on top
 * of them. Small generated textures go through encoding and decoding and are compared byte by
 * byte, and damaged input has to come back with a reason. The manager's test sets a capture, saves
 * it, reads the file back from disk and looks for its path among the recorded Java calls. The
 * manager is a singleton, so the fixture abandons its capture after each test to keep it from
 * reaching the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/NiloDebuger.h"
#include "engine/bundles/PngCodec.h"
#include "platform/RecordingJavaBridge.h"
#include "session/sdk/CScreenShotMan.h"
#include "support/FrameHarness.h"

namespace {

using client::CScreenShotMan;

// A 3 x 2 picture whose every pixel differs, so a flipped or shifted row shows.
std::shared_ptr<engine::Texture2D> Picture(engine::TextureFormat format) {
  const int bpp = engine::BytesPerPixel(format);
  std::vector<uint8_t> pixels(static_cast<std::size_t>(3 * 2 * bpp));
  // Steps of 11 modulo 256 don't repeat within the 24 bytes of the RGBA picture. The bytes start
  // 17, 28, 39, and the last one wraps from 270 to 14.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(17 + i * 11);
  return std::make_shared<engine::Texture2D>("shot", format, 3, 2, std::move(pixels));
}

TEST(PngCodec, EncodedPicturesReadBackPixelForPixel) {
  for (const auto format : {engine::TextureFormat::RGB24, engine::TextureFormat::RGBA32}) {
    const auto held = Picture(format);
    const engine::Texture2D& picture = *held;
    std::string error;
    const auto png = engine::EncodeToPNG(picture, error);
    ASSERT_TRUE(png.has_value()) << error;
    ASSERT_GT(png->size(), 8u);
    // A PNG begins with an 8-byte signature whose second to fourth bytes spell the name.
    EXPECT_EQ(std::string(png->begin() + 1, png->begin() + 4), "PNG");
    const auto back = engine::DecodePNG(*png, "back", error);
    ASSERT_NE(back, nullptr) << error;
    ASSERT_EQ(back->Width(), 3);
    ASSERT_EQ(back->Height(), 2);
    const int bpp = engine::BytesPerPixel(format);
    // The decoder returns four channels per pixel whatever was encoded, so the two sides need
    // different strides. For RGB24, pixel 2 starts at byte 8 in the decoded picture and at byte 6
    // in the source.
    for (int i = 0; i < 6; ++i) {
      for (int c = 0; c < bpp; ++c)
        EXPECT_EQ(back->Pixels()[i * 4 + c], picture.Pixels()[i * bpp + c]) << "pixel " << i << " channel " << c;
      if (bpp == 3) {
        // A source without alpha comes back fully opaque.
        EXPECT_EQ(back->Pixels()[i * 4 + 3], 255);
      }
    }
  }
}

TEST(PngCodec, BadTexturesAndBadFilesAreRefusedWithAReason) {
  std::string error;
  // Five bytes, where 3 x 2 pixels of three channels need 18.
  const engine::Texture2D short_("short", engine::TextureFormat::RGB24, 3, 2, std::vector<uint8_t>(5));
  EXPECT_FALSE(engine::EncodeToPNG(short_, error).has_value());
  EXPECT_NE(error.find("short"), std::string::npos);
  const auto png = engine::EncodeToPNG(*Picture(engine::TextureFormat::RGB24), error);
  ASSERT_TRUE(png.has_value());
  // The cuts leave nothing, part of the 8-byte signature, a header chunk that breaks off inside
  // its checksum (bytes 29 to 32), and a file without its 12-byte end chunk and the 8 bytes before
  // it.
  for (const std::size_t keep : {std::size_t{0}, std::size_t{7}, std::size_t{30}, png->size() - 20}) {
    // Without this, the reason left by the previous cut would satisfy the check below.
    error.clear();
    EXPECT_EQ(engine::DecodePNG(std::vector<uint8_t>(png->begin(), png->begin() + keep), "cut", error), nullptr)
        << keep;
    EXPECT_FALSE(error.empty()) << keep;
  }
}

class ScreenShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto bridge = std::make_unique<platform::RecordingJavaBridge>();
    java = bridge.get();
    platform::JavaBridge::Install(std::move(bridge));
    // The log level is shared by the whole process, so the old one is kept for TearDown to
    // restore.
    level = client::NiloDebuger::GameLogLevel();
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::Log);
  }
  void TearDown() override {
    CScreenShotMan::Instance().AbandonScreenShot();
    platform::JavaBridge::Install(nullptr);
    client::NiloDebuger::SetGameLogLevel(level);
  }
  support::FrameHarness harness;
  platform::RecordingJavaBridge* java = nullptr;
  client::LogLevel level{};
};

TEST_F(ScreenShotTest, SavedCaptureIsAPngInTheCaptureFolderHandedToTheGallery) {
  CScreenShotMan& man = CScreenShotMan::Instance();
  man.SaveScreenShot();
  EXPECT_FALSE(harness.LogContains("SaveScreenShot failed, ScreenShot texture got null"));
  // With no capture set, saving creates nothing on disk, not even the folder.
  EXPECT_FALSE(std::filesystem::exists(CScreenShotMan::ScreenShotFolderPath()));

  man.SetScreenShot(Picture(engine::TextureFormat::RGB24));
  man.SaveScreenShot();
  const auto folder = CScreenShotMan::ScreenShotFolderPath();
  EXPECT_EQ(folder, harness.RunDir() / "ScreenCapture");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  // Also shows that the earlier save without a capture left no file behind.
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].extension(), ".png");
  // stoll throws if the name doesn't begin with a number, which fails the test as well.
  EXPECT_GT(std::stoll(files[0].stem().string()), 130000000000000000LL) << "a file time after 2012";
  std::ifstream in(files[0], std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  const auto back = engine::DecodePNG(bytes, "back", error);
  ASSERT_NE(back, nullptr) << error;
  EXPECT_EQ(back->Pixels()[0], man.ScreenShot()->Pixels()[0]);

  bool saved = false;
  // The assignment lets the last SavePhoto call decide. Its only argument must be the full path of
  // the file just found.
  for (const auto& call : java->Calls())
    if (call.method == "SavePhoto") saved = call.args == platform::JavaArgs{files[0].string()};
  EXPECT_TRUE(saved);
  EXPECT_NE(man.ScreenShot(), nullptr) << "the capture stays until abandoned";
  man.AbandonScreenShot();
  EXPECT_EQ(man.ScreenShot(), nullptr);
}

}  // namespace
