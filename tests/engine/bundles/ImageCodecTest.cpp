// Pictures from the device: PNG and JPEG told apart by their bytes, oversized and corrupt ones
// refused before their pixels are allocated.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "JpegFile.h"
#include "engine/bundles/ImageCodec.h"
#include "engine/bundles/PngCodec.h"

namespace {

std::vector<uint8_t> Png(int width, int height) {
  engine::Texture2D texture("t", engine::TextureFormat::RGBA32, width, height,
                            std::vector<uint8_t>(static_cast<std::size_t>(width * height * 4), 200));
  std::string error;
  return engine::EncodeToPNG(texture, error).value();
}

TEST(ImageCodec, DecodesBothFormats) {
  std::string error;
  const auto jpeg = engine::DecodePicture(test_jpeg::Make(12, 7, 250, 10, 10), "j", error);
  ASSERT_NE(jpeg, nullptr) << error;
  EXPECT_EQ(jpeg->Width(), 12);
  EXPECT_EQ(jpeg->Height(), 7);
  EXPECT_EQ(jpeg->Format(), engine::TextureFormat::RGBA32);
  ASSERT_EQ(jpeg->Pixels().size(), 12u * 7u * 4u);
  EXPECT_NEAR(jpeg->Pixels()[0], 250, 8);
  EXPECT_NEAR(jpeg->Pixels()[1], 10, 8);
  EXPECT_EQ(jpeg->Pixels()[3], 255);

  const auto png = engine::DecodePicture(Png(3, 5), "p", error);
  ASSERT_NE(png, nullptr) << error;
  EXPECT_EQ(png->Width(), 3);
  EXPECT_EQ(png->Height(), 5);
}

TEST(ImageCodec, RefusesOversizedCorruptAndUnknownPictures) {
  std::vector<uint8_t> bigPng = Png(2, 2);
  // The header's width, big-endian at byte 16: 5000 without a pixel to back it.
  bigPng[16] = 0;
  bigPng[17] = 0;
  bigPng[18] = 0x13;
  bigPng[19] = 0x88;
  std::vector<uint8_t> bigJpeg = test_jpeg::Make(8, 8, 1, 2, 3);
  // The frame header (FF C0) holds the height and then the width, two bytes each.
  for (std::size_t i = 0; i + 8 < bigJpeg.size(); ++i) {
    if (bigJpeg[i] == 0xFF && bigJpeg[i + 1] == 0xC0) {
      bigJpeg[i + 5] = 0x13;
      bigJpeg[i + 6] = 0x88;
      break;
    }
  }
  std::vector<uint8_t> cutJpeg = test_jpeg::Make(8, 8, 1, 2, 3);
  cutJpeg.resize(20);
  struct Case {
    std::vector<uint8_t> bytes;
    const char* error;
  };
  const Case cases[] = {
      {bigPng, "PNG picture of 5000x2 refused"},
      {bigJpeg, "JPEG picture of 8x5000 refused"},
      {cutJpeg, "corrupt JPEG stream"},
      {{0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3}, "corrupt JPEG stream"},
      {{'G', 'I', 'F', '8', '9', 'a'}, "neither a PNG nor a JPEG picture"},
      {{}, "neither a PNG nor a JPEG picture"},
      {std::vector<uint8_t>(bigPng.begin(), bigPng.begin() + 12), "truncated PNG picture"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(engine::DecodePicture(c.bytes, "x", error), nullptr) << c.error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
