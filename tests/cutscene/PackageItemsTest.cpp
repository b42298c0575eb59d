// The package's items that no track runs: they load from templates with their values, a playing
// cut-scene leaves them be, and each one's steps do what the makers' tools expect of them.
#include <set>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "CutsceneFixture.h"
#include "timeline/DirectorRuntimeHelper.h"
#include "timeline/TimelineTrack.h"
#include "timeline/TrackGroup.h"
#include "cutscene/CutsceneInertItems.h"
#include "cutscene/CutscenePackageItems.h"
#include "cutscene/CutsceneTextItems.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace client::test {
namespace {

// Exercises item components in two ways. Some tests build a small timeline under the asset's Reel
// object, start it with PlayCG, hand the asset over with Complete, advance frames with Steps and
// then look at what stopping the cut-scene leaves behind. The others stand in for a track: they
// call Trigger, UpdateTime, Reverse and End themselves on objects made by the harness. The order
// matters in both, because state is recorded at the start or in Trigger and is put back from that
// record later.
constexpr const char* kIntro = "Assets/Outputs/CG/CG_Intro.prefab";

using namespace Storyreel;

class PackageItemsTest : public CutsceneTest {
 protected:
  // The item gets an object of its own with no track or group above it, so nothing but the test's
  // own calls drives it.
  template <class T>
  T& Item(const char* name) {
    return harness.CreateObject(name).AddComponent<T>();
  }
};

// A kind must be known to the registry and yet be absent from the item lists of all four tracks.
// The second half shows the effect in a playing cut-scene, where two such items pass their fire
// time and change nothing.
TEST_F(PackageItemsTest, EveryKindLoadsFromTemplatesAndNoTrackRunsIt) {
  for (const char* kind : {"FadeFromWhite", "RotateFollow", "SetIntensityLight", "SetIsInteractable", "SetLayerWeightAnimatorEvent",
                           "AttachChildrenEvent", "BlendAnimationEvent", "DisableBehaviour", "DisableGameObjectGlobal"}) {
    EXPECT_NE(engine::ComponentTypeRegistry::Instance().Find(kind), engine::kNoComponentType) << kind;
    for (const char* track : {"ActorItemTrack", "GlobalItemTrack", "ShotTrack", "CurveTrack"}) {
      for (const std::string_view listed : DirectorRuntimeHelper::ItemKindsOf(track)) EXPECT_NE(listed, kind) << track;
    }
  }

  // The guard stands in the scene, outside the asset: the cut-scene puts it back when it stops.
  engine::SceneObject& guard = harness.CreateObject("Guard");
  // The lamp is made below the asset's root and so belongs to the asset, while the guard is only
  // captured by reference and stays a plain scene object.
  auto asset = Timeline("CG_Intro", CGGlobal::CameraType::CGCamera, 3.0f, [this, &guard](engine::SceneObject& root) {
    engine::SceneObject& reel = root.GetTransform().Find("Reel")->GetSceneObject();
    engine::SceneObject& lamp = harness.CreateObject("Lamp", &root.GetTransform());
    lamp.AddComponent<engine::Light>().SetIntensity(1.0f);

    // Items are found by their place in the tree: group under Reel, track under group, item under
    // track. The group supplies the actor, here the lamp.
    auto& group = harness.CreateObject("LampGroup", &reel.GetTransform()).AddComponent<ActorTrackGroup>();
    group.SetActor(&lamp.GetTransform());
    auto& track = harness.CreateObject("Track", &group.GetTransform()).AddComponent<ActorItemTrack>();
    auto& dim = harness.CreateObject("Dim", &track.GetTransform()).AddComponent<SetIntensityLight>();
    dim.Intensity = 0.25f;
    dim.firetime = 0.5f;

    auto& director = harness.CreateObject("Director", &reel.GetTransform()).AddComponent<DirectorGroup>();
    auto& globals = harness.CreateObject("Globals", &director.GetTransform()).AddComponent<GlobalItemTrack>();
    auto& hide = harness.CreateObject("Hide", &globals.GetTransform()).AddComponent<DisableGameObjectGlobal>();
    // This reference leaves the asset. The played instance must still point at this same guard,
    // which is checked below.
    hide.target = &guard;
    hide.firetime = 0.5f;
  });
  manager->PlayCG(kIntro, 1, nullptr, false);
  Complete(kIntro, asset);
  // Everything below is read from the instance the manager plays.
  engine::SceneObject& instance = manager->CurCGGlobal()->GetSceneObject();
  auto* dim = instance.GetComponentInChildren<SetIntensityLight>(true);
  auto* hide = instance.GetComponentInChildren<DisableGameObjectGlobal>(true);
  ASSERT_NE(dim, nullptr);
  ASSERT_NE(hide, nullptr);
  EXPECT_FLOAT_EQ(dim->Intensity, 0.25f) << "authored values come with the asset";
  EXPECT_EQ(hide->target.Get(), &guard);
  // The frames must carry the play past the fire time of 0.5 and stop short of the length of 3.0.
  // Earlier, the unchanged values would prove nothing; later, there would be no current cut-scene
  // left to look at.
  Steps(45);
  ASSERT_NE(manager->CurCGGlobal(), nullptr) << "still playing";
  // The lamp keeps its own 1.0; a fired item would have left 0.25.
  EXPECT_FLOAT_EQ(instance.GetTransform().Find("Lamp")->GetSceneObject().GetComponent<engine::Light>()->Intensity(), 1.0f);
  EXPECT_TRUE(guard.ActiveSelf());

  // What the unrun item records is still saved when the cut-scene starts and put back when it is
  // stopped (as the stop button does).
  guard.SetActive(false);
  ASSERT_NE(TimelineItem::CurrentCutscene(), nullptr);
  // The guard was hidden by hand because the item never fired. Only the state recorded at the
  // start, when the guard was active, can bring it back.
  TimelineItem::CurrentCutscene()->Stop();
  Steps(2);
  EXPECT_EQ(manager->CurCGGlobal(), nullptr);
  EXPECT_TRUE(guard.ActiveSelf());
}

// Compares the table of inert kinds with a list written out by name, in both directions, then
// creates each kind and checks its registered base type, its absence from the tracks and its
// revert interface.
TEST_F(PackageItemsTest, TheRestOfThePackagesKindsAreTypesOfTheirFamilyThatNoTrackRuns) {
  const engine::ComponentTypeRegistry& registry = engine::ComponentTypeRegistry::Instance();
  // Turns the family given in the table into the name under which the registry knows that family's
  // base type.
  const auto familyName = [](InertFamily family) {
    switch (family) {
      case InertFamily::ActorEvent:
        return "StoryreelActorEvent";
      case InertFamily::ActorAction:
        return "StoryreelActorAction";
      case InertFamily::GlobalEvent:
        return "StoryreelGlobalEvent";
      case InertFamily::GlobalAction:
        return "StoryreelGlobalAction";
    }
    return "";
  };
  // Every other kind the package's assets carry, by name: a row lost from the table, or one added
  // under a misspelt name, would leave that kind's items unloadable.
  const std::set<std::string_view> expected = {
      "CrossFadeAnimationEvent", "RewindAnimationEvent", "SampleAnimationEvent", "StopAnimationEvent",
      "CrossFadeAnimatorEvent", "LookAtTarget", "MatchTargetEvent", "PlayAnimatorEvent", "SetBoolAnimatorEvent",
      "SetFloatAnimatorEvent", "SetIKPositionAnimatorEvent", "SetIKPositionWeightAnimatorEvent",
      "SetIKRotationAnimatorEvent", "SetIKRotationWeightAnimatorEvent", "SetIntegerAnimatorEvent",
      "SetLookAtPositionAnimatorEvent", "SetLookAtWeightAnimatorEvent", "SetTargetAnimatorEvent",
      "SetTriggerAnimatorEvent", "PauseAudioEvent", "PlayAudioEvent", "PlayOneShotAudioEvent", "StopAudioEvent",
      "EnableBehaviour", "EnableGameObjectAction", "SendMessageGameObject", "SetLightColour", "SetDestinationEvent",
      "PauseParticleSystemEvent", "ApplyForceEvent", "ApplyTorqueEvent", "RigidbodySleepEvent",
      "RigidbodyWakeUpEvent", "SetMassEvent", "ToggleGravityEvent", "DetachChildrenEvent", "SetRotationEvent",
      "SetScaleEvent", "TransformLookAtAction", "CanvasCameraSwitchEvent", "ColorChange", "ColorChangeSelectable",
      "PauseCutscene", "PlayCutscene", "StopCutscene", "EnableGameObjectGlobal", "FadeTexture", "ColorTransition",
      "FadeToWhite", "MassDisabler", "StoryboardEvent"};
  // A set drops repeats silently, so a name typed twice in the list above would show here as a
  // smaller size.
  ASSERT_EQ(expected.size(), 51u);
  std::set<std::string_view> listed;
  // The insert reports false for a name already present, which catches a row that appears twice in
  // the table; the comparison of sets after the loop could not see that.
  for (const InertKind& kind : InertKinds()) EXPECT_TRUE(listed.insert(kind.name).second) << "listed twice: " << kind.name;
  EXPECT_EQ(listed, expected);
  engine::SceneObject& holder = harness.CreateObject("Holder");
  for (const InertKind& kind : InertKinds()) {
    SCOPED_TRACE(std::string(kind.name));
    const engine::ComponentTypeId type = registry.Find(kind.name);
    ASSERT_NE(type, engine::kNoComponentType);
    // The family is checked through the registry's base type rather than the table alone, so a row
    // with the wrong family fails even if the kind itself is registered.
    EXPECT_EQ(registry.Name(registry.Base(type)), familyName(kind.family));
    for (const char* track : {"ActorItemTrack", "GlobalItemTrack", "ShotTrack", "CurveTrack"}) {
      // Inside this loop, listed is a kind name taken from the track and hides the set of the same
      // name.
      for (const std::string_view listed : DirectorRuntimeHelper::ItemKindsOf(track)) EXPECT_NE(listed, kind.name) << track;
    }
    // The kind is created from its name, as the table offers no C++ type. All kinds gather on the
    // one holder.
    engine::Component* item = holder.AddComponent(kind.name);
    ASSERT_NE(item, nullptr);
    EXPECT_NE(dynamic_cast<Helpers::IRevertable*>(item), nullptr) << "carries its revert modes";
    // A lone item has no group above it, so it has no actor to record.
    std::vector<Helpers::RevertInfo> records;
    dynamic_cast<Helpers::IRevertable*>(item)->CacheState(records);
    EXPECT_TRUE(records.empty());
  }
}

// The asset's items record their actor's state when the cut-scene starts; stopping it puts back
// what no track changed back.
TEST_F(PackageItemsTest, TheRestOfThePackagesKindsKeepTheirActorsRevertState) {
  // The flags work both ways: true means the stop must restore that property, false means the
  // test's change must survive it. For SetScaleEvent the scale returns to 1, while the turn stays
  // and the statue remains inactive.
  struct Case {
    const char* kind;
    bool rotation, scale, active;  // what the stop puts back
  };
  // ApplyForceEvent has no flag set: an item of its kind leaves rotation, scale and active state
  // alone when the cut-scene stops.
  const Case cases[] = {
      {"SetRotationEvent", true, false, false}, {"LookAtTarget", true, false, false},
      {"TransformLookAtAction", true, false, false}, {"SetScaleEvent", false, true, false},
      {"EnableGameObjectAction", false, false, true}, {"ApplyForceEvent", false, false, false},
  };
  // Numbers the statues, since those of earlier cases are still in the scene and each needs its
  // own name.
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    engine::SceneObject& statue = harness.CreateObject("Statue" + std::to_string(made++));
    // The statue and the case are captured by reference; both live until the end of this turn of
    // the loop.
    auto asset = Timeline("CG_Intro", CGGlobal::CameraType::CGCamera, 3.0f, [this, &statue, &c](engine::SceneObject& root) {
      engine::SceneObject& reel = root.GetTransform().Find("Reel")->GetSceneObject();
      auto& group = harness.CreateObject("StatueGroup", &reel.GetTransform()).AddComponent<ActorTrackGroup>();
      group.SetActor(&statue.GetTransform());
      auto& track = harness.CreateObject("Track", &group.GetTransform()).AddComponent<ActorItemTrack>();
      // A failed ASSERT returns from the lambda only, not from the test, so the play below would
      // still go ahead.
      ASSERT_NE(harness.CreateObject("Item", &track.GetTransform()).AddComponent(c.kind), nullptr);
    });
    manager->PlayCG(kIntro, 1, nullptr, false);
    Complete(kIntro, asset);
    // The play has to be under way before the statue is changed, otherwise the changed values
    // would be the ones recorded.
    Steps(5);
    ASSERT_NE(TimelineItem::CurrentCutscene(), nullptr);
    const glm::quat turned = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
    statue.GetTransform().SetRotation(turned);
    statue.GetTransform().SetLocalScale({2, 2, 2});
    statue.SetActive(false);
    TimelineItem::CurrentCutscene()->Stop();
    Steps(2);
    EXPECT_EQ(manager->CurCGGlobal(), nullptr);
    // The comparison is exact, with the identity written as w first. One radian about the y axis
    // is far from it, so a rotation left alone cannot pass for a restored one.
    EXPECT_EQ(statue.GetTransform().Rotation() == glm::quat(1, 0, 0, 0), c.rotation);
    EXPECT_EQ(statue.GetTransform().LocalScale() == glm::vec3(1, 1, 1), c.scale);
    EXPECT_EQ(statue.ActiveSelf(), c.active);
  }
}

TEST_F(PackageItemsTest, TheWhiteFadeBlendsToClearAndStaysOffTheUiLayer) {
  manager->PlayCG(kIntro, 1, nullptr, false);
  // The cut-scene only runs in the background here; the fade below is not part of its asset and is
  // driven by hand.
  Complete(kIntro, Timeline("CG_Intro", CGGlobal::CameraType::GameCamera, 3.0f));
  auto& fade = Item<FadeFromWhite>("Fade");
  auto& image = harness.CreateObject("Cover").AddComponent<engine::ui::Image>();
  // Starting from a disabled image shows that Trigger is what enables it.
  image.SetEnabled(false);
  fade.image = &image;
  fade.duration = 2.0f;
  const int layer = fade.GetSceneObject().Layer();
  fade.Trigger();
  EXPECT_EQ(fade.GetSceneObject().Layer(), layer);
  // Without this check, an object that had been on the UI layer from the start would also count as
  // unchanged.
  EXPECT_NE(layer, engine::LayerMask::NameToLayer("UI"));
  EXPECT_TRUE(image.Enabled());
  EXPECT_EQ(image.Color(), glm::vec4(1.0f));
  // One second of two is half the fade: the colour stays white and the alpha falls from 1 to 0.5.
  fade.UpdateTime(1.0f, 1.0f);
  EXPECT_EQ(image.Color(), glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
  fade.End();
  EXPECT_FALSE(image.Enabled());
}

// The target lies along +x and the actor first faces +z, a quarter turn apart. After one of two
// seconds the turn is 45 degrees, so both components of the facing are about 0.707; End completes
// it to 90 degrees.
TEST_F(PackageItemsTest, RotateFollowTurnsPartWayWhileItRunsAndFullyAtItsEnd) {
  engine::SceneObject& actor = harness.CreateObject("Actor");
  engine::SceneObject& target = harness.CreateObject("Target");
  target.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
  auto& item = Item<RotateFollow>("Turn");
  item.LookAtTarget = &target;
  item.duration = 2.0f;
  // Recomputed at each call from the actor's current rotation, as the direction its +z axis points
  // to.
  const auto facing = [&] { return actor.GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f); };
  item.Trigger(actor);
  item.UpdateTime(actor, 1.0f, 1.0f);
  EXPECT_NEAR(facing().x, std::sin(glm::radians(45.0f)), 1e-4f) << "half the time, half the turn";
  EXPECT_NEAR(facing().z, std::cos(glm::radians(45.0f)), 1e-4f);
  item.End(actor);
  EXPECT_NEAR(facing().x, 1.0f, 1e-4f);

  // A target on the actor itself gives no direction: the actor keeps its rotation.
  target.GetTransform().SetPosition(actor.GetTransform().Position());
  const glm::quat before = actor.GetTransform().Rotation();
  item.End(actor);
  // A dot product of 1 means the same rotation. A direction of zero length could also yield NaN,
  // and EXPECT_NEAR fails on that as well.
  EXPECT_NEAR(glm::dot(before, actor.GetTransform().Rotation()), 1.0f, 1e-5f);
}

// One actor carries everything the items need, so each event is triggered on it in turn. The last
// part repeats the calls on an object that has only its transform.
TEST_F(PackageItemsTest, ActorEventsChangeWhatTheirActorCarriesAndTheReversePutsItBack) {
  engine::SceneObject& actor = harness.CreateObject("Actor");
  auto& light = actor.AddComponent<engine::Light>();
  light.SetIntensity(1.5f);
  auto& button = actor.AddComponent<engine::ui::Button>();
  auto& animator = actor.AddComponent<engine::Animator>();
  auto& animation = actor.AddComponent<engine::Animation>();
  animation.AddClip("Bow", 1.0f);

  auto& dim = Item<SetIntensityLight>("Dim");
  dim.Intensity = 0.2f;
  dim.Trigger(actor);
  EXPECT_FLOAT_EQ(light.Intensity(), 0.2f);
  // Trigger keeps the old value in the item itself, and Reverse writes it back; a Reverse is
  // therefore only meaningful after a Trigger on the same actor.
  EXPECT_FLOAT_EQ(dim.previousIntensity, 1.5f);
  dim.Reverse(actor);
  EXPECT_FLOAT_EQ(light.Intensity(), 1.5f);

  auto& toggle = Item<SetIsInteractable>("Toggle");
  toggle.Trigger(actor);
  EXPECT_FALSE(button.Interactable());
  toggle.Reverse(actor);
  EXPECT_TRUE(button.Interactable());

  auto& weight = Item<SetLayerWeightAnimatorEvent>("Weight");
  weight.LayerIndex = 1;
  weight.Weight = 0.7f;
  weight.Trigger(actor);
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.7f);

  auto& blend = Item<BlendAnimationEvent>("Blend");
  blend.Animation = "Bow";
  blend.TargetWeight = 0.6f;
  // With no fade length the weight must reach 0.6 inside Trigger; this test steps no frames that
  // could move it there.
  blend.FadeLength = 0.0f;
  blend.Trigger(actor);
  EXPECT_TRUE(animation.IsPlaying("Bow"));
  EXPECT_FLOAT_EQ(animation.GetState("Bow")->weight, 0.6f);

  auto& off = Item<DisableBehaviour>("Off");
  // The item takes the type from this light, which sits on another object, and switches the
  // actor's own light.
  off.Behaviour = &harness.CreateObject("Sample").AddComponent<engine::Light>();
  off.Trigger(actor);
  EXPECT_FALSE(light.Enabled());
  EXPECT_TRUE(off.Behaviour->Enabled()) << "the sample only names the kind";
  off.Reverse(actor);
  EXPECT_TRUE(light.Enabled());
  off.Behaviour = &harness.CreateObject("Moved").GetTransform();
  off.Trigger(actor);
  EXPECT_TRUE(actor.GetTransform().Enabled()) << "a transform is never switched off";

  // An actor without what the item needs is left as it is.
  engine::SceneObject& bare = harness.CreateObject("Bare");
  // Called through the base class, so one loop covers the five kinds. The last item still names a
  // transform, which even the bare object has.
  for (StoryreelActorEvent* item : std::initializer_list<StoryreelActorEvent*>{&dim, &toggle, &weight, &blend, &off}) {
    item->Trigger(bare);
    item->Reverse(bare);
  }
  // The transform is the one component left, so no item added what it was missing.
  EXPECT_EQ(bare.Components().size(), 1u);
}

TEST_F(PackageItemsTest, AttachedChildrenKeepTheirPlaceAndAnAncestorIsNeverAttached) {
  engine::SceneObject& holder = harness.CreateObject("Holder");
  engine::SceneObject& actor = harness.CreateObject("Actor", &holder.GetTransform());
  actor.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
  engine::SceneObject& sword = harness.CreateObject("Sword");
  sword.GetTransform().SetPosition({3.0f, 2.0f, 0.0f});
  auto& attach = Item<AttachChildrenEvent>("Attach");
  // One usable child, then an empty reference, the actor's own parent and the actor itself. The
  // last three must be passed over without stopping the call.
  attach.Children = {&sword, {}, &holder, &actor};
  attach.Trigger(actor);
  EXPECT_EQ(sword.GetTransform().Parent(), &actor.GetTransform());
  // The sword stays at 3 in the world. Had its old offset been kept under the actor, which stands
  // at 1, it would now be at 4.
  EXPECT_NEAR(sword.GetTransform().Position().x, 3.0f, 1e-5f);
  EXPECT_EQ(holder.GetTransform().Parent(), nullptr) << "the actor's own holder would close the tree on itself";
  EXPECT_EQ(actor.GetTransform().Parent(), &holder.GetTransform());
}

// Two separate ways back are tested: Reverse uses the state the item noted in Trigger, while the
// record from CacheState works without the item's Reverse.
TEST_F(PackageItemsTest, TheGlobalHideRemembersTheTargetsStateForTheReverseAndTheRevert) {
  engine::SceneObject& guard = harness.CreateObject("Guard");
  auto& hide = Item<DisableGameObjectGlobal>("Hide");
  hide.target = &guard;
  std::vector<Helpers::RevertInfo> records;
  // Taken while the guard is still active, so that this is the state the record holds.
  hide.CacheState(records);
  ASSERT_EQ(records.size(), 1u);
  hide.Trigger();
  EXPECT_FALSE(guard.ActiveSelf());
  EXPECT_TRUE(hide.previousState);
  hide.Reverse();
  EXPECT_TRUE(guard.ActiveSelf());
  hide.Trigger();
  records[0].Revert();
  EXPECT_TRUE(guard.ActiveSelf()) << "the cut-scene's revert shows it again";

  guard.SetActive(false);
  hide.Trigger();
  hide.Reverse();
  EXPECT_FALSE(guard.ActiveSelf()) << "a target hidden before stays hidden";
  // The last Trigger met a hidden guard, so previousState is false; with no target, both calls
  // must return quietly and leave it so.
  hide.target = {};
  hide.Trigger();
  hide.Reverse();
  EXPECT_FALSE(hide.previousState);
}

}  // namespace
}  // namespace client::test
