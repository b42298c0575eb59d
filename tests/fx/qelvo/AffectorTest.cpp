// The affectors' rules on fixed steps, one node each, updated by hand. The frame-rate-dependent
// ones (explosion clock, sine push, curve jets) are pinned as they are, since assets rely on them.
#include <cmath>

#include <glm/geometric.hpp>

#include "QelvoFixture.h"

namespace client::Qelvo::test {
namespace {

using engine::tween::AnimationCurve;

// Each test sets up layers, starts the effect, takes one node and calls Update on it with a step
// it chooses, so the expected values can be worked out by hand. What an affector did is read from
// the node's velocity, position, angle, scale, colour or UV afterwards. Layers have to be
// configured before the effect starts, which Emit does by itself when the layer isn't built yet.
// Tests with several layers therefore add them all first and call Start themselves.
class AffectorTest : public QelvoTest {
 protected:
  // Returns slot 0 whatever was emitted before, so it suits one call per layer. With several
  // layers, add them all before the first call, since that call may start the effect.
  EffectNode& Emit(EffectLayer& layer) {
    if (!layer.IsBuilt()) Start();
    layer.AddNodes(1);
    return Node(layer, 0);
  }
  // Layers keep a plain pointer to this transform; the scene object behind it belongs to the
  // harness.
  engine::Transform& Field(const glm::vec3& at) {
    engine::Transform& t = h.CreateObject("Field").GetTransform();
    t.SetPosition(at);
    return t;
  }
  // Value equals time between 0 and 1, so an expected result is just the wrapped time multiplied
  // by the maximum.
  static AnimationCurve Line01() { return AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }
};

// The jet adds JetMag times the step: -30 / 30 takes 1 off the speed of 2.
TEST_F(AffectorTest, ANegativeJetStopsANodeWithoutReversingIt) {
  EffectLayer& layer = StillLayer();
  layer.OriVelocityAxis = {1, 0, 0};
  layer.OriSpeed = 2.0f;
  layer.JetAffectorEnable = true;
  layer.JetMag = -30.0f;
  EffectNode& node = Emit(layer);
  node.Update(1.0f / 30.0f);
  EXPECT_NEAR(node.Velocity.x, 1.0f, 1e-5f);
  // The first of these brings the speed from 1 to exactly 0. The other two would reach -1 and -2
  // if the jet went on subtracting, which is why the loop runs past the stop.
  for (int i = 0; i < 3; ++i) node.Update(1.0f / 30.0f);
  EXPECT_EQ(node.Velocity, glm::vec3(0.0f));
}

// The three pushes are about 60, 15 and 6.67: the full push divided by 1, 4 and 9. Time plays no
// part, so a node at 120 updates a second gets the same series in a quarter of the time.
TEST_F(AffectorTest, ExplosionPushFallsWithTheSquareOfTheUpdateCountWhateverTheStep) {
  engine::Transform& bomb = Field({0, 0, 0});
  // The decay type stays at its default. After the first push the slow node moves about 2 units
  // and the fast one 0.5, so equal pushes also show that distance doesn't weaken them here.
  const auto arm = [&](EffectLayer& layer) {
    layer.EmitRate = 0.0f;
    layer.BombAffectorEnable = true;
    layer.BombObject = &bomb;
    layer.BombType = BOMBTYPE::Spherical;
    layer.BombMagnitude = 1.0f;
    layer.EmitPoint = {1, 0, 0};
  };
  EffectLayer& slow = AddLayer("Slow");
  EffectLayer& fast = AddLayer("Fast");
  arm(slow);
  arm(fast);
  Start();
  const auto pushes = [&](EffectLayer& layer, float dt) {
    EffectNode& node = Emit(layer);
    std::vector<float> out;
    for (int i = 0; i < 3; ++i) {
      // Velocity keeps the earlier pushes, so each one is measured as a difference: after two
      // updates it reads about 75, of which the second push is 15.
      const float before = node.Velocity.x;
      node.Update(dt);
      out.push_back(node.Velocity.x - before);
    }
    return out;
  };
  const std::vector<float> a = pushes(slow, 1.0f / 30.0f);
  const std::vector<float> b = pushes(fast, 1.0f / 120.0f);
  EXPECT_NEAR(a[0], 1.0f / 0.01666f, 1e-2f) << "hardest at the first update";
  EXPECT_NEAR(a[1] / a[0], 0.25f, 1e-4f);
  EXPECT_NEAR(a[2] / a[0], 1.0f / 9.0f, 1e-4f);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-3f) << "update " << i;
}

TEST_F(AffectorTest, ExplosionDecayKinds) {
  engine::Transform& bomb = Field({0, 0, 0});
  struct Case {
    BOMBDECAYTYPE decay;
    float range;
    float expected;  // push of the first update on a node 1 unit away, in units of the full push
  };
  // The node is 1 unit away. None ignores the range; linear gives 1 - 1/4 = 0.75 at range 4, and
  // at range 0.5 the sum 1 - 1/0.5 would be -1, a pull, so it has to stop at 0. Exponential gives
  // exp(-1/2), about 0.61.
  const Case cases[] = {{BOMBDECAYTYPE::None, 0.5f, 1.0f},
                        {BOMBDECAYTYPE::Linear, 0.5f, 0.0f},
                        {BOMBDECAYTYPE::Linear, 4.0f, 0.75f},
                        {BOMBDECAYTYPE::Exponential, 2.0f, std::exp(-0.5f)}};
  int i = 0;
  for (const Case& c : cases) {
    EffectLayer& layer = AddLayer("Bomb" + std::to_string(i++));
    layer.EmitRate = 0.0f;
    layer.BombAffectorEnable = true;
    layer.BombObject = &bomb;
    layer.BombDecayType = c.decay;
    layer.BombDecay = c.range;
    layer.BombMagnitude = 1.0f;
    layer.EmitPoint = {1, 0, 0};
  }
  Start();
  i = 0;
  for (const Case& c : cases) {
    // EflList follows the order in which the layers were added, which ties each layer to its row.
    // The index has already moved on when a failure prints it, so "case 1" is the first row.
    EffectLayer& layer = *fx->EflList[static_cast<size_t>(i++)];
    EffectNode& node = Emit(layer);
    // A step of zero still delivers the first push, because the push depends on the update count.
    // It also keeps the node exactly 1 unit away.
    node.Update(0.0f);
    // Multiplying by 0.01666 undoes the full push of 1 / 0.01666 and leaves the fraction listed in
    // the table.
    EXPECT_NEAR(node.Velocity.x * 0.01666f, c.expected, 1e-4f) << "case " << i;
  }
}

// Drag scales velocity by 1 - f, where f is DragMag times the step. The first step gives f = 10/30
// and 3 * 2/3 = 2; the second gives f = 10 * 0.2 = 2, which unclamped would turn 2 into -2.
TEST_F(AffectorTest, DragZeroesVelocityWhenItsFactorReachesOne) {
  engine::Transform& field = Field({0, 0, 0});
  EffectLayer& layer = StillLayer();
  layer.OriVelocityAxis = {1, 0, 0};
  layer.OriSpeed = 3.0f;
  layer.DragAffectorEnable = true;
  layer.DragObj = &field;
  layer.DragMag = 10.0f;
  EffectNode& node = Emit(layer);
  node.Update(1.0f / 30.0f);
  EXPECT_NEAR(node.Velocity.x, 2.0f, 1e-4f) << "f = 1/3";
  node.Update(0.2f);
  EXPECT_EQ(node.Velocity, glm::vec3(0.0f)) << "f = 2 stops the node instead of reversing it";
}

// Moving along the tangent alone widens a circle: a step of 0.1 from radius 2 ends at 2.0025, and
// forty of them end near 2.1. The tight tolerance on the radius therefore needs it to be held at
// every update.
TEST_F(AffectorTest, AFixedCircleVortexKeepsTheFirstRadius) {
  engine::Transform& field = Field({0, 0, 0});
  EffectLayer& layer = StillLayer();
  layer.VortexAffectorEnable = true;
  layer.VortexObj = &field;
  layer.VortexMag = 3.0f;
  layer.IsFixedCircle = true;
  layer.EmitPoint = {2, 0, 0};
  EffectNode& node = Emit(layer);
  for (int i = 0; i < 40; ++i) node.Update(1.0f / 30.0f);
  const glm::vec3 p = node.Position;
  EXPECT_NEAR(std::hypot(p.x, p.z), 2.0f, 1e-4f);
  // A node that never moved would pass the radius check too, so this one proves it travelled.
  EXPECT_GT(glm::length(p - glm::vec3(2, 0, 0)), 1.0f) << "it went round";
}

// The sine's clock does run on the step: 0.25 of a SineTime of 1 is a quarter period. Only the
// push is unscaled; multiplied by the step it would move the node 0.25 instead of 1.
TEST_F(AffectorTest, SinePushesOncePerUpdateNotPerSecond) {
  EffectLayer& layer = StillLayer();
  layer.SineAffectorEnable = true;
  layer.SineForce = {1, 0, 0};
  layer.SineTime = 1.0f;
  EffectNode& node = Emit(layer);
  node.Update(0.25f);
  EXPECT_NEAR(node.Position.x, 1.0f, 1e-5f) << "sin(pi/2) added whole";
}

TEST_F(AffectorTest, RotationAndScaleKinds) {
  struct Case {
    const char* name;
    RSTYPE type;
    WRAP_TYPE wrap;
    float time;
    float expected;
  };
  // Simple turns at DeltaRot: 90 * 0.5 = 45. The curve rows wrap the time first and then multiply
  // by 360: 1.25 clamps to 1, loops to 0.25 and reverses to 0.75. At 2.25 the reversing curve is
  // on a forward pass again, at 0.25.
  const Case cases[] = {
      {"simple", RSTYPE::SIMPLE, WRAP_TYPE::CLAMP, 0.5f, 45.0f},
      {"curve01 clamp", RSTYPE::CURVE01, WRAP_TYPE::CLAMP, 1.25f, 360.0f},
      {"curve01 loop", RSTYPE::CURVE01, WRAP_TYPE::LOOP, 1.25f, 90.0f},
      {"curve01 reverse", RSTYPE::CURVE01, WRAP_TYPE::REVERSE, 1.25f, 270.0f},
      {"curve01 reverse even", RSTYPE::CURVE01, WRAP_TYPE::REVERSE, 2.25f, 90.0f},
  };
  for (const Case& c : cases) {
    EffectLayer& layer = AddLayer(c.name);
    layer.EmitRate = 0.0f;
    layer.RotAffectorEnable = true;
    layer.RotateType = c.type;
    layer.DeltaRot = 90.0f;
    layer.RotateCurveWrap = c.wrap;
    layer.RotateCurve01 = Line01();
    layer.RotateCurveMaxValue = 360.0f;
  }
  // The layers from here on come after the table's, so that the first entries of EflList still
  // match the cases.
  EffectLayer& random = AddLayer("random");
  random.EmitRate = 0.0f;
  random.RotAffectorEnable = true;
  random.RotateType = RSTYPE::RANDOM;
  random.RotateSpeedMin = 10.0f;
  random.RotateSpeedMax = 20.0f;
  EffectLayer& shrink = AddLayer("shrink");
  shrink.EmitRate = 0.0f;
  shrink.ScaleAffectorEnable = true;
  shrink.ScaleType = RSTYPE::SIMPLE;
  shrink.DeltaScaleX = -1.0f;
  shrink.DeltaScaleY = 2.0f;
  EffectLayer& curve = AddLayer("scale curve01");
  curve.EmitRate = 0.0f;
  curve.ScaleAffectorEnable = true;
  curve.ScaleType = RSTYPE::CURVE01;
  curve.ScaleWrapMode = WRAP_TYPE::LOOP;
  curve.ScaleXCurveNew = Line01();
  // Y then reads the x curve but keeps its own maximum. Time 1.5 loops to 0.5, so x is 4 * 0.5 and
  // y is 2 * 0.5.
  curve.UseSameScaleCurve = true;
  curve.MaxScaleCalue = 4.0f;
  curve.MaxScaleValueY = 2.0f;
  Start();
  size_t i = 0;
  for (const Case& c : cases) {
    EffectNode& node = Emit(*fx->EflList[i++]);
    node.Update(c.time);
    // Curve angles are truncated to whole degrees.
    EXPECT_NEAR(node.RotateAngle, c.expected, 1.0f) << c.name;
    // Truncation is also why the check above allows a whole degree: a product a hair under 90
    // comes out as 89.
    EXPECT_EQ(node.RotateAngle, std::trunc(node.RotateAngle)) << c.name;
  }
  EffectNode& spun = Emit(random);
  spun.Update(1.0f);
  EXPECT_GE(spun.RotateAngle, 10.0f);
  EXPECT_LE(spun.RotateAngle, 20.0f);
  EffectNode& shrunk = Emit(shrink);
  shrunk.Update(0.5f);
  EXPECT_NEAR(shrunk.Scale.x, 0.5f, 1e-5f);
  // Another -0.5 would bring x to exactly 0, and that already counts as crossing, so x keeps 0.5.
  // Y goes on by itself: 1 + 1 + 1 = 3.
  shrunk.Update(0.5f);
  EXPECT_NEAR(shrunk.Scale.x, 0.5f, 1e-5f) << "a scale stops rather than crossing zero";
  EXPECT_NEAR(shrunk.Scale.y, 3.0f, 1e-5f);
  EffectNode& looped = Emit(curve);
  looped.Update(1.5f);
  EXPECT_NEAR(looped.Scale.x, 2.0f, 1e-4f);
  EXPECT_NEAR(looped.Scale.y, 1.0f, 1e-4f) << "the x curve times the y maximum";
}

TEST_F(AffectorTest, ColourGradualKinds) {
  // Red equals the time along the gradient, and alpha stays at 1.
  const engine::tween::Gradient blackToWhite({{glm::vec3(0.0f), 0.0f}, {glm::vec3(1.0f), 1.0f}}, {{1, 0}, {1, 1}});
  struct Case {
    COLOR_GRADUAL_TYPE type;
    float expected;  // red after 0.5 s, then 1.0 s more
  };
  // All three read the gradient at 1.5 s: clamp holds the end, while reverse is halfway back to
  // black.
  const Case cases[] = {{COLOR_GRADUAL_TYPE::CLAMP, 1.0f}, {COLOR_GRADUAL_TYPE::REVERSE, 0.5f},
                        {COLOR_GRADUAL_TYPE::LOOP, 0.5f}};
  for (const Case& c : cases) {
    EffectLayer& layer = AddLayer("Colour" + std::to_string(static_cast<int>(c.type)));
    layer.EmitRate = 0.0f;
    layer.ColorAffectorEnable = true;
    layer.ColorGradualType = c.type;
    layer.ColorGradient = blackToWhite;
  }
  Start();
  size_t i = 0;
  for (const Case& c : cases) {
    EffectNode& node = Emit(*fx->EflList[i++]);
    node.Update(0.5f);
    EXPECT_NEAR(node.Color.r, 0.5f, 1e-4f);
    node.Update(1.0f);
    EXPECT_NEAR(node.Color.r, c.expected, 1e-4f) << "kind " << static_cast<int>(c.type);
  }
  // The loop restarted its clock and runs from black again.
  EffectNode& looped = Node(*fx->EflList[2], 0);
  // A clock that had merely wrapped from 1.5 to 0.5 would show 0.75 here; 0.25 means it went back
  // to zero.
  looped.Update(0.25f);
  EXPECT_NEAR(looped.Color.r, 0.25f, 1e-4f);
}

// Four cells over a UVTime of 1 give each frame 0.25 s, the step used below. Entry k of the
// recorded list is thus the frame after k steps, and entry 4 is the first one past a full cycle.
TEST_F(AffectorTest, FlipBookStopsOnItsLastFrameAfterItsLoops) {
  const auto frames = [&](int loops) {
    EffectLayer& layer = AddLayer("Book" + std::to_string(loops));
    layer.EmitRate = 0.0f;
    layer.UVAffectorEnable = true;
    layer.UVType = 1;
    layer.Cols = 2;
    layer.Rows = 2;
    layer.UVTime = 1.0f;
    layer.LoopCircles = loops;
    return &layer;
  };
  EffectLayer* once = frames(1);
  EffectLayer* endless = frames(-1);
  Start();
  const auto run = [&](EffectLayer& layer) {
    EffectNode& node = Emit(layer);
    std::vector<glm::vec2> seen;
    // A zero step writes the first frame's UVs without advancing the book, so the list starts at
    // frame 0.
    node.Update(0.0f);
    seen.push_back(node.LowerLeftUV);
    for (int i = 0; i < 5; ++i) {
      node.Update(0.25f);
      seen.push_back(node.LowerLeftUV);
    }
    EXPECT_EQ(node.UVDimensions, glm::vec2(0.5f));
    return seen;
  };
  const std::vector<glm::vec2> a = run(*once);
  const std::vector<glm::vec2> b = run(*endless);
  EXPECT_EQ(a[1], glm::vec2(0.5f, 0.0f));
  EXPECT_EQ(a[2], glm::vec2(0.0f, 0.5f)) << "row by row";
  EXPECT_EQ(a[3], glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(a[4], a[3]) << "one cycle, then the last frame stays";
  EXPECT_EQ(b[4], glm::vec2(0.0f)) << "endless starts again";
}

TEST_F(AffectorTest, MissingFieldObjectsDoNothing) {
  EffectLayer& layer = StillLayer();
  layer.OriVelocityAxis = {1, 0, 0};
  layer.OriSpeed = 1.0f;
  layer.AirAffectorEnable = layer.BombAffectorEnable = layer.TurbulenceAffectorEnable = true;
  layer.DragAffectorEnable = layer.VortexAffectorEnable = true;
  // With real magnitudes, a push worked out without its object would show up in the velocity.
  layer.BombMagnitude = layer.AirMagnitude = 5.0f;
  EffectNode& node = Emit(layer);
  node.Update(0.1f);
  EXPECT_EQ(node.Velocity, glm::vec3(1, 0, 0));
}

TEST_F(AffectorTest, GravityPullsAlongItsDirectionOrTowardsItsObject) {
  engine::Transform& well = Field({0, 4, 0});
  EffectLayer& planar = StillLayer();
  planar.GravityAffectorEnable = true;
  planar.GravityMag = 10.0f;
  // The well lies above the node, yet planar gravity must still pull down: the object's place
  // matters only to the spherical kind.
  planar.GravityObject = &well;
  EffectLayer& spherical = AddLayer("Well");
  spherical.EmitRate = 0.0f;
  spherical.GravityAffectorEnable = true;
  spherical.GravityAftType = GAFTTYPE::Spherical;
  spherical.IsGravityAccelerate = false;
  spherical.GravityMag = 2.0f;
  spherical.GravityObject = &well;
  Start();
  EffectNode& falling = Emit(planar);
  falling.Update(0.5f);
  EXPECT_NEAR(falling.Velocity.y, -5.0f, 1e-5f);
  EffectNode& pulled = Emit(spherical);
  // Speed 2 over half a second covers 1 of the 4 units to the well.
  pulled.Update(0.5f);
  EXPECT_NEAR(pulled.Position.y, 1.0f, 1e-5f) << "moved, not accelerated, by 2 units a second";
  EXPECT_EQ(pulled.Velocity, glm::vec3(0.0f));
}

TEST_F(AffectorTest, PlanarGravityTakesItsMagnitudeAndDirectionInEachForm) {
  struct Case {
    const char* name;
    // A plain function pointer, so the cases' lambdas can't capture anything; whatever they change
    // has to come in through the arguments.
    void (*shape)(EffectLayer&, engine::Transform&);
    glm::vec3 velocity;
    // Displacement during the update. An accelerating pull changes velocity first and the node
    // then moves with the new value: 4 * 0.5 = 2, then 2 * 0.5 = 1. A pull that only moves covers
    // 4 * 0.5 = 2 at once.
    glm::vec3 moved;
  };
  // A pull of 4 along -y over half a second, unless the case says otherwise.
  const Case cases[] = {
      {"fixed, accelerating", [](EffectLayer&, engine::Transform&) {}, {0, -2, 0}, {0, -1, 0}},
      {"fixed, moving", [](EffectLayer& l, engine::Transform&) { l.IsGravityAccelerate = false; }, {0, 0, 0},
       {0, -2, 0}},
      {"by its curve, not its fixed magnitude",
       [](EffectLayer& l, engine::Transform&) {
         l.GravityMag = 1.0f;
         l.GravityMagType = MAGTYPE::Curve01;
         l.GravityCurveX.Curve01 = Line01();
         // 8 times the curve at 0.5 is 4, the same pull as the fixed cases. Had the magnitude of 1
         // been used, the velocity would be -0.5.
         l.GravityCurveX.MaxValue = 8.0f;
       },
       {0, -2, 0}, {0, -1, 0}},
      {"turned with its client",
       [](EffectLayer& l, engine::Transform& client) {
         l.GravityInheritRotation = true;
         // A quarter turn about z takes -y to +x, hence the positive x in the expected values.
         client.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
       },
       {2, 0, 0}, {1, 0, 0}},
  };
  std::vector<EffectLayer*> layers;
  for (const Case& c : cases) {
    EffectLayer& layer = AddLayer(c.name);
    layer.EmitRate = 0.0f;
    layer.GravityAffectorEnable = true;
    layer.GravityMag = 4.0f;
    // Runs after the common settings so that a case can override them. The layer's own transform
    // serves as the client because no ClientTransform is assigned.
    c.shape(layer, layer.GetTransform());
    layers.push_back(&layer);
  }
  Start();
  for (size_t k = 0; k < layers.size(); ++k) {
    SCOPED_TRACE(cases[k].name);
    EffectNode& node = Emit(*layers[k]);
    // Only the displacement is compared, so the place where the node was emitted doesn't matter.
    const glm::vec3 start = node.Position;
    node.Update(0.5f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(node.Velocity[i], cases[k].velocity[i], 1e-5f);
      EXPECT_NEAR(node.Position[i] - start[i], cases[k].moved[i], 1e-5f);
    }
  }
}

}  // namespace
}  // namespace client::Qelvo::test
