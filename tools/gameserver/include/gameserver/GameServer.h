// A small game server for loopback runs of the sample game: it speaks the client's wire format,
// answers the sample protocol (login, role move, ping), and lets tests play a difficult peer
// (close mid-frame, stop answering, stop reading, flood).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gameserver {

struct ReceivedFrame {
  std::int32_t id = 0;
  std::vector<std::uint8_t> payload;
};

class GameServer {
 public:
  struct Options {
    std::string address = "127.0.0.1";
    std::uint16_t port = 0;  // 0: the system picks a free port
    bool keepLog = true;     // record every received frame for Received()
  };

  GameServer();
  explicit GameServer(Options options);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds and listens; false (with the reason in LastError) when the address cannot be used.
  bool Start();
  void Stop();
  std::uint16_t Port() const;
  const std::string& LastError() const { return lastError_; }

  // Peer behaviour, callable from any thread.
  void SetAnswering(bool answering);  // false: frames are still read and logged, never answered
  void SetReading(bool reading);      // false: sockets are not read (a slow reader)
  void SendToAll(std::int32_t id, const std::vector<std::uint8_t>& payload);
  void SendRawToAll(const std::vector<std::uint8_t>& bytes);  // any bytes, e.g. half a frame
  void CloseAll();

  std::size_t AcceptedCount() const;
  std::size_t OpenCount() const;
  std::vector<ReceivedFrame> Received() const;
  // Waits until at least `count` frames were received, or the time is up.
  bool WaitForReceived(std::size_t count, std::chrono::milliseconds timeout) const;
  bool WaitForAccepted(std::size_t count, std::chrono::milliseconds timeout) const;

  // A line per notable thing that happens (accepts, logins, closes), for the program's output.
  void SetLogSink(std::function<void(const std::string&)> sink);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string lastError_;
};

}  // namespace gameserver
