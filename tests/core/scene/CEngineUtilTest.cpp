/*
 * Exercises CEngineUtil on small scenes built by FrameHarness: layer masks, ground and model
 * heights, audio names, random values, child searches and component copies, canvas positions, mesh
 * splitting, texture checks and renderer flags. Many tests walk a table of cases, with
 * SCOPED_TRACE naming the failing row. OnLayer and Ground place the colliders that the casts hit.
 * The marker components are registered by name during static initialisation, because the object
 * tests look them up by type id. The UI canvas in Main is static, so the test that sets it resets
 * it before and after use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/scene/CEngineUtil.h"
#include "engine/render/MeshRenderer.h"
#include "core/scene/Main.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "support/FrameHarness.h"

using client::CEngineUtil;
using engine::LayerMask;

namespace {

// Sets position and layer before returning, so a collider the caller then adds starts out in the
// right place and on the right layer. The layer name must exist, since an unknown one has no
// usable number.
engine::SceneObject& OnLayer(support::FrameHarness& h, const char* name, glm::vec3 position, std::string_view layer) {
  engine::SceneObject& object = h.CreateObject(name);
  object.GetTransform().SetPosition(position);
  object.SetLayer(LayerMask::NameToLayer(layer));
  return object;
}

// A wide slab whose top face is at `top`.
engine::BoxCollider& Ground(support::FrameHarness& h, float top, std::string_view layer = "Terrain") {
  // The slab is 1 thick, so its centre sits half a unit below the top: for a top of 5 the centre
  // is at 4.5. It covers 20 units to each side of the origin.
  auto& box = OnLayer(h, "ground", {0, top - 0.5f, 0}, layer).AddComponent<engine::BoxCollider>();
  box.SetSize({40, 1, 40});
  return box;
}

}  // namespace

TEST(CEngineUtilLayers, NamedMasksHoldTheirLayers) {
  struct Case {
    int mask;
    std::vector<std::string_view> layers;
  };
  // The names do not tell the whole content: LayerMaskTerrainCameraCollision is expected to hold
  // Terrain and Buildings but not CameraCollision, and so equals the mask in the row after it.
  const Case cases[] = {
      {CEngineUtil::LayerMaskTerrain, {"Terrain"}},
      {CEngineUtil::LayerMaskCameraCollistion, {"CameraCollision"}},
      {CEngineUtil::LayerMaskEntity, {"Player", "NPC", "HostPlayer"}},
      {CEngineUtil::LayerMaskObstacle, {"Player", "NPC", "HostPlayer", "Blockable"}},
      {CEngineUtil::LayerMaskMovementObstacle, {"Blockable", "ClientBlockable"}},
      {CEngineUtil::LayerMaskTerrainCameraCollision, {"Terrain", "Buildings"}},
      {CEngineUtil::LayerMaskTerrainBuildingCameraCollision, {"Terrain", "Buildings"}},
      {CEngineUtil::LayerMaskCGCulling, {"UI", "NPC", "Player", "Invisible", "EntityAttached", "Fx", "HostPlayer"}},
      {CEngineUtil::LayerMaskShadows_L2,
       {"Terrain", "Player", "NPC", "HostPlayer", "Unblockable", "Clickable", "CG", "Shadow"}},
  };
  for (const Case& c : cases) {
    // The expected mask is built from layer names, so these rows do not depend on the layers'
    // numbers.
    int expected = 0;
    for (const std::string_view layer : c.layers) {
      // Stops the test here, because a negative layer number cannot be turned into a mask bit.
      ASSERT_GE(LayerMask::NameToLayer(layer), 0) << layer;
      expected |= LayerMask::MaskOf(LayerMask::NameToLayer(layer));
    }
    EXPECT_EQ(c.mask, expected) << c.layers.front();
  }
  EXPECT_EQ(CEngineUtil::Layer_Terrain, 8);
  EXPECT_EQ(CEngineUtil::LayerMaskTerrain, CEngineUtil::SupportedRaycastMapLayerMask);
  // Every row names only layers that exist, and every mask is set.
  std::set<std::string_view> names;
  for (const client::LayerMaskDefinition& row : CEngineUtil::MaskDefinitions()) {
    // The insert reports false for a repeated name; names must be unique because MaskByName uses
    // them as keys.
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    for (const std::string_view layer : row.layers) EXPECT_GE(LayerMask::NameToLayer(layer), 0) << layer;
    // 0 is also the answer for an unknown name, so a defined mask of 0 could not be told apart
    // from a missing one.
    EXPECT_NE(CEngineUtil::MaskByName(row.name), 0) << row.name;
  }
  EXPECT_EQ(CEngineUtil::MaskByName("LayerMaskNothing"), 0);
}

// The search starts 300 above the point (200 at or below -199) and reaches 599 down or to 200 past
// its start, whichever is longer.
TEST(CEngineUtilGround, MapHeightSearchesItsWindowOnTheGroundLayer) {
  struct Case {
    float pointY;
    float groundTop;
    float expected;
  };
  const float none = CEngineUtil::InvalidHeight;
  // For point 500 the cast starts at 800 and runs 1000, since 800 + 200 is more than 599, so it
  // ends at -200: a top at -199.5 is found, one at -200.5 is not. Point -199 shows that the start
  // is 200 there: with -199 + 300 = 101 the cast would begin below the ground at 150. For a top at
  // 310.5 the start at 310 lies inside the slab, which counts as a miss.
  const Case cases[] = {
      {10, 0, 0},          {0, 0, 0},           {-5, 0, 0},
      {10, 309.5f, 309.5f}, {10, 310.5f, none},  // start 310
      {10, -288.5f, -288.5f}, {10, -289.5f, none},  // down to -289
      {500, -199.5f, -199.5f}, {500, -200.5f, none},  // from 800 over 1000
      {-500, 199.5f, 199.5f}, {-500, -398.5f, -398.5f}, {-500, -399.5f, none},  // from 200 over 599
      {-199, 150, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "point " << c.pointY << ", ground " << c.groundTop);
    // A new harness for each row means that no slab from an earlier row can be hit.
    support::FrameHarness h;
    Ground(h, c.groundTop);
    EXPECT_NEAR(CEngineUtil::GetMapHeight({1, c.pointY, 1}, 0.0f), c.expected, 1e-3f);
    // A sphere of radius 0.3 must report the level of the ground it touches, not that of its own
    // centre, which stops 0.3 higher.
    EXPECT_NEAR(CEngineUtil::GetMapHeight({1, c.pointY, 1}, 0.3f), c.expected, 1e-2f);
  }
  support::FrameHarness h;
  // A surface on another layer does not count as ground, even right below the point.
  Ground(h, 5.0f, "Buildings");
  EXPECT_EQ(CEngineUtil::GetMapHeight({0, 0, 0}, 0.0f), none);
}

TEST(CEngineUtilGround, MapHeightOnAHeightFieldAndOverAHole) {
  support::FrameHarness h;
  auto& terrain = OnLayer(h, "terrain", {-10, 2, -10}, "Terrain").AddComponent<engine::TerrainCollider>();
  // Samples are stored row by row, x running fastest, and each step in x rises by 0.5.
  std::vector<float> heights;
  for (int z = 0; z < 11; ++z) {
    for (int x = 0; x < 11; ++x) heights.push_back(0.5f * static_cast<float>(x));
  }
  // Eleven samples with a spacing of 2 make ten cells a side, so the terrain reaches from -10 to
  // 10 in x and z.
  ASSERT_TRUE(terrain.SetHeights(11, 11, heights, {2, 2}));
  terrain.SetHole(5, 5, true);  // x and z from 0 to 2 in world units
  // Heights are interpolated and the object's own y of 2 is added: x = -9 is half a cell in,
  // giving 2 + 0.25 = 2.25, and x = 4 is sample 7, giving 2 + 3.5 = 5.5. The point at y = -300
  // still finds the surface, because its search starts at 200. The last two points lie over the
  // hole and beyond the edge.
  const struct {
    glm::vec3 point;
    float expected;
  } cases[] = {
      {{-10, 50, -10}, 2.0f}, {{-9, 0, -5}, 2.25f}, {{4, -300, 7}, 5.5f},
      {{1, 3, 1}, CEngineUtil::InvalidHeight}, {{11, 0, 0}, CEngineUtil::InvalidHeight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.z);
    EXPECT_NEAR(CEngineUtil::GetMapHeight(c.point, 0.0f), c.expected, 1e-3f);
  }
}

// A pole 0.0005 beside the cast line: the plain ray passes it, the narrowest sphere cast touches it.
TEST(CEngineUtilGround, RadiusBelowTheThresholdIsAPlainRay) {
  support::FrameHarness h;
  auto& ground = Ground(h, 0.0f);
  auto& pole = OnLayer(h, "pole", {0.5005f, 5, 0}, "Terrain").AddComponent<engine::BoxCollider>();
  pole.SetSize({1, 10, 1});
  struct Case {
    float radius;
    const engine::Collider* hit;
  };
  // A sphere of radius 0.0009 would reach the pole, so hitting the ground proves that no sphere
  // was cast. A negative radius is treated the same way. From 0.001 upwards the sphere meets the
  // pole first, as its top is at 10.
  const Case cases[] = {{0.0f, &ground}, {0.0009f, &ground}, {-1.0f, &ground}, {0.001f, &pole}, {0.5f, &pole}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    engine::RaycastHit hit;
    EXPECT_TRUE(CEngineUtil::RayCastWithRadius(c.radius, {0, 20, 0}, {0, -1, 0}, hit, 100.0f, engine::kAllLayers));
    EXPECT_EQ(hit.collider, c.hit);
  }
  engine::RaycastHit hit;
  // Nothing in the scene is on the NPC layer, so the cast reports false and the collider stays
  // null.
  EXPECT_FALSE(CEngineUtil::RayCastWithRadius(0.5f, {0, 20, 0}, {0, -1, 0}, hit, 100.0f, CEngineUtil::LayerMaskNPC));
  EXPECT_EQ(hit.collider, nullptr);
}

TEST(CEngineUtilModel, HeightFromTheFirstColliderKind) {
  struct Case {
    const char* name;
    bool inChild;
    float scale;
    float expected;
  };
  // The colliders are added one after another on the same object and none is removed, so each
  // change in the result shows which kind takes precedence: capsule before box, box before sphere.
  support::FrameHarness h;
  engine::SceneObject& model = h.CreateObject("model");
  model.GetTransform().SetLocalScale({1, 2, 1});
  auto& sphere = model.AddComponent<engine::SphereCollider>();
  sphere.SetCenter({0, 1, 0});
  sphere.SetRadius(0.5f);
  EXPECT_FLOAT_EQ(CEngineUtil::GetModelHeight(&model, 1.0f, false), 3.0f);  // (1 + 0.5) * 2
  auto& box = model.AddComponent<engine::BoxCollider>();
  box.SetCenter({0, 0.5f, 0});
  box.SetSize({1, 3, 1});
  EXPECT_FLOAT_EQ(CEngineUtil::GetModelHeight(&model, 1.0f, false), 4.0f);  // (0.5 + 1.5) * 2
  auto& capsule = model.AddComponent<engine::CapsuleCollider>();
  capsule.SetCenter({0, 1, 0});
  capsule.SetHeight(0.5f);
  capsule.SetRadius(0.75f);
  // The capsule's half height is 0.5 / 2 = 0.25. Without children the larger of half height and
  // radius counts, so scale 2 gives 1 * 2 + 0.75 * 2 * 2 = 5. With children the half height is
  // used, so scale 3 gives (1 + 0.25) * 2 * 3 = 7.5.
  const Case cases[] = {
      // Own capsule: 1 * s + max(0.25, 0.75) * 2 * s.
      {"own capsule", false, 1.0f, 2.5f},
      {"own capsule scaled", false, 2.0f, 5.0f},
      // Capsule searched with children: (1 + 0.25) * 2 * s.
      {"capsule with children", true, 1.0f, 2.5f},
      {"capsule with children scaled", true, 3.0f, 7.5f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(CEngineUtil::GetModelHeight(&model, c.scale, c.inChild), c.expected) << c.name;
  }
  // Immediate destruction is needed because the next check runs in the same frame and must find no
  // collider on the model.
  engine::Object::DestroyImmediate(&capsule);
  engine::Object::DestroyImmediate(&box);
  engine::Object::DestroyImmediate(&sphere);
  EXPECT_EQ(CEngineUtil::GetModelHeight(&model, false), 0.0f);
  EXPECT_EQ(CEngineUtil::GetModelHeight(nullptr, true), 0.0f);

  // Only the children carry colliders: found with the flag, not without; inactive ones never.
  engine::SceneObject& child = h.CreateObject("body", &model.GetTransform());
  auto& childBox = child.AddComponent<engine::BoxCollider>();
  childBox.SetSize({1, 4, 1});
  // The result is half of the box's height of 4; the model's own y scale of 2 does not enter into
  // it.
  EXPECT_FLOAT_EQ(CEngineUtil::GetModelHeight(&model, true), 2.0f);
  EXPECT_EQ(CEngineUtil::GetModelHeight(&model, false), 0.0f);
  child.SetActive(false);
  EXPECT_EQ(CEngineUtil::GetModelHeight(&model, true), 0.0f);
}

TEST(CEngineUtilText, WwiseNamesSplitIntoEventGroupAndState) {
  struct Case {
    const char* text;
    const char* event;
    const char* group;
    const char* state;
    bool complete;
  };
  // The text is cut at the first two slashes, and further slashes stay in the state. The result is
  // true as soon as both slashes are present, even when the parts around them are empty, as in
  // "/Ground/".
  const Case cases[] = {
      {"Play_Hit", "Play_Hit", "", "", false},
      {"Play_Step/Ground", "Play_Step", "Ground", "", false},
      {"Play_Step/Ground/Grass", "Play_Step", "Ground", "Grass", true},
      {"Play_Step/Ground/Grass/Wet", "Play_Step", "Ground", "Grass/Wet", true},
      {"/Ground/", "", "Ground", "", true},
      {"", "", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The outputs start with old text to show that they are overwritten even when the name is
    // incomplete.
    std::string event = "old", group = "old", state = "old";
    EXPECT_EQ(CEngineUtil::GetWwiseAudioName(c.text, event, group, state), c.complete);
    EXPECT_EQ(event, c.event);
    EXPECT_EQ(group, c.group);
    EXPECT_EQ(state, c.state);
  }
  // An extension marks a sound file. Only the part after the last slash counts, so the dot in
  // "dir.v2" is ignored, and a dot with nothing after it is no extension.
  const std::pair<const char*, bool> names[] = {
      {"Play_Hit", true}, {"Sound/hit.wav", false}, {"hit.ogg", false}, {"dir.v2/Play_Hit", true}, {"odd.", true}};
  for (const auto& [name, isEvent] : names) EXPECT_EQ(CEngineUtil::IsWwiseAudioName(name), isEvent) << name;
}

TEST(CEngineUtilText, HeightAcceptAndRandomValues) {
  // Only the height difference matters: 1.49 is accepted although the points are 9 apart in x and
  // z, while 1.5 is refused both upwards and downwards.
  EXPECT_TRUE(CEngineUtil::IsHeightAccept({0, 1.0f, 0}, {9, 2.49f, 9}));
  EXPECT_FALSE(CEngineUtil::IsHeightAccept({0, 1.0f, 0}, {0, 2.5f, 0}));
  EXPECT_FALSE(CEngineUtil::IsHeightAccept({0, 2.5f, 0}, {0, 1.0f, 0}));

  std::vector<glm::vec3> first;
  // Each run builds its own harness, which restarts the random source. Both runs must make the
  // same random calls in the same order, or the vectors kept from the first run would not match
  // those of the second.
  for (int run = 0; run < 2; ++run) {
    support::FrameHarness h;
    // A range of zero or less gives the identity rotation; the glm constructor takes w first.
    EXPECT_EQ(CEngineUtil::RandomXYQuaternion(0.0f), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(CEngineUtil::RandomXYQuaternion(-3.0f), glm::quat(1, 0, 0, 0));
    for (int i = 0; i < 20; ++i) {
      const glm::vec3 v = CEngineUtil::RandomVector3(2.0f);
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(v[axis], -2.0f);
        EXPECT_LE(v[axis], 2.0f);
      }
      if (run == 0) {
        first.push_back(v);
      } else {
        EXPECT_EQ(v, first[static_cast<size_t>(i)]);  // the engine's seeded source repeats
      }
    }
    const glm::vec3 euler = engine::Transform::QuatToEuler(CEngineUtil::RandomXYQuaternion(30.0f));
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
    // Angles come back between 0 and 360, so a turn of -30 reads as 330; the extra 0.01 absorbs
    // rounding.
    EXPECT_TRUE(euler.x <= 30.01f || euler.x >= 329.99f);
    EXPECT_TRUE(euler.y <= 30.01f || euler.y >= 329.99f);
  }
}

namespace {

// Has a plain number and an object handle, so a copy can be checked for both kinds of field.
class Marker : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }
  int value = 0;
  engine::Handle<engine::SceneObject> target;
  // Field copying works from this list, so a new field of Marker has to be added here to be
  // carried over.
  static void DeclareFields(engine::FieldList<Marker>& fields) { fields.Add("value", &Marker::value).Add("target", &Marker::target); }
};
// This type and the next have no fields; they serve as further type ids and as a source of the
// wrong type.
class OtherMarker : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }
};
class ThirdMarker : public engine::Component {
 public:
  bool TicksEachFrame() const override { return false; }
};

// The lambda runs while the variable is initialised, so the types are known before the tests ask
// for their ids.
const bool registered = [] {
  auto& registry = engine::ComponentTypeRegistry::Instance();
  registry.Register<Marker>("Marker");
  registry.Register<OtherMarker>("OtherMarker");
  registry.Register<ThirdMarker>("ThirdMarker");
  return true;
}();

}  // namespace

TEST(CEngineUtilObjects, SearchesCopiesAndReplacements) {
  ASSERT_TRUE(registered);
  support::FrameHarness h;
  // The tree is Root with children A and C, and B under A. Each of the three below Root gets a
  // different component type, so the order of search results can be read off.
  engine::SceneObject& root = h.CreateObject("Root");
  engine::SceneObject& a = h.CreateObject("A", &root.GetTransform());
  engine::SceneObject& b = h.CreateObject("B", &a.GetTransform());
  engine::SceneObject& c = h.CreateObject("C", &root.GetTransform());
  a.AddComponent<Marker>();
  b.AddComponent<ThirdMarker>();
  c.AddComponent<OtherMarker>();
  c.SetActive(false);

  EXPECT_EQ(CEngineUtil::FindChild(&root, "A/B"), &b);
  EXPECT_EQ(CEngineUtil::FindChild(&root.GetTransform(), "C"), &c);
  EXPECT_EQ(CEngineUtil::FindChild(&root, "B"), nullptr);
  EXPECT_EQ(CEngineUtil::Get<ThirdMarker>(&root, "A/B"), b.GetComponent<ThirdMarker>());
  // The search may also start from a component, in which case the path is resolved from the object
  // it sits on.
  EXPECT_EQ(CEngineUtil::Get<ThirdMarker>(a.GetComponent<Marker>(), "Missing"), nullptr);
  // The cast picks the overload for scene objects, since a bare nullptr would not say which one is
  // meant.
  EXPECT_EQ(CEngineUtil::Get<ThirdMarker>(static_cast<const engine::SceneObject*>(nullptr), "B"), nullptr);

  auto& registry = engine::ComponentTypeRegistry::Instance();
  using List = std::vector<engine::SceneObject*>;
  List found;
  CEngineUtil::FindChildLeaf(registry.IdOf<Marker>(), registry.IdOf<OtherMarker>(), registry.IdOf<ThirdMarker>(),
                             &root, found);
  EXPECT_EQ(found, (List{&a, &b, &c}));  // pre-order, inactive children included, not the root
  found.clear();
  CEngineUtil::FindChildLeaf(registry.IdOf<ThirdMarker>(), &root, found);
  EXPECT_EQ(found, (List{&b}));
  // A null root leaves the list as it was, so it still holds B from the call before.
  CEngineUtil::FindChildLeaf(registry.IdOf<Marker>(), nullptr, found);
  EXPECT_EQ(found, (List{&b}));

  // "oo" occurs only in "Root", two levels above B, so the check climbs the parents and accepts
  // part of a name.
  EXPECT_TRUE(CEngineUtil::HasNameInParent(&b, &b, "oo"));
  EXPECT_FALSE(CEngineUtil::HasNameInParent(&b, &root, "X"));

  // A copy takes the declared fields of the same type only.
  Marker& source = *a.GetComponent<Marker>();
  source.value = 7;
  source.target = &c;
  Marker* copy = CEngineUtil::AddComponent<Marker>(&b, source);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->value, 7);
  EXPECT_EQ(copy->target.Get(), &c);
  // A source of another type yields null instead of a partial copy.
  EXPECT_EQ(CEngineUtil::GetCopyOf<Marker>(copy, c.GetComponent<OtherMarker>()), nullptr);

  // Add replaces every component of the type with one new one.
  a.AddComponent<Marker>();
  // A has two markers at this point, one of them with value 7. Both must go, and the new one
  // starts from 0 instead of inheriting that value.
  Marker* fresh = CEngineUtil::Add<Marker>(&a);
  EXPECT_EQ(a.GetComponents<Marker>(), (std::vector<Marker*>{fresh}));
  EXPECT_EQ(fresh->value, 0);

  // Root has two direct children, A and the inactive C; B is removed along with A.
  CEngineUtil::ClearChild(&root.GetTransform());
  EXPECT_EQ(root.GetTransform().ChildCount(), 2u);  // destroyed at the end of the frame
  h.Step();
  EXPECT_EQ(root.GetTransform().ChildCount(), 0u);
}

TEST(CEngineUtilObjects, InstantiateAndCanvasPositions) {
  support::FrameHarness h;
  engine::SceneObject& parent = h.CreateObject("Parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  engine::SceneObject& item = h.CreateObject("Item", &parent.GetTransform());
  item.GetTransform().SetLocalPosition({1, 2, 3});
  engine::SceneObject* copy = CEngineUtil::Instantiate(&item);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
  // The copy has no parent but keeps the world position: 10 from the parent plus the local (1, 2,
  // 3) gives (11, 2, 3).
  EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(11, 2, 3));
  engine::SceneObject* placed = CEngineUtil::Instantiate(&item, {5, 5, 5}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->GetTransform().Position(), glm::vec3(5, 5, 5));
  EXPECT_EQ(CEngineUtil::Instantiate(nullptr), nullptr);

  // Clears the static canvas first, so the next call takes the path without a canvas: it returns
  // zero and logs a message.
  client::Main::Reset();
  EXPECT_EQ(CEngineUtil::WorldPositionToCanvas(&item), glm::vec3(0.0f));
  EXPECT_TRUE(h.LogContains("WorldPositionToCanvas Can not find UIRootCanvas!!"));
  engine::SceneObject& canvas = h.CreateObject("UIRootCanvas");
  canvas.GetTransform().SetPosition({1, 1, 1});
  canvas.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
  client::Main::UIRootCanvas = &canvas.GetTransform();
  // The offset from the canvas is divided by its scale: (11 - 1) / 0.5 = 20, (2 - 1) / 0.5 = 2 and
  // (3 - 1) / 0.5 = 4.
  const glm::vec3 local = CEngineUtil::WorldPositionToCanvas(&item);
  EXPECT_NEAR(local.x, 20.0f, 1e-4f);
  EXPECT_NEAR(local.y, 2.0f, 1e-4f);
  EXPECT_NEAR(local.z, 4.0f, 1e-4f);
  // The static pointer refers to an object in this test's scene and must not stay set after it.
  client::Main::Reset();
}

TEST(CEngineUtilMesh, SplitsIntoChunksOfAtMostSixtyThousandVertices) {
  // Separate quads, each with its own four vertices: the ascending blocks the split expects.
  auto quads = [](int count) {
    CEngineUtil::SMeshData mesh;
    for (int i = 0; i < count; ++i) {
      const float x = static_cast<float>(i);
      for (const glm::vec3 v : {glm::vec3(x, 0, 0), glm::vec3(x + 1, 0, 0), glm::vec3(x + 1, 0, 1), glm::vec3(x, 0, 1)}) {
        mesh.vertices.push_back(v);
      }
      const int v = 4 * i;
      for (const int index : {v, v + 1, v + 2, v, v + 2, v + 3}) mesh.indices.push_back(index);
    }
    return mesh;
  };
  std::vector<CEngineUtil::SMeshData> chunks;
  ASSERT_TRUE(CEngineUtil::SplitMeshData(quads(5), chunks));
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].vertices.size(), 20u);
  // A mesh that fits into one chunk keeps its indices unchanged.
  EXPECT_EQ(chunks[0].indices, quads(5).indices);

  // The first chunk takes 60000 vertices, exactly 15000 whole quads, and the second the remaining
  // 20004, so no quad crosses the border.
  const CEngineUtil::SMeshData big = quads(20001);  // 80004 vertices
  ASSERT_TRUE(CEngineUtil::SplitMeshData(big, chunks));
  ASSERT_EQ(chunks.size(), 2u);
  size_t triangles = 0;
  size_t vertices = 0;
  for (const CEngineUtil::SMeshData& chunk : chunks) {
    EXPECT_LE(chunk.vertices.size(), 60000u);
    // Indices must be relative to their own chunk: source vertex 60000 becomes 0 in the second
    // one.
    for (const int32_t index : chunk.indices) {
      ASSERT_GE(index, 0);
      ASSERT_LT(static_cast<size_t>(index), chunk.vertices.size());
    }
    triangles += chunk.indices.size() / 3;
    vertices += chunk.vertices.size();
  }
  EXPECT_EQ(chunks[0].vertices.size(), 60000u);
  EXPECT_EQ(vertices, big.vertices.size());
  // Every triangle lands in a chunk, the last one included.
  EXPECT_EQ(triangles, big.indices.size() / 3);
  EXPECT_EQ(chunks.back().vertices.back(), big.vertices.back());

  // Triangles that reach back before their chunk cannot be split by vertex blocks.
  CEngineUtil::SMeshData tangled = big;
  // This triangle uses vertices 0, 1 and 80003, so no single block of 60000 can hold it.
  tangled.indices.insert(tangled.indices.end(), {0, 1, static_cast<int32_t>(big.vertices.size() - 1)});
  // Failure also empties the output, which still held the two chunks of the successful split.
  EXPECT_FALSE(CEngineUtil::SplitMeshData(tangled, chunks));
  EXPECT_TRUE(chunks.empty());
  // An empty mesh counts as a success with no chunks, not as a failure.
  ASSERT_TRUE(CEngineUtil::SplitMeshData({}, chunks));
  EXPECT_TRUE(chunks.empty());
}

// Any failure to read answers false, never true.
TEST(CEngineUtilTextures, PixelChecksAnswerFalseOnEveryFailure) {
  using engine::Texture2D;
  using engine::TextureFormat;
  // Only this texture has pixel data that fits: 2 * 2 pixels of 4 bytes make 16. The others have a
  // size without data, no size at all, or a format value outside the usual ones.
  const Texture2D readable("icon", TextureFormat::RGBA32, 2, 2, std::vector<uint8_t>(16, 255));
  const Texture2D emptied("atlas", TextureFormat::RGB24, 4, 4, {});
  const Texture2D empty("zero", TextureFormat::Alpha8, 0, 0, {});
  const Texture2D unknown("odd", static_cast<TextureFormat>(99), 1, 1, std::vector<uint8_t>(4, 0));
  struct Case {
    const Texture2D* texture;
    int level;
    bool readable;
    const char* reason;
  };
  const Case cases[] = {
      {&readable, 0, true, ""},
      {&readable, 1, false, "Mip level 1 of texture 'icon' does not exist"},
      {&emptied, 0, false, "Texture 'atlas' is not readable"},
      {&empty, 0, false, "Texture 'zero' is not readable"},
      {&unknown, 0, false, "Texture 'odd' is not readable"},
      {nullptr, 0, false, "no texture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    std::string error = "stale";
    EXPECT_EQ(CEngineUtil::CanGetPixel32(c.texture, c.level, error), c.readable);
    // Searching from position 0 can match only at the start, so the reason is compared as a prefix
    // and more text may follow it.
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    // CanGetPixel takes no mip level, so it is compared only with the rows for level 0.
    if (c.level == 0) {
      EXPECT_EQ(CEngineUtil::CanGetPixel(c.texture), c.readable);
    }
  }
  EXPECT_FALSE(CEngineUtil::IsCompressFormat(readable));
  for (const TextureFormat format : {TextureFormat::Alpha8, TextureFormat::ARGB4444, TextureFormat::RGB24,
                                     TextureFormat::RGBA32, TextureFormat::ARGB32, TextureFormat::RGB565}) {
    EXPECT_FALSE(CEngineUtil::IsCompressFormat(format)) << static_cast<int>(format);
  }
  for (const TextureFormat format : {TextureFormat::DXT1, TextureFormat::DXT5, TextureFormat::ETC_RGB4,
                                     TextureFormat::ETC2_RGBA8}) {
    EXPECT_TRUE(CEngineUtil::IsCompressFormat(format)) << static_cast<int>(format);
  }
  // An unknown format value must be reported as compressed, not as plain.
  EXPECT_TRUE(CEngineUtil::IsCompressFormat(unknown));
}

TEST(CEngineUtilRenderers, DisableLightAndShadowAndCastShadowsOverInactiveChildren) {
  support::FrameHarness h;
  auto& model = h.CreateObject("Model");
  auto& hidden = h.CreateObject("Hidden", &model.GetTransform());
  // Hidden before the call, to show that the shadow setting also reaches renderers on inactive
  // children.
  hidden.SetActive(false);
  auto* top = &model.AddComponent<engine::MeshRenderer>();
  auto* inner = &hidden.AddComponent<engine::MeshRenderer>();
  CEngineUtil::EnableCastShadows(&model, false);
  EXPECT_EQ(top->ShadowCasting(), engine::ShadowCastingMode::Off);
  EXPECT_EQ(inner->ShadowCasting(), engine::ShadowCastingMode::Off);
  // A null object must be ignored without an error, and so must a null renderer at the end.
  CEngineUtil::EnableCastShadows(nullptr, true);
  CEngineUtil::DisableLightAndShadow(inner);
  EXPECT_FALSE(inner->UseLightProbes());
  EXPECT_FALSE(inner->ReceiveShadows());
  EXPECT_TRUE(top->UseLightProbes()) << "only the renderer given";
  CEngineUtil::DisableLightAndShadow(nullptr);
}
