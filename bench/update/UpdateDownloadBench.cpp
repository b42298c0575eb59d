// A 256 MiB pack over HTTPS from our own nginx on loopback: through DownloadMan (probe, chunked
// writes flushed per chunk, progress bookkeeping, the MD5 check), beside a bare libcurl easy
// transfer of the same URL into a file in the same run. Compare the bytes per second of the
// DownloadMan row with the BareCurl row (aim: at least 0.9 of it).
#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/Util.h"
#include "support/HttpPeers.h"
#include "update/CertificateCheck.h"
#include "update/DownloadMan.h"

namespace {

using client::test::HttpPeers;
constexpr std::size_t kPackBytes = 256u << 20;

const std::string& PackMd5() {
  static const std::string md5 = [] {
    auto& peers = HttpPeers::Get();
    const std::filesystem::path pack = peers.Root() / "bench" / "pack.jup";
    std::filesystem::create_directories(pack.parent_path());
    std::ofstream out(pack, std::ios::binary);
    std::string block(1 << 20, '\0');
    for (std::size_t i = 0; i < kPackBytes / block.size(); ++i) {
      for (std::size_t k = 0; k < block.size(); k += 4096) block[k] = static_cast<char>(i + k);
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    out.close();
    return client::Util::md5file(pack);
  }();
  return md5;
}

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

void BareCurl(benchmark::State& state) {
  auto& peers = HttpPeers::Get();
  if (!peers.Up()) {
    state.SkipWithError("nginx did not start");
    return;
  }
  PackMd5();
  const std::string url = peers.Url("bench/pack.jup");
  const std::filesystem::path dest = std::filesystem::temp_directory_path() / "client-bench-bare.jup";
  for (auto _ : state) {
    std::FILE* file = std::fopen(dest.c_str(), "wb");
    CURL* handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    client::CertificateCheck::Apply(handle);
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, 32768L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteToFile);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, file);
    if (curl_easy_perform(handle) != CURLE_OK) state.SkipWithError("transfer failed");
    curl_easy_cleanup(handle);
    std::fclose(file);
  }
  std::filesystem::remove(dest);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kPackBytes));
}

void ThroughDownloadMan(benchmark::State& state) {
  auto& peers = HttpPeers::Get();
  if (!peers.Up()) {
    state.SkipWithError("nginx did not start");
    return;
  }
  const std::string md5 = PackMd5();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "client-bench-packs";
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    client::DownloadMan man(folder.string());
    man.AddTask(md5, peers.Url("bench/pack.jup"), "", "pack.jup", static_cast<std::int64_t>(kPackBytes));
    man.StartTask(md5);
    while (man.IsWorkerRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    client::DownloadTaskInfo info;
    if (!man.FindTask(md5, info) || info.status != client::DownloadTaskStatus::Finished) state.SkipWithError("download failed");
  }
  std::filesystem::remove_all(folder);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kPackBytes));
}

BENCHMARK(BareCurl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ThroughDownloadMan)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
