// The outward look of a hero model: hair and skin colours on the part renderers, dress flake
// colours through the material effects' renderer records, the face and hair parts and the
// effects under the dress shown or hidden, the registry, and their GameUtil rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../scripting/gameutil/ModuleFixture.h"
#include "assets/MaterialPool.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/render/LightmapSettings.h"
#include "engine/Object.h"
#include "entity/SMRInfos.h"
#include "appearance/EntityEffectComponent.h"
#include "appearance/GameUtilAppearance.h"
#include "appearance/OutwardComponent.h"
#include "fx/post/GFXConfig.h"

namespace client::test {
namespace {

using Part = OutwardComponent::OutwardPart;

// Tests how OutwardComponent changes a model's look, first directly from C++ and then through the
// GameUtil functions scripts call. Colours are checked through pooled material copies: the
// authored materials must stay untouched, and the number of copies in use must not grow. Asset
// changes go through a fake loader that queues each request, so a test decides when, in which
// order and with what content a load finishes. The derived fixtures build on this: one adds the
// loader and default looks, others expose the script functions. The last test reads asset records
// without any model.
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

// A model with three part renderers named body, face and hair and an OutwardComponent. No SMRInfos
// is added here, so the parts are found by their child names unless a test supplies that record.
class OutwardTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    // The pool is shared by the whole process, and LiveCopies works from its running totals.
    // Without this, copies left by an earlier test would shift the counts.
    MaterialPool::ClearInstance();
    model = &harness.CreateObject("Hero");
    body = AddPart("body");
    face = AddPart("face");
    hair = AddPart("hair");
    outward = &model->AddComponent<OutwardComponent>();
  }
  // A null parent means the model itself. The material is recorded right after it is set, so
  // ShowsAuthored and ExpectAuthoredUntouched cover each renderer added here, including those a
  // test adds later.
  engine::MeshRenderer* AddPart(const std::string& name, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = harness.CreateObject(name, &(parent != nullptr ? parent : model)->GetTransform());
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetSharedMaterial(PartMaterial(name + "Mat"));
    authored[&r] = r.SharedMaterial();
    return &r;
  }
  // Copies in use are those created, minus those destroyed, minus those waiting in the pool. With
  // 5 created, none destroyed and 2 waiting, 3 are still on renderers or otherwise held. A copy
  // that is replaced but never given back shows up as a count that keeps rising.
  static int LiveCopies() {
    const MaterialPool& pool = MaterialPool::Instance();
    return pool.TotalInstancesCreated() - pool.TotalInstancesDestroyed() - pool.WaitingCount();
  }
  // A property the material lacks reads as -1 in all four channels. No expected colour in these
  // tests is negative, so a missing property fails the comparison instead of passing as black.
  static glm::vec4 Shown(const engine::MeshRenderer& r, const char* property) {
    return r.SharedMaterial()->GetVector(property).value_or(glm::vec4(-1.0f));
  }
  // Compares the material pointer, not its values, so a copy with identical colours still counts
  // as changed. Use it for renderers made by AddPart; an unknown one has no entry and compares
  // against null.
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
  // Taking the lines empties the log, so a second query sees just what was written since. Call
  // log.Take() before the step under test to drop older lines, and do not call this twice for the
  // same output.
  bool Logged(const std::string& start) {
    for (const std::string& line : log.Take()) {
      if (line.find(start) != std::string::npos) return true;
    }
    return false;
  }

  engine::SceneObject* model = nullptr;
  engine::MeshRenderer *body = nullptr, *face = nullptr, *hair = nullptr;
  OutwardComponent* outward = nullptr;
  // Holds shared ownership, so an authored material stays alive for comparison even when no
  // renderer shows it any more.
  std::map<const engine::MeshRenderer*, std::shared_ptr<engine::Material>> authored;
};

TEST_F(OutwardTest, HairAndSkinColoursShowOnCopiesThatAreReused) {
  const glm::vec4 brown{0.4f, 0.2f, 0.1f, 1.0f};
  const glm::vec4 pale{0.9f, 0.8f, 0.7f, 1.0f};
  // The hair colour goes to the hair renderer alone, which makes one copy. The skin colour below
  // goes to body and face and adds two more, hence 3.
  outward->ChangeHairColor(brown);
  EXPECT_EQ(Shown(*hair, "_HairColorCustom"), brown);
  EXPECT_TRUE(ShowsAuthored(*body));
  EXPECT_EQ(LiveCopies(), 1);

  outward->ChangeSkinColor(pale);
  EXPECT_EQ(Shown(*body, "_SkinColor"), pale);
  EXPECT_EQ(Shown(*face, "_SkinColor"), pale);
  EXPECT_EQ(Shown(*hair, "_SkinColor"), glm::vec4(0.0f)) << "skin is not hair";
  EXPECT_EQ(LiveCopies(), 3);

  // Changing again replaces each renderer's copy and gives the old one back.
  for (int i = 0; i < 4; ++i) {
    // Five hair changes and five skin changes in all must still leave 3 copies in use. The last
    // pass has i = 3, so the hair ends at 0.3.
    outward->ChangeHairColor(glm::vec4(0.1f * static_cast<float>(i)));
    outward->ChangeSkinColor(pale);
  }
  EXPECT_EQ(LiveCopies(), 3);
  EXPECT_EQ(Shown(*hair, "_HairColorCustom"), glm::vec4(0.3f));
  EXPECT_EQ(Shown(*hair, "_SkinColor"), glm::vec4(0.0f));
  // The component's own record must name the very material on the renderer, since that record
  // decides which copy is given back on the next change.
  EXPECT_EQ(outward->OwnedCopyOf(*hair), hair->SharedMaterial().get());
  EXPECT_TRUE(outward->HairColorInfo().IsValid);
  EXPECT_EQ(outward->SkinColorInfo().Color, pale);
  ExpectAuthoredUntouched();
}

TEST_F(OutwardTest, TheModelsSMRInfosNameThePartsHandAndLegIncluded) {
  // The new parts hang one level down and have names the component would not look for, so they can
  // be reached through the SMRInfos fields alone.
  engine::SceneObject& arms = harness.CreateObject("arms", &model->GetTransform());
  engine::MeshRenderer* hand = AddPart("gloves", &arms);
  engine::MeshRenderer* leg = AddPart("boots", &arms);
  engine::MeshRenderer* robe = AddPart("robe", &arms);
  SMRInfos& infos = model->AddComponent<SMRInfos>();
  // Pointing the body field at the robe makes the child named "body" an ordinary object: it keeps
  // its authored material below.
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
  // MaxCount is the end marker of the enum and not a part, so asking for it must give null and not
  // index past the parts.
  EXPECT_EQ(outward->GetSkinnedMeshRenderer(Part::MaxCount), nullptr);
}

// Two components swap materials on the same renderer here. The effect remembers what to restore
// when it ends, so a skin change in between has to replace that remembered material, or the old
// skin would come back with it.
TEST_F(OutwardTest, ASkinChangeDuringAMaterialEffectBecomesTheMaterialTheEffectRestores) {
  EntityEffectComponent& effects = model->AddComponent<EntityEffectComponent>();
  effects.Init();
  effects.EnableEliteBornColor(0.0f, 0.0f, 1.0f, 3.0f);
  // The effect puts its material on the renderer during Tick, not in the Enable call, so the tick
  // has to come before the skin change.
  effects.Tick(0.0f);
  ASSERT_FALSE(ShowsAuthored(*body));
  const glm::vec4 pale{0.9f, 0.8f, 0.7f, 1.0f};
  outward->ChangeSkinColor(pale);
  // The skin change has put its own copy on the body; this tick lets the effect make a fresh copy
  // from it, which is why skin colour and rim colour are both visible afterwards.
  effects.Tick(0.0f);
  EXPECT_EQ(Shown(*body, "_SkinColor"), pale) << "the effect's new copy is made from the skin copy";
  EXPECT_EQ(Shown(*body, "_RimColor"), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)) << "and the rim shows again";
  EXPECT_FALSE(Logged("is in use when call RecycleMaterial"));

  outward->ChangeSkinColor(pale);  // once more while the effect runs: the first skin copy is freed
  effects.Tick(0.0f);
  // Recycling ends the effect and puts back the material it remembered. That has to be the second
  // skin copy, as the first one went back to the pool.
  effects.OnRecycle();
  EXPECT_EQ(body->SharedMaterial().get(), outward->OwnedCopyOf(*body)) << "the effect ends on the skin copy";
  EXPECT_EQ(Shown(*body, "_SkinColor"), pale);
  // What is still out: the skin copies of body and face.
  EXPECT_EQ(LiveCopies(), 2);
  ExpectAuthoredUntouched();
}

// Channel 1 writes the first flake colour and channel 2 the second, leaving the other at its
// authored 0.5. Setting channel 3 writes nothing, while a reset writes white to both, whichever
// channel is named and whatever colour is passed.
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
    // Each row must start from an untouched model. The authored material goes back first, then
    // both components are destroyed, because their records of earlier copies would carry over into
    // the next row. The effect component may have been added by ChangeDressColor itself.
    body->SetSharedMaterial(authored[body]);
    engine::Object::DestroyImmediate(outward);
    if (auto* effects = model->GetComponent<EntityEffectComponent>()) engine::Object::DestroyImmediate(effects);
    outward = &model->AddComponent<OutwardComponent>();
    outward->ChangeDressColor("body", c.channel, red, c.set);
    EXPECT_EQ(Shown(*body, "_FlakeColor1"), c.flake1);
    EXPECT_EQ(Shown(*body, "_FlakeColor2"), c.flake2);
    // Setting channel 3 is the one row that leaves the authored material in place; the channel 3
    // reset does write, so it needs a copy.
    EXPECT_EQ(ShowsAuthored(*body), c.channel == 3 && c.set) << "a copy only when something is written";
    EXPECT_TRUE(ShowsAuthored(*face)) << "only the named renderer";
  }
  ExpectAuthoredUntouched();
}

TEST_F(OutwardTest, DressColourDuringAnEffectShowsAtOnceAndStaysAfterIt) {
  const glm::vec4 gold{1.0f, 0.8f, 0.0f, 1.0f};
  outward->ChangeDressColor("", 1, gold, true);
  // Dress colours use the effect component's renderer records, so a missing component shows that
  // the call stopped before it touched them.
  EXPECT_EQ(model->GetComponent<EntityEffectComponent>(), nullptr) << "an empty name does nothing";

  EntityEffectComponent& effects = model->AddComponent<EntityEffectComponent>();
  effects.Init();
  effects.EnableEliteBornColor(0.0f, 0.0f, 1.0f, 3.0f);
  effects.Tick(0.0f);
  outward->ChangeDressColor("body", 1, gold, true);
  // No Tick lies between the change and this check: a dress colour goes onto the material the
  // effect is showing, unlike a skin colour, which gets its rim back on the next tick.
  EXPECT_EQ(Shown(*body, "_FlakeColor1"), gold);
  outward->ChangeDressColor("body", 2, gold, true);
  // Both channels were set while the effect ran, so they must also be on the material that is put
  // back when it ends, not just on the effect's temporary copy.
  effects.OnRecycle();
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
  // The body is not a part that can be switched off, so the call must leave it active.
  outward->EnableOutwardPart(Part::Body, false);
  EXPECT_TRUE(body->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(Logged("EnableOutwarPart only work on part face or hair"));

  engine::SceneObject& glow = harness.CreateObject("glow", &model->GetTransform());
  // The list holds handles to effect objects. Adding one by hand stands for an effect loaded at
  // the model's root, so the switch can be tested without an asset.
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
  // Registering twice must leave a single entry, because one removal on recycling has to take the
  // component out completely.
  EXPECT_EQ(std::count(OutwardComponent::GetAll().begin(), OutwardComponent::GetAll().end(), outward), 1);
  outward->ChangeHairColor(glm::vec4(0.2f));
  outward->OnRecycle();
  EXPECT_TRUE(OutwardComponent::GetAll().empty());
  EXPECT_EQ(Shown(*hair, "_HairColorCustom"), glm::vec4(0.2f)) << "colours stay with the recycled model";
  OutwardComponent::RegisterToMan(outward);
  // Destroying a registered component must remove it as well; the registry holds plain pointers,
  // and one left behind would dangle.
  engine::Object::DestroyImmediate(outward);
  EXPECT_TRUE(OutwardComponent::GetAll().empty());
}

// ---- Outward assets ----

using Json = nlohmann::json;

Json MeshJ(const std::string& name) { return {{"name", name}, {"indexCount", 3}}; }
// The properties listed here are the ones the resulting material starts with. A test that reads a
// property back, or expects it to be written, has to list it.
Json MatJ(const std::string& name, Json properties = Json::object()) {
  return {{"name", name}, {"shader", "ELUM/Character/Standard"}, {"properties", std::move(properties)}};
}
// The default is an empty bone list. Pass a null Json() to leave the BoneInfos key out altogether,
// which the component treats differently: the renderer then keeps the bones it has. The material
// carries the hair and skin properties so later colour changes can be seen on it.
Json FashionJ(const std::string& part, const std::string& look, Json bones = Json::array()) {
  Json f = {{"SkinnedMeshName", part}, {"Mesh", MeshJ(look)}, {"Material", MatJ(look + "Mat", {{"_HairColorCustom", {0, 0, 0, 0}}, {"_SkinColor", {0, 0, 0, 0}}})}};
  if (!bones.is_null()) f["BoneInfos"] = std::move(bones);
  return f;
}
Json Record(const std::string& type, Json fields) { return {{"type", type}, {"fields", std::move(fields)}}; }
// The records are written out as text and parsed again, so the tests use the same parser as a real
// template. If parsing fails the test is marked as failed, and an empty template is returned so
// the caller does not work with null.
std::shared_ptr<engine::Asset> Asset(const std::string& name, std::vector<Json> records) {
  Json root = {{"name", name}, {"components", Json(std::move(records))}};
  std::string error;
  std::optional<engine::ObjectTemplate> t = engine::ObjectTemplate::Parse(root.dump(), error);
  EXPECT_TRUE(t.has_value()) << error;
  return std::make_shared<engine::TemplateAsset>(name, t ? *t : engine::ObjectTemplate());
}
std::shared_ptr<engine::Asset> FashionAsset(const std::string& name, std::vector<Json> fashions, std::vector<Json> more = {}) {
  // The fashion record goes in front of the extra records, such as OutwardSfx, which end up as
  // components of the same asset.
  more.insert(more.begin(), Record("FashionOutwardInfo", {{"FashionOutwardArray", Json(std::move(fashions))}}));
  return Asset(name, std::move(more));
}

class OutwardAssetTest : public OutwardTest {
 protected:
  // One load the component has asked for and that has not finished. The done callback is the
  // component's own continuation, and Complete runs it.
  struct Pending {
    std::string path;
    std::string bundle;
    std::function<void(std::shared_ptr<engine::Asset>)> done;
  };
  void SetUp() override {
    OutwardTest::SetUp();
    // Replaces the loader with one that just queues the request. Nothing finishes until a test
    // calls Complete, so loads can overlap, arrive late or fail on demand.
    OutwardComponent::LoadAsset = [this](const std::string& path, std::string_view bundle,
                                          std::function<void(std::shared_ptr<engine::Asset>)> done) {
      pending.push_back({path, std::string(bundle), std::move(done)});
    };
    // The default look is recorded after the mesh is set and before any change, so it is the pair
    // of mesh and material that a restored part must show again.
    for (engine::MeshRenderer* r : {body, face, hair}) {
      r->SetSharedMesh(std::make_shared<engine::Mesh>(r->GetSceneObject().Name() + "Default"));
      defaults[r] = {r->SharedMesh(), r->SharedMaterial()};
    }
    engine::SceneObject& bip = harness.CreateObject("Bip", &model->GetTransform());
    head = &harness.CreateObject("Head", &bip.GetTransform()).GetTransform();
    // The hair starts with one bone. Tests that replace the bone list can then tell a restored
    // list from a fashion's.
    hair->SetBones({head});
  }
  void TearDown() override {
    // The hook is static and its lambda captures this fixture, so it has to be cleared before the
    // fixture goes away.
    OutwardComponent::LoadAsset = nullptr;
    OutwardTest::TearDown();
  }
  // Completes the oldest load of `path`; false when none waits.
  bool Complete(const std::string& path, std::shared_ptr<engine::Asset> asset) {
    const auto it = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) { return p.path == path; });
    if (it == pending.end()) return false;
    Pending p = std::move(*it);
    // The entry leaves the queue before its callback runs. The callback may ask for more loads, as
    // a fashion does for its effects, and pushing to the vector would invalidate the iterator.
    pending.erase(it);
    p.done(std::move(asset));
    return true;
  }
  // The callback keeps a reference to the counter, so the counter must live as long as the
  // callback can still be called.
  std::function<void()> Count(int& calls) {
    return [&calls] { ++calls; };
  }
  // Compares pointers for both mesh and material. A default mesh with a tinted copy of the default
  // material is therefore not the default look.
  bool ShowsDefault(const engine::MeshRenderer& r) {
    return r.SharedMesh() == defaults[&r].first && r.SharedMaterial() == defaults[&r].second;
  }
  std::string MeshName(const engine::MeshRenderer& r) { return r.SharedMesh() != nullptr ? r.SharedMesh()->Name() : "none"; }
  // Counts the model's direct children and does not look deeper. It can show that a part was made
  // twice, which a Find by name would hide.
  int ChildrenNamed(const std::string& name) {
    int n = 0;
    for (std::size_t i = 0; i < model->GetTransform().ChildCount(); ++i) n += model->GetTransform().GetChild(i)->GetSceneObject().Name() == name;
    return n;
  }

  std::vector<Pending> pending;
  std::map<const engine::MeshRenderer*, std::pair<std::shared_ptr<engine::Mesh>, std::shared_ptr<engine::Material>>> defaults;
  engine::Transform* head = nullptr;
};

TEST_F(OutwardAssetTest, TheSamePathAskedTwiceLoadsOnceAndCallsOnlyTheLastCallback) {
  int first = 0, second = 0;
  // The second request replaces the callback but must not queue a second load, because the first
  // is still on its way for the same path.
  outward->ChangeOutward(Part::Hair, "Hair_A", Count(first));
  outward->ChangeOutward(Part::Hair, "Hair_A", Count(second));
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].bundle, "outward");
  EXPECT_TRUE(outward->IsLoading(Part::Hair));
  ASSERT_TRUE(Complete("Hair_A", FashionAsset("Hair_A", {FashionJ("hair", "HairA")})));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(MeshName(*hair), "HairA");
  EXPECT_FALSE(outward->IsLoading(Part::Hair));
  EXPECT_FALSE(outward->HasPendingCallback(Part::Hair));
  // Hair_A is already on the part, so nothing is loaded. The new callback is kept and not called
  // at once, unlike with the empty path, which calls back directly.
  outward->ChangeOutward(Part::Hair, "Hair_A", Count(first));
  EXPECT_TRUE(pending.empty()) << "the path shown is not loaded again";
  EXPECT_EQ(first, 0) << "its callback waits for the next completed change";
}

TEST_F(OutwardAssetTest, ANewerPathWinsOverAnOlderLoadStillInFlight) {
  int a = 0, b = 0;
  outward->ChangeOutward(Part::Body, "Body_A", Count(a));
  outward->ChangeOutward(Part::Body, "Body_B", Count(b));
  // Body_A arrives although Body_B has been asked for since. Its content must be dropped, and the
  // part must still count as loading, because the load that matters is yet to come.
  ASSERT_TRUE(Complete("Body_A", FashionAsset("Body_A", {FashionJ("body", "BodyA")})));
  EXPECT_TRUE(ShowsDefault(*body));
  EXPECT_TRUE(outward->IsLoading(Part::Body));
  ASSERT_TRUE(Complete("Body_B", FashionAsset("Body_B", {FashionJ("body", "BodyB")})));
  EXPECT_EQ(MeshName(*body), "BodyB");
  // The sum shows that one callback ran in total, and the next check that it was the newer one.
  EXPECT_EQ(a + b, 1);
  EXPECT_EQ(b, 1);
}

TEST_F(OutwardAssetTest, AFashionBuildsItsBonesAndTheEmptyPathPutsTheFirstLookBack) {
  // The first bone exists and the second does not. Bip/Tail/Tip needs two new objects, Tail and
  // Tip, and both take the position and scale given for the whole path.
  const Json bones = {{{"Bones", "Bip/Head"}, {"Position", {0, 2, 0}}},
                      {{"Bones", "Bip/Tail/Tip"}, {"Position", {1, 0, 0}}, {"Scale", {2, 2, 2}}}};
  outward->ChangeOutward(Part::Hair, "Hair_A", nullptr);
  // The fashion array holds an entry for the body first. The hair must take the entry whose
  // SkinnedMeshName matches it and not simply the first one.
  ASSERT_TRUE(Complete("Hair_A", FashionAsset("Hair_A", {FashionJ("body", "Wrong"), FashionJ("hair", "HairA", bones)})));
  EXPECT_EQ(MeshName(*hair), "HairA");
  EXPECT_EQ(hair->SharedMaterial()->Name(), "HairAMat");
  ASSERT_EQ(hair->Bones().size(), 2u);
  EXPECT_EQ(hair->Bones()[0].Get(), head);
  EXPECT_EQ(head->LocalPosition(), glm::vec3(0.0f, 2.0f, 0.0f)) << "an existing bone takes the fashion's pose";
  engine::Transform* tail = model->GetTransform().Find("Bip/Tail");
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(hair->Bones()[1].Get(), tail->Find("Tip"));
  EXPECT_EQ(tail->LocalScale(), glm::vec3(2.0f)) << "every made step has the given pose";
  // Tail and Tip were made, but Tail alone is listed: Tip hangs below it and is destroyed along
  // with it.
  ASSERT_EQ(outward->ExtraTransforms(Part::Hair).size(), 1u);
  EXPECT_EQ(outward->ExtraTransforms(Part::Hair)[0].Get(), tail) << "the first made step is kept for clean-up";
  EXPECT_EQ(MeshName(*body), "bodyDefault");

  // A second change keeps the first look as the default.
  outward->ChangeOutward(Part::Hair, "Hair_B", nullptr);
  // Json() is null, so FashionJ leaves BoneInfos out. This differs from an empty list, which is a
  // list the fashion does give.
  ASSERT_TRUE(Complete("Hair_B", FashionAsset("Hair_B", {FashionJ("hair", "HairB", Json())})));
  EXPECT_EQ(MeshName(*hair), "HairB");
  EXPECT_EQ(model->GetTransform().Find("Bip/Tail"), nullptr) << "the made bones go with the next change";
  EXPECT_EQ(hair->Bones().size(), 2u) << "a fashion without bones leaves the list as it was";

  int restored = 0;
  // The empty path means the default look, which is already in memory. The part is restored within
  // the call, so no load is queued and the callback has run by the time it returns.
  outward->ChangeOutward(Part::Hair, "", Count(restored));
  EXPECT_TRUE(pending.empty());
  EXPECT_EQ(restored, 1);
  EXPECT_TRUE(ShowsDefault(*hair));
  // The bone list is part of the saved look. It returns to the single head bone, not to the two
  // entries the fashion set.
  ASSERT_EQ(hair->Bones().size(), 1u);
  EXPECT_EQ(hair->Bones()[0].Get(), head);
}

TEST_F(OutwardAssetTest, TheSecondBodyIsMadeOnceAndRemadeAfterTheNextBodyChange) {
  // No renderer named body2 exists on the model, so this second entry of a body fashion makes the
  // component create a child with its own renderer.
  Json second = FashionJ("body2", "Cape");
  second["RootBonesPath"] = "Bip";
  outward->ChangeOutward(Part::Body, "Body_A", nullptr);
  ASSERT_TRUE(Complete("Body_A", FashionAsset("Body_A", {FashionJ("body", "BodyA"), second})));
  ASSERT_EQ(ChildrenNamed("body2"), 1);
  engine::Transform* made = model->GetTransform().Find("body2");
  auto* cape = made->GetSceneObject().GetComponent<engine::MeshRenderer>();
  ASSERT_NE(cape, nullptr);
  EXPECT_EQ(MeshName(*cape), "Cape");
  EXPECT_EQ(cape->RootBone(), model->GetTransform().Find("Bip"));
  EXPECT_EQ(MeshName(*body), "BodyA");
  // A handle reads as null once its object is destroyed, so it can prove that the old child is
  // really gone. The raw pointer could not be tested after that.
  const engine::Handle<engine::Transform> old(made);

  outward->ChangeOutward(Part::Body, "Body_B", nullptr);
  ASSERT_TRUE(Complete("Body_B", FashionAsset("Body_B", {FashionJ("body", "BodyB")})));
  EXPECT_EQ(old.Get(), nullptr);
  EXPECT_EQ(ChildrenNamed("body2"), 0);

  outward->ChangeOutward(Part::Body, "Body_C", nullptr);
  // The same second entry is used again after a body change without one. One child, not two, shows
  // that the removal and the new creation do not get in each other's way.
  ASSERT_TRUE(Complete("Body_C", FashionAsset("Body_C", {FashionJ("body", "BodyC"), second})));
  EXPECT_EQ(ChildrenNamed("body2"), 1);
  EXPECT_EQ(outward->GetSkinnedMeshRenderer(Part::Body), body) << "the copy never takes the body's place";
}

// The rows cover a null asset, an asset that is not a template, a part without a renderer, a
// template with neither outward record, and a fashion with no entry for the part. The first four
// keep the callback waiting. The last changes nothing on the hair but still counts as completed
// and calls back.
TEST_F(OutwardAssetTest, FailedLoadsLeaveThePartAndItsCallbackWaiting) {
  // With the face object gone, the face has no renderer for a fashion to go on, which the third
  // row needs.
  engine::Object::DestroyImmediate(&face->GetSceneObject());
  const struct {
    Part part;
    std::shared_ptr<engine::Asset> asset;
    const char* text;  // the failure's warning, which the log facade drops; null: no failure
    bool calledBack;
  } rows[] = {
      {Part::Hair, nullptr, "Outward Asset is null, path = P", false},
      {Part::Hair, std::make_shared<engine::Mesh>("P"), "Outward Asset is null, path = P", false},
      {Part::Face, FashionAsset("P", {FashionJ("face", "FaceA")}), "fashion SkinnedMeshRenderer is null  = P", false},
      {Part::Hair, Asset("P", {Record("SMRInfos", Json::object())}), nullptr, false},
      {Part::Hair, FashionAsset("P", {FashionJ("body", "BodyA")}), "fashion info is null", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text != nullptr ? row.text : "neither record");
    int calls = 0;
    // The rows share the path P, so the part is reset first; otherwise state left by the row
    // before could stop the next request from loading.
    outward->ResetOutward(row.part);
    outward->ChangeOutward(row.part, "P", Count(calls));
    log.Take();
    ASSERT_TRUE(Complete("P", row.asset));
    const std::vector<std::string> lines = log.Take();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(calls, row.calledBack ? 1 : 0);
    EXPECT_EQ(outward->HasPendingCallback(row.part), !row.calledBack);
    EXPECT_FALSE(outward->IsLoading(row.part));
    // The hair is checked in the face row too, as a failed change to one part must not reach
    // another.
    EXPECT_TRUE(ShowsDefault(*hair));
  }
}

TEST_F(OutwardAssetTest, OnlyBodyFaceAndHairCanBeChanged) {
  log.Take();
  int calls = 0;
  EXPECT_FALSE(outward->ChangeOutward(Part::Hand, "Glove", Count(calls)));
  // The value 7 is outside the parts that can be changed. The empty path would normally restore
  // and call back at once, so the unchanged counter shows that the part is checked before the
  // path.
  EXPECT_FALSE(outward->ChangeOutward(static_cast<Part>(7), "", Count(calls)));
  EXPECT_TRUE(pending.empty());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(Logged("ChangeOutward: part 3 is not Body, Face or Hair"));
}

TEST_F(OutwardAssetTest, APlainOutwardTakesItsBonesAndTellsWhetherTheArmourTakesEmbroidery) {
  outward->ChangeOutward(Part::Body, "Armor_A", nullptr);
  // A plain record lists bones as paths without poses. Bip/Head is found and left where it is, and
  // Bip/Spine is created because the model has none.
  ASSERT_TRUE(Complete("Armor_A", Asset("Armor_A", {Record("OutwardInfo", {{"Mesh", MeshJ("ArmorA")}, {"Material", MatJ("ArmorAMat")},
                                                                            {"Bones", {"Bip/Head", "Bip/Spine"}}}),
                                                    Record("EmbroideryRect", {{"XMin", 1}, {"YMin", 2}, {"XMax", 30}, {"YMax", 40}})})));
  EXPECT_EQ(MeshName(*body), "ArmorA");
  ASSERT_EQ(body->Bones().size(), 2u);
  EXPECT_EQ(body->Bones()[0].Get(), head);
  EXPECT_EQ(head->LocalPosition(), glm::vec3(0.0f)) << "a plain outward does not move existing bones";
  ASSERT_NE(model->GetTransform().Find("Bip/Spine"), nullptr);
  EXPECT_TRUE(outward->ExtraTransforms(Part::Body).empty()) << "its made bones stay on the model";
  const EmbroiderySetting& rect = outward->GetEmbroiderySetting();
  EXPECT_TRUE(rect.IsValid);
  EXPECT_EQ(std::vector<int>({rect.XMin, rect.YMin, rect.XMax, rect.YMax}), std::vector<int>({1, 2, 30, 40}));

  log.Take();
  outward->ChangeOutward(Part::Hair, "Hat", nullptr);
  // The record has no Bones key, so the hair keeps the single bone it started with.
  ASSERT_TRUE(Complete("Hat", Asset("Hat", {Record("OutwardInfo", {{"Mesh", MeshJ("Hat")}, {"Material", MatJ("HatMat")}})})));
  EXPECT_FALSE(Logged("Bones info is null"));
  EXPECT_EQ(hair->Bones().size(), 1u);
  // The rectangle belongs to the component as a whole and not to a part, so even a hair outward
  // without one clears what the armour had set.
  EXPECT_FALSE(outward->GetEmbroiderySetting().IsValid) << "an outward without a rectangle clears it";
}

TEST_F(OutwardAssetTest, ColoursAskedWhileAPartLoadsShowWhenItArrives) {
  const glm::vec4 brown{0.4f, 0.2f, 0.1f, 1.0f};
  const glm::vec4 pale{0.9f, 0.8f, 0.7f, 1.0f};
  outward->ChangeOutward(Part::Hair, "Hair_A", nullptr);
  outward->ChangeOutward(Part::Body, "Body_A", nullptr);
  // Hair and body are both loading, so they take no colour now. The colours are remembered and
  // applied when the assets arrive; painting the old look would make copies that the new look
  // throws away at once.
  outward->ChangeHairColor(brown);
  outward->ChangeSkinColor(pale);
  EXPECT_TRUE(ShowsDefault(*hair));
  EXPECT_TRUE(ShowsDefault(*body));
  EXPECT_EQ(Shown(*face, "_SkinColor"), pale) << "the face is not loading";
  ASSERT_TRUE(Complete("Hair_A", FashionAsset("Hair_A", {FashionJ("hair", "HairA")})));
  EXPECT_EQ(Shown(*hair, "_HairColorCustom"), brown);
  EXPECT_EQ(MeshName(*hair), "HairA");
  ASSERT_TRUE(Complete("Body_A", FashionAsset("Body_A", {FashionJ("body", "BodyA")})));
  EXPECT_EQ(Shown(*body, "_SkinColor"), pale);
  // One copy each for hair, body and face, the same number as when no load was involved.
  EXPECT_EQ(LiveCopies(), 3);
  ExpectAuthoredUntouched();
}

// A colour shown before the first change is part of the saved look; later colour changes must
// not hand that copy to the pool while the saved look still points at it.
TEST_F(OutwardAssetTest, TheSavedLookKeepsItsColourCopyOutOfThePool) {
  const glm::vec4 red{1.0f, 0.0f, 0.0f, 1.0f};
  outward->ChangeHairColor(red);
  // Holding the copy keeps it readable, so the test can see whether a later colour change paints
  // over it.
  const std::shared_ptr<engine::Material> tinted = hair->SharedMaterial();
  outward->ChangeOutward(Part::Hair, "Hair_A", nullptr);
  ASSERT_TRUE(Complete("Hair_A", FashionAsset("Hair_A", {FashionJ("hair", "HairA")})));
  EXPECT_EQ(Shown(*hair, "_HairColorCustom"), red) << "the colour follows onto the fashion";
  // Three more colours go onto the fashion's material, each taking a copy from the pool. If the
  // red copy had been given back, one of these calls could receive it and repaint it. The last
  // pass has i = 2, so 0.2 is the current colour.
  for (int i = 0; i < 3; ++i) outward->ChangeHairColor(glm::vec4(0.1f * static_cast<float>(i)));
  EXPECT_EQ(tinted->GetVector("_HairColorCustom"), red) << "a pooled copy would have been handed out and repainted";
  outward->ChangeOutward(Part::Hair, "", nullptr);
  EXPECT_EQ(tinted->GetVector("_HairColorCustom"), red);
  // The restored look gets a new copy in the current colour, while the saved look itself still
  // points at the red one, as the last check shows.
  EXPECT_EQ(Shown(*hair, "_HairColorCustom"), glm::vec4(0.2f)) << "the colour asked last shows on the restored look";
  EXPECT_EQ(outward->DefaultOutward(Part::Hair).Mat, tinted);
}

TEST_F(OutwardAssetTest, EffectsHangOnTheirBonesUpToTheFirstMissingOne) {
  // The list is handled in order and stops at the missing bone. The third entry is not loaded
  // although the root it names exists, so one request is queued and not two.
  const Json sfx = {{"OutwardSfxInfos",
                     {{{"HangPointPath", "Bip/Head"}, {"SfxPath", "Fx_Glow"}, {"Position", {0, 1, 0}}},
                      {{"HangPointPath", "Bip/Missing"}, {"SfxPath", "Fx_Lost"}},
                      {{"HangPointPath", ""}, {"SfxPath", "Fx_Root"}}}}};
  outward->ChangeOutward(Part::Hair, "Hair_A", nullptr);
  ASSERT_TRUE(Complete("Hair_A", FashionAsset("Hair_A", {FashionJ("hair", "HairA")}, {Record("OutwardSfx", sfx)})));
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].path, "Fx_Glow");
  EXPECT_EQ(pending[0].bundle, "sfx");
  // The layer changes after the effect was asked for and before it arrives. The effect must take
  // the bone's layer at arrival, so reading it at request time would fail here.
  head->GetSceneObject().SetLayer(9);
  ASSERT_TRUE(Complete("Fx_Glow", Asset("Fx_Glow", {})));
  engine::Transform* glow = head->Find("Fx_Glow");
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->LocalPosition(), glm::vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(glow->GetSceneObject().Layer(), 9);
  ASSERT_EQ(outward->ExtraTransforms(Part::Hair).size(), 1u);

  // An effect arriving after the part moved on is dropped; root effects start hidden when asked.
  const Json rootOnly = {{"OutwardSfxInfos", {{{"HangPointPath", ""}, {"SfxPath", "Fx_Root"}}}}};
  // Hiding is remembered as a state and not just applied to the effects present, so an effect that
  // arrives later must start hidden.
  outward->EnableRootSfx(false);
  outward->ChangeOutward(Part::Hair, "Hair_B", nullptr);
  ASSERT_TRUE(Complete("Hair_B", FashionAsset("Hair_B", {FashionJ("hair", "HairB")}, {Record("OutwardSfx", rootOnly)})));
  EXPECT_EQ(head->Find("Fx_Glow"), nullptr) << "the last fashion's effects go with it";
  ASSERT_TRUE(Complete("Fx_Root", Asset("Fx_Root", {})));
  ASSERT_EQ(outward->RootSfxList().size(), 1u);
  EXPECT_FALSE(outward->RootSfxList()[0]->ActiveSelf());
  outward->ChangeOutward(Part::Hair, "Hair_C", nullptr);
  ASSERT_TRUE(Complete("Hair_C", FashionAsset("Hair_C", {FashionJ("hair", "HairC")}, {Record("OutwardSfx", rootOnly)})));
  // Hair_D is asked for while Hair_C's root effect is still loading. The part has moved on, so the
  // effect that arrives next must not be attached.
  outward->ChangeOutward(Part::Hair, "Hair_D", nullptr);
  ASSERT_TRUE(Complete("Fx_Root", Asset("Fx_Root", {})));
  EXPECT_EQ(model->GetTransform().Find("Fx_Root"), nullptr);
}

TEST_F(OutwardAssetTest, RecyclingPutsEveryPartBackAndTheDefaultCanBeAskedAgain) {
  outward->ChangeOutward(Part::Body, "Armor_A", nullptr);
  ASSERT_TRUE(Complete("Armor_A", Asset("Armor_A", {Record("OutwardInfo", {{"Mesh", MeshJ("ArmorA")}, {"Material", MatJ("ArmorAMat")}, {"Bones", Json::array()}}),
                                                    Record("EmbroideryRect", {{"XMax", 8}, {"YMax", 8}})})));
  int waiting = 0;
  // This load is deliberately left unfinished. Recycling has to drop its callback and also make
  // the component ignore the asset when it arrives.
  outward->ChangeOutward(Part::Hair, "Hair_A", Count(waiting));
  OutwardComponent::RegisterToMan(outward);
  outward->OnRecycle();
  EXPECT_TRUE(ShowsDefault(*body));
  EXPECT_FALSE(outward->GetEmbroiderySetting().IsValid);
  EXPECT_FALSE(outward->HasPendingCallback(Part::Hair));
  EXPECT_FALSE(outward->IsLoading(Part::Hair));
  ASSERT_TRUE(Complete("Hair_A", FashionAsset("Hair_A", {FashionJ("hair", "HairA")})));
  EXPECT_TRUE(ShowsDefault(*hair)) << "a load from before the recycling is dropped";
  EXPECT_EQ(waiting, 0);

  int called = 0;
  // The body already shows its default. The request must not be taken as a repeat of a path
  // already shown, where the callback would wait, but has to call back right away.
  outward->ChangeOutward(Part::Body, "", Count(called));
  EXPECT_EQ(called, 1) << "the default asked for after reuse is shown and called back";
}

TEST_F(OutwardAssetTest, AnEmbroideryBindsItsTexturesIntoTheArmoursRectangle) {
  log.Take();
  // No armour with a rectangle is worn yet, so the request stops before any load is queued.
  outward->ChangeArmorEmbroidery("Emb_A");
  EXPECT_FALSE(Logged("Current Armor does not support ChangeEmbroidery"));
  EXPECT_TRUE(pending.empty());

  // The starting texture is the text "none", which differs both from the loaded texture and from
  // the white fallback, so each binding can be told apart from no binding.
  Json props = {{"_AdditionTex", "none"}, {"_AdditionNormal", "none"}, {"_AdditionSpecular", "none"}, {"_AdditionOffset", {0, 0, 0, 0}}};
  outward->ChangeOutward(Part::Body, "Armor_A", nullptr);
  ASSERT_TRUE(Complete("Armor_A", Asset("Armor_A", {Record("OutwardInfo", {{"Mesh", MeshJ("ArmorA")}, {"Material", MatJ("ArmorAMat", props)}, {"Bones", Json::array()}}),
                                                    Record("EmbroideryRect", {{"XMin", 4}, {"YMin", 8}, {"XMax", 64}, {"YMax", 32}})})));
  const std::shared_ptr<engine::Material> armour = body->SharedMaterial();
  const Json tex = {{"name", "EmbDiffuse"}, {"width", 4}, {"height", 4}, {"mipLevels", {true}}};
  const std::string white = engine::LightmapSettings::WhiteTexture()->Name();
  for (int round = 0; round < 3; ++round) {
    outward->ChangeArmorEmbroidery("Emb_A");
    // The record gives a diffuse texture but no normal map. The missing one is filled with the
    // white texture, so nothing from an earlier embroidery stays bound.
    ASSERT_TRUE(Complete("Emb_A", Asset("Emb_A", {Record("EmbroideryImg", {{"DiffuseTex", tex}})})));
    EXPECT_EQ(body->SharedMaterial()->GetTexture("_AdditionTex"), "EmbDiffuse");
    EXPECT_EQ(body->SharedMaterial()->GetTexture("_AdditionNormal"), white);
    // The rectangle is packed as XMin, YMin, XMax, YMax, so 4, 8, 64 and 32 arrive in that order.
    EXPECT_EQ(Shown(*body, "_AdditionOffset"), glm::vec4(4.0f, 8.0f, 64.0f, 32.0f));
  }
  EXPECT_EQ(LiveCopies(), 1) << "one copy, replaced each time";
  EXPECT_EQ(armour->GetTexture("_AdditionTex"), "none") << "the asset's material stays as authored";

  // Removing an embroidery needs no asset and takes effect at once: the texture becomes white and
  // the rectangle zero.
  outward->ChangeArmorEmbroidery("");
  EXPECT_EQ(body->SharedMaterial()->GetTexture("_AdditionTex"), white);
  EXPECT_EQ(Shown(*body, "_AdditionOffset"), glm::vec4(0.0f));

  log.Take();
  const std::shared_ptr<engine::Material> before = body->SharedMaterial();
  outward->ChangeArmorEmbroidery("Emb_B");
  ASSERT_TRUE(Complete("Emb_B", nullptr));
  EXPECT_FALSE(Logged("Resource named Emb_B is null"));
  // An asset that loads but holds no EmbroideryImg record is treated like a failed load. Comparing
  // the material pointer shows that not even a new copy was made.
  outward->ChangeArmorEmbroidery("Emb_C");
  ASSERT_TRUE(Complete("Emb_C", Asset("Emb_C", {})));
  EXPECT_EQ(body->SharedMaterial(), before) << "a failed or empty embroidery changes nothing";
  EXPECT_EQ(LiveCopies(), 1);
}

// ---- GameUtil rows ----

class OutwardRowsTest : public OutwardTest {
 protected:
  void SetUp() override {
    OutwardTest::SetUp();
    Expose("GameUtil", GameUtilAppearance::Rows());
    // The fixture's component is removed so the tests can tell which script functions add one and
    // which just report that it is missing.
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
  // Scripts pass colours from 0 to 255 and the component works from 0 to 1, so 51 becomes 51 / 255
  // = 0.2. The scripts give no alpha, and it is set to 1.
  EXPECT_EQ(Shown(*hair, "_HairColorCustom"), glm::vec4(1.0f, 0.2f, 0.0f, 1.0f));
  Run("GameUtil.ChangeSkinColor(model, 0, 255, 51)");
  EXPECT_EQ(Shown(*face, "_SkinColor"), glm::vec4(0.0f, 1.0f, 0.2f, 1.0f));
  // The skin call has to find the component the hair call added and not add a second one.
  EXPECT_EQ(model->GetComponents<OutwardComponent>().size(), 1u);
  added->OnRecycle();
}

// A missing fifth argument, a text and the number 0 all mean set; a plain false is what resets,
// and it writes white whatever colour came with it. The rows run on one model, so each colour also
// replaces the one before.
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

// Each function has its own wording, and a null model and a model without the component are
// separate cases. For the part and effect switches a missing component is reported and not
// repaired, while the colour functions add one.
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

  // The hair colour call is there to add the component, after which the same two switches that
  // were refused above take effect. Part 2 is the hair.
  Run("GameUtil.ChangeHairColor(model, 0, 0, 0)\n"
      "GameUtil.EnableOutwardPart(model, 2, false)\n"
      "GameUtil.EnableDressUnderSfx(model, false)");
  EXPECT_FALSE(hair->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(model->GetComponent<OutwardComponent>()->IsHidRootSfx());
  model->GetComponent<OutwardComponent>()->OnRecycle();
}

// Wrong counts and wrong kinds give the same message with the number of arguments received, so a
// count that looks right points to a wrong kind. The dress colour function reports itself under
// the name ChangeNormalDressColor.
TEST_F(OutwardRowsTest, WrongCountsAndKindsAreParameterErrorsThatChangeNothing) {
  const struct {
    const char* chunk;
    const char* text;
  } rows[] = {
      {"GameUtil.ChangeHairColor(model)", "invalid arguments to method: GameUtilWrap.ChangeHairColor count: 1"},
      {"GameUtil.ChangeSkinColor(model, 'r', 2, 3)", "invalid arguments to method: GameUtilWrap.ChangeSkinColor count: 4"},
      {"GameUtil.ChangeDressColor(model, 'body', 1)",
       "invalid arguments to method: GameUtilWrap.ChangeNormalDressColor count: 3"},
      {"GameUtil.ChangeDressColor(model, 1, 1, Color.New(1, 0, 0, 1))",
       "invalid arguments to method: GameUtilWrap.ChangeNormalDressColor count: 4"},
      {"GameUtil.ChangeOutward(model, 2)", "invalid arguments to method: GameUtilWrap.ChangeOutward count: 2"},
      {"GameUtil.ChangeDressEmbroidery(model)", "invalid arguments to method: GameUtilWrap.ChangeDressEmbroidery count: 1"},
      {"GameUtil.EnableDressUnderSfx(model, 'x')", "invalid arguments to method: GameUtilWrap.EnableDressUnderSfx count: 2"},
      {"GameUtil.EnableOutwardPart(model, 'hair', false)",
       "invalid arguments to method: GameUtilWrap.EnableOutwardPart count: 3"},
      {"GameUtil.OnEntityModelChanged(1)", "invalid arguments to method: GameUtilWrap.OnEntityModelChanged count: 1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.chunk);
    log.Take();
    // The script sees no error: a bad call is logged and the script runs on. The log must hold
    // exactly this one line, so a function that logged and then carried on with more messages
    // would fail.
    EXPECT_EQ(ErrorOf(row.chunk), "");
    EXPECT_EQ(log.Take(), std::vector<std::string>{row.text});
  }
  EXPECT_EQ(model->GetComponent<OutwardComponent>(), nullptr);
  for (const engine::MeshRenderer* part : {body, face, hair}) EXPECT_TRUE(ShowsAuthored(*part));
}

// Chain data in an asset names a hang bone and a root bone. How far the chain stays active follows
// the character quality level and not the distance in the asset.
TEST_F(OutwardAssetTest, SpringBoneChainsReachAsFarAsTheCharacterQualityAllows) {
  engine::SceneObject& braid = harness.CreateObject("Braid", head);
  // Braid1 hangs below Braid, so a chain started at Braid has two links, which the Chain() size
  // confirms.
  harness.CreateObject("Braid1", &braid.GetTransform());
  // Of the four entries just the first has both paths valid. The others lack the hang bone, lack
  // the root bone or have an empty hang path, and must make no chain. The distance 99 must not
  // survive, as the quality level decides it.
  const Json chains = {{{"HangPath", "Bip/Head"}, {"rootPath", "Bip/Head/Braid"}, {"m_Damping", 0.3}, {"m_Gravity", {0, -1, 0}}, {"m_DistanceToObject", 99}},
                       {{"HangPath", "Bip/Nowhere"}, {"rootPath", "Bip/Head/Braid"}},
                       {{"HangPath", "Bip"}, {"rootPath", "Bip/Nowhere"}},
                       {{"HangPath", ""}, {"rootPath", "Bip/Head/Braid"}}};
  const struct {
    int level;
    float distance;
  } rows[] = {{0, 0.0f}, {1, 10.0f}, {2, 20.0f}};
  int round = 0;
  // The quality settings are one shared instance, so they are reset here and again at the end to
  // keep the levels out of other tests.
  GFXConfig::Reset();
  GFXConfig::Instance().Init();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.level);
    GFXConfig::Instance().SetCharacterLevel(row.level);
    // Each round uses a new path, because a path already shown would not be loaded again and the
    // chain would not be set up with the new level.
    const std::string path = "Hair_" + std::to_string(round++);
    outward->ChangeOutward(Part::Hair, path, nullptr);
    log.Take();
    ASSERT_TRUE(Complete(path, Asset(path, {Record("FashionOutwardInfo", {{"FashionOutwardArray", {FashionJ("hair", "HairA")}}, {"DynamicBoneInfoArray", chains}})})));
    EXPECT_TRUE(Logged("DynamicBone数据中骨骼路径配置错误，Bip/Nowhere"));
    // Index 2 is the hair, matching the part number scripts use.
    ASSERT_EQ(outward->DynamicBonesCompList()[2].size(), 1u);
    engine::DynamicBone* chain = outward->DynamicBonesCompList()[2][0].Get();
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(&chain->GetSceneObject(), &head->GetSceneObject());
    EXPECT_EQ(chain->m_Root.Get(), &braid.GetTransform());
    EXPECT_EQ(chain->m_DistanceToObject, row.distance);
    EXPECT_FLOAT_EQ(chain->settings.m_Damping, 0.3f);
    EXPECT_EQ(chain->settings.m_Gravity, glm::vec3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(chain->Chain().size(), 2u);
    // The counter rose when the path was made, so it is 1 in the first round. One more setup per
    // round, with a single component on the bone, shows that the component is set up again and not
    // replaced.
    EXPECT_EQ(chain->SetupCount(), round);
  }
  EXPECT_EQ(head->GetSceneObject().GetComponents<engine::DynamicBone>().size(), 1u) << "one component per hang bone, reused";
  EXPECT_EQ(model->GetTransform().Find("Bip")->GetSceneObject().GetComponent<engine::DynamicBone>(), nullptr);
  // A later quality change reaches the chains of registered components; one destroyed meanwhile
  // is passed over.
  OutwardComponent::RegisterToMan(outward);
  engine::DynamicBone* on = outward->DynamicBonesCompList()[2][0].Get();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.level);
    GFXConfig::Instance().SetCharacterLevel(row.level);
    GFXConfig::Instance().ApplyChange();
    EXPECT_EQ(on->m_DistanceToObject, row.distance);
  }
  // The chain is destroyed while the component still lists it. The quality change that follows
  // must notice the dead handle and pass over it.
  engine::Object::DestroyImmediate(on);
  GFXConfig::Instance().SetCharacterLevel(1);
  GFXConfig::Instance().ApplyChange();
  outward->ChangeOutward(Part::Hair, "Hair_Z", nullptr);
  // The list is emptied when the change is asked for, before the new asset has arrived.
  EXPECT_TRUE(outward->DynamicBonesCompList()[2].empty()) << "a new change forgets the last chains";
  GFXConfig::Reset();
}

// Combines the fake loader with the script functions, so a test can start a change from Lua and
// finish it from C++. The Lua function done counts its calls in a global.
class OutwardAssetRowsTest : public OutwardAssetTest {
 protected:
  void SetUp() override {
    OutwardAssetTest::SetUp();
    Expose("GameUtil", GameUtilAppearance::Rows());
    engine::Object::DestroyImmediate(outward);
    outward = nullptr;
    SetGlobal("model", model);
    Run("calls = 0\nfunction done() calls = calls + 1 end");
  }
  void TearDown() override {
    // Waiting callbacks here are Lua functions. Recycling drops them before the base fixture is
    // taken down, and also takes the component out of the registry.
    if (OutwardComponent* comp = model->GetComponent<OutwardComponent>()) comp->OnRecycle();
    OutwardAssetTest::TearDown();
  }
  double Calls() { return std::get<double>(Value("calls")); }
};

TEST_F(OutwardAssetRowsTest, ChangeOutwardCallsBackOnlyWhenGivenExactlyFourArguments) {
  Run("GameUtil.ChangeOutward(model, 2, 'Hair_A', done)");
  OutwardComponent* added = model->GetComponent<OutwardComponent>();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(OutwardComponent::GetAll(), std::vector<OutwardComponent*>{added});
  EXPECT_EQ(Calls(), 0.0);
  ASSERT_TRUE(Complete("Hair_A", FashionAsset("Hair_A", {FashionJ("hair", "HairA")})));
  EXPECT_EQ(Calls(), 1.0);
  EXPECT_EQ(MeshName(*hair), "HairA");

  // A fifth argument makes the call run without a callback: the change still happens, but done is
  // neither kept nor called, so the count stays at 1.
  Run("GameUtil.ChangeOutward(model, 2, 'Hair_B', done, 1)");
  EXPECT_FALSE(added->HasPendingCallback(Part::Hair));
  ASSERT_TRUE(Complete("Hair_B", FashionAsset("Hair_B", {FashionJ("hair", "HairB")})));
  EXPECT_EQ(Calls(), 1.0);
  EXPECT_EQ(MeshName(*hair), "HairB");

  // Three arguments are also accepted, and the empty path restores the look within the call, so
  // there is nothing to complete.
  Run("GameUtil.ChangeOutward(model, 2, '')");
  EXPECT_TRUE(ShowsDefault(*hair));
}

TEST_F(OutwardAssetRowsTest, TheEmbroideryRowReachesTheArmourAndNullModelsAreNamed) {
  // Part 0 is the body. The embroidery call below needs this armour on the model first, because
  // its rectangle is what allows an embroidery at all.
  Run("GameUtil.ChangeOutward(model, 0, 'Armor_A', done)");
  Json props = {{"_AdditionTex", "none"}, {"_AdditionNormal", "none"}, {"_AdditionSpecular", "none"}, {"_AdditionOffset", {0, 0, 0, 0}}};
  ASSERT_TRUE(Complete("Armor_A", Asset("Armor_A", {Record("OutwardInfo", {{"Mesh", MeshJ("ArmorA")}, {"Material", MatJ("ArmorAMat", props)}, {"Bones", Json::array()}}),
                                                    Record("EmbroideryRect", {{"XMax", 16}, {"YMax", 16}})})));
  Run("GameUtil.ChangeDressEmbroidery(model, 'Emb_A')");
  const Json tex = {{"name", "EmbDiffuse"}, {"width", 4}, {"height", 4}, {"mipLevels", {true}}};
  ASSERT_TRUE(Complete("Emb_A", Asset("Emb_A", {Record("EmbroideryImg", {{"DiffuseTex", tex}})})));
  EXPECT_EQ(body->SharedMaterial()->GetTexture("_AdditionTex"), "EmbDiffuse");

  const struct {
    const char* chunk;
    const char* text;
  } rows[] = {
      {"GameUtil.ChangeOutward(nil, 0, 'Armor_A', done)", "ChangeOutward: param 1 must be SceneObject"},
      {"GameUtil.ChangeDressEmbroidery(nil, 'Emb_A')", "GameUtil :: ChangeDressEmbroidery -> the SceneObject is null."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.chunk);
    log.Take();
    Run(row.chunk);
    EXPECT_TRUE(Logged(row.text));
  }
  // Calls on a null model must stop before a load is queued, not just log.
  EXPECT_TRUE(pending.empty());
}

}  // namespace
}  // namespace client::test

namespace client::test {
namespace {

// The rim and flake values of both outward records are kept as the asset carries them; a value of
// the wrong shape keeps its default and the rest of the record is still read.
TEST(OutwardRecordsTest, RimAndFlakeValuesAreReadFromBothRecords) {
  const Json rim = {{"RimColor", {0.1, 0.2, 0.3, 0.4}}, {"RimPower", 2.5},  {"FlakeColorR", {1, 0, 0, 1}},
                    {"FlakeColorG", {0, 1, 0, 1}},       {"FlakeColorB", {0, 0, 1, 1}}, {"FlakeColorA", {0.5, 0.5, 0.5, 0.5}}};
  // The fashion entry gets all six values in their correct shape and serves as the full reading;
  // the plain record below mixes good and bad ones.
  Json fashion = FashionJ("hair", "HairA");
  fashion.update(rim);
  // Two values have the wrong shape: RimPower is a text and FlakeColorG has two numbers.
  // FlakeColorR and FlakeColorA are left out, so the plain record also covers missing keys.
  Json plain = {{"Mesh", MeshJ("Armour")}, {"RimPower", "strong"}, {"FlakeColorG", {1, 2}}};
  // Two correct values are added beside the bad ones. Finding them read shows that a bad value is
  // skipped on its own and does not end the reading.
  plain.update({{"RimColor", rim["RimColor"]}, {"FlakeColorB", rim["FlakeColorB"]}});
  const auto asset = Asset("Rims", {Record("FashionOutwardInfo", {{"FashionOutwardArray", {fashion}}}),
                                    Record("OutwardInfo", plain)});
  // The cast to a reference throws if the asset is of another type, so a wrong asset ends the test
  // here and not in a read through null.
  const auto& t = dynamic_cast<const engine::TemplateAsset&>(*asset).Template();
  const client::OutwardRecords records = client::OutwardRecords::Read(t);

  ASSERT_TRUE(records.Fashion.has_value());
  ASSERT_EQ(records.Fashion->FashionOutwardArray.size(), 1u);
  const client::FashionOutward& f = records.Fashion->FashionOutwardArray[0];
  EXPECT_EQ(f.SkinnedMeshName, "hair");
  EXPECT_EQ(f.RimColor, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_FLOAT_EQ(f.RimPower, 2.5f);
  EXPECT_EQ(f.FlakeColorR, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(f.FlakeColorG, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(f.FlakeColorB, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(f.FlakeColorA, glm::vec4(0.5f));

  ASSERT_TRUE(records.Outward.has_value());
  const client::OutwardInfo& o = *records.Outward;
  EXPECT_NE(o.Mesh, nullptr);
  EXPECT_EQ(o.RimColor, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_FLOAT_EQ(o.RimPower, 0.0f) << "a text is not a power";
  EXPECT_EQ(o.FlakeColorG, glm::vec4(0.0f)) << "two numbers are not a colour";
  EXPECT_EQ(o.FlakeColorB, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(o.FlakeColorA, glm::vec4(0.0f));
}

}  // namespace
}  // namespace client::test
