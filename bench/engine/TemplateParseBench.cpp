// A panel template of 25,000, 100,000 and 400,000 sibling objects parsed from its text, against a
// plain parse of the same text by the JSON library in the same iteration. The ratios that end the
// report are the template parse against the plain one at each size, and its cost per sibling at
// the largest panel against the smallest, which stays flat when the parse, its depth bound
// included, is linear in the siblings.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "RatioReporter.h"
#include "engine/ObjectTemplate.h"

namespace {

// Set when a size cannot be measured; the program then ends with a failure status.
bool failed = false;

std::string PanelText(int siblings) {
  std::string json = R"({"name": "Panel_Big", "children": [)";
  for (int i = 0; i < siblings; ++i) {
    if (i > 0) json += ',';
    json += R"({"name": "Cell_)" + std::to_string(i) + R"("})";
  }
  json += "]}";
  return json;
}

void BM_TemplateParse(benchmark::State& state) {
  const int siblings = static_cast<int>(state.range(0));
  const std::string text = PanelText(siblings);
  std::string error;
  const std::optional<engine::ObjectTemplate> check = engine::ObjectTemplate::Parse(text, error);
  if (!check || check->Root().children.size() != static_cast<size_t>(siblings)) {
    state.SkipWithError(("the panel does not parse: " + error).c_str());
    failed = true;
    return;
  }
  bench::TimeSideBySide(
      state, siblings, "plain", "template",
      [&] { benchmark::DoNotOptimize(nlohmann::json::parse(text).size()); },
      [&] { benchmark::DoNotOptimize(engine::ObjectTemplate::Parse(text, error)); });
}

BENCHMARK(BM_TemplateParse)->Arg(25000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatios(const bench::RatioReporter& report) {
  bench::RatioReporter::PrintRatio("template parse per sibling, 400,000 / 25,000 siblings (flat is 1)",
                                   report.PerItem("BM_TemplateParse/400000/real_time"),
                                   report.PerItem("BM_TemplateParse/25000/real_time"));
  bench::RatioReporter::PrintRatio("template parse per sibling, 100,000 / 25,000 siblings (flat is 1)",
                                   report.PerItem("BM_TemplateParse/100000/real_time"),
                                   report.PerItem("BM_TemplateParse/25000/real_time"));
}

}  // namespace

int main(int argc, char** argv) {
  const int status = bench::RunWithRatios(argc, argv, PrintRatios);
  if (failed) std::fprintf(stderr, "template parse bench: a panel did not parse, so its size was not measured\n");
  return status != 0 || failed ? 1 : status;
}
