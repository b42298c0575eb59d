// Makes any object poolable: the pool's reset and release steps run the given actions on it.
#pragma once

#include <functional>
#include <utility>

#include "core/PooledObject.h"

namespace client {

template <class T>
class PooledObjectWrapper : public PooledObject {
 public:
  PooledObjectWrapper() = default;
  explicit PooledObjectWrapper(T resource) : InternalResource(std::move(resource)) {}

  void OnResetState() override {
    if (WrapperResetStateAction) {
      WrapperResetStateAction(InternalResource);
    }
  }
  void OnReleaseResources() override {
    if (WrapperReleaseResourcesAction) {
      WrapperReleaseResourcesAction(InternalResource);
    }
  }

  T InternalResource{};
  std::function<void(T&)> WrapperResetStateAction;
  std::function<void(T&)> WrapperReleaseResourcesAction;
};

}  // namespace client
