// Afterimages of a hero in the middle of a swing.
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/bundles/Material.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "entity/AnimationUnit.h"
#include "entity/CombatStateChangeBehaviour.h"
#include "entity/EntityTypes.h"
#include "core/scene/CEngineHelper.h"
#include "core/scene/CEngineUtil.h"
#include "appearance/AppearanceWrap.h"
#include "appearance/CGhostEffectMan.h"
#include "appearance/EntityEffectComponent.h"
#include "appearance/OutwardComponent.h"
#include "fx/CFxOne.h"
#include "fx/FxComponents.h"
#include "sound/Footsteptouch.h"
#include "sound/WwiseSoundMan.h"
#include "support/FrameHarness.h"

namespace client::test {
namespace {

// Checks how CGhostEffectMan turns a posed hero into afterimages. The first request for a skill
// builds a stripped template and returns a separate copy; released copies wait in a pool for that
// skill and are handed out again before new ones are made. The tests follow a ghost through
// creation, release and reuse, looking at its components, its material and its animation state.
// The manager's state is static, so it is reset around each test.
class GhostEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EntityTypes::Register();
    AppearanceWrap::RegisterTypes();
    RegisterSoundTypes();
    CGhostEffectMan::Reset();
    // Builds a shader from an empty description under whatever name is asked for, so the lookup
    // does not depend on loaded assets.
    CGhostEffectMan::FindShader = [](std::string_view name) {
      std::string error;
      return engine::Shader::FromJson(std::string(name), nlohmann::json::object(), error);
    };
    hero = &harness.CreateObject("Hero");
    // A position away from the origin makes it visible that the ghost is placed where the hero
    // stands.
    hero->GetTransform().SetPosition({3.0f, 0.0f, 4.0f});
    engine::SceneObject& body = harness.CreateObject("Body", &hero->GetTransform());
    body.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::make_shared<engine::Material>("HeroMat", "Standard"));
    // The hang point is nested below the body, so stripping it takes a search through the whole
    // tree.
    harness.CreateObject("HangPoint_Wing", &body.GetTransform());
    hero->AddComponent<engine::CapsuleCollider>();
    auto& player = hero->AddComponent<engine::Animation>();
    player.AddClip("stand_c", 2.0f, engine::WrapMode::Loop);
    player.AddClip("attack_c", 2.0f);
    hero->AddComponent<EntityEffectComponent>();
    hero->AddComponent<Footsteptouch>();
    unit = &hero->AddComponent<AnimationUnit>();
  }
  void TearDown() override {
    CGhostEffectMan::Reset();
    CGhostEffectMan::FindShader = nullptr;
  }

  support::FrameHarness harness;
  engine::SceneObject* hero = nullptr;
  AnimationUnit* unit = nullptr;
};

TEST_F(GhostEffectTest, TheFirstCallMakesAStrippedTemplateAndHandsOutACopy) {
  engine::SceneObject* ghost = CGhostEffectMan::CreateGhostModel(7, hero, 0.2f, 0.4f, 1.0f, 3.0f);
  ASSERT_NE(ghost, nullptr);
  engine::SceneObject* shape = CGhostEffectMan::ShapeTemplate(7);
  ASSERT_NE(shape, nullptr);
  EXPECT_NE(ghost, shape);
  EXPECT_EQ(shape->GetTransform().Parent(), harness.Find("ModeDivide/Caches") ? &harness.Find("ModeDivide/Caches")->GetTransform() : nullptr);
  // The container of the templates stands far off at x = -1000, while the ghost handed out takes
  // the hero's position.
  EXPECT_EQ(harness.Find("ModeDivide")->GetTransform().Position(), glm::vec3(-1000.0f, 0.0f, 0.0f));
  EXPECT_EQ(ghost->GetTransform().Position(), glm::vec3(3.0f, 0.0f, 4.0f));
  // A plain copy carries the parts the ghost is stripped of.
  engine::SceneObject* copy = CEngineUtil::Instantiate(hero);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->GetComponent<EntityEffectComponent>(), nullptr);
  EXPECT_NE(copy->GetComponent<Footsteptouch>(), nullptr);
  // Both are checked, because a part left on the template would come back with later copies.
  for (engine::SceneObject* o : {ghost, shape}) {
    EXPECT_EQ(o->GetComponent<EntityEffectComponent>(), nullptr);
    EXPECT_EQ(o->GetComponent<Footsteptouch>(), nullptr);
    EXPECT_EQ(o->GetComponent<engine::CapsuleCollider>(), nullptr);
    EXPECT_EQ(CEngineHelper::FindChildRecursively(o, "HangPoint_Wing"), nullptr);
  }
  EXPECT_NE(CEngineHelper::FindChildRecursively(hero, "HangPoint_Wing"), nullptr);  // the model keeps its parts

  // One material for the skill: the second colour shows on both ghosts; the hero's own stays.
  engine::SceneObject* second = CGhostEffectMan::CreateGhostModel(7, hero, 1.0f, 0.0f, 0.0f, 5.0f);
  const auto mat = ghost->GetComponentInChildren<engine::MeshRenderer>()->SharedMaterial();
  EXPECT_EQ(second->GetComponentInChildren<engine::MeshRenderer>()->SharedMaterial(), mat);
  EXPECT_EQ(mat->Shader(), CGhostEffectMan::kGhostShader);
  // The first ghost was made with (0.2, 0.4, 1) and power 3. It now reads red and 5 because the
  // second call wrote into the material they share.
  EXPECT_EQ(mat->GetVector("_Color"), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(mat->GetFloat("_MainPower"), 5.0f);
  EXPECT_EQ(hero->GetComponentInChildren<engine::MeshRenderer>()->SharedMaterial()->Name(), "HeroMat");
}

TEST_F(GhostEffectTest, TheTemplateCarriesNoEffectSlotsBlursOrStateComponents) {
  RegisterFxComponentTypes();
  engine::SceneObject& slot = harness.CreateObject("FxSlot", &hero->GetTransform());
  // The slot takes its whole object with it, including the Spark child, whereas the blur on the
  // Weapon is removed as a component and its object stays.
  slot.AddComponent<CFxOne>();
  harness.CreateObject("Spark", &slot.GetTransform());
  engine::SceneObject& rootSlotHolder = harness.CreateObject("Weapon", &hero->GetTransform());
  rootSlotHolder.AddComponent<RadialBlurBoot>();
  hero->AddComponent<OutwardComponent>();
  hero->AddComponent<CombatStateChangeBehaviour>();

  engine::SceneObject* ghost = CGhostEffectMan::CreateGhostModel(5, hero, 1, 1, 1, 1);
  ASSERT_NE(ghost, nullptr);
  engine::SceneObject* shape = CGhostEffectMan::ShapeTemplate(5);
  ASSERT_NE(shape, nullptr);
  // A plain copy keeps them all: the ghost loses them by being stripped.
  engine::SceneObject* copy = CEngineUtil::Instantiate(hero);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->GetComponentInChildren<CFxOne>(true), nullptr);
  EXPECT_NE(copy->GetComponentInChildren<RadialBlurBoot>(true), nullptr);
  EXPECT_NE(copy->GetComponent<OutwardComponent>(), nullptr);
  EXPECT_NE(copy->GetComponent<CombatStateChangeBehaviour>(), nullptr);
  // Inactive children are searched as well, so a part that was merely hidden would still be found.
  for (engine::SceneObject* o : {ghost, shape}) {
    EXPECT_EQ(o->GetComponentInChildren<CFxOne>(true), nullptr);
    EXPECT_EQ(CEngineHelper::FindChildRecursively(o, "FxSlot"), nullptr) << "the slot goes with its object";
    EXPECT_EQ(CEngineHelper::FindChildRecursively(o, "Spark"), nullptr);
    EXPECT_EQ(o->GetComponentInChildren<RadialBlurBoot>(true), nullptr);
    EXPECT_NE(CEngineHelper::FindChildRecursively(o, "Weapon"), nullptr) << "only the blur leaves its object";
    EXPECT_EQ(o->GetComponent<OutwardComponent>(), nullptr);
    EXPECT_EQ(o->GetComponent<CombatStateChangeBehaviour>(), nullptr);
  }
  // The model keeps what its ghost lost.
  EXPECT_NE(hero->GetComponentInChildren<CFxOne>(true), nullptr);
  EXPECT_NE(hero->GetComponent<CombatStateChangeBehaviour>(), nullptr);
}

TEST_F(GhostEffectTest, TheEleventhReleaseIsDestroyed) {
  // Handles read as null once their object is destroyed, where plain pointers would dangle.
  std::vector<engine::Handle<engine::SceneObject>> ghosts;
  // All eleven are requested before one is released, so the pool can't supply any of them and they
  // are separate objects.
  for (int i = 0; i < 11; ++i) ghosts.emplace_back(CGhostEffectMan::CreateGhostModel(3, hero, 1, 1, 1, 1));
  // The pool keeps ten per skill. The first ten releases fill it, and the eleventh ghost is
  // destroyed.
  for (auto& g : ghosts) CGhostEffectMan::ReleaseGhostModel(3, g.Get());
  // The step gives the destruction time to take effect before the handles are read.
  harness.Step();
  EXPECT_EQ(CGhostEffectMan::WaitingCount(3), 10);
  EXPECT_EQ(ghosts.back().Get(), nullptr);
  EXPECT_NE(ghosts.front().Get(), nullptr);
  // Released ghosts come back before new copies are made.
  EXPECT_EQ(CGhostEffectMan::CreateGhostModel(3, hero, 1, 1, 1, 1), ghosts[9].Get());
  // Unknown skills and empty ghosts change nothing.
  CGhostEffectMan::ReleaseGhostModel(4, ghosts.front().Get());
  CGhostEffectMan::ReleaseGhostModel(3, nullptr);
  // Ten were waiting and one was handed out again, which leaves nine. The two releases in between
  // must not change that.
  EXPECT_EQ(CGhostEffectMan::WaitingCount(3), 9);
  EXPECT_EQ(CGhostEffectMan::CreateGhostModel(3, nullptr, 1, 1, 1, 1), nullptr);
}

TEST_F(GhostEffectTest, AGhostHoldsTheModelsPose) {
  unit->PlayAnimation("attack_c", 0.0f, false, 0.0f, false, 1.0f);
  harness.StepSeconds(0.5f);
  // Read about half a second into a clip of two seconds, so the pose is neither the start nor the
  // end.
  const float at = hero->GetComponent<engine::Animation>()->GetState("attack_c")->time;
  // Copies do not carry the clips the model loaded, so the pooled ghost is given them before it
  // comes back.
  engine::SceneObject* first = CGhostEffectMan::CreateGhostModel(9, hero, 1, 1, 1, 1);
  first->GetComponent<engine::Animation>()->AddClip("attack_c", 2.0f);
  CGhostEffectMan::ReleaseGhostModel(9, first);
  engine::SceneObject* ghost = CGhostEffectMan::CreateGhostModel(9, hero, 1, 1, 1, 1);
  // The clip was added to this one ghost by hand, so the checks below depend on getting the same
  // object back.
  ASSERT_EQ(ghost, first);
  const engine::AnimationState* held = ghost->GetComponent<engine::Animation>()->GetState("attack_c");
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(held->enabled);
  EXPECT_FLOAT_EQ(held->time, at);
  // A speed of zero freezes the copied moment: the state is enabled to show the pose but does not
  // advance.
  EXPECT_EQ(held->speed, 0.0f);

  // Without an animation unit the ghost keeps the template's rest pose.
  engine::Object::DestroyImmediate(unit);
  CGhostEffectMan::ReleaseGhostModel(9, ghost);
  // Speed 1 and a disabled player serve as marks. Posing the ghost again would set the speed back
  // to 0, so finding both marks untouched shows that the pose step was skipped.
  ghost->GetComponent<engine::Animation>()->GetState("attack_c")->speed = 1.0f;
  ghost->GetComponent<engine::Animation>()->SetEnabled(false);
  engine::SceneObject* rest = CGhostEffectMan::CreateGhostModel(9, hero, 1, 1, 1, 1);
  ASSERT_EQ(rest, ghost);
  EXPECT_EQ(rest->GetComponent<engine::Animation>()->GetState("attack_c")->speed, 1.0f);
  EXPECT_FALSE(rest->GetComponent<engine::Animation>()->Enabled());
}

}  // namespace
}  // namespace client::test
