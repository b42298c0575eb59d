// Walks and setters over transforms: the lazy pre-order walk of a tree, searches by name along
// it, per-axis position and scale setters, and the copy of one hierarchy's local poses onto
// another of the same shape.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Transform.h"

namespace client {

// The transforms of a tree in depth-first pre-order: the root first (nothing for a null root),
// then each child's subtree in child order. Each begin() starts a new walk; the walk reads the
// tree as it goes, so it must not be changed during one.
class TransformWalk {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = engine::Transform*;
    using difference_type = std::ptrdiff_t;
    using pointer = engine::Transform* const*;
    using reference = engine::Transform*;

    Iterator() = default;
    explicit Iterator(engine::Transform* root) : current_(root) {}
    engine::Transform* operator*() const { return current_; }
    Iterator& operator++();
    void operator++(int) { ++*this; }
    bool operator==(const Iterator& other) const { return current_ == other.current_; }

   private:
    engine::Transform* current_ = nullptr;
    // The parents above `current_` and the child index taken at each.
    std::vector<std::pair<engine::Transform*, size_t>> path_;
  };

  explicit TransformWalk(engine::Transform* root) : root_(root) {}
  Iterator begin() const { return Iterator(root_); }
  Iterator end() const { return Iterator(); }

 private:
  engine::Transform* root_;
};

class ExtendedTransform {
 public:
  static TransformWalk WalkTree(engine::Transform* root) { return TransformWalk(root); }
  // The first transform of the walk with the name; the root itself counts.
  static engine::Transform* GetChildByName(engine::Transform* root, std::string_view name);
  // The T on GetChildByName from the component's transform; null when there is none.
  template <class T>
  static T* GetChildComponent(const engine::Component* component, std::string_view name) {
    if (component == nullptr) return nullptr;
    engine::Transform* found = GetChildByName(&component->GetTransform(), name);
    return found == nullptr ? nullptr : found->GetSceneObject().GetComponent<T>();
  }

  // Local position and rotation from `other`'s world pose, local scale from its local scale.
  static void SetLocalTransform(engine::Transform& transform, const engine::Transform& other);
  static void SetPosition(engine::Transform& transform, float x, float y, float z);
  static void SetLocalPosition(engine::Transform& transform, float x, float y, float z);
  static void SetPositionX(engine::Transform& transform, float value);
  static void SetPositionY(engine::Transform& transform, float value);
  static void SetLocalPositionX(engine::Transform& transform, float value);
  static void SetLocalPositionY(engine::Transform& transform, float value);
  static void SetLocalScaleX(engine::Transform& transform, float value);
  static void SetLocalScaleY(engine::Transform& transform, float value);

  // Copies local poses node by node along both walks (roots skipped) until either ends.
  static void SynchronizeShape(engine::Transform* destination, engine::Transform* source);
};

}  // namespace client
