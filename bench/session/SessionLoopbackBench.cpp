// Round trips over loopback: the client transport to the sample server and back, beside a plain
// Asio client and echo server speaking the same framing in the same run. Compare the rates of the
// Transport/* rows with the PlainAsio/* rows of equal payload size (aim: at least 0.8 of them).
#include <benchmark/benchmark.h>

#include <asio.hpp>

#include <array>
#include <thread>
#include <vector>

#include "gameserver/GameServer.h"
#include "gameserver/SampleProtocol.h"
#include "session/NetClient.h"
#include "session/WireFormat.h"

namespace {

constexpr int kBatch = 256;  // messages in flight per iteration

// The baseline: an echo server with no queues and no threads of its own beyond Asio's.
class PlainEchoServer {
 public:
  PlainEchoServer() : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    Accept();
    thread_ = std::thread([this] { io_.run(); });
  }
  ~PlainEchoServer() {
    io_.stop();
    thread_.join();
  }
  std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }

 private:
  struct Session : std::enable_shared_from_this<Session> {
    explicit Session(asio::io_context& io) : socket(io) {}
    void ReadPrefix() {
      asio::async_read(socket, asio::buffer(prefix), [self = shared_from_this()](asio::error_code ec, std::size_t) {
        if (ec) return;
        const auto n = static_cast<std::size_t>(client::WireFormat::BytesToInt(self->prefix, 0));
        self->frame.resize(4 + n);
        std::copy(self->prefix.begin(), self->prefix.end(), self->frame.begin());
        asio::async_read(self->socket, asio::buffer(self->frame.data() + 4, n),
                         [self](asio::error_code readError, std::size_t) {
                           if (readError) return;
                           asio::async_write(self->socket, asio::buffer(self->frame),
                                             [self](asio::error_code writeError, std::size_t) {
                                               if (!writeError) self->ReadPrefix();
                                             });
                         });
      });
    }
    asio::ip::tcp::socket socket;
    std::array<std::uint8_t, 4> prefix{};
    std::vector<std::uint8_t> frame;
  };

  void Accept() {
    auto session = std::make_shared<Session>(io_);
    acceptor_.async_accept(session->socket, [this, session](asio::error_code ec) {
      if (ec) return;
      session->socket.set_option(asio::ip::tcp::no_delay(true));
      session->ReadPrefix();
      Accept();
    });
  }

  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  std::thread thread_;
};

void SetRates(benchmark::State& state, const std::size_t payload) {
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.SetBytesProcessed(state.iterations() * kBatch * static_cast<std::int64_t>(payload + 8) * 2);
}

void PlainAsio(benchmark::State& state) {
  const auto payload = static_cast<std::size_t>(state.range(0));
  PlainEchoServer server;
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  socket.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), server.Port()));
  socket.set_option(asio::ip::tcp::no_delay(true));
  const std::vector<std::uint8_t> frame = client::WireFormat::FrameProtocol(1007, std::vector<std::uint8_t>(payload, 7));
  std::vector<std::uint8_t> reply(frame.size());
  for (auto _ : state) {
    // A writer thread so that the reads drain while the writes go, as in the transport.
    std::thread writer([&] {
      for (int i = 0; i < kBatch; ++i) asio::write(socket, asio::buffer(frame));
    });
    for (int i = 0; i < kBatch; ++i) asio::read(socket, asio::buffer(reply));
    writer.join();
  }
  SetRates(state, payload);
}

void Transport(benchmark::State& state) {
  const auto payload = static_cast<std::size_t>(state.range(0));
  gameserver::GameServer::Options options;
  options.keepLog = false;
  gameserver::GameServer server(options);
  if (!server.Start()) {
    state.SkipWithError("the sample server did not start");
    return;
  }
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

}  // namespace
