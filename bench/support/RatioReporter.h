// The report every benchmark program here ends with: the usual console table, then lines that give
// each measured case as a ratio of its baseline from the same run. Times are kept per run name in
// nanoseconds per iteration; with repetitions the median stands for the case, so one noisy
// repetition on a busy machine does not move the ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    using Printer = std::function<void(const RatioReporter&)>;

    explicit RatioReporter(Printer printer) : printer_(std::move(printer)) {}

    // Real time per iteration of the run called `name` (as the table prints it), 0 when it did not run.
    double Get(const std::string& name) const { return Find(real_, name); }
    double GetCpu(const std::string& name) const { return Find(cpu_, name); }
    // Real time per item, for runs whose first argument is the number of items one iteration handles.
    double PerItem(const std::string& name) const { return Find(perItem_, name); }

    // Prints "<label>: <measured / baseline>" with the given suffix, or nothing when either is missing.
    static void PrintRatio(const char* label, double measured, double baseline, const char* suffix = "") {
        if (measured > 0.0 && baseline > 0.0) std::printf("%s: %.2f%s\n", label, measured / baseline, suffix);
    }

    // Whether a case stopped with an error (SkipWithError): what it was to measure was not reached.
    bool AnyError() const { return anyError_; }

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) anyError_ = true;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
            const std::string name = run.run_name.str();
            const double scale = NanosecondsPer(run.time_unit);
            real_[name] = run.GetAdjustedRealTime() * scale;
            cpu_[name] = run.GetAdjustedCPUTime() * scale;
            perItem_[name] = real_[name] / FirstArgument(run.run_name.args);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (printer_) printer_(*this);
    }

private:
    static double Find(const std::map<std::string, double>& times, const std::string& name) {
        const auto found = times.find(name);
        return found == times.end() ? 0.0 : found->second;
    }
    static double FirstArgument(const std::string& args) {
        const double value = args.empty() ? 1.0 : std::atof(args.c_str());
        return value > 0.0 ? value : 1.0;
    }
    static double NanosecondsPer(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return 1.0;
            case benchmark::kMicrosecond: return 1e3;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kSecond: return 1e9;
        }
        return 1.0;
    }

    Printer printer_;
    std::map<std::string, double> real_, cpu_, perItem_;
    bool anyError_ = false;
};

// Times `baseline` then `measured` in every iteration, so that a change of load on a shared machine
// falls on both alike, and sets the counters "<baselineName>_ns" and "<measuredName>_ns" (per unit
// of work, `unitsPerIteration` of them in one iteration) and "ratio" (measured / baseline).
template <class Baseline, class Measured>
void TimeSideBySide(benchmark::State& state, double unitsPerIteration, const std::string& baselineName,
                    const std::string& measuredName, Baseline&& baseline, Measured&& measured) {
    using Clock = std::chrono::steady_clock;
    Clock::duration baselineTime{}, measuredTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        baseline();
        const auto t1 = Clock::now();
        measured();
        const auto t2 = Clock::now();
        baselineTime += t1 - t0;
        measuredTime += t2 - t1;
    }
    const double baselineNs = std::chrono::duration<double, std::nano>(baselineTime).count();
    const double measuredNs = std::chrono::duration<double, std::nano>(measuredTime).count();
    const double units = static_cast<double>(state.iterations()) * unitsPerIteration;
    if (units <= 0.0) return;
    state.counters[baselineName + "_ns"] = baselineNs / units;
    state.counters[measuredName + "_ns"] = measuredNs / units;
    state.counters["ratio"] = baselineNs > 0 ? measuredNs / baselineNs : 0;
}

// The whole main of a benchmark program that ends with ratios; `before` runs after the flags are
// read and may refuse to start by answering false. A case that stopped with an error fails the
// program, so a bench that no longer reaches what it measures cannot pass unnoticed.
inline int RunWithRatios(int argc, char** argv, RatioReporter::Printer printer,
                         const std::function<bool()>& before = {}) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (before && !before()) return 1;
    RatioReporter reporter(std::move(printer));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.AnyError() ? 1 : 0;
}

}  // namespace bench
