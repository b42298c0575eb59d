// The root of a drawn UI tree. A root canvas in an overlay mode takes the screen's rectangle (at
// its scale factor); in camera mode it stands on a plane in front of its UI camera, filling the
// view; in world mode it is an ordinary rectangle in the scene. Nested canvases draw with their
// root's sorting unless they override it, and an override only takes while the canvas is active.
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include "engine/Handle.h"
#include "engine/SmallList.h"
#include "engine/physics/Camera.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class CanvasUpdateRegistry;
class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public UIBehaviour {
public:
    Canvas() { RegisterType(); }
    ~Canvas() override;
    // A root canvas follows the screen's size every frame.
    bool TicksEachFrame() const override { return true; }

    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    Camera* WorldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* camera);
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance);

    int SortingLayerID() const;
    void SetSortingLayerID(int id) { sortingLayerId_ = id; }
    int SortingOrder() const;
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Reads back false on a nested canvas that is not active: the override is only kept once
    // the canvas is part of the drawn tree.
    bool OverrideSorting() const;
    void SetOverrideSorting(bool override);

    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float ppu) { referencePixelsPerUnit_ = ppu; }
    bool PixelPerfect() const { return pixelPerfect_; }
    void SetPixelPerfect(bool on) { pixelPerfect_ = on; }

    bool IsRootCanvas() const;
    // The outermost active canvas above (or this one).
    Canvas* RootCanvas() const;
    // The camera that sees this canvas's tree: null for overlay (screen pixels are world units).
    Camera* EventCamera() const;
    // The layer's place in drawing order, for comparing canvases.
    int SortingLayerValue() const { return sortingLayerValueOf(SortingLayerID()); }
    // How deep below the root canvas this canvas sits (for ordering hits of equal sorting).
    int RenderOrder() const;

    // Puts a root canvas's rectangle where its mode says (screen size, scale, camera plane); a
    // canvas nested again takes back the rectangle it had before it stood as a root.
    void Refresh();
    // Whether some canvas whose object has a parent holds a rectangle to take back: only then
    // does a move in the hierarchy need to look for canvases below the moved object. A root canvas
    // at the top of its hierarchy (the UI root) holds one for good and is never below a move.
    static bool AnyHoldsAuthoredRectBelowAParent() { return heldRects_ > 0; }
    // Called by the canvas's rectangle as a move begins, while it still reads as placed under its
    // old parent: a canvas that the move makes a root holds this rectangle, not the one the move
    // leaves.
    void NoteRectBeforeMove(const RectTransform& rect);

    static void DeclareFields(FieldList<Canvas>& fields);
    static void RegisterType();

protected:
    void OnEnable() override { Refresh(); }
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }
    void OnTransformParentChanged() override {
        Refresh();
        rectBeforeMove_.reset();
    }

private:
    // A nested canvas stands as a root while its panel is made on its own, before the scripts
    // place it under the UI root; its authored rectangle waits here meanwhile.
    struct AuthoredRect {
        glm::vec2 anchorMin, anchorMax, sizeDelta;
        glm::vec3 anchoredPosition, scale;
        glm::quat rotation;
    };
    static AuthoredRect AuthoredRectOf(const RectTransform& rect);
    void HoldAuthoredRect(const RectTransform& rect);
    void GiveBackAuthoredRect();
    // Keeps heldRects_ counting this canvas while it holds a rectangle and its object has a parent.
    void Recount();
    static inline int heldRects_ = 0;
    bool counted_ = false;
    std::optional<AuthoredRect> authoredRect_;
    // The rectangle as it stood when the move under way began; dropped once the move is heard.
    std::optional<AuthoredRect> rectBeforeMove_;

    static int sortingLayerValueOf(int id);
    // The canvas above this one and the outermost one, as found at a hierarchy version: every
    // pointer event asks for both (through the sorting and the camera), and which canvases hold
    // this one changes only with that version.
    void FindPlace() const;
    const Canvas* ParentCanvas() const;
    mutable const Canvas* parentCanvas_ = nullptr;
    mutable Canvas* rootCanvas_ = nullptr;
    mutable uint64_t placeVersion_ = ~uint64_t{0};
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    int sortingLayerId_ = 0;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
    bool pixelPerfect_ = false;
};

// Sets its canvas's scale factor from the screen: a constant factor, or a factor that makes a
// reference resolution fit the screen by width, height or a blend of both.
enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public UIBehaviour {
public:
    CanvasScaler() { RegisterType(); }
    bool TicksEachFrame() const override { return true; }

    ScaleMode UiScaleMode() const { return scaleMode_; }
    void SetUiScaleMode(ScaleMode mode) { scaleMode_ = mode; Handle(); }
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor) { scaleFactor_ = factor; Handle(); }
    const glm::vec2& ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const glm::vec2& resolution) { referenceResolution_ = resolution; Handle(); }
    ScreenMatchMode MatchMode() const { return matchMode_; }
    void SetMatchMode(ScreenMatchMode mode) { matchMode_ = mode; Handle(); }
    // 0 matches the width, 1 the height.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match) { match_ = match; Handle(); }
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float ppu) { referencePixelsPerUnit_ = ppu; Handle(); }
    // For world canvases: how many pixels of dynamically made textures (texts) per unit.
    float DynamicPixelsPerUnit() const { return dynamicPixelsPerUnit_; }
    void SetDynamicPixelsPerUnit(float ppu) { dynamicPixelsPerUnit_ = ppu; Handle(); }

    // The factor for a screen of this size.
    float FactorFor(const glm::vec2& screen) const;
    // Applies the factor for the current screen to the canvas.
    void Handle();

    static void DeclareFields(FieldList<CanvasScaler>& fields);
    static void RegisterType();

protected:
    void OnEnable() override { Handle(); }
    void Update() override { Handle(); }

private:
    ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    glm::vec2 referenceResolution_{800.0f, 600.0f};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
    float referencePixelsPerUnit_ = 100.0f;
    float dynamicPixelsPerUnit_ = 1.0f;
};

// Fades, locks or makes click-through a whole subtree at once. Groups multiply their alpha and
// combine their switches up the tree until one that ignores its parents.
class CanvasGroup : public UIBehaviour {
public:
    CanvasGroup() { RegisterType(); }
    float Alpha() const { return alpha_; }
    // Inline: a fading group is set every frame.
    void SetAlpha(float alpha) {
        alpha_ = std::clamp(alpha, 0.0f, 1.0f);
        Changed();
    }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on);
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on);

    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the enabled groups on `object` and above make of it.
    static Effect Of(const SceneObject& object);

    static void DeclareFields(FieldList<CanvasGroup>& fields);
    static void RegisterType();

protected:
    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }

private:
    // The notice of a change, for the list as it stands; gathered again first when the hierarchy
    // has moved. Kept free of calls on the way through a list of graphics already listed for the
    // coming rebuild, which is what a fading group is for all but its first notice of a frame.
    void Changed();
    [[gnu::noinline]] void GatherAndNotice();
    [[gnu::noinline]] void NoticeRest(bool unlisted);
    // The behaviours below the group that its change notice reaches, in walk order, kept while
    // the hierarchy is unchanged: a fading group notices every frame. A graphic is kept as one
    // (its notice only marks its mesh and cannot be overridden), so the group marks it itself,
    // against the rebuild lists it holds here, without a virtual call and the graphic's own way
    // to those lists: most listeners of a fading group are graphics.
    struct Listener {
        UIBehaviour* behaviour = nullptr;
        Graphic* graphic = nullptr;
    };
    // Room inside for the few a group usually has (a fading panel's own image and one or two
    // more), so the notice finds them without a load of the heap first.
    SmallList<Listener, 2> listeners_;
    // How many at the head of the list are graphics, counted at gathering.
    size_t graphicHead_ = 0;
    CanvasUpdateRegistry* registry_ = nullptr;
    uint64_t listenersVersion_ = ~uint64_t{0};
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// A component that can veto a hit at a screen point on its object or its subtree (masks, groups,
// images with an alpha threshold).
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const glm::vec2& screenPoint, const Camera* eventCamera) const = 0;
};

// Clips its subtree to its own rectangle: hits outside it do not reach the children.
class RectMask2D : public UIBehaviour, public RaycastFilter {
public:
    RectMask2D() { RegisterType(); }
    bool IsRaycastLocationValid(const glm::vec2& screenPoint, const Camera* eventCamera) const override;
    static void RegisterType();
};

// The object's rectangle transform, put in place of a plain transform when it has none.
RectTransform& EnsureRectTransform(SceneObject& object);

}  // namespace engine::ui
