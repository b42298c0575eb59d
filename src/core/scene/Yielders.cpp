/*
 * Hands out immutable wait objects, shared while Enabled is set and freshly made otherwise.
 * Turning Enabled off keeps existing cache entries, which are used again once it is back on.
 */
#include "core/scene/Yielders.h"

#include <unordered_map>

namespace client {
namespace {

std::unordered_map<float, std::shared_ptr<const engine::WaitForSeconds>>& Cache() {
  static std::unordered_map<float, std::shared_ptr<const engine::WaitForSeconds>> cache(20);
  return cache;
}

}  // namespace

std::shared_ptr<const engine::WaitForEndOfFrame> Yielders::EndOfFrame() {
  static const auto shared = std::make_shared<const engine::WaitForEndOfFrame>();
  if (Enabled) return shared;
  return std::make_shared<const engine::WaitForEndOfFrame>();
}

std::shared_ptr<const engine::WaitForSeconds> Yielders::GetWaitForSeconds(float seconds) {
  if (!Enabled) return std::make_shared<const engine::WaitForSeconds>(engine::WaitForSeconds{seconds});
  auto& cache = Cache();
  // Keys match by exact float value, so 0.1f and 0.10001f get separate entries.
  auto found = cache.find(seconds);
  if (found == cache.end()) {
    found = cache.emplace(seconds, std::make_shared<const engine::WaitForSeconds>(engine::WaitForSeconds{seconds})).first;
  }
  return found->second;
}

void Yielders::Prepare(float seconds) {
  // With caching off the object would be discarded at once, so nothing is made.
  if (Enabled) (void)GetWaitForSeconds(seconds);
}

size_t Yielders::CachedWaitCount() { return Cache().size(); }

}  // namespace client
