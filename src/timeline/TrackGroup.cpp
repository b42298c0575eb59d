/*
 * Passes initialise, update, pause, resume, stop, jump and optimise calls from a group down to its
 * tracks, in ascending ordinal order. Each pass takes its list from GetTracks, which gathers it
 * anew from the child objects until Optimize has stored it, and skips handles whose track is gone.
 * Milestones travel the other way, merged from the tracks into one list.
 */
#include "timeline/TrackGroup.h"

#include <algorithm>

#include "timeline/DirectorRuntimeHelper.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace client::Storyreel {

// Sorting must come before the erase because std::unique drops only neighbouring equals: {1, 3}
// merged with {2, 3} becomes {1, 2, 3}. Equality is exact, so times that differ by rounding both
// stay.
void MergeMilestones(std::vector<float>& into, const std::vector<float>& from) {
  into.insert(into.end(), from.begin(), from.end());
  std::sort(into.begin(), into.end());
  into.erase(std::unique(into.begin(), into.end()), into.end());
}

void TrackGroup::DeclareFields(engine::FieldList<TrackGroup>& fields) {
  fields.Add("ordinal", &TrackGroup::ordinal).Add("canOptimize", &TrackGroup::canOptimize);
}

void ActorTrackGroup::DeclareFields(engine::FieldList<ActorTrackGroup>& fields) { fields.Add("actor", &ActorTrackGroup::actor); }

void MultiActorTrackGroup::DeclareFields(engine::FieldList<MultiActorTrackGroup>& fields) {
  fields.Add("actors", &MultiActorTrackGroup::actors);
}

std::vector<engine::Transform*> MultiActorTrackGroup::Actors() const {
  std::vector<engine::Transform*> live;
  for (const engine::Handle<engine::Transform>& actor : actors) {
    if (engine::Transform* transform = actor.Get()) live.push_back(transform);
  }
  return live;
}

void CharacterTrackGroup::DeclareFields(engine::FieldList<CharacterTrackGroup>& fields) {
  fields.Add("editorRevertMode", &CharacterTrackGroup::editorRevertMode)
      .Add("runtimeRevertMode", &CharacterTrackGroup::runtimeRevertMode)
      .Add("hasBeenBaked", &CharacterTrackGroup::hasBeenBaked);
}

void TrackGroup::CollectTracks(std::vector<engine::Handle<TimelineTrack>>& into) {
  into.clear();
  DirectorRuntimeHelper::ResolveTrackKinds(TypeId(), allowedTrackTypes);
  for (const engine::ComponentTypeId kind : allowedTrackTypes) {
    for (engine::Component* component : GetSceneObject().GetComponentsInChildren(kind)) {
      // A component of a derived kind is left out here and joins only if its own kind is listed.
      if (component->TypeId() != kind) continue;
      if (auto* track = dynamic_cast<TimelineTrack*>(component)) into.emplace_back(track);
    }
  }
  // Tracks with equal ordinals, such as the default -1, keep the order in which they were
  // gathered.
  std::stable_sort(into.begin(), into.end(), [](const engine::Handle<TimelineTrack>& a, const engine::Handle<TimelineTrack>& b) {
    return a.Get()->Ordinal() < b.Get()->Ordinal();
  });
}

void TrackGroup::Optimize() {
  if (canOptimize) {
    CollectTracks(trackCache);
    // From here GetTracks answers from the cache, so tracks added later stay unseen until Optimize
    // runs again.
    hasBeenOptimized = true;
  }
  ForEachTrack([&](TimelineTrack& track) { track.Optimize(); });
}

const std::vector<engine::Handle<TimelineTrack>>& TrackGroup::GetTracks() {
  if (hasBeenOptimized) return trackCache;
  // Rebuilds the list that earlier callers hold by reference, so a track must not cause this call
  // while a group loop runs over it.
  CollectTracks(freshTracks_);
  return freshTracks_;
}

void TrackGroup::Initialize() {
  ForEachTrack([&](TimelineTrack& track) { track.Initialize(); });
}

void TrackGroup::UpdateTrackGroup(float time, float deltaTime) {
  ForEachTrack([&](TimelineTrack& track) { track.UpdateTrack(time, deltaTime); });
}

void TrackGroup::Pause() {
  ForEachTrack([&](TimelineTrack& track) { track.Pause(); });
}

void TrackGroup::Resume() {
  ForEachTrack([&](TimelineTrack& track) { track.Resume(); });
}

void TrackGroup::Stop() {
  ForEachTrack([&](TimelineTrack& track) { track.Stop(); });
}

void TrackGroup::SetRunningTime(float time) {
  ForEachTrack([&](TimelineTrack& track) { track.SetTime(time); });
}

const std::vector<float>& TrackGroup::GetMilestones(float from, float to) {
  _times.clear();
  ForEachTrack([&](TimelineTrack& track) { MergeMilestones(_times, track.GetMilestones(from, to)); });
  return _times;
}

}  // namespace client::Storyreel
