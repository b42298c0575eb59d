// The clip-playing item on the actor's legacy animation component: played inside a running
// cut-scene from an authored template, its start offset, its duration cut to the clip, its
// warnings, and the end pose that stopping the cut-scene leaves.
#include "CutsceneFixture.h"
#include "timeline/TimelineTrack.h"
#include "timeline/TrackGroup.h"
#include "engine/animation/Animation.h"

namespace client::test {
namespace {

// Drives a PlayAnimationEvent in two ways: through a cut-scene that the manager loads,
// instantiates and steps, and directly by calling Trigger and Stop on an item built in the scene.
// In both cases the item sits under a track under an actor group, and the group supplies the
// actor. Values authored on an item are adjusted when the template is instantiated, so the
// duration checks read the copy and not the authored object. Steps advances the engine at thirty
// steps a second, which is how step counts translate into clip times.
constexpr const char* kIntro = "Assets/Outputs/CG/CG_Intro.prefab";

class AnimationItemsTest : public CutsceneTest {
 protected:
  // An actor group whose track holds one clip item; answers the item.
  Storyreel::PlayAnimationEvent& ItemFor(engine::SceneObject& actor, engine::SceneObject& below) {
    // The nesting matters: the item hangs under the track and the track under the group, and Stop
    // finds its actor by way of that group. An item created outside this chain would have no group
    // actor to fall back on.
    auto& group = harness.CreateObject("HeroGroup", &below.GetTransform()).AddComponent<Storyreel::ActorTrackGroup>();
    group.SetActor(&actor.GetTransform());
    auto& track = harness.CreateObject("Track", &group.GetTransform()).AddComponent<Storyreel::ActorItemTrack>();
    return harness.CreateObject("Wave", &track.GetTransform()).AddComponent<Storyreel::PlayAnimationEvent>();
  }
  // The clips made here share the name "Wave", so a test can look up the state by that name
  // whether the item added the clip or the actor already had it.
  static std::shared_ptr<engine::AnimationClip> Clip(float length, bool loop = false) {
    return std::make_shared<engine::AnimationClip>("Wave", length, loop);
  }
};

TEST_F(AnimationItemsTest, TheItemOfAnAuthoredCutscenePlaysItsClipOnTheActor) {
  // The lambda edits the authored root before Timeline turns it into an asset. The references it
  // captures belong to that authoring tree, so the checks below fetch the item and the hero again
  // from the running instance.
  auto asset = Timeline("CG_Intro", CGGlobal::CameraType::GameCamera, 5.0f, [this](engine::SceneObject& root) {
    engine::SceneObject& reel = root.GetTransform().Find("Reel")->GetSceneObject();
    engine::SceneObject& hero = harness.CreateObject("Hero", &root.GetTransform());
    hero.AddComponent<engine::Animation>();
    // Starts hidden so that the later ActiveSelf check proves the item itself switched the actor
    // on.
    hero.SetActive(false);
    Storyreel::PlayAnimationEvent& item = ItemFor(hero, reel);
    item.animationClip = Clip(1.0f);
    item.firetime = 0.5f;
    item.duration = 4.0f;
  });
  manager->PlayCG(kIntro, 1, nullptr, false);
  Complete(kIntro, asset);
  engine::SceneObject& instance = manager->CurCGGlobal()->GetSceneObject();
  auto* item = instance.GetComponentInChildren<Storyreel::PlayAnimationEvent>(true);
  ASSERT_NE(item, nullptr);
  ASSERT_NE(item->animationClip, nullptr) << "the clip is carried by the asset";
  // The authored duration of 4 s is longer than the 1 s clip, so instantiation cuts it to 1 s. The
  // item then covers 0.5 s to 1.5 s of the cut-scene.
  EXPECT_FLOAT_EQ(item->duration, 1.0f) << "a clip that plays once is not held past its length";
  engine::SceneObject& hero = instance.GetTransform().Find("Hero")->GetSceneObject();
  auto* animation = hero.GetComponent<engine::Animation>();
  EXPECT_EQ(animation->GetState("Wave"), nullptr);

  // At 0.8 s the clip has run for about 0.3 s, which is why its time must lie between 0 and 0.5. A
  // clip started with the cut-scene instead of at its fire time would already be at 0.8.
  Steps(24);  // 0.8 s: the item began at 0.5 s
  EXPECT_TRUE(hero.ActiveSelf()) << "the item shows its actor";
  const engine::AnimationState* state = animation->GetState("Wave");
  ASSERT_NE(state, nullptr) << "the clip is added under its own name";
  EXPECT_TRUE(animation->IsPlaying("Wave"));
  EXPECT_GT(state->time, 0.0f);
  EXPECT_LT(state->time, 0.5f);
  EXPECT_EQ(item->State(), nullptr) << "a clip added at this start is not held";
  EXPECT_FALSE(Logged("animation = null when PlayAnimationEvent Trigger")) << logged;
}

// Each case authors 4 s over a clip of 1 s. Loop and PingPong can fill the longer span and keep 4,
// while Once, ClampForever and Default come out as 1. Default is cut here with a clip that was
// itself made without looping.
TEST_F(AnimationItemsTest, RepeatingClipsKeepTheAuthoredDuration) {
  struct Case {
    engine::WrapMode mode;
    float duration;
  };
  for (const Case c : {Case{engine::WrapMode::Loop, 4.0f}, Case{engine::WrapMode::PingPong, 4.0f},
                       Case{engine::WrapMode::Once, 1.0f}, Case{engine::WrapMode::ClampForever, 1.0f},
                       Case{engine::WrapMode::Default, 1.0f}}) {
    engine::SceneObject& root = harness.CreateObject("Root");
    auto& item = root.AddComponent<Storyreel::PlayAnimationEvent>();
    item.animationClip = Clip(1.0f);
    item.wrapMode = c.mode;
    item.duration = 4.0f;
    // The cut happens during instantiation, so a round trip through a template is enough to see it
    // and no cut-scene has to run.
    engine::SceneObject& copy = engine::ObjectTemplate::FromObject(root).Instantiate(harness.Engine());
    EXPECT_FLOAT_EQ(copy.GetComponent<Storyreel::PlayAnimationEvent>()->duration, c.duration) << static_cast<int>(c.mode);
    EXPECT_EQ(copy.GetComponent<Storyreel::PlayAnimationEvent>()->wrapMode, c.mode);
  }
}

TEST_F(AnimationItemsTest, AClipTheActorHasStartsAtTheOffsetWithTheItemsWrapMode) {
  engine::SceneObject& hero = harness.CreateObject("Hero");
  auto& animation = hero.AddComponent<engine::Animation>();
  engine::AnimationState& wave = animation.AddClip("Wave", 2.0f);
  // Deliberately near the end of the clip: a Trigger that merely resumed the existing state would
  // leave 1.9 and not the offset of 0.5.
  wave.time = 1.9f;
  auto& item = ItemFor(hero, harness.CreateObject("Reel"));
  item.animationClip = Clip(2.0f);
  item.wrapMode = engine::WrapMode::Loop;
  item.length = 0.5f;
  item.Trigger(hero);
  EXPECT_EQ(item.State(), &wave);
  EXPECT_FLOAT_EQ(wave.time, 0.5f);
  EXPECT_EQ(animation.wrapMode, engine::WrapMode::Loop);
  EXPECT_TRUE(animation.IsPlaying("Wave"));
  // Sixty steps are 2 s. From the offset of 0.5 that reaches 2.5, beyond the clip length of 2, so
  // a clip that played once would have ended by now.
  Steps(60);
  EXPECT_TRUE(animation.IsPlaying("Wave")) << "the item's wrap mode keeps it looping past its end";

  // Stopping the cut-scene leaves the held clip at its end.
  item.Stop(hero);
  EXPECT_FLOAT_EQ(wave.time, wave.length);
  // Without an offset the clip starts from its beginning.
  item.length = 0.0f;
  // A nonzero time left over from earlier play, so the zero expected below can only come from the
  // new Trigger.
  wave.time = 1.2f;
  item.Trigger(hero);
  EXPECT_FLOAT_EQ(wave.time, 0.0f);
}

// Stop must produce the end pose even when the item was never triggered, for example when a
// cut-scene is skipped before the fire time. It adds the clip if needed, sets the wrap mode and
// moves the state to 1.5, the clip's full length.
TEST_F(AnimationItemsTest, StopWithoutAStartTakesTheGroupActorsClipToItsEnd) {
  engine::SceneObject& hero = harness.CreateObject("Hero");
  auto& animation = hero.AddComponent<engine::Animation>();
  auto& item = ItemFor(hero, harness.CreateObject("Reel"));
  item.animationClip = Clip(1.5f);
  item.wrapMode = engine::WrapMode::ClampForever;
  // Has no animation component and is passed only to show that the argument does not choose the
  // target.
  engine::SceneObject& bystander = harness.CreateObject("Bystander");
  item.Stop(bystander);
  const engine::AnimationState* state = animation.GetState("Wave");
  ASSERT_NE(state, nullptr) << "the clip goes to the actor of the group, not to what the caller passed";
  EXPECT_FLOAT_EQ(state->time, 1.5f);
  EXPECT_EQ(animation.wrapMode, engine::WrapMode::ClampForever);
  EXPECT_EQ(item.State(), state);
}

// The first pass has the component but no clip, the second the clip but no component. Both must
// give the same warning and hold no state.
TEST_F(AnimationItemsTest, MissingClipOrComponentIsOnlyAWarning) {
  for (const bool withClip : {false, true}) {
    // Cleared on each pass, or the warning of the first would satisfy the check of the second.
    logged.clear();
    engine::SceneObject& hero = harness.CreateObject("Hero");
    hero.SetActive(false);
    if (!withClip) hero.AddComponent<engine::Animation>();
    auto& item = ItemFor(hero, harness.CreateObject("Reel"));
    if (withClip) item.animationClip = Clip(1.0f);
    item.Trigger(hero);
    EXPECT_TRUE(Logged("animation = null when PlayAnimationEvent Trigger")) << withClip;
    EXPECT_TRUE(hero.ActiveSelf()) << "the actor is shown all the same";
    EXPECT_EQ(item.State(), nullptr);
    // With nothing to play, Stop has to return quietly; reaching the end of the pass is the check.
    item.Stop(hero);
  }
}

TEST_F(AnimationItemsTest, AHeldStateWhoseComponentIsGoneIsNotTouched) {
  engine::SceneObject& hero = harness.CreateObject("Hero");
  auto* animation = &hero.AddComponent<engine::Animation>();
  animation->AddClip("Wave", 1.0f);
  auto& item = ItemFor(hero, harness.CreateObject("Reel"));
  item.animationClip = Clip(1.0f);
  item.Trigger(hero);
  ASSERT_NE(item.State(), nullptr);
  // The item still refers to a state owned by this component. State() must report null from here
  // on and not hand out a dangling pointer.
  engine::Object::DestroyImmediate(animation);
  EXPECT_EQ(item.State(), nullptr);
  // The stop goes to the component the actor has now, never into the destroyed one.
  auto& fresh = hero.AddComponent<engine::Animation>();
  // The new clip lasts 3 s against the item's 1 s. Ending at 3.0 shows that Stop takes the length
  // from the state it finds on the actor, not from the item's own clip.
  fresh.AddClip("Wave", 3.0f);
  item.Stop(hero);
  EXPECT_FLOAT_EQ(fresh.GetState("Wave")->time, 3.0f);
}

}  // namespace
}  // namespace client::test
