/*
 * Runs a timeline by moving its track groups through time. Play prepares the groups where needed,
 * waits two frames and starts a loop that advances the running time once per frame until the end,
 * where Stop resets it and puts recorded scene state back. Playing, pausing, scrubbing and
 * previewing share one state field, and the loop ends once that field is no longer Playing.
 */
#include "timeline/Cutscene.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "timeline/CurrentCutscene.h"
#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Wait.h"

namespace client::Storyreel {

void Cutscene::DeclareFields(engine::FieldList<Cutscene>& fields) {
  fields.Add<float>("duration", [](const Cutscene& c) { return c.duration; }, [](Cutscene& c, const float& v) { c.SetDuration(v); })
      .Add("playbackSpeed", &Cutscene::playbackSpeed)
      .Add("isSkippable", &Cutscene::isSkippable)
      .Add("isLooping", &Cutscene::isLooping)
      .Add("canOptimize", &Cutscene::canOptimize);
}

void Cutscene::CollectTrackGroups(std::vector<engine::Handle<TrackGroup>>& into) const {
  into.clear();
  for (TrackGroup* group : GetSceneObject().GetComponentsInChildren<TrackGroup>()) {
    if (group->Enabled()) into.emplace_back(group);
  }
}

// Once optimised, the list stays as Optimize collected it, so groups enabled or added later are
// not seen. Otherwise each call collects again into one member buffer, overwriting what an earlier
// returned reference shows.
const std::vector<engine::Handle<TrackGroup>>& Cutscene::GetTrackGroups() {
  if (hasBeenOptimized) return trackGroupCache;
  CollectTrackGroups(freshGroups_);
  return freshGroups_;
}

DirectorGroup* Cutscene::GetDirectorGroup() const {
  for (DirectorGroup* group : GetSceneObject().GetComponentsInChildren<DirectorGroup>()) {
    if (group->Enabled()) return group;
  }
  return nullptr;
}

void Cutscene::Optimize() {
  if (canOptimize) {
    CollectTrackGroups(trackGroupCache);
    hasBeenOptimized = true;
  }
  ForEachGroup([&](TrackGroup& group) { group.Optimize(); });
}

void Cutscene::initialize() {
  // The snapshot comes before the groups initialise, so revert goes back to values they have not
  // touched yet.
  saveRevertData();
  ForEachGroup([&](TrackGroup& group) { group.Initialize(); });
  hasBeenInitialized = true;
}

void Cutscene::saveRevertData() {
  revertCache.clear();
  for (engine::Component* component : GetSceneObject().GetComponentsInChildren<engine::Component>()) {
    if (!component->Enabled()) continue;
    if (auto* revertable = dynamic_cast<Helpers::IRevertable*>(component)) revertable->CacheState(revertCache);
  }
}

void Cutscene::revert() {
  for (const Helpers::RevertInfo& record : revertCache) {
    const auto* owner = dynamic_cast<const Helpers::IRevertable*>(record.Owner.Get());
    // A record whose item is gone keeps the item's default: put the scene back.
    if (owner != nullptr && owner->RuntimeRevertMode() != Helpers::RevertMode::Revert) continue;
    record.Revert();
  }
}

void Cutscene::StoreRunningTime(float time) { runningTime = std::clamp(time, 0.0f, duration); }

void Cutscene::LogEvent(const char* what) {
  if (!NiloDebuger::Admits(LogLevel::Log)) return;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(runningTime));
  NiloDebuger::LogFormat("Cutscene {0} {1} at {2}s", GetSceneObject().Name(), what, std::string(seconds));
}

void Cutscene::Raise(const CutsceneHandler& handler) {
  if (handler.Count() > 0) handler.Raise(*this, CutsceneEventArgs{});
}

void Cutscene::Play() {
  if (state == CutsceneState::Paused) {
    state = CutsceneState::Playing;
    StartUpdateLoop();
  } else if (state == CutsceneState::Inactive) {
    // The state stays Inactive through the two frame waits of FreshPlay, so the started event
    // below comes before the first update.
    StartRoutine(FreshPlay());
  }
  CurrentCutscene::NoteStarted(*this);
  LogEvent("started");
  Raise(CutsceneStarted);
}

engine::Routine Cutscene::FreshPlay() {
  if (!hasBeenOptimized) Optimize();
  if (!hasBeenInitialized) initialize();
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  loopRestartPending_ = false;
  state = CutsceneState::Playing;
  StartUpdateLoop();
}

void Cutscene::StartUpdateLoop() {
  // A new number retires a loop still waiting for its next frame: one started as 4 finds 5 when it
  // wakes and ends, so two loops do not both advance the time.
  ++loopGeneration_;
  StartRoutine(UpdateLoop(loopGeneration_));
}

engine::Routine Cutscene::UpdateLoop(uint64_t generation) {
  while (state == CutsceneState::Playing && generation == loopGeneration_) {
    UpdateCutscene(GetEngine().GetTime().DeltaTime());
    co_await engine::NextFrame{};
  }
}

void Cutscene::UpdateCutscene(float deltaTime) {
  const float step = deltaTime * playbackSpeed;
  // The stored time is clamped but the groups get the whole step: at 9.5 of 10 seconds, a frame of
  // 0.5 at speed 2 stores 10 and passes on a step of 1, and the check below then stops.
  StoreRunningTime(runningTime + step);
  ForEachGroup([&](TrackGroup& group) { group.UpdateTrackGroup(runningTime, step); });
  if (state != CutsceneState::Scrubbing && (runningTime < 0.0f || runningTime >= duration)) Stop();
}

void Cutscene::Pause() {
  if (state == CutsceneState::Playing) StopUpdateLoop();
  if (state == CutsceneState::Playing || state == CutsceneState::PreviewPlaying || state == CutsceneState::Scrubbing) {
    ForEachGroup([&](TrackGroup& group) { group.Pause(); });
  }
  state = CutsceneState::Paused;
  LogEvent("paused");
  Raise(CutscenePaused);
}

void Cutscene::Stop() {
  runningTime = 0.0f;
  ForEachGroup([&](TrackGroup& group) { group.Stop(); });
  if (state != CutsceneState::Inactive) {
    revert();
    const bool wasPlaying = state == CutsceneState::Playing;
    if (wasPlaying) StopUpdateLoop();
    if (wasPlaying && isLooping) {
      // Play starts afresh only from Inactive. The state remains so until FreshPlay has waited, so
      // a looping pass normally continues below and raises the finished event too.
      state = CutsceneState::Inactive;
      loopRestartPending_ = true;
      Play();
      if (state != CutsceneState::Inactive) return;
    }
  }
  state = CutsceneState::Inactive;
  LogEvent("finished");
  Raise(CutsceneFinished);
}

void Cutscene::Skip() {
  if (!isSkippable) return;
  SetRunningTime(duration);
  // Inactive makes Stop leave out both the revert and the loop restart, so the recorded state is
  // not put back after a skip.
  state = CutsceneState::Inactive;
  Stop();
}

// Visits the milestones in the direction of travel, ending at the target. If the groups report 3
// and 4, going from 2 to 5 sets them to 3, 4 and 5, and going from 5 to 2 sets them to 4, 3 and 2.
// A time shared by several groups is visited once.
void Cutscene::SetRunningTime(float time) {
  _milestoneTimes.clear();
  ForEachGroup([&](TrackGroup& group) { MergeMilestones(_milestoneTimes, group.GetMilestones(runningTime, time)); });
  const float own[] = {time};
  _milestoneTimes.insert(_milestoneTimes.end(), std::begin(own), std::end(own));
  std::sort(_milestoneTimes.begin(), _milestoneTimes.end());
  _milestoneTimes.erase(std::unique(_milestoneTimes.begin(), _milestoneTimes.end()), _milestoneTimes.end());
  if (time < runningTime) std::reverse(_milestoneTimes.begin(), _milestoneTimes.end());
  for (const float milestone : _milestoneTimes) {
    ForEachGroup([&](TrackGroup& group) { group.SetRunningTime(milestone); });
  }
  StoreRunningTime(time);
}

void Cutscene::ScrubToTime(float time) {
  state = CutsceneState::Scrubbing;
  SetRunningTime(time);
}

void Cutscene::EnterPreviewMode(float time) {
  if (state != CutsceneState::Inactive) return;
  if (!hasBeenInitialized) initialize();
  SetRunningTime(time);
  state = CutsceneState::Paused;
}

void Cutscene::PreviewPlay() {
  if (state == CutsceneState::Inactive) {
    EnterPreviewMode(runningTime);
  } else if (state == CutsceneState::Paused) {
    ForEachGroup([&](TrackGroup& group) { group.Resume(); });
  }
  // Outside the editor a preview plays for real.
  state = CutsceneState::Playing;
  StartUpdateLoop();
}

void Cutscene::ExitPreviewMode() { Stop(); }

void Cutscene::Refresh() {
  if (state == CutsceneState::Inactive) return;
  // Leaving the preview runs Stop, which zeroes the running time, so it is copied first.
  const float time = runningTime;
  ExitPreviewMode();
  EnterPreviewMode(time);
}

void Cutscene::OnDestroy() { StopUpdateLoop(); }

}  // namespace client::Storyreel
