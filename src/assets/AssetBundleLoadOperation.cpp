/*
 * Holds what the two kinds of load operation share: clearing, the one-time completion, the
 * counters and a free list per type. GetOperation reuses the operation that has been idle longest
 * before it makes a new one, and Dispose clears an operation and puts it back. In between the
 * caller owns it and has to call Init, since a reused one comes back empty. No lock guards the
 * lists and counters.
 */
#include "assets/AssetBundleLoadOperation.h"

#include <deque>

#include "assets/AssetBundleLoadAssetOperation.h"
#include "assets/AssetBundleLoadBundleOperation.h"

namespace client {
namespace {

// The free list, one queue per type: taking "the first of the type" from one shared list is the same.
std::deque<std::unique_ptr<AssetBundleLoadOperation>>& FreeList(LoadType type) {
  static std::deque<std::unique_ptr<AssetBundleLoadOperation>> bundles;
  static std::deque<std::unique_ptr<AssetBundleLoadOperation>> assets;
  return type == LoadType::Bundle ? bundles : assets;
}

}  // namespace

void AssetBundleLoadOperation::Clear() {
  _BundleName.clear();
  _AssetName.clear();
  _DownloadingError.reset();
  _Callback = nullptr;
  _InstantiateWhenLoaded = false;
}

namespace {
struct Counts {
  std::uint64_t queued = 0;
  std::uint64_t handedOver = 0;
};
Counts& LoadCounts() {
  static Counts counts;
  return counts;
}
}  // namespace

std::uint64_t AssetBundleLoadOperation::QueuedSoFar() { return LoadCounts().queued; }
std::uint64_t AssetBundleLoadOperation::HandedOverSoFar() { return LoadCounts().handedOver; }
void AssetBundleLoadOperation::CountQueued() { ++LoadCounts().queued; }

// Runs the completion at most once per Init. It is moved to a local first, so it stays alive even
// if it resets the manager and destroys this operation; no member is touched after the call.
void AssetBundleLoadOperation::DoCallback(engine::Object* obj) {
  if (!_Callback) {
    return;
  }
  const Callback callback = std::move(_Callback);
  _Callback = nullptr;
  ++LoadCounts().handedOver;
  callback(obj);
}

std::unique_ptr<AssetBundleLoadOperation> AssetBundleLoadOperation::GetOperation(LoadType type) {
  auto& free = FreeList(type);
  if (!free.empty()) {
    std::unique_ptr<AssetBundleLoadOperation> operation = std::move(free.front());
    free.pop_front();
    return operation;
  }
  if (type == LoadType::Bundle) {
    return std::make_unique<AssetBundleLoadBundleOperation>();
  }
  return std::make_unique<AssetBundleLoadAssetOperation>();
}

void AssetBundleLoadOperation::Dispose(std::unique_ptr<AssetBundleLoadOperation> operation) {
  if (!operation) {
    return;
  }
  operation->Clear();
  // Read before the move below, which leaves operation null.
  const LoadType type = operation->GetLoadType();
  FreeList(type).push_back(std::move(operation));
}

std::size_t AssetBundleLoadOperation::FreeCount(LoadType type) { return FreeList(type).size(); }

}  // namespace client
