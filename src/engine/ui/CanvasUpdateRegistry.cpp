#include "engine/ui/CanvasUpdateRegistry.h"

#include <algorithm>

#include "engine/ObjectTable.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

CanvasUpdateRegistry::CanvasUpdateRegistry(Engine& engine) : engine_(engine) {
    token_ = engine_.AfterLateUpdate().Add([this] { PerformUpdate(); });
}

CanvasUpdateRegistry::~CanvasUpdateRegistry() { engine_.AfterLateUpdate().Remove(token_); }

void CanvasUpdateRegistry::MarkLayoutRoot(RectTransform& root) {
    const Handle<RectTransform> handle(&root);
    // A layout moving its own children marks them again; one rebuild per root and pass is enough.
    if (std::find(done_.begin(), done_.end(), handle) != done_.end()) return;
    if (std::find(layouts_.begin(), layouts_.end(), handle) == layouts_.end()) layouts_.push_back(handle);
}

void CanvasUpdateRegistry::MarkGraphic(Graphic& graphic) {
    // A fade marks every graphic under a panel each frame: a search of the list made that quadratic.
    if (graphic.markedForPass_ == pass_) return;
    graphic.markedForPass_ = pass_;
    graphics_.emplace_back(&graphic);
}

void CanvasUpdateRegistry::PerformUpdate() {
    if (updating_) return;
    updating_ = true;
    // A new object may be a layout root that a later frame shows first (a panel made inactive): the
    // room for its first layout is made now, in a frame that makes objects.
    if (const uint64_t made = ObjectTable::MadeCount(); made != madeSeen_) {
        madeSeen_ = made;
        LayoutRebuilder::MakeRoomForNewRoots(engine_);
    }
    // A layout pass can mark more roots (a fitter resizing a parent); they run in the same pass.
    for (size_t i = 0; i < layouts_.size(); ++i) {
        const Handle<RectTransform> handle = layouts_[i];
        done_.push_back(handle);
        if (RectTransform* root = handle.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
    }
    layouts_.clear();
    done_.clear();
    // A rebuild may mark graphics for the next pass: they go to the emptied list, not this one.
    rebuilding_.swap(graphics_);
    ++pass_;
    for (const auto& handle : rebuilding_) {
        if (Graphic* g = handle.Get()) g->Rebuild();
    }
    rebuilding_.clear();
    updating_ = false;
}

}  // namespace engine::ui
