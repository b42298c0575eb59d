// The per-engine lists of UI work left for the end of the frame: layout roots marked dirty and
// graphics whose mesh must be rebuilt. The after-late-update pass runs layout first (sizes move
// meshes), then the meshes, each entry once however often it was marked.
#pragma once
#include <functional>
#include <vector>
#include "engine/Engine.h"
#include "engine/Handle.h"

namespace engine::ui {

class Graphic;
class RectTransform;

class CanvasUpdateRegistry final : public EngineExtension {
public:
    explicit CanvasUpdateRegistry(Engine& engine);
    ~CanvasUpdateRegistry() override;
    static CanvasUpdateRegistry& Of(Engine& engine) { return engine.Extension<CanvasUpdateRegistry>(); }

    void MarkLayoutRoot(RectTransform& root);
    void MarkGraphic(Graphic& graphic);
    // The mark of the graphics listed for the coming pass; a graphic holding it needs no call.
    uint64_t Pass() const { return pass_; }
    // Runs both lists now (also what the frame pass does).
    void PerformUpdate();
    size_t PendingLayouts() const { return layouts_.size(); }
    size_t PendingGraphics() const { return graphics_.size(); }

private:
    Engine& engine_;
    Event<>::Token token_ = 0;
    std::vector<Handle<RectTransform>> layouts_;
    std::vector<Handle<RectTransform>> done_;
    std::vector<Handle<Graphic>> graphics_;
    // The list a pass is rebuilding, kept with its room: the two trade places each pass, so a
    // frame that marks as many graphics as the last allocates nothing.
    std::vector<Handle<Graphic>> rebuilding_;
    // Bumped whenever `graphics_` is handed to a pass; a graphic marked with the current value is
    // already listed. Starts above the graphics' 0.
    uint64_t pass_ = 1;
    // The objects made by the last pass, so a pass knows whether the frame made any.
    uint64_t madeSeen_ = 0;
    bool updating_ = false;
};

}  // namespace engine::ui
