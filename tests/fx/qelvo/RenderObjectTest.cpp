// The render objects' geometry in their pool segments: sprite corners and facing, the ribbon's
// element chain, the cone's layout, the custom mesh's UVs, and the refresh rate's cap.
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/bundles/Mesh.h"
#include "engine/Random.h"
#include "QelvoFixture.h"

namespace client::Qelvo::test {
namespace {

// Emits nodes by hand, steps them by a time long enough to refresh, and reads the resulting
// corners, indices and UVs back from the vertex pool the layer writes to. A test sets the layer's
// fields first, since emission builds and starts the effect, then moves the node and updates it.
// The last two tests stand outside this fixture with harnesses of their own: one counts refreshes
// at half time scale, the other plays the same seeded effect twice, by layer and by node, and
// compares the pools.
class RenderObjectTest : public QelvoTest {
 protected:
  // Starts the effect only if the layer is not built yet, so several layers of one effect can be
  // emitted in turn. The node returned is the one in slot 0, so it is the new one only on a
  // layer's first emission.
  EffectNode& Emit(EffectLayer& layer) {
    if (!layer.IsBuilt()) Start();
    layer.AddNodes(1);
    return Node(layer, 0);
  }
  // Takes i from the start of the node's own segment, since the pool can hold other nodes'
  // vertices before it. The index is not checked against the segment's VertCount.
  static glm::vec3 Vertex(const EffectNode& node, int i) {
    const VertexSegment& s = *node.RenderObj->Vertexsegment;
    return s.Pool->Vertices[static_cast<size_t>(s.VertStart + i)];
  }
  // Refreshes come at most 30 times a second, one per 0.0333 s, so a single Update of 0.04 s is
  // enough to rewrite the vertices.
  static constexpr float kRefresh = 0.04f;  // more than one refresh interval
};

TEST_F(RenderObjectTest, ABottomCentredSpriteStandsOnItsNode) {
  EffectLayer& layer = StillLayer();
  layer.SpriteType = STYPE::XY;
  layer.OriPoint = ORIPOINT::BOTTOM_CENTER;
  layer.SpriteWidth = 2.0f;
  layer.SpriteHeight = 4.0f;
  layer.OriSpeed = 1.0f;  // not simple: placed at each refresh
  EffectNode& node = Emit(layer);
  ASSERT_FALSE(node.IsSimpleSprite());
  node.Position = {1, 2, 3};
  // OriSpeed gave the node a speed, and a moving node would leave (1, 2, 3) during the update,
  // where the corners below expect it.
  node.Velocity = glm::vec3(0.0f);
  node.Update(kRefresh);
  // Vertex order: (-w/2, h), (-w/2, 0), (w/2, 0), (w/2, h) in the local x-z plane.
  EXPECT_NEAR(glm::length(Vertex(node, 1) - glm::vec3(0, 2, 3)), 0.0f, 1e-4f);
  // The sprite is 2 wide and 4 high: corner 2 is (1, 0, 0) locally and lands at (2, 2, 3), while
  // corner 0 is (-1, 0, 4) and lands at (0, 2, 7).
  EXPECT_NEAR(glm::length(Vertex(node, 2) - glm::vec3(2, 2, 3)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(Vertex(node, 0) - glm::vec3(0, 2, 7)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length((Vertex(node, 1) + Vertex(node, 2)) * 0.5f - node.Position), 0.0f, 1e-4f)
      << "the bottom edge is centred on the node";
  const VertexSegment& s = *node.RenderObj->Vertexsegment;
  // The expected indices carry no VertStart, which holds because this lone node's segment begins
  // at vertex 0. The two triangles share the diagonal from corner 1 to corner 3.
  const std::vector<int> indices(s.Pool->Indices.begin() + s.IndexStart, s.Pool->Indices.begin() + s.IndexStart + 6);
  EXPECT_EQ(indices, (std::vector<int>{0, 3, 1, 3, 2, 1}));
}

// Three layers tell the kinds apart: a flat sprite that neither moves nor turns is simple, the
// same sprite with a rotation affector is not, and neither is a billboard, which has to follow the
// camera.
TEST_F(RenderObjectTest, SimpleSpritesArePlacedOnceAtEmission) {
  EffectLayer& still = StillLayer();
  still.SpriteType = STYPE::XY;
  EffectLayer& spinning = AddLayer("Spinning");
  spinning.EmitRate = 0.0f;
  spinning.SpriteType = STYPE::XY;
  spinning.RotAffectorEnable = true;
  spinning.RotateType = RSTYPE::SIMPLE;
  EffectLayer& billboard = AddLayer("Billboard");
  billboard.EmitRate = 0.0f;
  EffectNode& simple = Emit(still);
  EXPECT_TRUE(simple.IsSimpleSprite());
  EXPECT_FALSE(Emit(spinning).IsSimpleSprite());
  EXPECT_FALSE(Emit(billboard).IsSimpleSprite());
  EXPECT_NEAR(Vertex(simple, 0).x, -0.5f, 1e-5f) << "placed at emission, before any update";
  // A sprite placed again after this move would have its corner at 5 - 0.5 = 4.5 instead of -0.5.
  simple.Position = {5, 0, 0};
  simple.Update(kRefresh);
  EXPECT_NEAR(Vertex(simple, 0).x, -0.5f, 1e-5f) << "and never moved again";
}

TEST_F(RenderObjectTest, BillboardsFaceTheCamera) {
  camera->GetTransform().SetPosition({0, 0, -10});
  // With the camera turned by 30 degrees, a quad left facing along z would give a dot product of
  // cos 30 = 0.87 and fail the check below.
  camera->GetTransform().SetEulerAngles({0, 30, 0});
  EffectLayer& layer = StillLayer();
  layer.SpriteHeight = 2.0f;
  EffectNode& node = Emit(layer);
  node.Update(kRefresh);
  const glm::vec3 a = Vertex(node, 0);
  const glm::vec3 b = Vertex(node, 1);
  const glm::vec3 c = Vertex(node, 3);
  // The two edges leave corner 0, one down the height and one across the width. The normal's sign
  // depends on their order, so the check takes its absolute value; the height check keeps its sign
  // and so also proves that corner 0 is above corner 1.
  const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
  const glm::vec3 forward = camera->GetTransform().Forward();
  EXPECT_NEAR(std::abs(glm::dot(normal, forward)), 1.0f, 1e-4f) << "the face is square to the view";
  EXPECT_NEAR(glm::dot(a - b, camera->GetTransform().Up()), 2.0f, 1e-4f) << "the height follows the camera's up";
}

// A turned, scaled billboard: its corners are the quad's own corners scaled, turned by its angle
// about its normal, then by the camera's facing. Stepped by its layer (the facing taken once per
// step) and updated on its own, under cameras turned about more than one axis.
TEST_F(RenderObjectTest, TurnedBillboardsKeepTheirCornersInTheCamerasPlane) {
  struct Case {
    glm::vec3 euler;
    int angle;
    float scaleX, scaleY;
    bool byLayer;
  };
  const Case cases[] = {
      {{0, 30, 0}, 0, 1.0f, 1.0f, true},     {{20, -45, 10}, 37, 2.0f, 0.5f, true},
      {{-60, 170, 5}, -120, 0.3f, 1.7f, true}, {{20, -45, 10}, 37, 2.0f, 0.5f, false},
      {{89, 0, 0}, 250, 1.0f, 3.0f, false},
  };
  int i = 0;
  for (const Case& c : cases) {
    camera->GetTransform().SetEulerAngles(c.euler);
    EffectLayer& layer = AddLayer("Turned " + std::to_string(i++));
    layer.EmitRate = 0.0f;
    layer.SpriteWidth = 2.0f;
    layer.SpriteHeight = 1.0f;
    // Equal minimum and maximum pin the random ranges, here and for the scales, so the expected
    // corners can be computed.
    layer.OriRotationMin = layer.OriRotationMax = c.angle;
    layer.OriScaleXMin = layer.OriScaleXMax = c.scaleX;
    layer.OriScaleYMin = layer.OriScaleYMax = c.scaleY;
    // From the second case on the effect is already running. It is stopped and its layer list
    // emptied so that the next start takes in the layer just added.
    if (fx->Enabled()) {
      fx->SetActive(false);
      fx->EflList.clear();
    }
    Start();
    layer.AddNodes(1);
    EffectNode& node = Node(layer, 0);
    node.Position = {1, -2, 3};
    node.Velocity = glm::vec3(0.0f);
    if (c.byLayer) layer.Tick(kRefresh);
    else node.Update(kRefresh);
    // A quaternion product applies its right side first: the corners turn about y, the normal of a
    // quad lying in x-z, and then with the camera. The other order would turn the quad about the
    // world's y.
    const glm::quat turn = layer.BillboardFacing(*camera) *
                           glm::angleAxis(glm::radians(static_cast<float>(c.angle)), glm::vec3(0, 1, 0));
    const glm::vec3 half(c.scaleX, 1.0f, c.scaleY);
    // These corners already hold the half sizes of a 2 by 1 sprite, so only the scale is left to
    // apply. With scales 2 and 0.5, corner 0 goes from (-1, 0, 0.5) to (-2, 0, 0.25) before it is
    // turned.
    const glm::vec3 corners[4] = {{-1, 0, 0.5f}, {-1, 0, -0.5f}, {1, 0, -0.5f}, {1, 0, 0.5f}};
    for (int k = 0; k < 4; ++k) {
      const glm::vec3 expected = node.Position + turn * (corners[k] * half);
      // The counter was raised when the layer was named, so i - 1 is the index of the current
      // case.
      EXPECT_NEAR(glm::length(Vertex(node, k) - expected), 0.0f, 1e-5f) << "case " << i - 1 << " corner " << k;
    }
  }
}

TEST_F(RenderObjectTest, SelfOrientedBillboardsTurnAboutTheirOwnAxisToTheCamera) {
  EffectLayer& layer = StillLayer();
  layer.SpriteType = STYPE::BILLBOARD_SELF;
  layer.SpriteHeight = 3.0f;
  layer.OriVelocityAxis = {1, 0, 0};
  EffectNode& node = Emit(layer);
  // With no velocity left, the direction the height follows has to be the one given by
  // OriVelocityAxis.
  node.Velocity = glm::vec3(0.0f);
  node.Update(kRefresh);
  const glm::vec3 a = Vertex(node, 0), b = Vertex(node, 1), d = Vertex(node, 3);
  // Runs from the middle of the bottom edge (corners 1 and 2) to the middle of the top edge
  // (corners 0 and 3), so its length is the sprite's height.
  const glm::vec3 axis = (a + d) * 0.5f - (b + Vertex(node, 2)) * 0.5f;
  EXPECT_NEAR(std::abs(glm::normalize(axis).x), 1.0f, 1e-4f) << "the height stays along the node's direction";
  EXPECT_NEAR(glm::length(axis), 3.0f, 1e-4f);
  const glm::vec3 normal = glm::normalize(glm::cross(b - a, d - a));
  EXPECT_NEAR(std::abs(normal.z), 1.0f, 1e-4f) << "the face turned to the camera behind it on z";
}

TEST_F(RenderObjectTest, RibbonElementsFollowTheHeadAndKeepTheLength) {
  EffectLayer& layer = StillLayer();
  layer.RenderType = ERenderType::Ribbon;
  EffectNode& node = Emit(layer);
  auto& trail = dynamic_cast<RibbonTrail&>(*node.RenderObj);
  EXPECT_FLOAT_EQ(trail.ElemLength, 2.5f);
  // The head jumps 6 units in one refresh. Elements are laid at 2.5 and 5, the head keeps the
  // remaining 1 unit, and the chain reads 6, 5, 2.5 and then the start.
  node.Position = {6, 0, 0};
  node.Update(kRefresh);
  const std::vector<glm::vec3> chain = trail.ChainPositions();
  ASSERT_EQ(chain.size(), 4u) << "two elements added to the first two";
  EXPECT_NEAR(chain[0].x, 6.0f, 1e-5f);
  EXPECT_NEAR(chain[1].x, 5.0f, 1e-5f) << "the head is 1 unit ahead of the element behind it";
  EXPECT_NEAR(chain[2].x, 2.5f, 1e-5f);

  const auto length = [](const std::vector<glm::vec3>& c) {
    float total = 0.0f;
    for (size_t i = 1; i < c.size(); ++i) total += glm::length(c[i] - c[i - 1]);
    return total;
  };
  // Forty moves of 0.7 cover 28 units, well past the ribbon's length of 15, so the chain fills up
  // and must let go of its tail. Each move is shorter than one element.
  for (int i = 0; i < 40; ++i) {
    node.Position.x += 0.7f;
    node.Update(kRefresh);
  }
  const std::vector<glm::vec3> full = trail.ChainPositions();
  ASSERT_EQ(full.size(), 8u);
  // Eight points have seven gaps. The five inner ones take 5 * 2.5 = 12.5, which leaves 2.5 for
  // the head and tail gaps together: as one grows the other shrinks.
  EXPECT_NEAR(length(full), 15.0f, 1e-3f) << "the tail gives up what the head has grown";
  EXPECT_FALSE(h.LogContains("Too many elements!"));
}

TEST_F(RenderObjectTest, ARibbonOfTwoElementsIsRefused) {
  EffectLayer& layer = StillLayer();
  layer.RenderType = ERenderType::Ribbon;
  // Two is the largest count refused. The node is still emitted and moved afterwards, so the
  // refusal must leave something that can be updated.
  layer.MaxRibbonElements = 2;
  EffectNode& node = Emit(layer);
  node.Position = {6, 0, 0};
  node.Update(kRefresh);
  EXPECT_TRUE(h.LogContains("ribbon trail's maxelement should > 2!"));
}

TEST_F(RenderObjectTest, ConeRingsAndIndices) {
  EffectLayer& layer = StillLayer();
  layer.RenderType = ERenderType::Cone;
  layer.ConeSegment = 6;
  layer.ConeSize = {2.0f, 3.0f};
  layer.OriVelocityAxis = {0, 1, 0};
  EffectNode& node = Emit(layer);
  const VertexSegment& s = *node.RenderObj->Vertexsegment;
  // Six segments need seven vertices per ring, as the last repeats the first to close it: 2 * 7 =
  // 14. Six quads of two triangles give 6 * 6 = 36 indices.
  EXPECT_EQ(s.VertCount, 14);
  EXPECT_EQ(s.IndexCount, 36);
  const int f = s.VertStart;
  const std::vector<int> first(s.Pool->Indices.begin() + s.IndexStart, s.Pool->Indices.begin() + s.IndexStart + 6);
  // The second ring starts at f + 7, so the first quad joins vertices 0 and 1 of the first ring to
  // 7 and 8 of the second.
  EXPECT_EQ(first, (std::vector<int>{f + 7, f + 8, f + 0, f + 8, f + 1, f + 0}));
  node.Update(kRefresh);
  for (int k = 0; k <= 6; ++k) {
    // ConeSize.x is the ring's radius and ConeSize.y the height of the second ring. Measuring from
    // the origin works because the node sits there and the axis points along y.
    EXPECT_NEAR(glm::length(Vertex(node, k)), 2.0f, 1e-4f) << "first ring";
    EXPECT_NEAR(Vertex(node, 7 + k).y, 3.0f, 1e-4f) << "second ring raised";
  }
  EXPECT_NEAR(glm::length(Vertex(node, 6) - Vertex(node, 0)), 0.0f, 1e-4f) << "the ring closes";
  // Copied by value before the second refresh, which writes the pool again. An offset added to the
  // old U at each refresh, instead of to a fixed base, would make the two differ.
  const glm::vec2 u0 = s.Pool->UVs[static_cast<size_t>(f + 6)];
  node.Update(kRefresh);
  EXPECT_EQ(s.Pool->UVs[static_cast<size_t>(f + 6)], u0) << "U does not drift between refreshes";
}

TEST_F(RenderObjectTest, CustomMeshUVsRepeatPastTheRectangle) {
  auto mesh = std::make_shared<engine::Mesh>("Blade", std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                             std::vector<uint32_t>{0, 1, 2});
  mesh->SetUV(0, {{0.0f, 0.0f}, {1.5f, 0.0f}, {0.25f, 1.0f}});
  EffectLayer& layer = StillLayer();
  layer.RenderType = ERenderType::CustomMesh;
  layer.CMesh = mesh;
  EffectNode& node = Emit(layer);
  node.Position = {0, 0, 5};
  node.Update(kRefresh);
  const VertexSegment& s = *node.RenderObj->Vertexsegment;
  const auto uv = [&](int i) { return s.Pool->UVs[static_cast<size_t>(s.VertStart + i)]; };
  EXPECT_NEAR(uv(1).x, 0.5f, 1e-5f) << "1.5 wraps to 0.5 of a rectangle 1 wide";
  EXPECT_NEAR(uv(2).x, 0.25f, 1e-5f);
  EXPECT_NEAR(Vertex(node, 1).z, 5.0f, 1e-5f);
  // The mesh's own index 2 must be shifted by VertStart, since indices in the pool count from the
  // pool's first vertex.
  EXPECT_EQ(s.Pool->Indices[static_cast<size_t>(s.IndexStart + 2)], s.VertStart + 2);

  EffectLayer& empty = AddLayer("NoMesh");
  empty.RenderType = ERenderType::CustomMesh;
  // The effect has already started with the first layer alone, so it is stopped, its list emptied
  // and started again to build the layer without a mesh.
  fx->SetActive(false);
  fx->EflList.clear();
  fx->SetActive(true);
  EXPECT_TRUE(h.LogContains("custom mesh layer has no mesh to display!"));
}

TEST(QelvoRefresh, AtHalfTimeScaleRenderObjectsStillRefreshAtMost30TimesARealSecond) {
  support::FrameHarness h(Rate(120.0f));
  RegisterQelvoTypes();
  h.CreateObject("Camera").AddComponent<engine::Camera>().GetTransform().SetPosition({0, 0, -10});
  engine::SceneObject& object = h.CreateObject("Fx");
  auto& fx = object.AddComponent<QelvoComponent>();
  fx.SetEnabled(false);
  auto& layer = h.CreateObject("L", &object.GetTransform()).AddComponent<EffectLayer>();
  layer.Material = std::make_shared<engine::Material>("m", "s");
  layer.EmitRate = 0.0f;
  h.Engine().GetTime().SetTimeScale(0.5f);
  fx.SetActive(true);
  layer.AddNodes(1);
  const EffectNode& node = *layer.Nodes()[0];
  // 120 steps of 1/120 s are one real second, but half a second of effect time.
  h.Step(120);
  EXPECT_LE(node.RenderObj->RefreshCount(), 30);
  // A scaled step is 1/240 s and the scaled interval 1/60 s, so a refresh is due every 4 steps, 30
  // in all. If rounding delays each to a fifth step, 120 / 5 = 24 remain.
  EXPECT_GE(node.RenderObj->RefreshCount(), 24);
  // Despite its name, Fps holds the seconds between refreshes: 1/30 s scaled by 0.5.
  EXPECT_NEAR(node.RenderObj->Fps(), 0.5f / 30.0f, 1e-6f);
  EXPECT_NEAR(node.ElapsedTime, 0.5f, 1e-2f) << "the node's steps are scaled too";
}

// What a layer's step draws must be what its live nodes draw when each is updated on its own:
// the step runs the nodes and their sprites in one loop with the layer's values read once, and
// any later reshaping of the step must keep to this. Sprites under a turning camera, with
// affectors that draw from the seeded random, short lives so that slots die and are taken again,
// compared bit for bit; each shape of layer below takes a different way through the step.
struct Drawn {
  // The buffers are copies of the whole pool, so vertices of slots with no live node are compared
  // too. Positions and refresh counts are kept per slot.
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec4> colors;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec2> uvs2;
  std::vector<glm::vec3> positions;
  std::vector<int> refreshes;
};

struct StepShape {
  const char* name;
  // Applied over the common settings before the effect starts; null leaves those settings as they
  // are.
  std::function<void(EffectLayer&)> shape;
  bool moveClient = false;
  int nodes = 6;
};

// Plays one layer for 24 frames and returns a copy of its pool after each. Two calls with the same
// variant must differ in byLayer alone, so the camera and the random state are set to the same
// start each time.
std::vector<Drawn> RunSparks(support::FrameHarness& h, engine::Transform& eye, const std::string& name,
                             const StepShape& variant, bool byLayer, int64_t& emitted) {
  // The camera is shared, and the previous run left it turned. The first batch is emitted before
  // the loop sets a rotation, so it has to be reset here.
  eye.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  engine::SceneObject& object = h.CreateObject(name);
  auto& fx = object.AddComponent<QelvoComponent>();
  fx.SetEnabled(false);
  auto& layer = h.CreateObject(name + " sparks", &object.GetTransform()).AddComponent<EffectLayer>();
  layer.Material = std::make_shared<engine::Material>(name, "Qelvo/Additive");
  layer.MaxENodes = variant.nodes;
  // Keeps Tick from emitting by itself, so both ways of stepping get the same batches from
  // AddNodes.
  layer.EmitRate = 0.0f;
  layer.EmitType = EMITTYPE::SPHERE;
  layer.DirType = DIRECTION_TYPE::Sphere;
  layer.OriSpeed = 2.0f;
  layer.IsNodeLifeLoop = false;
  layer.NodeLifeMin = 0.1f;
  layer.NodeLifeMax = 0.25f;
  layer.IsRandomStartColor = true;
  layer.RandomColorGradient.SetKeys({{glm::vec3(1, 0, 0), 0.0f}, {glm::vec3(0, 0, 1), 1.0f}}, {{1.0f, 0.0f}});
  layer.RotAffectorEnable = true;
  layer.RotateType = RSTYPE::RANDOM;
  layer.RotateSpeedMin = 30.0f;
  layer.RotateSpeedMax = 90.0f;
  layer.ScaleAffectorEnable = true;
  layer.ScaleType = RSTYPE::RANDOM;
  layer.DeltaScaleX = 0.1f;
  layer.DeltaScaleXMax = 0.9f;
  layer.DeltaScaleY = 0.2f;
  layer.DeltaScaleYMax = 0.4f;
  layer.ColorAffectorEnable = true;
  layer.ColorGradualTimeLength = 0.2f;
  layer.ColorGradient.SetKeys({{glm::vec3(1, 1, 1), 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  layer.JetAffectorEnable = true;
  layer.JetMag = -0.5f;
  layer.GravityAffectorEnable = true;
  layer.GravityMag = 3.0f;
  layer.SineAffectorEnable = true;
  layer.SineForce = {0.0f, 0.1f, 0.0f};
  layer.UVAffectorEnable = true;
  layer.UVType = 1;
  layer.Cols = 2;
  layer.Rows = 2;
  layer.UVTime = 0.1f;
  layer.RandomStartFrame = true;
  if (variant.shape) variant.shape(layer);
  // Emission and the affectors draw from this generator, so equal seeds give equal values only if
  // both runs also draw in the same order.
  layer.Rand().InitState(11);
  fx.SetActive(true);
  std::vector<Drawn> frames;
  // Just over the 0.0333 s refresh interval, so each update of a sprite that refreshes rewrites
  // its vertices.
  const float dt = 0.034f;
  for (int frame = 0; frame < 24; ++frame) {
    // Batches come at frames 0, 5, 10, 15 and 20, 0.17 s apart. Lives end by 0.25 s, so at most
    // the previous batch is still alive and half the slots are free.
    if (frame % 5 == 0) layer.AddNodes(variant.nodes / 2);
    const float turn = static_cast<float>(frame);
    eye.SetRotation(glm::angleAxis(glm::radians(7.0f * turn), glm::vec3(0, 1, 0)));
    if (variant.moveClient) {
      object.GetTransform().SetPositionAndRotation(glm::vec3(0.3f * turn, 0.0f, 0.1f * turn),
                                                   glm::angleAxis(glm::radians(11.0f * turn), glm::vec3(0, 0, 1)));
    }
    if (byLayer) {
      layer.Tick(dt);
    } else {
      for (EffectNode* node : layer.ActiveENodes) {
        if (node != nullptr) node->Update(dt);
      }
    }
    const VertexPool& pool = *layer.GetVertexPool();
    Drawn drawn{pool.Vertices, pool.Colors, pool.UVs, pool.UVs2, {}, {}};
    for (const auto& node : layer.Nodes()) {
      drawn.positions.push_back(node->Position);
      drawn.refreshes.push_back(node->RenderObj->RefreshCount());
    }
    frames.push_back(std::move(drawn));
  }
  emitted = layer.EmittedThisPlay();
  return frames;
}

TEST(QelvoStep, ALayersStepDrawsWhatItsNodesDrawUpdatedOneByOne) {
  const engine::tween::AnimationCurve rising({{0, 0, 1, 1}, {1, 1, 1, 1}});
  const std::vector<StepShape> shapes = {
      {"turned billboards", nullptr},
      {"upright billboards", [](EffectLayer& l) { l.SpriteType = STYPE::BILLBOARD_Y; }},
      {"self-facing billboards", [](EffectLayer& l) { l.SpriteType = STYPE::BILLBOARD_SELF; }},
      {"corner-anchored billboards", [](EffectLayer& l) { l.OriPoint = ORIPOINT::LEFT_UP; }},
      {"flat sprites turning with a moving client",
       [](EffectLayer& l) {
         l.SpriteType = STYPE::XY;
         l.DirType = DIRECTION_TYPE::Planar;
         l.OriVelocityAxis = {0, 1, 0};
         l.AlwaysSyncRotation = true;
         l.SyncClient = true;
       },
       true},
      {"billboards whose shader takes two curves",
       [rising](EffectLayer& l) {
         l.UseShaderCurve1 = l.UseShaderCurve2 = true;
         l.ShaderCurveX1.Curve01 = l.ShaderCurveX2.Curve01 = rising;
         // Both outputs share one curve; the larger maximum keeps the second apart from the first.
         l.ShaderCurveX2.MaxValue = 3.0f;
       }},
      {"billboards with flow control",
       [](EffectLayer& l) {
         l.UseFlowControl = true;
         l.FlowSpeed = 2.5f;
         l.FlowStretchLength = 0.75f;
       }},
      {"many billboards, rebuilt in several runs", nullptr, false, 300},
      {"billboards drawn towards the layer by its field's pull",
       [](EffectLayer& l) {
         l.GravityAftType = GAFTTYPE::Spherical;
         l.IsGravityAccelerate = true;
       }},
      {"billboards moved towards the layer by its field's pull",
       [](EffectLayer& l) {
         l.GravityAftType = GAFTTYPE::Spherical;
         l.IsGravityAccelerate = false;
       }},
      {"simple sprites",
       [](EffectLayer& l) {
         l.SpriteType = STYPE::XY;
         l.DirType = DIRECTION_TYPE::Planar;
         // Without speed, rotation, scaling or gravity the flat sprite counts as simple, undoing
         // what the common settings turned on.
         l.OriSpeed = 0.0f;
         l.RotAffectorEnable = l.ScaleAffectorEnable = l.GravityAffectorEnable = false;
       }},
  };
  support::FrameHarness h(Rate(30.0f));
  RegisterQelvoTypes();
  engine::Transform& eye = h.CreateObject("Camera").AddComponent<engine::Camera>().GetTransform();
  eye.SetPosition({0, 0, -10});
  for (size_t k = 0; k < shapes.size(); ++k) {
    const StepShape& shape = shapes[k];
    SCOPED_TRACE(shape.name);
    const std::string tag = std::to_string(k);
    int64_t steppedEmitted = 0, oneByOneEmitted = 0;
    const std::vector<Drawn> stepped = RunSparks(h, eye, "Stepped" + tag, shape, true, steppedEmitted);
    const std::vector<Drawn> oneByOne = RunSparks(h, eye, "OneByOne" + tag, shape, false, oneByOneEmitted);
    // Five batches of half the slots: 5 * 3 = 15 nodes from 6 slots, or 5 * 150 = 750 from 300.
    EXPECT_EQ(steppedEmitted, 5 * (shape.nodes / 2))
        << "every batch found free slots: the slots died and were taken again";
    EXPECT_EQ(oneByOneEmitted, steppedEmitted);
    ASSERT_EQ(stepped.size(), oneByOne.size());
    for (size_t i = 0; i < stepped.size(); ++i) {
      // Exact equality with no tolerance. A NaN would fail as well, since it equals nothing.
      EXPECT_EQ(stepped[i].vertices, oneByOne[i].vertices) << "frame " << i;
      EXPECT_EQ(stepped[i].colors, oneByOne[i].colors) << "frame " << i;
      EXPECT_EQ(stepped[i].uvs, oneByOne[i].uvs) << "frame " << i;
      EXPECT_EQ(stepped[i].uvs2, oneByOne[i].uvs2) << "frame " << i;
      EXPECT_EQ(stepped[i].positions, oneByOne[i].positions) << "frame " << i;
      EXPECT_EQ(stepped[i].refreshes, oneByOne[i].refreshes) << "frame " << i;
    }
    // The sprites of the last frame are not drawn as those of the first were.
    EXPECT_NE(stepped.front().vertices, stepped.back().vertices);
  }
}

}  // namespace
}  // namespace client::Qelvo::test
