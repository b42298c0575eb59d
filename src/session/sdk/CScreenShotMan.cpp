/*
 * Encodes the held screenshot texture as PNG, writes it to the capture folder below the persistent
 * data path and then gives the file's path to AndroidUtil::SavePhoto. A missing texture, a failed
 * encoding or a failed write is logged and ends the save before that last step.
 */
#include "session/sdk/CScreenShotMan.h"

#include <chrono>
#include <fstream>
#include <string>
#include <system_error>

#include "core/NiloDebuger.h"
#include "engine/Engine.h"
#include "engine/bundles/PngCodec.h"
#include "session/sdk/AndroidUtil.h"

namespace client {
namespace {

// Now as a Windows file time: 100-ns intervals since 1601-01-01 UTC, which sorts the captures.
std::int64_t FileTimeNow() {
  constexpr std::int64_t kIntervalsTo1970 = 116444736000000000;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // Converted to nanoseconds first because the clock's own tick differs between platforms; the
  // division drops the rest, so 250 ns count as 2 intervals.
  return kIntervalsTo1970 + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

}  // namespace

CScreenShotMan& CScreenShotMan::Instance() {
  static CScreenShotMan instance;
  return instance;
}

std::filesystem::path CScreenShotMan::ScreenShotFolderPath() {
  const engine::Engine* engine = engine::Engine::Current();
  const std::filesystem::path root = engine != nullptr ? engine->GetApplication().PersistentDataPath() : "";
  return root / "ScreenCapture";
}

void CScreenShotMan::SaveScreenShot() {
  if (!ScreenShot_) {
    NiloDebuger::LogWarning("SaveScreenShot failed, ScreenShot texture got null");
    return;
  }
  const std::filesystem::path folder = ScreenShotFolderPath();
  std::error_code error;
  // The error is not read here: a folder that could not be made shows up when the file in it
  // cannot be written.
  std::filesystem::create_directories(folder, error);
  std::string why;
  const auto png = engine::EncodeToPNG(*ScreenShot_, why);
  if (!png) {
    NiloDebuger::LogErrorFormat("SaveScreenShot failed: {0}", why);
    return;
  }
  const std::filesystem::path file = folder / (std::to_string(FileTimeNow()) + ".png");
  {
    // The inner block closes the stream, and so flushes it, before SavePhoto is given the path.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    if (!out) {
      NiloDebuger::LogErrorFormat("SaveScreenShot failed: cannot write '{0}'", file.string());
      return;
    }
  }
  AndroidUtil::SavePhoto(file.string());
}

}  // namespace client
