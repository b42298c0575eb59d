// The rich-text markup over arbitrary text. Every emoji and link it finds is one the markup's
// regular expression finds, in the same number; each model's index lies inside the drawn text; a
// text without a closer is drawn as it stands.
#include <cstdint>
#include <regex>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "ui/text/GTextMarkup.h"

namespace {

[[noreturn]] void Fail(const std::string& why) { fuzz::Fail("rich text fuzzer", why); }

int Utf16Units(std::string_view text) {
  int units = 0;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b & 0xC0) != 0x80) units += b >= 0xF0 ? 2 : 1;
  }
  return units;
}

// The expression's own count of emoji and links, for texts short enough for std::regex's
// recursive matcher.
void CountByExpression(const std::string& text, std::size_t& emoji, std::size_t& links) {
  static const std::regex markup(R"(\[([el])\]([\s\S]+?)\[\-\])");
  emoji = links = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), markup); it != std::sregex_iterator(); ++it) {
    ((*it)[1] == "e" ? emoji : links) += 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  client::GTextMarkup markup;
  std::string out;
  markup.Translate(text, 20, 1.25f, out);
  if (text.find("[-]") == std::string::npos && (out != text || !markup.emoji.empty() || !markup.links.empty()))
    Fail("a text without a closer was changed");
  const int units = Utf16Units(out);
  for (const auto& e : markup.emoji) {
    if (e._TextIndex < 0 || e._TextIndex >= units) Fail("an emoji index outside the drawn text");
  }
  for (const auto& l : markup.links) {
    // A link text of stray continuation bytes has no code units, so the end may be the start.
    if (l._StartIndex < 0 || l._EndIndex < l._StartIndex || l._EndIndex >= units) Fail("a link's indices outside the drawn text");
  }
  if (size <= 256) {
    std::size_t emoji = 0, links = 0;
    CountByExpression(text, emoji, links);
    if (emoji != markup.emoji.size() || links != markup.links.size()) Fail("the markup found differs from the expression's");
  }
  return 0;
}
