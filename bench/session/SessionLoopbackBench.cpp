// Round trips over loopback: the client transport to the sample server and back, beside a plain
// Asio client echoing through the same server in the same run. The program ends with each payload
// size's transport time as a ratio of the plain client's (aim: at most 1.25, a rate of 0.8).
#include <benchmark/benchmark.h>

#include <asio.hpp>

#include <atomic>
#include <cstdio>
#include <string>
#include <semaphore>
#include <thread>
#include <vector>

#include "gameserver/GameServer.h"
#include "gameserver/SampleProtocol.h"
#include "session/NetClient.h"
#include "session/WireFormat.h"
#include "RatioReporter.h"

namespace {

constexpr int kBatch = 256;  // messages in flight per iteration

void SetRates(benchmark::State& state, const std::size_t payload) {
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.SetBytesProcessed(state.iterations() * kBatch * static_cast<std::int64_t>(payload + 8) * 2);
}

// Starts the sample server, or marks the run as failed.
bool StartServer(benchmark::State& state, gameserver::GameServer& server) {
  if (server.Start()) return true;
  state.SkipWithError("the sample server did not start");
  return false;
}

gameserver::GameServer::Options QuietServer() {
  gameserver::GameServer::Options options;
  options.keepLog = false;
  return options;
}

// The baseline: a plain blocking Asio client echoing through the same sample server. One writer
// thread lives for the whole run, as the transport's socket thread does, and is woken per batch.
void PlainAsio(benchmark::State& state) {
  const auto payload = static_cast<std::size_t>(state.range(0));
  gameserver::GameServer server(QuietServer());
  if (!StartServer(state, server)) return;
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  socket.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), server.Port()));
  socket.set_option(asio::ip::tcp::no_delay(true));
  const std::vector<std::uint8_t> frame = client::WireFormat::FrameProtocol(
      static_cast<std::int32_t>(gameserver::SampleProtocolId::C2S_Echo), std::vector<std::uint8_t>(payload, 7));
  std::vector<std::uint8_t> reply(frame.size());
  std::counting_semaphore<> batches(0);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (;;) {
      batches.acquire();
      if (done) return;
      for (int i = 0; i < kBatch; ++i) asio::write(socket, asio::buffer(frame));
    }
  });
  for (auto _ : state) {
    batches.release();
    for (int i = 0; i < kBatch; ++i) asio::read(socket, asio::buffer(reply));
  }
  done = true;
  batches.release();
  writer.join();
  SetRates(state, payload);
}

void Transport(benchmark::State& state) {
  const auto payload = static_cast<std::size_t>(state.range(0));
  gameserver::GameServer server(QuietServer());
  if (!StartServer(state, server)) return;
  client::NetClient netClient;
  bool connected = false;
  int replies = 0;
  netClient.OnGatewayEvent = [&](const client::EVENT e) { connected = e == client::EVENT::CONNECTED; };
  netClient.AddReceiveHandler([&](const std::weak_ptr<client::ExSocket>&, std::vector<std::uint8_t>&) { ++replies; });
  netClient.Start("127.0.0.1", server.Port());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!connected && std::chrono::steady_clock::now() < deadline) netClient.DoNetMessage();
  if (!connected) {
    state.SkipWithError("no connection");
    return;
  }
  const std::vector<std::uint8_t> body(payload, 7);
  for (auto _ : state) {
    replies = 0;
    for (int i = 0; i < kBatch; ++i)
      netClient.SendSync(client::WireFormat::FrameProtocol(
          static_cast<std::int32_t>(gameserver::SampleProtocolId::C2S_Echo), body));
    // The main loop drains once per pass; yielding keeps its lock traffic off the socket thread.
    while (replies < kBatch) {
      netClient.DoNetMessage();
      std::this_thread::yield();
    }
  }
  SetRates(state, payload);
}

BENCHMARK(PlainAsio)->Arg(16)->Arg(4096)->UseRealTime();
BENCHMARK(Transport)->Arg(16)->Arg(4096)->UseRealTime();

// Each payload's transport time as a ratio of the plain client's.
void PrintRatios(const bench::RatioReporter& report) {
  for (const char* payload : {"16", "4096"}) {
    const std::string label = std::string("transport / plain client, ") + payload + "-byte payloads";
    bench::RatioReporter::PrintRatio(label.c_str(), report.Get(std::string("Transport/") + payload + "/real_time"),
                                     report.Get(std::string("PlainAsio/") + payload + "/real_time"));
  }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios); }
