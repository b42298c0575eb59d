// A panel of 1,000, 10,000 and 100,000 sibling widgets (each with the UI layer's rectangle
// transform) made from its template and destroyed again, against the same panel of plain
// transforms in the same iteration: the baseline makes and destroys as many objects, named alike,
// under one parent. The ratios that end the report are the widget panel against the plain one at
// each size, and the cost per sibling of the largest panel against the smallest, which stays
// flat when every step of making and destroying is linear in the sibling count.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>

#include "RatioReporter.h"
#include "engine/ObjectTemplate.h"
#include "engine/ui/UiTypes.h"
#include "support/FrameHarness.h"

namespace {

engine::ObjectTemplate PanelOf(int siblings, const char* transformType) {
  std::string json = R"({"name": "Panel_Big", "transform": {"type": ")" + std::string(transformType) + R"("}, "children": [)";
  for (int i = 0; i < siblings; ++i) {
    if (i > 0) json += ',';
    json += R"({"name": "Cell_)" + std::to_string(i) + R"(", "transform": {"type": ")" + transformType + R"("}})";
  }
  json += "]}";
  std::string error;
  std::optional<engine::ObjectTemplate> panel = engine::ObjectTemplate::Parse(json, error);
  if (!panel) std::abort();
  return std::move(*panel);
}

void BM_PanelOfSiblings(benchmark::State& state) {
  engine::ui::RegisterUiTypes();
  const int siblings = static_cast<int>(state.range(0));
  const engine::ObjectTemplate plain = PanelOf(siblings, "Transform");
  const engine::ObjectTemplate widgets = PanelOf(siblings, "RectTransform");
  support::FrameHarness h;
  using Clock = std::chrono::steady_clock;
  Clock::duration plainTime{}, widgetTime{};
  const auto makeAndDestroy = [&](const engine::ObjectTemplate& panel) {
    const auto start = Clock::now();
    engine::SceneObject& made = panel.Instantiate(h.Engine(), nullptr, false);
    benchmark::DoNotOptimize(made.GetTransform().ChildCount());
    engine::Object::DestroyImmediate(&made);
    return Clock::now() - start;
  };
  for (auto _ : state) {
    plainTime += makeAndDestroy(plain);
    widgetTime += makeAndDestroy(widgets);
    state.PauseTiming();
    h.Step();  // the destroyed objects' memory goes at the end of a frame
    state.ResumeTiming();
  }
  const double perSibling = static_cast<double>(state.iterations()) * siblings;
  state.counters["plain_ns"] = std::chrono::duration<double, std::nano>(plainTime).count() / perSibling;
  state.counters["widget_ns"] = std::chrono::duration<double, std::nano>(widgetTime).count() / perSibling;
}

BENCHMARK(BM_PanelOfSiblings)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void PrintRatios(const bench::RatioReporter& report) {
  bench::RatioReporter::PrintRatio("panel per sibling, 10,000 / 1,000 siblings (flat is 1)", report.PerItem("BM_PanelOfSiblings/10000"),
                                   report.PerItem("BM_PanelOfSiblings/1000"));
  bench::RatioReporter::PrintRatio("panel per sibling, 100,000 / 1,000 siblings (flat is 1)",
                                   report.PerItem("BM_PanelOfSiblings/100000"), report.PerItem("BM_PanelOfSiblings/1000"));
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios); }
