// Finds the graphics of its canvas under a screen point: enabled raycast targets whose rectangle
// holds the point and that no filter refuses, reversed ones skipped, the topmost first.
#pragma once
#include <cstdint>
#include <vector>
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class Canvas;
class Graphic;
class RectTransform;

class GraphicRaycaster : public UIBehaviour {
public:
    GraphicRaycaster() { RegisterType(); }
    bool IgnoreReversedGraphics() const { return ignoreReversed_; }
    void SetIgnoreReversedGraphics(bool on) { ignoreReversed_ = on; }
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    Canvas* GetCanvas() const;
    const Camera* EventCamera() const;
    // Orders hits of different canvases: camera depth, sorting layer, order, then depth.
    int SortOrderPriority() const;
    int RenderOrderPriority() const;
    // The enabled raycasters of an engine, in the order they were enabled.
    static std::vector<GraphicRaycaster*> Enabled(const Engine& engine);
    static void Enabled(const Engine& engine, std::vector<GraphicRaycaster*>& found);
    static void DeclareFields(FieldList<GraphicRaycaster>& fields);
    static void RegisterType();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Target {
        Graphic* graphic;
        const RectTransform* rect;  // null when the graphic's object has a plain transform
        // On an overlay canvas: the kind of the kept screen box (in `boxes_` at the same place)
        // and the rectangle's shape version it was made at.
        RectTransformUtility::OverlayBox::Kind boxKind = RectTransformUtility::OverlayBox::Kind::Empty;
        bool boxKept = false;
        uint32_t boxVersion = 0;
    };
    // An overlay target's box on the screen, apart from the targets so that the test of every
    // target against the point reads one small array, as on most frames nothing has moved.
    struct ScreenBox {
        float minX, minY, maxX, maxY;
        bool Contains(const glm::vec2& p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
    };
    // The canvas's graphics in drawing order, gathered again only after the hierarchy changed:
    // every pointer event of every frame asks for them, and the hierarchy rarely changes between.
    std::vector<Target>& Targets() const;
    // The places in `Targets()` of the targets whose rectangle holds the point.
    void FindUnderPoint(const glm::vec2& point, const Camera* camera, std::vector<uint32_t>& under) const;
    // Makes the kept box of the target at `index` again when its rectangle has moved since.
    void RefreshBox(size_t index) const;

    bool ignoreReversed_ = true;
    mutable std::vector<Target> targets_;
    mutable uint64_t targetsVersion_ = ~uint64_t{0};
    mutable std::vector<ScreenBox> boxes_;
    mutable std::vector<uint32_t> under_;
    mutable std::vector<RaycastResult> hits_;
    // Every target's box is kept as of `boxesUiVersion_`; while no UI rectangle has moved since,
    // the cast tests the kept boxes without asking each rectangle.
    mutable bool boxesComplete_ = false;
    mutable uint64_t boxesUiVersion_ = 0;
};

}  // namespace engine::ui
