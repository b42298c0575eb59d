// A small cut-scene: a director group with a global track, and a prop's group with an events
// track (ordinal 2) made before an actions track (ordinal 1).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "Recorders.h"
#include "timeline/CurrentCutscene.h"
#include "timeline/Cutscene.h"
#include "timeline/SceneEvents.h"
#include "timeline/TrackGroup.h"
#include "core/LogLevel.h"
#include "core/NiloDebuger.h"
#include "engine/Transform.h"
#include "support/FrameHarness.h"

namespace timelinetest {

using namespace client::Storyreel;

// Builds a small cut-scene for each test, with recorder items on its tracks, and offers helpers to
// add more items and to query the trace. SetUp registers the recorders and empties the shared
// trace before it creates objects, then wires the cut-scene's events into notes. Tests drive the
// cut-scene and read the outcome from the trace, from notes and from the prop's position. The raw
// pointers refer to objects made through the harness member, so they are for use within one test.
class TimelineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRecorders();
    // The trace outlives a test, so lines from the previous one would otherwise satisfy Traced or
    // shift Index.
    Trace().clear();
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::All);
    prop = &harness.CreateObject("Prop");
    prop->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});

    cutscene = &harness.CreateObject("Intro").AddComponent<Cutscene>();
    cutscene->SetDuration(3.0f);
    director = &Child<DirectorGroup>("Director", cutscene->GetTransform());
    global = &Child<GlobalItemTrack>("Global", director->GetTransform());
    fade = &Item<RecGlobalAction>("Fade", *global, 1.0f, 1.0f);

    group = &Child<ActorTrackGroup>("PropGroup", cutscene->GetTransform());
    group->SetActor(&prop->GetTransform());
    events = &Child<ActorItemTrack>("Events", group->GetTransform());
    // The ordinals run against the order of creation, so a test can tell the two orders apart.
    // Late and Anim both fire at 0.5, one on each track.
    events->ordinal = 2;
    Item<RecActorEvent>("Show", *events, 0.0f);
    Item<RecActorEvent>("Late", *events, 0.5f);
    Item<RecUnlisted>("Odd", *events, 0.0f);
    actions = &Child<ActorItemTrack>("Actions", group->GetTransform());
    actions->ordinal = 1;
    Item<RecActorAction>("Anim", *actions, 0.5f, 1.0f);
    // The prop starts at x = 1 and this event's target is x = 5, so PropAt shows whether it has
    // taken effect.
    move = &Item<SetPositionEvent>("Move", *actions, 2.0f);
    move->Position = {5.0f, 0.0f, 0.0f};

    // The handlers append in the order the events arrive, so notes gives their sequence as well as
    // their number.
    cutscene->CutsceneStarted.Add([this](Cutscene&, const CutsceneEventArgs&) { notes.push_back("started"); });
    cutscene->CutsceneFinished.Add([this](Cutscene&, const CutsceneEventArgs&) { notes.push_back("finished"); });
    cutscene->CutscenePaused.Add([this](Cutscene&, const CutsceneEventArgs&) { notes.push_back("paused"); });
  }
  // The current cut-scene and the log level are global state, so both are put back for the tests
  // that follow.
  void TearDown() override {
    CurrentCutscene::Reset();
    client::NiloDebuger::SetGameLogLevel(client::LogLevel::None);
  }

  template <class T>
  T& Child(const char* name, engine::Transform& parent) {
    return harness.CreateObject(name, &parent).AddComponent<T>();
  }
  template <class T>
  T& Item(const char* name, engine::Component& track, float fire, float duration = 0.0f) {
    T& item = Child<T>(name, track.GetTransform());
    item.firetime = fire;
    // Only kinds derived from TimelineAction get a duration; for others the assignment is not
    // compiled and the argument is ignored.
    if constexpr (std::is_base_of_v<TimelineAction, T>) item.duration = duration;
    return item;
  }
  bool Traced(const std::string& line) const {
    return std::find(Trace().begin(), Trace().end(), line) != Trace().end();
  }
  // Gives the position of the first match. A missing line gives the trace's size, 4 for a trace of
  // four lines, and so compares as later than every real entry; check Traced first when comparing
  // order.
  long Index(const std::string& line) const {
    return std::find(Trace().begin(), Trace().end(), line) - Trace().begin();
  }
  glm::vec3 PropAt() const { return prop->GetTransform().Position(); }

  support::FrameHarness harness;
  engine::SceneObject* prop = nullptr;
  Cutscene* cutscene = nullptr;
  DirectorGroup* director = nullptr;
  GlobalItemTrack* global = nullptr;
  RecGlobalAction* fade = nullptr;
  ActorTrackGroup* group = nullptr;
  ActorItemTrack* events = nullptr;
  ActorItemTrack* actions = nullptr;
  SetPositionEvent* move = nullptr;
  std::vector<std::string> notes;
};

}  // namespace timelinetest
