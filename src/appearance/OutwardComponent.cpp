/*
 * Changes a model's look: loaded outfits for Body, Face and Hair, hair, skin and dress colours,
 * embroidery and attached effects. ChangeOutward stores the wanted path and starts a load;
 * OnOutwardLoaded drops outdated results, saves the default look once, applies mesh, material and
 * bones, informs the effect component, and ends in OnChangeEnd, which calls back and reapplies
 * remembered colours. Colour changes go into pooled material copies listed in _OwnedCopies. A
 * replaced copy may be recycled only after the renderer and the EntityEffectComponent have both
 * let go of it, and each swap here keeps that order.
 */
#include "appearance/OutwardComponent.h"

#include <algorithm>

#include "assets/CAssetBundleManager.h"
#include "assets/MaterialPool.h"
#include "core/NiloDebuger.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/bundles/Texture2D.h"
#include "engine/render/LightmapSettings.h"
#include "entity/SMRInfos.h"
#include "fx/post/GFXConfig.h"
#include "appearance/EntityEffectComponent.h"

namespace client {
namespace {

constexpr std::string_view kHairColor = "_HairColorCustom";
constexpr std::string_view kSkinColor = "_SkinColor";
constexpr std::string_view kFlakeColor1 = "_FlakeColor1";
constexpr std::string_view kFlakeColor2 = "_FlakeColor2";
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr std::string_view kAdditionTex = "_AdditionTex";
constexpr std::string_view kAdditionNormal = "_AdditionNormal";
constexpr std::string_view kAdditionSpecular = "_AdditionSpecular";
constexpr std::string_view kAdditionOffset = "_AdditionOffset";

// Replaces the first {0} only; a text without one comes back unchanged.
std::string Format(std::string_view text, std::string_view value) {
  std::string out(text);
  if (const std::size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, value);
  return out;
}

// Passes null to done when the loaded object is not an Asset, so callers need only one test for a
// failed load.
void DefaultLoader(const std::string& path, std::string_view bundle, std::function<void(std::shared_ptr<engine::Asset>)> done) {
  CAssetBundleManager::AsyncLoadResource(
      path,
      [done = std::move(done)](engine::Object* object) {
        std::shared_ptr<engine::Asset> asset;
        if (auto* a = dynamic_cast<engine::Asset*>(object)) asset = a->shared_from_this();
        done(std::move(asset));
      },
      false, bundle);
}

// The pointer is borrowed and lasts only as long as the asset does. Null stands for a missing
// asset as well as for one of another kind.
const engine::TemplateAsset* AsTemplate(const std::shared_ptr<engine::Asset>& asset) {
  return dynamic_cast<const engine::TemplateAsset*>(asset.get());
}

// Embroidery needs the four properties together; a shader with only some of them is treated as
// having none.
bool HasAllAdditions(const engine::Material& mat) {
  return mat.HasProperty(kAdditionTex) && mat.HasProperty(kAdditionNormal) && mat.HasProperty(kAdditionSpecular) &&
         mat.HasProperty(kAdditionOffset);
}

// Materials take textures by name here, and the white texture stands in for one that is absent.
std::string TextureOrWhite(const std::shared_ptr<engine::Texture2D>& texture) {
  return texture != nullptr ? texture->Name() : engine::LightmapSettings::WhiteTexture()->Name();
}

// Holds raw pointers without owning them, so a component has to leave the list before it dies.
// OnDestroy and OnRecycle both see to that.
std::vector<OutwardComponent*>& ManagerList() {
  static std::vector<OutwardComponent*> list;
  return list;
}

// A handle whose component is gone gives null too, since casting a null pointer yields null.
engine::MeshRenderer* AsRenderer(const engine::Handle<engine::Component>& handle) {
  return dynamic_cast<engine::MeshRenderer*>(handle.Get());
}

void SetIfPresent(engine::Material& mat, std::string_view property, const glm::vec4& color) {
  if (mat.HasProperty(property)) mat.SetVector(property, color);
}

// Clearing resets both flake colours to white whatever the channel says. Setting touches only the
// colour of channel 1 or 2 and ignores other channels.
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

namespace {
// Reaches the bones through the registered components, so an unregistered one keeps its old
// distance. Handles of destroyed bones are skipped.
void SetSpringBoneDistance(float distance) {
  for (OutwardComponent* outward : OutwardComponent::GetAll()) {
    for (const auto& bones : outward->DynamicBonesCompList()) {
      for (const engine::Handle<engine::DynamicBone>& bone : bones) {
        if (engine::DynamicBone* live = bone.Get()) live->m_DistanceToObject = distance;
      }
    }
  }
}
}  // namespace

// Installs the spring bone walk on each call, even for a null component. Registering the same
// component twice leaves a single entry.
void OutwardComponent::RegisterToMan(OutwardComponent* component) {
  GFXConfig::SetSpringBoneWalk(&SetSpringBoneDistance);
  std::vector<OutwardComponent*>& list = ManagerList();
  if (component != nullptr && std::find(list.begin(), list.end(), component) == list.end()) list.push_back(component);
}

void OutwardComponent::UnregisterFromMan(OutwardComponent* component) { std::erase(ManagerList(), component); }

const std::vector<OutwardComponent*>& OutwardComponent::GetAll() { return ManagerList(); }

// Finds a part's renderer and caches it. With an SMRInfos component the references come from
// there; without one, a child named after the part is looked up. Null means that the part has no
// renderer or lies out of range.
engine::MeshRenderer* OutwardComponent::GetSkinnedMeshRenderer(OutwardPart part) {
  const auto index = static_cast<std::size_t>(part);
  if (index >= _Renderers.size()) return nullptr;
  if (engine::MeshRenderer* cached = _Renderers[index].Get()) return cached;
  // Set only by the SMRInfos lookup, which is made once per part. The lookup by child name is
  // repeated until it finds something, so a child added later is still picked up.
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
    _RendererLooked[index] = true;
  } else if (index < PartNames.size()) {
    if (engine::Transform* child = GetTransform().Find(PartNames[index])) {
      found = child->GetSceneObject().GetComponent<engine::MeshRenderer>();
    }
  }
  _Renderers[index] = found;
  return found;
}

// Meant for comparing only: the copy still belongs to _OwnedCopies.
const engine::Material* OutwardComponent::OwnedCopyOf(const engine::MeshRenderer& renderer) const {
  for (const OwnedCopy& owned : _OwnedCopies) {
    if (owned.renderer.Get() == &renderer) return owned.copy.get();
  }
  return nullptr;
}

// Ownership passes to the caller, who either recycles the copy or lets something else keep it.
// Null means that the renderer had none.
std::shared_ptr<engine::Material> OutwardComponent::TakeOwnedCopy(engine::MeshRenderer& renderer) {
  for (auto it = _OwnedCopies.begin(); it != _OwnedCopies.end(); ++it) {
    if (it->renderer.Get() == &renderer) {
      std::shared_ptr<engine::Material> copy = std::move(it->copy);
      _OwnedCopies.erase(it);
      return copy;
    }
  }
  return nullptr;
}

// Adds without checking for an earlier entry, so callers take the old copy out first to keep one
// per renderer.
void OutwardComponent::KeepOwnedCopy(engine::MeshRenderer& renderer, std::shared_ptr<engine::Material> copy) {
  _OwnedCopies.push_back({engine::Handle<engine::MeshRenderer>(&renderer), std::move(copy)});
}

// Call after the renderer has its new material, as the effect component records what it finds
// there. Renderers it does not know are filtered out here, because OnMaterialChanged would log a
// warning for them.
void OutwardComponent::TellEffectComponent(engine::MeshRenderer& renderer) {
  EntityEffectComponent* effects = GetComponent<EntityEffectComponent>();
  if (effects == nullptr) return;
  const RendererInfoMap& map = effects->GetRendererInfoMap();
  const bool recorded = std::any_of(map.begin(), map.end(), [&](const RendererInfoItem& item) { return item.Render.Get() == &renderer; });
  if (recorded) effects->OnMaterialChanged(&renderer);
}

// The new copy is made from what the renderer shows, so a running effect's look carries over;
// the effect component then takes the copy as the renderer's own material. Only after that is
// the replaced copy free: until then it may be the material the effect component restores.
void OutwardComponent::ShowTinted(engine::MeshRenderer& renderer, std::string_view property, const glm::vec4& color) {
  const std::shared_ptr<engine::Material> shown = renderer.SharedMaterial();
  if (shown == nullptr) return;
  std::shared_ptr<engine::Material> copy = MaterialPool::Instance().Get(shown.get());
  if (copy == nullptr) return;
  copy->SetVector(property, color);
  renderer.SetSharedMaterial(copy);
  TellEffectComponent(renderer);
  if (std::shared_ptr<engine::Material> replaced = TakeOwnedCopy(renderer)) MaterialPool::Instance().Recycle(std::move(replaced));
  KeepOwnedCopy(renderer, std::move(copy));
}

// The colour is remembered before anything else. During a hair load nothing is tinted, because the
// material is about to be replaced; OnChangeEnd applies the remembered colour once the load is
// done.
void OutwardComponent::ChangeHairColor(const glm::vec4& color) {
  _HairColorInfo = {true, color};
  if (IsLoading(OutwardPart::Hair)) return;
  if (engine::MeshRenderer* hair = GetSkinnedMeshRenderer(OutwardPart::Hair)) ShowTinted(*hair, kHairColor, color);
}

// Remembers the colour and tints the four skin parts one by one. A part being loaded is passed
// over, and OnChangeEnd repeats the whole change when a Body load ends.
void OutwardComponent::ChangeSkinColor(const glm::vec4& color) {
  _SkinColorInfo = {true, color};
  for (const OutwardPart part : {OutwardPart::Body, OutwardPart::Face, OutwardPart::Hand, OutwardPart::Leg}) {
    // IsLoadable is asked first, because Hand and Leg are never loaded and have no loading state
    // to query.
    if (IsLoadable(part) && IsLoading(part)) continue;
    if (engine::MeshRenderer* renderer = GetSkinnedMeshRenderer(part)) ShowTinted(*renderer, kSkinColor, color);
  }
}

// The flakes go into the renderer's own copy, made when it has none, so the authored material
// other models share is never written; a running effect's copy gets them too, to show at once.
void OutwardComponent::ChangeDressColor(std::string_view matName, std::int32_t channel, const glm::vec4& color, bool set) {
  if (matName.empty()) return;
  // Setting another channel writes nothing, so no copy is made for it either.
  const bool writes = !set || channel == 1 || channel == 2;
  // The effect component's records are what maps an object name to a renderer, so one is added and
  // filled if the model has none.
  EntityEffectComponent* effects = GetComponent<EntityEffectComponent>();
  if (effects == nullptr) {
    effects = &GetSceneObject().AddComponent<EntityEffectComponent>();
    effects->Init();
  }
  RendererInfoMap& map = effects->GetRendererInfoMap();
  const auto item = std::find_if(map.begin(), map.end(), [&](const RendererInfoItem& i) {
    const engine::MeshRenderer* r = i.Render.Get();
    return r != nullptr && r->GetSceneObject().Name() == matName;
  });
  // With set true, channel 3 stops here; with set false it goes on, since clearing resets both
  // colours for any channel.
  if (item == map.end() || !writes) return;
  engine::MeshRenderer& renderer = *item->Render.Get();
  // Colours the copy that is on screen now. The owned copy, shown once the effect ends, gets the
  // same colour at the end of the method.
  if (item->CurrentMat != nullptr) SetFlakes(*item->CurrentMat, channel, color, set);
  // A new copy is needed when the renderer has none, or when the material to restore is no longer
  // that copy, for instance after another outfit was loaded.
  if (OwnedCopyOf(renderer) == nullptr || item->OriginMat.get() != OwnedCopyOf(renderer)) {
    if (item->OriginMat == nullptr) return;
    std::shared_ptr<engine::Material> copy = MaterialPool::Instance().Get(item->OriginMat.get());
    if (copy == nullptr) return;
    const bool showsEffect = item->CurrentMat != nullptr;
    // Only taken out of the list here. It may still be the material that the renderer shows or the
    // effect restores, so recycling waits until the new copy has taken its place.
    std::shared_ptr<engine::Material> replaced = TakeOwnedCopy(renderer);
    if (showsEffect) {
      // The effect keeps showing its copy; only the material it restores changes.
      item->OriginMat = copy;
    } else {
      renderer.SetSharedMaterial(copy);
      // Records the copy as the material to restore. The other branch must not call this, because
      // it would send the running effect's copy back to the pool.
      effects->OnMaterialChanged(&renderer);
    }
    if (replaced != nullptr) MaterialPool::Instance().Recycle(std::move(replaced));
    KeepOwnedCopy(renderer, copy);
  }
  for (OwnedCopy& owned : _OwnedCopies) {
    if (owned.renderer.Get() == &renderer) SetFlakes(*owned.copy, channel, color, set);
  }
}

// Shows or hides the part's child object and leaves its outfit alone. A missing child is ignored.
void OutwardComponent::EnableOutwardPart(OutwardPart part, bool enable) {
  if (part != OutwardPart::Face && part != OutwardPart::Hair) {
    NiloDebuger::LogWarning("EnableOutwarPart only work on part face or hair");
    return;
  }
  engine::Transform* child = GetTransform().Find(PartNames[static_cast<std::size_t>(part)]);
  if (child == nullptr) return;
  engine::SceneObject& object = child->GetSceneObject();
  if (object.ActiveSelf() != enable) object.SetActive(enable);
}

// The flag is kept as well, because effects still loading consult it when they arrive.
void OutwardComponent::EnableRootSfx(bool enable) {
  _IsHidRootSfx = !enable;
  for (const engine::Handle<engine::SceneObject>& handle : _RootSfxList) {
    engine::SceneObject* sfx = handle.Get();
    if (sfx != nullptr && sfx->ActiveSelf() != enable) sfx->SetActive(enable);
  }
}

// Colours and the root effects' visibility stay with the model for its next use.
void OutwardComponent::OnRecycle() {
  // ResetOutward also forgets the requested paths, so a load that ends after recycling no longer
  // matches and is dropped.
  for (const OutwardPart part : {OutwardPart::Body, OutwardPart::Face, OutwardPart::Hair}) ResetOutward(part);
  _EmbroiderySetting.IsValid = false;
  _RootSfxList.clear();
  UnregisterFromMan(this);
}

// A copy whose renderer lives on stays with it (it shows it, or an effect restores it later);
// the copies of renderers already gone go back to the pool.
void OutwardComponent::OnDestroy() {
  // Comes first, so that GetAll never offers a component that is being torn down.
  UnregisterFromMan(this);
  for (OwnedCopy& owned : _OwnedCopies) {
    if (owned.renderer.Get() == nullptr) MaterialPool::Instance().Recycle(std::move(owned.copy));
  }
  _OwnedCopies.clear();
}

// LoadAsset, when set, takes the place of the bundle manager. The callback may run after this
// component is gone, which is why callers capture handles instead of this.
void OutwardComponent::Load(const std::string& path, std::string_view bundle,
                            std::function<void(std::shared_ptr<engine::Asset>)> done) {
  if (LoadAsset) LoadAsset(path, bundle, std::move(done));
  else DefaultLoader(path, bundle, std::move(done));
}

// Requests an outfit for one part; an empty path asks for the default look, which is restored
// before the call returns. False means only that the part cannot be loaded, and true does not mean
// that the new look is already visible.
bool OutwardComponent::ChangeOutward(OutwardPart part, const std::string& assetPath, std::function<void()> callback) {
  if (!IsLoadable(part)) {
    NiloDebuger::LogError("ChangeOutward: part " + std::to_string(static_cast<std::int32_t>(part)) +
                          " is not Body, Face or Hair");
    return false;
  }
  const std::size_t i = Index(part);
  // Replaces the callback of a request still under way for this part, so the earlier one is never
  // called.
  _OnFinishCallbackRefs[i] = std::move(callback);
  // The stored path is optional, and an unset one equals no string, not even an empty one. A first
  // request for the default therefore gets past this line.
  if (_CurAssetPathPaths[i] == assetPath) return true;
  // Path and loading state are set before Load, so they already hold if the loader calls back at
  // once.
  _CurAssetPathPaths[i] = assetPath;
  _CurAssetLoadingState[i] = true;
  // Forgets the handles only; the DynamicBone components stay on their objects, where
  // UpdateDynamicBoneInfo can reuse them.
  _DynamicBonesCompList[i].clear();
  if (!assetPath.empty()) {
    engine::Handle<engine::Component> self(this);
    Load(assetPath, kOutwardBundle, [self, part, assetPath](std::shared_ptr<engine::Asset> asset) {
      if (auto* me = dynamic_cast<OutwardComponent*>(self.Get())) me->OnOutwardLoaded(part, assetPath, asset);
    });
    return true;
  }
  // Comes before CleanupExtraInfo, so that the renderer has its own bones back when the transforms
  // added for the outfit are destroyed.
  RestoreDefault(part);
  _EmbroiderySetting.IsValid = false;
  _CurAssetLoadingState[i] = false;
  CleanupExtraInfo(part);
  // Makes the restored material the one that a running effect returns to.
  if (engine::MeshRenderer* renderer = GetSkinnedMeshRenderer(part)) TellEffectComponent(*renderer);
  OnChangeEnd(part);
  return true;
}

// Does nothing until a complete default has been saved. The saved look is kept afterwards, so it
// can be restored any number of times.
void OutwardComponent::RestoreDefault(OutwardPart part) {
  const OutwardRenderInfo& saved = _DefaultOutwards[Index(part)];
  engine::MeshRenderer* renderer = GetSkinnedMeshRenderer(part);
  if (renderer == nullptr || saved.SharedMesh == nullptr || saved.Mat == nullptr || !saved.Bones) return;
  renderer->SetSharedMesh(saved.SharedMesh);
  renderer->SetSharedMaterial(saved.Mat);
  renderer->SetBones(*saved.Bones);
}

// Resembles a request for the empty path, but drops the pending callback instead of calling it.
void OutwardComponent::ResetOutward(OutwardPart part) {
  if (!IsLoadable(part)) return;
  const std::size_t i = Index(part);
  _OnFinishCallbackRefs[i] = nullptr;
  // Recycled models start from a known empty path, so asking for the default after reuse
  // restores and calls back rather than matching a stale path.
  _CurAssetPathPaths[i] = std::nullopt;
  _CurAssetLoadingState[i] = false;
  _DynamicBonesCompList[i].clear();
  RestoreDefault(part);
  _EmbroiderySetting.IsValid = false;
  CleanupExtraInfo(part);
}

void OutwardComponent::OnOutwardLoaded(OutwardPart part, const std::string& path, const std::shared_ptr<engine::Asset>& asset) {
  const std::size_t i = Index(part);
  // Drops results that are no longer wanted: after a request for A and then one for B, A arriving
  // late fails this test, and the part goes on counting as loading until B arrives.
  if (_CurAssetPathPaths[i] != path) return;
  // Cleared before the failure exits below, so that a failed load does not hold back later colour
  // changes.
  _CurAssetLoadingState[i] = false;
  const engine::TemplateAsset* templ = AsTemplate(asset);
  if (templ == nullptr) {
    NiloDebuger::LogWarning(Format("Outward Asset is null, path = {0}", path));
    return;
  }
  engine::MeshRenderer* renderer = GetSkinnedMeshRenderer(part);
  if (renderer == nullptr) {
    NiloDebuger::LogWarning(Format("fashion SkinnedMeshRenderer is null  = {0}", path));
    return;
  }
  const OutwardRecords records = OutwardRecords::Read(templ->Template());
  // An asset with both kinds of record is treated as a fashion one.
  if (records.Fashion) {
    UpdateFashionInfo(*renderer, part, records, path);
  } else if (records.Outward) {
    UpdateOutwardInfo(*renderer, part, records, path);
  } else {
    return;
  }
  // Has the effect component record the outfit's material; otherwise a finishing effect would
  // bring back the material from before the change.
  TellEffectComponent(*renderer);
  OnChangeEnd(part);
}

bool OutwardComponent::UpdateFashionInfo(engine::MeshRenderer& renderer, OutwardPart part, const OutwardRecords& records,
                                         const std::string& path) {
  // Removes what the previous outfit of this part added, before bones and effects for the new one
  // are looked up or created.
  CleanupExtraInfo(part);
  const std::vector<FashionOutward>& list = records.Fashion->FashionOutwardArray;
  const std::string_view name = PartNames[Index(part)];
  // One asset can describe several meshes; the entry named after the part is the one applied to
  // its renderer.
  const auto fashion = std::find_if(list.begin(), list.end(), [&](const FashionOutward& f) { return f.SkinnedMeshName == name; });
  if (fashion == list.end()) {
    NiloDebuger::LogWarning("fashion info is null");
    return true;
  }
  // Must come before the mesh and material are replaced, as it reads them from the renderer.
  SaveDefaultOutward(part, renderer);
  SetSmrPropertyByFashionInfo(part, &renderer, *fashion);
  if (part == OutwardPart::Body) {
    // A body may bring a second mesh. It needs a renderer of its own, which is cloned from the
    // body's object unless a child of that name already exists.
    const auto second = std::find_if(list.begin(), list.end(), [](const FashionOutward& f) { return f.SkinnedMeshName == ExtraBodyNames; });
    if (second != list.end()) {
      engine::Transform* extra = GetTransform().Find(ExtraBodyNames);
      if (extra == nullptr) {
        engine::SceneObject& copy = engine::ObjectTemplate::FromObject(renderer.GetSceneObject()).Instantiate(GetEngine(), &GetTransform());
        copy.SetName(std::string(ExtraBodyNames));
        extra = &copy.GetTransform();
        // Entered as an extra of Body, so the next cleanup of that part destroys the clone.
        _ExtraTransDic[static_cast<std::int32_t>(OutwardPart::Body)].emplace_back(extra);
      }
      if (auto* extraRenderer = extra->GetSceneObject().GetComponent<engine::MeshRenderer>()) {
        extraRenderer->SetRootBone(GetTransform().Find(second->RootBonesPath));
        SetSmrPropertyByFashionInfo(OutwardPart::Body, extraRenderer, *second);
      }
    }
  }
  // Effects and spring bones come last, because their hang paths may lead to bones that the steps
  // above have just created.
  if (records.Sfx) LoadOutwardGfx(part, *records.Sfx, path);
  UpdateDynamicBoneInfo(part, records.Fashion->DynamicBoneInfoArray);
  return true;
}

// The chain's reach follows the character quality, not the authored distance.
void OutwardComponent::UpdateDynamicBoneInfo(OutwardPart part, const std::optional<std::vector<DynamicBoneInfo>>& infos) {
  // Absent data leaves the part without spring bones, which is not an error. Below, a wrong hang
  // path is logged, whereas a missing root is passed over quietly.
  if (!infos) return;
  for (const DynamicBoneInfo& info : *infos) {
    if (info.HangPath.empty()) continue;
    engine::Transform* hang = GetTransform().Find(info.HangPath);
    if (hang == nullptr) {
      NiloDebuger::LogError(Format("DynamicBone数据中骨骼路径配置错误，{0}", info.HangPath));
      continue;
    }
    engine::Transform* root = info.rootPath.empty() ? nullptr : GetTransform().Find(info.rootPath);
    if (root == nullptr) continue;
    engine::SceneObject& carrier = hang->GetSceneObject();
    engine::DynamicBone* bone = carrier.GetComponent<engine::DynamicBone>();
    // An existing component is reused, so wearing outfits in turn does not pile up chains on the
    // same carrier.
    if (bone == nullptr) bone = &carrier.AddComponent<engine::DynamicBone>();
    bone->m_Root = root;
    bone->settings = info.settings;
    bone->m_DistanceToObject = GFXConfig::Instance().GetDynamicBoneDistance();
    // Called once root, settings and distance are in place, as the particles are set up from them.
    bone->SetupParticles();
    // This list is what the spring bone walk uses to change the distance later.
    _DynamicBonesCompList[Index(part)].emplace_back(bone);
  }
}

// Applies one mesh entry to a renderer. Without bone data the mesh and material still change,
// while the bones stay as they were.
void OutwardComponent::SetSmrPropertyByFashionInfo(OutwardPart part, engine::MeshRenderer* renderer, const FashionOutward& fashion) {
  if (renderer == nullptr) return;
  renderer->SetSharedMesh(fashion.Mesh);
  renderer->SetSharedMaterial(fashion.Material);
  if (!fashion.BoneInfos) {
    NiloDebuger::LogWarning("Bones info is null");
    return;
  }
  std::vector<engine::Handle<engine::Transform>> bones;
  bones.reserve(fashion.BoneInfos->size());
  for (const BonesInfo& info : *fashion.BoneInfos) {
    engine::Transform* created = nullptr;
    // Keeps the order of BoneInfos, as a skinned mesh refers to its bones by index. Bones that
    // already exist are moved to the pose given by the asset.
    bones.emplace_back(FindBone(info.Bones, info.Position, info.Rotation, info.Scale, true, &created));
    // Only the topmost new transform is listed; destroying it takes everything created below it
    // along.
    if (created != nullptr) _ExtraTransDic[static_cast<std::int32_t>(part)].emplace_back(created);
  }
  renderer->SetBones(std::move(bones));
}

// Returns the transform at the path, creating the missing steps. The update flag decides only
// whether one that already exists is moved to the given pose. With createdRoot the caller learns
// where the new branch begins; it must point to a null pointer.
engine::Transform* OutwardComponent::FindBone(std::string_view path, const glm::vec3& position, const glm::vec3& rotation,
                                              const glm::vec3& scale, bool update, engine::Transform** createdRoot) {
  engine::Transform& root = GetTransform();
  if (engine::Transform* found = root.Find(path)) {
    if (update) {
      found->SetLocalPosition(position);
      found->SetLocalEulerAngles(rotation);
      found->SetLocalScale(scale);
    }
    return found;
  }
  engine::Transform* at = &root;
  std::size_t start = 0;
  // Walks the path step by step. For "A/B", of length 3, the steps are "A" from 0 and "B" from 2;
  // start then becomes 4 and the loop ends. Empty steps, as from a doubled slash, are skipped.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view step = path.substr(start, end - start);
    start = end + 1;
    if (step.empty()) continue;
    engine::Transform* next = at->Find(step);
    if (next == nullptr) {
      engine::SceneObject& made = GetEngine().CreateObject(std::string(step), at);
      next = &made.GetTransform();
      next->SetLocalPosition(position);
      next->SetLocalEulerAngles(rotation);
      next->SetLocalScale(scale);
      // Stays at the first transform created, since steps made after it lie below it.
      if (createdRoot != nullptr && *createdRoot == nullptr) *createdRoot = next;
    }
    at = next;
  }
  return at;
}

// Applies the simpler record, which names bones without poses. Existing bones are therefore left
// as they stand, and missing ones are created at the origin with unit scale.
void OutwardComponent::UpdateOutwardInfo(engine::MeshRenderer& renderer, OutwardPart part, const OutwardRecords& records,
                                         const std::string& path) {
  CleanupExtraInfo(part);
  const OutwardInfo& info = *records.Outward;
  SaveDefaultOutward(part, renderer);
  renderer.SetSharedMesh(info.Mesh);
  renderer.SetSharedMaterial(info.Material);
  if (!info.Bones) {
    NiloDebuger::LogWarning("Bones info is null");
  } else {
    std::vector<engine::Handle<engine::Transform>> bones;
    bones.reserve(info.Bones->size());
    for (const std::string& bone : *info.Bones) bones.emplace_back(FindBone(bone, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f), false));
    renderer.SetBones(std::move(bones));
  }
  if (records.Sfx) LoadOutwardGfx(part, *records.Sfx, path);
  // Embroidery is possible only while the current outfit came with a rectangle;
  // ChangeArmorEmbroidery checks the flag set here.
  if (records.Rect) _EmbroiderySetting = {true, records.Rect->XMin, records.Rect->YMin, records.Rect->XMax, records.Rect->YMax};
  else _EmbroiderySetting.IsValid = false;
}

// The saved look must outlive every run-time copy: a running effect's copy goes back to the pool
// when the effect ends, so the material it stands in for is saved instead; a colour copy of this
// component leaves its care here, so that the next colour change does not pool it while saved.
void OutwardComponent::SaveDefaultOutward(OutwardPart part, engine::MeshRenderer& renderer) {
  OutwardRenderInfo& saved = _DefaultOutwards[Index(part)];
  // The first save wins. Later outfits replace one another without passing through the default, so
  // saving again would store an outfit as the default.
  if (saved.SharedMesh != nullptr) return;
  std::shared_ptr<engine::Material> mat = renderer.SharedMaterial();
  if (EntityEffectComponent* effects = GetComponent<EntityEffectComponent>()) {
    for (const RendererInfoItem& item : effects->GetRendererInfoMap()) {
      // When the renderer shows an effect's copy, the material recorded behind that copy is taken
      // instead.
      if (item.Render.Get() == &renderer && item.CurrentMat != nullptr && item.CurrentMat == mat && item.OriginMat != nullptr) mat = item.OriginMat;
    }
  }
  if (mat != nullptr && OwnedCopyOf(renderer) == mat.get()) (void)TakeOwnedCopy(renderer);
  saved = {renderer.SharedMesh(), std::move(mat), renderer.Bones()};
}

// Destroys the bones, clones and effects that were added for this part. Handles already null were
// destroyed along with something above them.
void OutwardComponent::CleanupExtraInfo(OutwardPart part) {
  _RootSfxList.clear();
  std::vector<engine::Handle<engine::Transform>>& list = _ExtraTransDic[static_cast<std::int32_t>(part)];
  for (const engine::Handle<engine::Transform>& handle : list) {
    if (engine::Transform* t = handle.Get()) engine::Object::DestroyImmediate(&t->GetSceneObject());
  }
  list.clear();
}

// Starts one load per effect, and each finished load attaches its own instance. An empty hang path
// means the model's root, whose effects EnableRootSfx can hide.
void OutwardComponent::LoadOutwardGfx(OutwardPart part, const OutwardSfx& sfx, const std::string& path) {
  for (const OutwardSfxInfo& info : sfx.OutwardSfxInfos) {
    const bool atRoot = info.HangPointPath.empty();
    engine::Transform* hang = atRoot ? &GetTransform() : GetTransform().Find(info.HangPointPath);
    if (hang == nullptr) break;
    engine::Handle<engine::Component> self(this);
    engine::Handle<engine::Transform> hangHandle(hang);
    // The entry is captured by value, because the records it comes from are local to
    // OnOutwardLoaded and may be gone when the load ends.
    Load(info.SfxPath, kSfxBundle, [self, hangHandle, part, path, info, atRoot](std::shared_ptr<engine::Asset> asset) {
      auto* me = dynamic_cast<OutwardComponent*>(self.Get());
      engine::Transform* bone = hangHandle.Get();
      const engine::TemplateAsset* templ = AsTemplate(asset);
      // Besides failed loads and destroyed objects, this drops effects of an outfit that has been
      // replaced in the meantime.
      if (me == nullptr || bone == nullptr || templ == nullptr || me->_CurAssetPathPaths[Index(part)] != path) return;
      engine::SceneObject& fx = templ->Template().Instantiate(me->GetEngine(), bone);
      engine::Transform& t = fx.GetTransform();
      t.SetLocalPosition(info.Position);
      t.SetLocalEulerAngles(info.Rotation);
      t.SetLocalScale(info.Scale);
      // The instance takes the layer of its hang point, so it is drawn along with the model.
      Util::SetLayerRecursively(&fx, bone->GetSceneObject().Layer());
      me->_ExtraTransDic[static_cast<std::int32_t>(part)].emplace_back(&t);
      if (atRoot) {
        me->_RootSfxList.emplace_back(&fx);
        // Applies an EnableRootSfx(false) that was made before this effect had arrived.
        if (me->_IsHidRootSfx) fx.SetActive(false);
      }
    });
  }
}

void OutwardComponent::OnChangeEnd(OutwardPart part) {
  // Moved out before the call, so the callback may request another outfit and store a new
  // callback. The member is then cleared explicitly, since a moved-from function has no guaranteed
  // state.
  if (std::function<void()> callback = std::move(_OnFinishCallbackRefs[Index(part)])) {
    _OnFinishCallbackRefs[Index(part)] = nullptr;
    callback();
  }
  // The new outfit arrived with its authored colours, so remembered ones are put on again. If the
  // callback has started another load of the part, the colour methods leave that part for the end
  // of that load.
  if (part == OutwardPart::Hair && _HairColorInfo.IsValid) ChangeHairColor(_HairColorInfo.Color);
  if (part == OutwardPart::Body && _SkinColorInfo.IsValid) ChangeSkinColor(_SkinColorInfo.Color);
}

// Follows the order of ShowTinted for a copy that is already prepared: show it, inform the effect
// component, and only then recycle the copy it replaces.
void OutwardComponent::ShowBodyCopy(engine::MeshRenderer& body, std::shared_ptr<engine::Material> copy) {
  body.SetSharedMaterial(copy);
  TellEffectComponent(body);
  if (std::shared_ptr<engine::Material> replaced = TakeOwnedCopy(body)) MaterialPool::Instance().Recycle(std::move(replaced));
  KeepOwnedCopy(body, std::move(copy));
}

// The shader composes the embroidery; this only binds its textures and where it goes. The copy
// is made when the textures are there to bind, so a load that never lands leaves nothing behind.
void OutwardComponent::ChangeArmorEmbroidery(const std::string& path) {
  if (!_EmbroiderySetting.IsValid) {
    NiloDebuger::LogWarning("Current Armor does not support ChangeEmbroidery");
    return;
  }
  engine::MeshRenderer* body = GetSkinnedMeshRenderer(OutwardPart::Body);
  if (body == nullptr) {
    NiloDebuger::LogWarning(Format("Current Armor named {0} has no Body Render", GetSceneObject().Name()));
    return;
  }
  // Captures nothing and receives the component as an argument, so the load callback can keep a
  // copy and use it once it knows that the component is alive. The renderer and its material are
  // looked up afresh, as both may have changed during the load.
  auto apply = [](OutwardComponent& me, const EmbroideryImg* img, const glm::vec4& offset) {
    engine::MeshRenderer* renderer = me.GetSkinnedMeshRenderer(OutwardPart::Body);
    const std::shared_ptr<engine::Material> shown = renderer != nullptr ? renderer->SharedMaterial() : nullptr;
    if (shown == nullptr) return;
    std::shared_ptr<engine::Material> copy = MaterialPool::Instance().Get(shown.get());
    if (copy == nullptr) return;
    // A shader without the four properties gets no embroidery; its copy is shown unchanged.
    if (HasAllAdditions(*copy)) {
      copy->SetTexture(kAdditionTex, TextureOrWhite(img != nullptr ? img->DiffuseTex : nullptr));
      copy->SetTexture(kAdditionNormal, TextureOrWhite(img != nullptr ? img->NormalTex : nullptr));
      copy->SetTexture(kAdditionSpecular, TextureOrWhite(img != nullptr ? img->SpecularTex : nullptr));
      copy->SetVector(kAdditionOffset, offset);
    }
    me.ShowBodyCopy(*renderer, std::move(copy));
  };
  // An empty path removes the embroidery without a load, by binding white textures and a zero
  // offset.
  if (path.empty()) {
    apply(*this, nullptr, glm::vec4(0.0f));
    return;
  }
  // Taken at the time of the request and carried into the callback, in the order XMin, YMin, XMax,
  // YMax.
  const glm::vec4 rect{static_cast<float>(_EmbroiderySetting.XMin), static_cast<float>(_EmbroiderySetting.YMin),
                       static_cast<float>(_EmbroiderySetting.XMax), static_cast<float>(_EmbroiderySetting.YMax)};
  engine::Handle<engine::Component> self(this);
  Load(path, kOutwardBundle, [self, path, rect, apply](std::shared_ptr<engine::Asset> asset) {
    auto* me = dynamic_cast<OutwardComponent*>(self.Get());
    if (me == nullptr) return;
    const engine::TemplateAsset* templ = AsTemplate(asset);
    if (templ == nullptr) {
      NiloDebuger::LogWarning(Format("Resource named {0} is null", path));
      return;
    }
    const OutwardRecords records = OutwardRecords::Read(templ->Template());
    if (!records.Img) return;
    // The image pointer refers into the local records, so it is good only for the length of this
    // call.
    apply(*me, &*records.Img, rect);
  });
}

}  // namespace client
