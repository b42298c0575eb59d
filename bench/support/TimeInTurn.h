// Several sides of one measurement timed in the same run, for decoders that are set against more
// than one baseline at once.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace bench {

// Times every side once per iteration, each iteration starting one side later than the one
// before, so that neither a change of load on the shared machine nor the caches the side before
// leaves warm favour one side. Sets "<name>_ns" for each side (per unit of work,
// `unitsPerIteration` of them in one call of a side) and "<name>_x", its time over the first
// side's.
template <std::size_t N>
void TimeInTurn(benchmark::State& state, double unitsPerIteration,
                const std::array<std::pair<std::string, std::function<void()>>, N>& sides) {
  using Clock = std::chrono::steady_clock;
  std::array<Clock::duration, N> spent{};
  std::size_t first = 0;
  for (auto _ : state) {
    for (std::size_t k = 0; k < N; ++k) {
      const std::size_t i = (first + k) % N;
      const auto start = Clock::now();
      sides[i].second();
      spent[i] += Clock::now() - start;
    }
    first = (first + 1) % N;
  }
  const double units = static_cast<double>(state.iterations()) * unitsPerIteration;
  if (units <= 0) return;
  const double baseline = std::chrono::duration<double, std::nano>(spent[0]).count();
  for (std::size_t i = 0; i < N; ++i) {
    const double ns = std::chrono::duration<double, std::nano>(spent[i]).count();
    state.counters[sides[i].first + "_ns"] = ns / units;
    if (i > 0 && baseline > 0) state.counters[sides[i].first + "_x"] = ns / baseline;
  }
}

}  // namespace bench
