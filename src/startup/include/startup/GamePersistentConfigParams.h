// The user setting kept between runs: the background-music volume, stored as one line in
// "sysconfig.txt" of the persistent data directory.
#pragma once

#include <filesystem>

namespace client {

class GamePersistentConfigParams {
 public:
  float BGMVolume = 0.5f;

  // False when the file does not exist or cannot be read; a first line that is not a number
  // leaves the volume as it is.
  bool ReadFromFile();
  void WriteToFile() const;
  // The persistent data directory of the current engine + "sysconfig.txt".
  static std::filesystem::path FilePath();
};

}  // namespace client
