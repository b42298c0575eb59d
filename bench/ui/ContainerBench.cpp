// The looping list's promise: scrolling one row a frame costs the same whatever the item count,
// refills one row's worth of items and keeps one page of item objects; beside it, filling a simple
// list of the same counts, which grows with the count (again and again in one list, and once in a
// new list each time, at three sizes: linear is the same time per item).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <algorithm>

#include "RatioReporter.h"
#include "support/UiFixture.h"
#include "engine/ui/ScrollRect.h"
#include "ui/UiFrameworkTypes.h"
#include "ui/containers/GNewListLoop.h"

namespace {

namespace ui = engine::ui;
using Dir = client::GNewGridBase::Direction;

// A 400 x 300 scroll view with a 4-column list of 100 x 100 cells on its content.
template <class L>
struct Bag {
  Bag() {
    client::RegisterUiFrameworkTypes();
    auto& view = scene.h.CreateObject("View", &scene.canvas->GetTransform());
    ui::EnsureRectTransform(view).SetSizeDelta({400, 300});
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    content = &scene.h.CreateObject("List", &view.GetTransform());
    scroll.SetContent(&ui::EnsureRectTransform(*content));
    ui::EnsureRectTransform(scene.h.CreateObject("Cell", &content->GetTransform())).SetSizeDelta({100, 100});
    content->SetActive(false);
    list = &content->AddComponent<L>();
    list->_Direction = Dir::Vertical;
    list->_Spacing = {0, 0};
    list->SetPageSize(4, 1);
    list->InitItemCallBack = [this](engine::SceneObject*, engine::SceneObject*, int) { ++fills; };
    content->SetActive(true);
  }
  uitest::UiScene scene;
  engine::SceneObject* content = nullptr;
  L* list = nullptr;
  long fills = 0;
};

void BM_LoopScrollOneRowAFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Bag<client::GNewListLoop> bag;
  bag.list->SetItemCount(count);
  const int rows = (count + 3) / 4;
  // Back and forth over the first rows, so every frame moves exactly one row at any count.
  const int span = std::min(rows - 4, 400);
  int row = 0;
  int step = 1;
  bag.fills = 0;
  for (auto _ : state) {
    if (row + step < 0 || row + step > span) step = -step;
    row += step;
    bag.list->ScrollToPosition(100.0f * static_cast<float>(row) + 100.0f);
    bag.list->UpdateContents();
  }
  state.counters["refills_per_frame"] = static_cast<double>(bag.fills) / static_cast<double>(state.iterations());
  state.counters["item_objects"] = static_cast<double>(bag.content->GetTransform().ChildCount() - 1);
  state.counters["page_size"] = bag.list->PageSize();
}

// Filling a simple list again with as many items as it has: the first fill, which makes the item
// objects, stays out of the time (it is the new-list case below); with it inside, a size that
// runs few iterations carried most of a fill in each.
void BM_ListSetItemCount(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Bag<client::GNewList> bag;
  bag.list->SetItemCount(count);
  for (auto _ : state) {
    bag.list->SetItemCount(count);
    benchmark::DoNotOptimize(bag.list->ViewItemCount());
  }
}

// Filling a new simple list: its item objects made and placed, one list per iteration (making
// the list and taking it down stay out of the time).
void BM_ListFillNew(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    {
      Bag<client::GNewList> bag;
      state.ResumeTiming();
      bag.list->SetItemCount(count);
      benchmark::DoNotOptimize(bag.list->ViewItemCount());
      state.PauseTiming();
      // Last first, so the take-down does not search the long child list for each item.
      engine::Transform& content = bag.content->GetTransform();
      for (size_t i = content.ChildCount(); i-- > 0;) engine::Object::DestroyImmediate(&content.GetChild(i)->GetSceneObject());
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_LoopScrollOneRowAFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListSetItemCount)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListFillNew)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void PrintRatios(const bench::RatioReporter& report) {
  const double small = report.Get("BM_LoopScrollOneRowAFrame/1000");
  bench::RatioReporter::PrintRatio("loop list frame, 10,000 / 1,000 items", report.Get("BM_LoopScrollOneRowAFrame/10000"), small);
  bench::RatioReporter::PrintRatio("loop list frame, 100,000 / 1,000 items (aim 1.2)", report.Get("BM_LoopScrollOneRowAFrame/100000"), small);
  bench::RatioReporter::PrintRatio("simple list refill, 10,000 / 1,000 items (linear: 10)", report.Get("BM_ListSetItemCount/10000"),
                                   report.Get("BM_ListSetItemCount/1000"));
  bench::RatioReporter::PrintRatio("simple list refill, 100,000 / 1,000 items (linear: 100)", report.Get("BM_ListSetItemCount/100000"),
                                   report.Get("BM_ListSetItemCount/1000"));
  // Per item: a linear fill keeps these near 1.
  const double fresh = report.PerItem("BM_ListFillNew/1000");
  bench::RatioReporter::PrintRatio("new list fill per item, 10,000 / 1,000 items (aim ~1)", report.PerItem("BM_ListFillNew/10000"), fresh);
  bench::RatioReporter::PrintRatio("new list fill per item, 100,000 / 1,000 items (aim ~1)", report.PerItem("BM_ListFillNew/100000"), fresh);
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios); }
