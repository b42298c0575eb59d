// A picture on the UI: a sprite drawn whole (simple), as nine slices that keep their borders
// (sliced), repeated (tiled) or partly, cut along an axis or swept around a centre (filled). An
// override sprite, when set, is drawn in place of the sprite without forgetting it.
#pragma once
#include <memory>
#include "engine/bundles/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine::ui {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
// Origins by method: horizontal Left 0 / Right 1; vertical Bottom 0 / Top 1; radial 90
// BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; radial 180 Bottom 0, Left 1, Top 2,
// Right 3; radial 360 Bottom 0, Right 1, Top 2, Left 3.

class Image : public MaskableGraphic, public RaycastFilter, public LayoutElementSource {
public:
    Image() { RegisterType(); }

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    const std::shared_ptr<const Sprite>& OverrideSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }
    void SetOverrideSprite(std::shared_ptr<const Sprite> sprite);
    ImageType Type() const { return type_; }
    void SetType(ImageType type);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on);
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool on);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on);
    float PixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float m);
    // Sprite pixels per canvas unit.
    float PixelsPerUnit() const;
    // Pixels whose alpha is below the threshold do not take hits (0 takes every hit).
    float AlphaHitTestMinimumThreshold() const { return alphaHitThreshold_; }
    void SetAlphaHitTestMinimumThreshold(float t) { alphaHitThreshold_ = t; }
    // Sizes the rectangle to the sprite's pixels at the canvas's pixels per unit.
    void SetNativeSize();

    bool IsRaycastLocationValid(const glm::vec2& screenPoint, const Camera* eventCamera) const override;
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    bool HasCalculateSteps() const override { return false; }

    static void DeclareFields(FieldList<Image>& fields);
    static void RegisterType();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void GenerateSimple(VertexHelper& vh) const;
    void GenerateSliced(VertexHelper& vh) const;
    void GenerateTiled(VertexHelper& vh) const;
    void GenerateFilled(VertexHelper& vh) const;
    // The drawn rectangle: the sprite's padding trimmed, the aspect kept when asked.
    Rect DrawingRect() const;

    std::shared_ptr<const Sprite> sprite_;
    std::shared_ptr<const Sprite> overrideSprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool fillCenter_ = true;
    bool preserveAspect_ = false;
    float pixelsPerUnitMultiplier_ = 1.0f;
    float alphaHitThreshold_ = 0.0f;
};

// A texture drawn on the UI through a rectangle of its texture coordinates.
class RawImage : public MaskableGraphic {
public:
    RawImage() { RegisterType(); }
    const std::shared_ptr<const Texture2D>& Texture() const { return texture_; }
    void SetTexture(std::shared_ptr<const Texture2D> texture);
    // A video or a camera drawing into a render texture shows it here in place of a texture;
    // setting either one clears the other.
    RenderTexture* GetRenderTexture() const { return renderTexture_.Get(); }
    void SetRenderTexture(RenderTexture* texture);
    const Rect& UvRect() const { return uvRect_; }
    void SetUvRect(const Rect& rect);
    void SetNativeSize();
    static void DeclareFields(FieldList<RawImage>& fields);
    static void RegisterType();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<const Texture2D> texture_;
    RenderTextureRef renderTexture_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine::ui
