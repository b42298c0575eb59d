#include "ui/text/GTextMarkup.h"

#include <algorithm>

#include "core/NiloText.h"
#include "ui/text/GText.h"

namespace client {

namespace {

// UTF-16 code units of UTF-8 text: the generator lays out one quad per unit.
int Utf16Units(std::string_view text) {
  int units = 0;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b & 0xC0) == 0x80) continue;  // continuation byte
    units += b >= 0xF0 ? 2 : 1;
  }
  return units;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// "#RRGGBB <text>": the colour and the text, else the whole content in yellow.
void SplitLink(std::string_view content, std::string& color, std::string_view& text) {
  color = "yellow";
  text = content;
  if (content.size() < 9 || content[0] != '#' || content[7] != ' ') return;
  if (!std::all_of(content.begin() + 1, content.begin() + 7, IsHex)) return;
  std::string_view rest = content.substr(8);
  // The shortest text that still reaches the end: a final line break is not part of it.
  if (rest.size() > 1 && rest.back() == '\n') rest.remove_suffix(1);
  color = std::string(content.substr(0, 7));
  text = rest;
}

// The emoji id a name stands for: decimal digits, optionally after "E_". Anything else would be
// written into the quad tag as it stands, and a chat line could then add attributes to the tag.
bool IsEmojiName(std::string_view name) {
  if (name.rfind("E_", 0) == 0) name.remove_prefix(2);
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string WithoutPrefix(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name.compare(i, 2, "E_") == 0) {
      ++i;
      continue;
    }
    out.push_back(name[i]);
  }
  return out;
}

// Calls `match`(opener, isEmoji, content, close) for each markup of `all` in text order, where
// `opener` is the position of "[e]" or "[l]", the content runs from `content` to `close`, and
// "[-]" starts at `close`.
template <class Match>
void ForEachMarkup(std::string_view all, Match&& match) {
  std::size_t at = 0;
  while ((at = all.find('[', at)) != std::string_view::npos) {
    const bool isEmoji = all.compare(at, 3, "[e]") == 0;
    if (!isEmoji && all.compare(at, 3, "[l]") != 0) {
      ++at;
      continue;
    }
    // The shortest run of at least one character up to the next "[-]", across line breaks.
    const std::size_t content = at + 3;
    const std::size_t close = content < all.size() ? all.find("[-]", content + 1) : std::string_view::npos;
    // No "[-]" after this opener means none after any later one either: the rest is plain.
    if (close == std::string_view::npos) return;
    match(at, isEmoji, content, close);
    at = close + 3;
  }
}

}  // namespace

void GTextMarkup::Translate(std::string_view text, int fontSize, float graphicScale, std::string& out) {
  emoji.clear();
  links.clear();
  const std::string_view all = text;
  // Counted first, so the models and the drawn text are allocated once: a long chat line of
  // emoji would otherwise hold each of them about twice over while it grows.
  std::size_t emojiCount = 0;
  std::size_t linkCount = 0;
  ForEachMarkup(all, [&](std::size_t, bool isEmoji, std::size_t, std::size_t) { ++(isEmoji ? emojiCount : linkCount); });
  emoji.reserve(emojiCount);
  links.reserve(linkCount);
  const std::size_t quadTail = NiloText::Format(GText::TEXT_QUAD, std::string(), fontSize, graphicScale).size();
  constexpr std::size_t kLinkTags = sizeof("<color=#RRGGBB></color>") - 1;
  out.reserve(out.size() + text.size() + emojiCount * quadTail + linkCount * kLinkTags);
  int units = 0;  // the builder's length in UTF-16 code units
  const auto append = [&](std::string_view part) {
    out.append(part);
    units += Utf16Units(part);
  };
  std::size_t copied = 0;
  ForEachMarkup(all, [&](std::size_t at, bool isEmoji, std::size_t content, std::size_t close) {
    append(all.substr(copied, at - copied));
    const std::string_view inner = all.substr(content, close - content);
    if (isEmoji) {
      const bool valid = IsEmojiName(inner);
      GTextEmotionModel model;
      model._TextIndex = units;
      model._Size = static_cast<int>(graphicScale * static_cast<float>(fontSize));
      model._SpriteName = valid ? WithoutPrefix(inner) : std::string();
      append(NiloText::Format(GText::TEXT_QUAD, valid ? std::string(inner) : std::string(), fontSize, graphicScale));
      emoji.push_back(std::move(model));
    } else {
      std::string color;
      std::string_view linkText;
      SplitLink(inner, color, linkText);
      GTextLinkModel link;
      append("<color=" + color + ">");
      link._StartIndex = units - 1;
      append(linkText);
      link._EndIndex = units - 1;
      link._LinkText = std::string(linkText);
      append("</color>");
      links.push_back(std::move(link));
    }
    copied = close + 3;
  });
  append(all.substr(copied));
}

}  // namespace client
