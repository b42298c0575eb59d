/*
 * Runs a TCP server on one background thread, driven by asio completion handlers. Start binds,
 * begins the first accept and launches the thread; received bytes then go from Read through
 * TryReadMessage and OnBody to Answer, and replies go back through Write, WriteRaw and WriteNext.
 * Connection state belongs to that socket thread, so the public senders and closers post work to
 * it instead of touching sockets themselves. Flags and counters are atomics, while received frames
 * and the log sink sit behind logMutex.
 */
#include "gameserver/GameServer.h"

#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <list>

#include "gameserver/SampleProtocol.h"
#include "session/MessageProcessUtil.h"
#include "session/WireFormat.h"

namespace gameserver {

namespace {

// Wall-clock milliseconds since the system clock's epoch, with a fraction. The value can jump when
// the system time is changed.
double NowMilliseconds() {
  return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

struct GameServer::Impl {
  // Handlers in flight capture a shared pointer to their connection, so the socket and the buffers
  // outlive removal from the list until the last completion has run.
  struct Connection {
    explicit Connection(asio::io_context& io) : socket(io) {}
    asio::ip::tcp::socket socket;
    // Handed to TryReadMessage with every chunk read from this socket, so it must stay one per
    // connection.
    client::DataToken token;
    std::array<std::uint8_t, 8192> buffer{};
    // The front element is the buffer asio is sending. It stays in the queue until its write
    // completes, so an empty queue means nothing is pending.
    std::deque<std::vector<std::uint8_t>> writes;
    bool reading = false;
    bool writing = false;  // an async_write of writes.front() is in flight
    bool open = true;
    // Set by CloseAll while writes are queued; the completion that empties the queue then closes
    // the socket.
    bool closeWhenDrained = false;
    // Stays 0 until a login is answered, and a role move sent before that is answered with role 0.
    std::int32_t roleId = 0;
  };
  using ConnectionPtr = std::shared_ptr<Connection>;

  explicit Impl(Options o) : options(std::move(o)), acceptor(io), work(asio::make_work_guard(io)) {}

  Options options;
  // Declared before the acceptor and the connection list, so it is destroyed after them; both hold
  // sockets that refer to it.
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor;
  // Keeps io.run() from returning when no operation is pending, for example while reading is off
  // and nothing is being accepted.
  asio::executor_work_guard<asio::io_context::executor_type> work;
  std::thread thread;
  std::list<ConnectionPtr> connections;  // socket thread only
  std::atomic<bool> answering{true};
  std::atomic<bool> reading{true};
  std::atomic<std::size_t> accepted{0};
  std::atomic<std::size_t> open{0};
  // Used on the socket thread alone, so it needs no lock. The first login gets 1000, the next
  // 1001.
  std::int32_t nextRoleId = 1000;

  mutable std::mutex logMutex;
  mutable std::condition_variable logChanged;
  std::vector<ReceivedFrame> received;
  std::function<void(const std::string&)> sink;

  // The sink is copied under the lock and called outside it, so a sink may call Received or
  // SetLogSink without deadlocking on logMutex. A call already under way can still reach the old
  // sink after SetLogSink returns.
  void Note(const std::string& line) {
    std::function<void(const std::string&)> copy;
    {
      const std::lock_guard lock(logMutex);
      copy = sink;
    }
    if (copy) copy(line);
  }

  // Keeps one accept pending: the handler stores the new connection and calls Accept again. After
  // an error it does not, which ends the chain.
  void Accept() {
    auto connection = std::make_shared<Connection>(io);
    acceptor.async_accept(connection->socket, [this, connection](const asio::error_code& ec) {
      if (ec) return;  // the acceptor closed
      asio::error_code ignored;
      connection->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
      connections.push_back(connection);
      ++open;
      {
        // The count is atomic, yet it changes under the mutex so that WaitForAccepted cannot test
        // the old value and then miss the notification before it sleeps.
        const std::lock_guard lock(logMutex);
        ++accepted;
      }
      logChanged.notify_all();
      Note("accepted a connection");
      if (reading) Read(connection);
      Accept();
    });
  }

  // Starts at most one read per connection. The reading flag matters because SetReading(true)
  // calls this for connections that may already have a read pending, and two reads would share one
  // buffer.
  void Read(const ConnectionPtr& connection) {
    if (!connection->open || connection->reading) return;
    connection->reading = true;
    connection->socket.async_read_some(asio::buffer(connection->buffer), [this, connection](
                                                                            const asio::error_code& ec,
                                                                            const std::size_t bytes) {
      connection->reading = false;
      if (ec || bytes == 0) {
        Close(connection, "the client closed the connection");
        return;
      }
      auto result = client::MessageProcessUtil::TryReadMessage(
          connection->token, std::span<const std::uint8_t>(connection->buffer.data(), bytes));
      // One read can complete several frames or none. The bodies returned are handled before a
      // failed result closes the connection.
      for (const auto& body : result.Bodies) OnBody(connection, body);
      if (!result.Ok) {
        Close(connection, "a frame was too long");
        return;
      }
      // Turning reading off does not cancel a pending read: its bytes are still handled, and the
      // chain stops here.
      if (reading) Read(connection);
    });
  }

  void OnBody(const ConnectionPtr& connection, const std::vector<std::uint8_t>& body) {
    // A body starts with a four-byte id, so a shorter one is dropped without an answer or a log
    // entry. Exactly four bytes give an id with an empty payload.
    if (body.size() < 4) return;
    ReceivedFrame frame;
    frame.id = client::WireFormat::BytesToInt(body, 0);
    frame.payload.assign(body.begin() + 4, body.end());
    // The answer comes first because the frame is moved into the log afterwards. It also means
    // that a caller woken by WaitForReceived finds the reply to that frame already queued.
    if (answering) Answer(connection, frame);
    if (options.keepLog) {
      {
        const std::lock_guard lock(logMutex);
        received.push_back(std::move(frame));
      }
      logChanged.notify_all();
    }
  }

  // A payload too short for its message gets no reply and leaves the connection open, as does an
  // unknown id. Extra bytes after the expected fields are ignored.
  void Answer(const ConnectionPtr& connection, const ReceivedFrame& frame) {
    PayloadReader in(frame.payload);
    switch (static_cast<SampleProtocolId>(frame.id)) {
      case SampleProtocolId::C2S_Login: {
        const std::optional<std::string> name = in.String();
        if (!name) return;
        // A second login on the same connection replaces its role id with a new one.
        connection->roleId = nextRoleId++;
        Note("login of " + *name + " as role " + std::to_string(connection->roleId));
        // Bytes() refers into the temporary writer, which lives until the end of this statement;
        // Write has framed the payload into its own vector by then.
        Write(connection, SampleProtocolId::S2C_LoginResult,
              PayloadWriter().Int32(0).Int32(connection->roleId).String("welcome " + *name).Bytes());
        return;
      }
      case SampleProtocolId::C2S_RoleMove: {
        const auto mapId = in.Int32();
        const auto x = in.Float();
        const auto z = in.Float();
        if (!mapId || !x || !z) return;
        Write(connection, SampleProtocolId::S2C_RoleMove,
              PayloadWriter().Int32(connection->roleId).Int32(*mapId).Float(*x).Float(*z).Bytes());
        return;
      }
      case SampleProtocolId::C2S_Ping: {
        const auto sent = in.Double();
        if (!sent) return;
        // The client's time goes back unchanged, so the client can take the round trip from its
        // own clock.
        Write(connection, SampleProtocolId::S2C_Pong, PayloadWriter().Double(*sent).Double(NowMilliseconds()).Bytes());
        return;
      }
      case SampleProtocolId::C2S_Echo:
        Write(connection, SampleProtocolId::S2C_Echo, frame.payload);
        return;
      default: return;
    }
  }

  void Write(const ConnectionPtr& connection, SampleProtocolId id, const std::vector<std::uint8_t>& payload) {
    WriteRaw(connection, client::WireFormat::FrameProtocol(static_cast<std::int32_t>(id), payload));
  }

  // Socket thread only. Takes the bytes by value because they must live until the asynchronous
  // write is done. If a write is running, its completion picks this buffer up, which keeps the
  // order and prevents two writes from mixing on the stream.
  void WriteRaw(const ConnectionPtr& connection, std::vector<std::uint8_t> bytes) {
    if (!connection->open) return;
    connection->writes.push_back(std::move(bytes));
    if (!connection->writing) WriteNext(connection);
  }

  // Needs a non-empty queue and no write in flight. Each completion removes the buffer it sent and
  // starts the next.
  void WriteNext(const ConnectionPtr& connection) {
    connection->writing = true;
    asio::async_write(connection->socket, asio::buffer(connection->writes.front()),
                      [this, connection](const asio::error_code& ec, std::size_t) {
                        // Cleared before Close can be called below, so that Close drops the whole
                        // queue instead of keeping the front buffer.
                        connection->writing = false;
                        // A close while the write was in flight (or with its completion already
                        // queued) kept only the buffer being written; the rest is gone.
                        if (!connection->open) {
                          connection->writes.clear();
                          return;
                        }
                        if (ec) {
                          Close(connection, "a write failed");
                          return;
                        }
                        connection->writes.pop_front();
                        if (!connection->writes.empty())
                          WriteNext(connection);
                        else if (connection->closeWhenDrained)
                          Close(connection, "closed by the server");
                      });
  }

  // Runs once per connection; later calls return at the open check. It removes the connection from
  // the list, so a caller looping over the connections must loop over a copy.
  void Close(const ConnectionPtr& connection, const std::string& why) {
    if (!connection->open) return;
    connection->open = false;
    asio::error_code ignored;
    connection->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    connection->socket.close(ignored);
    // The buffer of a write in flight stays until its completion runs: asio may still read it.
    if (connection->writing)
      connection->writes.erase(std::next(connection->writes.begin()), connection->writes.end());
    else
      connection->writes.clear();
    connections.remove(connection);
    --open;
    Note("closed a connection: " + why);
  }

  // Runs the work on the socket thread and waits for it. Capturing by reference holds because this
  // frame stays alive until done is set. Called on the socket thread itself it would wait forever,
  // and the io thread must be running.
  template <typename Work>
  void Run(Work work) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    asio::post(io, [&] {
      work();
      done.set_value();
    });
    finished.wait();
  }
};

GameServer::GameServer() : GameServer(Options{}) {}

GameServer::GameServer(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

GameServer::~GameServer() { Stop(); }

// Each step runs only if the one before succeeded, so ec keeps the first failure for LastError.
bool GameServer::Start() {
  asio::error_code ec;
  const asio::ip::address address = asio::ip::make_address(impl_->options.address, ec);
  if (ec) {
    lastError_ = "bad address " + impl_->options.address;
    return false;
  }
  const asio::ip::tcp::endpoint endpoint(address, impl_->options.port);
  impl_->acceptor.open(endpoint.protocol(), ec);
  if (!ec) impl_->acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
  if (!ec) impl_->acceptor.bind(endpoint, ec);
  if (!ec) impl_->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    lastError_ = ec.message();
    return false;
  }
  // The first accept is set up before the thread exists, so nothing else uses the acceptor at the
  // same time.
  impl_->Accept();
  impl_->thread = std::thread([this] { impl_->io.run(); });
  return true;
}

void GameServer::Stop() {
  // Covers a server that never started and a second call, such as the destructor's after an
  // explicit Stop. Without a thread, Run would wait forever.
  if (!impl_->thread.joinable()) return;
  impl_->Run([this] {
    asio::error_code ignored;
    impl_->acceptor.close(ignored);
    // A copy, because Close removes entries from the original list.
    const auto connections = impl_->connections;
    for (const auto& connection : connections) impl_->Close(connection, "the server stopped");
  });
  impl_->work.reset();
  // Makes run() return even though completions of the closed sockets may still be queued; the join
  // then waits for the thread to leave it.
  impl_->io.stop();
  impl_->thread.join();
}

// Asks the socket rather than the options, so with port 0 it gives the port the system chose.
// Answers 0 when the acceptor is not open.
std::uint16_t GameServer::Port() const {
  asio::error_code ec;
  const auto endpoint = impl_->acceptor.local_endpoint(ec);
  return ec ? 0 : endpoint.port();
}

void GameServer::SetAnswering(const bool answering) { impl_->answering = answering; }

void GameServer::SetReading(const bool reading) {
  impl_->reading = reading;
  if (!reading) return;
  // Connections whose read chain ended while reading was off need a new read; those with one
  // pending are skipped inside Read.
  asio::post(impl_->io, [this] {
    for (const auto& connection : impl_->connections) impl_->Read(connection);
  });
}

void GameServer::SendToAll(const std::int32_t id, const std::vector<std::uint8_t>& payload) {
  SendRawToAll(client::WireFormat::FrameProtocol(id, payload));
}

void GameServer::SendRawToAll(const std::vector<std::uint8_t>& bytes) {
  // The bytes are captured by copy since the caller's vector may be gone when this runs. Every
  // connection then queues a copy of its own.
  asio::post(impl_->io, [this, bytes] {
    for (const auto& connection : impl_->connections) impl_->WriteRaw(connection, bytes);
  });
}

void GameServer::CloseAll() {
  // Behind the writes already posted, so that "send half a frame, then close" keeps its order.
  asio::post(impl_->io, [this] {
    const auto connections = impl_->connections;
    for (const auto& connection : connections) {
      if (connection->writes.empty())
        impl_->Close(connection, "closed by the server");
      else
        connection->closeWhenDrained = true;
    }
  });
}

std::size_t GameServer::AcceptedCount() const { return impl_->accepted; }

std::size_t GameServer::OpenCount() const { return impl_->open; }

std::vector<ReceivedFrame> GameServer::Received() const {
  const std::lock_guard lock(impl_->logMutex);
  return impl_->received;
}

bool GameServer::WaitForReceived(const std::size_t count, const std::chrono::milliseconds timeout) const {
  // The predicate is checked under the lock before the first sleep, so a count already reached
  // returns at once. With keepLog off nothing is recorded, and a count above 0 runs into the
  // timeout.
  std::unique_lock lock(impl_->logMutex);
  return impl_->logChanged.wait_for(lock, timeout, [&] { return impl_->received.size() >= count; });
}

bool GameServer::WaitForAccepted(const std::size_t count, const std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->logMutex);
  return impl_->logChanged.wait_for(lock, timeout, [&] { return impl_->accepted >= count; });
}

void GameServer::SetLogSink(std::function<void(const std::string&)> sink) {
  const std::lock_guard lock(impl_->logMutex);
  impl_->sink = std::move(sink);
}

}  // namespace gameserver
