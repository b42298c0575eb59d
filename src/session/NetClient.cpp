/*
 * Wraps a Network and turns its queued events into callbacks, run on whichever thread calls
 * DoNetMessage. Handlers and limits belong in place before Start.
 */
#include "session/NetClient.h"

#include "session/Network.h"

namespace client {

NetClient::NetClient() : network_(std::make_unique<Network>()) {}

// An owner may have called Release already, so releasing twice must stay harmless.
NetClient::~NetClient() { Release(); }

void NetClient::Start(const std::string_view ipStr, const int port) {
  ip_ = std::string(ipStr);
  network_->Connect(ipStr, port);
}

void NetClient::SendSync(std::vector<std::uint8_t> data) { network_->SendMessage(std::move(data)); }

void NetClient::SetConnectTimeOut(const std::chrono::milliseconds timeout) { network_->SetConnectTimeOut(timeout); }

void NetClient::SetReceiveBudget(const std::size_t count, const std::size_t bytes) {
  network_->SetReceiveBudget({count, bytes});
}

void NetClient::Acknowledge(const std::size_t count, const std::size_t bytes) { network_->Acknowledge(count, bytes); }

void NetClient::Raise(const EVENT e) {
  if (OnGatewayEvent) OnGatewayEvent(e);
}

void NetClient::DoNetMessage() {
  // Counted once, so events that arrive while handlers run wait for the next call.
  const std::size_t count = network_->GetMessageCount();
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<ConnectionEventArgs> args = network_->TryDequeueMessage();
    if (!args) break;
    switch (args->EventType) {
      case EnumConnectionEventType::connect: Raise(EVENT::CONNECTED); break;
      case EnumConnectionEventType::disconnect: Raise(EVENT::DISCONNECTED); break;
      case EnumConnectionEventType::connect_failed: Raise(EVENT::CONNECT_FAILED); break;
      case EnumConnectionEventType::recv: {
        // Measured before the handlers run, since they receive the body by non-const reference and
        // could change its size.
        const std::size_t bytes = args->Message.size();
        OnReceiveMessage(args->Exsocket, args->Message);
        // When received messages are held, the owner calls Acknowledge later instead.
        if (!holdReceived_) network_->Acknowledge(1, bytes);
        break;
      }
      case EnumConnectionEventType::close: Raise(EVENT::CLOSED); break;
      default: break;
    }
  }
}

void NetClient::Release() {
  ip_.clear();
  network_->Release();
}

}  // namespace client
