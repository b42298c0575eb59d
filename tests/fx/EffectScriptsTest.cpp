// The effect scripts on the reusable base: the start and stop contract every one of them keeps,
// the run-time material copies, and what each script does to its object or material over time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "fx/CustomTrailRenderer.h"
#include "fx/PYR3_ColorHelper.h"
#include "fx/PYR3_ParticleTrail.h"
#include "fx/PYR3_TrailRenderer.h"
#include "fx/PYR3_Turbulence.h"
#include "fx/ParticleVortex.h"
#include "fx/Voltwire_Arc.h"
#include "fx/PYR3_CurveScripts.h"
#include "fx/PYR3_RotateAround.h"
#include "fx/PYR3_TextureScripts.h"
#include "support/FrameHarness.h"

namespace client {
namespace {

using engine::Material;
using engine::SceneObject;
using engine::tween::AnimationCurve;
using engine::tween::Gradient;

// The cutoff of 0.25 and the half-transparent red are the values later tests expect to be kept,
// restored or turned to another hue, so changing them changes those results.
std::shared_ptr<Material> FxMaterial(const char* name = "FxAdd") {
  auto m = std::make_shared<Material>(name, "Fx/Additive");
  m->SetVector("_TintColor", {1.0f, 0.0f, 0.0f, 0.5f});
  m->SetFloat("_Cutoff", 0.25f);
  return m;
}

// The renderer and its material are in place before the caller adds a script, because a script
// added to an active object can touch the material at once.
SceneObject& FxObject(support::FrameHarness& h, std::shared_ptr<Material> material, const char* name = "Fx") {
  SceneObject& o = h.CreateObject(name);
  o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::move(material));
  return o;
}

engine::MeshRenderer& RendererOf(SceneObject& o) { return *o.GetComponent<engine::MeshRenderer>(); }

TEST(ReusableFxContract, EveryScriptEndsEnabledOnStartAndDisabledOnStop) {
  const std::vector<std::pair<const char*, std::function<ReusableFx&(SceneObject&)>>> scripts = {
      {"ScaleCurves", [](SceneObject& o) -> ReusableFx& { return o.AddComponent<PYR3_ScaleCurves>(); }},
      {"ShaderFloatCurve", [](SceneObject& o) -> ReusableFx& { return o.AddComponent<PYR3_ShaderFloatCurve>(); }},
      {"ShaderColorGradient", [](SceneObject& o) -> ReusableFx& { return o.AddComponent<PYR3_ShaderColorGradient>(); }},
      {"UVAnimation", [](SceneObject& o) -> ReusableFx& { return o.AddComponent<PYR3_UVAnimation>(); }},
      {"UVScroll", [](SceneObject& o) -> ReusableFx& { return o.AddComponent<PYR3_UVScroll>(); }},
      {"RotateAround", [](SceneObject& o) -> ReusableFx& { return o.AddComponent<PYR3_RotateAround>(); }},
  };
  for (const auto& [name, add] : scripts) {
    SCOPED_TRACE(name);
    support::FrameHarness h;
    SceneObject& o = FxObject(h, FxMaterial());
    ReusableFx& fx = add(o);
    h.Step(2);
    fx.SetActive(false);
    EXPECT_FALSE(fx.Enabled());
    fx.SetActive(true);
    EXPECT_TRUE(fx.Enabled());
    fx.SetActive(true);  // the effect system never does this, but a replay must not break it
    EXPECT_TRUE(fx.Enabled());
    h.Step(2);
    fx.SetActive(false);
    EXPECT_FALSE(fx.Enabled());
  }
}

// Counts the starts and stops a script's own enable and disable callbacks make.
template <class Script>
struct Counting : Script {
  int starts = 0;
  int stops = 0;
  // SetActive is virtual, so calls that a script makes from its own callbacks land here too. They
  // are counted and then passed on, which leaves the script's behaviour as it is.
  void SetActive(bool active) override {
    ++(active ? starts : stops);
    Script::SetActive(active);
  }
};

// The two pointers are filled by add and point into the component it creates, so they may be read
// only while that component lives.
struct CallbackRow {
  const char* name;
  std::function<ReusableFx&(SceneObject&, int*&, int*&)> add;
  bool startsOnEnable;
  bool stopsOnDisable;
};

template <class Script>
CallbackRow Row(const char* name, bool startsOnEnable, bool stopsOnDisable) {
  return {name,
          [](SceneObject& o, int*& starts, int*& stops) -> ReusableFx& {
            auto& script = o.AddComponent<Counting<Script>>();
            // The arc gets its entry before the object is activated. The branch is dropped for
            // other scripts, so they need no arcs member to compile.
            if constexpr (std::is_same_v<Script, Voltwire_Arc>) script.arcs.resize(1);
            starts = &script.starts;
            stops = &script.stops;
            return script;
          },
          startsOnEnable, stopsOnDisable};
}

// Tells apart what a script does by itself when its component is switched on or off from what a
// direct SetActive does. ParticleVortex and Voltwire_Arc do nothing by themselves, yet still
// follow SetActive.
TEST(ReusableFxContract, EnableAndDisableCallbacksOfEachScript) {
  const std::vector<CallbackRow> rows = {
      Row<PYR3_ParticleTrail>("PYR3_ParticleTrail", true, false),
      Row<PYR3_TrailRenderer>("PYR3_TrailRenderer", true, true),
      Row<PYR3_Turbulence>("PYR3_Turbulence", true, true),
      Row<PYR3_ScaleCurves>("PYR3_ScaleCurves", true, false),
      Row<PYR3_ShaderFloatCurve>("PYR3_ShaderFloatCurve", true, true),
      Row<PYR3_ShaderColorGradient>("PYR3_ShaderColorGradient", true, true),
      Row<PYR3_UVAnimation>("PYR3_UVAnimation", true, true),
      Row<PYR3_UVScroll>("PYR3_UVScroll", true, false),
      Row<PYR3_RotateAround>("PYR3_RotateAround", true, true),
      Row<CustomTrailRenderer>("CustomTrailRenderer", true, true),
      Row<ParticleVortex>("ParticleVortex", false, false),
      Row<Voltwire_Arc>("Voltwire_Arc", false, false),
  };
  for (const CallbackRow& row : rows) {
    SCOPED_TRACE(row.name);
    support::FrameHarness h;
    SceneObject& o = FxObject(h, FxMaterial());
    o.AddComponent<engine::ParticleSystem>();
    o.AddComponent<engine::LineRenderer>();
    o.AddComponent<engine::MeshFilter>();
    // The object is inactive while the script is added, so that its enable callback runs only
    // after Row has finished preparing it.
    o.SetActive(false);
    int* starts = nullptr;
    int* stops = nullptr;
    ReusableFx& fx = row.add(o, starts, stops);
    o.SetActive(true);
    h.Step(1);
    EXPECT_EQ(*starts > 0, row.startsOnEnable) << "on enable";
    *stops = 0;
    // Switches the component off without calling SetActive, so any stop counted here comes from
    // the script's own callback; the count was set to zero just before.
    fx.SetEnabled(false);
    EXPECT_EQ(*stops > 0, row.stopsOnDisable) << "on disable";
    // Started by the effect system, every one of them ends enabled, and stopped, disabled.
    fx.SetActive(true);
    EXPECT_TRUE(fx.Enabled());
    fx.SetActive(false);
    EXPECT_FALSE(fx.Enabled());
  }
}

TEST(RunTimeMaterial, OneCopyPerRendererSharedByItsScriptsAndKeptAcrossPlays) {
  support::FrameHarness h;
  auto shared = FxMaterial();
  SceneObject& a = FxObject(h, shared, "A");
  SceneObject& b = FxObject(h, shared, "B");
  auto& curveA = a.AddComponent<PYR3_ShaderFloatCurve>();
  EXPECT_EQ(RendererOf(a).SharedMaterial()->GetFloat("_Cutoff"), 0.0f) << "the curve's value at time 0 is set at once";
  // A second script on A must take over the copy the first one made, whereas B, on the same shared
  // material, must get its own.
  a.AddComponent<PYR3_UVAnimation>();
  b.AddComponent<PYR3_UVScroll>();
  h.Step(1);
  const auto copyA = RendererOf(a).SharedMaterial();
  const auto copyB = RendererOf(b).SharedMaterial();
  EXPECT_EQ(copyA->Name(), "[RunTime]FxAdd");
  EXPECT_EQ(copyB->Name(), "[RunTime]FxAdd");
  EXPECT_NE(copyA, copyB) << "each instance has its own copy";
  EXPECT_NE(copyA, shared);
  EXPECT_EQ(shared->GetFloat("_Cutoff"), 0.25f) << "the bundle's material is untouched";

  curveA.SetActive(false);
  curveA.SetActive(true);
  EXPECT_EQ(RendererOf(a).SharedMaterial(), copyA) << "a replay keeps the copy";

  SceneObject& decal = h.CreateObject("Decal");
  auto& projector = decal.AddComponent<engine::Projector>();
  projector.SetSharedMaterial(FxMaterial("Ground"));
  decal.AddComponent<PYR3_UVScroll>();
  EXPECT_EQ(projector.SharedMaterial()->Name(), "[RunTime]Ground") << "without a renderer the projector's";
}

TEST(PYR3_ShaderFloatCurve, PlaysTheCurveAndRestoresASharedMaterialOnStop) {
  support::FrameHarness h;
  auto shared = FxMaterial();
  SceneObject& o = FxObject(h, shared);
  o.SetActive(false);
  auto& curve = o.AddComponent<PYR3_ShaderFloatCurve>();
  curve.FloatCurve = AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
  // The time factor stretches the one-second curve to two, so after one second it stands at 0.5,
  // and 0.5 x 4 = 2. The value moves by 2 a second, so the tolerance covers about two frames.
  curve.GraphTimeMultiplier = 2.0f;
  curve.GraphIntensityMultiplier = 4.0f;
  curve.UseSharedMaterial = true;
  o.SetActive(true);
  h.StepSeconds(1.0f);
  EXPECT_NEAR(*shared->GetFloat("_Cutoff"), 2.0f, 0.15f) << "half way along a straight curve times 4";
  EXPECT_EQ(RendererOf(o).SharedMaterial(), shared) << "no copy with UseSharedMaterial";
  // With UseSharedMaterial the script writes to a material other objects may show too, so the old
  // 0.25 must come back when it stops.
  curve.SetEnabled(false);
  EXPECT_EQ(*shared->GetFloat("_Cutoff"), 0.25f) << "the disable callback restores the start value";
}

TEST(PYR3_ShaderColorGradient, HueAndStopColour) {
  support::FrameHarness h;
  SceneObject& o = FxObject(h, FxMaterial());
  o.SetActive(false);
  auto& gradient = o.AddComponent<PYR3_ShaderColorGradient>();
  gradient.Color = Gradient({{glm::vec3(1.0f, 0.5f, 0.5f), 0.0f}}, {{1.0f, 0.0f}});
  // Half a turn of the hue circle, applied to the start colour and to the gradient alike. The
  // product is (0 x 0.5, 1 x 1, 1 x 1) with alpha 0.5 x 1.
  gradient.HUE = 0.5f;
  gradient.TimeMultiplier = 10.0f;
  o.SetActive(true);
  h.Step(1);
  const auto material = RendererOf(o).SharedMaterial();
  // Start colour red (1, 0, 0, 0.5) turned cyan; gradient (1, .5, .5) turned (.5, 1, 1).
  const glm::vec4 c = *material->GetVector("_TintColor");
  EXPECT_NEAR(c.r, 0.0f, 1e-4f);
  EXPECT_NEAR(c.g, 1.0f, 1e-4f);
  EXPECT_NEAR(c.b, 1.0f, 1e-4f);
  EXPECT_NEAR(c.a, 0.5f, 1e-4f);
  gradient.SetActive(false);
  EXPECT_EQ(*material->GetVector("_TintColor"), glm::vec4(0.0f));

  // Without the property the script waits and initialises at the next start.
  SceneObject& bare = FxObject(h, std::make_shared<Material>("Plain", "Fx/Additive"), "Bare");
  auto& late = bare.AddComponent<PYR3_ShaderColorGradient>();
  late.SetActive(false);
  // The property is added to whatever material the renderer shows now. The next start must take
  // blue as the start colour, which the default gradient and hue leave as it is.
  RendererOf(bare).SharedMaterial()->SetVector("_TintColor", {0, 0, 1, 1});
  late.SetActive(true);
  h.Step(1);
  EXPECT_EQ(RendererOf(bare).SharedMaterial()->GetVector("_TintColor"), glm::vec4(0, 0, 1, 1));
}

TEST(PYR3_ColorHelper, RoundTripAndHueChange) {
  // The list includes cases where a conversion can go wrong: grey and black have no hue, black
  // also has a zero maximum to divide by, and alpha runs from 0 to 1 and must pass through.
  const std::vector<glm::vec4> colors = {{1, 0, 0, 1},       {0, 1, 0, 0.5f}, {0, 0, 1, 0},  {0.2f, 0.4f, 0.6f, 1},
                                         {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1},   {1, 1, 0, 1},  {0.9f, 0.1f, 0.7f, 0.3f}};
  for (const glm::vec4& c : colors) {
    const glm::vec4 back = PYR3_ColorHelper::HSVToColor(PYR3_ColorHelper::ColorToHSV(c));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(back[i], c[i], 1e-4f) << c.r << "," << c.g << "," << c.b;
  }
  const HSBColor orange = PYR3_ColorHelper::ColorToHSV({1.0f, 0.5f, 0.0f, 1.0f});
  // Hue is stored as a part of the circle, not in degrees: orange at 30 degrees is about 0.083.
  EXPECT_NEAR(orange.H, 30.0f / 360.0f, 1e-4f);
  EXPECT_NEAR(orange.S, 1.0f, 1e-4f);
  // A bright HDR colour keeps its brightness through a hue change.
  const glm::vec4 hdr = PYR3_ColorHelper::ConvertRGBColorByHUE({4.0f, 2.0f, 2.0f, 0.7f}, 0.5f);
  EXPECT_NEAR(hdr.r, 2.0f, 1e-3f);
  EXPECT_NEAR(hdr.g, 4.0f, 1e-3f);
  EXPECT_NEAR(hdr.b, 4.0f, 1e-3f);
  EXPECT_EQ(hdr.a, 0.7f);
}

// The default sheet is 4 by 4, so a tile covers 0.25 each way. V counts from the bottom, so row r
// starts at 1 - (r + 1) x 0.25: the first at 0.75, the last at 0.
TEST(PYR3_UVAnimation, FlipBookStopsAfterOneCycleWithRowsFromTheTop) {
  support::FrameHarness h;  // 30 frames a second, one tile a frame
  SceneObject& o = FxObject(h, FxMaterial());
  o.SetActive(false);
  auto& anim = o.AddComponent<PYR3_UVAnimation>();
  anim.IsLoop = false;
  anim.IsInterpolateFrames = true;
  o.SetActive(true);
  h.Step(1);
  const auto material = RendererOf(o).SharedMaterial();
  EXPECT_EQ(*material->GetVector("_MainTex_ST"), glm::vec4(0.25f, 0.25f, 0.0f, 0.75f)) << "first tile: top left";
  EXPECT_EQ(*material->GetVector("_Tex_NextFrame"), glm::vec4(0.25f, 0.25f, 0.25f, 0.75f));
  EXPECT_EQ(anim.FrameOffset(5), glm::vec2(0.25f, 0.5f)) << "second row, second column";
  int stoppedAfter = 0;
  // The limit of 40 keeps a flip book that never stops from hanging the test. Sixteen tiles at 30
  // a second take 0.53 s, and the tolerance of 0.05 s lets 15 to 17 steps pass.
  for (int frame = 1; frame < 40 && anim.IsUpdating(); ++frame) {
    h.Step(1);
    stoppedAfter = frame;
  }
  EXPECT_FALSE(anim.IsUpdating());
  EXPECT_EQ(anim.ShownFrame(), 15);
  EXPECT_NEAR(stoppedAfter / 30.0f, 0.53f, 0.05f);
  EXPECT_EQ(*material->GetVector("_MainTex_ST"), glm::vec4(0.25f, 0.25f, 0.75f, 0.0f)) << "last tile: bottom right";

  anim.SetActive(false);
  EXPECT_FALSE(RendererOf(o).Enabled()) << "stopping hides the renderer";
  anim.SetActive(true);
  EXPECT_TRUE(RendererOf(o).Enabled());
  EXPECT_TRUE(anim.IsUpdating()) << "a replay runs the cycle again";
}

TEST(PYR3_ScaleCurves, ScalesFromZeroHoldsTheLastValueAndTakesTheFactor) {
  support::FrameHarness h;
  SceneObject& o = FxObject(h, FxMaterial());
  o.GetTransform().SetLocalScale({2, 2, 2});
  o.SetActive(false);
  auto& scale = o.AddComponent<PYR3_ScaleCurves>();
  scale.FloatCurve = AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
  // The end scale is 2 x 1 x 0.5 = 1. The projector's size of 0.5 is curve end times factor,
  // without the start scale.
  scale.SetScaleFactor(0.5f);
  auto& projector = o.AddComponent<engine::Projector>();
  o.SetActive(true);
  EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(0.0f)) << "starts at zero";
  h.StepSeconds(2.0f);
  EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(1.0f)) << "start scale x curve end x factor, held";
  EXPECT_EQ(projector.OrthographicSize(), 0.5f);
  scale.SetActive(false);
  // If the replay read the start scale again, it would find 1 where 2 was authored, and the end
  // would be 0.5.
  scale.SetActive(true);
  EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(0.0f)) << "the start scale survives the replay";
  h.StepSeconds(2.0f);
  EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST(PYR3_RotateAround, SpinsForItsLifeAndStartsEachPlayFromTheAuthoredPose) {
  support::FrameHarness h;
  SceneObject& o = h.CreateObject("Spin");
  o.SetActive(false);
  auto& spin = o.AddComponent<PYR3_RotateAround>();
  spin.RotateVector = {0, 90, 0};
  spin.LifeTime = 0.5f;
  o.SetActive(true);
  // Runs well past the life of 0.5 s, so 45 degrees also shows that the spin ends; two full
  // seconds would give 180. The tolerance is just above one frame's 3 degrees.
  h.StepSeconds(2.0f);
  EXPECT_NEAR(o.GetTransform().LocalEulerAngles().y, 45.0f, 3.1f) << "half a second at 90 degrees a second";
  spin.SetActive(false);
  spin.SetActive(true);
  EXPECT_NEAR(o.GetTransform().LocalEulerAngles().y, 0.0f, 1e-3f);
}

TEST(PYR3_UVScroll, TheOffsetCarriesOverToTheNextPlay) {
  support::FrameHarness h;
  SceneObject& o = FxObject(h, FxMaterial());
  auto& scroll = o.AddComponent<PYR3_UVScroll>();
  scroll.UvScrollMultiplier = {0.3f, -0.6f};
  h.StepSeconds(1.0f);
  const glm::vec2 first = scroll.Offset();
  EXPECT_NEAR(first.x, 0.3f, 0.02f);
  scroll.SetActive(false);
  scroll.SetActive(true);
  h.StepSeconds(1.0f);
  // 0.3 from the first play plus 0.3 from the second; an offset cleared at the start would give
  // 0.3 again.
  EXPECT_NEAR(scroll.Offset().x, 0.6f, 0.03f);
  EXPECT_NEAR(RendererOf(o).SharedMaterial()->GetVector("_MainTex_ST")->w, scroll.Offset().y, 1e-6f);
}

}  // namespace
}  // namespace client
