// A steady UI frame with a scroll view over a content of 50 rows, whose content is given its size
// again every frame (as a fitter or a list does), against the same frame of the same tree without
// the scroll view, both in this run: "ratio" is the scroll view's frame over the plain one. The
// scroll view measures its content's bounds every frame and the resize settles every row; a
// steady frame must allocate nothing ("allocs_per_frame"), and the run is an error when it does.
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "support/UiFixture.h"
#include "engine/ui/ScrollRect.h"

namespace {

namespace ui = engine::ui;

constexpr int kRows = 50;

struct View {
    explicit View(bool scrolled) {
        auto& view = scene.h.CreateObject("View", &scene.canvas->GetTransform());
        ui::EnsureRectTransform(view).SetSizeDelta({400, 300});
        auto& contentObject = scene.h.CreateObject("Content", &view.GetTransform());
        content = &ui::EnsureRectTransform(contentObject);
        content->SetSizeDelta({400, 40.0f * kRows});
        for (int i = 0; i < kRows; ++i) {
            auto& row = ui::EnsureRectTransform(scene.h.CreateObject("Row", &contentObject.GetTransform()));
            row.SetSizeDelta({380, 36});
            row.SetAnchoredPosition({0, -40.0f * static_cast<float>(i)});
        }
        if (scrolled) {
            scroll = &view.AddComponent<ui::ScrollRect>();
            scroll->SetContent(content);
        }
        scene.h.Step(3);
    }
    void Frame() {
        content->SetSizeDelta(content->SizeDelta());
        scene.h.Step();
    }
    uitest::UiScene scene;
    ui::RectTransform* content = nullptr;
    ui::ScrollRect* scroll = nullptr;
};

void BM_ScrollViewFrame(benchmark::State& state) {
    View plain(false);
    View scrolled(true);
    if (scrolled.scroll == nullptr || !scrolled.scroll->IsActiveAndEnabled()) {
        state.SkipWithError("the scroll view is not in play");
        return;
    }
    long long frames = 0;
    long long allocated = 0;
    bench::TimeSideBySide(
        state, 1.0, "plain", "scrolled", [&] { plain.Frame(); },
        [&] {
            const long long before = bench::Allocations();
            scrolled.Frame();
            allocated += bench::Allocations() - before;
            ++frames;
        });
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
    if (allocated != 0) state.SkipWithError("a steady frame of the scroll view allocated");
}

BENCHMARK(BM_ScrollViewFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
