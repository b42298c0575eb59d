// The screenshot the player asked to keep: the post-process chain's last captured frame, written
// as a PNG file below the persistent data directory and handed to the device's photo gallery.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/bundles/Texture2D.h"

namespace client {

class CScreenShotMan {
 public:
  static CScreenShotMan& Instance();

  const std::shared_ptr<engine::Texture2D>& ScreenShot() const { return ScreenShot_; }
  void SetScreenShot(std::shared_ptr<engine::Texture2D> texture) { ScreenShot_ = std::move(texture); }

  // Writes "ScreenCapture/<local file time>.png" and passes its full path to the photo saver;
  // the texture stays held. Without a captured frame, a warning and nothing written.
  void SaveScreenShot();
  void AbandonScreenShot() { ScreenShot_.reset(); }

  // The persistent data directory + "/ScreenCapture" of the running engine.
  static std::filesystem::path ScreenShotFolderPath();

 private:
  std::shared_ptr<engine::Texture2D> ScreenShot_;
};

}  // namespace client
