/*
 * Recolours a model by giving a renderer a pooled copy of its material and writing the colour
 * there. Hair and skin changes take a fresh copy each time; a dress change finds its renderer by
 * object name in the effect component's map and keeps the copy while it is still the material
 * recorded there as the origin. The owned-copy list joins both paths: a replaced copy leaves it
 * and is recycled only after the new one is in place. Registered components sit in a process-wide
 * list of raw pointers, which both recycling and destruction take them off.
 */
#include "entity/appearance/OutwardComponent.h"

#include <algorithm>

#include "assets/MaterialPool.h"
#include "core/NiloDebuger.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "entity/SMRInfos.h"
#include "entity/appearance/EntityEffectComponent.h"

namespace client {
namespace {

constexpr std::string_view kHairColor = "_HairColorCustom";
constexpr std::string_view kSkinColor = "_SkinColor";
constexpr std::string_view kFlakeColor1 = "_FlakeColor1";
constexpr std::string_view kFlakeColor2 = "_FlakeColor2";
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Built on first use. The list does not own its entries, so a component has to be off it before it
// dies.
std::vector<OutwardComponent*>& ManagerList() {
  static std::vector<OutwardComponent*> list;
  return list;
}

// Null for an empty handle, and also for a component that is not a mesh renderer, because the
// pointer cast then yields null.
engine::MeshRenderer* AsRenderer(const engine::Handle<engine::Component>& handle) {
  return dynamic_cast<engine::MeshRenderer*>(handle.Get());
}

// Materials without the property are left alone, so one call can serve dress materials with
// different shaders.
void SetIfPresent(engine::Material& mat, std::string_view property, const glm::vec4& color) {
  if (mat.HasProperty(property)) mat.SetVector(property, color);
}

// Clearing ignores the channel: channel 1 with set false turns both flake colours white. Setting
// touches the one named channel, and a channel other than 1 or 2 writes nothing.
void SetFlakes(engine::Material& mat, std::int32_t channel, const glm::vec4& color, bool set) {
  if (!set) {
    SetIfPresent(mat, kFlakeColor1, kWhite);
    SetIfPresent(mat, kFlakeColor2, kWhite);
  } else if (channel == 1) {
    SetIfPresent(mat, kFlakeColor1, color);
  } else if (channel == 2) {
    SetIfPresent(mat, kFlakeColor2, color);
  }
}

}  // namespace

// A second registration of the same component is ignored, so one unregistration is enough to
// remove it.
void OutwardComponent::RegisterToMan(OutwardComponent* component) {
  std::vector<OutwardComponent*>& list = ManagerList();
  if (component != nullptr && std::find(list.begin(), list.end(), component) == list.end()) list.push_back(component);
}

// Does nothing for a component that is not listed, so recycling followed by destruction may both
// call it.
void OutwardComponent::UnregisterFromMan(OutwardComponent* component) { std::erase(ManagerList(), component); }

// This is the live list, not a snapshot: registering or unregistering while walking it invalidates
// the iterators.
const std::vector<OutwardComponent*>& OutwardComponent::GetAll() { return ManagerList(); }

engine::MeshRenderer* OutwardComponent::GetSkinnedMeshRenderer(OutwardPart part) {
  // The cast to an unsigned type makes the single range test below catch negative numbers too: -1
  // becomes a huge index, and MaxCount (5) equals the array size, so both return null.
  const auto index = static_cast<std::size_t>(part);
  if (index >= _Renderers.size()) return nullptr;
  if (engine::MeshRenderer* cached = _Renderers[index].Get()) return cached;
  // The cached handle is empty here. If SMRInfos was already asked about this part, the answer
  // stays null, even when the renderer it gave has since gone.
  if (_RendererLooked[index]) return nullptr;
  engine::MeshRenderer* found = nullptr;
  if (const SMRInfos* infos = GetComponent<SMRInfos>()) {
    switch (part) {
      case OutwardPart::Body: found = AsRenderer(infos->BodyMeshRenderers); break;
      case OutwardPart::Face: found = AsRenderer(infos->FaceMeshRenderer); break;
      case OutwardPart::Hair: found = AsRenderer(infos->HairMeshRenderer); break;
      case OutwardPart::Hand: found = AsRenderer(infos->HandMeshRenderers); break;
      case OutwardPart::Leg: found = AsRenderer(infos->LegMeshRenderers); break;
      default: break;
    }
    // Set for misses as well, so a part that SMRInfos leaves empty is not asked for again.
    _RendererLooked[index] = true;
  } else if (index < PartNames.size()) {
    if (engine::Transform* child = GetTransform().Find(PartNames[index])) {
      found = child->GetSceneObject().GetComponent<engine::MeshRenderer>();
    }
  }
  _Renderers[index] = found;
  return found;
}

// Compares live renderers by address; an entry whose renderer is gone reads as null and can never
// match.
const engine::Material* OutwardComponent::OwnedCopyOf(const engine::MeshRenderer& renderer) const {
  for (const OwnedCopy& owned : _OwnedCopies) {
    if (owned.renderer.Get() == &renderer) return owned.copy.get();
  }
  return nullptr;
}

// Removes the entry and hands its reference to the caller, who decides when the copy may be
// recycled. Null when this component gave the renderer nothing.
std::shared_ptr<engine::Material> OutwardComponent::TakeOwnedCopy(engine::MeshRenderer& renderer) {
  for (auto it = _OwnedCopies.begin(); it != _OwnedCopies.end(); ++it) {
    if (it->renderer.Get() == &renderer) {
      std::shared_ptr<engine::Material> copy = std::move(it->copy);
      // The copy was moved out first because erasing destroys the entry; returning at once means
      // the invalidated iterator is not used again.
      _OwnedCopies.erase(it);
      return copy;
    }
  }
  return nullptr;
}

// Appends without looking for an older entry. Callers take that one out first, which keeps the
// list at one copy per renderer.
void OutwardComponent::KeepOwnedCopy(engine::MeshRenderer& renderer, std::shared_ptr<engine::Material> copy) {
  _OwnedCopies.push_back({engine::Handle<engine::MeshRenderer>(&renderer), std::move(copy)});
}

void OutwardComponent::TellEffectComponent(engine::MeshRenderer& renderer) {
  EntityEffectComponent* effects = GetComponent<EntityEffectComponent>();
  if (effects == nullptr) return;
  const RendererInfoMap& map = effects->GetRendererInfoMap();
  // The effect component is told only about renderers already in its map; for others the swap on
  // the renderer itself is enough.
  const bool recorded = std::any_of(map.begin(), map.end(), [&](const RendererInfoItem& item) { return item.Render.Get() == &renderer; });
  if (recorded) effects->OnMaterialChanged(&renderer);
}

// The new copy is made from what the renderer shows, so a running effect's look carries over;
// the effect component then takes the copy as the renderer's own material. Only after that is
// the replaced copy free: until then it may be the material the effect component restores.
void OutwardComponent::ShowTinted(engine::MeshRenderer& renderer, std::string_view property, const glm::vec4& color) {
  // Holding this reference keeps the shown material alive while the renderer is switched to the
  // new copy.
  const std::shared_ptr<engine::Material> shown = renderer.SharedMaterial();
  if (shown == nullptr) return;
  std::shared_ptr<engine::Material> copy = MaterialPool::Instance().Get(shown.get());
  if (copy == nullptr) return;
  copy->SetVector(property, color);
  renderer.SetSharedMaterial(copy);
  TellEffectComponent(renderer);
  // Taking the old entry before keeping the new one matters, since both are found by the same
  // renderer.
  if (std::shared_ptr<engine::Material> replaced = TakeOwnedCopy(renderer)) MaterialPool::Instance().Recycle(std::move(replaced));
  KeepOwnedCopy(renderer, std::move(copy));
}

void OutwardComponent::ChangeHairColor(const glm::vec4& color) {
  // Recorded before the renderer is looked up, so HairColorInfo reports the colour even when the
  // model has no hair to tint.
  _HairColorInfo = {true, color};
  if (engine::MeshRenderer* hair = GetSkinnedMeshRenderer(OutwardPart::Hair)) ShowTinted(*hair, kHairColor, color);
}

void OutwardComponent::ChangeSkinColor(const glm::vec4& color) {
  _SkinColorInfo = {true, color};
  // Hand and Leg have no entry in PartNames, so they are tinted only on models with SMRInfos;
  // parts that are not found are skipped.
  for (const OutwardPart part : {OutwardPart::Body, OutwardPart::Face, OutwardPart::Hand, OutwardPart::Leg}) {
    if (engine::MeshRenderer* renderer = GetSkinnedMeshRenderer(part)) ShowTinted(*renderer, kSkinColor, color);
  }
}

// The flakes go into the renderer's own copy, made when it has none, so the authored material
// other models share is never written; a running effect's copy gets them too, to show at once.
void OutwardComponent::ChangeDressColor(std::string_view matName, std::int32_t channel, const glm::vec4& color, bool set) {
  if (matName.empty()) return;
  // Setting another channel writes nothing, so no copy is made for it either.
  const bool writes = !set || channel == 1 || channel == 2;
  // The effect component's map is the only way to the dress renderer here, so a model without that
  // component gets one, initialised before its map is read.
  EntityEffectComponent* effects = GetComponent<EntityEffectComponent>();
  if (effects == nullptr) {
    effects = &GetSceneObject().AddComponent<EntityEffectComponent>();
    effects->Init();
  }
  RendererInfoMap& map = effects->GetRendererInfoMap();
  const auto item = std::find_if(map.begin(), map.end(), [&](const RendererInfoItem& i) {
    // Entries whose renderer has been destroyed are passed over; this also makes the dereference
    // after the search valid.
    const engine::MeshRenderer* r = i.Render.Get();
    return r != nullptr && r->GetSceneObject().Name() == matName;
  });
  if (item == map.end() || !writes) return;
  engine::MeshRenderer& renderer = *item->Render.Get();
  if (item->CurrentMat != nullptr) SetFlakes(*item->CurrentMat, channel, color, set);
  // A new copy is needed when there is none yet or when the recorded origin is some other
  // material, for instance after the outfit changed. Otherwise the existing copy is simply written
  // again below.
  if (OwnedCopyOf(renderer) == nullptr || item->OriginMat.get() != OwnedCopyOf(renderer)) {
    if (item->OriginMat == nullptr) return;
    std::shared_ptr<engine::Material> copy = MaterialPool::Instance().Get(item->OriginMat.get());
    if (copy == nullptr) return;
    const bool showsEffect = item->CurrentMat != nullptr;
    // Taken out of the list now but recycled only after the switch, because the renderer or the
    // map may still refer to it.
    std::shared_ptr<engine::Material> replaced = TakeOwnedCopy(renderer);
    if (showsEffect) {
      // The effect keeps showing its copy; only the material it restores changes.
      item->OriginMat = copy;
    } else {
      renderer.SetSharedMaterial(copy);
      effects->OnMaterialChanged(&renderer);
    }
    if (replaced != nullptr) MaterialPool::Instance().Recycle(std::move(replaced));
    KeepOwnedCopy(renderer, copy);
  }
  // Reached with an existing copy as well as a new one, so a second channel adds to the first:
  // setting 1 and then 2 leaves both colours on the same copy.
  for (OwnedCopy& owned : _OwnedCopies) {
    if (owned.renderer.Get() == &renderer) SetFlakes(*owned.copy, channel, color, set);
  }
}

void OutwardComponent::EnableOutwardPart(OutwardPart part, bool enable) {
  // The guard also protects the array access below: Hand is 3, one past the last of the three part
  // names.
  if (part != OutwardPart::Face && part != OutwardPart::Hair) {
    NiloDebuger::LogWarning("EnableOutwarPart only work on part face or hair");
    return;
  }
  engine::Transform* child = GetTransform().Find(PartNames[static_cast<std::size_t>(part)]);
  if (child == nullptr) return;
  engine::SceneObject& object = child->GetSceneObject();
  if (object.ActiveSelf() != enable) object.SetActive(enable);
}

void OutwardComponent::EnableRootSfx(bool enable) {
  // Stored even when the list is empty, so IsHidRootSfx still tells what was last asked for.
  // Entries added to the list later are not switched by this call.
  _IsHidRootSfx = !enable;
  for (const engine::Handle<engine::SceneObject>& handle : _RootSfxList) {
    engine::SceneObject* sfx = handle.Get();
    if (sfx != nullptr && sfx->ActiveSelf() != enable) sfx->SetActive(enable);
  }
}

// Colours and the root effects' visibility stay with the model for its next use.
void OutwardComponent::OnRecycle() {
  // Only the flag is cleared; the old bounds stay in the struct, so readers must check IsValid
  // first. The owned copies are kept too, as the renderers may still show them.
  _EmbroiderySetting.IsValid = false;
  _RootSfxList.clear();
  UnregisterFromMan(this);
}

// A copy whose renderer lives on stays with it (it shows it, or an effect restores it later);
// the copies of renderers already gone go back to the pool.
void OutwardComponent::OnDestroy() {
  UnregisterFromMan(this);
  for (OwnedCopy& owned : _OwnedCopies) {
    // Must run before the list is cleared, while each copy can still be matched with its
    // renderer's state.
    if (owned.renderer.Get() == nullptr) MaterialPool::Instance().Recycle(std::move(owned.copy));
  }
  _OwnedCopies.clear();
}

}  // namespace client
