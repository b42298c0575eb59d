// The cut-scene runtime: the step tables, playing to the end with its reverts, pause, skip, the
// loop restart, jumps, the kind registry, the shot track, the queue and the frame capture.
#include <filesystem>

#include "TimelineFixture.h"
#include "timeline/CutsceneQueue.h"
#include "timeline/DirectorRuntimeHelper.h"
#include "timeline/ScreenshotCapture.h"
#include "timeline/StoryreelShot.h"
#include "engine/physics/Camera.h"
#include "engine/render/RenderTexture.h"

namespace timelinetest {
namespace {

// Duration handed to every ActionStep call below. One row starts with p equal to it, because a
// cut-scene standing at its very end takes the same step as one coming back from past the end of
// the action.
constexpr float kDur = 3.0f;

// One row of the step table: an item lasting from fire to end, and an update that moves the time
// from p to t. The same row is put to all four step functions, so differences between the global
// and the actor rules show side by side.
struct StepCase {
  const char* what;
  float fire, end, p, t;
  ItemStep globalEvent, actorEvent, globalAction, actorAction;
};

TEST(TimelineStepTest, UpdateStepsFollowTheTable) {
  using S = ItemStep;
  // The rows to watch are those where global and actor differ. With fire 0.5 and a move from 0.5
  // back to 0.2, the global action answers None but the actor action ReverseTrigger. With p and t
  // both 0 and fire 0, the actor event answers Reverse while the other three answer Trigger.
  const StepCase cases[] = {
      {"first update reaches fire 0", 0.0f, 1.0f, 0.0f, 0.1f, S::Trigger, S::Trigger, S::Trigger, S::Trigger},
      {"crossing the fire time", 0.5f, 1.5f, 0.4f, 0.6f, S::Trigger, S::Trigger, S::Trigger, S::Trigger},
      {"landing on the fire time", 0.5f, 1.5f, 0.4f, 0.5f, S::Trigger, S::Trigger, S::Trigger, S::Trigger},
      {"inside the action", 0.5f, 1.5f, 0.6f, 0.8f, S::None, S::None, S::UpdateTime, S::UpdateTime},
      {"crossing the end", 0.5f, 1.5f, 1.4f, 1.6f, S::None, S::None, S::End, S::End},
      {"jumping over the whole action", 0.5f, 1.5f, 0.1f, 2.0f, S::Trigger, S::Trigger, S::End, S::End},
      {"going back over the start", 0.5f, 1.5f, 0.8f, 0.3f, S::Reverse, S::Reverse, S::ReverseTrigger, S::ReverseTrigger},
      {"going back in from past the end", 0.5f, 1.5f, 2.0f, 1.0f, S::None, S::None, S::ReverseEnd, S::ReverseEnd},
      {"back from the very end point", 0.5f, 1.5f, 1.5f, 1.0f, S::None, S::None, S::UpdateTime, S::UpdateTime},
      {"back from the start point", 0.5f, 1.5f, 0.5f, 0.2f, S::Reverse, S::Reverse, S::None, S::ReverseTrigger},
      {"cut-scene at its end going back in", 0.5f, 1.5f, kDur, 1.0f, S::None, S::None, S::ReverseEnd, S::ReverseEnd},
      {"standing at time 0 with fire 0", 0.0f, 1.0f, 0.0f, 0.0f, S::Trigger, S::Reverse, S::Trigger, S::Trigger},
      {"before everything", 0.5f, 1.5f, 0.1f, 0.2f, S::None, S::None, S::None, S::None},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GlobalEventStep(c.fire, c.p, c.t), c.globalEvent);
    EXPECT_EQ(ActorEventStep(c.fire, c.p, c.t), c.actorEvent);
    // The first argument picks the rule set: false for a global action, true for an actor action.
    // Only the action rules need the end time and the cut-scene's duration.
    EXPECT_EQ(ActionStep(false, c.fire, c.end, c.p, c.t, kDur), c.globalAction);
    EXPECT_EQ(ActionStep(true, c.fire, c.end, c.p, c.t, kDur), c.actorAction);
  }
}

TEST(TimelineStepTest, JumpsTriggerFireTimeZeroFromZeroOnly) {
  // The arguments are the fire time, the time jumped from and the time jumped to. A fire time of 0
  // counts as crossed although the jump starts exactly on it; otherwise an item at 0 would never
  // fire on a jump from the beginning.
  EXPECT_EQ(GlobalEventJump(0.0f, 0.0f, 1.0f), ItemStep::Trigger);
  EXPECT_EQ(GlobalEventJump(5e-6f, 0.0f, 1.0f), ItemStep::Trigger);  // inside the float tolerance
  EXPECT_EQ(ActorEventJump(0.0f, 0.0f, 1.0f), ItemStep::Trigger);
  EXPECT_EQ(ActorEventJump(-5e-6f, 0.0f, 1.0f), ItemStep::None);  // the actor track asks for exactly 0
  // Landing exactly on the fire time while going back already undoes the event: from 1.0 to 0.5
  // with fire 0.5 gives Reverse.
  EXPECT_EQ(GlobalEventJump(0.5f, 1.0f, 0.5f), ItemStep::Reverse);
  EXPECT_EQ(ActorEventJump(1.0f, 1.0f, 0.5f), ItemStep::None);  // the jump starts on it: nothing to undo
  EXPECT_EQ(ActorEventJump(0.5f, 0.0f, 0.4f), ItemStep::None);
}

TEST(TimelineRegistryTest, LookupIsByTheExactKind) {
  EXPECT_EQ(DirectorRuntimeHelper::TrackKindsOf("ActorTrackGroup").size(), 2u);
  // A kind with no entry of its own gives an empty list, not an error, so callers can loop over
  // the result without a check.
  EXPECT_EQ(DirectorRuntimeHelper::TrackKindsOf("CharacterTrackGroup").size(), 0u);
  EXPECT_EQ(DirectorRuntimeHelper::ItemKindsOf("ActorItemTrack").size(), 12u);
  EXPECT_EQ(DirectorRuntimeHelper::ItemKindsOf("AnimatorTrack").size(), 0u);
  EXPECT_EQ(DirectorRuntimeHelper::ItemKindsOf("ShotTrack")[0], "StoryreelShot");
}

TEST_F(TimelineFixture, PlayPreparesForTwoFramesThenRunsToTheEndAndReverts) {
  // Play raises the started event and initialises the items at once, but the state stays Inactive
  // until the second frame after it. Code that reads the state straight after Play therefore does
  // not see Playing yet.
  cutscene->Play();
  EXPECT_EQ(notes, std::vector<std::string>{"started"});
  EXPECT_TRUE(Traced("Show Initialize Prop"));
  harness.Step(1);
  EXPECT_EQ(cutscene->State(), Cutscene::CutsceneState::Inactive);
  EXPECT_FLOAT_EQ(cutscene->RunningTime(), 0.0f);
  harness.Step(1);
  EXPECT_EQ(cutscene->State(), Cutscene::CutsceneState::Playing);
  EXPECT_TRUE(Traced("Show Trigger Prop"));  // fire time 0 on the first update

  // The time is kept to show that a second Play during playback neither rewinds nor advances it.
  const float time = cutscene->RunningTime();
  cutscene->Play();  // only the event
  EXPECT_EQ(notes, (std::vector<std::string>{"started", "started"}));
  EXPECT_FLOAT_EQ(cutscene->RunningTime(), time);

  harness.StepSeconds(2.2f);
  EXPECT_EQ(PropAt(), glm::vec3(5.0f, 0.0f, 0.0f));
  // Together with the 2.2 s above this passes the 3 s duration, so the cut-scene stops by itself.
  // Reaching the end reverts the prop from x 5 to the x 1 it had before, which Skip does not do.
  harness.StepSeconds(1.0f);
  EXPECT_EQ(cutscene->State(), Cutscene::CutsceneState::Inactive);
  EXPECT_EQ(notes.back(), "finished");
  EXPECT_EQ(PropAt(), glm::vec3(1.0f, 0.0f, 0.0f));

  // The lower ordinal runs first although its track was made second.
  EXPECT_LT(Index("Anim Trigger Prop"), Index("Late Trigger Prop"));
  for (const char* line : {"Anim End Prop", "Fade Trigger", "Fade End", "Fade Stop"}) EXPECT_TRUE(Traced(line)) << line;
  // No call from an item with "Odd" in its trace line may appear at any point of the run.
  for (const std::string& line : Trace()) EXPECT_EQ(line.find("Odd"), std::string::npos) << line;
}

TEST_F(TimelineFixture, OptimisedAndUncachedLookupsGiveTheSameCalls) {
  // Plays the whole cut-scene once and returns its calls. The two runs share one cut-scene, which
  // works because reaching the end reverts what the run changed, so the second starts from the
  // same state.
  const auto run = [&] {
    // The trace is shared by all items and keeps growing, so it is emptied first to hold this run
    // alone.
    Trace().clear();
    cutscene->Play();
    harness.StepSeconds(3.5f);
    std::vector<std::string> calls;
    for (const std::string& line : Trace()) {
      if (line.find("Initialize") == std::string::npos) calls.push_back(line);  // initialised once only
    }
    return calls;
  };
  // The flag exists separately on the cut-scene, the group, the director and each track, so all of
  // them are switched off to make the whole lookup run uncached.
  cutscene->SetCanOptimize(false);
  director->canOptimize = group->canOptimize = false;
  events->canOptimize = actions->canOptimize = global->canOptimize = false;
  const std::vector<std::string> uncached = run();
  EXPECT_FALSE(events->HasBeenOptimized());

  cutscene->SetCanOptimize(true);
  director->canOptimize = group->canOptimize = true;
  events->canOptimize = actions->canOptimize = global->canOptimize = true;
  // Optimize comes after the flags are on again, since a track whose flag was off is left
  // uncached, as the first half shows.
  cutscene->Optimize();
  EXPECT_TRUE(events->HasBeenOptimized());
  const std::vector<std::string> cached = run();
  // Two empty lists would also be equal, so the first run must have recorded a real number of
  // calls.
  EXPECT_GT(uncached.size(), 8u);
  EXPECT_EQ(cached, uncached);
}

TEST_F(TimelineFixture, PauseHoldsTheTimeAndPlayResumes) {
  cutscene->Play();
  harness.StepSeconds(0.5f);
  cutscene->Pause();
  EXPECT_EQ(notes.back(), "paused");
  const float held = cutscene->RunningTime();
  harness.Step(10);
  EXPECT_FLOAT_EQ(cutscene->RunningTime(), held);
  // Resuming is immediate: the state is Playing as soon as Play returns, without the two frames of
  // preparation that a first Play takes.
  cutscene->Play();
  EXPECT_EQ(cutscene->State(), Cutscene::CutsceneState::Playing);
  harness.Step(3);
  EXPECT_GT(cutscene->RunningTime(), held);
}

TEST_F(TimelineFixture, SkipAppliesEverythingWithoutRevertingOnlyWhenSkippable) {
  cutscene->Play();
  harness.StepSeconds(0.5f);
  // A refused Skip changes nothing: the cut-scene plays on and no further event is raised, so the
  // last note is still the one from Play.
  cutscene->SetIsSkippable(false);
  cutscene->Skip();
  EXPECT_EQ(cutscene->State(), Cutscene::CutsceneState::Playing);
  EXPECT_EQ(notes.back(), "started");

  cutscene->SetIsSkippable(true);
  // Skipped at about 0.5 s, the prop still ends at x 5, where the full move would have put it.
  // Skip finishes the items and resets the time, but leaves their results in place.
  cutscene->Skip();
  EXPECT_EQ(cutscene->State(), Cutscene::CutsceneState::Inactive);
  EXPECT_EQ(notes.back(), "finished");
  EXPECT_EQ(PropAt(), glm::vec3(5.0f, 0.0f, 0.0f));
  harness.Step(5);  // the update loop is over
  EXPECT_FLOAT_EQ(cutscene->RunningTime(), 0.0f);
}

TEST_F(TimelineFixture, LoopingRestartsAfterRevertingAndMarksTheRestart) {
  cutscene->SetIsLooping(true);
  cutscene->Play();
  // Slightly more than the 3 s duration, so this stops just after the first round, before the next
  // one has left its preparation.
  harness.StepSeconds(3.1f);
  // The second "started" comes before "finished": the next round is begun first and the end of the
  // old one is reported after it. A listener must not take "finished" to mean that nothing is
  // running.
  EXPECT_EQ(notes, (std::vector<std::string>{"started", "started", "finished"}));
  EXPECT_TRUE(cutscene->IsLoopRestartPending());
  EXPECT_EQ(PropAt(), glm::vec3(1.0f, 0.0f, 0.0f));
  // The restart mark lasts through the two preparation frames and is cleared once the new round is
  // playing.
  harness.Step(2);
  EXPECT_FALSE(cutscene->IsLoopRestartPending());
  EXPECT_EQ(cutscene->State(), Cutscene::CutsceneState::Playing);
}

TEST_F(TimelineFixture, ForwardJumpVisitsMilestonesInOrderAndGivesActionsOnlySetTime) {
  // No Play is needed for a jump. The time goes through the milestones 0.5, 1, 1.5 and 2 before it
  // lands on 2.5.
  cutscene->SetRunningTime(2.5f);
  // Each number is the milestone minus the item's own fire time. Anim fires at 0.5 and Fade at 1,
  // so milestone 0.5 gives Anim 0 and Fade -0.5, and the landing at 2.5 gives Anim 2 and Fade 1.5.
  // Actions are told the time even before they begin, so SetTime must cope with negative values.
  const std::vector<std::string> expected = {
      "Fade SetTime -0.5", "Anim SetTime 0 Prop",   "Show Trigger Prop", "Late Trigger Prop",
      "Fade SetTime 0",    "Anim SetTime 0.5 Prop", "Fade SetTime 0.5",  "Anim SetTime 1 Prop",
      "Fade SetTime 1",    "Anim SetTime 1.5 Prop", "Fade SetTime 1.5",  "Anim SetTime 2 Prop"};
  EXPECT_EQ(Trace(), expected);
  EXPECT_FLOAT_EQ(cutscene->RunningTime(), 2.5f);
  EXPECT_EQ(PropAt(), glm::vec3(5.0f, 0.0f, 0.0f));

  Trace().clear();
  cutscene->SetRunningTime(0.25f);
  EXPECT_EQ(PropAt(), glm::vec3(1.0f, 0.0f, 0.0f));
  // Going back to 0.25 undoes Late, whose fire time was crossed, but not Show, which fires at 0
  // and so still lies behind the new time.
  EXPECT_TRUE(Traced("Late Reverse Prop"));
  EXPECT_FALSE(Traced("Show Reverse Prop"));
  // The jump ends at 0.25, which is 0.25 before Anim's fire time of 0.5.
  EXPECT_EQ(Trace().back(), "Anim SetTime -0.25 Prop");
  EXPECT_EQ(Trace().front(), "Fade SetTime 1");  // milestones run backwards: 2 first
}

TEST_F(TimelineFixture, RevertSkipsGoneObjectsAndFinalizedItemsAndReportsBadRecords) {
  // Set before Play, this makes the move's result permanent: after the end the prop stays at x 5
  // instead of returning to x 1.
  move->runtimeRevertMode = Helpers::RevertMode::Finalize;
  cutscene->Play();
  harness.StepSeconds(3.5f);
  EXPECT_EQ(PropAt(), glm::vec3(5.0f, 0.0f, 0.0f));

  // A record with an owner but no kind of value to restore. Revert reports it in the log and
  // returns.
  Helpers::RevertInfo bad;
  bad.Owner = move;
  bad.Revert();
  EXPECT_TRUE(harness.LogContains("RevertType Error!!!"));

  engine::SceneObject& doomed = harness.CreateObject("Doomed");
  // The record is taken while the object is alive and outlives it, as happens when a cut-scene
  // destroys something it has changed.
  const Helpers::RevertInfo gone = Helpers::RevertInfo::OfTransform(*move, doomed.GetTransform(), Helpers::RevertValueType::Position);
  engine::Object::DestroyImmediate(&doomed);
  gone.Revert();  // nothing to do, nothing to crash on
}

// Each row sets exactly one flag, which chooses the misplaced object to build, and names the
// message that must result. "Under root" means no parent at all; "under plain" means a parent
// without the expected component.
struct ParentCase {
  const char* log;
  bool itemUnderRoot, itemUnderPlain, trackUnderRoot, trackUnderPlain, actorTrackUnderDirector;
};

TEST_F(TimelineFixture, MissingParentsAreLogged) {
  const ParentCase cases[] = {
      {"Timeline Item has no parent!", true, false, false, false, false},
      {"No TimelineTrack found on parent!", false, true, false, false, false},
      {"Track has no parent.", false, false, true, false, false},
      {"No TrackGroup found on parent.", false, false, false, true, false},
      {"No ActorTrackGroup found on parent.", false, false, false, false, true},
  };
  for (const ParentCase& c : cases) {
    SCOPED_TRACE(c.log);
    // The log is emptied for each row, or a message left by an earlier row could satisfy this one.
    harness.ClearLog();
    engine::SceneObject& plain = harness.CreateObject("Plain");
    if (c.itemUnderRoot) {
      // A failed lookup returns null as well as logging, so callers have to check the result.
      EXPECT_EQ(harness.CreateObject("Lone").AddComponent<RecActorEvent>().FindTrack(), nullptr);
    }
    if (c.itemUnderPlain) {
      EXPECT_EQ(Child<RecActorEvent>("Stray", plain.GetTransform()).FindTrack(), nullptr);
    }
    if (c.trackUnderRoot) {
      EXPECT_EQ(harness.CreateObject("LoneTrack").AddComponent<GlobalItemTrack>().FindTrackGroup(), nullptr);
    }
    if (c.trackUnderPlain) {
      EXPECT_EQ(Child<GlobalItemTrack>("StrayTrack", plain.GetTransform()).FindTrackGroup(), nullptr);
    }
    // Here the lookup is reached through Initialize: the track sits directly under the director,
    // where no actor group is found.
    if (c.actorTrackUnderDirector) Child<ActorItemTrack>("Misplaced", director->GetTransform()).Initialize();
    EXPECT_TRUE(harness.LogContains(c.log));
  }
}

TEST_F(TimelineFixture, ShotTrackSwitchesCamerasOnUpdatesAndJumps) {
  auto& shots = Child<ShotTrack>("Shots", director->GetTransform());
  engine::Camera& first = harness.CreateObject("CamA").AddComponent<engine::Camera>();
  engine::Camera& second = harness.CreateObject("CamB").AddComponent<engine::Camera>();
  // Both cameras start switched off, so one found active later was switched on by the shot track.
  first.GetSceneObject().SetActive(false);
  second.GetSceneObject().SetActive(false);
  // The shots meet at 1 s: ShotA covers 0 to 1 and ShotB 1 to 2.
  Item<StoryreelShot>("ShotA", shots, 0.0f, 1.0f).shotCamera = &first;
  Item<StoryreelShot>("ShotB", shots, 1.0f, 1.0f).shotCamera = &second;
  std::vector<std::string> log;
  shots.ShotBegins.Add([&](ShotTrack&, const ShotEventArgs& e) { log.push_back("begin " + e.shot->GetSceneObject().Name()); });
  shots.ShotEnds.Add([&](ShotTrack&, const ShotEventArgs& e) { log.push_back("end " + e.shot->GetSceneObject().Name()); });

  cutscene->Play();
  harness.StepSeconds(0.5f);
  EXPECT_TRUE(first.GetSceneObject().ActiveSelf());
  // Now about 1.2 s in, inside ShotB. The old shot ends before the new one begins, so listeners
  // never see two open shots.
  harness.StepSeconds(0.7f);
  EXPECT_FALSE(first.GetSceneObject().ActiveSelf());
  EXPECT_TRUE(second.GetSceneObject().ActiveSelf());
  EXPECT_EQ(log, (std::vector<std::string>{"begin ShotA", "end ShotA", "begin ShotB"}));

  // Paused so that the switch which follows can come only from the jump, not from a running
  // update.
  cutscene->Pause();
  log.clear();
  cutscene->SetRunningTime(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"end ShotB", "begin ShotA"}));
  EXPECT_TRUE(first.GetSceneObject().ActiveSelf());
}

TEST_F(TimelineFixture, QueuePlaysItsCutscenesInTurn) {
  cutscene->SetDuration(0.2f);
  auto& second = harness.CreateObject("Second").AddComponent<Cutscene>();
  second.SetDuration(0.2f);
  std::vector<std::string> secondNotes;
  second.CutsceneStarted.Add([&](Cutscene&, const CutsceneEventArgs&) { secondNotes.push_back("started"); });
  second.CutsceneFinished.Add([&](Cutscene&, const CutsceneEventArgs&) { secondNotes.push_back("finished"); });
  auto& queue = harness.CreateObject("Queue").AddComponent<CutsceneQueue>();
  // The list is filled before the first frame, in playing order. It holds plain pointers to
  // cut-scenes that live on objects of their own.
  queue.Cutscenes = {cutscene, &second};
  harness.Step(4);
  EXPECT_EQ(cutscene->State(), Cutscene::CutsceneState::Playing);
  EXPECT_TRUE(secondNotes.empty());
  // Longer than the 0.2 s duration: the end of the first cut-scene starts the second and moves the
  // index on to 1.
  harness.StepSeconds(0.25f);
  EXPECT_EQ(notes.back(), "finished");
  EXPECT_EQ(secondNotes, std::vector<std::string>{"started"});
  EXPECT_EQ(queue.Index(), 1);
  harness.StepSeconds(0.5f);
  EXPECT_EQ(secondNotes, (std::vector<std::string>{"started", "finished"}));
  // An index equal to the number of cut-scenes means the queue has run out.
  EXPECT_EQ(queue.Index(), 2);
  EXPECT_EQ(notes, (std::vector<std::string>{"started", "finished"}));  // the first is not played again
}

TEST_F(TimelineFixture, CaptureWritesNumberedFramesInsideThePersistentFolderOnly) {
  engine::RenderTexture::SetScreenSize(8, 4);
  // One path climbs out of the persistent folder and the other is absolute. Both must be refused
  // with a log message and without a frame written.
  for (const char* refused : {"../out", "/tmp/out"}) {
    harness.ClearLog();
    auto& capture = harness.CreateObject("Capture").AddComponent<ScreenshotCapture>();
    // The folder is set between adding the component and its first frame, early enough for the
    // check to see it.
    capture.Folder = refused;
    harness.Step(2);
    EXPECT_EQ(capture.FramesWritten(), 0) << refused;
    EXPECT_TRUE(harness.LogContains("must be a relative path")) << refused;
    engine::Object::DestroyImmediate(&capture.GetSceneObject());
  }
  EXPECT_FALSE(std::filesystem::exists(harness.RunDir().parent_path() / "out"));

  auto& capture = harness.CreateObject("Capture").AddComponent<ScreenshotCapture>();
  // One file is written per frame. The folder is left at its default here, and the file number is
  // padded to four digits.
  harness.Step(3);
  EXPECT_EQ(capture.FramesWritten(), 3);
  EXPECT_TRUE(std::filesystem::exists(harness.Engine().GetApplication().PersistentDataPath() / "CaptureOutput" / "shot 0002.png"));
}

}  // namespace
}  // namespace timelinetest
