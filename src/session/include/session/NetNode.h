// Base of a network node: an identity and the handlers that hear its received message bodies.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace client {

class ExSocket;

class NetNode {
 public:
  using ReceiveMessageHandler = std::function<void(const std::weak_ptr<ExSocket>&, std::vector<std::uint8_t>&)>;

  NetNode();
  virtual ~NetNode() = default;

  const std::string& HashCode() const { return hashCode_; }

  // Returns a handle for RemoveReceiveHandler.
  int AddReceiveHandler(ReceiveMessageHandler handler);
  void RemoveReceiveHandler(int handle);

  virtual void Start(std::string_view /*ipStr*/, int /*port*/) {}
  virtual void DoNetMessage() {}
  virtual void OnProtocolError(const std::weak_ptr<ExSocket>& /*exSocket*/) {}
  virtual void OnReceiveMessage(const std::weak_ptr<ExSocket>& exSocket, std::vector<std::uint8_t>& data);

 private:
  std::string hashCode_;
  std::mutex handlersMutex_;
  std::vector<std::pair<int, ReceiveMessageHandler>> handlers_;
  int nextHandle_ = 1;
};

}  // namespace client
