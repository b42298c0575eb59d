// The client's one session with the game server. The scripts connect it, send their encoded
// messages through it and hear from it: each frame it hands a bounded number of received messages
// to Lua "ProcessProtocol", pings the server, declares the connection dead when the server falls
// silent after a ping, and reports connection events to Lua "OnConnectionEvent". Main thread only;
// the transport's event queue is the one thread boundary.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "session/C2SPrtcData.h"
#include "session/CS2CPrtcData.h"
#include "session/GatewayEvent.h"

namespace client {

class NetClient;
class SessionClock;
class SessionScript;

class CGameSession {
 public:
  enum class ConnectState : std::int32_t { Connecting = 0, Connected = 1, Disconnected = 2 };

  // The process-wide session (Singleton<CGameSession>), over the Lua state owner's state and the
  // system clocks.
  static CGameSession& Instance();

  CGameSession();
  CGameSession(std::unique_ptr<SessionScript> script, std::shared_ptr<const SessionClock> clock);
  ~CGameSession();
  CGameSession(const CGameSession&) = delete;
  CGameSession& operator=(const CGameSession&) = delete;

  // --- the members the scripts reach ---
  // Whether the text is an IPv4 or IPv6 address literal (IPv6 also in square brackets).
  static bool IsValidIpAddress(std::string_view text);
  // Stores the four values (the password in memory only, never logged), leaves local-server mode
  // and connects.
  void ConnectToServer(std::string_view addr, std::int32_t port, std::string_view userName, std::string_view password);
  bool IsConnecting() const;
  bool IsConnected() const;
  // Releases the transport client and hands every waiting message to "ClearProtocol".
  void Close();
  // The silence check with the given limit in seconds.
  void CheckConnection(std::int32_t seconds);
  // Writes value as 4 little-endian bytes at offset; false (nothing written) when they do not fit.
  static bool IntToBytes(std::int32_t value, std::span<std::uint8_t> buffer, std::size_t offset);
  static void TestBytes() {}
  bool IsProcessingPaused = false;
  bool IsSendingPaused = false;

  // --- the host's entry points ---
  // Frames and sends one message of the scripts; held while sending is paused; dropped unless
  // connected.
  void SendProtocol(std::int32_t prtcId, std::span<const std::uint8_t> data);
  // Once per frame, dt in seconds.
  void Tick(float dt);

  float PingInterval = 5;
  std::int32_t MaxProcessProtocol = 60;
  std::int32_t MaxProcessSpecialProtocol = 20;
  std::int32_t MaxSecondsCheckConnection = 10;
  std::int32_t LatencyMillisecond = 0;  // simulated receive latency; 0 = off
  bool IsLocalServerMode = false;
  std::string IP;
  std::int32_t Port = 0;
  std::string UserName;
  std::string Password;
  // Applied to each new connection attempt.
  std::chrono::milliseconds ConnectTimeOut{15000};
  // What may wait for delivery, in messages and in bytes. Past either the session stops reading
  // from the server until the scripts catch up: a flooding server is held back by TCP itself and
  // nothing it sent is dropped. Applied to each new connection attempt.
  std::size_t MaxWaitingProtocols = 20000;
  std::size_t MaxWaitingBytes = 32u << 20;

  // The milliseconds since 1970 UTC that a ping carries (GameUtil.GetPingTimeStamp).
  double GetPingTimeStamp() const;

  ConnectState GetConnectState() const { return connectState_; }
  // Received messages not yet delivered (both lists).
  std::size_t WaitingMessageCount() const;

 private:
  void Connect();
  void ReleaseClient();
  void OnGatewayEvent(EVENT e);
  void OnReceiveSocketPrtc(const std::vector<std::uint8_t>& body);
  void DispatchTransport();
  void ReportGatewayEvent();
  void FlushHeldSends();
  void DeliverWaiting();
  void KeepAlive(float pingInterval, float dt);
  void DoSendPing();
  std::size_t FetchProtocols();
  void ClearProtocols();
  void Acknowledge(const NetClient* client, std::size_t count, std::size_t bytes);

  std::unique_ptr<SessionScript> script_;
  std::shared_ptr<const SessionClock> clock_;

  std::unique_ptr<NetClient> netClientNode_;
  // Clients released while their own dispatch runs (a Lua handler closed or reconnected); they
  // are destroyed once that dispatch has returned.
  std::vector<std::unique_ptr<NetClient>> retiredClients_;
  bool dispatching_ = false;

  EVENT gatewayEvent_ = EVENT::NONE;
  ConnectState connectState_ = ConnectState::Disconnected;
  std::deque<CS2CPrtcData> unprocessedPrtcList_;
  mutable std::mutex csSession_;  // guards newPrtcList_
  std::deque<CS2CPrtcData> newPrtcList_;
  std::vector<C2SPrtcData> toSendPrtcList_;
  float pingInterval_ = 0;
  std::int64_t lastSendPingTime_ = 0;
  std::int64_t lastRecvAliveTime_ = 0;
};

}  // namespace client
