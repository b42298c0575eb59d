/*
 * Runs the game connection from Tick and hands its messages and events to the script. Connect
 * builds a NetClient whose callbacks queue messages in newPrtcList_ and connection changes in
 * gatewayEvent_. FetchProtocols moves the messages that are due to unprocessedPrtcList_, and
 * DeliverWaiting feeds them to the script and acknowledges them. Close, a lost connection and a
 * failed silence check all end in ClearProtocols, which empties the queues. Script handlers may
 * call back into the session at almost any step, so lists and codes are taken out before the
 * script runs.
 */
#include "session/CGameSession.h"

#include <utility>

#include "IpAddressText.h"
#include "core/NiloDebuger.h"
#include "core/Singleton.h"
#include "session/LuaSessionScript.h"
#include "session/NetClient.h"
#include "session/SessionClock.h"
#include "session/WireFormat.h"

namespace client {

namespace {

// Five seconds of silence, after which CheckConnection sends a ping without waiting for KeepAlive.
constexpr std::int64_t kCatchUpPingTicks = 5 * SessionClock::TicksPerSecond;

// Lua receives the enum's own number, so renumbering EVENT changes what the scripts see.
std::int32_t GatewayCode(const EVENT e) { return static_cast<std::int32_t>(e); }

}  // namespace

CGameSession& CGameSession::Instance() { return Singleton<CGameSession>::Instance(); }

CGameSession::CGameSession()
    : CGameSession(std::make_unique<LuaSessionScript>(), std::make_shared<SystemSessionClock>()) {}

CGameSession::CGameSession(std::unique_ptr<SessionScript> script, std::shared_ptr<const SessionClock> clock)
    : script_(std::move(script)), clock_(std::move(clock)) {}

CGameSession::~CGameSession() {
  // The client's callbacks capture this, so it is released while the members they use still exist.
  if (netClientNode_) netClientNode_->Release();
}

bool CGameSession::IsValidIpAddress(const std::string_view text) { return ParseIpAddressText(text).has_value(); }

void CGameSession::ConnectToServer(const std::string_view addr, const std::int32_t port,
                                   const std::string_view userName, const std::string_view password) {
  // Kept in members, so a later Connect without arguments reaches the same server. While a
  // connection is already up or being made, the new values are stored but Connect leaves that
  // connection alone.
  IP = std::string(addr);
  Port = port;
  UserName = std::string(userName);
  Password = std::string(password);
  IsLocalServerMode = false;
  Connect();
}

bool CGameSession::IsConnecting() const {
  return netClientNode_ != nullptr && connectState_ == ConnectState::Connecting;
}

bool CGameSession::IsConnected() const { return netClientNode_ != nullptr && connectState_ == ConnectState::Connected; }

bool CGameSession::IntToBytes(const std::int32_t value, const std::span<std::uint8_t> buffer, const std::size_t offset) {
  return WireFormat::IntToBytes(value, buffer, offset);
}

void CGameSession::Connect() {
  if (IsLocalServerMode) return;
  if (netClientNode_ &&
      (connectState_ == ConnectState::Connecting || connectState_ == ConnectState::Connected))
    return;
  // A client left from an earlier connection still holds its socket and send thread.
  ReleaseClient();
  netClientNode_ = std::make_unique<NetClient>();
  // Handlers, timeout and budget are set before Start, so the first event already finds them in
  // place.
  netClientNode_->AddReceiveHandler(
      [this](const std::weak_ptr<ExSocket>&, std::vector<std::uint8_t>& body) { OnReceiveSocketPrtc(body); });
  netClientNode_->OnGatewayEvent = [this](const EVENT e) { OnGatewayEvent(e); };
  netClientNode_->SetConnectTimeOut(ConnectTimeOut);
  netClientNode_->SetReceiveBudget(MaxWaitingProtocols, MaxWaitingBytes);
  // From here on the session must acknowledge each message itself, whether it is delivered,
  // cleared or dropped as too short.
  netClientNode_->HoldReceivedUntilAcknowledged(true);
  connectState_ = ConnectState::Connecting;
  NiloDebuger::LogFormat("GameSession Connect {0}:{1}", IP, Port);
  netClientNode_->Start(IP, Port);
}

void CGameSession::ReleaseClient() {
  if (!netClientNode_) return;
  netClientNode_->Release();
  // A handler may close or reconnect from inside DoNetMessage; destroying the client there would
  // pull it from under its own running call, so it is parked until DispatchTransport ends.
  if (dispatching_)
    retiredClients_.push_back(std::move(netClientNode_));
  else
    netClientNode_.reset();
}

void CGameSession::Close() {
  if (netClientNode_) {
    ReleaseClient();
    connectState_ = ConnectState::Disconnected;
    NiloDebuger::LogWarning("GameSession Close");
  }
  // A closed session reports nothing, not even a code still pending from before.
  gatewayEvent_ = EVENT::NONE;
  ClearProtocols();
}

void CGameSession::SendProtocol(const std::int32_t prtcId, const std::span<const std::uint8_t> data) {
  // Without a connection the message is dropped, not held: only IsSendingPaused on a live
  // connection queues it.
  if (connectState_ != ConnectState::Connected || IsLocalServerMode || !netClientNode_) return;
  if (IsSendingPaused) {
    toSendPrtcList_.push_back(C2SPrtcData{prtcId, std::vector<std::uint8_t>(data.begin(), data.end())});
    return;
  }
  netClientNode_->SendSync(WireFormat::FrameProtocol(prtcId, data));
}

// There is room for one pending code, so after several events in one dispatch Lua hears the last
// one stored: a connect and a disconnect in the same frame give only the disconnect.
void CGameSession::OnGatewayEvent(const EVENT e) {
  NiloDebuger::LogWarningFormat("GameSession OnEvent {0}", EventName(e));
  switch (e) {
    case EVENT::CONNECTED:
      connectState_ = ConnectState::Connected;
      gatewayEvent_ = EVENT::CONNECTED;
      // The silence watch starts with the connection, so a server that never speaks is noticed.
      lastRecvAliveTime_ = clock_->NowTicks();
      break;
    case EVENT::DISCONNECTED:
    case EVENT::CLOSED:
      // A lost connection comes as a disconnect and then a close, and the two may fall in different
      // frames: the close of a connection already reported lost must not tell Lua a second 2.
      if (e == EVENT::DISCONNECTED || connectState_ != ConnectState::Disconnected)
        gatewayEvent_ = EVENT::DISCONNECTED;
      connectState_ = ConnectState::Disconnected;
      break;
    case EVENT::CONNECT_FAILED:
      connectState_ = ConnectState::Disconnected;
      gatewayEvent_ = EVENT::CONNECT_FAILED;
      break;
    default: break;
  }
  // Messages that arrived before the loss but still wait go to "ClearProtocol" instead of
  // "ProcessProtocol".
  if (connectState_ == ConnectState::Disconnected) ClearProtocols();
}

void CGameSession::OnReceiveSocketPrtc(const std::vector<std::uint8_t>& body) {
  if (body.size() < WireFormat::ID_SIZE) {
    NiloDebuger::LogWarning("Protocol Data Length is too short");
    Acknowledge(netClientNode_.get(), 1, body.size());
    return;
  }
  CS2CPrtcData record;
  record.Type = WireFormat::BytesToInt(body, 0);
  // The id is cut off here, so later byte counts add ID_SIZE back to match the body the client
  // counted.
  record.Buffer.assign(body.begin() + WireFormat::ID_SIZE, body.end());
  record.TimeStamp = clock_->NowTicks();
  lastRecvAliveTime_ = record.TimeStamp;
  const std::lock_guard lock(csSession_);
  newPrtcList_.push_back(std::move(record));
}

void CGameSession::Tick(const float dt) {
  // The client is tested again before each step because the silence check or a script handler may
  // have released it.
  if (netClientNode_) CheckConnection(MaxSecondsCheckConnection);
  if (netClientNode_) KeepAlive(PingInterval, dt);
  if (netClientNode_) DispatchTransport();
  // Also after a failed silence check released the client: Lua still hears the 2.
  ReportGatewayEvent();
  if (!netClientNode_) return;
  FlushHeldSends();
  // Pausing stops delivery only: the transport, pings and held sends above still run, and messages
  // gather in newPrtcList_.
  if (IsProcessingPaused) return;
  DeliverWaiting();
}

void CGameSession::DispatchTransport() {
  dispatching_ = true;
  netClientNode_->DoNetMessage();
  dispatching_ = false;
  retiredClients_.clear();
}

void CGameSession::ReportGatewayEvent() {
  if (gatewayEvent_ == EVENT::NONE) return;
  const std::int32_t code = GatewayCode(gatewayEvent_);
  // Cleared before the script runs; a handler that reconnects or closes may change the pending
  // event, and clearing afterwards would wipe that.
  gatewayEvent_ = EVENT::NONE;
  script_->OnConnectionEvent(code);
}

void CGameSession::FlushHeldSends() {
  if (IsSendingPaused || toSendPrtcList_.empty()) return;
  std::vector<C2SPrtcData> held;
  held.swap(toSendPrtcList_);
  // Sent in the order they were queued, and through SendProtocol, so its connection check applies
  // again.
  for (const C2SPrtcData& message : held) SendProtocol(message.PrtcId, message.PrtcData);
}

void CGameSession::DeliverWaiting() {
  const std::size_t n = FetchProtocols();
  if (n < 1) return;
  // Measured once for the whole batch: with a limit of 20 and 25 waiting, every message delivered
  // in this Tick carries true, even after the backlog has shrunk below 20.
  const bool isSimple = n > static_cast<std::size_t>(std::max(MaxProcessSpecialProtocol, 0));
  const NetClient* const client = netClientNode_.get();
  std::size_t taken = 0;
  std::size_t takenBytes = 0;
  for (std::int32_t i = 0; i < MaxProcessProtocol && taken < n; ++i) {
    // A handler may have closed the session, which empties the list.
    if (unprocessedPrtcList_.empty()) break;
    // Taken off the list before the handler runs, so a handler that closes the session does not
    // get the same message again through "ClearProtocol".
    const CS2CPrtcData record = std::move(unprocessedPrtcList_.front());
    unprocessedPrtcList_.pop_front();
    ++taken;
    takenBytes += WireFormat::ID_SIZE + record.Buffer.size();
    // A message with an id of zero or less is not delivered, yet still counts as taken and is
    // acknowledged.
    if (record.Type > 0) script_->ProcessProtocol(record.Type, record.Buffer, isSimple);
    if (IsProcessingPaused) break;
  }
  Acknowledge(client, taken, takenBytes);
}

// Only the client that received the messages hears of them: a handler may have closed the
// session or connected it anew meanwhile.
void CGameSession::Acknowledge(const NetClient* client, const std::size_t count, const std::size_t bytes) {
  if (client != nullptr && client == netClientNode_.get() && count > 0) netClientNode_->Acknowledge(count, bytes);
}

std::size_t CGameSession::FetchProtocols() {
  const std::lock_guard lock(csSession_);
  if (LatencyMillisecond < 1) {
    for (CS2CPrtcData& record : newPrtcList_) unprocessedPrtcList_.push_back(std::move(record));
    newPrtcList_.clear();
  } else {
    const std::int64_t now = clock_->NowTicks();
    const std::int64_t latency = static_cast<std::int64_t>(LatencyMillisecond) * SessionClock::TicksPerMillisecond;
    std::deque<CS2CPrtcData> younger;
    for (CS2CPrtcData& record : newPrtcList_) {
      // Strictly older: with a latency of 100 ms, a message exactly 100 ms old waits for a later
      // fetch. Both lists keep the order of arrival.
      if (now - record.TimeStamp > latency)
        unprocessedPrtcList_.push_back(std::move(record));
      else
        younger.push_back(std::move(record));
    }
    newPrtcList_.swap(younger);
  }
  return unprocessedPrtcList_.size();
}

void CGameSession::ClearProtocols() {
  // With no latency, FetchProtocols moves every message over, however young. The delay stays off
  // until it is set again.
  LatencyMillisecond = 0;
  FetchProtocols();
  // Taken out first: a "ClearProtocol" handler may reach the session again.
  std::deque<CS2CPrtcData> waiting;
  waiting.swap(unprocessedPrtcList_);
  const NetClient* const client = netClientNode_.get();
  std::size_t bytes = 0;
  for (const CS2CPrtcData& record : waiting) bytes += WireFormat::ID_SIZE + record.Buffer.size();
  for (const CS2CPrtcData& record : waiting) script_->ClearProtocol(record.Type, record.Buffer);
  Acknowledge(client, waiting.size(), bytes);
  {
    const std::lock_guard lock(csSession_);
    newPrtcList_.clear();
  }
  // The next connection starts unpaused and without sends meant for this one.
  IsSendingPaused = false;
  toSendPrtcList_.clear();
}

void CGameSession::CheckConnection(const std::int32_t seconds) {
  if (!netClientNode_) return;
  if (connectState_ != ConnectState::Connected || IsProcessingPaused) {
    // Zero switches the silence watch off; the next message or connect starts it again, so time
    // spent paused is not counted as silence.
    lastRecvAliveTime_ = 0;
    return;
  }
  if (lastRecvAliveTime_ == 0) return;
  const std::int64_t now = clock_->NowTicks();
  // Say seconds is 15 and the last ping went out before the last message. Just past 5 s of silence
  // a ping is sent and both times move to now, so the disconnect comes after 15 s more, at about
  // 20 s. Had KeepAlive pinged at 3 s, this step would be skipped and the disconnect would come
  // just past 15 s.
  if (now - lastRecvAliveTime_ > kCatchUpPingTicks && lastSendPingTime_ < lastRecvAliveTime_) {
    DoSendPing();
    pingInterval_ = 0;
    lastSendPingTime_ = now;
    lastRecvAliveTime_ = now;
  }
  if (now - lastRecvAliveTime_ > static_cast<std::int64_t>(seconds) * SessionClock::TicksPerSecond &&
      lastSendPingTime_ >= lastRecvAliveTime_) {
    NiloDebuger::LogWarningFormat("Disconnect By CheckConnection! interval: {0}", seconds);
    lastRecvAliveTime_ = 0;
    // Released as Close does, so nothing more reaches "ProcessProtocol" once Lua hears the 2.
    ReleaseClient();
    connectState_ = ConnectState::Disconnected;
    gatewayEvent_ = EVENT::DISCONNECTED;
    ClearProtocols();
  }
}

void CGameSession::KeepAlive(const float pingInterval, const float dt) {
  if (connectState_ != ConnectState::Connected) return;
  pingInterval_ += dt;
  // The interval restarts from zero, so any overshoot is not carried into the next one.
  if (pingInterval_ > pingInterval) {
    DoSendPing();
    lastSendPingTime_ = clock_->NowTicks();
    pingInterval_ = 0;
  }
}

void CGameSession::DoSendPing() { script_->SendProtocolPing(GetPingTimeStamp()); }

double CGameSession::GetPingTimeStamp() const { return clock_->UtcMilliseconds(); }

std::size_t CGameSession::WaitingMessageCount() const {
  // Includes messages still held back by the latency setting.
  const std::lock_guard lock(csSession_);
  return newPrtcList_.size() + unprocessedPrtcList_.size();
}

}  // namespace client
