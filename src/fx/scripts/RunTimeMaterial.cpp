/*
 * Finds the material an object's effect is drawn with and, on request, swaps it for a copy that
 * can be changed while running. A name prefix marks such copies, so a later call returns the same
 * one and scripts on one object share it.
 */
#include "fx/RunTimeMaterial.h"

#include <functional>
#include <string>

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"

namespace client {

namespace {

// One slot that holds the object's effect material, whichever component carries it.
struct MaterialSlot {
  std::shared_ptr<engine::Material> material;
  std::function<void(std::shared_ptr<engine::Material>)> put;
};

MaterialSlot FindSlot(const engine::SceneObject& object) {
  // The first component found wins, even if it has no material; the later kinds are then not
  // tried.
  if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) {
    return {renderer->SharedMaterial(), [renderer](auto m) { renderer->SetSharedMaterial(std::move(m)); }};
  }
  if (auto* line = object.GetComponent<engine::LineRenderer>()) {
    return {line->SharedMaterial(), [line](auto m) { line->SetSharedMaterial(std::move(m)); }};
  }
  if (auto* projector = object.GetComponent<engine::Projector>()) {
    return {projector->SharedMaterial(), [projector](auto m) { projector->SetSharedMaterial(std::move(m)); }};
  }
  return {};
}

}  // namespace

std::shared_ptr<engine::Material> SharedEffectMaterial(const engine::SceneObject& object) {
  return FindSlot(object).material;
}

std::shared_ptr<engine::Material> RunTimeEffectMaterial(engine::SceneObject& object) {
  MaterialSlot slot = FindSlot(object);
  if (slot.material == nullptr) return nullptr;
  if (slot.material->Name().starts_with(kRunTimeMaterialPrefix)) return slot.material;
  auto copy = engine::Material::CopyOf(*slot.material);
  copy->SetName(std::string(kRunTimeMaterialPrefix) + slot.material->Name());
  // The component now draws with the same material the caller receives, so the caller's changes
  // show.
  slot.put(copy);
  return copy;
}

}  // namespace client
