// A track of a cut-scene timeline: it compares its last time with the new one and calls the start,
// end, progress and reverse steps of its items. The items it runs are those of the kinds that the
// kind registry lists for the track's own kind.
#pragma once

#include <vector>

#include "timeline/RevertInfo.h"
#include "timeline/TimelineItem.h"
#include "engine/Component.h"
#include "engine/ComponentTypeId.h"
#include "engine/Event.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"

namespace client::Storyreel {

class TrackGroup;
class ActorTrackGroup;
class StoryreelShot;

enum class PlaybackMode { Disabled = 0, Runtime = 1, EditMode = 2, RuntimeAndEdit = 3 };

class TimelineTrack : public engine::Component, public IOptimizable {
 public:
  bool lockedStatus = false;
  int ordinal = -1;
  bool canOptimize = true;
  PlaybackMode playbackMode = PlaybackMode::RuntimeAndEdit;
  float elapsedTime = 0.0f;

  bool CanOptimize() const override { return canOptimize; }
  void Optimize() override;
  virtual void Initialize();
  virtual void UpdateTrack(float time, float deltaTime);
  virtual void Pause() {}
  virtual void Resume() {}
  virtual void SetTime(float time);
  virtual void Stop();
  // Fire and end times inside (from, to] forward or [to, from) backward, unique and ascending.
  const std::vector<float>& GetMilestones(float from, float to);
  const std::vector<engine::Handle<TimelineItem>>& GetTimelineItems();
  int Ordinal() const { return ordinal; }
  bool HasBeenOptimized() const { return hasBeenOptimized; }

  // The group on the parent object; logs and answers null when there is none.
  TrackGroup* FindTrackGroup() const;

  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<TimelineTrack>& fields);

 protected:
  std::vector<engine::Handle<TimelineItem>> itemCache;
  std::vector<engine::ComponentTypeId> allowedItemTypes;
  bool hasBeenOptimized = false;
  std::vector<float> _times;

 private:
  void CollectItems(std::vector<engine::Handle<TimelineItem>>& into);
  std::vector<engine::Handle<TimelineItem>> freshItems_;
};

class GlobalItemTrack : public TimelineTrack {
 public:
  void UpdateTrack(float time, float deltaTime) override;
  void SetTime(float time) override;
};

struct ShotEventArgs {
  StoryreelShot* shot = nullptr;
};

class ShotTrack : public TimelineTrack {
 public:
  engine::Event<ShotTrack&, const ShotEventArgs&> ShotBegins;
  engine::Event<ShotTrack&, const ShotEventArgs&> ShotEnds;

  void UpdateTrack(float time, float deltaTime) override;
  void SetTime(float time) override;

 private:
  StoryreelShot* ShotAt(float time);
  void BeginShot(StoryreelShot& shot);
  void EndShot(StoryreelShot& shot);
};

// Tracks of an actor group: their items act on the group's actor or actors.
class ActorItemTrack : public TimelineTrack {
 public:
  void Initialize() override;
  void UpdateTrack(float time, float deltaTime) override;
  void SetTime(float time) override;
  void Pause() override;
  void Resume() override;
  void Stop() override;

 protected:
  // Fills the actor list from the group; false (logged) without an actor group.
  bool FillActors();
  std::vector<engine::Transform*> actors_;
};

class CurveTrack : public TimelineTrack {
 public:
  void Initialize() override;
  void UpdateTrack(float time, float deltaTime) override;
  void SetTime(float time) override;

 protected:
  virtual void SampleAt(float time);
};

class MultiCurveTrack : public CurveTrack {};

// Kinds the editor offers that hold nothing at run time.
class AudioTrack : public TimelineTrack {};
class AnimatorTrack : public ActorItemTrack {};
class TransformTrack : public ActorItemTrack {};

}  // namespace client::Storyreel
