// The server lists of the login screen merged by name, at 10,000, 40,000 and 160,000 entries per
// list: the dynamic list, then the client list, whose second half repeats names of the first.
// The baseline copies the same entries into a list without looking at their names, in the same
// iteration. The ratios that end the report are the merge against the copy at each size, and the
// merge's cost per entry at the largest size against the smallest, which stays flat when the
// merge is linear in the entries.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "engine/Engine.h"
#include "startup/EntryPoint.h"

namespace {

// Set when a size cannot be measured; the program then ends with a failure status.
bool failed = false;

std::vector<client::ServerInfo> ListOf(int entries, int firstName) {
  std::vector<client::ServerInfo> list;
  list.reserve(static_cast<size_t>(entries));
  for (int i = 0; i < entries; ++i) {
    client::ServerInfo info;
    info.name = "Realm " + std::to_string(firstName + i);
    info.ip = "10.0." + std::to_string(i % 250) + ".1";
    info.port = 7000 + i % 100;
    info.show = true;
    list.push_back(std::move(info));
  }
  return list;
}

void BM_MergeServerLists(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const std::vector<client::ServerInfo> dynamic = ListOf(entries, 0);
  const std::vector<client::ServerInfo> fromClient = ListOf(entries, entries / 2);
  engine::Engine engine;
  client::EntryPoint& entry = engine.CreateObject("EntryPoint").AddComponent<client::EntryPoint>();
  std::vector<client::ServerInfo> copy;
  const auto merge = [&] {
    entry.ServerInfoList.clear();
    entry.AddToServerList(dynamic);
    entry.AddToServerList(fromClient);
  };
  merge();
  if (entry.ServerInfoList.size() != static_cast<size_t>(entries + entries / 2)) {
    state.SkipWithError("the merged list does not hold every name once");
    failed = true;
    return;
  }
  bench::TimeSideBySide(
      state, 2.0 * entries, "copy", "merge",
      [&] {
        copy.clear();
        copy.insert(copy.end(), dynamic.begin(), dynamic.end());
        copy.insert(copy.end(), fromClient.begin(), fromClient.end());
        benchmark::DoNotOptimize(copy.data());
      },
      [&] {
        merge();
        benchmark::DoNotOptimize(entry.ServerInfoList.data());
      });
}

BENCHMARK(BM_MergeServerLists)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatios(const bench::RatioReporter& report) {
  bench::RatioReporter::PrintRatio("server list merge per entry, 40,000 / 10,000 entries (flat is 1)",
                                   report.PerItem("BM_MergeServerLists/40000/real_time"),
                                   report.PerItem("BM_MergeServerLists/10000/real_time"));
  bench::RatioReporter::PrintRatio("server list merge per entry, 160,000 / 10,000 entries (flat is 1)",
                                   report.PerItem("BM_MergeServerLists/160000/real_time"),
                                   report.PerItem("BM_MergeServerLists/10000/real_time"));
}

}  // namespace

int main(int argc, char** argv) {
  const int status = bench::RunWithRatios(argc, argv, PrintRatios);
  if (failed) std::fprintf(stderr, "server list bench: a merge went wrong, so its size was not measured\n");
  return status != 0 || failed ? 1 : status;
}
