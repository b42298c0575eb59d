// The update engine's heavy work, each beside a baseline doing the same work in the same run:
// - MD5 of a 512 MiB pack: FileOperate::CalcFileMd5 against a spawned md5sum (aim: at least 0.9
//   of its throughput);
// - every member of a 200 MiB, 3,000-member 7z through SevenZReader (into memory) against
//   `bsdtar -xOf` of the same archive, which unpacks every member to standard output sent to
//   /dev/null, so neither side writes files (aim: at most 1.2 times bsdtar's time);
// - VersionMan::CalcSize over a 10,000-pack chain against 1,000 packs (aim: linear, the same time
//   per pack).
// Files live in /dev/shm so the disk plays no part. Ratios are printed from the medians.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "nilo/Nilo.h"
#include "update/FileOperate.h"
#include "update/SevenZReader.h"
#include "update/VersionMan.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Scratch() {
  static const fs::path dir = [] {
    const fs::path d = fs::path("/dev/shm") / ("update-bench-" + std::to_string(::getpid()));
    fs::create_directories(d);
    // The archive reader is confined to the client's roots, like every nilo file service.
    nilo::NILO_Init(d.string(), d.string(), d.string(), d.string());
    return d;
  }();
  return dir;
}

// Bytes that compress about as well as game resources: runs of text with random noise.
void FillBlock(std::string& block, std::mt19937& random) {
  for (std::size_t i = 0; i < block.size(); ++i)
    block[i] = (i % 7 == 0) ? static_cast<char>(random()) : static_cast<char>('a' + (i / 64) % 26);
}

const fs::path& BigFile() {
  static const fs::path file = [] {
    const fs::path f = Scratch() / "pack.jup";
    std::ofstream out(f, std::ios::binary);
    std::mt19937 random(1);
    std::string block(1 << 20, '\0');
    for (int i = 0; i < 512; ++i) {
      FillBlock(block, random);
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    return f;
  }();
  return file;
}

const fs::path& Archive() {
  static const fs::path archive = [] {
    const fs::path src = Scratch() / "members";
    std::mt19937 random(2);
    std::string member(200u * 1024 * 1024 / 3000, '\0');
    for (int i = 0; i < 3000; ++i) {
      FillBlock(member, random);
      const fs::path p = src / ("d" + std::to_string(i % 30)) / ("m" + std::to_string(i) + ".bin");
      fs::create_directories(p.parent_path());
      std::ofstream(p, std::ios::binary).write(member.data(), static_cast<std::streamsize>(member.size()));
    }
    const fs::path a = Scratch() / "pack.7z";
    const std::string cmd = "cd '" + src.string() + "' && bsdtar --format 7zip --options 7zip:compression=deflate -cf '" +
                            a.string() + "' . >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "bench: bsdtar could not make the archive\n");
    fs::remove_all(src);
    return a;
  }();
  return archive;
}

void BM_Md5sum(benchmark::State& state) {
  const std::string cmd = "md5sum '" + BigFile().string() + "' >/dev/null";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("md5sum failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(BigFile())));
}

void BM_CalcFileMd5(benchmark::State& state) {
  for (auto _ : state) {
    const std::string md5 = client::FileOperate::CalcFileMd5(BigFile().string());
    if (md5.size() != 32) state.SkipWithError("no digest");
    benchmark::DoNotOptimize(md5);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(BigFile())));
}

void BM_BsdtarExtract(benchmark::State& state) {
  const std::string cmd = "bsdtar -xOf '" + Archive().string() + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("bsdtar failed");
  }
}

void BM_SevenZReaderExtract(benchmark::State& state) {
  // Made before the clock starts, whichever side happens to run first.
  const std::string archive = Archive().string();
  for (auto _ : state) {
    client::SevenZReader reader;
    if (!reader.Init(archive)) {
      state.SkipWithError("the archive does not open");
      break;
    }
    std::int64_t total = 0;
    for (std::int32_t i = 0; i < reader.GetFileCount(); ++i) {
      if (reader.IsDir(i)) continue;
      std::int64_t size = 0;
      if (reader.ExtractFile(i, size) == nullptr) state.SkipWithError("a member does not extract");
      total += size;
    }
    benchmark::DoNotOptimize(total);
  }
}

client::VersionMan Chain(int packs) {
  std::ostringstream text;
  text << "Version: 1." << packs << ".0.0.0/1.0.0.0.0\nProject: bench\n";
  for (int i = 0; i < packs; ++i)
    text << "1." << i << ".0.0.0-1." << i + 1 << ".0.0.0 0123456789abcdef0123456789abcdef 100\n";
  std::istringstream in(text.str());
  client::VersionMan list;
  list.LoadVersions(&in);
  return list;
}

void BM_CalcSizeChain(benchmark::State& state) {
  const int packs = static_cast<int>(state.range(0));
  const client::VersionMan list = Chain(packs);
  client::TORVEN_VER from, to;
  from.Parse("1.0.0.0.0");
  to.Parse("1." + std::to_string(packs) + ".0.0.0");
  for (auto _ : state) {
    const std::int64_t size = list.CalcSize(from, to);
    if (size != 100LL * packs) state.SkipWithError("wrong size");
    benchmark::DoNotOptimize(size);
  }
}

BENCHMARK(BM_Md5sum)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_CalcFileMd5)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_BsdtarExtract)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_SevenZReaderExtract)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_CalcSizeChain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Repetitions(3);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      failed_ = failed_ || run.error_occurred;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians_[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
            run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto ratio = [this](const char* a, const char* b) {
      const double x = medians_[a], y = medians_[b];
      return y > 0.0 ? x / y : 0.0;
    };
    std::printf("MD5 throughput, CalcFileMd5 / md5sum: %.2f (aim >= 0.9)\n", ratio("BM_Md5sum", "BM_CalcFileMd5"));
    std::printf("Unpack time, SevenZReader / bsdtar: %.2f (aim <= 1.2)\n",
                ratio("BM_SevenZReaderExtract", "BM_BsdtarExtract"));
    std::printf("CalcSize per pack, 10,000 / 1,000 packs: %.2f (aim ~1, linear)\n",
                ratio("BM_CalcSizeChain/10000", "BM_CalcSizeChain/1000") / 10.0);
  }
  // Whether some run could not measure what it names (a failed tool, an archive that did not open).
  bool Failed() const { return failed_; }

 private:
  std::map<std::string, double> medians_;
  bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  nilo::NILO_Release();
  std::error_code ec;
  fs::remove_all(Scratch(), ec);
  return reporter.Failed() ? 1 : 0;
}
