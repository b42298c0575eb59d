// The items of a cut-scene timeline: components under a track, each with a fire time and, for
// actions, a duration. The four families below are what the tracks call; an item kind runs only
// when the kind registry lists it under its track's kind.
#pragma once

#include <vector>

#include "timeline/RevertInfo.h"
#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace client::Storyreel {

class Cutscene;
class TimelineTrack;

// Which of the four families an item belongs to; the tracks read it instead of casting each
// item each frame.
enum class ItemFamily { Other, GlobalEvent, GlobalAction, ActorEvent, ActorAction };

class TimelineItem : public engine::Component {
 public:
  float firetime = 0.0f;

  ItemFamily Family() const { return family_; }

  float Firetime() const { return firetime; }
  void SetFiretime(float time) { firetime = time; }

  virtual void Initialize() {}
  virtual void Stop() {}
  virtual void SetDefaults() {}

  // The track on the parent object; logs and answers null when there is none.
  TimelineTrack* FindTrack() const;
  // The cut-scene being played, as the cut-scene manager names it.
  static Cutscene* CurrentCutscene();

  static void DeclareFields(engine::FieldList<TimelineItem>& fields);

 protected:
  explicit TimelineItem(ItemFamily family = ItemFamily::Other) : family_(family) {}

 private:
  ItemFamily family_;
};

class TimelineAction : public TimelineItem {
 public:
  explicit TimelineAction(ItemFamily family = ItemFamily::Other) : TimelineItem(family) {}
  float duration = 0.0f;

  float Duration() const { return duration; }
  void SetDuration(float value) { duration = value; }
  float EndTime() const { return firetime + duration; }

  static void DeclareFields(engine::FieldList<TimelineAction>& fields);
};

class TimelineActionFixed : public TimelineAction {
 public:
  float inTime = 0.0f;
  float outTime = 0.0f;
  float itemLength = 0.0f;

  static void DeclareFields(engine::FieldList<TimelineActionFixed>& fields);
};

class StoryreelGlobalEvent : public TimelineItem {
 public:
  StoryreelGlobalEvent() : TimelineItem(ItemFamily::GlobalEvent) {}
  virtual void Trigger() {}
  virtual void Reverse() {}
};

class StoryreelGlobalAction : public TimelineAction {
 public:
  StoryreelGlobalAction() : TimelineAction(ItemFamily::GlobalAction) {}
  int CompareTo(const StoryreelGlobalAction& other) const;
  virtual void Trigger() {}
  virtual void UpdateTime(float time, float deltaTime) { (void)time, (void)deltaTime; }
  virtual void End() {}
  virtual void SetTime(float time, float deltaTime) { (void)time, (void)deltaTime; }
  virtual void Pause() {}
  virtual void Resume() {}
  virtual void ReverseTrigger() {}
  virtual void ReverseEnd() {}
};

class StoryreelActorEvent : public TimelineItem {
 public:
  StoryreelActorEvent() : TimelineItem(ItemFamily::ActorEvent) {}
  using TimelineItem::Initialize;
  using TimelineItem::Stop;
  virtual void Trigger(engine::SceneObject& actor) { (void)actor; }
  virtual void Reverse(engine::SceneObject& actor) { (void)actor; }
  virtual void SetTimeTo(float deltaTime) { (void)deltaTime; }
  virtual void Pause() {}
  virtual void Resume() {}
  virtual void Initialize(engine::SceneObject& actor) { (void)actor; }
  virtual void Stop(engine::SceneObject& actor) { (void)actor; }
  // The actors of the group above the track; empty when the parents are missing (logged).
  std::vector<engine::Transform*> GetActors() const;
};

class StoryreelActorAction : public TimelineAction {
 public:
  StoryreelActorAction() : TimelineAction(ItemFamily::ActorAction) {}
  using TimelineItem::Stop;
  virtual void Trigger(engine::SceneObject& actor) { (void)actor; }
  virtual void UpdateTime(engine::SceneObject& actor, float time, float deltaTime) { (void)actor, (void)time, (void)deltaTime; }
  virtual void End(engine::SceneObject& actor) { (void)actor; }
  virtual void Stop(engine::SceneObject& actor) { (void)actor; }
  virtual void SetTime(engine::SceneObject& actor, float time, float deltaTime) { (void)actor, (void)time, (void)deltaTime; }
  virtual void ReverseTrigger(engine::SceneObject& actor) { (void)actor; }
  virtual void ReverseEnd(engine::SceneObject& actor) { (void)actor; }
  virtual void Pause(engine::SceneObject& actor) { (void)actor; }
  virtual void Resume(engine::SceneObject& actor) { (void)actor; }
  std::vector<engine::Transform*> GetActors() const;
};

// The step a track gives an item when its time moves from `p` to `t` in an update; at most one.
enum class ItemStep { None, Trigger, Reverse, End, ReverseTrigger, ReverseEnd, UpdateTime };

ItemStep GlobalEventStep(float fire, float p, float t);
ItemStep ActorEventStep(float fire, float p, float t);
// `actorTrack` picks the actor track's bounds; `cutsceneDuration` lets a track that ran past the
// end reverse into an action.
ItemStep ActionStep(bool actorTrack, float fire, float end, float p, float t, float cutsceneDuration);

// The events a jump from `p` to `t` crosses: Trigger, Reverse or None.
ItemStep GlobalEventJump(float fire, float p, float t);
ItemStep ActorEventJump(float fire, float p, float t);

}  // namespace client::Storyreel
