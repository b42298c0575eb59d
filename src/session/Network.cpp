/*
 * Runs one TCP connection with two threads of its own beside the caller's: the socket thread runs
 * io_, and a send thread drains cachedSendMessageQueue_. Connect posts the attempt to the socket
 * thread, where received bytes are cut into bodies, counted against the budget and queued in
 * conEventArgsQueue_ for the owner to take. Completions compare their socket with serviceSocket_,
 * so those of a replaced or closed socket are ignored. Reading stops when the budget is reached
 * and resumes through Acknowledge. After Release, Connect does nothing.
 */
#include "session/Network.h"

#include <asio/post.hpp>

#include <algorithm>
#include <functional>
#include <future>
#include <string>
#include <utility>

#include "IpAddressText.h"
#include "core/NiloDebuger.h"
#include "session/ExSocket.h"
#include "session/MessageProcessUtil.h"

namespace client {

// The work guard keeps io_.run() from returning while no operation is pending. ioThread_ is
// declared last, so the members it uses exist before it starts.
Network::Network()
    : work_(asio::make_work_guard(io_)), connectTimer_(io_), ioThread_([this] { io_.run(); }) {}

Network::~Network() { Release(); }

void Network::Connect(const std::string_view ipStr, const int port) {
  if (released_) return;
  cachedSendMessageQueue_.Clear();
  conEventArgsQueue_.Clear();

  const std::optional<asio::ip::address> address = ParseIpAddressText(ipStr);
  if (!address) {
    NiloDebuger::LogErrorFormat("IPAddress Parse Failed: {0}", ipStr);
    QueueEvent(EnumConnectionEventType::connect_failed, nullptr);
    return;
  }
  // Checked before the narrowing cast, which would turn 65536 into port 0.
  if (port < 0 || port > 65535) {
    QueueEvent(EnumConnectionEventType::connect_failed, nullptr);
    return;
  }
  const asio::ip::tcp::endpoint endpoint(*address, static_cast<unsigned short>(port));
  asio::post(io_, [this, endpoint] { BeginConnect(endpoint); });

  // The old loop is joined before the new one starts, so two loops never take messages from the
  // queue at the same time.
  StopSendThread();
  syncSendMessageThread_ = std::jthread([this](const std::stop_token& stop) { SendLoop(stop); });
}

void Network::SendMessage(std::vector<std::uint8_t> framed) {
  {
    // Enqueuing under the signal mutex means the send thread cannot find the queue empty and then
    // miss this notification before it sleeps.
    const std::lock_guard lock(sendSignalMutex_);
    cachedSendMessageQueue_.Enqueue(std::move(framed));
  }
  sendSignal_.notify_one();
}

std::size_t Network::GetMessageCount() const { return conEventArgsQueue_.Count(); }

std::optional<ConnectionEventArgs> Network::TryDequeueMessage() { return conEventArgsQueue_.TryDequeue(); }

// The order matters: the posted work needs a running io_, so io_.stop() comes after it, and the
// queues are cleared after CloseSocket so that its close event is discarded. Called from the
// socket thread, this would wait for itself forever.
void Network::Release() {
  if (released_) return;
  released_ = true;
  // Closing first ends a write that waits on a slow peer, so the send thread can stop.
  RunOnSocketThreadAndWait([this] {
    CloseSocket();
    connectTimer_.cancel();
  });
  cachedSendMessageQueue_.Clear();
  conEventArgsQueue_.Clear();
  StopSendThread();
  work_.reset();
  io_.stop();
  if (ioThread_.joinable()) ioThread_.join();
  SetCurrentSocket(nullptr);
  dataToken_.Reset(true);
}

// --- socket thread -------------------------------------------------------------------------------

void Network::BeginConnect(const asio::ip::tcp::endpoint& endpoint) {
  DropSocketQuietly();
  connectTimer_.cancel();

  auto socket = std::make_shared<ExSocket>(io_);
  if (!socket->Open(endpoint.protocol())) {
    QueueEvent(EnumConnectionEventType::connect_failed, nullptr);
    return;
  }
  SetCurrentSocket(socket);
  socket->Native().async_connect(endpoint,
                                 [this, socket](const asio::error_code& ec) { OnConnectCompleted(socket, ec); });
  connectTimer_.expires_after(connectTimeOut_);
  connectTimer_.async_wait([this, socket](const asio::error_code& ec) {
    if (!ec) OnConnectTimeOut(socket);
  });
}

void Network::OnConnectCompleted(const std::shared_ptr<ExSocket>& socket, const asio::error_code& ec) {
  if (socket != CurrentSocket()) return;  // replaced, released or timed out meanwhile
  connectTimer_.cancel();
  if (ec) {
    // Reported once, at once; the time-out is cancelled so it cannot report a second failure.
    DropSocketQuietly();
    QueueEvent(EnumConnectionEventType::connect_failed, nullptr);
    return;
  }
  socket->MarkConnected();
  // Queued before the first read starts, so the owner sees connect ahead of every recv of this
  // connection.
  QueueEvent(EnumConnectionEventType::connect, socket);
  dataToken_.Reset(true);
  ResetReceiveCount();
  StartReceive(socket);
}

void Network::OnConnectTimeOut(const std::shared_ptr<ExSocket>& socket) {
  // Cancelling the timer cannot recall a handler already waiting to run, so a connect that
  // finished just before is recognised here.
  if (socket != CurrentSocket() || socket->Connected()) return;
  DropSocketQuietly();
  QueueEvent(EnumConnectionEventType::connect_failed, nullptr);
}

void Network::StartReceive(const std::shared_ptr<ExSocket>& socket) {
  // bufferBlock_ is shared by all reads, so the next read starts only after OnReceive has parsed
  // this one. The handler's copy of socket keeps it alive until completion.
  socket->Native().async_read_some(asio::buffer(bufferBlock_),
                                   [this, socket](const asio::error_code& ec, const std::size_t bytes) {
                                     OnReceive(socket, ec, bytes);
                                   });
}

void Network::OnReceive(const std::shared_ptr<ExSocket>& socket, const asio::error_code& ec,
                        const std::size_t bytes) {
  if (socket != CurrentSocket()) return;  // closed by us: no disconnect of its own
  // A lost connection yields two events, disconnect here and then close from CloseSocket.
  if (ec || bytes == 0) {
    QueueEvent(EnumConnectionEventType::disconnect, socket);
    CloseSocket();
    return;
  }
  MessageProcessUtil::ReadResult result =
      MessageProcessUtil::TryReadMessage(dataToken_, std::span<const std::uint8_t>(bufferBlock_.data(), bytes));
  if (!result.Ok) {
    // A framing fault drops the connection, and with it what the same read brought: the peer
    // cannot be trusted to have framed those bodies either.
    CloseSocket();
    return;
  }
  const bool overBudget = CountReceived(result.Bodies, socket);
  for (std::vector<std::uint8_t>& body : result.Bodies)
    QueueEvent(EnumConnectionEventType::recv, socket, std::move(body));
  if (!overBudget) StartReceive(socket);
}

// Counted before they are queued, so no acknowledgement can come first. True when reading must
// wait: the socket is then parked until Acknowledge brings the count back under the budget.
bool Network::CountReceived(const std::vector<std::vector<std::uint8_t>>& bodies,
                            const std::shared_ptr<ExSocket>& socket) {
  std::size_t bytes = 0;
  for (const std::vector<std::uint8_t>& body : bodies) bytes += body.size();
  const std::lock_guard lock(budgetMutex_);
  pendingCount_ += bodies.size();
  pendingBytes_ += bytes;
  // Reaching a limit is enough to park: with a count budget of 20000 and 19990 pending, a read of
  // 10 bodies stops reading. Those bodies are still queued, so a larger read can pass the limit.
  if (pendingCount_ < budget_.count && pendingBytes_ < budget_.bytes) return false;
  parkedSocket_ = socket;
  return true;
}

void Network::ResetReceiveCount() {
  const std::lock_guard lock(budgetMutex_);
  pendingCount_ = 0;
  pendingBytes_ = 0;
  parkedSocket_.reset();
}

void Network::SetReceiveBudget(const ReceiveBudget budget) {
  const std::lock_guard lock(budgetMutex_);
  // Nothing is below a limit of 0, so reading would stay parked even with nothing pending; a limit
  // of 1 lets it resume at 0.
  budget_ = {std::max<std::size_t>(budget.count, 1), std::max<std::size_t>(budget.bytes, 1)};
}

void Network::Acknowledge(const std::size_t count, const std::size_t bytes) {
  std::shared_ptr<ExSocket> resume;
  {
    const std::lock_guard lock(budgetMutex_);
    // Clamped, so acknowledging 5 with 3 pending leaves 0 instead of wrapping to a huge unsigned
    // value.
    pendingCount_ -= std::min(count, pendingCount_);
    pendingBytes_ -= std::min(bytes, pendingBytes_);
    // The swap empties parkedSocket_ under the lock, so two acknowledgements cannot both restart
    // reading.
    if (parkedSocket_ && pendingCount_ < budget_.count && pendingBytes_ < budget_.bytes) resume.swap(parkedSocket_);
  }
  if (resume) {
    asio::post(io_, [this, resume] {
      if (resume == CurrentSocket()) StartReceive(resume);
    });
  }
}

void Network::OnSendFailed(const std::shared_ptr<ExSocket>& socket) {
  // Several failed sends can each post this call; the first closes the socket, so the rest return
  // here and one disconnect is reported.
  if (socket != CurrentSocket()) return;
  // The session must not go on believing it is connected while nothing reaches the server.
  QueueEvent(EnumConnectionEventType::disconnect, socket);
  CloseSocket();
}

void Network::CloseSocket() {
  const std::shared_ptr<ExSocket> socket = CurrentSocket();
  if (!socket) return;
  QueueEvent(EnumConnectionEventType::close, socket);
  socket->Close();
  SetCurrentSocket(nullptr);
  dataToken_.Reset(true);
}

// Queues no event: a replaced connection ends unreported, and a failed connect is reported by the
// caller.
void Network::DropSocketQuietly() {
  const std::shared_ptr<ExSocket> socket = CurrentSocket();
  if (!socket) return;
  socket->Close();
  SetCurrentSocket(nullptr);
}

// --- shared --------------------------------------------------------------------------------------

std::shared_ptr<ExSocket> Network::CurrentSocket() const {
  const std::lock_guard lock(socketMutex_);
  return serviceSocket_;
}

void Network::SetCurrentSocket(std::shared_ptr<ExSocket> socket) {
  const std::lock_guard lock(socketMutex_);
  serviceSocket_ = std::move(socket);
}

void Network::QueueEvent(const EnumConnectionEventType type, const std::shared_ptr<ExSocket>& socket,
                         std::vector<std::uint8_t> message) {
  ConnectionEventArgs args;
  args.EventType = type;
  args.Exsocket = socket;
  args.Message = std::move(message);
  conEventArgsQueue_.Enqueue(std::move(args));
}

void Network::RunOnSocketThreadAndWait(const std::function<void()>& work) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  asio::post(io_, [&work, &done] {
    work();
    done.set_value();
  });
  finished.wait();
}

// --- send thread ---------------------------------------------------------------------------------

void Network::StopSendThread() {
  if (!syncSendMessageThread_.joinable()) return;
  syncSendMessageThread_.request_stop();
  syncSendMessageThread_.join();
}

void Network::SendLoop(const std::stop_token& stop) {
  while (!stop.stop_requested()) {
    std::optional<std::vector<std::uint8_t>> message = cachedSendMessageQueue_.TryDequeue();
    const std::shared_ptr<ExSocket> socket = CurrentSocket();
    if (!message) {
      std::unique_lock lock(sendSignalMutex_);
      // Wakes on a queued message, on a stop request or after 10 ms; the loop then looks at the
      // queue again.
      sendSignal_.wait_for(lock, stop, std::chrono::milliseconds(DO_MESSAGE_INTERVAL),
                           [this] { return cachedSendMessageQueue_.Count() > 0; });
      continue;
    }
    if (!socket) {
      // A message taken while there is no socket is dropped, not kept for a later connection.
      std::this_thread::sleep_for(std::chrono::milliseconds(DO_MESSAGE_INTERVAL));
      continue;
    }
    // Only Failed raises an event; a Dropped or Stopped message is not retried. The call is posted
    // so that the socket is closed on the socket thread.
    if (socket->SendAll(*message, stop) == ExSocket::SendResult::Failed)
      asio::post(io_, [this, socket] { OnSendFailed(socket); });
  }
}

}  // namespace client
