#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ComponentTypeRegistry.h"
#include "engine/FieldList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Most labels show a line or less, and a subtitle line is held to about 42 characters: a label
// has room for such a line from the start, so the first text it shows, or a line typed into it a
// letter a frame, needs none made in the frame that shows it.
constexpr size_t kTypicalLine = 48;
constexpr size_t kTypicalLines = 4;

}  // namespace

Text::Text() {
    RegisterType();
    text_.reserve(kTypicalLine);
    ReserveMesh(4 * kTypicalLine, 6 * kTypicalLine);
    generator_.ReserveLines(kTypicalLines);
    measure_.ReserveLines(kTypicalLines);
}

void Text::RegisterType() {
    static const bool registered = [] {
        MaskableGraphic::RegisterType();
        ComponentTypeRegistry::Instance().Register<Text, MaskableGraphic>("Text");
        return true;
    }();
    (void)registered;
}

void Text::DeclareFields(FieldList<Text>& fields) {
    fields.Add<std::string>("text", &Text::GetText, [](Text& t, const std::string& v) { t.SetText(v); })
        .Add<int>("fontSize", &Text::FontSize, &Text::SetFontSize)
        .Add<int>("fontStyle", [](const Text& t) { return static_cast<int>(t.fontStyle_); },
                  [](Text& t, const int& v) { t.SetFontStyle(static_cast<FontStyle>(std::clamp(v, 0, 3))); })
        .Add<float>("lineSpacing", &Text::LineSpacing, &Text::SetLineSpacing)
        .Add<bool>("supportRichText", &Text::SupportRichText, &Text::SetSupportRichText)
        .Add<int>("alignment", [](const Text& t) { return static_cast<int>(t.alignment_); },
                  [](Text& t, const int& v) { t.SetAlignment(static_cast<TextAnchor>(std::clamp(v, 0, 8))); })
        .Add<bool>("alignByGeometry", &Text::AlignByGeometry, &Text::SetAlignByGeometry)
        .Add<int>("horizontalOverflow", [](const Text& t) { return static_cast<int>(t.horizontalOverflow_); },
                  [](Text& t, const int& v) { t.SetHorizontalOverflow(static_cast<HorizontalWrapMode>(std::clamp(v, 0, 1))); })
        .Add<int>("verticalOverflow", [](const Text& t) { return static_cast<int>(t.verticalOverflow_); },
                  [](Text& t, const int& v) { t.SetVerticalOverflow(static_cast<VerticalWrapMode>(std::clamp(v, 0, 1))); });
}

void Text::Changed() {
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetText(std::string_view text) {
    // Compared before anything is copied: a label given the text it shows every frame costs
    // nothing, and a new text goes into the room the old one leaves.
    if (text == text_) return;
    text_.assign(text);
    ReserveMeshFor(text_);
    Changed();
}

void Text::ReserveMeshFor(std::string_view text) {
    // A text has no more UTF-16 code units than bytes: most texts are told to fit by their size.
    if (4 * text.size() <= LastMesh().vertices.capacity()) return;
    const auto units = static_cast<size_t>(TextGenerator::Utf16Length(text));
    ReserveMesh(4 * units, 6 * units);
}
void Text::SetFont(std::shared_ptr<const Font> font) {
    font_ = std::move(font);
    Changed();
}
void Text::SetFontSize(int size) {
    fontSize_ = std::max(0, size);
    Changed();
}
void Text::SetFontStyle(FontStyle style) {
    fontStyle_ = style;
    Changed();
}
void Text::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    Changed();
}
void Text::SetSupportRichText(bool on) {
    richText_ = on;
    Changed();
}
void Text::SetAlignment(TextAnchor anchor) {
    alignment_ = anchor;
    Changed();
}
void Text::SetAlignByGeometry(bool on) {
    alignByGeometry_ = on;
    Changed();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    horizontalOverflow_ = mode;
    Changed();
}
void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    verticalOverflow_ = mode;
    Changed();
}

float Text::PixelsPerUnit() const {
    const Canvas* canvas = GetCanvas();
    return canvas != nullptr ? canvas->RootCanvas()->ScaleFactor() : 1.0f;
}

TextGenerationSettings Text::GetGenerationSettings(const glm::vec2& extents) const {
    TextGenerationSettings s;
    s.font = font_;
    s.fontSize = fontSize_;
    s.fontStyle = fontStyle_;
    s.lineSpacing = lineSpacing_;
    s.richText = richText_;
    s.textAnchor = alignment_;
    s.alignByGeometry = alignByGeometry_;
    s.horizontalOverflow = horizontalOverflow_;
    s.verticalOverflow = verticalOverflow_;
    s.generationExtents = extents;
    const RectTransform* rect = GetRectTransform();
    s.pivot = rect != nullptr ? rect->Pivot() : glm::vec2(0.5f);
    s.color = Color();
    s.scaleFactor = PixelsPerUnit();
    return s;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const Rect r = GetPixelAdjustedRect();
    const TextGenerationSettings s = GetGenerationSettings(r.Size());
    // The generator lays out around the pivot; the rectangle may sit off it.
    const glm::vec3 offset(r.x + s.pivot.x * r.width, r.y + s.pivot.y * r.height, 0.0f);
    generator_.Populate(TextToGenerate(), s, vh, offset);
}

float Text::PreferredWidth() const {
    return measure_.GetPreferredWidth(TextToGenerate(), GetGenerationSettings({0.0f, 0.0f}));
}

float Text::PreferredHeight() const {
    const Rect r = GetPixelAdjustedRect();
    return measure_.GetPreferredHeight(TextToGenerate(), GetGenerationSettings({r.width, 0.0f}));
}

}  // namespace engine::ui
