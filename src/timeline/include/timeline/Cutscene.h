// The timeline of one cut-scene: the component on the root of a timeline asset. It advances its
// running time each frame in scaled game time, hands the time to its groups, and puts back what
// its items changed when it stops. The cut-scene manager starts it with Play and learns of its
// end through CutsceneFinished.
#pragma once

#include <cstdint>
#include <vector>

#include "timeline/RevertInfo.h"
#include "timeline/TrackGroup.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace client::Storyreel {

struct CutsceneEventArgs {};

class Cutscene : public engine::Component {
 public:
  enum class CutsceneState { Inactive = 0, Playing = 1, PreviewPlaying = 2, Scrubbing = 3, Paused = 4 };
  using CutsceneHandler = engine::Event<Cutscene&, const CutsceneEventArgs&>;

  CutsceneHandler CutsceneStarted;
  CutsceneHandler CutsceneFinished;
  CutsceneHandler CutscenePaused;

  void Optimize();
  void Play();
  void Pause();
  void Skip();
  void Stop();
  // A jump: every item between the current and the new time is brought to it, in time order.
  void SetRunningTime(float time);
  void UpdateCutscene(float deltaTime);
  void ScrubToTime(float time);
  void PreviewPlay();
  void EnterPreviewMode(float time);
  void ExitPreviewMode();
  void Refresh();
  void ClearCache() { revertCache.clear(); }
  const std::vector<engine::Handle<TrackGroup>>& GetTrackGroups();
  DirectorGroup* GetDirectorGroup() const;

  float Duration() const { return duration; }
  void SetDuration(float value) { duration = value <= 0.0f ? 0.1f : value; }
  float RunningTime() const { return runningTime; }
  CutsceneState State() const { return state; }
  bool IsSkippable() const { return isSkippable; }
  void SetIsSkippable(bool value) { isSkippable = value; }
  bool IsLooping() const { return isLooping; }
  void SetIsLooping(bool value) { isLooping = value; }
  bool CanOptimize() const { return canOptimize; }
  void SetCanOptimize(bool value) { canOptimize = value; }
  float PlaybackSpeed() const { return playbackSpeed; }
  void SetPlaybackSpeed(float value) { playbackSpeed = value; }
  bool HasBeenInitialized() const { return hasBeenInitialized; }
  // True from a looping cut-scene's restart inside Stop until that fresh play reaches Playing:
  // the CutsceneFinished raised meanwhile is a loop, not an end.
  bool IsLoopRestartPending() const { return loopRestartPending_; }
  const std::vector<Helpers::RevertInfo>& RevertRecords() const { return revertCache; }

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<Cutscene>& fields);

 protected:
  void OnDestroy() override;

 private:
  void initialize();
  void saveRevertData();
  void revert();
  void StoreRunningTime(float time);
  void StartUpdateLoop();
  void StopUpdateLoop() { ++loopGeneration_; }
  engine::Routine FreshPlay();
  engine::Routine UpdateLoop(uint64_t generation);
  void CollectTrackGroups(std::vector<engine::Handle<TrackGroup>>& into) const;
  void Raise(const CutsceneHandler& handler);
  void LogEvent(const char* what);
  template <class Fn>
  void ForEachGroup(Fn&& fn) {
    for (const engine::Handle<TrackGroup>& handle : GetTrackGroups()) {
      if (TrackGroup* group = handle.Get()) fn(*group);
    }
  }

  float duration = 30.0f;
  float playbackSpeed = 1.0f;
  bool isSkippable = true;
  bool isLooping = false;
  bool canOptimize = true;
  float runningTime = 0.0f;
  CutsceneState state = CutsceneState::Inactive;
  bool hasBeenOptimized = false;
  bool hasBeenInitialized = false;
  std::vector<engine::Handle<TrackGroup>> trackGroupCache;
  std::vector<Helpers::RevertInfo> revertCache;
  std::vector<float> _milestoneTimes;
  std::vector<engine::Handle<TrackGroup>> freshGroups_;
  uint64_t loopGeneration_ = 0;
  bool loopRestartPending_ = false;
};

}  // namespace client::Storyreel
