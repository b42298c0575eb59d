// The base of everything the UI draws: a colour, a material, whether it takes pointer hits, and a
// mesh that the graphic fills into a vertex builder whenever it is marked dirty, passed through the
// object's mesh modifiers in component order. Headless, the last mesh is kept for whoever reads it.
// Cross-fades move the renderer's colour (not the graphic's own) over time, scaled or not.
#pragma once
#include <cstdint>
#include <memory>
#include <glm/vec4.hpp>
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/VertexHelper.h"

namespace engine {
class Material;
class Camera;
}

namespace engine::ui {

class CanvasUpdateRegistry;
class RectTransform;

class Graphic : public UIBehaviour {
public:
    bool TicksEachFrame() const override { return true; }

    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& color);
    const std::shared_ptr<const Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<const Material> material);
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // The colour the renderer multiplies in (cross-fades move it).
    const glm::vec4& CanvasRendererColor() const { return rendererColor_; }
    void SetCanvasRendererColor(const glm::vec4& color) { rendererColor_ = color; }
    void CrossFadeColor(const glm::vec4& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    void SetAllDirty();
    void SetVerticesDirty();
    void SetMaterialDirty();
    void SetLayoutDirty();
    bool VerticesDirty() const { return verticesDirty_; }
    bool MaterialDirty() const { return materialDirty_; }

    // Builds the mesh now when it is dirty (the end-of-frame pass does this for every graphic).
    void Rebuild();
    const UIMesh& LastMesh() const { return mesh_; }
    // The rectangle the mesh fills, in local space.
    Rect GetPixelAdjustedRect() const;
    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;

    // Whether a pointer at the screen point hits this graphic: inside its rectangle, and no
    // filter on it or above it (masks, groups, alpha thresholds) says no.
    virtual bool Raycast(const glm::vec2& screenPoint, const Camera* eventCamera) const;

    static void DeclareFields(FieldList<Graphic>& fields);
    static void RegisterType();

protected:
    virtual void OnPopulateMesh(VertexHelper& vh);
    // Room for the mesh before it is built, so that the first build of a graphic shown only later
    // does not make it then.
    void ReserveMesh(size_t vertexCount, size_t indexCount) { mesh_.Reserve(vertexCount, indexCount); }
    void OnEnable() override { SetAllDirty(); }
    void OnDisable() override { SetAllDirty(); }
    void Update() override;
    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }
    // Final: a group marks its graphics' meshes itself, as this does, without calling it.
    void OnCanvasGroupChanged() final { SetVerticesDirty(); }

private:
    friend class CanvasGroup;
    friend class CanvasUpdateRegistry;
    void UpdateGeometry();
    // The rebuild lists of the graphic's engine, found on the first mark: a fading group marks its
    // graphics every frame, and the way to them through the object is a memory load more each.
    // The lists live as long as the engine, past its objects.
    CanvasUpdateRegistry& Registry();
    // The flags, the lists and the pass together, beside the canvas-group flag of the base: a
    // group's notice to each of its graphics reads and writes these and nothing else of them.
    bool verticesDirty_ = true;
    bool materialDirty_ = true;
    // The registry's pass this graphic is already listed for, so marking it is constant time.
    // Right after the flags, so that the two a notice touches never fall in two lines.
    uint64_t markedForPass_ = 0;
    CanvasUpdateRegistry* registry_ = nullptr;
    glm::vec4 color_{1.0f};
    std::shared_ptr<const Material> material_;
    bool raycastTarget_ = true;
    glm::vec4 rendererColor_{1.0f};
    struct Fade {
        glm::vec4 from{1.0f};
        glm::vec4 to{1.0f};
        float duration = 0.0f;
        float elapsed = 0.0f;
        bool unscaled = false;
        bool active = false;
    } fade_;
    UIMesh mesh_;
};

// A graphic that masks may clip: with `maskable` off it ignores every mask above it.
class MaskableGraphic : public Graphic {
public:
    bool Maskable() const { return maskable_; }
    void SetMaskable(bool on) { maskable_ = on; }
    bool Raycast(const glm::vec2& screenPoint, const Camera* eventCamera) const override;
    static void DeclareFields(FieldList<MaskableGraphic>& fields);
    static void RegisterType();

private:
    bool maskable_ = true;
};

// A component that changes the mesh of the graphic on its object after the graphic built it.
class BaseMeshEffect : public UIBehaviour {
public:
    virtual void ModifyMesh(VertexHelper& vh) = 0;

protected:
    void OnEnable() override { DirtyGraphic(); }
    void OnDisable() override { DirtyGraphic(); }
    void DirtyGraphic();
};

// Copies the mesh beneath itself, offset and tinted.
class Shadow : public BaseMeshEffect {
public:
    Shadow() { RegisterType(); }
    const glm::vec4& EffectColor() const { return effectColor_; }
    void SetEffectColor(const glm::vec4& c) { effectColor_ = c; DirtyGraphic(); }
    const glm::vec2& EffectDistance() const { return effectDistance_; }
    void SetEffectDistance(const glm::vec2& d) { effectDistance_ = d; DirtyGraphic(); }
    bool UseGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool on) { useGraphicAlpha_ = on; DirtyGraphic(); }
    void ModifyMesh(VertexHelper& vh) override;
    static void DeclareFields(FieldList<Shadow>& fields);
    static void RegisterType();

protected:
    // Appends to `out` a copy of `in` moved by `offset` in the effect colour.
    void AppendShadow(const std::vector<UIVertex>& in, std::vector<UIVertex>& out, const glm::vec2& offset) const;

private:
    glm::vec4 effectColor_{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance_{1.0f, -1.0f};
    bool useGraphicAlpha_ = true;
};

// Four shadows, one toward each diagonal, drawing an edge around the mesh.
class Outline : public Shadow {
public:
    Outline() { RegisterType(); }
    void ModifyMesh(VertexHelper& vh) override;
    static void RegisterType();
};

}  // namespace engine::ui
