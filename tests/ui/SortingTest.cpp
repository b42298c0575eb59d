// Panel sorting with the engine's refusal on inactive canvases, and the safe-area adapter: the
// edge table per anchor, mirroring, full-screen sub-panels, the learning rules and the sweeps.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/ObjectTemplate.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/SortingLayers.h"
#include "ui/GIACanvFixer.h"
#include "ui/GNewUITools.h"
#include "ui/InteractableUIHolder.h"
#include "ui/UISizeAdapter.h"
#include "ui/UiServices.h"

namespace client::test {
namespace {

namespace ui = engine::ui;

// Checks how panels receive their layer and draw order, and how an adapter moves their sub-panels
// away from the unsafe screen edges. The fixture builds a holder with one listed sub-panel, and an
// adapter whose notch height comes from a replaced static service. A test calls SetupUISorting,
// which sets the sorting and also makes the panel known to the adapter. The adapter learns its
// padding from the Lua function ConfirmSafeArea on its first frame, so panels set up before that
// Step wait for it and later ones are adapted at once. Tests that look at insets therefore depend
// on where the first Step stands.
class SortingTest : public PanelTest {
 protected:
  // Both resets undo static state that would otherwise reach the next test: the notch hook from
  // Adapter and the layer list loaded by the sorting test.
  void TearDown() override {
    UiServices::Reset();
    ui::SortingLayers::Reset();
    PanelTest::TearDown();
  }
  // A panel with one sub-panel anchored by `min`/`max`, authored offsets 0.
  InteractableUIHolder& PanelWith(engine::SceneObject& parent, glm::vec2 min, glm::vec2 max, const char* name = "Panel") {
    auto& root = scene.h.CreateObject(name, &parent.GetTransform());
    ui::EnsureRectTransform(root).SetAnchorMin({0, 0});
    ui::EnsureRectTransform(root).SetAnchorMax({1, 1});
    auto& holder = root.AddComponent<InteractableUIHolder>();
    auto& sub = scene.h.CreateObject("Sub", &root.GetTransform());
    auto& rect = ui::EnsureRectTransform(sub);
    rect.SetAnchorMin(min);
    rect.SetAnchorMax(max);
    // Offsets start at zero, so whatever the adapter adds can be read straight from them.
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    holder.PanelInfoList.push_back(PanelInfo{&sub});
    return holder;
  }
  // Reads entry 0, so it follows the list when a test replaces that entry and fails on an empty
  // list.
  ui::RectTransform& Sub(InteractableUIHolder& holder) { return ui::EnsureRectTransform(*holder.PanelInfoList[0].Panel.Get()); }
  // Creates the adapter but does not let it learn; that takes a Step. The notch is captured by
  // value because the hook outlives this call. A test may call this several times on the same
  // canvas, so the scaler is added only if it is not there yet.
  UISizeAdapter& Adapter(float notch) {
    UiServices::NotchHeight = [notch] { return notch; };
    if (scene.canvas->GetComponent<ui::CanvasScaler>() == nullptr) scene.canvas->AddComponent<ui::CanvasScaler>();
    auto& area = scene.h.CreateObject("UIRoot", &scene.canvas->GetTransform());
    auto& rect = ui::EnsureRectTransform(area);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    return area.AddComponent<UISizeAdapter>();
  }
};

TEST_F(SortingTest, InactivePanelsWaitForTheirSorting) {
  ASSERT_TRUE(ui::SortingLayers::LoadFromText(R"(["Default", "Scene", "UI", "Top"])"));
  struct Layer { int n; int id; };
  // Four layers give valid numbers 0 to 3. Both -1 and 4 lie outside and fall back to layer 0.
  for (const Layer l : {Layer{0, 0}, Layer{-1, 0}, Layer{1, 1}, Layer{3, 3}, Layer{4, 0}}) {
    EXPECT_EQ(GNewUITools::Num2SortingLayerID(l.n), l.id) << l.n;
  }
  InteractableUIHolder& holder = PanelWith(*scene.canvas, {0, 0}, {1, 1});
  engine::SceneObject& root = holder.GetSceneObject();
  auto& kept = scene.h.CreateObject("Kept", &root.GetTransform());
  auto& keptCanvas = kept.AddComponent<ui::Canvas>();
  holder.PanelInfoList.push_back(PanelInfo{&kept, true, 50});
  holder.PanelInfoList[0].OrderOffset = 5;
  // Without ray blocking the sub-panel must get a canvas but no raycaster, while the root gets
  // both.
  holder.PanelInfoList[0].IsNeedBlockRay = false;
  // The root has to be inactive before the sorting is set up, because an inactive canvas refuses
  // the override. That is the case under test.
  root.SetActive(false);
  holder.SetupUISorting(2, 10);
  auto* canvas = root.GetComponent<ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_FALSE(canvas->OverrideSorting());
  // The canvas has not taken the sorting yet, but the getters already answer with the values that
  // are waiting, so callers see the order they asked for.
  EXPECT_EQ(GNewUITools::GetUIOrder(canvas), 10);
  EXPECT_EQ(GNewUITools::GetUILayer(canvas), 2);
  EXPECT_NE(root.GetComponent<ui::GraphicRaycaster>(), nullptr);
  auto* subCanvas = holder.PanelInfoList[0].Panel->GetComponent<ui::Canvas>();
  EXPECT_EQ(holder.PanelInfoList[0].Panel->GetComponent<ui::GraphicRaycaster>(), nullptr);
  // Activation lets the waiting values through. The sub-panel's order is the root's 10 plus its
  // offset 5, so 15, and the fixer switches itself off when it is done.
  root.SetActive(true);
  EXPECT_TRUE(canvas->OverrideSorting());
  EXPECT_EQ(canvas->SortingOrder(), 10);
  EXPECT_EQ(canvas->SortingLayerID(), 2);
  EXPECT_EQ(subCanvas->SortingOrder(), 15);
  EXPECT_FALSE(root.GetComponent<GIACanvFixer>()->Enabled());
  EXPECT_FALSE(keptCanvas.OverrideSorting());  // authored sorting left alone

  // A waiting order below 0 is not applied; the waiting layer is.
  root.SetActive(false);
  // The 7 is a marker: it is still there at the end only if the waiting -3 was skipped.
  canvas->SetSortingOrder(7);
  auto* fixer = root.GetComponent<GIACanvFixer>();
  fixer->SOrder = -3;
  fixer->SLayerID = 1;
  // The fixer disabled itself after the first activation, so it must be enabled again to act on
  // the next one.
  fixer->SetEnabled(true);
  root.SetActive(true);
  EXPECT_EQ(canvas->SortingOrder(), 7);
  EXPECT_EQ(canvas->SortingLayerID(), 1);
  EXPECT_EQ(GNewUITools::GetUIOrder(nullptr), -1);
  auto& bare = scene.h.CreateObject("Bare");
  bare.SetActive(false);
  // An inactive canvas with no values waiting for it has no order to report, so the answer is -1,
  // as for null.
  EXPECT_EQ(GNewUITools::GetUIOrder(&bare.AddComponent<ui::Canvas>()), -1);
}

TEST_F(SortingTest, EdgesMoveInwardByAnchor) {
  Run("function ConfirmSafeArea(l, t, r, b, model, n) return 40, 10, 20, 30 end");
  UISizeAdapter& adapter = Adapter(40);
  // The script gives left 40, top 10, right 20 and bottom 30. Where both anchors coincide on an
  // axis, both offsets move by the same amount and the size is kept. A centred axis moves by half
  // the difference of its two edges: (30 - 10) / 2 = 10 up for the left-middle panel, (40 - 20) /
  // 2 = 10 to the right for the bottom-centre one.
  struct Case { glm::vec2 min, max; glm::vec2 offsetMin, offsetMax; };
  const Case cases[] = {
      {{0, 0}, {1, 1}, {40, 30}, {-20, -10}},     // stretched: every edge
      {{0, 0.5f}, {0, 0.5f}, {40, 10}, {40, 10}},  // left middle: right by L, the middle of B and -T
      {{1, 1}, {1, 1}, {-20, -10}, {-20, -10}},    // top right
      {{0.5f, 0}, {0.5f, 0}, {10, 30}, {10, 30}},  // bottom centre
  };
  std::vector<InteractableUIHolder*> panels;
  for (const Case& c : cases) panels.push_back(&PanelWith(adapter.GetSceneObject(), c.min, c.max));
  panels[0]->GetSceneObject().AddComponent<UIEventListener>();
  for (InteractableUIHolder* p : panels) p->SetupUISorting(0, 1);  // before the first frame: waits
  EXPECT_EQ(Sub(*panels[0]).OffsetMin(), glm::vec2(0));
  // The first frame learns the padding and applies it to the four panels that have been waiting.
  scene.h.Step();
  EXPECT_NE(logged.find("[UI] ApplySafeArea (40.0, 10.0, 20.0, 30.0)"), std::string::npos) << logged;
  for (std::size_t i = 0; i < panels.size(); ++i) {
    EXPECT_EQ(Sub(*panels[i]).OffsetMin(), cases[i].offsetMin) << i;
    EXPECT_EQ(Sub(*panels[i]).OffsetMax(), cases[i].offsetMax) << i;
  }
  // Registered after learning: adapted at once, and applying again changes nothing.
  InteractableUIHolder& late = PanelWith(adapter.GetSceneObject(), {0, 0}, {1, 1}, "Late");
  late.SetupUISorting(0, 1);
  EXPECT_EQ(Sub(late).OffsetMin(), glm::vec2(40, 30));
  // Adding the padding on top of the adapted offsets would give (80, 60). The same result as
  // before shows that a repeated setup does not build up.
  late.SetupUISorting(0, 1);
  EXPECT_EQ(Sub(late).OffsetMin(), glm::vec2(40, 30));

  // Landscape-right mirrors left and right.
  scene.h.Engine().GetSystemInfo().orientation = engine::ScreenOrientation::LandscapeRight;
  // The adapter picks up the new orientation on the next frame and moves known panels again. The
  // left inset becomes 20, not 40 + 20, so it is worked out from the authored offsets and not from
  // the current ones.
  scene.h.Step();
  EXPECT_EQ(Sub(*panels[0]).OffsetMin(), glm::vec2(20, 30));
  EXPECT_EQ(Sub(*panels[0]).OffsetMax(), glm::vec2(-40, -10));
  EXPECT_EQ(adapter.CurSafePadding(), glm::vec4(20, 10, 40, 30));
}

TEST_F(SortingTest, LoadedPanelsKeepTheStretchOfTheirSubCanvases) {
  Run("function ConfirmSafeArea(l, t, r, b) return 40, 10, 20, 30 end");
  UISizeAdapter& adapter = Adapter(40);
  std::string error;
  const auto made = engine::ObjectTemplate::Parse(R"({"name": "Panel_Pop",
    "transform": {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    "components": [{"type": "InteractableUIHolder", "fields": {
      "PanelInfoList": [{"Panel": {"object": "Frame_Pop"}, "OrderOffset": 5, "IsNeedBlockRay": true}]}}],
    "children": [{"name": "Frame_Pop",
      "transform": {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      "components": [{"type": "Canvas"}]}]})",
                                                  error);
  // Stops here if the text did not parse, since the next step uses the template.
  ASSERT_TRUE(made) << error;
  // As the panel loaders hand a panel to the scripts: made on its own, then placed under the root.
  engine::SceneObject& root = made->Instantiate(scene.h.Engine());
  root.GetTransform().SetParent(&adapter.GetTransform(), false);
  auto& holder = *root.GetComponent<InteractableUIHolder>();
  // The sub-panel already has its own canvas from the template, unlike the ones PanelWith makes.
  // The setup comes before the first Step, so the inset arrives with the learning frame.
  holder.SetupUISorting(0, 1);
  scene.h.Step();
  // Fatal on purpose: unless the padding was learned and applied, the checks below say nothing
  // about the stretch.
  ASSERT_NE(logged.find("[UI] ApplySafeArea (40.0, 10.0, 20.0, 30.0)"), std::string::npos) << logged;
  const ui::RectTransform& pop = Sub(holder);
  // The anchors must stay at the corners. The inset goes entirely into the offsets, so the frame
  // still follows its parent's size.
  EXPECT_EQ(pop.AnchorMin(), glm::vec2(0, 0));
  EXPECT_EQ(pop.AnchorMax(), glm::vec2(1, 1));
  EXPECT_EQ(pop.OffsetMin(), glm::vec2(40, 30));
  EXPECT_EQ(pop.OffsetMax(), glm::vec2(-20, -10));
  const ui::Rect whole = ui::EnsureRectTransform(root).GetRect();
  // The width loses left and right, 40 + 20 = 60, and the height loses top and bottom, 10 + 30 =
  // 40. The root keeps its full rectangle and serves as the measure.
  EXPECT_FLOAT_EQ(pop.GetRect().width, whole.width - 60.0f) << "inset on the left and on the right";
  EXPECT_FLOAT_EQ(pop.GetRect().height, whole.height - 40.0f) << "inset at the top and at the bottom";
}

TEST_F(SortingTest, FullScreenSubPanelsCoverTheAdapterArea) {
  Run("function ConfirmSafeArea(l, t, r, b) return 40, 0, 0, 0 end");
  UISizeAdapter& adapter = Adapter(40);
  // A sub-panel right under the adapter's own rectangle stays as it is.
  InteractableUIHolder& direct = PanelWith(adapter.GetSceneObject(), {0, 0}, {1, 1});
  auto& underAdapter = scene.h.CreateObject("UnderAdapter", &adapter.GetTransform());
  ui::EnsureRectTransform(underAdapter).SetAnchorMin({0.2f, 0.2f});
  ui::EnsureRectTransform(underAdapter).SetAnchorMax({0.8f, 0.8f});
  // Replaces the entry made by PanelWith, so the holder now lists a sub-panel that is a direct
  // child of the adapter and not of the holder.
  direct.PanelInfoList[0] = PanelInfo{&underAdapter};
  direct.PanelInfoList[0].IsKeptFullScreen = true;
  // A sub-panel whose parent is not the adapter's own rectangle: a half-width frame.
  auto& frame = scene.h.CreateObject("Frame", &adapter.GetTransform());
  auto& frameRect = ui::EnsureRectTransform(frame);
  frameRect.SetAnchorMin({0, 0});
  frameRect.SetAnchorMax({0.5f, 1});
  frameRect.SetOffsetMin({0, 0});
  frameRect.SetOffsetMax({0, 0});
  InteractableUIHolder& nested = PanelWith(frame, {0.2f, 0.2f}, {0.8f, 0.8f});
  nested.PanelInfoList[0].IsKeptFullScreen = true;
  // The padding is learned first, so both setups below adapt their sub-panels at once and need no
  // further frame.
  scene.h.Step();
  direct.SetupUISorting(0, 1);
  nested.SetupUISorting(0, 1);
  EXPECT_EQ(ui::EnsureRectTransform(underAdapter).AnchorMin(), glm::vec2(0.2f));
  // Under the half-width frame, the sub-panel is stretched over the whole adapter area.
  const ui::Rect area = GNewUITools::GetRelativeRect(&Sub(nested), &adapter.RectTrans());
  // `area` is the adapter's rectangle expressed in the sub-panel's own space, so the two can be
  // compared directly. The tolerance allows for rounding in the conversion.
  const ui::Rect own = Sub(nested).GetRect();
  EXPECT_NEAR(area.x, own.x, 0.01f);
  EXPECT_NEAR(area.width, own.width, 0.01f);
  EXPECT_NEAR(area.height, own.height, 0.01f);
}

TEST_F(SortingTest, LearningRules) {
  // No notch: disabled on the first frame, later panels neither recorded nor moved.
  {
    // With a notch of 0 the adapter has nothing to do and disables itself. A panel set up
    // afterwards is not recorded, so the count stays at 0.
    UISizeAdapter& adapter = Adapter(0);
    scene.h.Step();
    EXPECT_FALSE(adapter.Enabled());
    InteractableUIHolder& p = PanelWith(adapter.GetSceneObject(), {0, 0}, {1, 1});
    p.SetupUISorting(0, 1);
    EXPECT_EQ(adapter.KnownCount(), 0u);
    // Each part of this test makes its own adapter under the shared canvas, so the old one is
    // destroyed before the next is created.
    engine::Object::DestroyImmediate(&adapter.GetSceneObject());
  }
  // A missing function means no padding and no message. Too few results or an error also mean no
  // padding, but leave a message in the log. The last script returns its first argument, which
  // shows that the notch height of 30 is passed in as the left inset.
  struct Case { const char* script; glm::vec4 expected; bool error; };
  const Case cases[] = {
      {"ConfirmSafeArea = nil", glm::vec4(0), false},
      {"function ConfirmSafeArea() return 1, 2 end", glm::vec4(0), true},
      {"function ConfirmSafeArea() error('no notch table') end", glm::vec4(0), true},
      {"function ConfirmSafeArea(l) return l, 0, 0, 0 end", glm::vec4(30, 0, 0, 0), false},
  };
  for (const Case& c : cases) {
    // Messages from an earlier case would otherwise count as an error of this one.
    logged.clear();
    Run(c.script);
    UISizeAdapter& adapter = Adapter(30);
    InteractableUIHolder& p = PanelWith(adapter.GetSceneObject(), {0, 0}, {1, 1});
    // The panel is set up before the adapter learns, so its offset also shows that waiting panels
    // get zero, not a partial padding, when the script fails.
    p.SetupUISorting(0, 1);
    scene.h.Step();
    EXPECT_EQ(adapter.CurSafePadding(), c.expected) << c.script;
    EXPECT_EQ(Sub(p).OffsetMin().x, c.expected.x) << c.script;
    // Compared with the flag in both directions: failing scripts must be logged and the other two
    // must stay silent.
    EXPECT_EQ(logged.find("ConfirmSafeArea") != std::string::npos || logged.find("no notch table") != std::string::npos,
              c.error)
        << c.script << logged;
    engine::Object::DestroyImmediate(&adapter.GetSceneObject());
  }
}

TEST_F(SortingTest, RegistrationSweepsDestroyedPanelsAsTheListGrows) {
  Run("function ConfirmSafeArea(l) return l, 0, 0, 0 end");
  // The notch has to be above 0, since an adapter that disabled itself would record nothing.
  UISizeAdapter& adapter = Adapter(10);
  scene.h.Step();
  std::vector<InteractableUIHolder*> panels;
  for (int i = 0; i < 41; ++i) {
    panels.push_back(&PanelWith(adapter.GetSceneObject(), {0, 0}, {1, 1}));
    // Registers the object directly, without setting up its sorting. The 41st arrives when 40 are
    // recorded, which is not above the limit of 40, so the limit is unchanged after the loop.
    adapter.Register(&panels.back()->GetSceneObject());
  }
  EXPECT_EQ(adapter.MaxCleanCount(), 40);
  adapter.Register(&PanelWith(adapter.GetSceneObject(), {0, 0}, {1, 1}).GetSceneObject());  // 41 kept: sweep, 41 > 30
  // All 41 survive the sweep, and that is more than the limit minus 10, so the limit grows from 40
  // to 50 to keep the next registrations from sweeping again. The new panel makes 42.
  EXPECT_EQ(adapter.MaxCleanCount(), 50);
  EXPECT_EQ(adapter.KnownCount(), 42u);
  // Destroyed panels stay in the count until a sweep. Of the 42 entries 22 are alive, and nine
  // more make 51 without a sweep, because no more than 50 are recorded when each of them arrives.
  for (int i = 0; i < 20; ++i) engine::Object::DestroyImmediate(&panels[static_cast<std::size_t>(i)]->GetSceneObject());
  for (int i = 0; i < 9; ++i) adapter.Register(&PanelWith(adapter.GetSceneObject(), {0, 0}, {1, 1}).GetSceneObject());
  EXPECT_EQ(adapter.KnownCount(), 51u);
  adapter.Register(&PanelWith(adapter.GetSceneObject(), {0, 0}, {1, 1}).GetSceneObject());  // sweep leaves 31 < 40
  // The sweep drops the 20 dead entries from 51 and the new panel makes 32. With 31 left, below 50
  // - 10, the limit stays at 50.
  EXPECT_EQ(adapter.KnownCount(), 32u);
  EXPECT_EQ(adapter.MaxCleanCount(), 50);
}

}  // namespace
}  // namespace client::test
