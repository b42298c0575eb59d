// The outward look of a hero model: hair and skin colours on the part renderers, dress flake
// colours through the material effects' renderer records, the face and hair parts and the
// effects under the dress shown or hidden, the registry, and their GameUtil rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "../../scripting/gameutil/ModuleFixture.h"
#include "assets/MaterialPool.h"
#include "engine/Object.h"
#include "entity/SMRInfos.h"
#include "entity/appearance/EntityEffectComponent.h"
#include "entity/appearance/GameUtilAppearance.h"
#include "entity/appearance/OutwardComponent.h"

namespace client::test {
namespace {

using Part = OutwardComponent::OutwardPart;

// Every call makes a fresh material, so a write to one part cannot show on another.
// ExpectAuthoredUntouched compares against these same zeros and 0.5 values, so change both
// together.
std::shared_ptr<engine::Material> PartMaterial(const std::string& name) {
  auto mat = std::make_shared<engine::Material>(name, "ELUM/Character/Standard");
  mat->SetVector("_RimColor", glm::vec4(0.0f));
  mat->SetFloat("_RimPower", 0.0f);
  mat->SetVector("_HairColorCustom", glm::vec4(0.0f));
  mat->SetVector("_SkinColor", glm::vec4(0.0f));
  mat->SetVector("_FlakeColor1", glm::vec4(0.5f));
  mat->SetVector("_FlakeColor2", glm::vec4(0.5f));
  return mat;
}

// Gives each test a hero with three child renderers, each on its own recorded material. It has no
// SMRInfos and no EntityEffectComponent, so a test that needs one adds it itself.
class OutwardTest : public ModuleTest {
 protected:
  void SetUp() override {
    // A data path ending in entity is turned to the sibling gameutil folder before the base SetUp
    // is called: /x/entity becomes /x/entity/../scripting/gameutil. The new value no longer ends
    // in entity, so a later SetUp in the same process leaves it alone.
    if (const char* data = std::getenv("CLIENT_TEST_DATA"); data != nullptr && std::string(data).ends_with("entity")) {
      ::setenv("CLIENT_TEST_DATA", (std::string(data) + "/../scripting/gameutil").c_str(), 1);
    }
    ModuleTest::SetUp();
    // The pool is one instance for the whole process and LiveCopies works from its totals, so
    // copies still out from an earlier test would shift the exact counts expected here.
    MaterialPool::ClearInstance();
    model = &harness.CreateObject("Hero");
    body = AddPart("body");
    face = AddPart("face");
    hair = AddPart("hair");
    outward = &model->AddComponent<OutwardComponent>();
  }
  engine::MeshRenderer* AddPart(const std::string& name, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = harness.CreateObject(name, &(parent != nullptr ? parent : model)->GetTransform());
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetSharedMaterial(PartMaterial(name + "Mat"));
    authored[&r] = r.SharedMaterial();
    return &r;
  }
  // Copies in use are those made, less those destroyed, less those waiting in the pool: 5 made, 1
  // destroyed and 1 waiting leave 3.
  static int LiveCopies() {
    const MaterialPool& pool = MaterialPool::Instance();
    return pool.TotalInstancesCreated() - pool.TotalInstancesDestroyed() - pool.WaitingCount();
  }
  // A missing property reads as -1 in all four channels, a value no test expects, so the check
  // fails with a readable difference where dereferencing an empty optional would be undefined.
  static glm::vec4 Shown(const engine::MeshRenderer& r, const char* property) {
    return r.SharedMaterial()->GetVector(property).value_or(glm::vec4(-1.0f));
  }
  // Compares pointers, so a copy with equal colours still counts as a copy. Pass only renderers
  // made by AddPart: the lookup adds a null entry for any other, and ExpectAuthoredUntouched
  // dereferences every entry.
  bool ShowsAuthored(const engine::MeshRenderer& r) { return r.SharedMaterial() == authored[&r]; }
  // The authored materials stay as they were made, whatever the colours do.
  void ExpectAuthoredUntouched() {
    for (const auto& [renderer, mat] : authored) {
      EXPECT_EQ(mat->GetVector("_HairColorCustom"), glm::vec4(0.0f));
      EXPECT_EQ(mat->GetVector("_SkinColor"), glm::vec4(0.0f));
      EXPECT_EQ(mat->GetVector("_FlakeColor1"), glm::vec4(0.5f));
      EXPECT_EQ(mat->GetVector("_FlakeColor2"), glm::vec4(0.5f));
    }
  }
  bool Logged(const std::string& start) {
    for (const std::string& line : log.Take()) {
      if (line.find(start) != std::string::npos) return true;
    }
    return false;
  }

  engine::SceneObject* model = nullptr;
  engine::MeshRenderer *body = nullptr, *face = nullptr, *hair = nullptr;
  OutwardComponent* outward = nullptr;
  // Holding the materials here keeps them alive while a renderer shows something else, so no copy
  // can be allocated at an authored address and pass for the original.
  std::map<const engine::MeshRenderer*, std::shared_ptr<engine::Material>> authored;
};

TEST_F(OutwardTest, HairAndSkinColoursShowOnCopiesThatAreReused) {
  const glm::vec4 brown{0.4f, 0.2f, 0.1f, 1.0f};
  const glm::vec4 pale{0.9f, 0.8f, 0.7f, 1.0f};
  outward->ChangeHairColor(brown);
  EXPECT_EQ(Shown(*hair, "_HairColorCustom"), brown);
  EXPECT_TRUE(ShowsAuthored(*body));
  EXPECT_EQ(LiveCopies(), 1);

  outward->ChangeSkinColor(pale);
  EXPECT_EQ(Shown(*body, "_SkinColor"), pale);
  EXPECT_EQ(Shown(*face, "_SkinColor"), pale);
  EXPECT_EQ(Shown(*hair, "_SkinColor"), glm::vec4(0.0f)) << "skin is not hair";
  // One hair copy plus one each for body and face.
  EXPECT_EQ(LiveCopies(), 3);

  // Changing again replaces each renderer's copy and gives the old one back.
  for (int i = 0; i < 4; ++i) {
    // The last pass, i = 3, leaves 0.3 in all four channels, which is the value looked for below.
    outward->ChangeHairColor(glm::vec4(0.1f * static_cast<float>(i)));
    outward->ChangeSkinColor(pale);
  }
  // Each pass replaces one hair copy and two skin copies, 12 over the four passes; if the old ones
  // were kept, 15 would be out.
  EXPECT_EQ(LiveCopies(), 3);
  EXPECT_EQ(Shown(*hair, "_HairColorCustom"), glm::vec4(0.3f));
  EXPECT_EQ(Shown(*hair, "_SkinColor"), glm::vec4(0.0f));
  EXPECT_EQ(outward->OwnedCopyOf(*hair), hair->SharedMaterial().get());
  EXPECT_TRUE(outward->HairColorInfo().IsValid);
  EXPECT_EQ(outward->SkinColorInfo().Color, pale);
  ExpectAuthoredUntouched();
}

TEST_F(OutwardTest, TheModelsSMRInfosNameThePartsHandAndLegIncluded) {
  engine::SceneObject& arms = harness.CreateObject("arms", &model->GetTransform());
  engine::MeshRenderer* hand = AddPart("gloves", &arms);
  engine::MeshRenderer* leg = AddPart("boots", &arms);
  engine::MeshRenderer* robe = AddPart("robe", &arms);
  // The record is added after OutwardComponent, and the skin change still follows it, so the parts
  // must not be fixed at the moment the component is added.
  SMRInfos& infos = model->AddComponent<SMRInfos>();
  infos.BodyMeshRenderers = robe;
  infos.HandMeshRenderers = hand;
  infos.LegMeshRenderers = leg;
  // No face in the record: the child named "face" is not looked up then.
  const glm::vec4 tan{0.7f, 0.5f, 0.3f, 1.0f};
  outward->ChangeSkinColor(tan);
  for (engine::MeshRenderer* r : {robe, hand, leg}) EXPECT_EQ(Shown(*r, "_SkinColor"), tan) << r->GetSceneObject().Name();
  EXPECT_TRUE(ShowsAuthored(*body));
  EXPECT_TRUE(ShowsAuthored(*face));
  EXPECT_EQ(outward->GetSkinnedMeshRenderer(Part::Face), nullptr);
  EXPECT_EQ(outward->GetSkinnedMeshRenderer(Part::MaxCount), nullptr);
}

TEST_F(OutwardTest, ASkinChangeDuringAMaterialEffectBecomesTheMaterialTheEffectRestores) {
  EntityEffectComponent& effects = model->AddComponent<EntityEffectComponent>();
  effects.Init();
  effects.EnableEliteBornColor(0.0f, 0.0f, 1.0f, 3.0f);
  // A tick of zero seconds is enough for the effect's copy to be on the body. Without an effect
  // running, the skin change below would prove nothing, hence the assertion.
  effects.Tick(0.0f);
  ASSERT_FALSE(ShowsAuthored(*body));
  const glm::vec4 pale{0.9f, 0.8f, 0.7f, 1.0f};
  outward->ChangeSkinColor(pale);
  effects.Tick(0.0f);
  EXPECT_EQ(Shown(*body, "_SkinColor"), pale) << "the effect's new copy is made from the skin copy";
  EXPECT_EQ(Shown(*body, "_RimColor"), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)) << "and the rim shows again";
  EXPECT_FALSE(Logged("is in use when call RecycleMaterial"));

  outward->ChangeSkinColor(pale);  // once more while the effect runs: the first skin copy is freed
  effects.Tick(0.0f);
  effects.OnRecycle();
  EXPECT_EQ(body->SharedMaterial().get(), outward->OwnedCopyOf(*body)) << "the effect ends on the skin copy";
  EXPECT_EQ(Shown(*body, "_SkinColor"), pale);
  // What is still out: the skin copies of body and face.
  EXPECT_EQ(LiveCopies(), 2);
  ExpectAuthoredUntouched();
}

// Setting channel 1 or 2 writes only that flake colour, and setting channel 3 writes nothing. A
// reset writes white to both flakes, shown here for channels 1 and 3.
TEST_F(OutwardTest, DressColourChannels) {
  const glm::vec4 red{1.0f, 0.0f, 0.0f, 1.0f};
  const glm::vec4 half{0.5f};
  const glm::vec4 white{1.0f};
  const struct {
    int channel;
    bool set;
    glm::vec4 flake1, flake2;
  } cases[] = {
      {1, true, red, half},
      {2, true, half, red},
      {3, true, half, half},
      {3, false, white, white},
      {1, false, white, white},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.channel) + (c.set ? " set" : " reset"));
    // Each case starts from the authored material and new components. Otherwise red from the first
    // case would still be on flake 1 in the second, where 0.5 is expected.
    body->SetSharedMaterial(authored[body]);
    engine::Object::DestroyImmediate(outward);
    if (auto* effects = model->GetComponent<EntityEffectComponent>()) engine::Object::DestroyImmediate(effects);
    outward = &model->AddComponent<OutwardComponent>();
    outward->ChangeDressColor("body", c.channel, red, c.set);
    EXPECT_EQ(Shown(*body, "_FlakeColor1"), c.flake1);
    EXPECT_EQ(Shown(*body, "_FlakeColor2"), c.flake2);
    // True only for setting channel 3; its reset writes white and so does need a copy.
    EXPECT_EQ(ShowsAuthored(*body), c.channel == 3 && c.set) << "a copy only when something is written";
    EXPECT_TRUE(ShowsAuthored(*face)) << "only the named renderer";
  }
  ExpectAuthoredUntouched();
}

TEST_F(OutwardTest, DressColourDuringAnEffectShowsAtOnceAndStaysAfterIt) {
  const glm::vec4 gold{1.0f, 0.8f, 0.0f, 1.0f};
  outward->ChangeDressColor("", 1, gold, true);
  EXPECT_EQ(model->GetComponent<EntityEffectComponent>(), nullptr) << "an empty name does nothing";

  EntityEffectComponent& effects = model->AddComponent<EntityEffectComponent>();
  effects.Init();
  effects.EnableEliteBornColor(0.0f, 0.0f, 1.0f, 3.0f);
  effects.Tick(0.0f);
  outward->ChangeDressColor("body", 1, gold, true);
  // Read without a tick in between, unlike the skin change during an effect, which is checked
  // after one.
  EXPECT_EQ(Shown(*body, "_FlakeColor1"), gold);
  outward->ChangeDressColor("body", 2, gold, true);
  effects.OnRecycle();
  // Flake 1 still being gold shows that writing the second channel kept the first; starting again
  // from the authored material would bring back 0.5.
  EXPECT_EQ(Shown(*body, "_FlakeColor1"), gold);
  EXPECT_EQ(Shown(*body, "_FlakeColor2"), gold);
  EXPECT_EQ(LiveCopies(), 1) << "one copy of the body's own, reused for the second channel";
  ExpectAuthoredUntouched();
}

TEST_F(OutwardTest, FaceAndHairPartsAndTheEffectsUnderTheDress) {
  outward->EnableOutwardPart(Part::Hair, false);
  EXPECT_FALSE(hair->GetSceneObject().ActiveSelf());
  outward->EnableOutwardPart(Part::Face, false);
  outward->EnableOutwardPart(Part::Face, true);
  EXPECT_TRUE(face->GetSceneObject().ActiveSelf());
  log.Take();
  outward->EnableOutwardPart(Part::Body, false);
  EXPECT_TRUE(body->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(Logged("EnableOutwarPart only work on part face or hair"));

  engine::SceneObject& glow = harness.CreateObject("glow", &model->GetTransform());
  outward->RootSfxList().emplace_back(&glow);
  outward->EnableRootSfx(false);
  EXPECT_TRUE(outward->IsHidRootSfx());
  EXPECT_FALSE(glow.ActiveSelf());
  outward->EnableRootSfx(true);
  EXPECT_TRUE(glow.ActiveSelf());
}

TEST_F(OutwardTest, TheRegistryHoldsEachComponentOnceUntilRecycledOrDestroyed) {
  OutwardComponent::RegisterToMan(outward);
  OutwardComponent::RegisterToMan(outward);
  EXPECT_EQ(std::count(OutwardComponent::GetAll().begin(), OutwardComponent::GetAll().end(), outward), 1);
  outward->ChangeHairColor(glm::vec4(0.2f));
  outward->OnRecycle();
  EXPECT_TRUE(OutwardComponent::GetAll().empty());
  EXPECT_EQ(Shown(*hair, "_HairColorCustom"), glm::vec4(0.2f)) << "colours stay with the recycled model";
  OutwardComponent::RegisterToMan(outward);
  // The registry holds plain pointers, so a destroyed component that stayed listed would leave a
  // dangling one for whoever walks GetAll.
  engine::Object::DestroyImmediate(outward);
  EXPECT_TRUE(OutwardComponent::GetAll().empty());
}

// ---- GameUtil rows ----

class OutwardRowsTest : public OutwardTest {
 protected:
  // The rows are tried on a model with no OutwardComponent, since whether they add one is part of
  // what is tested.
  void SetUp() override {
    OutwardTest::SetUp();
    Expose("GameUtil", GameUtilAppearance::Rows());
    engine::Object::DestroyImmediate(outward);
    outward = nullptr;
    SetGlobal("model", model);
  }
};

TEST_F(OutwardRowsTest, ColourRowsAddAndRegisterTheComponent) {
  Run("GameUtil.ChangeHairColor(model, 255, 51, 0)");
  OutwardComponent* added = model->GetComponent<OutwardComponent>();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(OutwardComponent::GetAll(), std::vector<OutwardComponent*>{added});
  // Scripts pass channels from 0 to 255 and no alpha: 51 / 255 = 0.2, and alpha becomes 1.
  EXPECT_EQ(Shown(*hair, "_HairColorCustom"), glm::vec4(1.0f, 0.2f, 0.0f, 1.0f));
  Run("GameUtil.ChangeSkinColor(model, 0, 255, 51)");
  EXPECT_EQ(Shown(*face, "_SkinColor"), glm::vec4(0.0f, 1.0f, 0.2f, 1.0f));
  EXPECT_EQ(model->GetComponents<OutwardComponent>().size(), 1u);
  added->OnRecycle();
}

// Leaving the argument out, or passing 'no' or 0, sets the colour; false resets it. Each row
// expects a colour different from the one before, so a call that did nothing would fail.
TEST_F(OutwardRowsTest, TheDressColoursFifthArgumentOnlyResetsAsABoolean) {
  const struct {
    const char* chunk;
    glm::vec4 flake1;
  } rows[] = {
      {"GameUtil.ChangeDressColor(model, 'body', 1, Color.New(1, 0, 0, 1))", {1.0f, 0.0f, 0.0f, 1.0f}},
      {"GameUtil.ChangeDressColor(model, 'body', 1, Color.New(0, 1, 0, 1), 'no')", {0.0f, 1.0f, 0.0f, 1.0f}},
      {"GameUtil.ChangeDressColor(model, 'body', 1, Color.New(0, 0, 1, 1), 0)", {0.0f, 0.0f, 1.0f, 1.0f}},
      {"GameUtil.ChangeDressColor(model, 'body', 1, Color.New(0, 0, 1, 1), false)", {1.0f, 1.0f, 1.0f, 1.0f}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.chunk);
    Run(row.chunk);
    EXPECT_EQ(Shown(*body, "_FlakeColor1"), row.flake1);
  }
  EXPECT_TRUE(OutwardComponent::GetAll().empty()) << "the dress colour does not register";
}

TEST_F(OutwardRowsTest, MissingModelsAndComponentsAreLoggedWithTheirTexts) {
  const struct {
    const char* chunk;
    const char* text;
  } rows[] = {
      {"GameUtil.ChangeHairColor(nil, 1, 2, 3)", "ChangeHairColor: param 1 must be SceneObject"},
      {"GameUtil.ChangeSkinColor(nil, 1, 2, 3)", "ChangeSkinColor: param 1 must be SceneObject"},
      {"GameUtil.ChangeDressColor(nil, 'body', 1, Color.New(1, 1, 1, 1))",
       "GameUtil :: ChangeNormalDressColor -> the SceneObject is null."},
      {"GameUtil.EnableDressUnderSfx(nil, true)", "EnableDressUnderSfx: param 1 SceneObject got null"},
      {"GameUtil.EnableDressUnderSfx(model, true)", "EnableDressUnderSfx: param 1 SceneObject got no OutwardManager"},
      {"GameUtil.EnableOutwardPart(nil, 2, false)", "EnableOutwardPart: param 1 SceneObject got null"},
      {"GameUtil.EnableOutwardPart(model, 2, false)", "EnableOutwardPart: param 1 SceneObject got no OutwardManager"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.chunk);
    log.Take();
    Run(row.chunk);
    EXPECT_TRUE(Logged(row.text));
  }
  EXPECT_EQ(model->GetComponent<OutwardComponent>(), nullptr) << "the switches add no component";
  EXPECT_TRUE(hair->GetSceneObject().ActiveSelf());

  // The colour row comes first because it is what adds the component that the two switches need.
  // Part 2 is the hair, as the check below shows.
  Run("GameUtil.ChangeHairColor(model, 0, 0, 0)\n"
      "GameUtil.EnableOutwardPart(model, 2, false)\n"
      "GameUtil.EnableDressUnderSfx(model, false)");
  EXPECT_FALSE(hair->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(model->GetComponent<OutwardComponent>()->IsHidRootSfx());
  model->GetComponent<OutwardComponent>()->OnRecycle();
}

}  // namespace
}  // namespace client::test
