/*
 * Tells the component type registry about the timeline's cutscene components, track groups, tracks
 * and items, each under a string name and, where it extends another timeline type, with that type
 * as the second template argument. One function does it all, and only its first call has an
 * effect. The registrations run from bases down to derived types, so a type named as a parent is
 * already registered when a child refers to it.
 */
#include "timeline/Registration.h"

#include "timeline/Cutscene.h"
#include "timeline/CutsceneQueue.h"
#include "timeline/SceneEvents.h"
#include "timeline/ScreenshotCapture.h"
#include "timeline/StoryreelClipCurve.h"
#include "timeline/StoryreelShot.h"
#include "timeline/TimelineTrack.h"
#include "timeline/TrackGroup.h"
#include "engine/ComponentTypeRegistry.h"

namespace client::Storyreel {

void RegisterTimelineTypes() {
  // The flag is set before the registry is touched, so a later or nested call returns at once and
  // this function registers no type twice.
  static bool registered = false;
  if (registered) return;
  registered = true;
  engine::ComponentTypeRegistry& r = engine::ComponentTypeRegistry::Instance();
  r.Register<Cutscene>("Cutscene");
  r.Register<CutsceneQueue>("CutsceneQueue");
  r.Register<CutsceneTrigger>("CutsceneTrigger");
  r.Register<ScreenshotCapture>("ScreenshotCapture");

  r.Register<TrackGroup>("TrackGroup");
  r.Register<DirectorGroup, TrackGroup>("DirectorGroup");
  r.Register<ActorTrackGroup, TrackGroup>("ActorTrackGroup");
  r.Register<MultiActorTrackGroup, TrackGroup>("MultiActorTrackGroup");
  r.Register<CharacterTrackGroup, ActorTrackGroup>("CharacterTrackGroup");

  r.Register<TimelineTrack>("TimelineTrack");
  r.Register<GlobalItemTrack, TimelineTrack>("GlobalItemTrack");
  r.Register<ShotTrack, TimelineTrack>("ShotTrack");
  r.Register<ActorItemTrack, TimelineTrack>("ActorItemTrack");
  r.Register<CurveTrack, TimelineTrack>("CurveTrack");
  r.Register<MultiCurveTrack, CurveTrack>("MultiCurveTrack");
  r.Register<AudioTrack, TimelineTrack>("AudioTrack");
  r.Register<AnimatorTrack, ActorItemTrack>("AnimatorTrack");
  r.Register<TransformTrack, ActorItemTrack>("TransformTrack");

  r.Register<TimelineItem>("TimelineItem");
  r.Register<TimelineAction, TimelineItem>("TimelineAction");
  r.Register<TimelineActionFixed, TimelineAction>("TimelineActionFixed");
  r.Register<StoryreelGlobalEvent, TimelineItem>("StoryreelGlobalEvent");
  r.Register<StoryreelGlobalAction, TimelineAction>("StoryreelGlobalAction");
  r.Register<StoryreelActorEvent, TimelineItem>("StoryreelActorEvent");
  r.Register<StoryreelActorAction, TimelineAction>("StoryreelActorAction");
  r.Register<StoryreelClipCurve, TimelineAction>("StoryreelClipCurve");
  r.Register<StoryreelActorClipCurve, StoryreelClipCurve>("StoryreelActorClipCurve");
  r.Register<StoryreelMultiActorCurveClip, StoryreelClipCurve>("StoryreelMultiActorCurveClip");

  // These kinds come last because their parents, StoryreelGlobalAction and StoryreelActorEvent,
  // are registered in the block above; a new item kind likewise belongs below its parent.
  r.Register<StoryreelShot, StoryreelGlobalAction>("StoryreelShot");
  r.Register<EnableGameObject, StoryreelActorEvent>("EnableGameObject");
  r.Register<SetPositionEvent, StoryreelActorEvent>("SetPositionEvent");
}

}  // namespace client::Storyreel
