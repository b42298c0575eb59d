// The build document "result.json" of 25,000, 100,000 and 400,000 bundles read as the build job,
// against a plain parse of the same text by the JSON library in the same iteration. The ratios
// that end the report are the job's read against the plain parse at each size, and its cost per
// build at the largest document against the smallest, which stays flat when the read, its depth
// bound included, is linear in the builds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "RatioReporter.h"
#include "assets/BuildJob.h"

namespace {

// Set when a size cannot be measured; the program then ends with a failure status.
bool failed = false;

std::string DocumentOf(int builds) {
  std::string json = R"({"output": "out", "builds": [)";
  for (int i = 0; i < builds; ++i) {
    if (i > 0) json += ',';
    const std::string n = std::to_string(i);
    json += R"({"assetBundleName": "b)" + n + R"(", "dependency": ["b)" + std::to_string(i / 2) + R"("], "hash": "h)" + n +
            R"("})";
  }
  json += "]}";
  return json;
}

void BM_BuildJobParse(benchmark::State& state) {
  const int builds = static_cast<int>(state.range(0));
  const std::string text = DocumentOf(builds);
  std::string error;
  const std::optional<client::BuildJob> check = client::BuildJob::Parse(text, error);
  if (!check || check->builds.size() != static_cast<size_t>(builds)) {
    state.SkipWithError(("the document does not parse: " + error).c_str());
    failed = true;
    return;
  }
  bench::TimeSideBySide(
      state, builds, "plain", "job",
      [&] { benchmark::DoNotOptimize(nlohmann::json::parse(text).size()); },
      [&] { benchmark::DoNotOptimize(client::BuildJob::Parse(text, error)); });
}

BENCHMARK(BM_BuildJobParse)->Arg(25000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatios(const bench::RatioReporter& report) {
  bench::RatioReporter::PrintRatio("build job read per build, 100,000 / 25,000 builds (flat is 1)",
                                   report.PerItem("BM_BuildJobParse/100000/real_time"),
                                   report.PerItem("BM_BuildJobParse/25000/real_time"));
  bench::RatioReporter::PrintRatio("build job read per build, 400,000 / 25,000 builds (flat is 1)",
                                   report.PerItem("BM_BuildJobParse/400000/real_time"),
                                   report.PerItem("BM_BuildJobParse/25000/real_time"));
}

}  // namespace

int main(int argc, char** argv) {
  const int status = bench::RunWithRatios(argc, argv, PrintRatios);
  if (failed) std::fprintf(stderr, "build job bench: a document did not parse, so its size was not measured\n");
  return status != 0 || failed ? 1 : status;
}
