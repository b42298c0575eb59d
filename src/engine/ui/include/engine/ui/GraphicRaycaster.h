// Finds the graphics of its canvas under a screen point: enabled raycast targets whose rectangle
// holds the point and that no filter refuses, reversed ones skipped, the topmost first.
#pragma once
#include <cstdint>
#include <vector>
#include "engine/ui/EventData.h"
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
    static void DeclareFields(FieldList<GraphicRaycaster>& fields);
    static void RegisterType();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Target {
        Graphic* graphic;
        const RectTransform* rect;  // null when the graphic's object has a plain transform
    };
    // The canvas's graphics in drawing order, gathered again only after the hierarchy changed:
    // every pointer event of every frame asks for them, and the hierarchy rarely changes between.
    const std::vector<Target>& Targets() const;

    bool ignoreReversed_ = true;
    mutable std::vector<Target> targets_;
    mutable uint64_t targetsVersion_ = ~uint64_t{0};
    mutable std::vector<RaycastResult> hits_;
};

}  // namespace engine::ui
