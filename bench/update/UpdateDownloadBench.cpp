// Downloads over HTTPS from our own nginx on loopback, each beside a bare libcurl easy transfer of
// the same file in the same run, with the same certificate check (the same trusted roots, chain
// and host name verified). Compare each client row's bytes per second with its Bare row (aim: at
// least 0.9 of it).
//   BareCurl / ThroughDownloadMan: one 256 MiB pack. Bare: a fresh easy handle, one GET into a
//     file. DownloadMan: its worker's size probe (HEAD), the GET with every chunk written and
//     flushed at once, progress bookkeeping, the MD5 taken beside the transfer and compared.
//   BareCurlSmallFiles[OneHandle] / GetByUrlSmallFiles: 64 fetches of one 8 KiB file, the size
//     of a server configuration or a version list, each body into a new file. Bare: a fresh easy
//     handle per GET (each connects, shakes hands and parses the trusted roots), or one handle
//     kept for all 64 (libcurl keeps its connection open between them). GetByUrl: 64 one-shot
//     calls of the update engine, each a probe (HEAD) and a GET with its fingerprint file
//     written and deleted, over the connections the client shares between its requests.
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
#include "update/UpdateUtility.h"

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

constexpr int kSmallFetches = 64;
constexpr std::size_t kSmallBytes = 8192;

std::string SmallUrl() {
  static const std::string url = [] {
    auto& peers = HttpPeers::Get();
    peers.Serve("bench/ServerConfig.xml", std::string(kSmallBytes, 's'));
    return peers.Url("bench/ServerConfig.xml");
  }();
  return url;
}

// `oneHandle`: the 64 GETs share one easy handle, which keeps its connection open between them;
// else each GET has a fresh handle and so its own connection, handshake and parse of the roots.
void BareSmallFiles(benchmark::State& state, bool oneHandle) {
  auto& peers = HttpPeers::Get();
  if (!peers.Up()) {
    state.SkipWithError("nginx did not start");
    return;
  }
  const std::string url = SmallUrl();
  const std::filesystem::path dest = std::filesystem::temp_directory_path() / "client-bench-bare-small.xml";
  auto setUp = [&url] {
    CURL* handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    client::CertificateCheck::Apply(handle);
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, 32768L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteToFile);
    return handle;
  };
  for (auto _ : state) {
    CURL* kept = oneHandle ? setUp() : nullptr;
    for (int i = 0; i < kSmallFetches; ++i) {
      CURL* handle = oneHandle ? kept : setUp();
      std::FILE* file = std::fopen(dest.c_str(), "wb");
      curl_easy_setopt(handle, CURLOPT_WRITEDATA, file);
      if (curl_easy_perform(handle) != CURLE_OK) state.SkipWithError("transfer failed");
      std::fclose(file);
      if (!oneHandle) curl_easy_cleanup(handle);
    }
    if (oneHandle) curl_easy_cleanup(kept);
  }
  std::filesystem::remove(dest);
  state.SetBytesProcessed(state.iterations() * kSmallFetches * static_cast<std::int64_t>(kSmallBytes));
}

void BareCurlSmallFiles(benchmark::State& state) { BareSmallFiles(state, false); }
void BareCurlSmallFilesOneHandle(benchmark::State& state) { BareSmallFiles(state, true); }

void GetByUrlSmallFiles(benchmark::State& state) {
  auto& peers = HttpPeers::Get();
  if (!peers.Up()) {
    state.SkipWithError("nginx did not start");
    return;
  }
  const std::string url = SmallUrl();
  const std::string host = client::UpdateUtility::GetHostName(url);
  const std::filesystem::path dest = std::filesystem::temp_directory_path() / "client-bench-small.xml";
  for (auto _ : state) {
    for (int i = 0; i < kSmallFetches; ++i) {
      std::filesystem::remove(dest);
      std::string error;
      if (client::UpdateUtility::GetByUrl(url, host, dest.string(), 3000, {}, {}, error) !=
          client::DownloadTaskErrorCode::Success) {
        state.SkipWithError(error.c_str());
      }
    }
  }
  std::filesystem::remove(dest);
  state.SetBytesProcessed(state.iterations() * kSmallFetches * static_cast<std::int64_t>(kSmallBytes));
}

BENCHMARK(BareCurl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ThroughDownloadMan)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BareCurlSmallFiles)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BareCurlSmallFilesOneHandle)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(GetByUrlSmallFiles)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
