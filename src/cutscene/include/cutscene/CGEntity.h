// A placeholder inside a cut-scene asset: when the asset is instantiated it creates or finds the
// real actor (the cut-scene camera, a copy of the host player, a template, a scene object) and
// binds it into the timeline objects that animate it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "timeline/StoryreelShot.h"
#include "timeline/TrackGroup.h"
#include "cutscene/CutsceneItems.h"
#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"

namespace client {

class CGEntity : public engine::Component {
 public:
  enum class EntityType : int32_t {
    None = 0, Camera = 1, HostPlayer = 2, OtherPlayer = 3, Monster = 4, Npc = 5, Obstacle = 6, Scene = 7, Sfx = 8,
    CGAnimator = 9
  };
  static constexpr int LAYER_CG = 27;

  std::string path;
  std::string artPath;
  std::string clientPath;
  std::string EntityId;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};
  EntityType type = EntityType::None;
  bool beCreated = true;
  std::vector<engine::Handle<Storyreel::ActorTrackGroup>> actor;
  std::vector<engine::Handle<Storyreel::MultiActorTrackGroup>> multiActor;
  std::vector<engine::Handle<Storyreel::StoryreelShot>> storyreelShot;
  std::vector<engine::Handle<Storyreel::SetParent>> setParent;
  std::vector<engine::Handle<Storyreel::SetTransformEvent>> setTransformEvent;

  // The bundle a default actor's template comes from; empty lets the bundle manager find it.
  static const char* BundleOf(EntityType type);

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<CGEntity>& fields);

 protected:
  void Awake() override;

 private:
  engine::Transform* Anchor();
  void CreateCamera(engine::Transform& anchor);
  void CopyHostPlayer(engine::Transform& anchor);
  void FindSceneActor();
  void CreateDefaultActor(engine::Transform& anchor);
  void Bind(engine::Transform& actorTransform);
};

}  // namespace client
