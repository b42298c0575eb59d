// Cut-scene actors as the instantiation of an asset creates them: the camera, the host copy, a
// template actor, a scene object, and their binding into the timeline objects.
#include "CutsceneFixture.h"
#include "engine/render/GUILayer.h"
#include "cutscene/CGEntity.h"
#include "engine/physics/LayerMask.h"
#include "entity/ObjectBehaviour.h"
#include "world/WorldServices.h"

namespace client::test {
namespace {

using Type = CGEntity::EntityType;

// Authors placeholders under a root, snapshots that root into a template and instantiates it,
// because a CGEntity does its work while the copy is being created. Placeholder and Child fill the
// authoring tree, Instantiate consumes it, and the test then inspects the returned instance.
// Everything an entity looks up outside the tree, such as the host, template assets or scene
// objects, must therefore exist before Instantiate is called.
class CGEntityTest : public CutsceneTest {
 protected:
  void SetUp() override {
    CutsceneTest::SetUp();
    // Stands in for the game's post-processing setup and records which camera object it was called
    // for. Answering null also shows that the camera is completed without a chain component.
    WorldServices::Current().addPostProcessChain = [this](engine::SceneObject& camera) -> engine::Component* {
      chained.push_back(camera.Name());
      return nullptr;
    };
    root = &harness.CreateObject("CG_Actors");
  }
  void TearDown() override {
    // The services are shared beyond one test and the hook captures this fixture, so it is dropped
    // before the fixture goes away.
    WorldServices::Current() = {};
    CutsceneTest::TearDown();
  }
  // The placeholder's own name is only a holder. The object an entity creates is named after
  // entityId, and that is the name the tests search for; a Scene entity creates nothing and uses
  // path to find an existing object.
  CGEntity& Placeholder(const char* name, Type type, const char* entityId, std::string path = "") {
    CGEntity& entity = harness.CreateObject(name, &root->GetTransform()).AddComponent<CGEntity>();
    entity.type = type;
    entity.EntityId = entityId;
    entity.path = std::move(path);
    entity.artPath = "|art";
    return entity;
  }
  template <class T>
  T& Child(const char* name) {
    return harness.CreateObject(name, &root->GetTransform()).AddComponent<T>();
  }
  // Instantiates what was authored under `root` as a cut-scene asset is, and drops the authoring copy.
  engine::SceneObject& Instantiate() {
    // The snapshot has to come before the destruction, since it is taken from the live tree.
    // Destroying the authoring copy next ensures that later lookups meet only instantiated
    // objects. With root null afterwards, Placeholder and Child can no longer be called, so all
    // authoring belongs before this point.
    const engine::ObjectTemplate authored = engine::ObjectTemplate::FromObject(*root);
    engine::Object::DestroyImmediate(root);
    root = nullptr;
    return authored.Instantiate(harness.Engine());
  }

  engine::SceneObject* root = nullptr;
  std::vector<std::string> chained;
};

TEST_F(CGEntityTest, CameraActorIsACutsceneCameraBoundIntoItsShotsAndGroups) {
  auto& shot = Child<Storyreel::StoryreelShot>("Shot");
  auto& group = Child<Storyreel::ActorTrackGroup>("CamGroup");
  CGEntity& entity = Placeholder("CamHolder", Type::Camera, "CgCam");
  entity.position = {1.0f, 2.0f, 3.0f};
  entity.rotation = {0.0f, 90.0f, 0.0f};
  // These point at objects inside the authoring tree. Instantiation has to redirect them to the
  // matching objects of the copy, which is why the checks read the shot and the group of the
  // instance.
  entity.storyreelShot = {&shot};
  entity.actor = {&group};
  engine::SceneObject& instance = Instantiate();

  engine::Transform* made = instance.GetTransform().Find("CgCam");
  ASSERT_NE(made, nullptr) << "parented to the instance root";
  const auto* camera = made->GetSceneObject().GetComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  // Each of these layers must be absent from the culling mask, while layer 0 must stay in it: the
  // camera draws the scene but not the game's own actors and interface.
  for (const char* hidden : {"UI", "NPC", "Player", "Invisible", "EntityAttached", "Fx", "HostPlayer"}) {
    EXPECT_FALSE(engine::LayerMask::Contains(camera->CullingMask(), engine::LayerMask::NameToLayer(hidden))) << hidden;
  }
  EXPECT_TRUE(engine::LayerMask::Contains(camera->CullingMask(), 0)) << "the scene itself is drawn";
  EXPECT_EQ(camera->Depth(), 5.0f);
  EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.1f);
  EXPECT_FLOAT_EQ(camera->FarClipPlane(), 2500.0f);
  EXPECT_FALSE(camera->UseOcclusionCulling());
  EXPECT_NE(made->GetSceneObject().GetComponent<engine::GUILayer>(), nullptr) << "it draws the screen's GUI elements";
  EXPECT_NEAR(made->Position().y, 2.0f, 1e-5f);
  // Comparing the whole list proves that the hook ran exactly once, for the created camera and
  // nothing else.
  EXPECT_EQ(chained, std::vector<std::string>{"CgCam"});
  auto* instShot = instance.GetComponentInChildren<Storyreel::StoryreelShot>(true);
  auto* instGroup = instance.GetComponentInChildren<Storyreel::ActorTrackGroup>(true);
  EXPECT_EQ(instShot->shotCamera.Get(), camera);
  EXPECT_EQ(instGroup->Actor(), made);
}

TEST_F(CGEntityTest, HostCopyIsAPuppetOnTheCutsceneLayer) {
  engine::SceneObject& hero = harness.CreateObject("Hero");
  hero.AddComponent<ObjectBehaviour>();
  harness.CreateObject("Weapon", &hero.GetTransform());
  // Set before Instantiate because the copy is taken from this global during instantiation. The
  // hero lies outside the authored root, so it is not part of the template.
  Main::HostPalyer = &hero.GetTransform();
  Placeholder("HostHolder", Type::HostPlayer, "HostCopy").position = {4.0f, 0.0f, 0.0f};
  engine::SceneObject& instance = Instantiate();

  engine::Transform* copy = instance.GetTransform().Find("HostCopy");
  ASSERT_NE(copy, nullptr);
  // The copy keeps the behaviour component but disabled, so game logic does not drive it; only the
  // timeline should move it.
  EXPECT_FALSE(copy->GetSceneObject().GetComponent<ObjectBehaviour>()->Enabled());
  EXPECT_TRUE(hero.GetComponent<ObjectBehaviour>()->Enabled()) << "the host itself is untouched";
  EXPECT_EQ(copy->GetSceneObject().Layer(), CGEntity::LAYER_CG);
  // The weapon is a child, so this shows that the layer change goes down the hierarchy and not
  // just to the root of the copy.
  EXPECT_EQ(copy->Find("Weapon")->GetSceneObject().Layer(), 27);
  EXPECT_NEAR(copy->Position().x, 4.0f, 1e-5f);
}

TEST_F(CGEntityTest, TemplateActorsFillMultiActorSlotsInOrderAndEffectsStartHidden) {
  engine::SceneObject& sparkRoot = harness.CreateObject("Spark");
  // Templates are found here by path. "Missing.prefab" has no entry, which gives entity C below
  // its failed load.
  assets["Fx/Spark.prefab"] = std::make_shared<engine::TemplateAsset>("Spark", engine::ObjectTemplate::FromObject(sparkRoot));
  engine::Object::DestroyImmediate(&sparkRoot);
  engine::SceneObject& holder = harness.CreateObject("Holder");

  auto& multi = Child<Storyreel::MultiActorTrackGroup>("Crowd");
  engine::Transform* preset = &harness.CreateObject("Preset").GetTransform();
  // Two empty slots around a filled one. The first entity takes slot 0; the second finds slot 1
  // occupied and goes on to slot 2. The preset lives outside the authored root, so the copy still
  // refers to the same object.
  multi.actors = {nullptr, preset, nullptr};
  CGEntity& first = Placeholder("A", Type::Sfx, "SparkA", "Fx/Spark.prefab");
  first.multiActor = {&multi};
  CGEntity& second = Placeholder("B", Type::Monster, "SparkB", "Fx/Spark.prefab");
  second.multiActor = {&multi};
  // Names an object already in the scene as the parent, so SparkB is searched for under Holder and
  // not under the instance. The position then counts as local to that parent.
  second.clientPath = "Holder";
  second.position = {0.0f, 1.0f, 0.0f};
  Placeholder("C", Type::Npc, "Nothing", "Missing.prefab");
  engine::SceneObject& instance = Instantiate();

  engine::Transform* a = instance.GetTransform().Find("SparkA");
  ASSERT_NE(a, nullptr);
  // Only the effect type starts hidden: the monster built from the same template is active, so the
  // difference comes from the type and not from the asset.
  EXPECT_FALSE(a->GetSceneObject().ActiveSelf()) << "an effect waits for the timeline";
  EXPECT_EQ(a->GetSceneObject().Layer(), 27);
  engine::Transform* b = holder.GetTransform().Find("SparkB");
  ASSERT_NE(b, nullptr) << "placed under the client object";
  EXPECT_TRUE(b->GetSceneObject().ActiveSelf());
  EXPECT_NEAR(b->LocalPosition().y, 1.0f, 1e-5f);
  const auto actors = instance.GetComponentInChildren<Storyreel::MultiActorTrackGroup>(true)->Actors();
  ASSERT_EQ(actors.size(), 3u);
  EXPECT_EQ(actors[0], a);
  EXPECT_EQ(actors[1], preset) << "a filled slot is left alone";
  EXPECT_EQ(actors[2], b);
  EXPECT_EQ(instance.GetTransform().Find("Nothing"), nullptr) << "a failed load makes nothing";
}

TEST_F(CGEntityTest, SceneActorsAndSetParentItems) {
  engine::SceneObject& world = harness.CreateObject("World");
  engine::SceneObject& props = harness.CreateObject("Props", &world.GetTransform());
  engine::SceneObject& tree = harness.CreateObject("Tree", &props.GetTransform());
  harness.CreateObject("Branch", &tree.GetTransform());

  auto& toActor = Child<Storyreel::SetParent>("ToActor");
  auto& toBranch = Child<Storyreel::SetParent>("ToBranch");
  toBranch.child = "Branch";
  auto& lost = Child<Storyreel::SetParent>("Lost");
  lost.child = "Leaf";
  auto& group = Child<Storyreel::ActorTrackGroup>("WorldGroup");
  CGEntity& entity = Placeholder("TreeHolder", Type::Scene, "unused", "World/Props/Tree");
  // Mixes the possible outcomes in one list. Without a child name the item gets the actor itself,
  // "Branch" resolves to the object below Tree, and "Leaf" matches nothing and leaves the parent
  // null. The null entry is skipped without ending the loop, since the items after it are still
  // handled.
  entity.setParent = {&toActor, nullptr, &toBranch, &lost};
  Placeholder("WorldHolder", Type::Scene, "unused", "World").actor = {&group};
  engine::SceneObject& instance = Instantiate();

  const auto items = instance.GetComponentsInChildren<Storyreel::SetParent>(true);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->parent.Get(), &tree);
  EXPECT_EQ(items[1]->parent.Get()->Name(), "Branch");
  EXPECT_EQ(items[2]->parent.Get(), nullptr);
  EXPECT_FALSE(Logged("CGEntity :this is just a info :World/Props/Tree|art\n")) << logged;
  EXPECT_FALSE(Logged("CGEntity :Cannot find child  :World/Props/Tree|artLeaf\n")) << logged;
  EXPECT_EQ(instance.GetComponentInChildren<Storyreel::ActorTrackGroup>(true)->Actor(), &world.GetTransform())
      << "a path without a child part names the root";
}

}  // namespace
}  // namespace client::test
