// The client node the game session holds for one connection attempt and the connection after it.
// Its owner hears connection events and received bodies on the main thread, inside DoNetMessage.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "session/GatewayEvent.h"
#include "session/NetNode.h"

namespace client {

class Network;

class NetClient : public NetNode {
 public:
  using OnEvent = std::function<void(EVENT)>;

  NetClient();
  ~NetClient() override;

  OnEvent OnGatewayEvent;

  void Start(std::string_view ipStr, int port) override;
  // Queues one framed message for the send thread.
  void SendSync(std::vector<std::uint8_t> data);
  // Dispatches the events queued before this call began; later ones wait for the next frame.
  void DoNetMessage() override;
  void Release();

  void SetConnectTimeOut(std::chrono::milliseconds timeout);
  // Bounds what waits between the socket and the owner (see Network::ReceiveBudget).
  void SetReceiveBudget(std::size_t count, std::size_t bytes);
  // A body stops counting against the budget once its handlers return, unless the owner keeps
  // bodies for later: it then acknowledges each one when it is done with it.
  void HoldReceivedUntilAcknowledged(bool hold) { holdReceived_ = hold; }
  void Acknowledge(std::size_t count, std::size_t bytes);
  const std::string& IP() const { return ip_; }

 private:
  void Raise(EVENT e);

  std::unique_ptr<Network> network_;
  std::string ip_;
  bool holdReceived_ = false;
};

}  // namespace client
