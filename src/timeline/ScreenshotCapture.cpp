/*
 * Writes the screen to numbered PNG files in a folder below the persistent-data path, one file per
 * successful Update. Start checks and creates the folder and sets folderOk_; until that has
 * happened Update does nothing.
 */
#include "timeline/ScreenshotCapture.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/NiloDebuger.h"
#include <cstdio>
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/bundles/PngCodec.h"
#include "engine/render/RenderTexture.h"

namespace client::Storyreel {

namespace {

bool IsSafeFolder(const std::string& folder) {
  const std::filesystem::path path(folder);
  if (folder.empty() || path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  // Parts are compared whole, so "a/../b" is refused although it would end up inside the folder,
  // while a name such as "..b" passes.
  for (const std::filesystem::path& part : path) {
    if (part == "..") return false;
  }
  return true;
}

}  // namespace

void ScreenshotCapture::DeclareFields(engine::FieldList<ScreenshotCapture>& fields) {
  fields.Add("Folder", &ScreenshotCapture::Folder).Add("FrameRate", &ScreenshotCapture::FrameRate);
}

void ScreenshotCapture::Start() {
  if (!IsSafeFolder(Folder)) {
    NiloDebuger::LogErrorFormat("ScreenshotCapture: folder '{0}' must be a relative path inside the persistent-data folder",
                                Folder);
    return;
  }
  std::error_code error;
  // A folder that already exists is no error here, so repeated runs can use the same one.
  std::filesystem::create_directories(GetEngine().GetApplication().PersistentDataPath() / Folder, error);
  if (error) {
    NiloDebuger::LogErrorFormat("ScreenshotCapture: cannot create '{0}': {1}", Folder, error.message());
    return;
  }
  folderOk_ = true;
}

void ScreenshotCapture::Update() {
  if (!folderOk_) return;
  const engine::RenderTexture& screen = engine::RenderTexture::Screen();
  const auto shot = engine::ReadPixels("shot", 0, 0, screen.Width(), screen.Height());
  std::string why;
  const auto png = shot ? engine::EncodeToPNG(*shot, why) : std::nullopt;
  if (!png) {
    NiloDebuger::LogErrorFormat("ScreenshotCapture: frame {0} not encoded: {1}", frameCount_, why);
    return;
  }
  char name[32];
  // Four digits are a minimum, not a limit: 7 gives "shot 0007.png" and 12345 gives "shot
  // 12345.png".
  std::snprintf(name, sizeof name, "shot %04d.png", frameCount_);
  const std::filesystem::path file = GetEngine().GetApplication().PersistentDataPath() / Folder / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  // A failed open also leaves the stream in a failed state, so this one test covers both opening
  // and writing.
  if (!out) {
    NiloDebuger::LogErrorFormat("ScreenshotCapture: cannot write '{0}'", file.string());
    return;
  }
  // Counted only after a successful write, so a failed frame leaves no gap and the next Update
  // tries the same number again.
  ++frameCount_;
}

}  // namespace client::Storyreel
