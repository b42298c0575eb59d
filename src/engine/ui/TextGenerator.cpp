#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>
#include <utility>

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace engine::ui {
namespace {

struct Unit {
    char32_t codePoint = 0;  // 0 for the trail half of a surrogate pair
    bool tag = false;
    bool newline = false;
    bool space = false;
    bool wide = false;
    bool bold = false;
    bool italic = false;
    float advance = 0.0f;  // pixels
    float size = 0.0f;     // the font size in force, pixels
    float boxHeight = 0.0f;
    glm::vec4 color{1.0f};
};

std::vector<char32_t> DecodeUtf16Units(std::string_view text) {
    // One entry per UTF-16 code unit: the code point on the first unit of each character.
    std::vector<char32_t> units;
    units.reserve(text.size());
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        if (c < 0) c = 0xFFFD;
        units.push_back(static_cast<char32_t>(c));
        if (U16_LENGTH(c) == 2) units.push_back(0);
    }
    return units;
}

bool IsWide(char32_t c) {
    const int width = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH;
}

std::string Ascii(const std::vector<char32_t>& units, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) out.push_back(units[i] < 0x80 ? static_cast<char>(units[i]) : '?');
    return out;
}

bool ParseColor(std::string_view value, glm::vec4& out) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
    static const std::pair<std::string_view, glm::vec4> kNamed[] = {
        {"red", {1, 0, 0, 1}},      {"green", {0, 0.5f, 0, 1}},   {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},   {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},
        {"cyan", {0, 1, 1, 1}},     {"magenta", {1, 0, 1, 1}},    {"orange", {1, 0.647f, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"lime", {0, 1, 0, 1}},
    };
    for (const auto& [name, color] : kNamed) {
        if (value == name) {
            out = color;
            return true;
        }
    }
    if (value.empty() || value[0] != '#' || (value.size() != 7 && value.size() != 9)) return false;
    float parts[4] = {1, 1, 1, 1};
    for (size_t p = 0; p * 2 + 1 < value.size(); ++p) {
        unsigned v = 0;
        const auto r = std::from_chars(value.data() + 1 + p * 2, value.data() + 3 + p * 2, v, 16);
        if (r.ec != std::errc() || r.ptr != value.data() + 3 + p * 2) return false;
        parts[p] = static_cast<float>(v) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

float Attribute(std::string_view tag, std::string_view name, float fallback) {
    const size_t at = tag.find(std::string(name) + "=");
    if (at == std::string_view::npos) return fallback;
    std::string_view v = tag.substr(at + name.size() + 1);
    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v.remove_prefix(1);
    float out = fallback;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    return r.ec == std::errc() ? out : fallback;
}

// Bold glyphs of a metric table are this much wider; italic ones keep their advance and lean
// right by this share of their height at the top (about 11 degrees), past their advance.
constexpr float kBoldWidening = 1.1f;
constexpr float kItalicSlant = 0.2f;

float Slant(const Unit& u) { return u.italic ? u.boxHeight * kItalicSlant : 0.0f; }

// Builds the laid-out units: sizes, advances and tag marks, styles applied as tags open and close.
std::vector<Unit> Measure(const std::vector<char32_t>& cps, const TextGenerationSettings& s, float scale) {
    std::vector<Unit> units(cps.size());
    const float baseSize = static_cast<float>(s.fontSize) * scale;
    std::vector<float> sizes{baseSize};
    std::vector<glm::vec4> colors{s.color};
    // Counts, not flags: nested tags of one kind close one at a time; the widget's own style is
    // the floor no closing tag goes below.
    int bold = s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic ? 1 : 0;
    int italic = s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldAndItalic ? 1 : 0;
    const int boldFloor = bold;
    const int italicFloor = italic;
    const Font* font = s.font.get();
    for (size_t i = 0; i < cps.size(); ++i) {
        Unit& u = units[i];
        u.codePoint = cps[i];
        u.size = sizes.back();
        u.color = colors.back();
        if (s.richText && cps[i] == U'<') {
            size_t close = i + 1;
            while (close < cps.size() && cps[close] != U'>' && cps[close] != U'<' && cps[close] != U'\n') ++close;
            if (close < cps.size() && cps[close] == U'>') {
                const std::string tag = Ascii(cps, i + 1, close);
                bool known = true;
                float reserve = 0.0f;
                float quadSize = 0.0f;
                if (tag == "b") {
                    ++bold;
                } else if (tag == "/b") {
                    bold = std::max(boldFloor, bold - 1);
                } else if (tag == "i") {
                    ++italic;
                } else if (tag == "/i") {
                    italic = std::max(italicFloor, italic - 1);
                } else if (tag.rfind("color=", 0) == 0) {
                    glm::vec4 c;
                    known = ParseColor(std::string_view(tag).substr(6), c);
                    if (known) colors.push_back(c);
                } else if (tag == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag.rfind("size=", 0) == 0) {
                    const float v = Attribute(tag, "size", -1.0f);
                    known = v > 0.0f;
                    if (known) sizes.push_back(v * scale);
                } else if (tag == "/size") {
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (tag.rfind("quad", 0) == 0 && (tag.size() == 4 || tag[4] == ' ')) {
                    quadSize = Attribute(tag, "size", sizes.back() / scale) * scale;
                    reserve = quadSize * Attribute(tag, "width", 1.0f);
                } else {
                    known = false;
                }
                if (known) {
                    for (size_t k = i; k <= close; ++k) {
                        units[k].codePoint = cps[k];
                        units[k].tag = true;
                        units[k].size = sizes.back();
                        units[k].color = colors.back();
                    }
                    units[i].advance = reserve;
                    units[i].boxHeight = quadSize;
                    i = close;
                    continue;
                }
            }
        }
        if (cps[i] == U'\n') {
            u.newline = true;
            continue;
        }
        if (cps[i] == 0) continue;  // second half of a surrogate pair: the first carries the glyph
        u.space = cps[i] == U' ' || cps[i] == U'\t';
        u.wide = IsWide(cps[i]);
        u.bold = bold > 0;
        u.italic = italic > 0;
        u.advance = TextGenerator::AdvanceEm(font, cps[i]) * u.size * (u.bold ? kBoldWidening : 1.0f);
        u.boxHeight = u.size;
    }
    return units;
}

struct Line {
    size_t begin = 0;
    size_t end = 0;
    float width = 0.0f;
    float height = 0.0f;
    float inset = 0.0f;  // from the line's start to where its alignment measures from
};

float WidthOf(const std::vector<Unit>& units, size_t begin, size_t end) {
    float w = 0.0f;
    for (size_t i = begin; i < end; ++i) w += units[i].advance;
    return w;
}

// Width without trailing spaces: alignment sees the words, not the blanks after them.
float VisibleWidth(const std::vector<Unit>& units, size_t begin, size_t end) {
    while (end > begin && (units[end - 1].space || units[end - 1].newline || (units[end - 1].tag && units[end - 1].advance == 0.0f))) {
        --end;
    }
    return WidthOf(units, begin, end);
}

std::vector<Line> BreakLines(const std::vector<Unit>& units, float maxWidth) {
    std::vector<Line> lines;
    size_t begin = 0;
    size_t lastBreak = 0;  // where a new line may start, 0 for none yet
    float width = 0.0f;
    for (size_t i = 0; i < units.size(); ++i) {
        const Unit& u = units[i];
        if (u.newline) {
            lines.push_back({begin, i + 1, 0.0f, 0.0f});
            begin = i + 1;
            lastBreak = 0;
            width = 0.0f;
            continue;
        }
        if (maxWidth > 0.0f && u.advance > 0.0f && !u.space && width + u.advance > maxWidth + 1e-3f && i > begin &&
            VisibleWidth(units, begin, i) > 0.0f) {
            size_t cut = (lastBreak > begin) ? lastBreak : i;
            if (u.wide) cut = i;
            lines.push_back({begin, cut, 0.0f, 0.0f});
            begin = cut;
            lastBreak = 0;
            width = WidthOf(units, begin, i);
        }
        width += u.advance;
        if (u.space) lastBreak = i + 1;
        if (u.wide) lastBreak = i + 1;
        if (i + 1 < units.size() && units[i + 1].wide) lastBreak = std::max(lastBreak, i + 1);
    }
    lines.push_back({begin, units.size(), 0.0f, 0.0f});
    return lines;
}

bool Drawn(const Unit& u) { return !u.space && !u.newline && u.advance > 0.0f && u.boxHeight > 0.0f; }

// The drawn extent of a line: from the left edge of its first visible glyph to the furthest right
// any glyph reaches (an italic one past its advance). Leading and trailing blanks do not count.
// {inset, width}; a line with nothing drawn measures by its advances.
std::pair<float, float> GeometryOf(const std::vector<Unit>& units, size_t begin, size_t end) {
    float x = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    bool any = false;
    for (size_t i = begin; i < end; ++i) {
        const Unit& u = units[i];
        if (Drawn(u)) {
            if (!any) left = x;
            right = std::max(any ? right : x, x + u.advance + Slant(u));
            any = true;
        }
        x += u.advance;
    }
    if (!any) return {0.0f, VisibleWidth(units, begin, end)};
    return {left, right - left};
}

float HorizontalFactor(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
float VerticalFactor(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace

float TextGenerator::AdvanceEm(const Font* font, char32_t codePoint) {
    if (font != nullptr) {
        if (const auto advance = font->Advance(codePoint)) return *advance;
    }
    if (codePoint < 0x80) return 0.5f;
    if (IsWide(codePoint)) return 1.0f;
    return 0.6f;
}

int TextGenerator::Utf16Length(std::string_view text) { return static_cast<int>(DecodeUtf16Units(text).size()); }

void TextGenerator::Populate(std::string_view text, const TextGenerationSettings& s) {
    vertices_.clear();
    lines_.clear();
    width_ = height_ = 0.0f;
    const float scale = s.scaleFactor > 0.0f ? s.scaleFactor : 1.0f;
    const std::vector<Unit> units = Measure(DecodeUtf16Units(text), s, scale);
    const glm::vec2 extents = s.generationExtents * scale;
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && extents.x > 0.0f;
    std::vector<Line> lines = BreakLines(units, wrap ? extents.x : 0.0f);
    const float lineEm = s.font ? s.font->LineHeight() : 1.2f;
    float total = 0.0f;
    for (Line& line : lines) {
        float tallest = 0.0f;
        for (size_t i = line.begin; i < line.end; ++i) {
            if (!units[i].tag || units[i].boxHeight > 0.0f) tallest = std::max(tallest, std::max(units[i].size, units[i].boxHeight));
        }
        if (tallest <= 0.0f) tallest = static_cast<float>(s.fontSize) * scale;
        line.height = tallest * lineEm * s.lineSpacing;
        if (s.alignByGeometry) {
            std::tie(line.inset, line.width) = GeometryOf(units, line.begin, line.end);
        } else {
            line.width = VisibleWidth(units, line.begin, line.end);
        }
        total += line.height;
        width_ = std::max(width_, line.width);
    }
    const glm::vec2 rectMin = -s.pivot * extents;
    const float rectTop = rectMin.y + extents.y;
    float top = rectTop - (extents.y - total) * VerticalFactor(s.textAnchor);
    if (extents.y <= 0.0f) top = rectTop + total * VerticalFactor(s.textAnchor);
    float laidHeight = 0.0f;
    for (const Line& line : lines) {
        const float bottom = top - line.height;
        if (s.verticalOverflow == VerticalWrapMode::Truncate && extents.y > 0.0f && bottom < rectMin.y - 1e-3f &&
            !lines_.empty()) {
            break;  // this line and every later one fall outside the rectangle
        }
        lines_.push_back({static_cast<int>(line.begin), line.height / scale, top / scale});
        float x = rectMin.x + (extents.x - line.width) * HorizontalFactor(s.textAnchor) - line.inset;
        if (extents.x <= 0.0f) x = rectMin.x - line.width * HorizontalFactor(s.textAnchor) - line.inset;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Unit& u = units[i];
            const float boxTop = top - (line.height - u.boxHeight) * 0.5f;
            const float boxBottom = boxTop - u.boxHeight;
            const float lean = Slant(u);
            const glm::vec3 tl(x + lean, boxTop, 0.0f), tr(x + u.advance + lean, boxTop, 0.0f);
            const glm::vec3 br(x + u.advance, boxBottom, 0.0f), bl(x, boxBottom, 0.0f);
            const glm::vec3 caret(x, top - line.height * 0.5f, 0.0f);
            const bool empty = u.boxHeight <= 0.0f || u.advance <= 0.0f;
            for (const glm::vec3& p : {tl, tr, br, bl}) {
                UIVertex v;
                v.position = (empty ? caret : p) / scale;
                v.color = u.color;
                vertices_.push_back(v);
            }
            x += u.advance;
        }
        laidHeight += line.height;
        top = bottom;
    }
    width_ /= scale;
    height_ = laidHeight / scale;
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings s = settings;
    s.generationExtents = glm::vec2(0.0f);
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    Populate(text, s);
    return width_;
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings s = settings;
    s.generationExtents.y = 0.0f;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    Populate(text, s);
    return height_;
}

}  // namespace engine::ui
