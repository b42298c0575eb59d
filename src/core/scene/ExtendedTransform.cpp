/*
 * Walks a transform tree depth first, parents before children, and builds a name search and pose
 * copying on that walk. The iterator keeps its own stack of parents and child indices instead of
 * recursing, and a null current transform marks its end. SynchronizeShape runs two such walks in
 * step. The single-axis setters read the whole vector, replace one component and write it back.
 */
#include "core/scene/ExtendedTransform.h"

#include <string>

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace client {

// With root holding A and B, and A holding A1, the order is root, A, A1, B. At A1 the stack is
// (root, 0), (A, 0); A has no further child and is popped, then root's index becomes 1.
TransformWalk::Iterator& TransformWalk::Iterator::operator++() {
  if (current_ == nullptr) return *this;
  if (current_->ChildCount() > 0) {
    path_.emplace_back(current_, 0);
    current_ = current_->GetChild(0);
    return *this;
  }
  while (!path_.empty()) {
    auto& [parent, index] = path_.back();
    if (index + 1 < parent->ChildCount()) {
      ++index;
      current_ = parent->GetChild(index);
      return *this;
    }
    path_.pop_back();
  }
  // Ancestors of the starting transform are never on the stack, so the walk ends here rather than
  // leaving the subtree.
  current_ = nullptr;
  return *this;
}

// The root itself is tested first, and the first match in walk order wins when names repeat.
engine::Transform* ExtendedTransform::GetChildByName(engine::Transform* root, std::string_view name) {
  for (engine::Transform* transform : WalkTree(root)) {
    if (transform->GetSceneObject().Name() == name) return transform;
  }
  return nullptr;
}

void ExtendedTransform::SetLocalTransform(engine::Transform& transform, const engine::Transform& other) {
  transform.SetLocalPosition(other.Position());
  transform.SetLocalRotation(other.Rotation());
  transform.SetLocalScale(other.LocalScale());
}

void ExtendedTransform::SetPosition(engine::Transform& transform, float x, float y, float z) {
  transform.SetPosition({x, y, z});
}

void ExtendedTransform::SetLocalPosition(engine::Transform& transform, float x, float y, float z) {
  transform.SetLocalPosition({x, y, z});
}

void ExtendedTransform::SetPositionX(engine::Transform& transform, float value) {
  glm::vec3 position = transform.Position();
  position.x = value;
  transform.SetPosition(position);
}

void ExtendedTransform::SetPositionY(engine::Transform& transform, float value) {
  glm::vec3 position = transform.Position();
  position.y = value;
  transform.SetPosition(position);
}

void ExtendedTransform::SetLocalPositionX(engine::Transform& transform, float value) {
  glm::vec3 position = transform.LocalPosition();
  position.x = value;
  transform.SetLocalPosition(position);
}

void ExtendedTransform::SetLocalPositionY(engine::Transform& transform, float value) {
  glm::vec3 position = transform.LocalPosition();
  position.y = value;
  transform.SetLocalPosition(position);
}

void ExtendedTransform::SetLocalScaleX(engine::Transform& transform, float value) {
  glm::vec3 scale = transform.LocalScale();
  scale.x = value;
  transform.SetLocalScale(scale);
}

void ExtendedTransform::SetLocalScaleY(engine::Transform& transform, float value) {
  glm::vec3 scale = transform.LocalScale();
  scale.y = value;
  transform.SetLocalScale(scale);
}

void ExtendedTransform::SynchronizeShape(engine::Transform* destination, engine::Transform* source) {
  if (destination == nullptr || source == nullptr) {
    auto name = [](const engine::Transform* t) {
      return t == nullptr ? std::string("null") : t->GetSceneObject().Name();
    };
    engine::Log::Error("source=" + name(source) + ", destination=" + name(destination));
    return;
  }
  TransformWalk::Iterator to = WalkTree(destination).begin();
  TransformWalk::Iterator from = WalkTree(source).begin();
  const TransformWalk::Iterator end;
  // Both roots are skipped, so the destination keeps its own placement and only descendants are
  // changed.
  ++to;
  ++from;
  // Nodes pair up by visiting order, not by name, so the trees need matching structure; the
  // shorter walk ends the copy.
  for (; to != end && from != end; ++to, ++from) {
    (*to)->SetLocalPosition((*from)->LocalPosition());
    (*to)->SetLocalRotation((*from)->LocalRotation());
    (*to)->SetLocalScale((*from)->LocalScale());
  }
}

}  // namespace client
