// The material effects of one monster model: a body and a weapon renderer that effects may copy,
// and a particle renderer and an effect's renderer they must never touch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../scripting/gameutil/ModuleFixture.h"
#include "assets/MaterialPool.h"
#include "core/scene/Main.h"
#include "engine/animation/Animation.h"
#include "engine/Object.h"
#include "engine/bundles/Shader.h"
#include "engine/physics/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "entity/CLogicObjectMan.h"
#include "appearance/EntityEffectComponent.h"
#include "appearance/GameUtilAppearance.h"
#include "fx/CFxOne.h"
#include "fx/CustomTrailRenderer.h"
#include "fx/FxComponents.h"
#include "fx/ReusableFx.h"
#include "fx/post/GFXConfig.h"
#include "fx/post/PostProcessChain.h"
#include "fx/post/ShaderManager.h"

namespace client::test {
namespace {

// Drives an EntityEffectComponent through its start and stop calls and reads the outcome from the
// materials the renderers share, the pool's counters and the effect masks. After a start or stop
// the tests tick before they look at a renderer, because the materials are rearranged on Tick.
// Loads of the frozen material are parked in a list, so a test decides when they finish and with
// what. The later fixtures reach the component through script calls on a second model, and one
// adds a camera with its post-process chain for the radial blur. Static state outlives a test, so
// set-up and tear-down clear it.
std::shared_ptr<engine::Material> RimMaterial(const std::string& name) {
  auto mat = std::make_shared<engine::Material>(name, "ELUM/Character/Standard");
  mat->SetVector("_RimColor", glm::vec4(0.0f));
  mat->SetFloat("_RimPower", 0.0f);
  return mat;
}

class EntityEffectTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    MaterialPool::ClearInstance();
    // The frozen material is cached in a static. Left over from an earlier test, it would let the
    // frost start without queueing a load, and the tests that count pending loads would fail.
    Frozen::FrozenMaterial = nullptr;
    pendingFrozenLoads.clear();
    // The loader just queues its callback, so the frost stays in its loading state until
    // CompleteFrozenLoads runs. The lambda captures this fixture, which is why TearDown has to
    // clear it.
    Frozen::LoadFrozenMaterial = [this](std::function<void(std::shared_ptr<engine::Material>)> done) {
      pendingFrozenLoads.push_back(std::move(done));
    };
    CLogicObjectMan<EntityEffectComponent>::Instance().Cleanup();

    model = &harness.CreateObject("Monster");
    body = AddRenderer("Body", RimMaterial("BodyMat"));
    weapon = AddRenderer("Weapon", RimMaterial("WeaponMat"));
    engine::SceneObject& sparks = harness.CreateObject("Sparks", &model->GetTransform());
    particles = &sparks.AddComponent<engine::ParticleSystemRenderer>();
    // The sparks carry the same rim properties as the body, so a missing property can't be the
    // reason they are left alone.
    particles->SetSharedMaterial(RimMaterial("SparksMat"));
    engine::SceneObject& fx = harness.CreateObject("Aura", &model->GetTransform());
    // The ReusableFx sits one level above the mesh, so the component has to look at a renderer's
    // parents to know that it belongs to an effect.
    fx.AddComponent<ReusableFx>();
    engine::SceneObject& fxMesh = harness.CreateObject("AuraMesh", &fx.GetTransform());
    fxRenderer = &fxMesh.AddComponent<engine::MeshRenderer>();
    fxRenderer->SetSharedMaterial(RimMaterial("AuraMat"));
    // The origins are taken before any effect runs. Shows compares by pointer, so it needs these
    // exact materials and not equal ones.
    bodyMat = body->SharedMaterial();
    weaponMat = weapon->SharedMaterial();
    comp = &model->AddComponent<EntityEffectComponent>();
    comp->Init();
  }
  void TearDown() override {
    // The queued loader holds a pointer to this fixture and would dangle once the test object is
    // gone.
    Frozen::LoadFrozenMaterial = nullptr;
    Frozen::FrozenMaterial = nullptr;
    CLogicObjectMan<EntityEffectComponent>::Instance().Cleanup();
    ModuleTest::TearDown();
  }

  engine::MeshRenderer* AddRenderer(const std::string& name, std::shared_ptr<engine::Material> mat) {
    engine::SceneObject& o = harness.CreateObject(name, &model->GetTransform());
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetSharedMaterial(std::move(mat));
    return &r;
  }

  void CompleteFrozenLoads(std::shared_ptr<engine::Material> mat) {
    // The list is moved out before the callbacks run, so a callback that asks for another load
    // appends to an empty list instead of the one being walked. Passing null plays a load that
    // failed.
    auto loads = std::move(pendingFrozenLoads);
    pendingFrozenLoads.clear();
    for (auto& done : loads) done(mat);
  }

  // Copies handed out and not yet back in the pool.
  static int LiveCopies() {
    // A destroyed copy counts as returned, just like a waiting one. With two copies made, none
    // destroyed and none waiting the result is 2; once both wait in the pool it is 0.
    const MaterialPool& pool = MaterialPool::Instance();
    return pool.TotalInstancesCreated() - pool.TotalInstancesDestroyed() - pool.WaitingCount();
  }

  // "origin", "copy" or "origin+frozen" for a renderer's shown materials.
  std::string Shows(const engine::MeshRenderer& r, const std::shared_ptr<engine::Material>& origin) const {
    const auto& mats = r.SharedMaterials();
    // The frozen pair is checked first because it is the one accepted arrangement with two
    // materials. Two materials in another order or with another second one fall through to
    // "materials:2", which makes a failed comparison readable.
    if (mats.size() == 2 && mats[0] == origin && mats[1] == frozenMat) return "origin+frozen";
    if (mats.size() != 1) return "materials:" + std::to_string(mats.size());
    if (mats[0] == origin) return "origin";
    // A pooled copy is recognised by its name prefix, so this says that some copy is shown but not
    // which one. Tests that care about identity compare pointers.
    if (mats[0] != nullptr && mats[0]->Name().starts_with(MaterialPool::RUN_TIME_SYMBOL)) return "copy";
    return "other";
  }

  glm::vec4 RimColorShown(const engine::MeshRenderer& r) const {
    // The fallback of -1 lies outside the colours and powers used here, so a missing property
    // can't pass for a written one.
    return r.SharedMaterial()->GetVector("_RimColor").value_or(glm::vec4(-1.0f));
  }
  float RimPowerShown(const engine::MeshRenderer& r) const {
    return r.SharedMaterial()->GetFloat("_RimPower").value_or(-1.0f);
  }

  // Steps the engine and ticks the component once a frame until `done` or `limit` seconds.
  float RunUntil(const std::function<bool()>& done, float limit) {
    // Time is read from the engine's clock. The condition is tested before each step, so one that
    // already holds returns 0, and a run that hits the limit can overshoot it by part of a frame.
    const float start = harness.Engine().GetTime().TimeSinceStart();
    while (!done() && harness.Engine().GetTime().TimeSinceStart() - start < limit) {
      harness.Step();
      // The component gets a delta of zero, yet the effects still run out, so their timing rests
      // on the engine's clock and not on this argument.
      comp->Tick(0.0f);
    }
    return harness.Engine().GetTime().TimeSinceStart() - start;
  }

  std::vector<std::function<void(std::shared_ptr<engine::Material>)>> pendingFrozenLoads;
  std::shared_ptr<engine::Material> frozenMat = std::make_shared<engine::Material>("FrozenEffect", "ELUM/Frozen");
  engine::SceneObject* model = nullptr;
  engine::MeshRenderer* body = nullptr;
  engine::MeshRenderer* weapon = nullptr;
  // The particle renderer is held through the mesh renderer type it derives from, so a search for
  // mesh renderers could pick it up too.
  engine::MeshRenderer* particles = nullptr;
  engine::MeshRenderer* fxRenderer = nullptr;
  std::shared_ptr<engine::Material> bodyMat;
  std::shared_ptr<engine::Material> weaponMat;
  EntityEffectComponent* comp = nullptr;
};

TEST_F(EntityEffectTest, ArrangementsFollowTheMasksAndKeepThePoolBalanced) {
  // One step of the sequence: an action, what both body and weapon show after the next tick, and
  // how many copies are then out of the pool.
  struct Row {
    const char* what;
    std::function<void()> act;
    const char* shows;
    int liveCopies;
  };
  // The rows form one chain, and each starts from the state the row before it left, so they can't
  // be reordered. "frozen again" completes no load because the material from "any to frozen" is
  // still cached.
  const std::vector<Row> rows = {
      {"none to tint", [&] { comp->StartHitFlawsColor(1, 0, 0, 2); }, "copy", 2},
      {"tint to tint and twinkle", [&] { comp->StartTwinkleWhite(5, 1, 1, 1, 1, 3); }, "copy", 2},
      {"any to frozen",
       [&] {
         // The frost is laid over the original materials, so both copies go back to the pool and
         // the live count drops from 2 to 0.
         comp->EnableFrozenEffect(true);
         CompleteFrozenLoads(frozenMat);
       },
       "origin+frozen", 0},
      {"frozen to none",
       [&] {
         // The twinkle and the tint are stopped while the frost still covers them. If one were
         // left running, the thaw would hand out copies again and the row would not end at
         // "origin".
         comp->StopTwinkleWhite();
         comp->StopHitFlawsColor();
         comp->EnableFrozenEffect(false);
       },
       "origin", 0},
      {"frozen again", [&] { comp->EnableFrozenEffect(true); }, "origin+frozen", 0},
      {"frozen to tint",
       [&] {
         comp->StartHitFlawsColor(0, 1, 0, 4);
         comp->Tick(0.0f);  // the tint waits under the frost
         EXPECT_EQ(Shows(*body, bodyMat), "origin+frozen");
         comp->EnableFrozenEffect(false);
       },
       "copy", 2},
  };
  // Kept from the previous row and compared by address, never dereferenced. It matters in the
  // second row: adding a twinkle to a tint must go on using the copy that is already shown.
  const engine::Material* copyBefore = nullptr;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.act();
    comp->Tick(0.0f);
    EXPECT_EQ(Shows(*body, bodyMat), row.shows);
    EXPECT_EQ(Shows(*weapon, weaponMat), row.shows);
    EXPECT_EQ(LiveCopies(), row.liveCopies);
    // Equal masks mean that the tick has applied the latest arrangement and nothing is left over
    // for the next one.
    EXPECT_EQ(comp->LastEffectMask(), comp->CurEffectsMask());
    if (std::string(row.what) == "tint to tint and twinkle") {
      EXPECT_EQ(body->SharedMaterial().get(), copyBefore);
    }
    copyBefore = body->SharedMaterial().get();
    EXPECT_EQ(particles->SharedMaterial()->Name(), "SparksMat");
    EXPECT_EQ(fxRenderer->SharedMaterial()->Name(), "AuraMat");
  }
  // The tint restarted after the thaw and writes its colour into the new copies.
  comp->Tick(0.0f);
  // The caller gives three colour components; the fourth is shown as 1.
  EXPECT_EQ(RimColorShown(*body), glm::vec4(0, 1, 0, 1));
  // Four renderers hang under the model, but just the body and the weapon are tracked.
  EXPECT_EQ(comp->GetRendererInfoMap().size(), 2u);

  // Recycling has to undo everything by itself: no tick follows before the checks, so the
  // originals must be back and both copies returned when the call ends.
  comp->OnRecycle();
  EXPECT_EQ(Shows(*body, bodyMat), "origin");
  EXPECT_EQ(Shows(*weapon, weaponMat), "origin");
  EXPECT_EQ(LiveCopies(), 0);
  EXPECT_EQ(comp->CurEffectsMask(), 0u);
  EXPECT_EQ(comp->RimEffect(RimEffectType::HitFlawsColor), nullptr);
}

TEST_F(EntityEffectTest, AnEliteColourSetBeforeAFreezeShowsAgainAfterTheThaw) {
  // The elite colour is written once and never started again: if the thaw gave it no copies it
  // would stay lost for the rest of the monster's life.
  comp->EnableEliteBornColor(0.2f, 0.4f, 0.6f, 3.0f);
  comp->Tick(0.0f);
  // Asserted rather than expected, since the checks after the thaw mean nothing if the colour was
  // never shown to begin with.
  ASSERT_EQ(Shows(*body, bodyMat), "copy");
  ASSERT_EQ(RimColorShown(*body), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  comp->EnableFrozenEffect(true);
  CompleteFrozenLoads(frozenMat);
  comp->Tick(0.0f);
  EXPECT_EQ(Shows(*body, bodyMat), "origin+frozen");
  // The copies that held the colour have left the renderers, so after the thaw it must come from
  // the values the effect itself keeps.
  EXPECT_EQ(LiveCopies(), 0);
  comp->EnableFrozenEffect(false);
  // This single tick has to hand out new copies and also write the elite colour and power into
  // them.
  comp->Tick(0.0f);
  for (engine::MeshRenderer* r : {body, weapon}) {
    EXPECT_EQ(Shows(*r, r == body ? bodyMat : weaponMat), "copy");
    EXPECT_EQ(RimColorShown(*r), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_FLOAT_EQ(RimPowerShown(*r), 3.0f);
  }
  EXPECT_EQ(LiveCopies(), 2);
}

TEST_F(EntityEffectTest, TwinkleDurationIsClampedAndFadesAfterTheHold) {
  struct Case {
    float duration;
    float runs;
  };
  // Durations are held between 0.1 and 10 seconds: 0.05 is raised to 0.1, 20 is cut to 10, and 1
  // passes unchanged.
  for (const Case c : {Case{0.05f, 0.1f}, Case{20.0f, 10.0f}, Case{1.0f, 1.0f}}) {
    SCOPED_TRACE(c.duration);
    comp->StartTwinkleWhite(c.duration, 1, 1, 1, 1, 2);
    // The limit of 30 seconds lies well above the longest clamped run, so an effect that failed to
    // end would show up as a wrong time instead of a hang.
    const float ran = RunUntil([&] { return !comp->HasEffect(EffectType::HitTwinkleWhite); }, 30.0f);
    EXPECT_GE(ran, c.runs - 0.001f);
    EXPECT_LE(ran, c.runs + 0.035f);  // ends on the first frame past its end
    EXPECT_EQ(LiveCopies(), 2);  // the copies stay until the next arrangement
    // The tick that follows the end sees the changed mask, puts the originals back and returns the
    // copies.
    comp->Tick(0.0f);
    EXPECT_EQ(Shows(*body, bodyMat), "origin");
    EXPECT_EQ(LiveCopies(), 0);
  }

  comp->StartTwinkleWhite(1.0f, 1, 1, 1, 1, 2);
  const auto* twinkle = static_cast<const HitTwinkleWhite*>(comp->RimEffect(RimEffectType::TwinkleWhite));
  // No frame has passed since the start call, so this is also the moment the twinkle began.
  const float now = harness.Engine().GetTime().TimeSinceStart();
  EXPECT_FLOAT_EQ(twinkle->TurningTime() - now, 0.66f);
  // In float arithmetic 1.0f minus 0.66f gives 0.33999997 and not 0.34, and the comparison is
  // exact.
  EXPECT_EQ(twinkle->FadeoutDuration(), 0.33999997f);
  // After about 0.6 of the 0.66 seconds of hold the power must still be the full 2.
  RunUntil([] { return false; }, 0.6f);
  EXPECT_FLOAT_EQ(RimPowerShown(*body), 2.0f);
  RunUntil([] { return false; }, 0.2f);  // about halfway through the fade
  // At about 0.8 seconds, 0.14 of the 0.34 seconds of fade have gone. A straight fade from 2 would
  // then stand near 1.2; the wide bounds leave room for frames that overshoot.
  EXPECT_GT(RimPowerShown(*body), 0.5f);
  EXPECT_LT(RimPowerShown(*body), 1.5f);
  EXPECT_EQ(RimColorShown(*body), glm::vec4(1.0f));
}

TEST_F(EntityEffectTest, OnlyTheWinningRimEffectUpdates) {
  comp->StartHitFlawsColor(1, 0, 0, 2);
  // The twinkle starts second with a short run of 0.1 seconds, so the test can watch it win and
  // then give way to the tint.
  comp->StartTwinkleWhite(0.1f, 1, 1, 1, 1, 5);
  comp->Tick(0.0f);
  EXPECT_EQ(RimColorShown(*body), glm::vec4(1.0f));  // the twinkle, not the tint
  // The losing tint has not written its values yet. If it were marked as written, it might skip
  // the write when its turn comes and the twinkle's colour would stay.
  EXPECT_FALSE(static_cast<const HeldRimEffect*>(comp->RimEffect(RimEffectType::HitFlawsColor))->HasRimPropertySetted());
  RunUntil([&] { return !comp->HasEffect(EffectType::HitTwinkleWhite); }, 1.0f);
  // The twinkle has ended, and this tick lets the tint write its own colour and power.
  comp->Tick(0.0f);
  EXPECT_EQ(RimColorShown(*body), glm::vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(RimPowerShown(*body), 2.0f);

  // The tint outranks the elite colour, which waits until the tint is stopped.
  comp->EnableEliteBornColor(0, 0, 1, 7);
  comp->Tick(0.0f);
  EXPECT_EQ(RimColorShown(*body), glm::vec4(1, 0, 0, 1));
  comp->StopHitFlawsColor();
  comp->Tick(0.0f);
  comp->Tick(0.0f);
  EXPECT_EQ(RimColorShown(*body), glm::vec4(0, 0, 1, 1));
  EXPECT_FLOAT_EQ(RimPowerShown(*body), 7.0f);
}

TEST_F(EntityEffectTest, NothingStartsDuringADissolveAndItEndsAfterTheStay) {
  // The first dissolve is red and lasts half a second. The four starts and the second dissolve,
  // green and nine seconds long, must all be refused while it runs.
  comp->DissoveToDeath(255, 0, 0, 255, 0.5f);
  comp->StartTwinkleWhite(1, 1, 1, 1, 1, 1);
  comp->StartHitFlawsColor(1, 1, 1, 1);
  comp->EnableEliteBornColor(1, 1, 1, 1);
  comp->EnableFrozenEffect(true);
  comp->DissoveToDeath(0, 255, 0, 255, 9.0f);
  EXPECT_EQ(comp->CurEffectsMask(), MaskOf(EffectType::DissolveDeath));
  // The frost is turned down before it even asks for its material.
  EXPECT_TRUE(pendingFrozenLoads.empty());
  comp->Tick(0.0f);
  const engine::Material& shown = *body->SharedMaterial();
  EXPECT_EQ(shown.RenderQueue(), DissoveDeath::kDeathRenderQueue);
  // The colour arrives as bytes and is stored as fractions, so 255 becomes 1. Red here also shows
  // that the green dissolve did not replace it.
  EXPECT_EQ(shown.GetVector("_DeathColor"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(shown.GetFloat("_DeathDuration"), 0.5f);
  EXPECT_EQ(bodyMat->RenderQueue(), 2000);  // the shared material is untouched
  // Had the nine-second dissolve been accepted, this run would stop at its limit of 5 seconds and
  // miss the expected half second.
  const float ran = RunUntil([&] { return !comp->HasEffect(EffectType::DissolveDeath); }, 5.0f);
  EXPECT_NEAR(ran, 0.5f, 0.04f);
  comp->StartHitFlawsColor(1, 1, 1, 1);
  EXPECT_TRUE(comp->HasEffect(EffectType::HitFlawsColor));
}

TEST_F(EntityEffectTest, FrozenWaitsForItsMaterialAndStopsAnimation) {
  // The animation is added after Init has run, so the component can't rely on having found it
  // there.
  auto& anim = model->AddComponent<engine::Animation>();
  comp->StartTwinkleWhite(5, 1, 1, 1, 1, 1);
  comp->Tick(0.0f);
  comp->EnableFrozenEffect(true);
  // Animation stops with the call itself, before the material has arrived and before the frost
  // counts as an effect.
  EXPECT_FALSE(anim.Enabled());
  comp->Tick(0.0f);
  EXPECT_FALSE(comp->HasEffect(EffectType::Frozen));  // still loading
  EXPECT_EQ(Shows(*body, bodyMat), "copy");

  // A load that brings no material leaves the frost off and the materials alone.
  CompleteFrozenLoads(nullptr);
  comp->Tick(0.0f);
  EXPECT_FALSE(comp->HasEffect(EffectType::Frozen));
  EXPECT_EQ(Shows(*body, bodyMat), "copy");
  const std::vector<std::string> lines = log.Take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Frozen: failed to load Assets/Outputs/Others/FrozenEffect.mat"),
            lines.end());

  // Switching the frost off restarts the animation even though the frost never became visible.
  comp->EnableFrozenEffect(false);
  EXPECT_TRUE(anim.Enabled());
  // A failed load must not be remembered. This call has to queue a fresh one, or there would be no
  // callback to hand the material to.
  comp->EnableFrozenEffect(true);
  CompleteFrozenLoads(frozenMat);
  comp->Tick(0.0f);
  EXPECT_EQ(Shows(*body, bodyMat), "origin+frozen");
  // Loaded once for the process: the next frost needs no load.
  engine::SceneObject& other = harness.CreateObject("Other");
  auto& r = other.AddComponent<engine::MeshRenderer>();
  r.SetSharedMaterial(RimMaterial("OtherMat"));
  auto& otherComp = other.AddComponent<EntityEffectComponent>();
  otherComp.Init();
  otherComp.EnableFrozenEffect(true);
  EXPECT_TRUE(pendingFrozenLoads.empty());
  // With the material cached, the frost is an active effect as soon as the call returns, without a
  // load or a tick.
  EXPECT_TRUE(otherComp.HasEffect(EffectType::Frozen));
}

TEST_F(EntityEffectTest, ReportedMaterialSwapsBecomeTheNewOrigin) {
  comp->StartHitFlawsColor(1, 0, 0, 1);
  comp->Tick(0.0f);
  log.Take();
  // A swap reported while the renderer still shows its copy.
  comp->OnMaterialChanged(body);
  const std::vector<std::string> lines = log.Take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Logic Error: Material BodyMat is in use when call RecycleMaterial"),
            lines.end());
  // The body's copy has gone back and the weapon's is still out, so one of the two remains.
  EXPECT_EQ(LiveCopies(), 1);
  // Clearing the last mask makes it differ from the current one, so the next tick arranges the
  // materials again although no effect has changed.
  EXPECT_EQ(comp->LastEffectMask(), 0u);

  auto fashion = RimMaterial("FashionMat");
  // Here the new material is set before the report, so the weapon no longer shows its copy when
  // the component takes it back.
  weapon->SetSharedMaterial(fashion);
  comp->OnMaterialChanged(weapon);
  EXPECT_EQ(LiveCopies(), 0);
  comp->Tick(0.0f);
  EXPECT_EQ(Shows(*body, bodyMat), "copy");
  EXPECT_EQ(Shows(*weapon, fashion), "copy");
  comp->OnRecycle();
  // Getting the fashion material back, and not the one seen at Init, shows that the report
  // replaced the stored origin.
  EXPECT_EQ(Shows(*weapon, fashion), "origin");
  EXPECT_EQ(LiveCopies(), 0);
}

TEST_F(EntityEffectTest, ModelChangesRebindTheRenderers) {
  comp->StartHitFlawsColor(1, 0, 0, 1);
  comp->Tick(0.0f);
  // The weapon is destroyed while it shows a copy. That copy must still return to the pool, or the
  // live count below would stay at 1.
  engine::Object::DestroyImmediate(&weapon->GetSceneObject());
  engine::MeshRenderer* cloak = AddRenderer("Cloak", RimMaterial("CloakMat"));
  auto cloakMat = cloak->SharedMaterial();
  comp->OnModelChanged();
  EXPECT_EQ(Shows(*body, bodyMat), "origin");
  EXPECT_EQ(LiveCopies(), 0);
  comp->Tick(0.0f);
  // The map holds the body and the cloak; the destroyed weapon's entry must not linger.
  EXPECT_EQ(comp->GetRendererInfoMap().size(), 2u);
  EXPECT_EQ(Shows(*cloak, cloakMat), "copy");
  EXPECT_EQ(LiveCopies(), 2);
}

// ---- GameUtil rows ----

class EntityEffectRowsTest : public EntityEffectTest {
 protected:
  void SetUp() override {
    EntityEffectTest::SetUp();
    Expose("GameUtil", GameUtilAppearance::Rows());
    // Unlike the monster, this model starts without an effect component, so a test can see whether
    // a script call adds one.
    fresh = &harness.CreateObject("Fresh");
    AddRendererTo(*fresh, "FreshBody");
    engine::SceneObject& pointer = harness.CreateObject("ForwardPointer", &fresh->GetTransform());
    (void)pointer;
    // In the scripts "model" is the fresh object, while the member of that name is reachable as
    // "monster".
    SetGlobal("model", fresh);
    SetGlobal("monster", model);
  }
  void AddRendererTo(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& o = harness.CreateObject(name, &parent.GetTransform());
    o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(RimMaterial(name + "Mat"));
  }
  bool Logged(const std::string& start) {
    // Taking the lines also empties the log, so a second call finds just what was logged in
    // between.
    for (const std::string& line : log.Take()) {
      if (line.starts_with(start)) return true;
    }
    return false;
  }
  engine::SceneObject* fresh = nullptr;
};

TEST_F(EntityEffectRowsTest, AddObjectEffectAddsRegistersAndDispatches) {
  auto& registry = CLogicObjectMan<EntityEffectComponent>::Instance();
  // Effect 4 adds and registers the component but starts nothing, which leaves the mask at 0.
  Run("GameUtil.AddObjectEffect(model, 4)");
  auto* added = fresh->GetComponent<EntityEffectComponent>();
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(registry.Contains(added));
  EXPECT_EQ(added->GetRendererInfoMap().size(), 1u);
  EXPECT_EQ(added->CurEffectsMask(), 0u);

  // The masks build up from row to row. The twinkle comes first, the tint joins it, 3 ends the
  // twinkle, 8 adds the elite colour and 6 with false ends the tint. The unknown 99 changes
  // nothing, and the dissolve joins the elite colour without removing it.
  const struct {
    const char* chunk;
    std::uint32_t mask;
  } rows[] = {
      {"GameUtil.AddObjectEffect(model, 7, 0.5, 1, 1, 1, 1, 2)", MaskOf(EffectType::HitTwinkleWhite)},
      {"GameUtil.AddObjectEffect(model, 6, true, 1, 0, 0, 2)",
       MaskOf(EffectType::HitTwinkleWhite) | MaskOf(EffectType::HitFlawsColor)},
      {"GameUtil.AddObjectEffect(model, 3)", MaskOf(EffectType::HitFlawsColor)},
      {"GameUtil.AddObjectEffect(model, 8, 0, 0, 1, 3)", MaskOf(EffectType::HitFlawsColor) | MaskOf(EffectType::EliteBornColor)},
      {"GameUtil.AddObjectEffect(model, 6, false)", MaskOf(EffectType::EliteBornColor)},
      {"GameUtil.AddObjectEffect(model, 99)", MaskOf(EffectType::EliteBornColor)},
      {"GameUtil.AddObjectEffect(model, 13, 2, 255, 0, 0, 255)",
       MaskOf(EffectType::EliteBornColor) | MaskOf(EffectType::DissolveDeath)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.chunk);
    Run(row.chunk);
    EXPECT_EQ(added->CurEffectsMask(), row.mask);
  }
  // Ticking through the registry shows that the component added by the script is really driven
  // from there.
  registry.Tick(0.0f);
  EXPECT_EQ(added->LastEffectMask(), added->CurEffectsMask());
  // The two bits set in 0x4100 are the elite colour and the dissolve left by the last row.
  EXPECT_TRUE(Logged("EntityEffect: Fresh shows mask 0x4100"));
}

TEST_F(EntityEffectRowsTest, HidingCoversRenderersAndTheForwardPointer) {
  engine::SceneObject* pointer = harness.Find("ForwardPointer");
  Run("GameUtil.AddObjectEffect(model, 12, true)");
  // Renderers are switched off one by one, while the pointer, which has no renderer, is
  // deactivated as an object.
  for (auto* r : fresh->GetComponentsInChildren<engine::MeshRenderer>(true)) EXPECT_FALSE(r->Enabled());
  EXPECT_FALSE(pointer->ActiveSelf());
  Run("GameUtil.AddObjectEffect(model, 12, false)");
  for (auto* r : fresh->GetComponentsInChildren<engine::MeshRenderer>(true)) EXPECT_TRUE(r->Enabled());
  EXPECT_TRUE(pointer->ActiveSelf());
}

TEST_F(EntityEffectRowsTest, TrailsFollowTheSwitchDownTheWholeModel) {
  engine::SceneObject& hidden = harness.CreateObject("HiddenTrail", &fresh->GetTransform());
  // A trail on an inactive object must be switched too, or it would appear in the wrong state once
  // its object is shown.
  hidden.SetActive(false);
  std::vector<CustomTrailRenderer*> trails = {&harness.CreateObject("Trail", &fresh->GetTransform()).AddComponent<CustomTrailRenderer>(),
                                              &hidden.AddComponent<CustomTrailRenderer>()};
  // The sequence covers both changes, from off to on and back again.
  for (const bool on : {false, true, false}) {
    Run(std::string("GameUtil.AddObjectEffect(model, 14, ") + (on ? "true" : "false") + ")");
    for (CustomTrailRenderer* trail : trails) EXPECT_EQ(trail->Enabled(), on) << trail->GetSceneObject().Name();
  }
}

// A main camera with its post-process chain, which the radial-blur boots drive, and a model with
// a nested child to aim a boot at.
class RadialBlurRowsTest : public EntityEffectRowsTest {
 protected:
  void SetUp() override {
    EntityEffectRowsTest::SetUp();
    GFXConfig::Reset();
    GFXConfig::Instance().Init();
    GFXConfig::Instance().SetPostProcessLevel(2);
    // Cached shaders are dropped before new ones are registered, so none from an earlier test can
    // be found under the same name.
    ShaderManager::Instance().Clear();
    engine::Shader::ClearBuiltins();
    for (const char* name : {"Hidden/PostProcessing/Fog", "Hidden/PostProcessing/DepthOfField", "Hidden/PostProcessing/HSV",
                             "Hidden/PostProcessing/BloomHD", "Hidden/PostProcessing/SpecialVision",
                             "Hidden/PostProcessing/MotionBlur", "Hidden/PostProcessing/SimpleRadialBlur",
                             "Hidden/PostProcessing/BrightnessContrastGamma",
                             "Hidden/PostProcessing/ShadowsMidtonesHighlights"}) {
      engine::Shader::RegisterBuiltin(std::make_shared<engine::Shader>(name, 8, 5000));
    }
    engine::RenderTexture::SetScreenSize(1280, 720);
    engine::SceneObject& cameraObject = harness.CreateObject("Main Camera");
    Main::Main3DCamera = &cameraObject.AddComponent<engine::Camera>();
    chain = &cameraObject.AddComponent<PostProcessChain>();
    Main::MainPostProcessChain = chain;
    engine::SceneObject& arm = harness.CreateObject("Arm", &fresh->GetTransform());
    // Deep sits two levels below the model, so finding it by name takes a search beyond the direct
    // children.
    deep = &harness.CreateObject("Deep", &arm.GetTransform());
  }
  void TearDown() override {
    // These statics point at the camera and chain of this test and are dropped before the base
    // class tears down.
    Main::Reset();
    engine::Shader::ClearBuiltins();
    ShaderManager::Instance().Clear();
    GFXConfig::Reset();
    engine::RenderTexture::ReleaseFreeTemporaries();
    EntityEffectRowsTest::TearDown();
  }
  // A slot on the model whose instance carries the blur hang point.
  CFxOne& AddSlot(bool instanceArrived) {
    CFxOne& slot = fresh->AddComponent<CFxOne>();
    if (instanceArrived) ArriveInstance(slot);
    return slot;
  }
  void ArriveInstance(CFxOne& slot) {
    engine::SceneObject& instance = harness.CreateObject("Fx_Dash", &fresh->GetTransform());
    // The helper remembers the hang point of the latest instance; a second arrival replaces it.
    hangPoint = &harness.CreateObject("HangPoint_Blur", &instance.GetTransform());
    slot.SetFxGameObject(&instance);
  }
  RadialBlurBoot* BootOn(engine::SceneObject* o) const { return o == nullptr ? nullptr : o->GetComponent<RadialBlurBoot>(); }
  int BootsUnderModel() const { return static_cast<int>(fresh->GetComponentsInChildren<RadialBlurBoot>(true).size()); }

  PostProcessChain* chain = nullptr;
  engine::SceneObject* deep = nullptr;
  engine::SceneObject* hangPoint = nullptr;
};

// Fade-in 0 and fade-out 1 hold the full intensity from the first frame, so the values the chain
// shows are exactly the ones the script passed.
TEST_F(RadialBlurRowsTest, BootsStartOnTheNamedTargetWithTheGivenValues) {
  // An empty or nil name aims at the model itself, and the model's own name finds it too. A name
  // that matches nothing starts no boot, rather than falling back to the model.
  const struct {
    const char* chunk;
    const char* target;  // null: no boot anywhere
    float intensity, radius;
  } rows[] = {
      {"GameUtil.AddObjectEffect(model, 16, '', 0, 1, 1, 2.5, 0.3)", "Fresh", 2.5f, 0.3f},
      {"GameUtil.AddObjectEffect(model, 16, nil, 0, 1, 1, 1.5, 0.2)", "Fresh", 1.5f, 0.2f},
      {"GameUtil.AddObjectEffect(model, 16, 'Deep', 0, 1, 1, 3, 0.4)", "Deep", 3.0f, 0.4f},
      {"GameUtil.AddObjectEffect(model, 16, 'Fresh', 0, 1, 1, 0.5, 0.6)", "Fresh", 0.5f, 0.6f},
      {"GameUtil.AddObjectEffect(model, 16, 'Missing', 0, 1, 1, 3, 0.4)", nullptr, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.chunk);
    Run(row.chunk);
    harness.Step(1);
    if (row.target == nullptr) {
      EXPECT_EQ(BootsUnderModel(), 0);
      EXPECT_FALSE(chain->EnableRadialBlur());
      continue;
    }
    RadialBlurBoot* boot = BootOn(harness.Find(row.target));
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(BootsUnderModel(), 1);
    EXPECT_TRUE(boot->IsRunning());
    EXPECT_TRUE(chain->EnableRadialBlur());
    EXPECT_FLOAT_EQ(chain->radial_blur_paramters.x, row.intensity);
    EXPECT_FLOAT_EQ(chain->radial_blur_paramters.y, row.radius);
    boot->StopEffect();
    EXPECT_FALSE(chain->EnableRadialBlur());
    // The boot is removed so that the next row counts from zero; the 'Missing' row would otherwise
    // find a leftover.
    engine::Object::DestroyImmediate(boot);
  }
}

TEST_F(RadialBlurRowsTest, ABootIsRestartedByTheNextCallAndEndsAfterItsDuration) {
  Run("GameUtil.AddObjectEffect(model, 16, 'Deep', 0, 0.5, 1, 2, 0.3)");
  harness.StepSeconds(0.4f);
  Run("GameUtil.AddObjectEffect(model, 16, 'Deep', 0, 0.5, 1, 4, 0.1)");
  EXPECT_EQ(BootsUnderModel(), 1) << "the target's boot is reused";
  EXPECT_EQ(RadialBlurBoot::RunningOn(chain), 1) << "counted once";
  // The time is now about 0.7 seconds. The first call alone would have ended at 0.5, but the
  // second, made at 0.4, runs until 0.9; the next wait passes that point.
  harness.StepSeconds(0.3f);
  ASSERT_TRUE(BootOn(deep)->IsRunning()) << "timed again from the second call";
  EXPECT_FLOAT_EQ(chain->radial_blur_paramters.x, 4.0f);
  EXPECT_FLOAT_EQ(chain->radial_blur_paramters.y, 0.1f);
  harness.StepSeconds(0.3f);
  EXPECT_FALSE(BootOn(deep)->IsRunning());
  EXPECT_FALSE(chain->EnableRadialBlur());
  EXPECT_EQ(RadialBlurBoot::RunningOn(chain), 0);
}

TEST_F(RadialBlurRowsTest, TheSlotsBlurStartsAtOnceOrWhenItsInstanceArrives) {
  CFxOne& playing = AddSlot(true);
  playing.Play(2.0f);
  Run("GameUtil.AddObjectEffect(model, 15, false, 0, 1, 1, 2, 0.3)");
  EXPECT_EQ(playing.RadialBlurBoot, nullptr) << "off asks for nothing";
  EXPECT_EQ(BootsUnderModel(), 0);

  Run("GameUtil.AddObjectEffect(model, 15, true, 0, 1, 1, 2, 0.3)");
  harness.Step(1);
  ASSERT_NE(BootOn(hangPoint), nullptr);
  EXPECT_TRUE(BootOn(hangPoint)->IsRunning());
  EXPECT_FLOAT_EQ(chain->radial_blur_paramters.x, 2.0f);
  EXPECT_FLOAT_EQ(chain->radial_blur_paramters.y, 0.3f);
  ASSERT_NE(playing.RadialBlurBoot, nullptr);
  EXPECT_FALSE(playing.RadialBlurBoot->IsValid()) << "the request is used up";
  playing.Stop();
  // The used slot is removed so that the next call can find the waiting one.
  engine::Object::DestroyImmediate(&playing);

  // Before its instance has arrived the slot keeps the request and plays it with the instance.
  CFxOne& waiting = AddSlot(false);
  Run("GameUtil.AddObjectEffect(model, 15, true, 0.1, 1.5, 0.9, 3, 0.25)");
  ASSERT_NE(waiting.RadialBlurBoot, nullptr);
  const RadialBlurBootInfo& kept = *waiting.RadialBlurBoot;
  // Five different values, so two swapped fields would show.
  EXPECT_EQ(std::vector<float>({kept.FadeIn, kept.Duration, kept.FadeOut, kept.Intensity, kept.Radius}),
            std::vector<float>({0.1f, 1.5f, 0.9f, 3.0f, 0.25f}));
  ArriveInstance(waiting);
  waiting.Play(2.0f);
  EXPECT_TRUE(BootOn(hangPoint)->IsRunning());
  EXPECT_FALSE(waiting.RadialBlurBoot->IsValid());
}

TEST_F(RadialBlurRowsTest, ModelsWithoutASlotAndShortCallsLeaveNothingBehind) {
  Run("GameUtil.AddObjectEffect(model, 15, true, 0, 1, 1, 2, 0.3)");
  EXPECT_EQ(BootsUnderModel(), 0);
  EXPECT_FALSE(chain->EnableRadialBlur());

  CFxOne& slot = AddSlot(false);
  // The first row lacks intensity and radius, the second lacks the radius, and the third has text
  // for the duration. The arguments must be read before anything is stored, or a failed call would
  // leave a request or a boot.
  const struct {
    const char* chunk;
  } rows[] = {
      {"GameUtil.AddObjectEffect(model, 15, true, 0, 1, 1)"},
      {"GameUtil.AddObjectEffect(model, 16, 'Deep', 0, 1, 1, 2)"},
      {"GameUtil.AddObjectEffect(model, 16, '', 0, 'x', 1, 2, 0.3)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.chunk);
    EXPECT_NE(ErrorOf(row.chunk).find("number expected"), std::string::npos);
    EXPECT_EQ(slot.RadialBlurBoot, nullptr);
    EXPECT_EQ(BootsUnderModel(), 0);
  }
}

TEST_F(EntityEffectRowsTest, RefreshCarriesTheHeldEffectsOver) {
  comp->EnableEliteBornColor(0.5f, 0, 0, 3);
  comp->StartHitFlawsColor(0, 0.25f, 0, 4);
  comp->StartTwinkleWhite(1, 1, 1, 1, 1, 1);
  // The first argument receives the effects and the second is their source. The twinkle runs on
  // the source as well but is not carried over.
  Run("GameUtil.RefreshObjectEffect(model, monster)");
  auto* copied = fresh->GetComponent<EntityEffectComponent>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->CurEffectsMask(), MaskOf(EffectType::EliteBornColor) | MaskOf(EffectType::HitFlawsColor));
  EXPECT_EQ(copied->RimEffect(RimEffectType::EliteBornColor)->RimColor, glm::vec4(0.5f, 0, 0, 1));
  EXPECT_EQ(copied->RimEffect(RimEffectType::HitFlawsColor)->RimPower, 4.0f);

  // A source without effects changes nothing; a changed model without one gets none.
  engine::SceneObject& bare = harness.CreateObject("Bare");
  SetGlobal("bare", &bare);
  Run("GameUtil.RefreshObjectEffect(monster, bare)");
  EXPECT_EQ(bare.GetComponent<EntityEffectComponent>(), nullptr);
}

TEST_F(EntityEffectRowsTest, NullModelsAreReported) {
  const struct {
    const char* chunk;
    const char* text;
  } rows[] = {
      {"GameUtil.AddObjectEffect(nil, 7)", "AddObjectEffect: param 1 must be SceneObject"},
      {"GameUtil.RefreshObjectEffect(nil, monster)", "RefreshObjectEffect: param change must be SceneObject"},
      {"GameUtil.RefreshObjectEffect(model, nil)", "RefreshObjectEffect: param original must be SceneObject"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.chunk);
    // Emptied first, so a message from an earlier row can't satisfy this one.
    log.Take();
    Run(row.chunk);
    EXPECT_TRUE(Logged(row.text));
  }
  EXPECT_EQ(fresh->GetComponent<EntityEffectComponent>(), nullptr);
}

}  // namespace
}  // namespace client::test
