// The effect cache manager: the cap and priorities, level-of-detail names, ids, instance reuse
// across requests, loads that finish later or fail, and the expiry of idle caches.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>

#include "FxCacheFixture.h"
#include "engine/physics/LayerMask.h"
#include "entity/CLinearMotor.h"

namespace client::test {
namespace {

// Walks the four children by name, then checks that the two accessors give the very transforms
// found that way. Other tests compare a parked instance's or an uncached slot's parent with these
// accessors, so they must point at the live roots and not at equal copies.
TEST_F(FxCacheTest, TheRootsHangUnderTheManagerAtTheirPlaces) {
  engine::Transform& self = man->GetTransform();
  const struct {
    const char* name;
    glm::vec3 position;
  } roots[] = {{"UnusedFxOnes", {10000, 0, 0}}, {"ActiveFxOnes", {0, 0, 0}}, {"FxCaches", {5000, 0, 0}},
               {"UncachedFxs", {6000, 0, 0}}};
  for (const auto& root : roots) {
    engine::Transform* found = self.Find(root.name);
    ASSERT_NE(found, nullptr) << root.name;
    EXPECT_EQ(found->LocalPosition(), root.position) << root.name;
  }
  EXPECT_EQ(CFxCache::CachedFxsRoot.Get(), self.Find("FxCaches"));
  EXPECT_EQ(man->UncachedFxsRootTrans(), self.Find("UncachedFxs"));
}

// The count check acts only once more than the cap of prioritised effects are active.
TEST_F(FxCacheTest, CapAndPriorities) {
  // The cap is 100 and a lower number is more important. With 101 active at 50 the check acts:
  // another 50 outranks nobody and is refused, while a 10 or a -1 pushes out a 50. In the last row
  // 100 at 50 plus one at 60 make 101, and the 55 takes the place of the 60, the largest number.
  const struct {
    const char* label;
    int activePriority;
    int activeCount;
    int request;
    bool admitted;
    bool evictsOldest;
  } cases[] = {
      {"101 at 50, a 50 is refused", 50, 101, 50, false, false},
      {"101 at 50, a 10 evicts the oldest 50", 50, 101, 10, true, true},
      {"101 at 50, a -1 evicts the oldest 50", 50, 101, -1, true, true},
      {"100 at -1, a 50 is admitted", -1, 100, 50, true, false},
      {"100 at 50 and a 60: a 55 evicts the 60", 50, 100, 55, true, false},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty active list and an empty idle list. The id counter runs on
    // through a cleanup, so the checks below compare ids with each other and not with fixed
    // numbers.
    man->Cleanup();
    std::vector<CFxOne*> active;
    // The 101st request still gets in: at that moment 100 are active, which is not more than the
    // cap of 100. That is how the rows reach a count above the cap in the first place.
    for (int i = 0; i < c.activeCount; ++i) active.push_back(Request("a.prefab", c.activePriority));
    CFxOne* sixty = nullptr;
    // The label drives the setup here: only the last row's text contains "60", so only that row
    // gets the extra slot. Rewording a label can add or drop it.
    if (std::string(c.label).find("60") != std::string::npos) sixty = Request("a.prefab", 60);
    ASSERT_EQ(static_cast<int>(man->ActiveFxs().size()), c.activeCount + (sixty ? 1 : 0)) << c.label;
    // The id is copied before the next request because eviction recycles the slot object and does
    // not delete it. The pointer in `active` stays usable, and a changed ID on it is the sign that
    // its old play was stopped.
    const int oldestId = active.front()->ID;
    CFxOne* slot = Request("a.prefab", c.request);
    EXPECT_EQ(slot != nullptr, c.admitted) << c.label;
    if (!c.admitted) {
      // Request seeds the id with -7, so a 0 here proves that the manager wrote the answer and did
      // not just leave the argument alone.
      EXPECT_EQ(lastId, 0) << c.label;
    }
    if (c.evictsOldest) {
      EXPECT_NE(active.front()->ID, oldestId) << c.label << ": the oldest was stopped";
      // One out and one in: 101 - 1 + 1 leaves the count where it was.
      EXPECT_EQ(man->ActiveFxs().size(), 101u) << c.label;
    }
    if (sixty != nullptr) {
      // The least important goes first; its slot is the one handed out again.
      EXPECT_EQ(slot, sixty) << c.label;
      EXPECT_EQ(sixty->Priority, 55) << c.label;
      for (const auto& a : man->ActiveFxs()) EXPECT_NE(a->Priority, 60) << c.label;
    }
  }
  // Zero and negative caps are ignored, so the value stays at 100; the positive 3 below is taken.
  man->SetMaxActiveFxCount(0);
  man->SetMaxActiveFxCount(-5);
  EXPECT_EQ(man->MaxActiveFxCount(), 100);
  man->SetMaxActiveFxCount(3);
  EXPECT_EQ(man->MaxActiveFxCount(), 3);
}

// Quality picks where the search starts, and it only goes down from there: 2 tries L3, L1, L0,
// then the plain name; 1 tries L1, L0, plain; 0 tries L0, plain. So at quality 1 a known L3 is
// passed over for L0, and at quality 0 known L3 and L1 variants still give the plain name. The
// plain name is the answer even when the bundle does not know it.
TEST_F(FxCacheTest, LevelOfDetailNamesThroughThePathMap) {
  const struct {
    int quality;
    std::set<std::string> known;
    const char* resolved;
  } cases[] = {
      {2, {"a_L3.prefab", "a_L1.prefab", "a_L0.prefab", "a.prefab"}, "a_L3.prefab"},
      {2, {"a_L1.prefab", "a_L0.prefab"}, "a_L1.prefab"},
      {2, {"a_L0.prefab"}, "a_L0.prefab"},
      {1, {"a_L3.prefab", "a_L0.prefab", "a.prefab"}, "a_L0.prefab"},
      {1, {}, "a.prefab"},
      {0, {"a_L3.prefab", "a_L1.prefab"}, "a.prefab"},
      {0, {"a_L0.prefab"}, "a_L0.prefab"},
  };
  for (const auto& c : cases) {
    GFXConfig::Instance().SetFxLevel(c.quality);
    // The fixture's `exists` callback reads this set at each call, so replacing its contents
    // changes what the bundle knows without installing the callback again.
    known = c.known;
    EXPECT_EQ(man->ProcessFxName("a.prefab"), c.resolved) << "quality " << c.quality;
  }
  known = {"x/b_L1.prefab"};
  GFXConfig::Instance().SetFxLevel(1);
  EXPECT_EQ(man->ProcessFxName("x/b.prefab"), "x/b_L1.prefab");
  EXPECT_EQ(man->ProcessFxName("x/b"), "x/b") << "no .prefab, nothing to vary";
  // Every occurrence takes the level, the last one at the very end of the name included.
  known = {"x_L1.prefab_L1.prefab/b_L1.prefab", "y_L1.prefab_L1.prefab"};
  // The name holds ".prefab" three times and gets "_L1" three times, and the finished string is
  // looked up as one name. The y case ends in two adjacent occurrences, which covers a replacement
  // right at the end of the string.
  EXPECT_EQ(man->ProcessFxName("x.prefab.prefab/b.prefab"), "x_L1.prefab_L1.prefab/b_L1.prefab");
  EXPECT_EQ(man->ProcessFxName("y.prefab.prefab"), "y_L1.prefab_L1.prefab");
  EXPECT_EQ(man->ProcessFxName("z.prefab.prefab"), "z.prefab.prefab") << "no variant known";
}

// Requests resolve their names into one kept buffer: each cache must still be keyed, named and
// loaded under its own resolved name.
TEST_F(FxCacheTest, RequestsOfSeveralNamesEachFindTheirOwnCache) {
  // SetUp leaves the quality at 2. No L3 variant is known here, so a.prefab resolves to its L1
  // name and the other two names stay as they are.
  known = {"a_L1.prefab"};
  const struct {
    const char* requested;
    const char* cache;
  } requests[] = {{"a.prefab", "a_L1.prefab"},
                  {"effects/a/much/longer/name.prefab", "effects/a/much/longer/name.prefab"},
                  {"a.prefab", "a_L1.prefab"},
                  {"c", "c"}};
  // The order matters: a long name follows a short one and is followed by shorter ones, so
  // characters left over from an earlier name, or a key that still refers to the shared buffer,
  // would show up as a wrong cache name.
  for (const auto& r : requests) {
    ASSERT_NE(Request(r.requested), nullptr) << r.requested;
    const CFxCache* cache = man->FindCache(r.cache);
    ASSERT_NE(cache, nullptr) << r.requested;
    EXPECT_EQ(cache->Name(), r.cache);
  }
  // Four requests make three caches, because a.prefab comes twice. Its second request joins the
  // load already queued, so the list below has three loads too, in the order of first request.
  EXPECT_EQ(man->CacheCount(), 3u);
  std::vector<std::string> loads;
  for (const PendingLoad& load : pending) loads.push_back(load.name);
  EXPECT_EQ(loads, (std::vector<std::string>{"a_L1.prefab", "effects/a/much/longer/name.prefab", "c"}));
}

TEST_F(FxCacheTest, IdsCountFromOneAndWrapWithoutOverflow) {
  Request("a.prefab");
  EXPECT_EQ(lastId, 1);
  Request("a.prefab");
  EXPECT_EQ(lastId, 2);
  // Puts the counter one short of the largest int: the next id is the maximum itself and the one
  // after it is 1. The wrap skips 0, since 0 is the id a refused request answers and the id of a
  // stopped slot.
  man->SetLastID(std::numeric_limits<int>::max() - 1);
  Request("a.prefab");
  EXPECT_EQ(lastId, std::numeric_limits<int>::max());
  CFxOne* wrapped = Request("a.prefab");
  EXPECT_EQ(lastId, 1);
  EXPECT_EQ(wrapped->ID, 1);
}

TEST_F(FxCacheTest, ConcurrentPlaysUseTwoInstancesThatLaterRequestsReuse) {
  Ship("a.prefab");
  CFxOne& first = Playing("a.prefab");
  // The template is already loaded by now, so the Complete inside Playing finds nothing queued.
  // The first instance is in use, so this play needs a second one.
  CFxOne& second = Playing("a.prefab");
  engine::SceneObject* one = first.GetFxGameObject();
  engine::SceneObject* two = second.GetFxGameObject();
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_NE(one, two);
  // While it plays, an instance hangs under its slot's object; after the stop it moves under the
  // shared cache root, as checked below.
  EXPECT_EQ(&one->GetTransform().Parent()->GetSceneObject(), &first.GetSceneObject());
  first.Stop();
  second.Stop();
  CFxCache* cache = man->FindCache("a.prefab");
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->ParkedCount(), 2u);
  EXPECT_EQ(one->GetTransform().Parent(), CFxCache::CachedFxsRoot.Get());
  EXPECT_EQ(man->IdleSlotCount(), 2u);
  EXPECT_TRUE(pending.empty()) << "loaded once";

  CFxOne* third = Request("a.prefab");
  CFxOne* fourth = Request("a.prefab");
  third->Play(-1);
  fourth->Play(-1);
  EXPECT_EQ(cache->ParkedCount(), 0u);
  // Compared as sets because the order in which parked instances are handed out is no part of the
  // rule, only that both come back and no third one is made.
  EXPECT_EQ((std::set<engine::SceneObject*>{third->GetFxGameObject(), fourth->GetFxGameObject()}),
            (std::set<engine::SceneObject*>{one, two}));
  EXPECT_TRUE(pending.empty());
  EXPECT_TRUE(third == &first || third == &second) << "an idle slot is reused too";
}

// A parked instance goes back out with the proxy it had; one whose proxy was destroyed while
// parked gets a new one and still plays.
TEST_F(FxCacheTest, AReusedInstanceKeepsItsProxyOrGetsANewOne) {
  Ship("a.prefab");
  CFxOne& first = Playing("a.prefab");
  engine::SceneObject* instance = first.GetFxGameObject();
  ASSERT_NE(instance, nullptr);
  CFxProxy* proxy = first.Proxy();
  first.Stop();

  // Emptied so that the message searched for below can only come from this reuse. It ends in "0
  // left" because the single parked instance has just been taken.
  logged.clear();
  CFxOne* again = Request("a.prefab");
  again->Play(-1);
  EXPECT_EQ(again->GetFxGameObject(), instance);
  EXPECT_EQ(again->Proxy(), proxy);
  EXPECT_EQ(instance->GetComponents<CFxProxy>().size(), 1u);
  EXPECT_NE(std::find(logged.begin(), logged.end(), "CFxCache: reused a parked a.prefab, 0 left"), logged.end());
  again->Stop();

  // Destroys only the proxy component, at once and while the instance is parked. The instance
  // itself stays in the cache and must be handed out again.
  engine::Object::DestroyImmediate(proxy);
  CFxOne* third = Request("a.prefab");
  third->Play(-1);
  ASSERT_EQ(third->GetFxGameObject(), instance);
  ASSERT_NE(third->Proxy(), nullptr);
  EXPECT_EQ(instance->GetComponents<CFxProxy>().size(), 1u);
  EXPECT_NE(third->Proxy()->CurLODLevel(), EFxLODLevel::Invaild);
  EXPECT_TRUE(System(*third, "Mid").IsPlaying()) << "the new proxy switched the level on";
  third->Stop();
  // Looks the system up through the instance and not through the slot, because the stop has given
  // the instance back to the cache.
  EXPECT_FALSE(instance->GetTransform().Find("Mid")->GetSceneObject().GetComponent<engine::ParticleSystem>()->IsPlaying())
      << "and off again at the stop";
}

// Motors a caller put on a slot go when it is recycled; the slot's other components stay.
TEST_F(FxCacheTest, ARecycledSlotLosesItsMotorsOnly) {
  Ship("a.prefab");
  CFxOne& slot = Playing("a.prefab");
  // Handles turn false when their object is destroyed, which a raw pointer could not tell. No
  // frame is stepped after the stop, so the motor has to be gone by the time Stop returns.
  engine::Handle<CMotor> motor = &slot.GetSceneObject().AddComponent<CLinearMotor>();
  engine::Handle<engine::Animator> other = &slot.GetSceneObject().AddComponent<engine::Animator>();
  slot.Stop();
  EXPECT_FALSE(motor);
  EXPECT_TRUE(other);
}

// A panel hangs its world effect in the UI scene layer; once that slot is back in the idle list,
// the next world effect it carries, and that effect's whole instance, are in the world's layer.
TEST_F(FxCacheTest, ARecycledSlotLeavesThePanelsLayer) {
  Ship("a.prefab");
  const int uiScene = engine::LayerMask::NameToLayer("UIScene");
  // The layer must differ from 0, the layer expected after recycling; otherwise the checks at the
  // end would pass without any reset.
  ASSERT_GT(uiScene, 0);
  CFxOne* panelFx = Request("a.prefab");
  ASSERT_NE(panelFx, nullptr);
  Complete("a.prefab");
  // The layer is put on the slot before Play, and the check below shows that the instance's child
  // carries it once playing. That is why a recycle has to clean up both the slot and the instance.
  SetFxLayerRecursively(panelFx->GetSceneObject(), uiScene);
  panelFx->Play(-1);
  ASSERT_EQ(panelFx->GetFxGameObject()->GetTransform().Find("Mid")->GetSceneObject().Layer(), uiScene);
  const engine::SceneObject* slotObject = &panelFx->GetSceneObject();
  panelFx->Stop();

  CFxOne* worldFx = Request("a.prefab");
  ASSERT_NE(worldFx, nullptr);
  ASSERT_EQ(&worldFx->GetSceneObject(), slotObject) << "the idle slot is the one reused";
  worldFx->Play(-1);
  // Checked at three depths, the slot, the instance root and a child, since resetting only the
  // slot would leave the parked instance's own objects in the panel's layer.
  EXPECT_EQ(worldFx->GetSceneObject().Layer(), 0);
  EXPECT_EQ(worldFx->GetFxGameObject()->Layer(), 0);
  EXPECT_EQ(worldFx->GetFxGameObject()->GetTransform().Find("Mid")->GetSceneObject().Layer(), 0);
}

// Three slots wait on one load. On completion the one still playing gets an instance, the stopped
// one gets none, and the third also gets the speed it was given while it had nothing to apply it
// to.
TEST_F(FxCacheTest, APlayWhileLoadingAttachesOnCompletionOnlyIfStillPlaying) {
  Ship("a.prefab");
  CFxOne* kept = Request("a.prefab");
  CFxOne* dropped = Request("a.prefab");
  CFxOne* sped = Request("a.prefab");
  kept->Play(-1);
  dropped->Play(-1);
  sped->Play(-1);
  sped->ChangePlaySpeed(2.0f);
  dropped->Stop();
  EXPECT_EQ(kept->GetFxGameObject(), nullptr) << "nothing yet";
  Complete("a.prefab");
  ASSERT_NE(kept->GetFxGameObject(), nullptr);
  EXPECT_EQ(dropped->GetFxGameObject(), nullptr);
  EXPECT_FALSE(dropped->IsPlaying());
  ASSERT_NE(sped->GetFxGameObject(), nullptr);
  EXPECT_FLOAT_EQ(System(*sped, "Mid").Main().simulationSpeed, 2.0f) << "the speed waited for the instance";
  EXPECT_FLOAT_EQ(AnimatorOf(*sped).Speed(), 1.0f) << "animators run at half the asked speed";

  CFxOne* early = Request("a.prefab");
  // Unlike the speed set on `sped`, which came after Play and was kept until the load finished,
  // this one comes before Play and has no effect, even though the asset is already loaded.
  early->ChangePlaySpeed(3.0f);
  early->Play(-1);
  EXPECT_FLOAT_EQ(System(*early, "Mid").Main().simulationSpeed, 1.0f) << "a speed before Play is dropped";
}

TEST_F(FxCacheTest, TimedAndEndlessPlays) {
  Ship("a.prefab");
  CFxOne& endless = Playing("a.prefab", -1.0f);
  // The slots of all three plays are distinct: a zero play is still running when `timed` is
  // requested, so its slot is not idle yet and cannot be handed out again.
  CFxOne& instant = Playing("a.prefab", 0.0f);
  CFxOne& timed = Playing("a.prefab", 0.5f);
  EXPECT_TRUE(instant.IsPlaying()) << "a zero play still ends on a later frame";
  harness.Step(1);
  EXPECT_FALSE(instant.IsPlaying());
  EXPECT_EQ(instant.ID, 0);
  // Steps past the 0.5 s play; the later 5 s show that a negative duration sets no end at all.
  harness.StepSeconds(0.6f);
  EXPECT_FALSE(timed.IsPlaying());
  harness.StepSeconds(5.0f);
  EXPECT_TRUE(endless.IsPlaying());
  // Read before the stop, because stopping sets the slot's ID back to 0, as seen on `instant`
  // above.
  const int id = endless.ID;
  endless.Play(3.0f);
  EXPECT_EQ(endless.Duration, -1.0f) << "a play on a playing slot does nothing";
  endless.Stop();
  EXPECT_FALSE(endless.IsPlaying());
  endless.Stop();
  // One entry for each of the three slots. If the second Stop recycled again, the same slot would
  // be in the list twice and could serve two requests at once.
  EXPECT_EQ(man->IdleSlotCount(), 3u) << "a second stop does not recycle twice";
  EXPECT_NE(id, 0);
}

TEST_F(FxCacheTest, AFailedLoadRefusesUntilItsCacheExpiresThenLoadsAgain) {
  CFxOne* waiting = Request("gone.prefab");
  waiting->Play(-1);
  Complete("gone.prefab");  // not shipped: the load fails
  EXPECT_FALSE(waiting->IsPlaying()) << "a waiting slot stops";
  EXPECT_EQ(Request("gone.prefab"), nullptr);
  EXPECT_EQ(lastId, 0) << "a refused request answers no id";
  EXPECT_EQ(man->IdleSlotCount(), 1u);
  // This pointer is good only until the LateTick below, which removes the cache it points to.
  const CFxCache* failed = man->FindCache("gone.prefab");
  ASSERT_NE(failed, nullptr);
  EXPECT_GT(failed->DeactiveTime(), 0.0f) << "so it can expire";
  // With so few caches the expiry time is 60 s, so 61 s is just past it. The tick's own argument
  // is 0: expiry goes by the source's clock, not by the frame time.
  clock += 61.0f;
  man->LateTick(0.0f);
  EXPECT_EQ(man->FindCache("gone.prefab"), nullptr);
  Ship("gone.prefab");
  CFxOne* retried = Request("gone.prefab");
  ASSERT_NE(retried, nullptr);
  // The failed load left the queue when it completed, so the one entry here is a new load started
  // by the new cache.
  EXPECT_EQ(pending.size(), 1u) << "loading again";
}

TEST_F(FxCacheTest, IdleCachesExpireOneAtATime) {
  Ship("a.prefab");
  Ship("b.prefab");
  Playing("a.prefab").Stop();
  Playing("b.prefab").Stop();
  man->PreloadFxAsset("kept.prefab");
  // The clock goes 100, 161, 166, 172. At 161 both idle caches are overdue, but the walk removes
  // one, leaving 3 - 1 = 2. At 166 only 5 s have passed since that walk, so nothing happens. At
  // 172 it is 11 s, and the second one goes.
  clock += 61.0f;
  man->LateTick(0.0f);
  EXPECT_EQ(man->CacheCount(), 2u) << "one cache per walk";
  clock += 5.0f;
  man->LateTick(0.0f);
  EXPECT_EQ(man->CacheCount(), 2u) << "no walk within 10 s";
  clock += 6.0f;
  man->LateTick(0.0f);
  EXPECT_EQ(man->CacheCount(), 1u);
  EXPECT_NE(man->FindCache("kept.prefab"), nullptr) << "a preloaded cache never expires";

  // The expiry time shrinks as the caches grow.
  const struct {
    int caches;
    float expiry;
  } times[] = {{20, 60.0f}, {21, 36.0f}, {30, 36.0f}, {31, 18.0f}};
  // Each row only adds caches, so the rows must stay in rising order. The current count makes each
  // new name unique, and nothing expires in between because no tick runs. The steps lie above 20
  // and above 30: 20 still gives 60 s, 21 gives 36 s, and 31 gives 18 s.
  for (const auto& t : times) {
    while (static_cast<int>(man->CacheCount()) < t.caches) man->PreloadFxAsset("p" + std::to_string(man->CacheCount()));
    EXPECT_FLOAT_EQ(man->CalcFxAssetCacheTime(), t.expiry) << t.caches;
  }
}

TEST_F(FxCacheTest, ClearCachesKeepsPreloadsAndCleanupTakesAll) {
  Ship("a.prefab");
  Ship("p.prefab");
  man->PreloadFxAsset("p.prefab");
  // A second preload of the same name, to show that repeating it does no harm: the cache is still
  // there after ClearCaches.
  man->PreloadFxAsset("p.prefab");
  Complete("p.prefab");
  CFxOne& playing = Playing("a.prefab");
  man->ClearCaches();
  EXPECT_EQ(man->FindCache("a.prefab"), nullptr);
  ASSERT_NE(man->FindCache("p.prefab"), nullptr);
  EXPECT_TRUE(playing.IsPlaying()) << "playing effects are not stopped";
  // Taken while the slot still has its instance, so that the handle can report its destruction
  // after the stop and one frame.
  engine::Handle<engine::SceneObject> instance = playing.GetFxGameObject();
  playing.Stop();
  harness.Step(1);
  EXPECT_FALSE(instance) << "an instance of a removed cache is destroyed, not parked for nobody";

  // ClearCaches dropped the earlier cache, so this loads the template again. It takes id 2 after
  // the first play's 1, preloads take none, and the request after the cleanup therefore gets 3.
  Playing("a.prefab");
  man->Cleanup();
  EXPECT_EQ(man->CacheCount(), 0u);
  EXPECT_TRUE(man->ActiveFxs().empty());
  EXPECT_EQ(man->IdleSlotCount(), 0u);
  EXPECT_NE(Request("a.prefab"), nullptr) << "the manager serves again";
  EXPECT_EQ(lastId, 3) << "the id counter stays";
}

TEST_F(FxCacheTest, ASlotDestroyedWhilePlayingLeavesTheListAndTheCacheCount) {
  Ship("a.prefab");
  CFxOne& slot = Playing("a.prefab");
  // Removes the slot's object from outside, without a Stop. `slot` must not be used after the
  // step, so the checks below go through the manager and the cache.
  engine::Object::Destroy(&slot.GetSceneObject());
  harness.Step(1);
  EXPECT_TRUE(man->ActiveFxs().empty());
  const CFxCache* cache = man->FindCache("a.prefab");
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->ActiveFxCount(), 0);
  EXPECT_GT(cache->DeactiveTime(), 0.0f) << "so the cache still expires";
  EXPECT_NE(Request("a.prefab"), nullptr) << "a fresh slot replaces it";
}

// One level with every part a play can change: a particle system and an animator made at speeds
// other than 1, a projector of size 2 and a scale-curve script.
const char* kSizedFx = R"({"name": "Fx_Sized", "components": [
  {"type": "FxComponentInfo", "fields": {"FxComponentInfos": [
    {"ParticleSystems": [{"Comp": {"component": "ParticleSystem", "object": "Body"}, "Delay": 0}],
     "Animators": [{"Comp": {"component": "Animator", "object": "Body"}, "Delay": 0}],
     "Projectors": [{"Comp": {"component": "Projector", "object": "Shadow"}, "Delay": 0}],
     "ScaleCurves": [{"component": "PYR3_ScaleCurves", "object": "Body"}]}]}}],
  "children": [
    {"name": "Body", "components": [{"type": "ParticleSystem", "fields": {"simulationSpeed": 0.8}},
                                    {"type": "ParticleSystemRenderer"},
                                    {"type": "Animator", "fields": {"state": 77, "speed": 1.5}},
                                    {"type": "PYR3_ScaleCurves", "enabled": false}]},
    {"name": "Shadow", "components": [{"type": "Projector", "fields": {"orthographicSize": 2}}]}]})";

// What a play leaves on an instance that the next play could inherit.
struct PlayedState {
  bool particlesRun;
  float simulationSpeed;
  float animatorSpeed;
  float projectorSize;
  float scaleFactor;
  glm::vec3 rootScale;
  // Compares floats exactly, so the expected values in the tables must be what the code yields to
  // the bit, such as 2 x 3 = 6.
  bool operator==(const PlayedState&) const = default;
};

// Needs a slot that holds an instance of kSizedFx: the children and components are dereferenced
// unchecked, so calling it after a stop or before the load completes would crash.
PlayedState StateOf(CFxOne& slot) {
  engine::SceneObject& body = slot.GetFxGameObject()->GetTransform().Find("Body")->GetSceneObject();
  engine::SceneObject& shadow = slot.GetFxGameObject()->GetTransform().Find("Shadow")->GetSceneObject();
  const engine::ParticleSystem& system = *body.GetComponent<engine::ParticleSystem>();
  return {system.IsPlaying(), system.Main().simulationSpeed, body.GetComponent<engine::Animator>()->Speed(),
          shadow.GetComponent<engine::Projector>()->OrthographicSize(), body.GetComponent<PYR3_ScaleCurves>()->ScaleFactor(),
          slot.GetFxGameObject()->GetTransform().LocalScale()};
}

// Lets a failed comparison print readable numbers. Only x of the root scale is shown, as the
// scales used here are the same on each axis.
std::ostream& operator<<(std::ostream& out, const PlayedState& s) {
  return out << "{running " << s.particlesRun << ", speed " << s.simulationSpeed << ", animator " << s.animatorSpeed << ", projector " << s.projectorSize
             << ", factor " << s.scaleFactor << ", root " << s.rootScale.x << "}";
}

// A parked instance handed out again plays as a fresh instance of the same asset would: nothing of
// the scaled, sped-up or hit-stopped play before it shows.
TEST_F(FxCacheTest, AReusedInstancePlaysAsAFreshOne) {
  // The same asset under two names gives two caches, so the instance behind `plain` has not been
  // through a park and reuse.
  Ship("fresh.prefab", kSizedFx);
  Ship("reused.prefab", kSizedFx);
  CFxOne& fresh = Playing("fresh.prefab");
  const PlayedState plain = StateOf(fresh);
  EXPECT_EQ(plain, (PlayedState{true, 0.8f, 1.5f, 2.0f, 1.0f, glm::vec3(1.0f)}));

  struct Case {
    const char* what;
    std::function<void(CFxOne&)> change;
    PlayedState during;
  };
  // The expected values follow from the asset. Scale 3 makes the projector 2 x 3 = 6. Speed 2
  // replaces the system's 0.8, and the animator gets half of it, 1.0, in place of 1.5. A hit-stop
  // halts the system but leaves its speed at 0.8, with the animator at 0. Scale 0.5 set over 3
  // gives 2 x 0.5 = 1, not 6 x 0.5 = 3: sizes are worked out from the asset's own value, not the
  // current one.
  const Case cases[] = {
      {"scaled before the play", [](CFxOne&) {}, {true, 0.8f, 1.5f, 6.0f, 3.0f, glm::vec3(3.0f)}},
      {"scaled and sped up", [](CFxOne& s) { s.ChangePlaySpeed(2.0f); }, {true, 2.0f, 1.0f, 6.0f, 3.0f, glm::vec3(3.0f)}},
      {"scaled and frozen by a hit-stop", [](CFxOne& s) { s.Blunt(5.0f, 0.0f); },
       {false, 0.8f, 0.0f, 6.0f, 3.0f, glm::vec3(3.0f)}},
      {"scaled during the play", [](CFxOne& s) { s.SetScale(0.5f); }, {true, 0.8f, 1.5f, 1.0f, 0.5f, glm::vec3(0.5f)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFxOne* first = Request("reused.prefab");
    ASSERT_NE(first, nullptr);
    // Set before Play, and in the first case before the load completes, so the scale has to be
    // kept on the slot until an instance is there. Later cases find the asset loaded and Complete
    // does nothing.
    first->SetScale(3.0f);
    Complete("reused.prefab");
    first->Play(-1);
    c.change(*first);
    EXPECT_EQ(StateOf(*first), c.during);
    engine::SceneObject* instance = first->GetFxGameObject();
    first->Stop();

    CFxOne* again = Request("reused.prefab");
    ASSERT_NE(again, nullptr);
    again->Play(-1);
    ASSERT_EQ(again->GetFxGameObject(), instance) << "the parked instance is the one handed out";
    EXPECT_EQ(StateOf(*again), plain);
    // Parks the instance again, so one instance goes through all four cases and a leftover from
    // any of them would also show in the next.
    again->Stop();
  }
}

TEST_F(FxCacheTest, HitStopFreezesAndResumes) {
  Ship("a.prefab");
  CFxOne& resumed = Playing("a.prefab");
  CFxOne& frozen = Playing("a.prefab");
  // The second argument is the speed to go on with after the pause; 0 means the effect stays
  // frozen until it is stopped.
  resumed.Blunt(0.3f, 1.0f);
  frozen.Blunt(0.3f, 0.0f);
  EXPECT_TRUE(System(resumed, "Mid").IsPaused());
  EXPECT_FLOAT_EQ(AnimatorOf(resumed).Speed(), 0.0f);
  // 0.4 s is past the 0.3 s pause, so a resume that was due has happened by now.
  harness.StepSeconds(0.4f);
  EXPECT_TRUE(System(resumed, "Mid").IsPlaying());
  EXPECT_FLOAT_EQ(System(resumed, "Mid").Main().simulationSpeed, 1.0f);
  EXPECT_FLOAT_EQ(AnimatorOf(resumed).Speed(), 1.0f) << "the full speed, not half";
  EXPECT_TRUE(System(frozen, "Mid").IsPaused()) << "frozen to its end";

  CFxOne& ended = Playing("a.prefab");
  ended.Blunt(0.3f, 2.0f);
  ended.Stop();
  // The slot goes back to the idle list, so a resume still pending from this play could otherwise
  // fire during the next effect the slot carries.
  EXPECT_FALSE(ended.IsInvoking("ExitBluntState"));
}

TEST_F(FxCacheTest, UncachedSingletonsAreKeptPerName) {
  Ship("u.prefab");
  CFxOne* first = man->RequestUncachedFx("u.prefab", true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Priority, -1);
  EXPECT_FALSE(first->IsCached);
  // No Play call follows: an uncached slot gets its instance as soon as the load completes.
  Complete("u.prefab");
  ASSERT_NE(first->GetFxGameObject(), nullptr);
  EXPECT_EQ(first->GetTransform().Parent(), man->UncachedFxsRootTrans());
  first->Stop();
  EXPECT_EQ(first->GetFxGameObject() != nullptr, true) << "an uncached slot keeps its instance";
  first->SetScale(2.0f);
  EXPECT_EQ(man->RequestUncachedFx("u.prefab", true), first);
  EXPECT_EQ(first->Proxy()->CurLODLevel(), EFxLODLevel::L0) << "activated again";
  // Without the singleton flag a new slot is made, even though one is already kept under this
  // name.
  CFxOne* other = man->RequestUncachedFx("u.prefab", false);
  EXPECT_NE(other, first);
  EXPECT_TRUE(man->ActiveFxs().empty()) << "never ticked or counted";
}

}  // namespace
}  // namespace client::test
