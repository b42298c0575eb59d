// The legacy animation component: layers, wrap modes, fades, queues, clones and sampling, on the
// fixed 30 fps clock; and the spring-bone stand-in's chain set-up.
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/ObjectTemplate.h"
#include "engine/animation/DynamicBone.h"
#include "support/FrameHarness.h"

namespace engine {
namespace {

// GoogleTest builds this fixture afresh for each test, so no clip, time or queue carries over.
// Three clips stay on the default layer and wave sits alone on layer 1, which lets a test tell
// what playing does within a layer from what it does across layers.
class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    animation = &harness.CreateObject("model").AddComponent<Animation>();
    animation->AddClip("run", 1.0f, WrapMode::Loop);
    animation->AddClip("stand", 2.0f, WrapMode::Loop);
    // No wrap mode is given, so this clip ends by itself after 0.5 s. The queue test depends on
    // that, since a looping clip would hold the queue up.
    animation->AddClip("hurt", 0.5f);
    AnimationState& upper = animation->AddClip("wave", 1.0f);
    upper.layer = 1;
  }
  // Dereferences the lookup unchecked, so it is only for names that have been added. Tests of
  // unknown names call the component directly.
  AnimationState& State(const char* name) { return *animation->GetState(name); }

  // The harness holds the scene the pointer below leads into, so that pointer is good only as long
  // as the harness lives.
  support::FrameHarness harness;
  Animation* animation = nullptr;
};

TEST_F(AnimationTest, WrapModesDecideWhatHappensAtTheEnd) {
  struct Case {
    WrapMode mode;
    bool playingAfter;
    // For Loop and PingPong the expected 1.5 shows that the state's time runs on past the length
    // and is not folded back to 0.5.
    float timeAfter;  // after 1.5 s of a 1 s clip
  };
  const Case cases[] = {
      {WrapMode::Default, false, 1.0f},
      {WrapMode::Once, false, 1.0f},
      {WrapMode::ClampForever, true, 1.0f},
      {WrapMode::Loop, true, 1.5f},
      {WrapMode::PingPong, true, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // The same name is added on every pass, so wrap mode and time are both set again here and
    // nothing from the previous case can leak into this one.
    AnimationState& clip = animation->AddClip("clip", 1.0f);
    clip.wrapMode = c.mode;
    clip.time = 0.0f;
    ASSERT_TRUE(animation->Play("clip"));
    // 45 frames at 30 fps make 1.5 s, half a second past the end of the clip.
    harness.Step(45);
    // ClampForever and Once both rest at time 1.0; only this flag tells them apart, because a
    // clamped clip still counts as playing.
    EXPECT_EQ(animation->IsPlaying("clip"), c.playingAfter);
    EXPECT_NEAR(clip.time, c.timeAfter, 1e-3f);
    animation->Stop();
  }
}

TEST_F(AnimationTest, TheComponentsWrapModeStandsInOnlyForClipsWithoutTheirOwn) {
  struct Case {
    WrapMode component;
    WrapMode clip;
    bool playingAfter;  // after 1.5 s of a 1 s clip
  };
  // In the first four cases the clip has no mode and the component's decides. In the last two the
  // clip's own mode wins, once to stop under a looping component and once to loop under a default
  // one.
  const Case cases[] = {
      {WrapMode::Loop, WrapMode::Default, true},       {WrapMode::PingPong, WrapMode::Default, true},
      {WrapMode::ClampForever, WrapMode::Default, true}, {WrapMode::Once, WrapMode::Default, false},
      {WrapMode::Loop, WrapMode::Once, false},         {WrapMode::Default, WrapMode::Loop, true},
  };
  for (const Case& c : cases) {
    // Packs both modes into one number for the failure message: component 2 with clip 1 would
    // print 201.
    SCOPED_TRACE(static_cast<int>(c.component) * 100 + static_cast<int>(c.clip));
    AnimationState& clip = animation->AddClip("clip", 1.0f);
    clip.wrapMode = c.clip;
    clip.time = 0.0f;
    animation->wrapMode = c.component;
    ASSERT_TRUE(animation->Play("clip"));
    harness.Step(45);
    EXPECT_EQ(animation->IsPlaying("clip"), c.playingAfter);
    animation->Stop();
  }
}

TEST_F(AnimationTest, BlendMovesOneClipsWeightAndLeavesTheOthers) {
  animation->Play("stand");
  ASSERT_TRUE(animation->Blend("wave", 0.5f, 0.3f));
  EXPECT_TRUE(animation->IsPlaying("wave"));
  EXPECT_EQ(State("wave").weight, 0.0f) << "a clip that was not playing starts from nothing";
  harness.Step(3);  // 0.1 s
  // 0.1 s is a third of the 0.3 s fade, so the weight has gone a third of the way from 0 to 0.5,
  // about 0.167.
  EXPECT_NEAR(State("wave").weight, 0.5f / 3.0f, 1e-3f);
  harness.Step(6);
  EXPECT_FLOAT_EQ(State("wave").weight, 0.5f);
  EXPECT_TRUE(animation->IsPlaying("stand")) << "a blend stops nothing";
  EXPECT_EQ(State("stand").weight, 1.0f);
  // No frame is stepped between this call and the check, so the weight has to change inside the
  // call itself.
  ASSERT_TRUE(animation->Blend("stand", 0.2f, 0.0f));
  EXPECT_FLOAT_EQ(State("stand").weight, 0.2f) << "no fade length sets the weight at once";
  ASSERT_TRUE(animation->Blend("wave", 0.0f, 0.0f));
  EXPECT_FALSE(animation->IsPlaying("wave")) << "a clip blended to nothing stops";
  EXPECT_FALSE(animation->Blend("missing", 1.0f, 0.3f));
}

TEST(AnimatorTest, LayerWeightsAreKeptPerLayerWithinZeroAndOne) {
  support::FrameHarness harness;
  Animator& animator = harness.CreateObject("model").AddComponent<Animator>();
  EXPECT_EQ(animator.GetLayerWeight(0), 1.0f);
  EXPECT_EQ(animator.GetLayerWeight(2), 0.0f);
  animator.SetLayerWeight(2, 0.4f);
  animator.SetLayerWeight(3, 7.0f);
  animator.SetLayerWeight(0, 0.1f);
  // A negative index must be ignored: it stores nothing and reads back as 0.
  animator.SetLayerWeight(-1, 0.5f);
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(2), 0.4f);
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(3), 1.0f);
  EXPECT_EQ(animator.GetLayerWeight(0), 1.0f) << "the base layer always weighs 1";
  EXPECT_EQ(animator.GetLayerWeight(-1), 0.0f);
  // Layer 1 was never set, though layers above it were, so it must still read 0 and not a
  // neighbour's weight.
  EXPECT_EQ(animator.GetLayerWeight(1), 0.0f);
}

TEST_F(AnimationTest, PlayStopsItsLayerOrEverything) {
  animation->Play("wave");
  animation->Play("stand");
  animation->Play("run");
  EXPECT_FALSE(animation->IsPlaying("stand"));
  EXPECT_TRUE(animation->IsPlaying("wave")) << "another layer plays on";
  EXPECT_EQ(State("run").weight, 1.0f);
  // hurt is on the default layer, so only StopAll can reach wave on layer 1.
  animation->Play("hurt", PlayMode::StopAll);
  EXPECT_FALSE(animation->IsPlaying("wave"));
  EXPECT_FALSE(animation->IsPlaying("run"));
  EXPECT_FALSE(animation->Play("missing"));
}

TEST_F(AnimationTest, ACrossFadeRampsBothWeightsAndBothPlayMeanwhile) {
  animation->Play("stand");
  animation->CrossFade("run", 0.3f);
  harness.Step(3);  // 0.1 s
  EXPECT_TRUE(animation->IsPlaying("stand"));
  EXPECT_TRUE(animation->IsPlaying("run"));
  // A third of the fade has passed. The two weights add up to 1 here, one rising by as much as the
  // other falls.
  EXPECT_NEAR(State("run").weight, 1.0f / 3.0f, 1e-3f);
  EXPECT_NEAR(State("stand").weight, 2.0f / 3.0f, 1e-3f);
  harness.Step(6);
  EXPECT_FALSE(animation->IsPlaying("stand")) << "the faded-out clip is switched off";
  EXPECT_EQ(State("run").weight, 1.0f);
  EXPECT_EQ(State("stand").weight, 0.0f);
}

TEST_F(AnimationTest, QueuedPlaysStartWhenTheOthersComplete) {
  animation->Play("hurt");
  animation->CrossFadeQueued("stand", 0.2f);
  animation->PlayQueued("run");
  EXPECT_FALSE(animation->IsPlaying("stand"));
  EXPECT_EQ(animation->QueuedCount(), 2u);
  // 15 frames make exactly 0.5 s; the sixteenth puts the clock clearly past the end, so rounding
  // cannot decide the result.
  harness.Step(16);  // the 0.5 s hurt has ended
  EXPECT_TRUE(animation->IsPlaying("stand"));
  EXPECT_FALSE(animation->IsPlaying("run")) << "it waits for the looping stand, which never completes";
  // Stopping must also drop the waiting entries, or run would still be queued here.
  animation->Stop();
  EXPECT_EQ(animation->QueuedCount(), 0u);
  // PlayNow does not wait.
  animation->Play("stand");
  animation->PlayQueued("hurt", QueueMode::PlayNow);
  EXPECT_TRUE(animation->IsPlaying("hurt"));
}

TEST_F(AnimationTest, AClipAddedUnderASecondNameIsItsOwnState) {
  // This overload takes an existing clip's name and a new one. It copies length and wrap mode, and
  // returns null when the source is unknown.
  AnimationState* clone = animation->AddClip("run", "run_clone");
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->length, 1.0f);
  EXPECT_EQ(clone->wrapMode, WrapMode::Loop);
  animation->Play("run");
  // Moves run on to about 0.2 s, so that the clone's time of 0 below proves the two do not share a
  // clock.
  harness.Step(6);
  animation->CrossFade("run_clone", 0.2f);
  EXPECT_EQ(animation->GetState("run_clone")->time, 0.0f);
  EXPECT_GT(State("run").time, 0.0f);
  EXPECT_EQ(animation->AddClip("missing", "missing_clone"), nullptr);
}

TEST_F(AnimationTest, SampleAppliesTheCurrentTimesEvenWhileTheComponentIsOff) {
  animation->Play("stand");
  harness.Step(3);
  animation->SetEnabled(false);
  harness.Step(3);
  const float held = State("stand").time;
  EXPECT_NEAR(held, 0.1f, 1e-4f) << "a switched-off component does not advance";
  // Written by hand while the component is off, so only the explicit Sample call can carry 0.75
  // into sampledTime.
  State("stand").time = 0.75f;
  animation->Sample();
  // The frames stepped earlier do not add to this count; only the direct call does.
  EXPECT_EQ(animation->SampleCount(), 1);
  EXPECT_EQ(State("stand").sampledTime, 0.75f);
  EXPECT_EQ(State("run").sampledTime, -1.0f) << "stopped clips are not applied";
}

TEST_F(AnimationTest, MixingTransformsAreKeptPerBone) {
  Transform& waist = harness.CreateObject("waist").GetTransform();
  AnimationState& wave = State("wave");
  wave.AddMixingTransform(waist, false);
  // Adding the same bone again updates its entry: the list stays at one and the later recursive
  // flag replaces the first.
  wave.AddMixingTransform(waist, true);
  ASSERT_EQ(wave.mixing.size(), 1u);
  EXPECT_TRUE(wave.mixing.front().recursive);
  EXPECT_TRUE(wave.IsMixedFrom(waist));
  wave.RemoveMixingTransform(waist);
  EXPECT_FALSE(wave.IsMixedFrom(waist));
}

// Hears the text messages clip events send to the animated object.
struct MessageListener : Component {
  std::vector<std::string> heard;
  void OnMessage(std::string_view method, std::string_view text) override {
    heard.push_back(std::string(method) + "(" + std::string(text) + ")");
  }
};

TEST_F(AnimationTest, ClipEventsSendTheirTextAlongOncePerCrossing) {
  auto& listener = animation->GetSceneObject().AddComponent<MessageListener>();
  // Two events share the time 0.3 and are expected in list order. The empty text must still be
  // delivered, as "OnHit()".
  State("hurt").events = {{0.1f, "OnHit", "left"}, {0.3f, "OnHit", ""}, {0.3f, "OnSound", "slash"}};
  State("run").events = {{0.5f, "OnStep", "right"}};
  animation->Play("hurt");
  harness.StepSeconds(0.2f);
  EXPECT_EQ(listener.heard, std::vector<std::string>{"OnHit(left)"});
  // Runs well past the end of the 0.5 s clip: the events at 0.3 arrive, and the one at 0.1 must
  // not come a second time.
  harness.StepSeconds(1.0f);
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"OnHit(left)", "OnHit()", "OnSound(slash)"}));
  listener.heard.clear();
  animation->Play("run");
  // Played time reaches 2.1 s, which crosses the event at 0.5 and 1.5; the next crossing would be
  // at 2.5, hence two messages.
  harness.StepSeconds(2.1f);  // a loop crosses its event once per length
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"OnStep(right)", "OnStep(right)"}));
}

TEST(AnimationClipsTest, TemplatesAuthorClipsWithTheirEventsBothWays) {
  // The template names its component type as text, so the type has to be registered under that
  // name before the template is used.
  ComponentTypeRegistry::Instance().Register<Animation>("Animation");
  support::FrameHarness harness;
  std::string error;
  // Covers three kinds of clip: one with an event and no loop flag, which keeps the Default wrap
  // mode, one whose loop flag becomes WrapMode::Loop, and one with an empty name.
  const auto parsed = ObjectTemplate::Parse(R"({"name": "Channel", "components": [{"type": "Animation", "fields": {"clips": [
      {"name": "greet", "length": 1.5, "events": [{"time": 0.5, "functionName": "Event_RaiseMsg", "stringParameter": "wave"}]},
      {"name": "idle", "length": 2, "loop": true},
      {"name": "", "length": 1}]}}]})",
                                            error);
  ASSERT_TRUE(parsed.has_value()) << error;
  SceneObject& object = parsed->Instantiate(harness.Engine());
  const Animation* anim = object.GetComponent<Animation>();
  ASSERT_NE(anim, nullptr);
  ASSERT_EQ(anim->States().size(), 2u);  // a nameless clip is skipped
  const AnimationState* greet = anim->GetState("greet");
  ASSERT_NE(greet, nullptr);
  EXPECT_FLOAT_EQ(greet->length, 1.5f);
  EXPECT_EQ(greet->wrapMode, WrapMode::Default);
  ASSERT_EQ(greet->events.size(), 1u);
  EXPECT_FLOAT_EQ(greet->events[0].time, 0.5f);
  EXPECT_EQ(greet->events[0].functionName, "Event_RaiseMsg");
  EXPECT_EQ(greet->events[0].stringParameter, "wave");
  EXPECT_EQ(anim->GetState("idle")->wrapMode, WrapMode::Loop);
  // Written back from the live object, the clips read the same.
  const std::string json = ObjectTemplate::FromObject(object).ToJson();
  SceneObject& copy = ObjectTemplate::Parse(json, error)->Instantiate(harness.Engine());
  const AnimationState* again = copy.GetComponent<Animation>()->GetState("greet");
  ASSERT_NE(again, nullptr) << json;
  ASSERT_EQ(again->events.size(), 1u);
  EXPECT_EQ(again->events[0].stringParameter, "wave");
}

TEST(DynamicBoneTest, SetUpRebuildsTheChainFromItsRoot) {
  support::FrameHarness harness;
  SceneObject& root = harness.CreateObject("hair");
  SceneObject& tip = harness.CreateObject("tip", &root.GetTransform());
  // The component sits on a separate object, so the chain can only come from m_Root and not from
  // the object that carries the component.
  DynamicBone& bone = harness.CreateObject("model").AddComponent<DynamicBone>();
  EXPECT_EQ(bone.settings.m_UpdateRate, 60.0f);
  EXPECT_EQ(bone.m_DistanceToObject, 20.0f);
  // With no root set the call leaves the chain empty, yet it still counts as a set-up, which is
  // why the count at the end is 2.
  bone.SetupParticles();
  EXPECT_TRUE(bone.Chain().empty());
  bone.m_Root = &root.GetTransform();
  bone.SetupParticles();
  // The chain holds the root itself and its one child, with the child last.
  ASSERT_EQ(bone.Chain().size(), 2u);
  EXPECT_EQ(bone.Chain().back().Get(), &tip.GetTransform());
  EXPECT_EQ(bone.SetupCount(), 2);
}

}  // namespace
}  // namespace engine
