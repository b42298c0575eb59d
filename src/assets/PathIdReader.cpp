/*
 * Cuts a text into lines and comma-separated fields without copying, so the caller's buffer must
 * outlive the reader and the views it returns. NextLine advances a single offset, and SplitLine
 * works on one line without touching it. FindDamage is a separate scan for bytes that are not
 * plain UTF-8 text; NextLine does not run it.
 */
#include "assets/PathIdReader.h"

namespace client {

PathIdReader::PathIdReader(std::string_view content) : content_(content) {
  if (content_.substr(0, 3) == "\xEF\xBB\xBF") {
    at_ = 3;
  }
}

std::optional<std::string_view> PathIdReader::NextLine() {
  // An end of line at the very end adds no empty last line: "a\n" gives just "a", while "a\n\nb"
  // gives "a", "" and "b".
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
  // CR LF counts as one line end. In "a\r\nb" the CR is at 1, so the offset moves to 2, then past
  // the LF to 3, where "b" starts.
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
  // Anything after a second comma is ignored: for "x,y,z" the commas are at 1 and 3, so one
  // character, "y", is taken.
  const std::string_view asset =
      line.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
  return std::make_pair(line.substr(0, first), asset);
}

namespace {

// The length of the UTF-8 sequence that starts at `at`, or 0 when none does (a stray continuation
// byte, an overlong form, a surrogate, a value past U+10FFFF or a sequence cut short).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // These bounds apply to the second byte only, where the special cases show. E0 80 80 is overlong
  // and fails because 80 is below A0; ED A0 80 would be the surrogate U+D800 and fails because A0
  // is above 9F.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The length must be checked before the following bytes are read, or a sequence cut short would
  // be read past the end.
  if (text.size() - at < length) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::optional<std::string> PathIdReader::FindDamage(std::string_view content) {
  for (std::size_t at = 0; at < content.size();) {
    const auto c = static_cast<unsigned char>(content[at]);
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) {
      return "byte " + std::to_string(at) + " is the control character " + std::to_string(c) + ", not text";
    }
    const std::size_t length = Utf8SequenceAt(content, at);
    if (length == 0) return "byte " + std::to_string(at) + " is not valid UTF-8";
    at += length;
  }
  return std::nullopt;
}

}  // namespace client
