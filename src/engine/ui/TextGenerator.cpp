#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace engine::ui {
namespace {

// One laid-out glyph, or one whole rich-text tag. A tag's characters all sit at the caret but its
// first (a quad reserves its space there), so a tag is kept as one entry that stands for `count`
// UTF-16 code units: a chat line of markup would otherwise cost an entry per tag character, and a
// long line of emoji quads tens of bytes of layout for every byte of text.
struct Unit {
    char32_t codePoint = 0;  // 0 for the trail half of a surrogate pair
    float advance = 0.0f;    // pixels
    float size = 0.0f;       // the font size in force, pixels
    float boxHeight = 0.0f;
    uint32_t color = 0;      // into the palette of the layout
    uint32_t count = 1;      // UTF-16 code units this entry stands for
    bool tag : 1 = false;
    bool newline : 1 = false;
    bool space : 1 = false;
    bool wide : 1 = false;
    bool bold : 1 = false;
    bool italic : 1 = false;
};

// Kept between layouts with their room (see Scratch below), and given the whole room a text can
// need before it is read, so that a long text never holds the old and the doubled room at once.
using Units = std::vector<Unit>;

// UTF-16 code units of UTF-8 text; a byte that starts no character counts as one replacement.
int Utf16Units(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    int units = 0;
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        units += c < 0 ? 1 : U16_LENGTH(c);
    }
    return units;
}

bool IsWide(char32_t c) {
    const int width = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH;
}

// A tag's text as the tag table reads it: its ASCII as it is, any other character as '?'
// (a character outside the basic plane as "?" and a NUL, one for each of its two code units).
void Ascii(std::string_view bytes, std::string& out) {
    out.clear();
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const int32_t length = static_cast<int32_t>(bytes.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        if (c >= 0 && c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('?');
            if (c >= 0 && U16_LENGTH(c) == 2) out.push_back('\0');
        }
    }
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

// The first "name=" in the tag, found without building that text: tags are read on every layout.
float Attribute(std::string_view tag, std::string_view name, float fallback) {
    size_t at = tag.find(name);
    while (at != std::string_view::npos && (at + name.size() >= tag.size() || tag[at + name.size()] != '=')) {
        at = tag.find(name, at + 1);
    }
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

struct Line {
    size_t begin = 0;
    size_t end = 0;
    float width = 0.0f;
    float height = 0.0f;
    float inset = 0.0f;  // from the line's start to where its alignment measures from
};

// What one layout works in, kept for the next: a label whose text changes every frame lays out
// every frame, and would otherwise build all of these again each time. Only one layout runs at a
// time (nothing it calls lays out text), so one set serves every generator of the thread. After a
// layout far longer than a label's, the room is given back rather than kept for good.
struct Scratch {
    Units units;
    std::vector<Line> lines;
    std::vector<glm::vec4> palette;
    std::vector<float> sizes;
    std::vector<uint32_t> colors;
    std::string tag;

    static Scratch& Instance() {
        thread_local Scratch scratch;
        return scratch;
    }

    // Room for every unit of `text` (never more units than UTF-16 code units), made at once.
    void ReserveUnits(std::string_view text) {
        units.clear();
        if (units.capacity() >= text.size()) return;
        const auto needed = static_cast<size_t>(Utf16Units(text));
        if (units.capacity() >= needed) return;
        Units().swap(units);
        units.reserve(needed);
    }

    void TrimAfterLongText() {
        constexpr size_t kKeptUnits = 16384;
        if (units.capacity() > kKeptUnits) Units().swap(units);
        if (lines.capacity() > kKeptUnits) std::vector<Line>().swap(lines);
        if (palette.capacity() > kKeptUnits) std::vector<glm::vec4>().swap(palette);
        if (sizes.capacity() > kKeptUnits) std::vector<float>().swap(sizes);
        if (colors.capacity() > kKeptUnits) std::vector<uint32_t>().swap(colors);
        if (tag.capacity() > kKeptUnits) std::string().swap(tag);
    }
};

// Builds the laid-out units straight from the UTF-8 text into `scratch.units`: sizes, advances
// and tag marks, styles applied as tags open and close. Colours go into `scratch.palette`, which
// the units index.
void Measure(std::string_view text, const TextGenerationSettings& s, float scale, Scratch& scratch) {
    Units& units = scratch.units;
    scratch.ReserveUnits(text);
    const float baseSize = static_cast<float>(s.fontSize) * scale;
    std::vector<float>& sizes = scratch.sizes;
    sizes.assign(1, baseSize);
    std::vector<glm::vec4>& palette = scratch.palette;
    palette.assign(1, s.color);
    std::vector<uint32_t>& colors = scratch.colors;
    colors.assign(1, 0);
    // Counts, not flags: nested tags of one kind close one at a time; the widget's own style is
    // the floor no closing tag goes below.
    int bold = s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic ? 1 : 0;
    int italic = s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldAndItalic ? 1 : 0;
    const int boldFloor = bold;
    const int italicFloor = italic;
    const Font* font = s.font.get();
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
        if (s.richText && text[static_cast<size_t>(at)] == '<') {
            // '<', '>' and line breaks are single bytes that no longer character holds, so the tag
            // is found among the bytes.
            size_t close = static_cast<size_t>(at) + 1;
            while (close < text.size() && text[close] != '>' && text[close] != '<' && text[close] != '\n') ++close;
            if (close < text.size() && text[close] == '>') {
                const std::string_view inner = text.substr(static_cast<size_t>(at) + 1, close - static_cast<size_t>(at) - 1);
                std::string& tag = scratch.tag;
                Ascii(inner, tag);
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
                    if (known) {
                        colors.push_back(static_cast<uint32_t>(palette.size()));
                        palette.push_back(c);
                    }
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
                    Unit u;
                    u.codePoint = U'<';
                    u.tag = true;
                    u.size = sizes.back();
                    u.color = colors.back();
                    u.advance = reserve;
                    u.boxHeight = quadSize;
                    // '<' and '>', and the tag's text, which Ascii gives one character per code unit.
                    u.count = static_cast<uint32_t>(tag.size() + 2);
                    units.push_back(u);
                    at = static_cast<int32_t>(close) + 1;
                    continue;
                }
            }
        }
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c < 0) c = 0xFFFD;
        const char32_t cp = static_cast<char32_t>(c);
        Unit u;
        u.codePoint = cp;
        u.size = sizes.back();
        u.color = colors.back();
        if (cp == U'\n') {
            u.newline = true;
            units.push_back(u);
            continue;
        }
        if (cp == 0) {  // a NUL takes no room, as the second half of a surrogate pair does
            units.push_back(u);
            continue;
        }
        u.space = cp == U' ' || cp == U'\t';
        u.wide = IsWide(cp);
        u.bold = bold > 0;
        u.italic = italic > 0;
        u.advance = TextGenerator::AdvanceEm(font, cp) * u.size * (u.bold ? kBoldWidening : 1.0f);
        u.boxHeight = u.size;
        units.push_back(u);
        if (U16_LENGTH(c) == 2) {
            // The second half of a surrogate pair: the first carries the glyph.
            Unit trail;
            trail.size = sizes.back();
            trail.color = colors.back();
            units.push_back(trail);
        }
    }
}

float WidthOf(const Units& units, size_t begin, size_t end) {
    float w = 0.0f;
    for (size_t i = begin; i < end; ++i) w += units[i].advance;
    return w;
}

// Width without trailing spaces: alignment sees the words, not the blanks after them.
float VisibleWidth(const Units& units, size_t begin, size_t end) {
    while (end > begin && (units[end - 1].space || units[end - 1].newline || (units[end - 1].tag && units[end - 1].advance == 0.0f))) {
        --end;
    }
    return WidthOf(units, begin, end);
}

void BreakLines(const Units& units, float maxWidth, std::vector<Line>& lines) {
    lines.clear();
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
}

bool Drawn(const Unit& u) { return !u.space && !u.newline && u.advance > 0.0f && u.boxHeight > 0.0f; }

// The drawn extent of a line: from the left edge of its first visible glyph to the furthest right
// any glyph reaches (an italic one past its advance). Leading and trailing blanks do not count.
// {inset, width}; a line with nothing drawn measures by its advances.
std::pair<float, float> GeometryOf(const Units& units, size_t begin, size_t end) {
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

int TextGenerator::Utf16Length(std::string_view text) { return Utf16Units(text); }

namespace {

// Room for `size` entries in a generator's kept list (cleared, so nothing moves): a text's first
// layout makes its room at once instead of doubling its way up to it; a text typed out a letter a
// frame lays out a little longer every time, and its room grows at least twofold, skipping the
// smallest steps.
template <typename T>
void ReserveGrowing(std::vector<T>& list, size_t size) {
    constexpr size_t kRegrownRoom = 64;
    const size_t room = list.capacity();
    if (size <= room) return;
    list.reserve(room == 0 ? size : std::max({size, room * 2, kRegrownRoom}));
}

}  // namespace

void TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
    out_ = nullptr;
    Layout(text, settings);
}

void TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings, VertexHelper& out,
                             const glm::vec3& offset) {
    out_ = &out;
    outOffset_ = offset;
    Layout(text, settings);
    out_ = nullptr;
}

void TextGenerator::Emit(const UIVertex (&quad)[4]) {
    ++quads_;
    if (out_ == nullptr) {
        vertices_.insert(vertices_.end(), std::begin(quad), std::end(quad));
        return;
    }
    UIVertex moved[4] = {quad[0], quad[1], quad[2], quad[3]};
    for (UIVertex& v : moved) v.position += outOffset_;
    out_->AddUIVertexQuad(moved);
}

void TextGenerator::Layout(std::string_view text, const TextGenerationSettings& s) {
    vertices_.clear();
    quads_ = 0;
    lines_.clear();
    width_ = height_ = 0.0f;
    const float scale = s.scaleFactor > 0.0f ? s.scaleFactor : 1.0f;
    Scratch& scratch = Scratch::Instance();
    Measure(text, s, scale, scratch);
    const Units& units = scratch.units;
    const std::vector<glm::vec4>& palette = scratch.palette;
    const glm::vec2 extents = s.generationExtents * scale;
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && extents.x > 0.0f;
    std::vector<Line>& lines = scratch.lines;
    BreakLines(units, wrap ? extents.x : 0.0f, lines);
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
    ReserveGrowing(lines_, lines.size());
    if (emitVertices_) {
        size_t codeUnits = 0;
        for (const Unit& u : units) codeUnits += u.count;
        if (out_ != nullptr) {
            out_->Reserve(4 * codeUnits, 6 * codeUnits);
        } else {
            ReserveGrowing(vertices_, 4 * codeUnits);
        }
    }
    const glm::vec2 rectMin = -s.pivot * extents;
    const float rectTop = rectMin.y + extents.y;
    float top = rectTop - (extents.y - total) * VerticalFactor(s.textAnchor);
    if (extents.y <= 0.0f) top = rectTop + total * VerticalFactor(s.textAnchor);
    float laidHeight = 0.0f;
    int codeUnit = 0;  // where the line starts in the text, in UTF-16 code units
    for (const Line& line : lines) {
        const float bottom = top - line.height;
        if (s.verticalOverflow == VerticalWrapMode::Truncate && extents.y > 0.0f && bottom < rectMin.y - 1e-3f &&
            !lines_.empty()) {
            break;  // this line and every later one fall outside the rectangle
        }
        lines_.push_back({codeUnit, line.height / scale, top / scale});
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
            UIVertex v;
            v.color = palette[u.color];
            if (emitVertices_) {
                UIVertex quad[4] = {v, v, v, v};
                const glm::vec3 corners[4] = {tl, tr, br, bl};
                for (size_t k = 0; k < 4; ++k) quad[k].position = (empty ? caret : corners[k]) / scale;
                Emit(quad);
            }
            x += u.advance;
            // The rest of a tag's characters sit at the caret after it.
            v.position = glm::vec3(x, caret.y, 0.0f) / scale;
            if (emitVertices_) {
                const UIVertex rest[4] = {v, v, v, v};
                for (uint32_t k = 1; k < u.count; ++k) Emit(rest);
            }
            codeUnit += static_cast<int>(u.count);
        }
        laidHeight += line.height;
        top = bottom;
    }
    width_ /= scale;
    height_ = laidHeight / scale;
    scratch.TrimAfterLongText();
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings s = settings;
    s.generationExtents = glm::vec2(0.0f);
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    emitVertices_ = false;  // a measure needs the lines, not the quads of every character
    Populate(text, s);
    emitVertices_ = true;
    return width_;
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings s = settings;
    s.generationExtents.y = 0.0f;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    emitVertices_ = false;
    Populate(text, s);
    emitVertices_ = true;
    return height_;
}

}  // namespace engine::ui
