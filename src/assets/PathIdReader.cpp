#include "assets/PathIdReader.h"

namespace client {

PathIdReader::PathIdReader(std::string_view content) : content_(content) {
  if (content_.substr(0, 3) == "\xEF\xBB\xBF") {
    at_ = 3;
  }
}

std::optional<std::string_view> PathIdReader::NextLine() {
  if (at_ >= content_.size()) {
    return std::nullopt;
  }
  const std::size_t end = content_.find_first_of("\r\n", at_);
  if (end == std::string_view::npos) {
    const std::string_view line = content_.substr(at_);
    at_ = content_.size();
    return line;
  }
  const std::string_view line = content_.substr(at_, end - at_);
  at_ = end + 1;
  if (content_[end] == '\r' && at_ < content_.size() && content_[at_] == '\n') {
    ++at_;
  }
  return line;
}

std::optional<std::pair<std::string_view, std::string_view>> PathIdReader::SplitLine(std::string_view line) {
  const std::size_t first = line.find(',');
  if (first == std::string_view::npos) {
    return std::nullopt;
  }
  const std::size_t second = line.find(',', first + 1);
  const std::string_view asset =
      line.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
  return std::make_pair(line.substr(0, first), asset);
}

}  // namespace client
