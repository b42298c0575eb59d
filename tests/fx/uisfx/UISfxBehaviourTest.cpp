// The UI effect player: reuse per target and path, stops and queries, play time, the idle
// countdown, the template cache, sorting above the target's canvas, panel hide and show, and the
// scripts' load callback.
#include <gtest/gtest.h>

#include <string>

#include "UISfxFixture.h"
#include "fx/uisfx/UISFxAreaClip.h"
#include "fx/uisfx/UISfxLayer.h"

namespace client::test {
namespace {

using UISfxBehaviourTest = UISfxTest;

// Walks one effect through loading, playing and stopped, and checks in each state that a repeated
// Play gives back the same object; only destruction breaks that bond.
TEST_F(UISfxBehaviourTest, OneObjectPerTargetAndPathInEveryStateButDestroyed) {
  engine::SceneObject* loading = UISfxBehaviour::Play(kRing, button, hook, nullptr, -1.0f, 10.0f, 1);
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->Name(), "FXObj");
  EXPECT_EQ(loading->GetTransform().Parent(), &hook->GetTransform());
  EXPECT_EQ(loading->GetTransform().Position(), glm::vec3(12.0f, 34.0f, 0.0f)) << "placed on the target";
  // The states build on each other: each function starts from what the row before it left, so
  // their order matters.
  const struct {
    const char* state;
    std::function<void(UISfxBehaviour&)> reach;
  } states[] = {
      {"loading", [](UISfxBehaviour& fx) { EXPECT_TRUE(fx.IsLoading()); }},
      {"playing", [this](UISfxBehaviour& fx) {
         Complete(kRing);
         EXPECT_TRUE(fx.IsPlayingNow());
       }},
      {"stopped", [](UISfxBehaviour& fx) {
         fx.StopPlay();
         EXPECT_FALSE(fx.IsPlayingNow());
         EXPECT_FALSE(fx.GetSceneObject().ActiveSelf());
       }},
  };
  for (const auto& s : states) {
    s.reach(*loading->GetComponent<UISfxBehaviour>());
    EXPECT_EQ(UISfxBehaviour::Play(kRing, button, hook, nullptr, -1.0f, 10.0f, 1), loading) << s.state;
    EXPECT_EQ(UISfxBehaviour::CreatedCount(), 1u) << s.state;
  }
  // Loads counts the requests still waiting for Complete, so 0 means that the replays left none
  // open.
  EXPECT_EQ(Loads(kRing), 0) << "the running load was not repeated";

  // The path is part of the key: the same target with another path gets an object of its own.
  engine::SceneObject* other = UISfxBehaviour::Play(kTimed, button, hook, nullptr, -1.0f, 10.0f, 1);
  EXPECT_NE(other, loading);
  EXPECT_EQ(UISfxBehaviour::CreatedCount(), 2u);

  // Refused calls return null and leave no object behind, as the unchanged count shows.
  EXPECT_EQ(UISfxBehaviour::Play("", button, hook, nullptr, -1.0f, 10.0f, 1), nullptr);
  EXPECT_EQ(UISfxBehaviour::Play(kRing, nullptr, hook, nullptr, -1.0f, 10.0f, 1), nullptr);
  EXPECT_EQ(UISfxBehaviour::CreatedCount(), 2u);

  // Stopped with its object destroyed: a new Play makes another one, even within the frame.
  UISfxBehaviour::Stop(kRing, button, true);
  // The old object still exists until the end of the frame, so Play has to pass over one that is
  // marked for destruction.
  engine::SceneObject* fresh = UISfxBehaviour::Play(kRing, button, hook, nullptr, -1.0f, 10.0f, 1);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, loading);
  EndFrame();
  UISfxBehaviour::Tick(0.0f);
  // The two that remain are the fresh one and the one for kTimed.
  EXPECT_EQ(UISfxBehaviour::CreatedCount(), 2u) << "the destroyed one left the list";
}

TEST_F(UISfxBehaviourTest, StopKeepsOrDestroysAndIsPlayingLooksBelowTheHook) {
  UISfxBehaviour& fx = Played(kRing);
  // Watches the object's life across the frames below, where the plain reference may outlive it.
  const engine::Handle<engine::SceneObject> object(&fx.GetSceneObject());
  // An effect counts as playing only if path and target match and its object lies below the given
  // hook. The panel is above the hook and so matches; the button is not, although it is the
  // target.
  const struct {
    const char* what;
    std::string path;
    engine::SceneObject* target;
    engine::SceneObject* hookPoint;
    bool playing;
  } queries[] = {
      {"the hook itself", kRing, button, hook, true},
      {"an ancestor of the hook", kRing, button, panel, true},
      {"below the hook", kRing, button, button, false},
      {"no hook", kRing, button, nullptr, false},
      {"another path", kTimed, button, hook, false},
      {"another target", kRing, hook, hook, false},
      {"an empty path", "", button, hook, false},
      {"no target", kRing, nullptr, hook, false},
  };
  for (const auto& q : queries) EXPECT_EQ(UISfxBehaviour::IsPlaying(q.path, q.target, q.hookPoint), q.playing) << q.what;

  UISfxBehaviour::Stop("", button);
  EXPECT_TRUE(fx.IsPlayingNow()) << "an empty path stops nothing";
  UISfxBehaviour::Stop(kRing, button);
  EXPECT_FALSE(UISfxBehaviour::IsPlaying(kRing, button, hook));
  // A destruction asked for by mistake would only show after the frame has ended.
  EndFrame();
  EXPECT_TRUE(object) << "kept without destroy";

  // No Complete follows, so the effect can only be playing again because the stopped object kept
  // its instance.
  UISfxBehaviour::Play(kRing, button, hook, nullptr, -1.0f, 10.0f, 1);
  EXPECT_TRUE(UISfxBehaviour::IsPlaying(kRing, button, hook)) << "replayed from its instance";
  UISfxBehaviour::Stop(kRing, button, true);
  EndFrame();
  EXPECT_FALSE(object);
}

TEST_F(UISfxBehaviourTest, PlayTimeComesFromTheCallOrTheTemplate) {
  // Duration 0 takes the template's length, a negative one means no end, and a positive one
  // overrides the template.
  const struct {
    const char* what;
    const std::string& path;
    float duration;
    float playingAt;
    float stoppedAt;  // 0: still playing after a long while
  } cases[] = {
      {"the template's 2 s", kTimed, 0.0f, 1.8f, 2.2f},
      {"no natural length: endless", kRing, 0.0f, 1.8f, 0.0f},
      {"a negative duration: endless", kRing, -1.0f, 1.8f, 0.0f},
      {"the call's 1.5 s", kRing, 1.5f, 1.3f, 1.7f},
  };
  // Each row looks shortly before and shortly after the expected end: the first at 1.8 s and, 0.4
  // s later, at 2.2 s for a length of 2 s. Endless rows run another 30 s instead.
  for (const auto& c : cases) {
    UISfxBehaviour& fx = Played(c.path, c.duration);
    harness.StepSeconds(c.playingAt);
    EXPECT_TRUE(fx.IsPlayingNow()) << c.what;
    harness.StepSeconds(c.stoppedAt > 0.0f ? c.stoppedAt - c.playingAt : 30.0f);
    EXPECT_EQ(fx.IsPlayingNow(), c.stoppedAt == 0.0f) << c.what;
    // Without destroying the object, the next row with the same path would reuse it along with its
    // state.
    UISfxBehaviour::Stop(c.path, button, true);
    EndFrame();
  }
}

TEST_F(UISfxBehaviourTest, AnEarlierStopCancelsTheScheduledOne) {
  UISfxBehaviour& fx = Played(kRing, 3.0f);
  // The first play would end at 3 s. It is stopped at 1 s and replayed without an end, and the
  // check at 4 s lies past the old mark.
  harness.StepSeconds(1.0f);
  fx.StopPlay();
  UISfxBehaviour::Play(kRing, button, hook, nullptr, -1.0f, 10.0f, 1);
  harness.StepSeconds(3.0f);
  EXPECT_TRUE(fx.IsPlayingNow()) << "the stop of the first play was not left scheduled";
}

TEST_F(UISfxBehaviourTest, IdleObjectsGoAfterTheirStayAndAPlayRestartsIt) {
  UISfxBehaviour& fx = Played(kRing);
  const engine::Handle<engine::SceneObject> object(&fx.GetSceneObject());
  // Tick takes the seconds to count as its argument, so the countdown is driven by hand here. 30 s
  // would use up the stay of 10 s three times over if playing counted.
  UISfxBehaviour::Tick(30.0f);
  EXPECT_FLOAT_EQ(fx.TimeToBeDestroy(), 10.0f) << "no countdown while playing";
  UISfxBehaviour::Stop(kRing, button);
  UISfxBehaviour::Tick(4.0f);
  UISfxBehaviour::Tick(4.0f);
  // Two ticks of 4 s while stopped leave 10 - 8 = 2 s.
  EXPECT_FLOAT_EQ(fx.TimeToBeDestroy(), 2.0f);
  // Played again before the end: the countdown starts over from the new stay.
  UISfxBehaviour::Play(kRing, button, hook, nullptr, -1.0f, 5.0f, 1);
  UISfxBehaviour::Stop(kRing, button);
  UISfxBehaviour::Tick(4.0f);
  // 4 + 1 uses up the new stay of 5 s exactly. Left over from the old countdown, 2 s would have
  // run out in the tick before.
  UISfxBehaviour::Tick(1.0f);
  EndFrame();
  ASSERT_TRUE(object) << "exactly 5 s idle is not past the stay";
  UISfxBehaviour::Tick(0.1f);
  EndFrame();
  EXPECT_FALSE(object);
  // A further tick takes the destroyed object off the list; only then does the count reach 0.
  UISfxBehaviour::Tick(0.1f);
  EXPECT_EQ(UISfxBehaviour::CreatedCount(), 0u);
}

TEST_F(UISfxBehaviourTest, LoadingNeverCountsDownAndAFailedLoadStaysLoading) {
  engine::SceneObject* waiting = UISfxBehaviour::Play(kRing, button, hook, nullptr, -1.0f, 10.0f, 1);
  const engine::Handle<engine::SceneObject> loading(waiting);
  // Ten times the stay passes while the load is still open, and the object must remain for the
  // load to find it.
  UISfxBehaviour::Tick(100.0f);
  EndFrame();
  EXPECT_TRUE(loading);

  engine::SceneObject* failing = UISfxBehaviour::Play(kMissing, button, hook, nullptr, -1.0f, 10.0f, 1);
  UISfxBehaviour& fx = *failing->GetComponent<UISfxBehaviour>();
  // Completes the load without a template, which leaves the object without an instance.
  Complete(kMissing);
  // The refusal is a warning of the log facade, which drops it.
  EXPECT_EQ(Count("Resource not found: " + kMissing), 0);
  EXPECT_TRUE(fx.IsLoading()) << "a failed load keeps its loading mark";
  // Later Plays of the same target and path only take the new data: no second load.
  for (int i = 0; i < 2; ++i) {
    // Duration, stay and offset differ from the first call, yet the same object comes back. As it
    // is still marked as loading, a replay cannot retry the load.
    EXPECT_EQ(UISfxBehaviour::Play(kMissing, button, hook, nullptr, 3.0f, 5.0f, 2), failing);
    EXPECT_EQ(Loads(kMissing), 0);
  }
  EXPECT_EQ(fx.FxObject(), nullptr);
  EXPECT_FALSE(fx.IsPlayingNow());
  const engine::Handle<engine::SceneObject> failed(failing);
  UISfxBehaviour::Tick(100.0f);
  EndFrame();
  EXPECT_TRUE(failed) << "nor does it count down";
  EXPECT_TRUE(loading);
  // It goes when it is stopped with its object.
  UISfxBehaviour::Stop(kMissing, button, true);
  EndFrame();
  EXPECT_FALSE(failed);
}

TEST_F(UISfxBehaviourTest, TemplatesStayCachedUntilTheFirstCheckAfterCaching) {
  // The first tick checks at once and sets the rhythm: at 1 s now, the next check falls due 60 s
  // later.
  UISfxBehaviour::Tick(1.0f);  // the first check, on an empty cache
  Played(kRing);
  ASSERT_EQ(UISfxBehaviour::PrefabCache().count(kRing), 1u);
  // This value does not decide when the entry goes: it is still there after 59.9 s, well past 20.
  EXPECT_FLOAT_EQ(UISfxBehaviour::PrefabCache().at(kRing).LifeTime, 20.0f);
  // Another target takes the cached template at once.
  UISfxBehaviour* second = UISfxBehaviour::Play(kRing, hook, hook, nullptr, -1.0f, 10.0f, 1)->GetComponent<UISfxBehaviour>();
  EXPECT_EQ(Loads(kRing), 0);
  EXPECT_NE(second->FxObject(), nullptr);
  // 1 + 59.9 = 60.9 s is just short of the check due at 61 s; the next 0.2 s go past it.
  UISfxBehaviour::Tick(59.9f);
  EXPECT_EQ(UISfxBehaviour::PrefabCache().count(kRing), 1u) << "use does not matter: only the check";
  UISfxBehaviour::Tick(0.2f);
  EXPECT_EQ(UISfxBehaviour::PrefabCache().count(kRing), 0u) << "dropped at the next check, 60 s after the first";
  // The panel is a target not used so far. Button and hook have objects with an instance already,
  // and replaying those would need no load.
  UISfxBehaviour::Play(kRing, panel, hook, nullptr, -1.0f, 10.0f, 1);
  EXPECT_EQ(Loads(kRing), 1) << "loaded again";
}

TEST_F(UISfxBehaviourTest, AFailedPreloadRefusesPlaysForTheLifeOfItsEntry) {
  // Takes the first check on the empty cache, so that the entry made below lasts until the next
  // one.
  UISfxBehaviour::Tick(1.0f);
  UISfxBehaviour::PreLoadUIFX(kMissing);
  // An entry appears only when a load completes, so this second preload finds none and starts its
  // own load. The empty path starts none.
  UISfxBehaviour::PreLoadUIFX(kMissing);
  UISfxBehaviour::PreLoadUIFX("");
  ASSERT_EQ(Loads(kMissing), 2) << "both preloads ran before either completed";
  Complete(kMissing);
  ASSERT_EQ(UISfxBehaviour::PrefabCache().count(kMissing), 1u);
  // A failure is cached as well, as an entry without a template.
  EXPECT_EQ(UISfxBehaviour::PrefabCache().at(kMissing).Obj, nullptr);

  // Play finds the empty entry and takes it as the answer: no new load, and no instance.
  UISfxBehaviour& fx = *UISfxBehaviour::Play(kMissing, button, hook, nullptr, -1.0f, 10.0f, 1)->GetComponent<UISfxBehaviour>();
  EXPECT_EQ(Count("Resource not found: " + kMissing), 0);
  EXPECT_EQ(Loads(kMissing), 0);
  EXPECT_EQ(fx.FxObject(), nullptr);
  EXPECT_FALSE(fx.IsPlayingNow());

  UISfxBehaviour::Tick(59.9f);
  ASSERT_EQ(UISfxBehaviour::PrefabCache().count(kMissing), 1u);
  UISfxBehaviour::Tick(0.2f);
  ASSERT_EQ(UISfxBehaviour::PrefabCache().count(kMissing), 0u);
  // The path can be loaded from here on, but only because the failed entry is gone does the Play
  // below ask for it again.
  Ship(kMissing, kTimedFx);
  // The button already has an object for this path, so another target is used to see a new load.
  UISfxBehaviour::Play(kMissing, panel, hook, nullptr, -1.0f, 10.0f, 1);
  ASSERT_EQ(Loads(kMissing), 1);
  // The load of the Play above is still open and has made no entry, so the preload adds a second
  // request.
  UISfxBehaviour::PreLoadUIFX(kMissing);
  EXPECT_EQ(Loads(kMissing), 2) << "a preload of an uncached path loads";
}

TEST_F(UISfxBehaviourTest, RenderersDrawAboveTheTargetsCanvas) {
  // The canvas has order 40, and the offset of 2 puts the renderers at 42.
  UISfxBehaviour& fx = Played(kRing, -1.0f, 10.0f, 2);
  EXPECT_EQ(fx.FxObject()->GetTransform().Parent(), &fx.GetTransform());
  EXPECT_EQ(fx.FxObject()->Layer(), 5) << "the target's layer";
  EXPECT_EQ(fx.FxObject()->GetTransform().Find("Sparks")->GetSceneObject().Layer(), 5);
  EXPECT_FALSE(fx.IsUSortDirty());
  for (const char* child : {"Sparks", "Ring", "Hidden"}) {
    EXPECT_EQ(RendererOf(fx, child).SortingLayerID(), 3) << child;
    EXPECT_EQ(RendererOf(fx, child).SortingOrder(), 42) << child << ": canvas order and offset, inactive included";
  }
  // Shifts the present order instead of setting it: 42 + 3 = 45, inactive renderers included.
  fx.MoveUSort(3);
  for (const char* child : {"Sparks", "Ring", "Hidden"}) EXPECT_EQ(RendererOf(fx, child).SortingOrder(), 45) << child;

  UISfxLayer& layer = fx.FxObject()->AddComponent<UISfxLayer>();
  // In contrast to MoveUSort this sets the order outright and passes over inactive renderers, so
  // Hidden stays at 45.
  layer.SetSortingLayer(7);
  EXPECT_EQ(RendererOf(fx, "Ring").SortingOrder(), 7);
  EXPECT_EQ(RendererOf(fx, "Hidden").SortingOrder(), 45) << "only active renderers";
}

TEST_F(UISfxBehaviourTest, APanelMovedUpTakesItsEffectsAlongHiddenOnesToo) {
  UISfxBehaviour& shown = Played(kRing);
  UISfxBehaviour& stopped = Played(kTimed);
  // Stopping makes the effect's object inactive, which a search of active objects alone would
  // miss.
  stopped.StopPlay();
  // The template is cached by now, so this effect has its instance without a Complete, and its
  // renderers can be read below.
  UISfxBehaviour& elsewhere = *UISfxBehaviour::Play(kRing, hook, nullptr, nullptr, -1.0f, 10.0f, 1)->GetComponent<UISfxBehaviour>();
  ASSERT_NE(&elsewhere, &shown);
  // Every effect below the panel goes from 41 to 46, whatever its target or state.
  UISfxBehaviour::MoveUSortBelow(*panel, 5);
  EXPECT_EQ(RendererOf(shown, "Ring").SortingOrder(), 46);
  EXPECT_EQ(RendererOf(stopped, "Glow").SortingOrder(), 46) << "inactive effects move too";
  EXPECT_EQ(RendererOf(elsewhere, "Ring").SortingOrder(), 41) << "not below the panel";
}

TEST_F(UISfxBehaviourTest, SortingWaitsForTheEffectToBeShown) {
  UISfxBehaviour::Play(kRing, button, hook, nullptr, -1.0f, 10.0f, 1);
  // Hidden before the load completes, the instance is still made, but sorting is put off and the
  // dirty mark stays set.
  hook->SetActive(false);
  Complete(kRing);
  UISfxBehaviour& fx = *hook->GetTransform().Find("FXObj")->GetSceneObject().GetComponent<UISfxBehaviour>();
  ASSERT_NE(fx.FxObject(), nullptr);
  EXPECT_TRUE(fx.IsUSortDirty());
  // The shift is neither applied nor remembered: once shown, the order is 41 and not 44.
  fx.MoveUSort(3);
  EXPECT_EQ(RendererOf(fx, "Ring").SortingOrder(), 0) << "no shift before the first sorting";
  hook->SetActive(true);
  EXPECT_FALSE(fx.IsUSortDirty());
  EXPECT_EQ(RendererOf(fx, "Ring").SortingOrder(), 41);
}

TEST_F(UISfxBehaviourTest, AHiddenPanelEndsATimedEffectAndResumesAnEndlessOne) {
  UISfxBehaviour& timed = Played(kTimed, 5.0f);
  UISfxBehaviour& endless = Played(kRing);
  // Hiding the panel long before the 5 s are over ends the timed effect for good, while the
  // endless one keeps its playing mark.
  panel->SetActive(false);
  EXPECT_FALSE(timed.IsPlayingNow());
  EXPECT_TRUE(endless.IsPlayingNow());
  // IsPlaying also asks whether the effect is shown, so it can be false while IsPlayingNow is
  // still true.
  EXPECT_FALSE(UISfxBehaviour::IsPlaying(kRing, button, hook)) << "not shown while hidden";
  panel->SetActive(true);
  EXPECT_TRUE(UISfxBehaviour::IsPlaying(kRing, button, hook));
  EXPECT_FALSE(UISfxBehaviour::IsPlaying(kTimed, button, hook));
  // The mark alone would not show that the effect runs again, so its player component is checked
  // too.
  EXPECT_TRUE(endless.FxObject()->GetComponent<AutoPlayFx>()->IsActiveAndEnabled());
}

TEST_F(UISfxBehaviourTest, TheLoadCallbackRunsOnceWithTheEffectObject) {
  Run("calls = {}");
  LuaFunctionPtr first = Function("function(go) calls[#calls + 1] = 'first ' .. go.name end");
  LuaFunctionPtr second = Function("function(go) calls[#calls + 1] = 'second ' .. go.name end");
  // The watch lets the test see whether anything still holds the Lua function: its entry turns nil
  // after a collection once nobody does.
  Watch(first, "first");
  UISfxBehaviour::Play(kRing, button, hook, nullptr, -1.0f, 10.0f, 1, first);
  // A newer callback while the first still waits: the first is given back uncalled.
  UISfxBehaviour::Play(kRing, button, hook, nullptr, -1.0f, 10.0f, 1, second);
  // The test's own reference has to go before the collection, or it would keep the function alive
  // whatever the effect does.
  first.reset();
  Run("collectgarbage('collect')");
  EXPECT_EQ(Text("watched.first"), "nil");
  Complete(kRing);
  // Exactly one call, made by the newer callback and given the effect object rather than the
  // loaded instance.
  EXPECT_EQ(Text("#calls .. ' ' .. calls[1]"), "1 second FXObj");
  // With the instance there, a callback runs at once.
  UISfxBehaviour::Play(kRing, button, hook, nullptr, -1.0f, 10.0f, 1, Function("function(go) calls[#calls + 1] = 'now' end"));
  EXPECT_EQ(Text("#calls .. ' ' .. calls[2]"), "2 now");
  UISfxBehaviour::Stop(kRing, button);
  // Neither the stop nor the passing time calls a callback again.
  harness.StepSeconds(1.0f);
  EXPECT_EQ(Text("#calls"), "2") << "each ran once";

  // An effect destroyed while its callback waits gives it back uncalled.
  LuaFunctionPtr waiting = Function("function(go) calls[#calls + 1] = 'never' end");
  Watch(waiting, "waiting");
  engine::SceneObject* fx = UISfxBehaviour::Play(kTimed, button, hook, nullptr, -1.0f, 10.0f, 1, waiting);
  waiting.reset();
  // The object goes while its load is open, so the later Complete has no effect left to serve, and
  // the callback must be released without a call.
  engine::Object::Destroy(fx);
  EndFrame();
  Complete(kTimed);
  Run("collectgarbage('collect')");
  EXPECT_EQ(Text("watched.waiting"), "nil");
  EXPECT_EQ(Text("#calls"), "2");
}

TEST_F(UISfxBehaviourTest, ClippingSwitchesOwnCopiesAndFollowsTheRectangle) {
  engine::SceneObject& view = RectObject("Viewport", panel);
  auto& rect = static_cast<engine::ui::RectTransform&>(view.GetTransform());
  // With both anchors at one point the size delta is the actual size, 200 x 100, and the anchored
  // position moves the rectangle without stretching it.
  rect.SetAnchorMin({0.5f, 0.5f});
  rect.SetAnchorMax({0.5f, 0.5f});
  rect.SetSizeDelta({200.0f, 100.0f});
  rect.SetAnchoredPosition({100.0f, 50.0f});
  UISfxBehaviour& fx = Played(kRing, -1.0f, 10.0f, 1, &view);
  UISFxAreaClip* clip = fx.GetComponent<UISFxAreaClip>();
  ASSERT_NE(clip, nullptr);
  // One own material each for Sparks and Ring; the inactive Hidden adds none.
  ASSERT_EQ(clip->MaterialList().size(), 2u);
  const struct {
    const char* child;
    const char* shared;
    const char* own;
  } renderers[] = {{"Sparks", "FX/Additive", "FX/Additive_ui2"}, {"Ring", "FX/Blend", "FX/Blend_ui2"}};
  // Each renderer gets its own copy using the shader's name with _ui2 added. Changing the shared
  // material instead would clip every other effect made from the template.
  for (const auto& r : renderers) {
    engine::MeshRenderer& renderer = RendererOf(fx, r.child);
    EXPECT_EQ(renderer.SharedMaterial()->Shader(), r.shared) << r.child << ": the template's material is untouched";
    ASSERT_EQ(renderer.OwnMaterials().size(), 1u) << r.child;
    EXPECT_EQ(renderer.OwnMaterials().front()->Shader(), r.own) << r.child;
  }
  const auto area = [&] { return clip->MaterialList().front()->GetVector("_ClipArea"); };
  // Bottom-left and top-right corners of the 200 x 100 rectangle around its centre.
  const auto around = [&] {
    // Worked out anew from the present position on each call: half of 200 and half of 100 to each
    // side of the centre.
    const glm::vec3 centre = view.GetTransform().Position();
    return glm::vec4(centre.x - 100.0f, centre.y - 50.0f, centre.x + 100.0f, centre.y + 50.0f);
  };
  EXPECT_EQ(area(), around());
  const glm::vec4 before = around();
  rect.SetAnchoredPosition({100.0f, 80.0f});
  // If the move left the expected area unchanged, the comparison after the step would prove
  // nothing.
  ASSERT_NE(around(), before);
  harness.Step(1);
  EXPECT_EQ(area(), around()) << "rewritten each frame";
  // The last material is compared too, since area reads only the first.
  EXPECT_EQ(clip->MaterialList().back()->GetVector("_ClipArea"), area());

  // Played again without a clipper: nothing is clipped any more.
  UISfxBehaviour::Play(kRing, button, hook, nullptr, -1.0f, 10.0f, 1);
  // The own materials stay in place; the default area on them is what ends the clipping.
  EXPECT_EQ(area(), UISFxAreaClip::kDefaultClipArea);
  EXPECT_FALSE(clip->Enabled());
  // Another frame shows that the disabled clipper no longer writes the rectangle back.
  harness.Step(1);
  EXPECT_EQ(area(), UISFxAreaClip::kDefaultClipArea);

  clip->Revert();
  EXPECT_TRUE(RendererOf(fx, "Ring").OwnMaterials().empty()) << "back on its shared material";
}

TEST_F(UISfxBehaviourTest, AMissingClippingShaderLeavesThatRendererAlone) {
  // Done before the effect is played, because the clipping shaders are looked up when the clipper
  // is applied. Only the one for Sparks is registered again, so the one for Ring cannot be found.
  engine::Shader::ClearBuiltins();
  engine::Shader::RegisterBuiltin(std::make_shared<engine::Shader>("FX/Additive_ui2", 1, 3000));
  engine::SceneObject& view = RectObject("Viewport", panel);
  UISfxBehaviour& fx = Played(kRing, -1.0f, 10.0f, 1, &view);
  const UISFxAreaClip& clip = *fx.GetComponent<UISFxAreaClip>();
  EXPECT_EQ(clip.MaterialList().size(), 1u);
  EXPECT_EQ(Count("<color=#FF0000FF><FxAreaClip>shader not found: FX/Blend_ui2</color>"), 1);
  // The renderer without a clipping shader stays on its shared material, and the failure does not
  // stop the other from being switched.
  EXPECT_TRUE(RendererOf(fx, "Ring").OwnMaterials().empty());
  EXPECT_EQ(RendererOf(fx, "Sparks").OwnMaterials().front()->Shader(), "FX/Additive_ui2");
}

}  // namespace
}  // namespace client::test
