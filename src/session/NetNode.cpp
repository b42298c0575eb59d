/*
 * Gives each node a random text identity and passes a received body to the registered handlers in
 * the order they were added, with one mutex guarding the list.
 */
#include "session/NetNode.h"

#include <cstdio>
#include <random>

namespace client {

namespace {

std::string MakeGuidText() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::uint64_t high = random();
  const std::uint64_t low = random();
  char text[40];
  // 8+4+4+4+12 hex digits and four dashes make 36 characters, so the 40-byte buffer also holds the
  // terminator.
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
  return text;
}

}  // namespace

NetNode::NetNode() : hashCode_(MakeGuidText()) {}

int NetNode::AddReceiveHandler(ReceiveMessageHandler handler) {
  const std::lock_guard lock(handlersMutex_);
  handlers_.emplace_back(nextHandle_, std::move(handler));
  return nextHandle_++;
}

void NetNode::RemoveReceiveHandler(const int handle) {
  const std::lock_guard lock(handlersMutex_);
  std::erase_if(handlers_, [handle](const auto& entry) { return entry.first == handle; });
}

void NetNode::OnReceiveMessage(const std::weak_ptr<ExSocket>& exSocket, std::vector<std::uint8_t>& data) {
  // The copy is called outside the lock, so a handler may add or remove handlers without
  // deadlocking; one removed meanwhile still runs in this round.
  std::vector<ReceiveMessageHandler> handlers;
  {
    const std::lock_guard lock(handlersMutex_);
    for (const auto& entry : handlers_) handlers.push_back(entry.second);
  }
  for (const ReceiveMessageHandler& handler : handlers) handler(exSocket, data);
}

}  // namespace client
