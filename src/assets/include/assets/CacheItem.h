// A model waiting in the entity model cache: the model and the game time when it was cached.
#pragma once

#include <cstddef>
#include <functional>

#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace client {

struct CacheItem {
  engine::Handle<engine::SceneObject> Model;
  float TimeStamp = 0.0f;

  bool operator==(const CacheItem& other) const { return Model == other.Model && TimeStamp == other.TimeStamp; }
};

}  // namespace client

template <>
struct std::hash<client::CacheItem> {
  std::size_t operator()(const client::CacheItem& item) const noexcept {
    const engine::SceneObject* model = item.Model.Get();
    return std::hash<const void*>()(model) ^ std::hash<float>()(item.TimeStamp);
  }
};
