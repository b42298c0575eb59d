// Reads the lines of the path map "PATHID.dat" ("bundleName,assetPath" per line) one at a time, so
// that the reading can be spread over frames. A leading byte-order mark is skipped; a line ends at
// a line feed, a carriage return, or both in that order; a last line without an end still counts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace client {

class PathIdReader {
 public:
  explicit PathIdReader(std::string_view content);

  // The next line, or nothing at the end.
  std::optional<std::string_view> NextLine();

  // The bundle name (field 0) and asset path (field 1) of a line split at every comma; nothing for
  // a line with fewer than two fields. Later fields are ignored and nothing is trimmed.
  static std::optional<std::pair<std::string_view, std::string_view>> SplitLine(std::string_view line);

  // Why `content` cannot be a path map, or nothing when it can: the map is UTF-8 text, so a byte
  // that breaks the encoding or a control character other than a tab or a line end shows a file
  // that was cut, overwritten or had bits flipped. Linear in the size.
  static std::optional<std::string> FindDamage(std::string_view content);

 private:
  std::string_view content_;
  std::size_t at_ = 0;
};

}  // namespace client
