// A plain line logger to a file its user chooses (the bundle dependency reader, the offline data
// checks): one "[time of day]\ttext" line per call, nothing written while no path is set.
#pragma once

#include <filesystem>
#include <string_view>

namespace client {

class TextLogger {
 public:
  static TextLogger& Instance();

  static void SetPath(std::filesystem::path path);
  static std::filesystem::path Path();

  void WriteLine(std::string_view message) const;
};

}  // namespace client
