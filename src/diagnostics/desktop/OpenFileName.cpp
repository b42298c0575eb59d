/*
 * Fills a file dialog record and passes it to WindowDll, forwards picked paths to
 * PhotoFileReceiver, and saves a piece of the screen as an encoded picture. The three jobs share
 * no state. The screen routine runs in steps: wait for the frame's end, copy the region into a
 * fixed-size picture, encode it, then write the file.
 */
#include "diagnostics/desktop/OpenFileName.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/NiloDebuger.h"
#include "diagnostics/desktop/WindowDll.h"
#include "engine/Engine.h"
#include "engine/Wait.h"
#include "engine/bundles/PngCodec.h"
#include "engine/bundles/Texture2D.h"
#include "engine/render/RenderTexture.h"

namespace client {

static_assert(std::is_standard_layout_v<OpenFileName>, "the dialog reads the record as laid out");
// Adding or resizing a field can trip this check, but swapping two fields of equal size would pass
// it, so their order needs care.
static_assert(sizeof(void*) != 8 || sizeof(OpenFileName) == 152, "the 64-bit OPENFILENAME is 152 bytes");

void OpenFileName::OpenPhoto() {
  // One filter entry: its description, a NUL, its patterns (the record's text ends at the next).
  static constexpr char kFilter[] = "(*.jpg*.png)\0*.jpg;*.png";
  // The record holds only raw pointers, so these buffers and initialDir must be locals that
  // outlive the dialog call.
  std::string fileBuffer(kFileBuffer, '\0');
  std::string titleBuffer(kTitleBuffer, '\0');
  const engine::Engine* const engine = engine::Engine::Current();
  const std::string initialDir = engine != nullptr ? engine->GetApplication().DataPath().string() : std::string();
  OpenFileName ofn;
  ofn.structSize = static_cast<std::int32_t>(sizeof(OpenFileName));
  ofn.filter = kFilter;
  ofn.file = fileBuffer.data();
  ofn.maxFile = kFileBuffer;
  ofn.fileTitle = titleBuffer.data();
  ofn.maxFileTitle = kTitleBuffer;
  ofn.initialDir = initialDir.c_str();
  ofn.title = "Open Project";
  ofn.flags = kPhotoFlags;
  (void)WindowDll::GetOpenFileName(ofn);
}

void OpenFileName::OnPhotoCameraFileResult(const std::string& filePath) {
  // Calling an empty std::function would throw, so without a receiver the path is dropped.
  if (PhotoFileReceiver) PhotoFileReceiver(filePath);
}

engine::Routine OpenFileName::CallTheCamera() { co_await engine::NextFrame{}; }

engine::Routine OpenFileName::GetTexture2D() {
  co_await engine::WaitForEndOfFrame{};
  constexpr int kWidth = 960;
  constexpr int kHeight = 640;
  // The region's size is given in fractions of a pixel; whole pixels are read.
  const auto region = engine::ReadPixels("region", 15, 177, static_cast<int>(406.5f), static_cast<int>(281.6f));
  // Three bytes per pixel, all zero, so whatever the region does not cover stays black. If no
  // region could be read, the whole picture is black and is still saved.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 3, 0);
  if (region) {
    const int rows = std::min(region->Height(), kHeight);
    const auto rowBytes = static_cast<std::size_t>(std::min(region->Width(), kWidth)) * 3;
    // Rows are copied one by one because the strides differ: a region 406 pixels wide has rows of
    // 1218 bytes, the picture rows of 2880. The minimums above keep a larger region from running
    // past the picture.
    for (int y = 0; y < rows; ++y) {
      std::memcpy(pixels.data() + static_cast<std::size_t>(y) * kWidth * 3,
                  region->Pixels().data() + static_cast<std::size_t>(y) * region->Width() * 3, rowBytes);
    }
  }
  const engine::Texture2D texture("temp", engine::TextureFormat::RGB24, kWidth, kHeight, std::move(pixels));
  std::string why;
  const auto png = engine::EncodeToPNG(texture, why);
  const engine::Engine* const engine = engine::Engine::Current();
  if (!png || engine == nullptr) {
    NiloDebuger::LogErrorFormat("OpenFileName.GetTexture2D: the screen region was not encoded: {0}", why);
    co_return;
  }
  // Under the data folder as "/Resources/temp.jpg" names it: PNG bytes under a ".jpg" name.
  const std::filesystem::path file = engine->GetApplication().DataPath().string() + "/Resources/temp.jpg";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  // Closing flushes the remaining bytes, so a write that fails only then still shows in the stream
  // state tested next.
  out.close();
  // The frame goes on: the failure is logged, not thrown into the routine's scheduler.
  if (!out) NiloDebuger::LogErrorFormat("OpenFileName.GetTexture2D: cannot write \"{0}\"", file.string());
}

}  // namespace client
