/*
 * Puts one actor of a cut-scene into the live scene when its component wakes, then hands that
 * actor's transform to the timeline parts that use it. Awake picks a route by `type`: build a
 * camera, copy the host player, look up an object already in the scene, or instantiate a loaded
 * template. A route that gets its object ends in Bind, which writes the transform into the track
 * groups, parent items and transform events named by the handle lists. A route that cannot get its
 * object returns without binding.
 */
#include "cutscene/CGEntity.h"

#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "cutscene/CutsceneServices.h"
#include "engine/Engine.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneManager.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/physics/Camera.h"
#include "engine/render/GUILayer.h"
#include "engine/physics/LayerMask.h"
#include "entity/ObjectBehaviour.h"
#include "world/WorldServices.h"

namespace client {

namespace {

// Sets the object first, then walks down its children, so nested parts change layer as well.
void SetLayerRecursively(engine::Transform& root, int layer) {
  root.GetSceneObject().SetLayer(layer);
  for (size_t i = 0; i < root.ChildCount(); ++i) {
    if (engine::Transform* child = root.GetChild(i)) SetLayerRecursively(*child, layer);
  }
}

// The culling mask of a cut-scene camera: the scene without the UI and the live game's actors,
// which the cut-scene replaces by its own copies.
int CutsceneCameraMask() {
  // Computed on the first call and kept. The complement clears only the hidden bits: if the names
  // gave bits 5 and 9, the result would be kAllLayers without bits 5 and 9.
  static const int hidden = engine::LayerMask::GetMask({"UI", "NPC", "Player", "Invisible", "EntityAttached", "Fx", "HostPlayer"});
  return engine::kAllLayers & ~hidden;
}

}  // namespace

void CGEntity::DeclareFields(engine::FieldList<CGEntity>& fields) {
  fields.Add("path", &CGEntity::path)
      .Add("artPath", &CGEntity::artPath)
      .Add("clientPath", &CGEntity::clientPath)
      .Add("EntityId", &CGEntity::EntityId)
      .Add("position", &CGEntity::position)
      .Add("rotation", &CGEntity::rotation)
      .Add("type", &CGEntity::type)
      .Add("beCreated", &CGEntity::beCreated)
      .Add("actor", &CGEntity::actor)
      .Add("multiActor", &CGEntity::multiActor)
      .Add("storyreelShot", &CGEntity::storyreelShot)
      .Add("setParent", &CGEntity::setParent)
      .Add("setTransformEvent", &CGEntity::setTransformEvent);
}

const char* CGEntity::BundleOf(EntityType type) {
  switch (type) {
    case EntityType::Monster:
    case EntityType::Npc: return "characters";
    case EntityType::Sfx: return "sfx";
    case EntityType::CGAnimator: return "cg";
    default: return "";
  }
}

void CGEntity::Awake() {
  // An entity not marked for creation binds nothing, so its tracks keep what they already have.
  if (!beCreated) return;
  engine::Transform* anchor = Anchor();
  switch (type) {
    case EntityType::None: return;
    case EntityType::Camera:
      if (anchor != nullptr) CreateCamera(*anchor);
      return;
    case EntityType::HostPlayer:
      if (anchor != nullptr) CopyHostPlayer(*anchor);
      return;
    // Needs no anchor: the object is already in the scene and keeps its parent and pose.
    case EntityType::Scene: FindSceneActor(); return;
    default:
      if (anchor != nullptr) CreateDefaultActor(*anchor);
      return;
  }
}

engine::Transform* CGEntity::Anchor() {
  // Every component of a live object has its transform; the top-most ancestor is the instance root.
  return &GetTransform().Root();
}

void CGEntity::CreateCamera(engine::Transform& anchor) {
  engine::SceneObject& object = GetEngine().CreateObject(EntityId);
  engine::Camera& camera = object.AddComponent<engine::Camera>();
  camera.SetCullingMask(CutsceneCameraMask());
  camera.SetDepth(5.0f);
  camera.SetNearClipPlane(0.1f);
  camera.SetFarClipPlane(2500.0f);
  camera.SetUseOcclusionCulling(false);
  // Parent first, then the pose. SetPosition and SetEulerAngles, unlike the Local variants in
  // CreateDefaultActor, work in world space, so the anchor's own pose does not shift the camera.
  object.GetTransform().SetParent(&anchor, true);
  object.GetTransform().SetPosition(position);
  object.GetTransform().SetEulerAngles(rotation);
  object.AddComponent<engine::GUILayer>();
  if (const auto& addChain = WorldServices::Current().addPostProcessChain) addChain(object);
  // The shots can only be given their camera now that it exists; handles whose shot is gone are
  // passed over.
  for (const engine::Handle<Storyreel::StoryreelShot>& shot : storyreelShot) {
    if (Storyreel::StoryreelShot* item = shot.Get()) item->shotCamera = &camera;
  }
  Bind(object.GetTransform());
}

void CGEntity::CopyHostPlayer(engine::Transform& anchor) {
  engine::Transform* host = Main::HostPalyer.Get();
  if (host == nullptr) return;
  engine::SceneObject& copy = engine::ObjectTemplate::FromObject(host->GetSceneObject()).Instantiate(GetEngine());
  // The copy is a puppet of the timeline: its entity logic must not move it or answer the server.
  if (auto* behaviour = copy.GetComponent<ObjectBehaviour>()) behaviour->SetEnabled(false);
  copy.SetName(EntityId);
  copy.GetTransform().SetParent(&anchor, true);
  copy.GetTransform().SetPosition(position);
  copy.GetTransform().SetEulerAngles(rotation);
  // The copy comes with the layers of its source, and CutsceneCameraMask hides layers such as
  // HostPlayer, so the whole tree is moved to LAYER_CG.
  SetLayerRecursively(copy.GetTransform(), LAYER_CG);
  Bind(copy.GetTransform());
}

void CGEntity::FindSceneActor() {
  // `Stage/Props/Door` gives the root `Stage` and the remainder `Props/Door`. For `Stage` alone,
  // find returns npos and substr returns the full string.
  const size_t slash = path.find('/');
  const std::string rootName = path.substr(0, slash);
  engine::SceneObject* root = GetEngine().GetSceneManager().FindObject(rootName);
  // The name search can hit a nested object. Such a hit is dropped, and the objects are walked for
  // one with the same name and no parent.
  if (root == nullptr || root->GetTransform().Parent() != nullptr) {
    root = nullptr;
    for (engine::SceneObject* object : GetEngine().GetSceneManager().AllObjects(false)) {
      if (object->GetTransform().Parent() == nullptr && object->Name() == rootName) {
        root = object;
        break;
      }
    }
  }
  if (root == nullptr) return;
  // A path without a child part names the root object itself.
  engine::Transform* found = slash == std::string::npos ? &root->GetTransform() : root->GetTransform().Find(path.substr(slash + 1));
  if (found != nullptr) Bind(*found);
}

void CGEntity::CreateDefaultActor(engine::Transform& anchor) {
  // The shared pointer keeps the template alive until it has been instantiated. The cast gives
  // null both for a failed load and for an asset of another kind.
  const std::shared_ptr<engine::Asset> asset = CutsceneServices::Current().SyncLoadAsset(path, BundleOf(type));
  const auto* templateAsset = dynamic_cast<const engine::TemplateAsset*>(asset.get());
  if (templateAsset == nullptr) return;
  engine::SceneObject& copy = templateAsset->Template().Instantiate(GetEngine());
  copy.SetName(EntityId);
  // With a client path the pose is local to the named holder; without one it is a world pose under
  // the anchor. If the holder is not found, the local values are still applied.
  if (!clientPath.empty()) {
    if (engine::SceneObject* holder = GetEngine().GetSceneManager().FindObject(clientPath)) {
      copy.GetTransform().SetParent(&holder->GetTransform(), false);
    }
    copy.GetTransform().SetLocalPosition(position);
    copy.GetTransform().SetLocalEulerAngles(rotation);
  } else {
    copy.GetTransform().SetParent(&anchor, true);
    copy.GetTransform().SetPosition(position);
    copy.GetTransform().SetEulerAngles(rotation);
  }
  SetLayerRecursively(copy.GetTransform(), LAYER_CG);
  Bind(copy.GetTransform());
  // Comes last, once the effect is placed and bound; it then stays inactive until something else
  // activates it.
  if (type == EntityType::Sfx) copy.SetActive(false);
}

void CGEntity::Bind(engine::Transform& t) {
  for (const engine::Handle<Storyreel::ActorTrackGroup>& handle : actor) {
    if (Storyreel::ActorTrackGroup* group = handle.Get()) group->SetActor(&t);
  }
  for (const engine::Handle<Storyreel::MultiActorTrackGroup>& handle : multiActor) {
    Storyreel::MultiActorTrackGroup* group = handle.Get();
    if (group == nullptr) continue;
    // The transform takes the first empty slot only: [A, null, null] becomes [A, t, null].
    // Entities sharing a group therefore fill it in the order they bind, and a full group is left
    // unchanged.
    for (engine::Handle<engine::Transform>& entry : group->actors) {
      if (entry.Get() == nullptr) {
        entry = &t;
        break;
      }
    }
  }
  for (const engine::Handle<Storyreel::SetParent>& handle : setParent) {
    Storyreel::SetParent* item = handle.Get();
    if (item == nullptr) {
      NiloDebuger::LogWarning("CGEntity :this is just a info :" + path + artPath);
      continue;
    }
    // An empty child name makes the actor itself the parent. A named child that is not found
    // leaves the item's parent as it was.
    if (item->child.empty()) {
      item->parent = &t.GetSceneObject();
    } else if (engine::Transform* child = t.Find(item->child)) {
      item->parent = &child->GetSceneObject();
    } else {
      NiloDebuger::LogWarning("CGEntity :Cannot find child  :" + path + artPath + item->child);
    }
  }
  for (const engine::Handle<Storyreel::SetTransformEvent>& handle : setTransformEvent) {
    if (Storyreel::SetTransformEvent* item = handle.Get()) item->Transform = &t;
  }
}

}  // namespace client
