// The words of a debug console command: cut at blanks, runs of blanks counting as one.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace client {

inline std::vector<std::string_view> DebugWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string_view::npos) {
    const size_t end = std::min(text.find(' ', at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

}  // namespace client
