// Map file names arrive from the scripts and the game data; they name files under the maps folder
// and nowhere else.
#pragma once

#include <string_view>

namespace client {

// A name relative to the maps folder: not empty, no ".." part, no leading separator, no drive.
inline bool IsRelativeMapName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = name.find_first_of("/\\", start);
    const std::string_view part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

}  // namespace client
