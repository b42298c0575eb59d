// Emission on the fixed clock: how many nodes each way emits, where they start, when a layer and
// the effect are done, and what an effect out of view or a broken asset does.
#include <glm/geometric.hpp>

#include "engine/Random.h"

#include "engine/bundles/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "QelvoFixture.h"

namespace client::Qelvo::test {
namespace {

using EmissionTest = QelvoTest;

// Each step adds 20/30 to the accumulator, so the second step reaches 1.33; one node goes out and
// the remaining 0.33 is dropped. Keeping that remainder would change the count pinned below.
TEST_F(EmissionTest, RateKeepsItsAccumulatorAndNeverExceedsThePool) {
  EffectLayer& wide = AddLayer("Wide");
  wide.MaxENodes = 100;
  wide.EmitRate = 20.0f;
  EffectLayer& narrow = AddLayer("Narrow");
  narrow.MaxENodes = 5;
  narrow.EmitRate = 20.0f;
  narrow.IsNodeLifeLoop = false;
  // At 15 nodes a second and 0.3 s of life, 4 or 5 nodes are alive at a time. The pool of five is
  // thus pushed to its limit, and its slots have to be reused to emit more.
  narrow.NodeLifeMin = narrow.NodeLifeMax = 0.3f;
  Start();
  int most = 0;
  for (int frame = 0; frame < 60; ++frame) {
    h.Step(1);
    // Sampled after every step, since the peak may have passed by the last one.
    most = std::max(most, Active(narrow));
  }
  // At 30 steps a second a rate of 20 reaches one node every second step, and the accumulator
  // restarts at each emission, so two seconds give 30 nodes rather than 40.
  EXPECT_EQ(wide.EmittedThisPlay(), 30);
  EXPECT_EQ(most, 5);
  EXPECT_GT(narrow.EmittedThisPlay(), 5) << "dead nodes are emitted again";
  EXPECT_FALSE(h.LogContains("out index!"));
}

TEST_F(EmissionTest, ABurstGoesOffOnceAndEndsTheEffectWhenItsNodesDie) {
  EffectLayer& burst = AddLayer("Burst");
  burst.IsBurstEmit = true;
  // In a burst the rate is a node count, not a speed: 10 are asked for and the pool lets 6
  // through.
  burst.EmitRate = 10.0f;
  burst.MaxENodes = 6;
  burst.IsNodeLifeLoop = false;
  burst.NodeLifeMin = burst.NodeLifeMax = 0.5f;
  Start();
  h.Step(1);
  EXPECT_EQ(Active(burst), 6);
  // Eleven steps are about 0.37 s, short of the 0.5 s life, so a second burst would show in the
  // count while the first nodes still live.
  h.Step(10);
  EXPECT_EQ(burst.EmittedThisPlay(), 6);
  EXPECT_TRUE(fx->Enabled());
  h.StepSeconds(0.3f);
  EXPECT_EQ(Active(burst), 0);
  EXPECT_FALSE(fx->Enabled()) << "a life of -1 ends once every layer is done";
}

// Emission stops at 2 s and the last nodes live until about 2.5 s. The checks at 2.3 s and 2.7 s
// sit on either side of that, so the effect may end neither with its emission nor long after its
// nodes.
TEST_F(EmissionTest, EmissionCyclesEndTheEffectAfterTheLastNodeAndEndlessOnesNever) {
  EffectLayer& once = AddLayer("Once");
  once.EmitLoop = 1;
  once.EmitDuration = 2.0f;
  once.EmitRate = 10.0f;
  once.MaxENodes = 20;
  once.IsNodeLifeLoop = false;
  once.NodeLifeMin = once.NodeLifeMax = 0.5f;
  Start();
  h.StepSeconds(2.3f);
  EXPECT_TRUE(fx->Enabled()) << "the last nodes are still alive";
  h.StepSeconds(0.4f);
  EXPECT_FALSE(fx->Enabled());

  // The endless effect gets a harness of its own, with its own scene and clock. It needs a camera
  // too, because nodes out of view don't emit.
  support::FrameHarness other;
  RegisterQelvoTypes();
  other.CreateObject("Camera").AddComponent<engine::Camera>().GetTransform().SetPosition({0, 0, -10});
  engine::SceneObject& object = other.CreateObject("Endless");
  auto& endless = object.AddComponent<QelvoComponent>();
  // Held back until its layer is configured; SetActive below starts the play.
  endless.SetEnabled(false);
  auto& layer = other.CreateObject("L", &object.GetTransform()).AddComponent<EffectLayer>();
  // A layer without a material would be left out of the effect and emit nothing.
  layer.Material = std::make_shared<engine::Material>("m", "s");
  layer.EmitLoop = -1;
  layer.EmitDuration = 1.0f;
  layer.MaxENodes = 4;
  layer.IsNodeLifeLoop = false;
  endless.SetActive(true);
  other.StepSeconds(5.0f);
  EXPECT_TRUE(endless.Enabled());
  // More than ten nodes out of a pool of four means that slots were reused over the five
  // one-second cycles.
  EXPECT_GT(layer.EmittedThisPlay(), 10);
}

// Fourteen steps are 0.47 s of real time, just short of the start. Eighteen are 0.6 s, past it,
// while the halved game clock has only reached 0.3 s and would still keep the layer shut.
TEST_F(EmissionTest, StartTimeGatesOnRealTime) {
  EffectLayer& late = AddLayer("Late");
  late.StartTime = 0.5f;
  late.MaxENodes = 50;
  h.Engine().GetTime().SetTimeScale(0.5f);
  Start();
  h.Step(14);
  EXPECT_EQ(late.EmittedThisPlay(), 0);
  h.Step(4);
  EXPECT_GT(late.EmittedThisPlay(), 0) << "real time, not the slowed game time, opens the layer";
}

// The three layers share one run: ten steps while the client moves, then another second so that
// the curve passes its end.
TEST_F(EmissionTest, DistanceAndCurveEmission) {
  engine::SceneObject& client = h.CreateObject("Client");
  EffectLayer& trail = AddLayer("ByDistance");
  trail.ClientTransform = &client.GetTransform();
  trail.EmitWay = EEmitWay::ByDistance;
  trail.DiffDistance = 1.0f;
  trail.MaxENodes = 50;
  EffectLayer& curve = AddLayer("ByCurve");
  curve.EmitWay = EEmitWay::ByCurve;
  curve.MaxENodes = 50;
  curve.EmitterCurveX.TimeLen = 1.0f;
  curve.EmitterCurveX.MaxValue = 10.0f;
  // The curve gives the running total of nodes, not a rate: it ends at 1 * 10, so ten nodes come
  // out. Read as a rate, it would add up to only five over the second.
  curve.EmitterCurveX.Curve01 = engine::tween::AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
  EffectLayer& noCurve = AddLayer("NoCurve");
  noCurve.EmitWay = EEmitWay::ByCurve;
  Start();
  for (int i = 0; i < 10; ++i) {
    // The client moves before the step, so the starting node goes out at 0.5. The next ones follow
    // at 1.5, 2.5, 3.5 and 4.5, and the last half unit up to 5 is too short for another.
    client.GetTransform().SetPosition({0.5f * static_cast<float>(i + 1), 0, 0});
    h.Step(1);
  }
  EXPECT_EQ(trail.EmittedThisPlay(), 1 + 4) << "one at the start, then one per unit moved";
  h.StepSeconds(1.0f);
  EXPECT_EQ(curve.EmittedThisPlay(), 10);
  EXPECT_TRUE(curve.emitter->CurveEmitDone);
  EXPECT_EQ(noCurve.EmittedThisPlay(), 0);
  int warnings = 0;
  // Each matching line adds 1, as the comparison converts to an int.
  for (const auto& line : h.LogLines()) warnings += line.find("emitter hasn't set a curve yet!") != std::string::npos;
  EXPECT_EQ(warnings, 1) << "once per play, not once per step";
}

// Uniform shapes place a node by its slot, so exact positions can be checked. The sphere and the
// box scatter their nodes, so those are held to a radius and to bounds.
TEST_F(EmissionTest, ShapesPlaceNodesAsAuthored) {
  engine::SceneObject& a = h.CreateObject("A");
  engine::SceneObject& b = h.CreateObject("B");
  b.GetTransform().SetPosition({4, 0, 0});
  EffectLayer& line = StillLayer(4);
  line.EmitType = EMITTYPE::LINE;
  line.EmitUniform = true;
  line.LineStartObj = &a.GetTransform();
  line.LineEndObj = &b.GetTransform();
  EffectLayer& circle = AddLayer("Circle");
  circle.EmitRate = 0.0f;
  circle.MaxENodes = 4;
  circle.EmitType = EMITTYPE::CIRCLE;
  circle.EmitUniform = true;
  circle.Radius = 2.0f;
  EffectLayer& sphere = AddLayer("Sphere");
  sphere.EmitRate = 0.0f;
  sphere.MaxENodes = 20;
  sphere.EmitType = EMITTYPE::SPHERE;
  sphere.Radius = 3.0f;
  sphere.EmitPoint = {1, 0, 0};
  EffectLayer& box = AddLayer("Box");
  box.EmitRate = 0.0f;
  box.MaxENodes = 20;
  box.EmitType = EMITTYPE::BOX;
  box.BoxSize = {2, 4, 6};
  Start();
  line.AddNodes(4);
  circle.AddNodes(4);
  sphere.AddNodes(20);
  box.AddNodes(20);
  for (int i = 0; i < 4; ++i) {
    // Slot i sits at (i + 1) / 4 of the line: 1, 2, 3 and 4. The end point gets a node and the
    // start point doesn't. The circle counts the same way, from 90 to 360 degrees.
    EXPECT_NEAR(Node(line, i).Position.x, static_cast<float>(i + 1), 1e-5f) << "slot " << i;
    const glm::vec3 p = Node(circle, i).Position;
    EXPECT_NEAR(glm::length(p), 2.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
  }
  EXPECT_NEAR(Node(circle, 3).Position.x, 2.0f, 1e-4f) << "the last slot closes the circle at 360 degrees";
  EXPECT_NEAR(glm::dot(Node(circle, 0).Position, Node(circle, 1).Position), 0.0f, 1e-4f) << "90 degrees apart";
  // The bounds start inside out, so that the first node sets both.
  glm::vec3 low(1e9f), high(-1e9f);
  for (int i = 0; i < 20; ++i) {
    EXPECT_NEAR(glm::length(Node(sphere, i).Position - sphere.EmitPoint), 3.0f, 1e-4f);
    low = glm::min(low, Node(box, i).Position);
    high = glm::max(high, Node(box, i).Position);
  }
  // BoxSize is the full extent, so a size of 2, 4, 6 reaches 1, 2 and 3 to either side of the
  // centre.
  EXPECT_TRUE(glm::all(glm::greaterThanEqual(low, glm::vec3(-1, -2, -3))));
  EXPECT_TRUE(glm::all(glm::lessThanEqual(high, glm::vec3(1, 2, 3))));
  EXPECT_GT(high.z - low.z, 2.0f) << "spread over the box";
}

// Without SyncClient the emit point is added to the client's position unturned, 5 + 1 = 6. With
// it, the point is turned by the client and Position stays relative to the client; GetOriginalPos
// adds the client's position to get back to the world.
TEST_F(EmissionTest, PointEmissionWithAndWithoutSyncClient) {
  engine::SceneObject& client = h.CreateObject("Client");
  client.GetTransform().SetPosition({5, 0, 0});
  client.GetTransform().SetEulerAngles({0, 90, 0});
  EffectLayer& world = StillLayer();
  world.ClientTransform = &client.GetTransform();
  world.EmitPoint = {1, 0, 0};
  EffectLayer& synced = AddLayer("Synced");
  synced.EmitRate = 0.0f;
  synced.ClientTransform = &client.GetTransform();
  synced.SyncClient = true;
  synced.EmitPoint = {1, 0, 0};
  Start();
  world.AddNodes(1);
  synced.AddNodes(1);
  const glm::vec3 p = Node(world, 0).Position;
  EXPECT_NEAR(glm::length(p - glm::vec3(6, 0, 0)), 0.0f, 1e-5f) << "not turned by the client";
  // Taken from the client's own rotation, so the test doesn't depend on which way a positive turn
  // about y goes.
  const glm::vec3 turned = client.GetTransform().Rotation() * glm::vec3(1, 0, 0);
  EXPECT_NEAR(glm::length(Node(synced, 0).Position - turned), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(Node(synced, 0).GetOriginalPos() - (turned + glm::vec3(5, 0, 0))), 0.0f, 1e-5f);
}

TEST_F(EmissionTest, MeshEmissionGuardsSmallAndEmptyMeshes) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> triangles;
    int type;
    glm::vec3 expected;
    bool warns;
  };
  // Type 0 places nodes on vertices and type 1 at the centre of a triangle: (0 + 3 + 0) / 3 = 1 in
  // x and in y. The last row has a vertex but still warns, because its type needs triangles.
  const std::vector<Case> cases = {
      {"one vertex", {{1, 2, 3}}, {}, 0, {1, 2, 3}, false},
      {"one triangle", {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {0, 1, 2}, 1, {1, 1, 0}, false},
      {"no vertices", {}, {}, 0, {7, 7, 7}, true},
      {"no triangles", {{1, 1, 1}}, {}, 1, {7, 7, 7}, true},
  };
  std::vector<EffectLayer*> layers;
  for (const Case& c : cases) {
    EffectLayer& layer = AddLayer(c.name);
    layer.EmitRate = 0.0f;
    layer.EmitType = EMITTYPE::Mesh;
    layer.EmitUniform = true;
    layer.EmitMeshType = c.type;
    layer.EmitMesh = std::make_shared<engine::Mesh>(c.name, c.vertices, c.triangles);
    layers.push_back(&layer);
  }
  Start();
  for (size_t i = 0; i < cases.size(); ++i) {
    // A marker position: if the mesh has nothing to emit from, the node must still be here
    // afterwards.
    Node(*layers[i], 0).Position = {7, 7, 7};
    // Cleared for each case, or the warning of one mesh would count for the next.
    h.ClearLog();
    layers[i]->AddNodes(1);
    EXPECT_NEAR(glm::length(Node(*layers[i], 0).Position - cases[i].expected), 0.0f, 1e-5f) << cases[i].name;
    EXPECT_EQ(h.LogContains("please set a mesh to the emitter."), cases[i].warns) << cases[i].name;
  }
}

TEST_F(EmissionTest, OutOfViewNodesNeitherEmitNorMoveButTheLifeClockRuns) {
  engine::SceneObject& client = h.CreateObject("Client");
  client.GetTransform().SetPosition({0, 0, -20});
  EffectLayer& layer = AddLayer("Behind");
  layer.ClientTransform = &client.GetTransform();
  layer.MaxENodes = 10;
  layer.OriVelocityAxis = {1, 0, 0};
  layer.OriSpeed = 1.0f;
  Start();
  h.Step(10);
  EXPECT_EQ(layer.EmittedThisPlay(), 0);
  // The effect's clock covers all ten steps although nothing was emitted.
  EXPECT_NEAR(fx->ElapsedTime, 10.0f / 30.0f, 1e-3f);
  client.GetTransform().SetPosition({0, 0, 0});
  h.Step(4);
  ASSERT_GT(layer.EmittedThisPlay(), 0);
  const glm::vec3 moved = Node(layer, 0).Position;
  EXPECT_GT(moved.x, 0.0f);
  // Behind the camera again: the mesh's box and the client both out of view.
  client.GetTransform().SetPosition({0, 0, 20});
  // The emitted nodes stayed near the origin, so moving the client alone wouldn't take their mesh
  // out of view.
  camera->GetTransform().SetEulerAngles({0, 180, 0});
  const int emitted = static_cast<int>(layer.EmittedThisPlay());
  h.Step(5);
  EXPECT_EQ(layer.EmittedThisPlay(), emitted);
  EXPECT_EQ(Node(layer, 0).Position, moved);
}

// The layer is dropped before it gets an emitter, and the list closes up: Drawn is at index 0
// although it was added second. Both log texts are matched word for word, so rewording either
// breaks this test.
TEST_F(EmissionTest, ALayerWithoutMaterialIsLeftOutWithItsWarning) {
  EffectLayer& bare = AddLayer("Bare");
  bare.Material = nullptr;
  AddLayer("Drawn");
  Start();
  EXPECT_TRUE(h.LogContains("effect layer: Bare has no material, please assign a material first!"));
  ASSERT_EQ(fx->EflList.size(), 1u);
  EXPECT_EQ(fx->EflList[0]->GetSceneObject().Name(), "Drawn");
  EXPECT_EQ(bare.emitter, nullptr);
  EXPECT_TRUE(h.LogContains("effect layer: Drawn haven't assign a client transform, automaticly set to itself."));
}

TEST_F(EmissionTest, LayersOfOneMaterialShareOnePoolThatGrowsInBlocks) {
  // The counter is static and keeps the pools of earlier tests, so only the difference counts.
  const int before = VertexPool::CreateCount;
  EffectLayer& a = StillLayer(8);
  EffectLayer& b = AddLayer("Same");
  b.MaxENodes = 2;
  b.EmitRate = 0.0f;
  AddLayer("Other", "fx_blend").EmitRate = 0.0f;
  Start();
  // Three layers but two materials, hence two pools.
  EXPECT_EQ(VertexPool::CreateCount - before, 2);
  ASSERT_EQ(fx->MatDic.size(), 2u);
  VertexPool& pool = *a.GetVertexPool();
  EXPECT_EQ(b.GetVertexPool(), &pool);
  // Ten sprites from both layers, with 4 vertices and 6 indices each.
  EXPECT_EQ(pool.VertexUsed, 40);
  EXPECT_EQ(pool.IndexUsed, 60);
  // The pool starts with room for one quad and grows by 30 at a time. One block gives 34 vertices
  // and 36 indices, too few for 40 and 60, so both grow twice.
  EXPECT_EQ(pool.VertexTotal, 4 + 30 + 30);
  EXPECT_EQ(pool.IndexTotal, 6 + 30 + 30);
  engine::Transform* meshObject = fxObject->GetTransform().Find("qelvomesh fx_add");
  ASSERT_NE(meshObject, nullptr);
  EXPECT_NE(fxObject->GetTransform().Find("qelvomesh fx_blend"), nullptr);

  a.AddNodes(1);
  // Keeps vertex 0 away from the origin. Otherwise unused vertices that were simply left at zero
  // would pass the comparison below.
  Node(a, 0).Position = {1, 2, 3};
  h.Step(2);
  const auto& mesh = *meshObject->GetSceneObject().GetComponent<engine::MeshFilter>()->SharedMesh();
  // The mesh holds the 40 vertices in use, not the 64 there is room for.
  ASSERT_EQ(mesh.Vertices().size(), 40u);
  EXPECT_NE(mesh.Vertices()[0], glm::vec3(0.0f));
  EXPECT_EQ(mesh.Vertices()[39], mesh.Vertices()[0]) << "vertices not in use collapse onto vertex 0";
  EXPECT_EQ(mesh.Triangles().size(), 60u);
}

// A layer builds its nodes, their affectors and their render objects kind by kind; what each node
// draws from the seeded random while being built must still come in node order: every affector
// of node 0, then of node 1, and for random ribbons each node's trail right after its affectors.
template <class T>
T* Find(const EffectNode& node) {
  // Returns the first affector of the wanted type, or null. The node keeps ownership.
  for (const auto& affector : node.AffectorList) {
    if (auto* found = dynamic_cast<T*>(affector.get())) return found;
  }
  return nullptr;
}

// The vortex's random axis, drawn and normalised as the affector does.
glm::vec3 UnitCube(engine::Random& random) {
  // One declarator after another fixes the order of the draws as x, y, z. As arguments of a
  // constructor call, the three could be evaluated in any order.
  const float x = random.Range(-1.0f, 1.0f), y = random.Range(-1.0f, 1.0f), z = random.Range(-1.0f, 1.0f);
  const glm::vec3 v(x, y, z);
  return v / glm::length(v);
}

// The test replays the expected draws on a copy of the generator and compares exactly. One draw
// more, less or out of order while the nodes are built shifts every value after it.
TEST_F(EmissionTest, EveryNodeIsBuiltWithTheRandomDrawsOfItsOwnSlot) {
  const auto configure = [&](const std::string& name, bool ribbon) -> EffectLayer& {
    EffectLayer& layer = AddLayer(name, ribbon ? "fx_ribbon" : "fx_add");
    layer.MaxENodes = 5;
    layer.EmitRate = 0.0f;
    layer.RenderType = ribbon ? ERenderType::Ribbon : ERenderType::Sprite;
    layer.UseRandomRibbon = ribbon;
    layer.RibbonWidthMin = 0.5f;
    layer.RibbonWidthMax = 2.0f;
    layer.RibbonLenMin = 3.0f;
    layer.RibbonLenMax = 9.0f;
    layer.VortexAffectorEnable = true;
    layer.IsRandomVortexDir = true;
    layer.UVRotAffectorEnable = true;
    layer.RandomUVRotateSpeed = true;
    layer.UVRotXSpeed = -1.0f;
    layer.UVRotXSpeedMax = 1.0f;
    layer.UVRotYSpeed = 2.0f;
    layer.UVRotYSpeedMax = 4.0f;
    return layer;
  };
  EffectLayer& sprites = configure("Sprites", false);
  EffectLayer& ribbons = configure("Ribbons", true);
  // A copy, taken before Start draws anything, so replaying doesn't disturb the generator the
  // layers use.
  engine::Random expected = sprites.Rand();
  Start();
  // Must follow the order in which the layers were added: the ribbons' draws continue from where
  // the sprites' five nodes left off.
  for (EffectLayer* layer : {&sprites, &ribbons}) {
    const bool ribbon = layer == &ribbons;
    SCOPED_TRACE(ribbon ? "random ribbons" : "sprites");
    ASSERT_EQ(layer->Nodes().size(), 5u);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      const EffectNode& node = Node(*layer, i);
      // Axis first, then the x and the y scroll speed, as the affectors of a node draw them.
      // Swapping these lines would compare the wrong numbers.
      const glm::vec3 axis = UnitCube(expected);
      const float x = expected.Range(-1.0f, 1.0f);
      const float y = expected.Range(2.0f, 4.0f);
      const auto* vortex = Find<VortexAffector>(node);
      const auto* scroll = Find<UVRotAffector>(node);
      ASSERT_NE(vortex, nullptr);
      ASSERT_NE(scroll, nullptr);
      EXPECT_EQ(vortex->Direction, axis);
      EXPECT_EQ(scroll->RotXSpeed, x);
      EXPECT_EQ(scroll->RotYSpeed, y);
      // Segments are taken in slot order: node i draws into the i-th run of its pool.
      ASSERT_NE(node.RenderObj, nullptr);
      // A ribbon takes two vertices for each of its elements, a sprite four. The two layers use
      // different materials and so different pools, which is why both count from 0.
      const int size = ribbon ? 2 * layer->MaxRibbonElements : 4;
      EXPECT_EQ(node.RenderObj->Vertexsegment->VertStart, i * size);
      // Sprites draw no width or length although the ranges are set for them as well. Replaying
      // those draws would put the next node out of step.
      if (!ribbon) continue;
      const float width = expected.Range(0.5f, 2.0f);
      const float length = expected.Range(3.0f, 9.0f);
      const auto* trail = dynamic_cast<const RibbonTrail*>(node.RenderObj.get());
      ASSERT_NE(trail, nullptr);
      EXPECT_EQ(trail->UnitWidth, width);
      EXPECT_EQ(trail->mOriLen, length);
    }
  }
}

}  // namespace
}  // namespace client::Qelvo::test

namespace client::Qelvo::test {
namespace {

// A client at 4 under a scale of 2 puts the node at 2. GetOriginalPos multiplies the scale back in
// and returns 4, and the mesh object's own scale does the same for the drawn vertices.
TEST_F(EmissionTest, NodesLiveInWorldUnitsOverTheComponentScale) {
  engine::SceneObject& client = h.CreateObject("Client");
  client.GetTransform().SetPosition({4, 0, 0});
  fx->Scale = 2.0f;
  EffectLayer& layer = StillLayer();
  layer.ClientTransform = &client.GetTransform();
  Start();
  layer.AddNodes(1);
  const EffectNode& node = Node(layer, 0);
  EXPECT_NEAR(glm::length(node.Position - glm::vec3(2, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(node.GetOriginalPos() - glm::vec3(4, 0, 0)), 0.0f, 1e-5f);
  const engine::Transform* mesh = fxObject->GetTransform().Find("qelvomesh fx_add");
  ASSERT_NE(mesh, nullptr);
  EXPECT_NEAR(mesh->LossyScale().x, 2.0f, 1e-5f) << "the mesh object carries the scale back";
  EXPECT_EQ(mesh->Position(), glm::vec3(0.0f));
}

TEST_F(EmissionTest, ALayerDestroyedMidPlayDropsOutAndTheRestEnds) {
  EffectLayer& doomed = AddLayer("Doomed");
  doomed.MaxENodes = 4;
  EffectLayer& burst = AddLayer("Burst");
  burst.IsBurstEmit = true;
  burst.EmitRate = 2.0f;
  burst.MaxENodes = 2;
  burst.IsNodeLifeLoop = false;
  // Short enough that the burst is over well within the half second stepped after the other layer
  // is destroyed.
  burst.NodeLifeMin = burst.NodeLifeMax = 0.2f;
  Start();
  h.Step(3);
  // The reference isn't used again after this; the effect must go on with Burst alone and reach
  // its end.
  engine::Object::Destroy(&doomed.GetSceneObject());
  h.StepSeconds(0.5f);
  EXPECT_FALSE(fx->Enabled()) << "the remaining layer finished, so the effect ended";
  fx->SetActive(true);
  h.Step(2);
  // The count starts afresh with each play: 2, not the 4 that both plays make together.
  EXPECT_EQ(burst.EmittedThisPlay(), 2) << "and plays again without the destroyed layer";
}

}  // namespace
}  // namespace client::Qelvo::test
