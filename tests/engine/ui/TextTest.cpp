#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "support/FrameHarness.h"

using namespace engine::ui;

namespace {

TextGenerationSettings Settings(int size, glm::vec2 extents, glm::vec2 pivot = {0, 1}) {
    TextGenerationSettings s;
    s.fontSize = size;
    s.generationExtents = extents;
    s.pivot = pivot;
    return s;
}

std::vector<int> LineStarts(const TextGenerator& g) {
    std::vector<int> starts;
    for (const auto& line : g.Lines()) starts.push_back(line.startCharIdx);
    return starts;
}

}  // namespace

TEST(Text, RichTextTagsGetZeroSizeQuadsAtTheCaret) {
    support::FrameHarness h;
    auto& canvas = h.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& object = h.CreateObject("Label", &canvas.GetTransform());
    EnsureRectTransform(object).SetSizeDelta({200, 50});
    auto& text = object.AddComponent<Text>();
    text.SetText("a<color=red>b</color>");
    text.Rebuild();
    const auto& v = text.LastMesh().vertices;
    ASSERT_EQ(v.size(), 4u * 21u);
    EXPECT_EQ(text.LastMesh().indices.size(), 6u * 21u);
    EXPECT_FLOAT_EQ(v[1].position.x - v[0].position.x, 7.0f);  // 0.5 em at 14 px
    for (int c = 1; c < 21; ++c) {
        if (c == 12) continue;  // the "b"
        SCOPED_TRACE(c);
        for (int k = 1; k < 4; ++k) EXPECT_EQ(v[4 * c + k].position, v[4 * c].position);
        EXPECT_FLOAT_EQ(v[4 * c].position.x, c <= 12 ? v[0].position.x + 7.0f : v[0].position.x + 14.0f);
    }
    EXPECT_FLOAT_EQ(v[48].position.x - v[0].position.x, 7.0f);
    EXPECT_EQ(v[48].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(v[0].color, glm::vec4(1));

    text.SetSupportRichText(false);
    text.Rebuild();
    EXPECT_FLOAT_EQ(text.LastMesh().vertices[4 * 12 + 1].position.x - text.LastMesh().vertices[0].position.x,
                    12.0f * 7.0f + 7.0f);
}

TEST(Text, WrapsAfterSpacesBeforeWideCharactersAndInsideLongWords) {
    struct Case {
        const char* text;
        float width;
        std::vector<int> starts;
    };
    const Case cases[] = {
        {"hello world", 40, {0, 6}},
        {"hello world", 60, {0}},
        {"abcdefghij", 20, {0, 4, 8}},
        {"\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97", 25, {0, 2}},  // three wide characters
        {"ab\ncd", 0, {0, 3}},
    };
    TextGenerator g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g.Populate(c.text, Settings(10, {c.width, 0}));
        EXPECT_EQ(LineStarts(g), c.starts);
    }
}

TEST(Text, PreferredSizesComeFromTheMetricTable) {
    TextGenerator g;
    const auto s = Settings(10, {0, 0});
    EXPECT_FLOAT_EQ(g.GetPreferredWidth("abc", s), 15.0f);
    EXPECT_FLOAT_EQ(g.GetPreferredWidth("abc\xe4\xb8\xad", s), 25.0f);      // plus one wide
    EXPECT_FLOAT_EQ(g.GetPreferredWidth("\xc3\xa9", s), 6.0f);              // é: 0.6 em
    EXPECT_FLOAT_EQ(g.GetPreferredWidth("<i>ab</i>", s), 10.0f);            // tags take no room
    EXPECT_FLOAT_EQ(g.GetPreferredWidth("<quad size=20 width=1.5 />", s), 30.0f);
    EXPECT_FLOAT_EQ(g.GetPreferredHeight("hello world", Settings(10, {40, 0})), 24.0f);
    EXPECT_FLOAT_EQ(g.GetPreferredHeight("hello world", Settings(10, {100, 0})), 12.0f);

    auto font = std::make_shared<engine::Font>("Mono", std::vector<engine::FontRange>{{U'a', U'z', 1.0f}}, 2.0f);
    auto withFont = s;
    withFont.font = font;
    EXPECT_FLOAT_EQ(g.GetPreferredWidth("ab!", withFont), 25.0f);  // '!' falls back to 0.5 em
    EXPECT_FLOAT_EQ(g.GetPreferredHeight("ab", withFont), 20.0f);
}

TEST(Text, CountsUtf16CodeUnits) {
    TextGenerator g;
    const char* emojiThenA = "\xf0\x9f\x98\x80" "a";  // one character outside the BMP, then "a"
    EXPECT_EQ(TextGenerator::Utf16Length(emojiThenA), 3);
    g.Populate(emojiThenA, Settings(10, {0, 0}));
    ASSERT_EQ(g.Vertices().size(), 12u);
    EXPECT_EQ(g.Vertices()[4].position, g.Vertices()[7].position);  // the trail half takes no room
    EXPECT_FLOAT_EQ(g.Vertices()[8].position.x - g.Vertices()[0].position.x, 10.0f);  // emoji are wide
}

// A tag stands for every code unit of its text, whatever characters it holds: four vertices
// each, the first of a quad reserving its room and the rest at the caret after it, and the lines
// start where their text starts.
TEST(Text, TagsOfAnyCharactersKeepFourVerticesPerCodeUnit) {
    TextGenerator g;
    const std::string text = "<color=#ff0000>\xc3\xa9</color>\n<quad name=\xf0\x9f\x98\x80 size=10 width=1 />x\nb";
    g.Populate(text, Settings(10, {0, 0}));
    const auto& v = g.Vertices();
    ASSERT_EQ(v.size(), 4u * static_cast<size_t>(TextGenerator::Utf16Length(text)));
    EXPECT_EQ(LineStarts(g), (std::vector<int>{0, 25, 59}));
    EXPECT_EQ(v[4 * 15].color, glm::vec4(1, 0, 0, 1));  // the accented letter inside the colour
    EXPECT_EQ(v[4 * 16].color, glm::vec4(1));          // the closing tag is outside it
    const size_t quad = 4 * 25;
    EXPECT_FLOAT_EQ(v[quad + 1].position.x - v[quad].position.x, 10.0f);
    for (size_t c = 26; c <= 56; ++c) {
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(v[4 * c + k].position, v[4 * 26].position) << c;
    }
    EXPECT_FLOAT_EQ(v[4 * 26].position.x, v[quad].position.x + 10.0f);
    EXPECT_FLOAT_EQ(v[4 * 57].position.x, v[4 * 26].position.x);  // the "x" after the quad
}

TEST(Text, AlignsAndTruncatesInsideTheRectangle) {
    TextGenerator g;
    auto s = Settings(10, {100, 24}, {0, 0});
    s.textAnchor = TextAnchor::MiddleCenter;
    g.Populate("ab", s);
    // 10 wide, 12 tall, centred in 100 x 24.
    EXPECT_FLOAT_EQ(g.Vertices()[0].position.x, 45.0f);
    EXPECT_FLOAT_EQ(g.Lines()[0].topY, 18.0f);
    s.textAnchor = TextAnchor::LowerRight;
    g.Populate("ab", s);
    EXPECT_FLOAT_EQ(g.Vertices()[0].position.x, 90.0f);
    EXPECT_FLOAT_EQ(g.Lines()[0].topY, 12.0f);

    s.textAnchor = TextAnchor::UpperLeft;
    g.Populate("a\nb\nc", s);
    EXPECT_EQ(g.Lines().size(), 2u);            // the third line falls below the rectangle
    EXPECT_EQ(g.CharacterCountVisible(), 4);    // "a\n" and "b\n"
    s.verticalOverflow = VerticalWrapMode::Overflow;
    g.Populate("a\nb\nc", s);
    EXPECT_EQ(g.CharacterCountVisible(), 5);
}

TEST(Text, BoldWidensAdvancesAndNestedTagsCloseOneAtATime) {
    struct Case {
        const char* text;
        FontStyle style;
        float width;
    };
    const Case cases[] = {
        {"ab", FontStyle::Normal, 10.0f},
        {"ab", FontStyle::Bold, 11.0f},
        {"ab", FontStyle::Italic, 10.0f},  // italic leans, it does not widen
        {"ab", FontStyle::BoldAndItalic, 11.0f},
        {"<b>a</b>b", FontStyle::Normal, 10.5f},
        {"<b><b>a</b>b</b>c", FontStyle::Normal, 16.0f},
        {"a</b>b", FontStyle::Bold, 11.0f},  // a stray closing tag does not undo the widget's style
        {"<b>a<quad size=10 /></b>", FontStyle::Normal, 15.5f},  // a quad keeps the room it asks
    };
    TextGenerator g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto s = Settings(10, {0, 0});
        s.fontStyle = c.style;
        EXPECT_FLOAT_EQ(g.GetPreferredWidth(c.text, s), c.width);
    }
}

TEST(Text, ItalicLeansAndAlignByGeometryMeasuresWhatIsDrawn) {
    TextGenerator g;
    auto s = Settings(10, {0, 0});
    g.Populate("a<i>b</i>", s);
    const auto& v = g.Vertices();
    EXPECT_FLOAT_EQ(v[0].position.x, v[3].position.x) << "upright";
    // The italic "b": top edge two pixels right of the bottom one, same advance.
    EXPECT_FLOAT_EQ(v[16].position.x - v[19].position.x, 2.0f);
    EXPECT_FLOAT_EQ(v[17].position.x - v[16].position.x, 5.0f);

    struct Case {
        const char* text;
        TextAnchor anchor;
        bool byGeometry;
        int glyph;      // the character whose quad is checked
        int vertex;     // its vertex: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left
        float x;
    };
    const Case cases[] = {
        // Leading blanks: centred by advances the word sits right of centre, by geometry on it.
        {"  ab", TextAnchor::UpperCenter, false, 2, 3, 50.0f},
        {"  ab", TextAnchor::UpperCenter, true, 2, 3, 45.0f},
        // An italic last glyph overhangs the right edge unless the lean is measured.
        {"<i>ab</i>", TextAnchor::UpperRight, false, 4, 1, 102.0f},
        {"<i>ab</i>", TextAnchor::UpperRight, true, 4, 1, 100.0f},
        {"<i>ab</i>", TextAnchor::UpperLeft, true, 3, 3, 0.0f},
        // Nothing drawn: the line measures by its advances either way.
        {"  ", TextAnchor::UpperRight, true, 0, 0, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.byGeometry ? " by geometry" : " by advances"));
        auto boxed = Settings(10, {100, 20});
        boxed.textAnchor = c.anchor;
        boxed.alignByGeometry = c.byGeometry;
        g.Populate(c.text, boxed);
        ASSERT_GT(g.Vertices().size(), static_cast<size_t>(4 * c.glyph + c.vertex));
        EXPECT_FLOAT_EQ(g.Vertices()[static_cast<size_t>(4 * c.glyph + c.vertex)].position.x, c.x);
    }
}

// One layout works in what the one before left: a text far longer than a label's, full of styles
// left open, must leave nothing behind that changes the next layout.
TEST(Text, ALayoutCarriesNothingIntoTheNext) {
    const std::string label = "a<color=#00ff00ff>b</color><size=20>c</size> <quad name=emoji_12 size=10 width=2>d<i>e</i>";
    const TextGenerationSettings boxed = Settings(14, {200, 50});
    TextGenerator g;
    g.Populate(label, boxed);
    const std::vector<UIVertex> first = g.Vertices();
    const std::vector<int> firstStarts = LineStarts(g);
    ASSERT_EQ(g.CharacterCountVisible(), TextGenerator::Utf16Length(label));

    std::string chat;
    while (TextGenerator::Utf16Length(chat) < 40000) chat += "<b><i><color=red><size=30>word \xe4\xb8\xad <quad size=12>";
    TextGenerationSettings open = Settings(14, {300, 0});
    open.verticalOverflow = VerticalWrapMode::Overflow;
    g.Populate(chat, open);
    EXPECT_EQ(g.CharacterCountVisible(), TextGenerator::Utf16Length(chat));
    EXPECT_GT(g.Lines().size(), 100u);

    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        g.Populate(label, boxed);
        EXPECT_EQ(g.Vertices(), first);
        EXPECT_EQ(LineStarts(g), firstStarts);
    }
}

// A text typed out a letter at a time keeps its mesh in place for most letters (it would otherwise
// move it every frame), the mesh always being the one a fresh label builds for the same text; and a
// mesh far smaller than the one before gives the room back.
TEST(Text, ATypedTextMovesItsMeshRarelyAndAShrunkOneGivesItsRoomBack) {
    support::FrameHarness h;
    auto& canvas = h.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    const auto makeLabel = [&](const char* name) -> Text& {
        auto& object = h.CreateObject(name, &canvas.GetTransform());
        EnsureRectTransform(object).SetSizeDelta({300, 100});
        auto& text = object.AddComponent<Text>();
        text.SetVerticalOverflow(VerticalWrapMode::Overflow);
        return text;
    };
    Text& typed = makeLabel("Typed");
    Text& fresh = makeLabel("Fresh");
    std::string whole;
    while (whole.size() < 300) whole += "one letter a frame ";
    whole.resize(300);
    int moves = 0;
    const UIVertex* last = nullptr;
    for (size_t letters = 1; letters <= whole.size(); ++letters) {
        typed.SetText(std::string_view(whole).substr(0, letters));
        typed.Rebuild();
        if (typed.LastMesh().vertices.data() != last) ++moves;
        last = typed.LastMesh().vertices.data();
        if (letters % 37 == 0 || letters == whole.size()) {
            SCOPED_TRACE(letters);
            fresh.SetText(typed.GetText());
            fresh.Rebuild();
            EXPECT_EQ(typed.LastMesh().vertices, fresh.LastMesh().vertices);
            EXPECT_EQ(typed.LastMesh().indices, fresh.LastMesh().indices);
        }
    }
    EXPECT_LE(moves, 12);  // 4 to 1,200 vertices, doubling

    std::string chat;
    while (chat.size() < 4000) chat += "a long line of chat ";
    typed.SetText(chat);
    typed.Rebuild();
    ASSERT_EQ(typed.LastMesh().vertices.size(), 4 * chat.size());
    typed.SetText("ok");
    typed.Rebuild();
    EXPECT_EQ(typed.LastMesh().vertices.size(), 8u);
    EXPECT_LT(typed.LastMesh().vertices.capacity(), 1000u);
    EXPECT_LT(typed.LastMesh().indices.capacity(), 1000u);
}
