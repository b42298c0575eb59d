// The components on effect assets: level switching with fallbacks and delays, the ground
// telegraph's shapes, the radial-blur envelope, and the small timed and sorting helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "FxCacheFixture.h"
#include "engine/render/LineRenderer.h"
#include "fx/post/PostProcessChain.h"

namespace client::test {
namespace {

// The template is a local that dies on return, so the instance has to live on without it, inside
// the harness's engine. A parse failure is reported with the parser's own text.
engine::SceneObject& Make(support::FrameHarness& h, const char* json) {
  std::string error;
  auto parsed = engine::ObjectTemplate::Parse(json, error);
  EXPECT_TRUE(parsed.has_value()) << error;
  return parsed->Instantiate(h.Engine());
}

// Only "renderer" selects the MeshRenderer; every other kind, such as the "ps" used below, selects
// the ParticleSystemRenderer. The child must exist and carry that component, because both lookups
// are dereferenced at once. Callers cast the base reference back to the concrete type to reach
// Enabled.
engine::Component& Part(engine::SceneObject& root, const char* child, const char* kind) {
  engine::SceneObject& object = root.GetTransform().Find(child)->GetSceneObject();
  if (std::string(kind) == "renderer") return *object.GetComponent<engine::MeshRenderer>();
  return *object.GetComponent<engine::ParticleSystemRenderer>();
}

TEST_F(FxCacheTest, LevelsFallBackPastEmptyEntriesAndDelayedPartsWait) {
  engine::SceneObject& fx = Make(harness, kLeveledFx);
  CFxProxy& proxy = fx.AddComponent<CFxProxy>();
  proxy.Init();
  auto* low = dynamic_cast<engine::ParticleSystemRenderer*>(&Part(fx, "Low", "ps"));
  auto* mid = dynamic_cast<engine::ParticleSystemRenderer*>(&Part(fx, "Mid", "ps"));
  auto* late = dynamic_cast<engine::MeshRenderer*>(&Part(fx, "Late", "renderer"));
  EXPECT_FALSE(low->Enabled() || mid->Enabled() || late->Enabled()) << "Init switches every level off";

  // L3 has no parts of its own, so the request falls to the next filled entry below it, which is
  // L1 with Mid and Late. Low belongs to L0 and must stay off, since one entry is shown and not
  // the sum of all lower ones.
  proxy.Active(EFxLODLevel::L3);
  EXPECT_TRUE(mid->Enabled()) << "an empty L3 shows L1";
  EXPECT_FALSE(low->Enabled());
  EXPECT_FALSE(late->Enabled()) << "not before its delay";
  // The delay is 0.5 s from Active: at 0.45 s a tick leaves Late off, and at 0.55 s the next one
  // shows it. Both ticks pass 0, so the waiting time comes from the engine's clock and not from
  // Tick's argument.
  harness.StepSeconds(0.45f);
  proxy.Tick(0.0f);
  EXPECT_FALSE(late->Enabled());
  harness.StepSeconds(0.1f);
  proxy.Tick(0.0f);
  EXPECT_TRUE(late->Enabled()) << "the first tick past 0.5 s";

  engine::Animator& animator = *fx.GetTransform().Find("Mid")->GetSceneObject().GetComponent<engine::Animator>();
  // One Play is recorded so far, from the first Active; the fallback and the ticks added none.
  ASSERT_EQ(animator.Plays().size(), 1u);
  proxy.Deactive();
  EXPECT_FALSE(mid->Enabled() || late->Enabled() || animator.Enabled());
  proxy.Active(EFxLODLevel::L1);
  // This has to be an ASSERT, because the next lines read back() of the list. A normalized time of
  // 0 means the state starts over and does not resume where Deactive left it.
  ASSERT_EQ(animator.Plays().size(), 2u) << "restarted on each showing";
  EXPECT_EQ(animator.Plays().back().stateNameHash, 77);
  EXPECT_EQ(animator.Plays().back().normalizedTime, 0.0f);

  // With L1 empty as well, L3 falls back to L0.
  FxComponentInfo& info = *fx.GetComponent<FxComponentInfo>();
  // L1 is emptied while nothing is shown, so Mid is already off, and the check that it is still
  // off proves the new Active did not pick it. The walk down from L3 now passes two empty entries
  // before it reaches L0.
  proxy.Deactive();
  info.FxComponentInfos[1] = ComponentInfo{};
  proxy.Active(EFxLODLevel::L3);
  EXPECT_TRUE(low->Enabled());
  EXPECT_FALSE(mid->Enabled());
  // Scale and speed follow the entry that is shown.
  proxy.ChangePlaySpeed(0.5f, 0.5f);
  // The shown entry is L0, although L3 was asked for. The speed therefore has to reach Low's
  // particle system, the part that the fallback chose.
  EXPECT_FLOAT_EQ(fx.GetTransform().Find("Low")->GetSceneObject().GetComponent<engine::ParticleSystem>()->Main().simulationSpeed,
                  0.5f);
}

TEST_F(FxCacheTest, AnInstanceWithoutALevelSwitchPlaysAsAuthored) {
  engine::SceneObject& bare = Make(harness, R"({"name": "Fx_Bare", "components": [{"type": "MeshRenderer"}]})");
  CFxProxy& proxy = bare.AddComponent<CFxProxy>();
  proxy.Init();
  // An object without the component is a valid case for Init, so it must not leave a complaint in
  // the log.
  EXPECT_EQ(Count("gfx Fx_Bare does not have FxComponentInfo"), 0);
  proxy.Active(EFxLODLevel::L1);
  proxy.SetScale(3.0f);
  // SetScale(3) leaves the transform at 1: without level data the proxy changes neither the scale
  // nor the renderer, which stays on as authored.
  EXPECT_EQ(bare.GetTransform().LocalScale().x, 1.0f);
  EXPECT_TRUE(bare.GetComponent<engine::MeshRenderer>()->Enabled());
}

TEST_F(FxCacheTest, TelegraphShapes) {
  const float now = harness.Engine().GetTime().TimeSinceStart();
  // Hollow, in projector mode, with no inner radius.
  engine::SceneObject& hollow = Make(harness, R"({"name": "T", "components": [
      {"type": "FxYujingProgressEx", "enabled": false, "fields": {"Type": 3,
        "GameObjProgress": {"component": "Projector", "object": "P"}}}],
    "children": [{"name": "P", "components": [{"type": "Projector"}]}]})");
  // The component is authored disabled and is switched on only after SetData, so its first update
  // already finds the start time, length and radii.
  auto& shape = *hollow.GetComponent<FxYujingProgressEx>();
  auto& progress = *hollow.GetTransform().Find("P")->GetSceneObject().GetComponent<engine::Projector>();
  // The template gives the projector no material, so one is set before activation. The shape
  // writes its values into shader floats, and the checks read them back through the projector.
  progress.SetSharedMaterial(std::make_shared<engine::Material>("Yujing", "Effect/Yujing"));
  shape.SetData({2, 1, 0}, now, 1.0f, 2.0f, 0.0f, true);
  shape.SetActive(true);
  EXPECT_FLOAT_EQ(*progress.SharedMaterial()->GetFloat("_InnerRadius"), 0.0f);
  // The fill starts at cos(1.1), about 0.454, and not at 0. It climbs towards 1, which is cos(0),
  // as the one second runs out.
  EXPECT_NEAR(*progress.SharedMaterial()->GetFloat("_MainScaler"), std::cos(1.1f), 1e-6f);
  EXPECT_FLOAT_EQ(progress.OrthographicSize(), 2.0f);
  harness.StepSeconds(1.0f);
  EXPECT_NEAR(*progress.SharedMaterial()->GetFloat("_MainScaler"), 1.0f, 0.04f) << "filled at the end";

  // A rectangle: outlines at the full aspect, the progress growing to it.
  const float start = harness.Engine().GetTime().TimeSinceStart();
  engine::SceneObject& rect = Make(harness, R"({"name": "R", "components": [
      {"type": "FxYujingProgressEx", "enabled": false, "fields": {"Type": 2,
        "GameObjProgress": {"component": "Projector", "object": "P"},
        "ProjectorList": [{"component": "Projector", "object": "O"}]}}],
    "children": [{"name": "P", "components": [{"type": "Projector"}]},
                 {"name": "O", "components": [{"type": "Projector"}]}]})");
  auto& box = *rect.GetComponent<FxYujingProgressEx>();
  auto& grow = *rect.GetTransform().Find("P")->GetSceneObject().GetComponent<engine::Projector>();
  auto& outline = *rect.GetTransform().Find("O")->GetSceneObject().GetComponent<engine::Projector>();
  // The sizes 2 and 6 give the full aspect 6 / 2 = 3, while the orthographic size stays 2. The
  // outline must show both at once; the progress projector must reach the same aspect over one
  // second.
  box.SetData({2, 1, 6}, start, 1.0f, 2.0f, 6.0f, false);
  box.SetActive(true);
  harness.Step(1);
  EXPECT_FLOAT_EQ(outline.AspectRatio(), 3.0f);
  EXPECT_FLOAT_EQ(outline.OrthographicSize(), 2.0f);
  // After one frame the growing projector must still be below 0.5, a sixth of the full aspect,
  // which tells it apart from the outline.
  EXPECT_LT(grow.AspectRatio(), 0.5f);
  harness.StepSeconds(1.0f);
  EXPECT_NEAR(grow.AspectRatio(), 3.0f, 0.15f);
  // The last value may stop a little short of 3, so the value itself is kept and compared exactly.
  // Another half second must not move it at all.
  const float final = grow.AspectRatio();
  harness.StepSeconds(0.5f);
  EXPECT_EQ(grow.AspectRatio(), final) << "the last values stay after the end";
}

TEST_F(FxCacheTest, RadialBlurEnvelopeAndItsBootCount) {
  GFXConfig::Instance().SetPostProcessLevel(2);
  auto& chain = cameraObject->AddComponent<PostProcessChain>();
  EnterGame();
  // StartEffect is given no chain, so the boots get theirs from Main, and it has to be set before
  // either of them starts.
  Main::MainPostProcessChain = &chain;
  engine::SceneObject& a = harness.CreateObject("HangPoint_Blur");
  engine::SceneObject& b = harness.CreateObject("HangPoint_Blur");
  auto& first = a.AddComponent<RadialBlurBoot>();
  auto& second = b.AddComponent<RadialBlurBoot>();
  // The second argument is the length in seconds, so the second boot ends at half the first one's
  // time. The fourth is the peak, which arrives in the parameters' x, and the fifth arrives in y.
  first.StartEffect(0.2f, 1.0f, 0.8f, 2.0f, 0.3f);
  second.StartEffect(0.2f, 0.5f, 0.8f, 1.0f, 0.3f);
  EXPECT_TRUE(chain.EnableRadialBlur());
  EXPECT_EQ(RadialBlurBoot::RunningOn(&chain), 2);
  std::vector<float> intensity;
  // Thirty frames span about the first boot's one second. Samples are taken only while it runs, so
  // the last one belongs to its ramp down and not to whatever is left in the chain afterwards.
  for (int frame = 0; frame < 30; ++frame) {
    harness.Step(1);
    if (first.IsRunning()) intensity.push_back(chain.radial_blur_paramters.x);
  }
  ASSERT_GE(intensity.size(), 28u);
  // Index 1 lies in the ramp, before either peak. Index 20 below lies past the second boot's 0.5 s
  // and before the first one's ramp down, so it must read exactly the first peak of 2.0.
  EXPECT_LT(intensity[1], 1.0f) << "ramping up";
  // Both boots write the chain's one setting; once the shorter one is over the longer one shows.
  EXPECT_FLOAT_EQ(intensity[20], 2.0f) << "held";
  EXPECT_LT(intensity.back(), 0.4f) << "ramped down";
  EXPECT_FLOAT_EQ(chain.radial_blur_paramters.y, 0.3f);
  EXPECT_FALSE(second.IsRunning());
  // The thirtieth frame may fall just before or just after the one-second mark, so both states are
  // accepted. What is ruled out is a finished first boot with the blur still on.
  EXPECT_TRUE(first.IsRunning() || !chain.EnableRadialBlur());
  harness.StepSeconds(0.2f);
  EXPECT_FALSE(first.IsRunning());
  EXPECT_FALSE(chain.EnableRadialBlur()) << "off with the last boot";
  EXPECT_EQ(RadialBlurBoot::RunningOn(&chain), 0);
}

TEST_F(FxCacheTest, TheShorterBootDoesNotCutTheLongerOnesBlur) {
  GFXConfig::Instance().SetPostProcessLevel(2);
  auto& chain = cameraObject->AddComponent<PostProcessChain>();
  EnterGame();
  Main::MainPostProcessChain = &chain;
  auto& longer = harness.CreateObject("A").AddComponent<RadialBlurBoot>();
  auto& shorter = harness.CreateObject("B").AddComponent<RadialBlurBoot>();
  longer.StartEffect(0.1f, 2.0f, 0.9f, 1.0f, 0.5f);
  shorter.StartEffect(0.1f, 0.2f, 0.9f, 1.0f, 0.5f);
  // Half a second is past the shorter boot's 0.2 s and well inside the longer one's 2 s. The blur
  // is shared through a count of running boots, so the first end must only lower that count.
  harness.StepSeconds(0.5f);
  EXPECT_FALSE(shorter.IsRunning());
  EXPECT_TRUE(chain.EnableRadialBlur());
  // The shorter boot has already ended by itself. Were this stop to lower the count again, it
  // would reach 0 and the blur would go off under the longer boot.
  shorter.StopEffect();
  EXPECT_EQ(RadialBlurBoot::RunningOn(&chain), 1) << "a second stop does not count twice";
}

TEST_F(FxCacheTest, SelfTimedHelpersAndSorting) {
  engine::SceneObject& deact = Make(harness, R"({"name": "D", "components": [{"type": "SelfDeactive", "fields": {"_LifeTime": 0.5}}]})");
  engine::SceneObject& doomed = Make(harness, R"({"name": "X", "components": [{"type": "SelfDestory", "fields": {"_LifeTime": 0.5}}]})");
  // The object is destroyed during the test, so it is watched through a handle, which then tests
  // false. The plain reference must not be touched after that.
  engine::Handle<engine::SceneObject> doomedHandle(&doomed);
  harness.StepSeconds(0.4f);
  EXPECT_TRUE(deact.ActiveSelf());
  EXPECT_TRUE(doomedHandle);
  harness.StepSeconds(0.3f);
  EXPECT_FALSE(deact.ActiveSelf());
  EXPECT_FALSE(doomedHandle);
  // Only 0.3 s pass after this enable, but 1.0 s since the object was made. A timer counting from
  // creation would have switched it off again.
  deact.SetActive(true);
  harness.StepSeconds(0.3f);
  EXPECT_TRUE(deact.ActiveSelf()) << "timed again from each enable";

  // No frame is stepped before the checks, so the order and layer must be applied while the
  // instance comes up. setChild is left out here and the children still follow, so it defaults to
  // true.
  engine::SceneObject& sorted = Make(harness, R"({"name": "S", "components": [
      {"type": "MeshRenderer"}, {"type": "SetSortingOrder", "fields": {"_SetLayer": 7, "setOrder": 30}}],
    "children": [{"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer"}]},
                 {"name": "Line", "components": [{"type": "LineRenderer"}]}]})");
  auto* hidden = sorted.GetTransform().Find("Hidden")->GetSceneObject().GetComponent<engine::MeshRenderer>();
  auto* line = sorted.GetTransform().Find("Line")->GetSceneObject().GetComponent<engine::LineRenderer>();
  EXPECT_EQ(hidden->SortingOrder(), 30) << "inactive children too";
  EXPECT_EQ(hidden->SortingLayerID(), 7);
  EXPECT_EQ(line->SortingOrder(), 30);
  EXPECT_EQ(sorted.GetComponent<engine::MeshRenderer>()->SortingOrder(), 30);

  // _SetLayer is left out and counts as 0. With setChild false only the object's own renderer
  // takes order 5, and the child keeps 0.
  engine::SceneObject& own = Make(harness, R"({"name": "O", "components": [
      {"type": "MeshRenderer"}, {"type": "SetSortingOrder", "fields": {"setOrder": 5, "setChild": false}}],
    "children": [{"name": "C", "components": [{"type": "MeshRenderer"}]}]})");
  EXPECT_EQ(own.GetComponent<engine::MeshRenderer>()->SortingOrder(), 5);
  EXPECT_EQ(own.GetComponent<engine::MeshRenderer>()->SortingLayerID(), 0) << "layer 0 keeps the layer";
  EXPECT_EQ(own.GetTransform().Find("C")->GetSceneObject().GetComponent<engine::MeshRenderer>()->SortingOrder(), 0);
}

TEST_F(FxCacheTest, ASlotPlaysItsRequestsOnTheInstance) {
  const char* assetsJson = R"({"name": "Fx_Tele", "components": [
      {"type": "FxComponentInfo", "fields": {"FxComponentInfos": [{"Projectors": [{"Comp": {"component": "Projector", "object": "P"}}]}]}},
      {"type": "FxYujingProgressEx", "enabled": false, "fields": {"Type": 0,
        "GameObjProgress": {"component": "Projector", "object": "P"}}}],
    "children": [{"name": "P", "components": [{"type": "Projector"}]}]})";
  Ship("t.prefab", assetsJson);
  harness.Step(3);
  const float now = harness.Engine().GetTime().TimeSinceStart();
  CFxOne* slot = Request("t.prefab", -1);
  // Requests hang on the slot and are carried out by Play, so they may be set while the asset is
  // still loading. Play can only find the telegraph component once Complete has delivered the
  // instance.
  slot->EarlyWarning = std::make_unique<EarlyWarningInfo>();
  slot->EarlyWarning->Set(now, 1.0f, {4, 1, 2}, false);
  slot->RadialBlurBoot = std::make_unique<RadialBlurBootInfo>();
  slot->RadialBlurBoot->Set(0.2f, 1.0f, 0.8f, 1.0f, 0.5f);
  Complete("t.prefab");
  slot->Play(1.2f);
  auto* telegraph = slot->GetFxGameObject()->GetComponent<FxYujingProgressEx>();
  EXPECT_TRUE(telegraph->Enabled());
  EXPECT_EQ(telegraph->Scale, glm::vec3(4, 1, 2));
  // The instance has no HangPoint_Blur child, yet no error is logged for it. The blur request is
  // spent all the same, so a later Play would not start it again.
  EXPECT_EQ(Count("Can not find HangPoint_Blur at Fx_Tele"), 0);
  EXPECT_FALSE(slot->RadialBlurBoot->IsValid()) << "the request is used up";
  slot->Stop();

  CFxOne::DebugOptionShowProjector = false;
  Ship("t2.prefab", assetsJson);
  CFxOne* hidden = Request("t2.prefab", -1);
  Complete("t2.prefab");
  // This time the request is set after the asset arrived, which works as well because only Play
  // reads it. With the projector switch off the component keeps its authored disabled state.
  hidden->EarlyWarning = std::make_unique<EarlyWarningInfo>();
  hidden->EarlyWarning->Set(now, 1.0f, {4, 1, 2}, false);
  hidden->Play(1.0f);
  EXPECT_FALSE(hidden->GetFxGameObject()->GetComponent<FxYujingProgressEx>()->Enabled()) << "ignored, the effect plays";
  EXPECT_TRUE(hidden->IsPlaying());
}

}  // namespace
}  // namespace client::test
