// A text on the UI, laid out by the text generator inside its rectangle. Its mesh has four
// vertices for every UTF-16 code unit of the text, tags included, which widgets that decorate
// texts (emoji, links) index into.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include "engine/bundles/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/TextGenerator.h"

namespace engine::ui {

class Text : public MaskableGraphic, public LayoutElementSource {
public:
    Text();

    const std::string& GetText() const { return text_; }
    virtual void SetText(std::string_view text);
    const std::shared_ptr<const Font>& GetFont() const { return font_; }
    void SetFont(std::shared_ptr<const Font> font);
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    FontStyle GetFontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    bool SupportRichText() const { return richText_; }
    void SetSupportRichText(bool on);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor);
    bool AlignByGeometry() const { return alignByGeometry_; }
    void SetAlignByGeometry(bool on);
    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    // Pixels of text per canvas unit: the canvas's scale factor.
    float PixelsPerUnit() const;

    TextGenerationSettings GetGenerationSettings(const glm::vec2& extents) const;
    // The last layout (lines, vertex count); its vertices went straight into the mesh.
    const TextGenerator& CachedTextGenerator() const { return generator_; }

    float PreferredWidth() const override;
    float PreferredHeight() const override;
    bool HasCalculateSteps() const override { return false; }

    static void DeclareFields(FieldList<Text>& fields);
    static void RegisterType();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    // The text handed to the generator (widgets that translate markup change it).
    virtual const std::string& TextToGenerate() const { return text_; }
    void Changed();

private:
    // Room in the mesh for every code unit of the text, made when the text is set.
    void ReserveMeshFor(std::string_view text);

    std::string text_;
    std::shared_ptr<const Font> font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    float lineSpacing_ = 1.0f;
    bool richText_ = true;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool alignByGeometry_ = false;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    TextGenerator generator_;
    mutable TextGenerator measure_;
};

}  // namespace engine::ui
