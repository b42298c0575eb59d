// Appends whole lines to a text file, opening and closing it for every line, so that a crash
// never leaves a half-buffered log behind. Errors of the file system drop the line silently:
// logging never fails its caller.
#pragma once

#include <filesystem>
#include <string_view>

namespace client {

class LineFile {
 public:
  // Appends `line` and a line feed in one write; false when the file could not be written.
  static bool AppendLine(const std::filesystem::path& path, std::string_view line);
  // Deletes the file when it exists; false only when it exists and could not be deleted.
  static bool Remove(const std::filesystem::path& path);
};

}  // namespace client
