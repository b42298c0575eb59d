// The one TCP connection to the game server: connects under a time-out, reads and reassembles on
// its socket thread, writes from its own send thread, and hands every event to the main thread
// through a locked queue that the owner drains once per frame.
#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "session/ConnectionEventArgs.h"
#include "session/DataToken.h"
#include "session/ThreadSafeQueue.h"

namespace client {

class ExSocket;

class Network {
 public:
  static constexpr int DO_MESSAGE_INTERVAL = 10;  // ms: idle sleep of the send thread
  static constexpr std::size_t BUFFER_SIZE = 8192;
  static constexpr int CONNECT_TIME_OUT = 15000;  // ms

  Network();
  ~Network();
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  // Main thread. Empties both queues and starts a connect attempt. An address that does not parse
  // as a literal, or a port outside 0..65535, queues connect_failed at once.
  void Connect(std::string_view ipStr, int port);
  // Main thread: queues one framed message for the send thread; never blocks on the socket.
  void SendMessage(std::vector<std::uint8_t> framed);
  std::size_t GetMessageCount() const;
  std::optional<ConnectionEventArgs> TryDequeueMessage();
  // Main thread: closes the socket, empties the queues, stops the send thread and the socket
  // thread. A released Network does not connect again.
  void Release();

  // Tests shorten the connect time-out; it applies to the next Connect.
  void SetConnectTimeOut(std::chrono::milliseconds timeout) { connectTimeOut_ = timeout; }

  // How much may wait between the socket and its consumer: bodies received and not yet
  // acknowledged. Past either limit the socket thread stops reading until the consumer catches
  // up, so TCP itself holds a flooding server back and nothing received is ever dropped.
  struct ReceiveBudget {
    std::size_t count;
    std::size_t bytes;
  };
  void SetReceiveBudget(ReceiveBudget budget);
  // Any thread: the consumer is done with `count` bodies holding `bytes` bytes in all.
  void Acknowledge(std::size_t count, std::size_t bytes);

 private:
  void BeginConnect(const asio::ip::tcp::endpoint& endpoint);
  void OnConnectCompleted(const std::shared_ptr<ExSocket>& socket, const asio::error_code& ec);
  void OnConnectTimeOut(const std::shared_ptr<ExSocket>& socket);
  void StartReceive(const std::shared_ptr<ExSocket>& socket);
  void OnReceive(const std::shared_ptr<ExSocket>& socket, const asio::error_code& ec, std::size_t bytes);
  bool CountReceived(const std::vector<std::vector<std::uint8_t>>& bodies, const std::shared_ptr<ExSocket>& socket);
  void ResetReceiveCount();
  void OnSendFailed(const std::shared_ptr<ExSocket>& socket);
  void CloseSocket();
  void DropSocketQuietly();
  std::shared_ptr<ExSocket> CurrentSocket() const;
  void SetCurrentSocket(std::shared_ptr<ExSocket> socket);
  void QueueEvent(EnumConnectionEventType type, const std::shared_ptr<ExSocket>& socket,
                  std::vector<std::uint8_t> message = {});
  void StopSendThread();
  void SendLoop(const std::stop_token& stop);
  void RunOnSocketThreadAndWait(const std::function<void()>& work);

  // Declared first so that it outlives every socket and timer below.
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  asio::steady_timer connectTimer_;
  std::chrono::milliseconds connectTimeOut_{CONNECT_TIME_OUT};

  mutable std::mutex socketMutex_;
  std::shared_ptr<ExSocket> serviceSocket_;

  // Used by the socket thread only (and reset when the socket closes).
  DataToken dataToken_;
  std::array<std::uint8_t, BUFFER_SIZE> bufferBlock_{};

  ThreadSafeQueue<std::vector<std::uint8_t>> cachedSendMessageQueue_;
  // Wakes an idle send thread early when a message is queued; it still looks every 10 ms.
  std::mutex sendSignalMutex_;
  std::condition_variable_any sendSignal_;
  ThreadSafeQueue<ConnectionEventArgs> conEventArgsQueue_;

  std::mutex budgetMutex_;  // guards the four below
  ReceiveBudget budget_{20000, 32u << 20};
  std::size_t pendingCount_ = 0;
  std::size_t pendingBytes_ = 0;
  std::shared_ptr<ExSocket> parkedSocket_;  // the socket not being read while over budget

  bool released_ = false;
  std::jthread syncSendMessageThread_;
  std::thread ioThread_;
};

}  // namespace client
