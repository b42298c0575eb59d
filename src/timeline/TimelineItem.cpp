/*
 * Holds what timeline items share: the climb from an item to its track and actors, and the pure
 * functions that turn a time change into an ItemStep. In those functions p is the previous time, t
 * the new one and fire the item's start. The Step functions serve ordinary updates and the Jump
 * functions serve SetTime; tracks call them and then run the matching method of the item.
 */
#include "timeline/TimelineItem.h"

#include <cmath>

#include "timeline/CurrentCutscene.h"
#include "timeline/TimelineTrack.h"
#include "timeline/TrackGroup.h"
#include "core/NiloDebuger.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace client::Storyreel {

namespace {
constexpr float kFireTimeZero = 1e-5f;

std::vector<engine::Transform*> ActorsAbove(const TimelineItem& item) {
  TimelineTrack* track = item.FindTrack();
  // FindTrack and FindTrackGroup log their own failures, so null is passed on here as an empty
  // list; only a group of the wrong kind is reported below.
  if (track == nullptr) return {};
  TrackGroup* group = track->FindTrackGroup();
  if (auto* single = dynamic_cast<ActorTrackGroup*>(group)) {
    if (engine::Transform* actor = single->Actor()) return {actor};
    return {};
  }
  if (auto* multi = dynamic_cast<MultiActorTrackGroup*>(group)) return multi->Actors();
  if (group != nullptr) NiloDebuger::LogError("No ActorTrackGroup found on parent.");
  return {};
}
}  // namespace

void TimelineItem::DeclareFields(engine::FieldList<TimelineItem>& fields) { fields.Add("firetime", &TimelineItem::firetime); }
void TimelineAction::DeclareFields(engine::FieldList<TimelineAction>& fields) { fields.Add("duration", &TimelineAction::duration); }
void TimelineActionFixed::DeclareFields(engine::FieldList<TimelineActionFixed>& fields) {
  fields.Add("inTime", &TimelineActionFixed::inTime)
      .Add("outTime", &TimelineActionFixed::outTime)
      .Add("itemLength", &TimelineActionFixed::itemLength);
}

TimelineTrack* TimelineItem::FindTrack() const {
  engine::SceneObject* parent = GetSceneObject().ParentObject();
  if (parent == nullptr) {
    NiloDebuger::LogError("Timeline Item has no parent!");
    return nullptr;
  }
  TimelineTrack* track = parent->GetComponent<TimelineTrack>();
  if (track == nullptr) NiloDebuger::LogError("No TimelineTrack found on parent!");
  return track;
}

Cutscene* TimelineItem::CurrentCutscene() { return CurrentCutscene::Get(); }

// Orders actions by start time alone; two that fire together compare as equal.
int StoryreelGlobalAction::CompareTo(const StoryreelGlobalAction& other) const {
  if (firetime < other.firetime) return -1;
  if (firetime > other.firetime) return 1;
  return 0;
}

std::vector<engine::Transform*> StoryreelActorEvent::GetActors() const { return ActorsAbove(*this); }
std::vector<engine::Transform*> StoryreelActorAction::GetActors() const { return ActorsAbove(*this); }

ItemStep GlobalEventStep(float fire, float p, float t) {
  // With fire at 2, going from 1.9 to 2.1 triggers and going from 2.1 to 1.9 reverses. The p <= 0
  // test lets an event at 0 fire on the first update, even if t is still 0; testing Trigger first
  // matters there, since the Reverse condition would hold too.
  if (fire <= t && (p <= 0.0f || p < fire)) return ItemStep::Trigger;
  if (t <= fire && fire <= p) return ItemStep::Reverse;
  return ItemStep::None;
}

ItemStep ActorEventStep(float fire, float p, float t) {
  // Unlike a global event, an actor event at 0 waits until t is above 0.
  if ((p < fire && fire <= t) || (fire == 0.0f && p <= 0.0f && t > 0.0f)) return ItemStep::Trigger;
  if (t <= fire && fire <= p) return ItemStep::Reverse;
  return ItemStep::None;
}

ItemStep ActionStep(bool actorTrack, float fire, float end, float p, float t, float cutsceneDuration) {
  // The order of the tests matters, as their ranges overlap. For an action from 2 to 5, 1.9 to 2.1
  // is Trigger, 4.9 to 5.1 is End, 5.1 to 4.9 is ReverseEnd and 2.1 to 1.9 is ReverseTrigger. A
  // step from 1 to 6 passes over the whole action and gives End alone.
  if ((p <= 0.0f || p < fire) && fire <= t && t < end) return ItemStep::Trigger;
  if (p <= end && end <= t) return ItemStep::End;
  // Track kinds differ on the borders. Going back to 1 from exactly 5 is ReverseTrigger on a
  // global track and nothing on an actor track; from exactly 2 it is the other way round.
  const bool wasInside = actorTrack ? (fire <= p && p < end) : (fire < p && p <= end);
  if (t <= fire && wasInside) return ItemStep::ReverseTrigger;
  // The duration test covers an action that ends with the cutscene. If both end at 10, p can't
  // pass the end, yet stepping back from 10 to 9.9 must still count as ReverseEnd.
  if (fire < t && t <= end && (p > end || cutsceneDuration <= p)) return ItemStep::ReverseEnd;
  const bool beforeEnd = actorTrack ? t <= end : t < end;
  if (fire < t && beforeEnd) return ItemStep::UpdateTime;
  return ItemStep::None;
}

ItemStep GlobalEventJump(float fire, float p, float t) {
  if ((p < fire && fire <= t) || (std::fabs(fire) < kFireTimeZero && p <= fire && fire < t)) return ItemStep::Trigger;
  // Here p must lie beyond fire, so a jump back from exactly the fire time does not reverse,
  // whereas GlobalEventStep would.
  if (t <= fire && fire < p) return ItemStep::Reverse;
  return ItemStep::None;
}

ItemStep ActorEventJump(float fire, float p, float t) {
  if ((p < fire && fire <= t) || (fire == 0.0f && p <= fire && fire < t)) return ItemStep::Trigger;
  if (t <= fire && fire < p) return ItemStep::Reverse;
  return ItemStep::None;
}

}  // namespace client::Storyreel
