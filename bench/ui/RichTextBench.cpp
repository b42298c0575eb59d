// The rich-text markup over one chat line of 10 KB, 100 KB and 1 MB: a line of openers that nothing
// closes, a line of closed emoji and link markup, against a line of plain text of the same length
// in the same run. Each iteration translates one line; the ratios that end the report are the
// cost per byte of each kind against plain text, and of the largest line against the smallest,
// which stay flat when the translation is one pass.
#include <benchmark/benchmark.h>

#include <string>

#include "RatioReporter.h"
#include "ui/text/GTextMarkup.h"

namespace {

// `part` repeated up to `bytes` bytes.
std::string LineOf(const std::string& part, std::size_t bytes) {
  std::string line;
  line.reserve(bytes + part.size());
  while (line.size() + part.size() <= bytes) line += part;
  return line;
}

void Translate(benchmark::State& state, const std::string& part) {
  const std::string line = LineOf(part, static_cast<std::size_t>(state.range(0)));
  std::string out;
  client::GTextMarkup markup;
  for (auto _ : state) {
    out.clear();
    markup.Translate(line, 20, 1.25f, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(line.size()));
}

void BM_PlainLine(benchmark::State& state) { Translate(state, "hello there, "); }
void BM_UnclosedOpeners(benchmark::State& state) { Translate(state, "[e][l]"); }
void BM_ClosedMarkup(benchmark::State& state) { Translate(state, "[e]E_12[-] [l]#00FF00 shop[-] "); }

BENCHMARK(BM_PlainLine)->Arg(10 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnclosedOpeners)->Arg(10 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClosedMarkup)->Arg(10 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RatioReporter& report) {
  for (const char* size : {"10240", "102400", "1048576"}) {
    const std::string plain = std::string("BM_PlainLine/") + size;
    bench::RatioReporter::PrintRatio((std::string("unclosed openers / plain text per byte, ") + size + " bytes").c_str(),
                                     report.PerItem(std::string("BM_UnclosedOpeners/") + size), report.PerItem(plain));
    bench::RatioReporter::PrintRatio((std::string("closed markup / plain text per byte, ") + size + " bytes").c_str(),
                                     report.PerItem(std::string("BM_ClosedMarkup/") + size), report.PerItem(plain));
  }
  for (const char* kind : {"BM_PlainLine", "BM_UnclosedOpeners", "BM_ClosedMarkup"}) {
    bench::RatioReporter::PrintRatio((std::string(kind) + " per byte, 1 MB / 10 KB (flat is 1)").c_str(),
                                     report.PerItem(std::string(kind) + "/1048576"), report.PerItem(std::string(kind) + "/10240"));
  }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios); }
