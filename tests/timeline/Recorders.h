// Item kinds that write each call they get into one trace, registered under names of the kind
// registry so that the tracks run them.
#pragma once

#include <string>
#include <vector>

#include "timeline/Registration.h"
#include "timeline/TimelineItem.h"
#include "core/NiloText.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/SceneObject.h"

namespace timelinetest {

// Records the calls that timeline items receive as lines of text in one shared list, so that tests
// can check which calls came and in what order. The recorder classes override the item callbacks,
// and their Note helpers append the object's name, the call and, for actor items, the actor's
// name. RegisterRecorders has to run before a test relies on the registered names. The list lasts
// for the whole process, so each test must clear it before recording.
inline std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

inline std::string Num(float v) { return client::NiloText::FormatLocal("{0}", v); }

// A global action (the global track's kinds are actions only).
class RecGlobalAction : public client::Storyreel::StoryreelGlobalAction {
 public:
  void Trigger() override { Note("Trigger"); }
  // The second float is left out of the line, so expected text holds the time alone.
  void UpdateTime(float time, float) override { Note("UpdateTime " + Num(time)); }
  void End() override { Note("End"); }
  void SetTime(float time, float) override { Note("SetTime " + Num(time)); }
  void ReverseTrigger() override { Note("ReverseTrigger"); }
  void ReverseEnd() override { Note("ReverseEnd"); }
  void Stop() override { Note("Stop"); }

 private:
  // Gives lines such as "Fade Trigger" for an object named Fade; tests match the whole string, so
  // the spacing matters.
  void Note(const std::string& what) { Trace().push_back(GetSceneObject().Name() + " " + what); }
};

class RecActorEvent : public client::Storyreel::StoryreelActorEvent {
 public:
  void Trigger(engine::SceneObject& actor) override { Note("Trigger", actor); }
  void Reverse(engine::SceneObject& actor) override { Note("Reverse", actor); }
  void Initialize(engine::SceneObject& actor) override { Note("Initialize", actor); }

 private:
  // The actor comes last, as in "Show Trigger Prop", which also shows which actor the track passed
  // in.
  void Note(const std::string& what, engine::SceneObject& actor) {
    Trace().push_back(GetSceneObject().Name() + " " + what + " " + actor.Name());
  }
};

class RecActorAction : public client::Storyreel::StoryreelActorAction {
 public:
  void Trigger(engine::SceneObject& actor) override { Note("Trigger", actor); }
  void UpdateTime(engine::SceneObject& actor, float time, float) override { Note("UpdateTime " + Num(time), actor); }
  void End(engine::SceneObject& actor) override { Note("End", actor); }
  void SetTime(engine::SceneObject& actor, float time, float) override { Note("SetTime " + Num(time), actor); }
  void ReverseTrigger(engine::SceneObject& actor) override { Note("ReverseTrigger", actor); }
  void ReverseEnd(engine::SceneObject& actor) override { Note("ReverseEnd", actor); }

 private:
  // Same layout as the event recorder; a time sits between the call and the actor.
  void Note(const std::string& what, engine::SceneObject& actor) {
    Trace().push_back(GetSceneObject().Name() + " " + what + " " + actor.Name());
  }
};

// A kind the registry does not list: it must never be called.
class RecUnlisted : public RecActorEvent {};

// The static initializer runs once per process, so each fixture can call this without registering
// the kinds again. The timeline's own types go in first, then the recorders.
inline void RegisterRecorders() {
  static const bool registered = [] {
    client::Storyreel::RegisterTimelineTypes();
    auto& r = engine::ComponentTypeRegistry::Instance();
    r.Register<RecGlobalAction>("FadeFromBlack");
    r.Register<RecActorEvent>("DisableGameObject");
    r.Register<RecActorAction>("PlayAnimationEvent");
    // RecUnlisted inherits the event recorder's Note, so a call that did reach it would leave a
    // line in the trace.
    r.Register<RecUnlisted>("RotateFollow");
    return true;
  }();
  (void)registered;
}

}  // namespace timelinetest
