// One queued asynchronous load of the asset bundle manager: of one asset from a bundle, or of the
// bundle itself. The load task advances the queued operations each frame and completes at most one
// per frame; finished operations wait on a free list for reuse.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Object.h"
#include "engine/Wait.h"

namespace client {

enum class LoadType : std::int32_t { Bundle = 0, Asset = 1 };

class AssetBundleLoadOperation : public engine::CustomWait {
 public:
  // The completion: the loaded object (or a fresh instance of it), or null when nothing loaded.
  using Callback = std::function<void(engine::Object*)>;

  ~AssetBundleLoadOperation() override = default;

  // A step routine may wait on the operation until it is done.
  bool KeepWaiting() override { return !IsDone(); }

  // True while the operation still needs frames, false once it has finished.
  virtual bool Update() = 0;
  virtual bool IsDone() = 0;
  virtual engine::Object* GetObject() const = 0;
  virtual float GetProgress() const = 0;
  virtual void Clear();

  // Runs the completion, if any, once: it is dropped before it runs.
  void DoCallback(engine::Object* obj);

  LoadType GetLoadType() const { return _LoadType; }
  const std::string& BundleName() const { return _BundleName; }
  const std::string& AssetName() const { return _AssetName; }
  bool InstantiateWhenLoaded() const { return _InstantiateWhenLoaded; }
  const std::optional<std::string>& DownloadingError() const { return _DownloadingError; }

  // An operation of the type from the free list, else a new one.
  static std::unique_ptr<AssetBundleLoadOperation> GetOperation(LoadType type);
  // Clears the operation and puts it on the free list.
  static void Dispose(std::unique_ptr<AssetBundleLoadOperation> operation);
  static std::size_t FreeCount(LoadType type);
  // Loads queued and loads handed to their callers since start-up: a frame in which neither
  // moves took no load in and gave none out.
  static std::uint64_t QueuedSoFar();
  static std::uint64_t HandedOverSoFar();
  static void CountQueued();

 protected:
  explicit AssetBundleLoadOperation(LoadType type) : _LoadType(type) {}

  std::string _BundleName;
  std::string _AssetName;
  std::optional<std::string> _DownloadingError;
  LoadType _LoadType;
  Callback _Callback;
  bool _InstantiateWhenLoaded = false;
};

}  // namespace client
