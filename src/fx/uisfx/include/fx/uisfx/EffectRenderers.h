// The renderers of effects that carry a sorting layer and order (meshes and particles, lines,
// trails), visited below an object: the one walk the UI effect sorting and the scripts' sorting
// functions share.
#pragma once

#include "engine/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace client {

// `fn` gets each renderer as its own type; every one of them has SortingOrder and
// SortingLayerID with setters.
template <class Fn>
void ForEachSortedRenderer(const engine::SceneObject& root, bool includeInactive, Fn&& fn) {
  for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>(includeInactive)) fn(*r);
  for (engine::LineRenderer* r : root.GetComponentsInChildren<engine::LineRenderer>(includeInactive)) fn(*r);
  for (engine::TrailRenderer* r : root.GetComponentsInChildren<engine::TrailRenderer>(includeInactive)) fn(*r);
}

// The same for the object's own renderers only.
template <class Fn>
void ForEachOwnSortedRenderer(const engine::SceneObject& object, Fn&& fn) {
  for (engine::MeshRenderer* r : object.GetComponents<engine::MeshRenderer>()) fn(*r);
  for (engine::LineRenderer* r : object.GetComponents<engine::LineRenderer>()) fn(*r);
  for (engine::TrailRenderer* r : object.GetComponents<engine::TrailRenderer>()) fn(*r);
}

}  // namespace client
