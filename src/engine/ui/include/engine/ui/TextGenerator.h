// Lays text out from font metric tables: one quad of four vertices for every UTF-16 code unit of
// the text as given, rich-text tag characters included (they get zero-size quads at the caret,
// except a quad tag's first character, which reserves size x width), so an index into the text
// finds its vertices at four times that index. Wrapping breaks after spaces or before wide
// characters, and inside a word only when the word alone is too wide. Bold (the style, or <b>)
// widens advances by a tenth; italic (<i>) keeps them and leans each glyph's top edge right by a
// fifth of its height. Alignment measures a line by its advances, or, with align-by-geometry, by
// what is drawn: from the first visible glyph's left edge to the furthest right edge, an italic
// lean included.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include "engine/bundles/Font.h"
#include "engine/ui/VertexHelper.h"

namespace engine::ui {

enum class TextAnchor { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
    std::shared_ptr<const Font> font;  // null: the built-in widths
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool richText = true;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    bool alignByGeometry = false;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    glm::vec2 generationExtents{0.0f};  // 0 on an axis: no limit there
    glm::vec2 pivot{0.5f};
    glm::vec4 color{1.0f};
    float scaleFactor = 1.0f;
};

struct TextLineInfo {
    int startCharIdx = 0;
    float height = 0.0f;
    float topY = 0.0f;
};

class TextGenerator {
public:
    // Lays out `text` (UTF-8); vertices in the rectangle's local space (pivot at the origin).
    void Populate(std::string_view text, const TextGenerationSettings& settings);
    // The same layout, each quad moved by `offset` and added to `out` with its two triangles
    // (0, 1, 2) and (2, 3, 0); the generator keeps the lines but no vertices of its own. A label
    // builds its mesh this way: a copy of every vertex kept beside the mesh would double its room.
    void Populate(std::string_view text, const TextGenerationSettings& settings, VertexHelper& out, const glm::vec3& offset);
    // The vertices of the last layout made by the first form.
    const std::vector<UIVertex>& Vertices() const { return vertices_; }
    const std::vector<TextLineInfo>& Lines() const { return lines_; }
    // Room for this many lines before the first layout.
    void ReserveLines(size_t lines) { lines_.reserve(lines); }
    // Characters (UTF-16 code units) that got vertices.
    int CharacterCountVisible() const { return quads_; }
    float LaidOutWidth() const { return width_; }
    float LaidOutHeight() const { return height_; }

    float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

    // The advance of a code point in ems under the font (built-in widths when it has none).
    static float AdvanceEm(const Font* font, char32_t codePoint);
    // UTF-16 length of UTF-8 text.
    static int Utf16Length(std::string_view text);

private:
    void Layout(std::string_view text, const TextGenerationSettings& settings);
    // Each quad of the layout, to `out_` when a builder takes them, else to `vertices_`.
    void Emit(const UIVertex (&quad)[4]);

    std::vector<UIVertex> vertices_;
    VertexHelper* out_ = nullptr;
    glm::vec3 outOffset_{0.0f};
    int quads_ = 0;
    std::vector<TextLineInfo> lines_;
    float width_ = 0.0f;
    float height_ = 0.0f;
    // Off while measuring: the preferred sizes need the lines, and a long text's quads are large.
    bool emitVertices_ = true;
};

}  // namespace engine::ui
