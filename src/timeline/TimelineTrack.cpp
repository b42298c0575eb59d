/*
 * Moves tracks through time and runs their items. The event, action and shot tracks keep the last
 * time in elapsedTime, compare it with the new one and call the item methods for whatever was
 * crossed; curve tracks just sample their clips at the new time. UpdateTrack is the ordinary step
 * and SetTime the jump, with partly different rules for borders. Items come from GetTimelineItems,
 * which returns a cached list after Optimize and gathers them afresh before that. Actor tracks
 * also look up their actors anew for each operation.
 */
#include "timeline/TimelineTrack.h"

#include <algorithm>
#include <type_traits>

#include "timeline/Cutscene.h"
#include "timeline/CurrentCutscene.h"
#include "timeline/DirectorRuntimeHelper.h"
#include "timeline/StoryreelClipCurve.h"
#include "timeline/StoryreelShot.h"
#include "timeline/TrackGroup.h"
#include "core/NiloDebuger.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace client::Storyreel {

namespace {

float CurrentDuration() {
  const Cutscene* cutscene = CurrentCutscene::Get();
  return cutscene != nullptr ? cutscene->Duration() : 0.0f;
}

// Maps a family class, or a class derived from one, to its ItemFamily tag at compile time;
// whatever extends none of the four becomes Other.
template <class F>
constexpr ItemFamily kFamilyOf = std::is_base_of_v<StoryreelGlobalEvent, F>   ? ItemFamily::GlobalEvent
                                 : std::is_base_of_v<StoryreelGlobalAction, F> ? ItemFamily::GlobalAction
                                 : std::is_base_of_v<StoryreelActorEvent, F>   ? ItemFamily::ActorEvent
                                 : std::is_base_of_v<StoryreelActorAction, F>  ? ItemFamily::ActorAction
                                                                               : ItemFamily::Other;

// The item as family F, or null; F is a family or a kind whose exact type the caller knows.
template <class F>
F* As(TimelineItem* item) {
  if (item == nullptr) return nullptr;
  if constexpr (std::is_same_v<F, StoryreelGlobalEvent> || std::is_same_v<F, StoryreelGlobalAction> ||
                std::is_same_v<F, StoryreelActorEvent> || std::is_same_v<F, StoryreelActorAction>) {
    // Comparing tags avoids a dynamic_cast for each item on each update. It relies on Family()
    // agreeing with the real class, since the static_cast checks nothing.
    return item->Family() == kFamilyOf<F> ? static_cast<F*>(item) : nullptr;
  } else {
    return dynamic_cast<F*>(item);
  }
}

// Calls `fn(item)` for every live item of the family F, in item order.
template <class F, class Fn>
void ForEach(const std::vector<engine::Handle<TimelineItem>>& items, Fn&& fn) {
  for (const engine::Handle<TimelineItem>& handle : items) {
    if (F* item = As<F>(handle.Get())) fn(*item);
  }
}

void Unique(std::vector<float>& times) {
  std::sort(times.begin(), times.end());
  // Removes only exact duplicates, and relies on the sort above because std::unique compares
  // neighbours.
  times.erase(std::unique(times.begin(), times.end()), times.end());
}

// The starting time is left out and the target included, in both directions: 1 to 3 accepts 3 but
// not 1, and 3 to 1 accepts 1 but not 3. Consecutive ranges therefore don't report a border twice,
// and an empty range accepts nothing.
bool Inside(float value, float from, float to) { return from < to ? (from < value && value <= to) : (to <= value && value < from); }

}  // namespace

void TimelineTrack::DeclareFields(engine::FieldList<TimelineTrack>& fields) {
  fields.Add("lockedStatus", &TimelineTrack::lockedStatus)
      .Add("ordinal", &TimelineTrack::ordinal)
      .Add("canOptimize", &TimelineTrack::canOptimize)
      .Add("PlaybackMode", &TimelineTrack::playbackMode);
}

void TimelineTrack::CollectItems(std::vector<engine::Handle<TimelineItem>>& into) {
  into.clear();
  DirectorRuntimeHelper::ResolveItemKinds(TypeId(), allowedItemTypes);
  // Items end up grouped by kind, in the order of allowedItemTypes, and that is the order in which
  // tracks run them.
  for (const engine::ComponentTypeId kind : allowedItemTypes) {
    for (engine::Component* component : GetSceneObject().GetComponentsInChildren(kind)) {
      // The registry names exact kinds: a derived kind it does not list is not run here.
      if (component->TypeId() != kind) continue;
      if (auto* item = dynamic_cast<TimelineItem*>(component)) into.emplace_back(item);
    }
  }
}

void TimelineTrack::Optimize() {
  if (canOptimize) {
    CollectItems(itemCache);
    // Set before the loop below, so that GetTimelineItems already serves the cache. Items added
    // afterwards stay unseen until Optimize runs again.
    hasBeenOptimized = true;
  }
  for (const engine::Handle<TimelineItem>& handle : GetTimelineItems()) {
    if (auto* optimizable = dynamic_cast<IOptimizable*>(handle.Get())) optimizable->Optimize();
  }
}

const std::vector<engine::Handle<TimelineItem>>& TimelineTrack::GetTimelineItems() {
  if (hasBeenOptimized) return itemCache;
  // Every call refills the same vector, so an earlier reference shows the new content and its
  // iterators are no longer valid. Don't ask a track for its items again while walking through
  // them.
  CollectItems(freshItems_);
  return freshItems_;
}

TrackGroup* TimelineTrack::FindTrackGroup() const {
  engine::SceneObject* parent = GetSceneObject().ParentObject();
  if (parent == nullptr) {
    NiloDebuger::LogError("Track has no parent.");
    return nullptr;
  }
  TrackGroup* group = parent->GetComponent<TrackGroup>();
  if (group == nullptr) NiloDebuger::LogError("No TrackGroup found on parent.");
  return group;
}

void TimelineTrack::Initialize() {
  elapsedTime = 0.0f;
  for (const engine::Handle<TimelineItem>& handle : GetTimelineItems()) {
    if (TimelineItem* item = handle.Get()) item->Initialize();
  }
}

void TimelineTrack::UpdateTrack(float time, float deltaTime) {
  (void)deltaTime;
  // The plain track runs no items; derived tracks that need the previous time must save it before
  // overwriting this field.
  elapsedTime = time;
}

void TimelineTrack::SetTime(float time) { elapsedTime = time; }

void TimelineTrack::Stop() {
  elapsedTime = 0.0f;
  for (const engine::Handle<TimelineItem>& handle : GetTimelineItems()) {
    if (TimelineItem* item = handle.Get()) item->Stop();
  }
}

// Gathers the start and end times that lie between two times, sorted upwards whichever way time
// runs. With an action from 1 to 3, going 0 to 3 gives 1 and 3, while going 3 to 0 gives only 1.
// The returned list is reused by the next call.
const std::vector<float>& TimelineTrack::GetMilestones(float from, float to) {
  _times.clear();
  for (const engine::Handle<TimelineItem>& handle : GetTimelineItems()) {
    TimelineItem* item = handle.Get();
    if (item == nullptr) continue;
    if (Inside(item->firetime, from, to)) _times.push_back(item->firetime);
    if (auto* action = dynamic_cast<TimelineAction*>(item)) {
      if (Inside(action->EndTime(), from, to)) _times.push_back(action->EndTime());
    }
  }
  Unique(_times);
  return _times;
}

// The global track goes through its items twice: events first, then actions.
void GlobalItemTrack::UpdateTrack(float time, float deltaTime) {
  // The old time is saved first because the steps compare it with the new one; elapsedTime already
  // holds the new time when the items run.
  const float previous = elapsedTime;
  elapsedTime = time;
  const auto& items = GetTimelineItems();
  ForEach<StoryreelGlobalEvent>(items, [&](StoryreelGlobalEvent& event) {
    switch (GlobalEventStep(event.firetime, previous, time)) {
      case ItemStep::Trigger: event.Trigger(); break;
      case ItemStep::Reverse: event.Reverse(); break;
      default: break;
    }
  });
  const float duration = CurrentDuration();
  ForEach<StoryreelGlobalAction>(items, [&](StoryreelGlobalAction& action) {
    switch (ActionStep(false, action.firetime, action.EndTime(), previous, time, duration)) {
      case ItemStep::Trigger: action.Trigger(); break;
      case ItemStep::End: action.End(); break;
      case ItemStep::ReverseTrigger: action.ReverseTrigger(); break;
      case ItemStep::ReverseEnd: action.ReverseEnd(); break;
      // Actions get the time since their own start: at 2.5, one that fires at 2 receives 0.5.
      case ItemStep::UpdateTime: action.UpdateTime(time - action.firetime, deltaTime); break;
      default: break;
    }
  });
}

void GlobalItemTrack::SetTime(float time) {
  const float previous = elapsedTime;
  for (const engine::Handle<TimelineItem>& handle : GetTimelineItems()) {
    TimelineItem* item = handle.Get();
    if (auto* event = As<StoryreelGlobalEvent>(item)) {
      switch (GlobalEventJump(event->firetime, previous, time)) {
        case ItemStep::Trigger: event->Trigger(); break;
        case ItemStep::Reverse: event->Reverse(); break;
        default: break;
      }
    } else if (auto* action = As<StoryreelGlobalAction>(item)) {
      // Called for every action, even outside its span, so the local time may be negative or
      // exceed the duration: a jump to 1 gives -3 to an action that fires at 4. The second value
      // is negative when jumping back.
      action->SetTime(time - action->firetime, time - previous);
    }
  }
  // Stored last, so items that run during a jump still find the old time here, unlike in
  // UpdateTrack.
  elapsedTime = time;
}

StoryreelShot* ShotTrack::ShotAt(float time) {
  StoryreelShot* current = nullptr;
  ForEach<StoryreelShot>(GetTimelineItems(), [&](StoryreelShot& shot) {
    // The end is not part of a shot, so of two adjoining shots only the later one is found at the
    // border. If shots overlap, the last in item order wins.
    if (shot.firetime <= time && time < shot.EndTime()) current = &shot;
  });
  return current;
}

void ShotTrack::BeginShot(StoryreelShot& shot) {
  // The shot acts before the event is raised, so listeners find its camera object already
  // switched; EndShot keeps the same order.
  shot.Trigger();
  ShotBegins.Raise(*this, ShotEventArgs{&shot});
}

void ShotTrack::EndShot(StoryreelShot& shot) {
  shot.End();
  ShotEnds.Raise(*this, ShotEventArgs{&shot});
}

void ShotTrack::UpdateTrack(float time, float deltaTime) {
  (void)deltaTime;
  const float previous = elapsedTime;
  elapsedTime = time;
  ForEach<StoryreelShot>(GetTimelineItems(), [&](StoryreelShot& shot) {
    const float fire = shot.firetime;
    const float end = shot.EndTime();
    // A track standing on a shot's first instant has not begun it yet.
    const bool wasOutside = previous <= fire || previous >= end;
    if (fire <= time && time < end && wasOutside) {
      BeginShot(shot);
    } else if ((fire <= previous && previous < end && time >= end) || (fire < previous && previous < end && time < fire)) {
      // A shot ends when time leaves it on either side. For one from 2 to 5, both 4.9 to 5.1 and
      // 2.1 to 1.9 end it, but a step from 1 to 6 neither begins nor ends it.
      EndShot(shot);
    }
  });
}

void ShotTrack::SetTime(float time) {
  StoryreelShot* before = ShotAt(elapsedTime);
  StoryreelShot* after = ShotAt(time);
  // Nothing happens within the same shot. On a change the old shot ends before the new one begins,
  // whereas UpdateTrack handles shots in item order.
  if (before != after) {
    if (before != nullptr) EndShot(*before);
    if (after != nullptr) BeginShot(*after);
  }
  elapsedTime = time;
}

// Rebuilds actors_ from the group above, dropping actors that are gone. True means that the group
// is of a usable kind, even if the list is empty; false means there is no such group.
bool ActorItemTrack::FillActors() {
  actors_.clear();
  TrackGroup* group = FindTrackGroup();
  if (auto* single = dynamic_cast<ActorTrackGroup*>(group)) {
    if (engine::Transform* actor = single->Actor()) actors_.push_back(actor);
    return true;
  }
  if (auto* multi = dynamic_cast<MultiActorTrackGroup*>(group)) {
    for (const engine::Handle<engine::Transform>& actor : multi->actors) {
      if (engine::Transform* live = actor.Get()) actors_.push_back(live);
    }
    return true;
  }
  if (group != nullptr) NiloDebuger::LogError("No ActorTrackGroup found on parent.");
  return false;
}

void ActorItemTrack::Initialize() {
  TimelineTrack::Initialize();
  if (!FillActors()) return;
  // Runs after the base class has initialized every item without an actor. Only events get this
  // second call per actor.
  ForEach<StoryreelActorEvent>(GetTimelineItems(), [&](StoryreelActorEvent& event) {
    for (engine::Transform* actor : actors_) event.Initialize(actor->GetSceneObject());
  });
}

void ActorItemTrack::UpdateTrack(float time, float deltaTime) {
  const float previous = elapsedTime;
  elapsedTime = time;
  // elapsedTime has moved on by now, so times that pass without a usable group are not replayed
  // later.
  if (!FillActors()) return;
  const float duration = CurrentDuration();
  for (const engine::Handle<TimelineItem>& handle : GetTimelineItems()) {
    TimelineItem* item = handle.Get();
    if (auto* event = As<StoryreelActorEvent>(item)) {
      // Worked out once per item and applied to every actor, so all of them take the same step.
      const ItemStep step = ActorEventStep(event->firetime, previous, time);
      for (engine::Transform* actor : actors_) {
        if (step == ItemStep::Trigger) event->Trigger(actor->GetSceneObject());
        if (step == ItemStep::Reverse) event->Reverse(actor->GetSceneObject());
      }
    } else if (auto* action = As<StoryreelActorAction>(item)) {
      const ItemStep step = ActionStep(true, action->firetime, action->EndTime(), previous, time, duration);
      for (engine::Transform* actor : actors_) {
        engine::SceneObject& object = actor->GetSceneObject();
        switch (step) {
          case ItemStep::Trigger: action->Trigger(object); break;
          case ItemStep::End: action->End(object); break;
          case ItemStep::ReverseTrigger: action->ReverseTrigger(object); break;
          case ItemStep::ReverseEnd: action->ReverseEnd(object); break;
          case ItemStep::UpdateTime: action->UpdateTime(object, time - action->firetime, deltaTime); break;
          default: break;
        }
      }
    }
  }
}

void ActorItemTrack::SetTime(float time) {
  const float previous = elapsedTime;
  // Without a usable group the items are skipped, but the new time is still stored below.
  if (FillActors()) {
    for (const engine::Handle<TimelineItem>& handle : GetTimelineItems()) {
      TimelineItem* item = handle.Get();
      if (auto* event = As<StoryreelActorEvent>(item)) {
        const ItemStep step = ActorEventJump(event->firetime, previous, time);
        for (engine::Transform* actor : actors_) {
          if (step == ItemStep::Trigger) event->Trigger(actor->GetSceneObject());
          if (step == ItemStep::Reverse) event->Reverse(actor->GetSceneObject());
        }
      } else if (auto* action = As<StoryreelActorAction>(item)) {
        for (engine::Transform* actor : actors_) {
          action->SetTime(actor->GetSceneObject(), time - action->firetime, time - previous);
        }
      }
    }
  }
  elapsedTime = time;
}

void ActorItemTrack::Pause() {
  if (!FillActors()) return;
  ForEach<StoryreelActorAction>(GetTimelineItems(), [&](StoryreelActorAction& action) {
    // Only actions under way are paused: one from 2 to 5 qualifies at 2 but not at 5. Resume uses
    // the same test, so it reaches the same actions as long as elapsedTime hasn't changed in
    // between.
    if (action.firetime > elapsedTime || elapsedTime >= action.EndTime()) return;
    for (engine::Transform* actor : actors_) action.Pause(actor->GetSceneObject());
  });
}

void ActorItemTrack::Resume() {
  if (!FillActors()) return;
  ForEach<StoryreelActorAction>(GetTimelineItems(), [&](StoryreelActorAction& action) {
    if (action.firetime > elapsedTime || elapsedTime >= action.EndTime()) return;
    for (engine::Transform* actor : actors_) action.Resume(actor->GetSceneObject());
  });
}

void ActorItemTrack::Stop() {
  // The base call resets the time to zero and stops each item once; the loop below then stops
  // events and actions again for each actor.
  TimelineTrack::Stop();
  if (!FillActors()) return;
  for (const engine::Handle<TimelineItem>& handle : GetTimelineItems()) {
    TimelineItem* item = handle.Get();
    if (auto* event = As<StoryreelActorEvent>(item)) {
      for (engine::Transform* actor : actors_) event->Stop(actor->GetSceneObject());
    } else if (auto* action = As<StoryreelActorAction>(item)) {
      for (engine::Transform* actor : actors_) action->Stop(actor->GetSceneObject());
    }
  }
}

void CurveTrack::Initialize() {
  TimelineTrack::Initialize();
  TrackGroup* group = FindTrackGroup();
  // This only reports a wrong kind of group and doesn't prevent sampling. A missing group is left
  // out because FindTrackGroup has already logged it.
  if (group != nullptr && dynamic_cast<ActorTrackGroup*>(group) == nullptr && dynamic_cast<MultiActorTrackGroup*>(group) == nullptr) {
    NiloDebuger::LogError("No ActorTrackGroup found on parent.");
  }
}

void CurveTrack::SampleAt(float time) {
  // Each clip checks its own time span and finds its own actor, so the track passes on nothing but
  // the time.
  ForEach<StoryreelActorClipCurve>(GetTimelineItems(), [time](StoryreelActorClipCurve& clip) { clip.SampleTime(time); });
}

void CurveTrack::UpdateTrack(float time, float deltaTime) {
  (void)deltaTime;
  elapsedTime = time;
  SampleAt(time);
}

void CurveTrack::SetTime(float time) {
  // The result depends only on the target time, not on the path to it, so a jump can sample
  // exactly as an update does.
  SampleAt(time);
  elapsedTime = time;
}

}  // namespace client::Storyreel
