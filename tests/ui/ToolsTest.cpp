/*
 * Checks the UI helpers on a small canvas scene: controls found by number, texts looked up by
 * their origin, and the rectangle arithmetic behind scrolling, pivots and sizes. The fixture
 * registers the component types before a test body runs, then builds objects either from a JSON
 * template or directly in code, under one shared canvas. The lookup test instantiates a template
 * and reads its holders back; the geometry tests set up rectangles and compare the static helpers'
 * results with values worked out by hand. Some tests change the same rectangle step by step, so
 * the order of their checks matters.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/UiFixture.h"
#include "engine/ObjectTemplate.h"
#include "engine/ui/LayoutGroup.h"
#include "ui/GNewUITools.h"
#include "ui/GUILinkHolder.h"
#include "ui/StringTable.h"
#include "ui/UITemplate.h"
#include "ui/UiFrameworkTypes.h"

namespace {

using client::GNewUITools;
namespace ui = engine::ui;

class UiToolsTest : public ::testing::Test {
 protected:
  void SetUp() override { client::RegisterUiFrameworkTypes(); }

  // The parsed template moves into the fixture, so it stays alive while the test uses the returned
  // object; a second call in the same test would replace it.
  engine::SceneObject& Instantiate(const std::string& json) {
    std::string error;
    auto parsed = engine::ObjectTemplate::Parse(json, error);
    EXPECT_TRUE(parsed) << error;
    tmpl = std::make_unique<engine::ObjectTemplate>(std::move(*parsed));
    return tmpl->Instantiate(scene.h.Engine(), &scene.canvas->GetTransform());
  }
  // Without a parent the object goes straight under the canvas. The size is a size delta, which
  // equals the real size only while the two anchors meet in a point.
  ui::RectTransform& Rect(const char* name, glm::vec2 size, engine::SceneObject* parent = nullptr) {
    auto& object = scene.h.CreateObject(name, &(parent != nullptr ? *parent : *scene.canvas).GetTransform());
    auto& rect = ui::EnsureRectTransform(object);
    rect.SetSizeDelta(size);
    return rect;
  }

  // Declared before the template, so at teardown the template is destroyed first and the scene
  // after it.
  uitest::UiScene scene;
  std::unique_ptr<engine::ObjectTemplate> tmpl;
};

// A panel whose holders link three controls, the id 5 twice.
constexpr const char* kPanel = R"({
  "name": "Panel", "transform": {"type": "RectTransform"},
  "components": [
    {"type": "GUILinkHolder", "fields": {"Links": [
      {"Name": "first", "UIObject": {"component": "RectTransform", "object": "Btn_A"}, "ID": 5},
      {"Name": "again", "UIObject": {"component": "RectTransform", "object": "Btn_B"}, "ID": 5},
      {"Name": "other", "UIObject": {"component": "RectTransform", "object": "Btn_B"}, "ID": 7},
      {"Name": "gone", "UIObject": {"component": "RectTransform", "object": "Lbl_Gone"}, "ID": 9}]}},
    {"type": "UITemplate", "fields": {"ItemList": [
      {"ID": 2, "Object": {"component": "RectTransform", "object": "Btn_B"}},
      {"ID": 2, "Object": {"component": "RectTransform", "object": "Btn_A"}},
      {"ID": 9, "Object": {"component": "RectTransform", "object": "Lbl_Gone"}}]}}],
  "children": [
    {"name": "Btn_A", "transform": {"type": "RectTransform"}},
    {"name": "Btn_B", "transform": {"type": "RectTransform"}},
    {"name": "Lbl_Gone", "transform": {"type": "RectTransform"}}]
})";

TEST_F(UiToolsTest, HoldersFindControlsByNumberFromTheTemplate) {
  engine::SceneObject& panel = Instantiate(kPanel);
  auto* links = panel.GetComponent<client::GUILinkHolder>();
  auto* numbered = panel.GetComponent<client::UITemplate>();
  ASSERT_NE(links, nullptr);
  ASSERT_NE(numbered, nullptr);
  ASSERT_EQ(links->Links.size(), 4u);
  // The length counts records, not distinct ids: 2, 2 and 9 make three.
  EXPECT_EQ(numbered->GetLength(), 3);

  // The control goes before either holder is asked for anything, so both records with id 9 are
  // left without a live object at the first lookup.
  engine::Object::Destroy(&panel.GetTransform().Find("Lbl_Gone")->GetSceneObject());
  scene.h.Step();

  // The map is built by the first lookup, not on load. That lookup also empties the list, so code
  // that reads the records afterwards has to go through the map.
  EXPECT_FALSE(links->IsMapBuilt());
  engine::SceneObject* five = links->GetUIObject(5);
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five->Name(), "Btn_A");  // a repeated id keeps its first record
  EXPECT_TRUE(links->Links.empty());
  // Four records with ids 5, 5, 7 and 9 give three keys. The entry of the destroyed control stays
  // in the map, although its lookup gives null.
  EXPECT_EQ(links->LinkItemMap().size(), 3u);
  EXPECT_EQ(links->LinkItemMap().at(5).Name, "first");
  EXPECT_EQ(links->GetUIObject(7)->Name(), "Btn_B");
  EXPECT_EQ(links->GetUIObject(9), nullptr);
  EXPECT_EQ(links->GetUIObject(1), nullptr);

  // The first record of a repeated id wins here too. Btn_B is listed before Btn_A under id 2, so
  // list order decides, not the order of the children.
  EXPECT_EQ(numbered->GetControl(2)->Name(), "Btn_B");
  EXPECT_EQ(numbered->GetControl(9), nullptr);
  EXPECT_EQ(numbered->GetControl(3), nullptr);
}

TEST_F(UiToolsTest, StringTableReadsPairsAndFallsBackToTheOrigin) {
  client::StringTable table;
  EXPECT_EQ(table["Hello"], "Hello");
  EXPECT_TRUE(table.LoadText(R"(<strings>
      <item origin="Hello" translation="Bonjour"/>
      <item origin="Only"/>
      <item origin="Hello2" translation=""/>
      <item origin="Hello" translation="Salut"/></strings>)"));
  // A later pair replaces an earlier one with the same origin, the opposite of the holders above,
  // where the first record stays.
  EXPECT_EQ(table["Hello"], "Salut");
  // A missing translation falls back to the origin, while an empty one counts as a translation and
  // gives an empty text.
  EXPECT_EQ(table["Only"], "Only");
  EXPECT_EQ(table["Hello2"], "");
  EXPECT_EQ(table["Missing"], "Missing");
  // The closing tags are missing, so the load fails as a whole: its pair is not taken over and the
  // earlier table stays in use.
  EXPECT_FALSE(table.LoadText("<strings><item origin='x' translation='y'>"));
  EXPECT_EQ(table["x"], "x");
  EXPECT_EQ(table["Hello"], "Salut");

  client::StringTable empty;
  EXPECT_TRUE(empty.LoadText("<strings/>"));
  EXPECT_TRUE(empty.IsLoaded());
}

TEST_F(UiToolsTest, ClampScrollPosStaysWithinTheContent) {
  ui::RectTransform& view = Rect("View", {400, 400});
  ui::RectTransform& content = Rect("Content", {300, 1000}, &view.GetSceneObject());
  auto& scroll = view.GetSceneObject().AddComponent<ui::ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetVertical(true);
  scroll.SetHorizontal(false);
  struct Case { float position; float expected; };
  // The allowed range runs from 0 to content length less view length, here 1000 - 400 = 600. So
  // 700 is cut to 600 and -5 to 0, while 250 and the limit itself pass unchanged.
  for (const Case c : {Case{700, 600}, Case{-5, 0}, Case{250, 250}, Case{600, 600}}) {
    EXPECT_FLOAT_EQ(GNewUITools::ClampScrollPos(c.position, &content, &scroll), c.expected) << c.position;
  }
  // Horizontal: the 300-wide content is shorter than the viewport.
  scroll.SetVertical(false);
  // With vertical off the widths count, although horizontal is off as well. 300 - 400 is negative,
  // and the range then shrinks to 0 instead of allowing negative positions.
  EXPECT_FLOAT_EQ(GNewUITools::ClampScrollPos(120, &content, &scroll), 0);
  ui::RectTransform& viewport = Rect("Viewport", {100, 200}, &view.GetSceneObject());
  scroll.SetViewport(&viewport);
  // An explicit viewport replaces the scroll rect's own rectangle in the sum: 300 - 100 = 200.
  EXPECT_FLOAT_EQ(GNewUITools::ClampScrollPos(500, &content, &scroll), 200);
  // Without a content or a scroll rect there is no range to apply, so the position comes back as
  // given.
  EXPECT_FLOAT_EQ(GNewUITools::ClampScrollPos(500, nullptr, &scroll), 500);
  EXPECT_FLOAT_EQ(GNewUITools::ClampScrollPos(500, &content, nullptr), 500);
}

TEST_F(UiToolsTest, PathsPivotsAndSizes) {
  ui::RectTransform& a = Rect("A", {200, 100});
  ui::RectTransform& b = Rect("B", {50, 50}, &a.GetSceneObject());
  ui::RectTransform& c = Rect("C", {10, 10}, &b.GetSceneObject());
  // The number is how many levels to print, counting the object itself; 0 prints the whole way up
  // to the canvas.
  EXPECT_EQ(GNewUITools::PrintScenePath(&c, 1), "C");
  EXPECT_EQ(GNewUITools::PrintScenePath(&c, 3), "A/B/C");
  EXPECT_EQ(GNewUITools::PrintScenePath(&c, 0), "Canvas/A/B/C");
  EXPECT_EQ(GNewUITools::PrintScenePath(nullptr, 2), "");

  struct Pivot { int align; glm::vec2 pivot; };
  for (const Pivot p : {Pivot{1, {0.5f, 1}}, Pivot{2, {0.5f, 0}}, Pivot{3, {0.5f, 0.5f}}, Pivot{4, {0, 0.5f}},
                        Pivot{5, {1, 0.5f}}, Pivot{6, {0, 1}}, Pivot{7, {1, 1}}, Pivot{8, {0, 0}}, Pivot{9, {1, 0}},
                        Pivot{0, {0, 0}}, Pivot{10, {0, 0}}}) {
    // Numbers outside 1 to 9 fall back to the lower left corner, the same pivot as 8.
    EXPECT_EQ(GNewUITools::GetAlignedPivot(static_cast<client::NewAlign>(p.align)), p.pivot) << p.align;
  }

  // Stretched across the width, fixed in height: the wanted 150 x 40 needs -50 x 40.
  b.SetAnchorMin({0, 0.5f});
  b.SetAnchorMax({1, 0.5f});
  // The parent is 200 wide and the anchors span it fully, so the width delta is 150 - 200 = -50.
  // The anchors meet vertically, so there the delta is the height itself.
  EXPECT_EQ(GNewUITools::GetDeltaSize(&b, {150, 40}), glm::vec2(-50, 40));
  EXPECT_EQ(GNewUITools::GetDeltaSize(nullptr, {150, 40}), glm::vec2(0));

  // The item's rectangle moved by where the root sees it.
  b.SetAnchorMin({0.5f, 0.5f});
  b.SetAnchorMax({0.5f, 0.5f});
  b.SetSizeDelta({50, 50});
  b.SetAnchoredPosition({30, -20});
  // Around its centre pivot the item spans (-25, -25, 50, 50); its offset of (30, -20) from the
  // root moves that to (5, -45).
  EXPECT_EQ(GNewUITools::GetRelativeRect(&a, &b), (ui::Rect{5, -45, 50, 50}));
  EXPECT_EQ(GNewUITools::GetRelativeRect(nullptr, &b), (ui::Rect{-25, -25, 50, 50}));
  EXPECT_EQ(GNewUITools::GetRelativeRect(&b, &b), (ui::Rect{-25, -25, 50, 50}));
  EXPECT_EQ(GNewUITools::GetRelativeRect(&a, nullptr), ui::Rect{});

  // The search starts at the parent, so the canvas does not find its own component.
  EXPECT_EQ(GNewUITools::SecureComponetInParent<ui::Canvas>(&c)->GetSceneObject().Name(), "Canvas");
  EXPECT_EQ(GNewUITools::SecureComponetInParent<ui::Canvas>(&scene.canvas->GetTransform()), nullptr);
  auto& fitter = GNewUITools::GetOrAddComponent<ui::AspectRatioFitter>(c.GetSceneObject());
  EXPECT_EQ(&GNewUITools::GetOrAddComponent<ui::AspectRatioFitter>(c.GetSceneObject()), &fitter);
  GNewUITools::SetAspectMode(&c.GetSceneObject(), 2.0f, 1);
  EXPECT_EQ(fitter.GetAspectMode(), ui::AspectRatioFitter::AspectMode::WidthControlsHeight);
  EXPECT_FLOAT_EQ(fitter.AspectRatio(), 2.0f);

  // Hiding works through a zero scale and leaves the object active; showing sets the scale to one.
  GNewUITools::SetVisible(&c, false);
  EXPECT_EQ(c.LocalScale(), glm::vec3(0));
  EXPECT_TRUE(c.GetSceneObject().ActiveSelf());
  GNewUITools::SetVisible(&c, true);
  EXPECT_EQ(c.LocalScale(), glm::vec3(1));
}

TEST_F(UiToolsTest, ScrollViewBorderReadsTheViewportOffsets) {
  ui::RectTransform& view = Rect("View", {400, 400});
  ui::RectTransform& viewport = Rect("Viewport", {0, 0}, &view.GetSceneObject());
  auto& scroll = view.GetSceneObject().AddComponent<ui::ScrollRect>();
  // A child named Viewport is not enough: until the scroll rect refers to it, the border is zero.
  EXPECT_EQ(GNewUITools::GetScrollViewBorder(&scroll), glm::vec4(0));
  viewport.SetAnchorMin({0, 0});
  viewport.SetAnchorMax({1, 1});
  viewport.SetOffsetMin({10, 20});
  viewport.SetOffsetMax({-30, -40});
  scroll.SetViewport(&viewport);
  // The order is left, top, right, bottom. The minimum offset gives left 10 and bottom 20; the
  // maximum offset is negated, giving right 30 and top 40.
  EXPECT_EQ(GNewUITools::GetScrollViewBorder(&scroll), glm::vec4(10, 40, 30, 20));
}

}  // namespace
