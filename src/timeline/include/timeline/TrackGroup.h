// A group of tracks in a cut-scene: the director group for the whole scene, or one per actor.
// The tracks it runs are those of the kinds the kind registry lists for the group's own kind.
#pragma once

#include <vector>

#include "timeline/RevertInfo.h"
#include "timeline/TimelineTrack.h"
#include "engine/Component.h"
#include "engine/ComponentTypeId.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"

namespace engine {
class Transform;
}

namespace client::Storyreel {

class Cutscene;

class TrackGroup : public engine::Component, public IOptimizable {
 public:
  int ordinal = -1;
  bool canOptimize = true;

  bool CanOptimize() const override { return canOptimize; }
  void Optimize() override;
  void Initialize();
  void UpdateTrackGroup(float time, float deltaTime);
  void Pause();
  void Stop();
  void Resume();
  void SetRunningTime(float time);
  const std::vector<float>& GetMilestones(float from, float to);
  const std::vector<engine::Handle<TimelineTrack>>& GetTracks();
  int Ordinal() const { return ordinal; }

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<TrackGroup>& fields);

 protected:
  std::vector<engine::Handle<TimelineTrack>> trackCache;
  std::vector<engine::ComponentTypeId> allowedTrackTypes;
  bool hasBeenOptimized = false;
  std::vector<float> _times;

 private:
  void CollectTracks(std::vector<engine::Handle<TimelineTrack>>& into);
  template <class Fn>
  void ForEachTrack(Fn&& fn) {
    for (const engine::Handle<TimelineTrack>& handle : GetTracks()) {
      if (TimelineTrack* track = handle.Get()) fn(*track);
    }
  }
  std::vector<engine::Handle<TimelineTrack>> freshTracks_;
};

class DirectorGroup : public TrackGroup {};

class ActorTrackGroup : public TrackGroup {
 public:
  engine::Handle<engine::Transform> actor;

  engine::Transform* Actor() const { return actor.Get(); }
  void SetActor(engine::Transform* value) { actor = value; }

  static void DeclareFields(engine::FieldList<ActorTrackGroup>& fields);
};

class MultiActorTrackGroup : public TrackGroup {
 public:
  std::vector<engine::Handle<engine::Transform>> actors;

  std::vector<engine::Transform*> Actors() const;

  static void DeclareFields(engine::FieldList<MultiActorTrackGroup>& fields);
};

// An actor group with an animator; its recording and baking serve the editor, so at run time it
// holds no tracks.
class CharacterTrackGroup : public ActorTrackGroup {
 public:
  Helpers::RevertMode editorRevertMode = Helpers::RevertMode::Revert;
  Helpers::RevertMode runtimeRevertMode = Helpers::RevertMode::Revert;
  bool hasBeenBaked = false;

  static void DeclareFields(engine::FieldList<CharacterTrackGroup>& fields);
};

// Merges `from` into `into` keeping it unique and ascending.
void MergeMilestones(std::vector<float>& into, const std::vector<float>& from);

}  // namespace client::Storyreel
