// Util.ReadFile throughput from a pack (stored and zstd entries) and from a plain file through the
// packed-file layer, against a plain POSIX open/read/close of the same bytes in the same run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/Util.h"
#include "nilo/Nilo.h"
#include "nilo/PackWriter.h"

namespace {

namespace fs = std::filesystem;

// One set of generated bytes is written twice into a pack and once as a loose file, so all four
// benchmarks read identical content. They share a single fixture, built on first use and before
// any timing loop starts, which keeps its set-up out of the figures. Throughput is derived from
// the iteration count and this size.
constexpr std::size_t kSize = 256 * 1024;

struct Fixture {
  fs::path root;
  fs::path res;
  std::vector<std::uint8_t> bytes;

  Fixture() {
    root = fs::temp_directory_path() / ("core-readfile-bench-" + std::to_string(::getpid()));
    res = root / "res";
    for (const char* dir : {"res", "doc", "upd", "tmp", "plain"}) {
      fs::create_directories(root / dir);
    }
    // Text-like content: compressible, as configuration and Lua files are.
    std::mt19937 random(7);
    const std::string words[] = {"local ", "function ", "end\n", "return ", "self.", "value", " = ", "nil", "\t"};
    // Whole words are appended, so the last one can overshoot by up to eight bytes ("function "
    // has nine); the resize below trims to exactly 262,144.
    while (bytes.size() < kSize) {
      const std::string& w = words[random() % std::size(words)];
      bytes.insert(bytes.end(), w.begin(), w.end());
    }
    bytes.resize(kSize);
    std::string why;
    auto writer = nilo::PackWriter::Create((res / "base.pack").string(), &why);
    writer->AddFile("Lua/stored.lua", bytes, nilo::PackMethod::Stored);
    writer->AddFile("Lua/zstd.lua", bytes, nilo::PackMethod::Zstd);
    writer->Commit();
    writer.reset();
    // The temporary stream closes at the end of this statement, so the file is flushed before the
    // packed-file layer starts.
    std::ofstream(res / "plain.lua", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<std::streamsize>(bytes.size()));
    nilo::NILO_Init(res.string(), (root / "doc").string(), (root / "upd").string(), (root / "tmp").string());
    nilo::NILO_InitPackages(res.string());
  }
  ~Fixture() {
    nilo::NILO_Release();
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(root, error);
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void Finish(benchmark::State& state) { state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize)); }

void BM_PosixRead(benchmark::State& state) {
  const std::string path = (Shared().res / "plain.lua").string();
  std::vector<std::uint8_t> buffer;
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    // Only the first pass allocates and zero-fills; later passes find the size unchanged.
    buffer.resize(kSize);
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buffer.data());
  }
  Finish(state);
}

void ReadThroughUtil(benchmark::State& state, const char* name) {
  const std::string path = (Shared().res / name).string();
  // An untimed probe: a failed read is reported instead of being measured as a fast one.
  if (!client::Util::ReadFile(path)) {
    state.SkipWithError("the file is not served");
    return;
  }
  for (auto _ : state) {
    // The result is destroyed on each pass, so releasing it is timed too, unlike the buffer kept
    // by BM_PosixRead.
    auto content = client::Util::ReadFile(path);
    benchmark::DoNotOptimize(content);
  }
  Finish(state);
}

// No loose file has this name, so only the pack can supply it.
void BM_ReadFilePackStored(benchmark::State& state) { ReadThroughUtil(state, "Lua/stored.lua"); }
void BM_ReadFilePackZstd(benchmark::State& state) { ReadThroughUtil(state, "Lua/zstd.lua"); }
void BM_ReadFilePlain(benchmark::State& state) { ReadThroughUtil(state, "plain.lua"); }

}  // namespace

BENCHMARK(BM_PosixRead);
BENCHMARK(BM_ReadFilePackStored);
BENCHMARK(BM_ReadFilePackZstd);
BENCHMARK(BM_ReadFilePlain);
