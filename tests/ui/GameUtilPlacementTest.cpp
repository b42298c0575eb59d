// The GameUtil placement, layout and outline rows, called from Lua over a 1280 x 720 overlay root
// canvas (its safe rectangle is the whole root: (-640, -360) to (640, 360)).
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "PanelFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "ui/GameUtilPlacement.h"

namespace client::test {
namespace {

namespace ui = engine::ui;

// Checks where panels land beside an anchor, how layout sizes and outlines are set, and what is
// logged when an argument is refused. The fixture builds a Lua table named GameUtil from the row
// list and points Main::UIRootCanvas at the scene's canvas. Tests create objects in C++, publish
// them as Lua globals and run script text against them, then read the result from the components,
// from the returned value or from the logged text. The pivot algorithms are also called directly
// on plain rectangles. Main::UIRootCanvas is static and one test clears it, so SetUp assigns it
// again for each test.
class GameUtilPlacementTest : public PanelTest {
 protected:
  // The base SetUp has to run first, because L and scene are used right after it. Each function
  // sits on top of the new table when lua_setfield runs, so index -2 is the table and the function
  // is popped.
  void SetUp() override {
    PanelTest::SetUp();
    lua_newtable(L);
    for (const LuaMethod& row : GameUtilPlacement::Rows()) {
      lua_pushcfunction(L, row.func);
      lua_setfield(L, -2, row.name);
    }
    lua_setglobal(L, "GameUtil");
    Main::UIRootCanvas = &scene.canvas->GetTransform();
  }
  // Returns the object it was given, so a test can create, publish and keep a reference in one
  // statement.
  engine::SceneObject& Global(const char* name, engine::SceneObject& object) {
    LuaStack<engine::SceneObject*>::Push(L, &object);
    lua_setglobal(L, name);
    return object;
  }
  // A rectangle under the root canvas, centred at (x, y) of the root's space.
  engine::SceneObject& Widget(const char* name, glm::vec2 centre, glm::vec2 size) {
    // The parent is the root canvas, so the anchored position is in the space the expected values
    // use. EnsureRectTransform comes before the size and position, since both are set on the
    // rectangle it returns. Objects made without this helper, such as "Plain" below, serve as the
    // case with no RectTransform.
    auto& object = scene.h.CreateObject(name, &scene.canvas->GetTransform());
    auto& rect = ui::EnsureRectTransform(object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    return Global(name, object);
  }
  // Evaluates one Lua expression. A chunk that fails, or that gives something other than a number,
  // yields -12345, which cannot be mistaken for the -1 and 0 that some rows return on purpose.
  double Number(const std::string& expression) {
    const auto values = mgr->DoString("return " + expression);
    return values && !values->empty() && std::holds_alternative<double>(values->front()) ? std::get<double>(values->front()) : -12345.0;
  }
  std::string Text(const std::string& expression) {
    const auto values = mgr->DoString("return tostring(" + expression + ")");
    return values && !values->empty() && std::holds_alternative<std::string>(values->front()) ? std::get<std::string>(values->front())
                                                                                               : "<none>";
  }
};

ui::Rect R(float x, float y, float w, float h) { return {x, y, w, h}; }

// Uses no fixture: the algorithms are static functions of three rectangles and a pivot, so neither
// Lua nor a scene is needed. The result is the point where the panel's pivot goes, not its corner.
TEST(PlacementPoints, EachAlgorithmAgainstAnchorSafeAndPanelRectangles) {
  using Point = glm::vec2 (*)(const ui::Rect&, const ui::Rect&, const ui::Rect&, glm::vec2);
  struct Case {
    const char* what;
    Point point;
    ui::Rect anchor, panel;
    glm::vec2 pivot, expected;
  };
  // A rectangle is its lower left corner plus its size, so this one ends at x = 640 and y = 360.
  // Those edges decide when a panel changes sides.
  const ui::Rect safe = R(-640, -360, 1280, 720);
  // With the anchor at x -100, a 200 wide tip spans -300 to -100, so its middle is -200. With the
  // anchor at -600 it would start at -800, past -640, so it starts at the anchor's right edge,
  // -550, and its middle is -450. Near the bottom, a top at -300 would put the lower edge at -400,
  // below -360, so the lower edge goes to -350 instead. The 800 high tip gets its top at 360 / 2 +
  // 110 = 290, hence a middle of -110.
  const Point tips = &GameUtilPlacement::TipsPivotPoint;
  // For the 50 high anchor at y 0, the 100 high panel's lower edge lands at 100 and its middle at
  // 150. For the 150 high anchor the lower edge is the anchor's top, 150. From an anchor at y 250
  // there are 110 units up to the safe top, enough for the panel's 100, and the lower edge is 350.
  // From y 300 only 60 are left, and the lower edge drops to the anchor's own bottom, 300.
  const Point approach = &GameUtilPlacement::ApproachPivotPoint;
  // The horizontal choice gives the same numbers as the approach rows: beside an anchor at x 500
  // the panel would end at 750, past 640, so it spans 300 to 500 with its middle at 400.
  // Vertically its lower edge is the anchor's top: 50 plus half of 100 gives 100.
  const Point gift = &GameUtilPlacement::GiftItemPivotPoint;
  const glm::vec2 mid{0.5f, 0.5f};
  // Panel rectangles start at (0, 0) in these rows, so between rows only the panel's size differs,
  // not its current place.
  const Case cases[] = {
      {"tip: room on the left, top edge at the anchor's top", tips, R(-100, 0, 50, 50), R(0, 0, 200, 100), mid, {-200, 0}},
      {"tip: near the safe left edge goes right", tips, R(-600, 0, 50, 50), R(0, 0, 200, 100), mid, {-450, 0}},
      {"tip: pivot at its top left", tips, R(-100, 0, 50, 50), R(0, 0, 200, 100), {0, 1}, {-300, 50}},
      {"tip: near the bottom hangs from above the anchor", tips, R(-100, -350, 50, 50), R(0, 0, 200, 100), mid, {-200, -300}},
      {"tip: taller than either side sits at half the top plus 110", tips, R(-100, 0, 50, 50), R(0, 0, 200, 800), mid,
       {-200, -110}},
      {"approach: room on the right", approach, R(0, 0, 50, 50), R(0, 0, 200, 100), mid, {150, 150}},
      {"approach: near the safe right edge goes left", approach, R(500, 0, 50, 50), R(0, 0, 200, 100), mid, {400, 150}},
      {"approach: an anchor taller than the panel", approach, R(0, 0, 50, 150), R(0, 0, 200, 100), mid, {150, 200}},
      {"approach: little room above, enough from the anchor's bottom", approach, R(0, 250, 50, 50), R(0, 0, 200, 100), mid,
       {150, 400}},
      {"approach: no room above at all", approach, R(0, 300, 50, 50), R(0, 0, 200, 100), mid, {150, 350}},
      {"gift: level with the anchor's top", gift, R(0, 0, 50, 50), R(0, 0, 200, 100), mid, {150, 100}},
      {"gift: near the safe right edge goes left", gift, R(500, 0, 50, 50), R(0, 0, 200, 100), mid, {400, 100}},
  };
  // The row's description is attached to both checks, since the numbers alone would not tell which
  // algorithm and branch failed.
  for (const Case& c : cases) {
    const glm::vec2 p = c.point(c.anchor, safe, c.panel, c.pivot);
    EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.what;
  }
}

TEST_F(GameUtilPlacementTest, TipsGoBesideTheAnchorInTheRootCanvas) {
  Widget("bag", {0, 0}, {50, 50});
  // Both panels start at (300, 300), away from their expected places, so a call that does nothing
  // cannot pass.
  auto& tip = Widget("tip", {300, 300}, {200, 100});
  auto& gift = Widget("gift", {300, 300}, {200, 100});
  Run("GameUtil.SetTipsPosition(bag, tip)");
  // The anchor spans (-25, -25) to (25, 25): the tip goes left of it, its top level with the anchor's.
  const glm::vec2 placed = dynamic_cast<ui::RectTransform&>(tip.GetTransform()).AnchoredPosition();
  // The tip's right edge meets the anchor's left edge at -25, and half of its 200 width brings the
  // middle to -125. Its top is at 25, so the middle is 25 - 50 = -25.
  EXPECT_FLOAT_EQ(placed.x, -125.0f);
  EXPECT_FLOAT_EQ(placed.y, -25.0f);
  // Left edge at 25 plus half of 200 gives 125, and lower edge at 25 plus half of 100 gives 75.
  Run("GameUtil.SetGiftItemPosition(bag, gift)");
  // A gift panel goes right of the anchor, its bottom level with the anchor's top.
  EXPECT_EQ(dynamic_cast<ui::RectTransform&>(gift.GetTransform()).AnchoredPosition(), glm::vec2(125, 75));
}

TEST_F(GameUtilPlacementTest, RefusalsLogTheirTextsAndMoveNothing) {
  auto& tip = Widget("tip", {300, 300}, {200, 100});
  // Created without Widget, so it has no RectTransform. Its name matters too, because two of the
  // expected texts quote it.
  auto& plain = Global("plain", scene.h.CreateObject("Plain"));
  Widget("bag", {0, 0}, {50, 50});
  struct Case {
    const char* call;
    const char* text;
  };
  // The texts are compared letter for letter, odd spellings included, and some name another method
  // than the Lua row: GetRootCanvasPosAndSize reports GetUIRootPosAndSize. Changing a text in the
  // rows means changing it here.
  const Case cases[] = {
      {"GameUtil.GetTipLayoutHeight(nil)", "GetTipLayoutHeight -> the SceneObject is null."},
      {"GameUtil.GetTipLayoutHeight(plain)", "GetTipLayoutHeight -> the SceneObject RectTransform is null."},
      {"GameUtil.GetPreferredHeight(plain)", "GetPreferredHeight: param 1 must be RectTransform"},
      {"GameUtil.GetPreferredHeight(1, 2)", "GetPreferredHeight: param 1 must be RectTransform"},
      {"GameUtil.AlignUiElementWithOther(nil, tip, 0, 0)", "AlignUiElementWithOther:: aligneWithObj = null"},
      {"GameUtil.AlignUiElementWithOther(tip, nil, 0, 0)", "AlignUiElementWithOther:: targetObj = null"},
      {"GameUtil.WorldPositionToCanvas(nil)", "WorldPositionToCanvas:: obj = null"},
      {"GameUtil.GetRootCanvasPosAndSize(nil)", "invalid arguments to method: GameUtilWrap.GetUIRootPosAndSize,  count: 1"},
      {"GameUtil.GetRootCanvasPosAndSize()", "invalid arguments to method: GameUtilWrap.GetUIRootPosAndSize,  count: 0"},
      {"GameUtil.SetLayoutElementPreferredSize(tip)", "invalid arguments to method: GameUtilWrap.SetLoadDistScale count: 1"},
      {"GameUtil.GetMainCameraPosition()", "invalid arguments to method: GameUtilWrap.GetMainCameraPostion count: 0"},
      {"GameUtil.SetIgnoreLayout(tip, 1)", "SetIgnoreLayout: Input Params have correct !"},
      {"GameUtil.SetIgnoreLayout(tip)", "SetIgnoreLayout: Input Params have correct !"},
      {"GameUtil.SetOutlineColor('FF0000', nil)", "SetOutlineColor: param 2 must be Object"},
      {"GameUtil.SetOutlineColor('FF0000', tip)", "SetOutlineColor: SceneObject does't hava Outline"},
      {"GameUtil.SetActiveOutline(nil, true)", "SetActiveOutline: param 2 must be Object"},
      {"GameUtil.SetActiveOutline(tip, true)", "SetActiveOutline: SceneObject does't hava Outline"},
      {"GameUtil.SetTextAlignment(nil, 4)", "SetAlignmentType: param 1 must be SceneObject"},
      {"GameUtil.DebugLogUIRT(1)", "DebugLogUIRT: Input Params have correct !"},
      {"GameUtil.SetTipsPosition(bag, plain)", "SetTipsPosition: the placed Object Plain has no RectTransform"},
      {"GameUtil.SetApproachPanelPosition(bag, plain)", "SetApproachPanelPosition: the placed Object Plain has no RectTransform"},
  };
  // The texts these functions report as warnings: the log facade drops them.
  const std::set<std::string_view> dropped = {
      "AlignUiElementWithOther:: aligneWithObj = null", "AlignUiElementWithOther:: targetObj = null",
      "WorldPositionToCanvas:: obj = null",              "SetOutlineColor: param 2 must be Object",
      "SetOutlineColor: SceneObject does't hava Outline", "SetActiveOutline: param 2 must be Object",
      "SetActiveOutline: SceneObject does't hava Outline", "SetAlignmentType: param 1 must be SceneObject"};
  for (const Case& c : cases) {
    logged.clear();
    Run(c.call);
    // Compares two truths, so it works in both directions: a text outside the dropped set must be
    // in the log, and a text inside the set must not be.
    EXPECT_EQ(logged.find(c.text) != std::string::npos, !dropped.contains(c.text)) << c.call << "\n" << logged;
  }
  // A call with no argument at all gives -1, while an object without a RectTransform gives 0, so a
  // script can tell the two apart.
  EXPECT_EQ(Number("GameUtil.GetTipLayoutHeight()"), -1.0);
  EXPECT_EQ(Number("GameUtil.GetTipLayoutHeight(plain)"), 0.0);
  EXPECT_EQ(Number("GameUtil.GetPreferredHeight(nil)"), 0.0);
  EXPECT_EQ(Text("GameUtil.GetRootCanvasPosAndSize(nil)"), "nil");
  EXPECT_EQ(Text("GameUtil.GetMainCameraPosition(Vector3.New(0, 0, 0))"), "nil");  // no main camera
  EXPECT_EQ(plain.GetTransform().Position(), glm::vec3(0.0f));
  EXPECT_EQ(plain.GetComponent<ui::LayoutElement>(), nullptr);
  // The tip was passed to several refused calls, alignment and layout among them, and must still
  // be where Widget put it.
  EXPECT_EQ(dynamic_cast<ui::RectTransform&>(tip.GetTransform()).AnchoredPosition(), glm::vec2(300, 300));
  // Without a UI root the placements and conversions do nothing and log nothing.
  Main::UIRootCanvas = nullptr;
  // The calls above left their refusal texts in the log, so it is emptied before silence can be
  // checked.
  logged.clear();
  // Both arguments are valid rectangles here, which leaves the cleared root canvas as the reason
  // for doing nothing.
  Run("GameUtil.SetTipsPosition(bag, tip) GameUtil.SetApproachPanelPosition(bag, tip) GameUtil.SetGiftItemPosition(bag, tip)");
  EXPECT_EQ(Text("GameUtil.GetScreenPosToTargetPos(tip)"), "nil");
  EXPECT_EQ(logged, "");
  EXPECT_EQ(dynamic_cast<ui::RectTransform&>(tip.GetTransform()).AnchoredPosition(), glm::vec2(300, 300));
}

TEST_F(GameUtilPlacementTest, TipLayoutHeightIsMeasuredAfterARebuildAndCapped) {
  auto& tip = Widget("tip", {0, 0}, {200, 10});
  auto& group = tip.AddComponent<ui::VerticalLayoutGroup>();
  // Without forced expansion, the group's height is the sum of its children's preferred heights,
  // which keeps the expected numbers simple.
  group.SetChildForceExpandHeight(false);
  const auto line = [&](float height) {
    auto& child = scene.h.CreateObject("Line", &tip.GetTransform());
    ui::EnsureRectTransform(child);
    child.AddComponent<ui::LayoutElement>().SetPreferredHeight(height);
  };
  line(250);
  EXPECT_EQ(Number("GameUtil.GetTipLayoutHeight(tip)"), 250.0);
  EXPECT_EQ(Number("GameUtil.GetPreferredHeight(tip.transform)"), 250.0);
  // These children arrive after the first measurement, so a height kept from then would still read
  // 250. The three now add up to 750, which GetTipLayoutHeight cuts to 580.
  line(250);
  line(250);
  EXPECT_EQ(Number("GameUtil.GetTipLayoutHeight(tip)"), 580.0);
  EXPECT_EQ(Number("GameUtil.GetPreferredHeight(tip.transform)"), 750.0);  // only the tip's height is capped
}

TEST_F(GameUtilPlacementTest, LayoutElementSizesAndIgnoring) {
  auto& item = Widget("item", {0, 0}, {10, 10});
  Widget("bare", {0, 0}, {10, 10});
  auto& layout = item.AddComponent<ui::LayoutElement>();
  layout.SetPreferredWidth(40);
  // A size of 0 leaves that dimension alone, so the width stays 40 while the height becomes 120.
  // The next call shows the same for -1, this time on the height.
  Run("GameUtil.SetLayoutElementPreferredSize(item, 0, 120)");
  EXPECT_FLOAT_EQ(layout.PreferredWidth(), 40.0f);
  EXPECT_FLOAT_EQ(layout.PreferredHeight(), 120.0f);
  Run("GameUtil.SetLayoutElementPreferredSize(item, 64, -1)");
  EXPECT_FLOAT_EQ(layout.PreferredWidth(), 64.0f);
  EXPECT_FLOAT_EQ(layout.PreferredHeight(), 120.0f);
  Run("GameUtil.SetLayoutElementPreferredSize(bare, 64, 64)");  // never added here
  EXPECT_EQ(scene.canvas->GetTransform().Find("bare")->GetSceneObject().GetComponent<ui::LayoutElement>(), nullptr);
  Run("GameUtil.SetIgnoreLayout(bare, true)");  // added here
  auto* added = scene.canvas->GetTransform().Find("bare")->GetSceneObject().GetComponent<ui::LayoutElement>();
  // Stops the test here if the component is missing, because the following checks dereference it.
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(added->IgnoreLayout());
  Run("GameUtil.SetIgnoreLayout(bare, false)");
  // The pointer still refers to the component from the first call, so switching off has to reach
  // that one and not a second one.
  EXPECT_FALSE(added->IgnoreLayout());
}

TEST_F(GameUtilPlacementTest, OutlineColoursTakeTheHtmlFormsAndABadTextKeepsTheOld) {
  auto& label = Widget("label", {0, 0}, {10, 10});
  label.AddComponent<ui::Text>();
  auto& outline = label.AddComponent<ui::Outline>();
  struct Case {
    const char* text;
    glm::vec4 colour;
  };
  // Six digits are three pairs, and 80 in hexadecimal is 128. In the short forms each digit is
  // doubled, so 8 becomes 88, which is 136. A fourth pair or digit is the alpha, and without it
  // the alpha is 1.
  const Case cases[] = {
      {"FF8000", {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
      {"f80", {1.0f, 136.0f / 255.0f, 0.0f, 1.0f}},
      {"00FF0080", {0.0f, 1.0f, 0.0f, 128.0f / 255.0f}},
      {"0f08", {0.0f, 1.0f, 0.0f, 136.0f / 255.0f}},
  };
  // The rows share one outline, and the last one leaves an alpha of 136 / 255. The loop over bad
  // texts below relies on that value, so a new last row would need the check there changed as
  // well.
  for (const Case& c : cases) {
    Run(std::string("GameUtil.SetOutlineColor('") + c.text + "', label)");
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(outline.EffectColor()[i], c.colour[i]) << c.text << " " << i;
  }
  // Among the refused forms are a letter outside the hexadecimal digits, a length of five and a
  // leading '#'.
  for (const char* bad : {"GG0000", "12345", "", "#FF0000"}) {
    logged.clear();
    Run(std::string("GameUtil.SetOutlineColor('") + bad + "', label)");
    EXPECT_NE(logged.find("is not a colour"), std::string::npos) << bad;
    EXPECT_FLOAT_EQ(outline.EffectColor().a, 136.0f / 255.0f) << bad;
  }
  Run("GameUtil.SetActiveOutline(label, false)");
  EXPECT_FALSE(outline.Enabled());
  Run("GameUtil.SetActiveOutline(label, true)");
  EXPECT_TRUE(outline.Enabled());
  // The number selects the TextAnchor value directly, and 7 is LowerCenter. The 9 that follows is
  // refused and leaves this alignment in place.
  Run("GameUtil.SetTextAlignment(label, 7)");
  EXPECT_EQ(label.GetComponent<ui::Text>()->Alignment(), ui::TextAnchor::LowerCenter);
  Run("GameUtil.SetTextAlignment(label, 9)");  // no such alignment
  EXPECT_EQ(label.GetComponent<ui::Text>()->Alignment(), ui::TextAnchor::LowerCenter);
}

TEST_F(GameUtilPlacementTest, PointerInsideTheTargetGivesItsLocalPoint) {
  Widget("target", {100, 0}, {200, 100});  // screen (640, 260) to (840, 460)
  struct Case {
    glm::vec2 pointer;
    const char* expected;
  };
  // The result is measured from the target's centre, which is at (740, 360) on the screen. The
  // second pointer is 100 to the right and 50 up, half the width and half the height, so it sits
  // exactly on the corner. The last two miss by x and by y respectively.
  const Case cases[] = {
      {{740, 360}, "0 0"},
      {{840, 410}, "100 50"},  // an edge is inside
      {{600, 360}, "nil"},
      {{740, 500}, "nil"},
  };
  for (const Case& c : cases) {
    // The pointer is written into the input's Next() state, so a Step has to follow before the
    // script asks for it.
    scene.h.Engine().GetInput().Next().mousePresent = true;
    scene.h.Engine().GetInput().Next().mousePosition = c.pointer;
    scene.h.Step();
    // The name result is left global on purpose: the Text call below is a separate chunk and could
    // not see a local.
    Run("local p = GameUtil.GetScreenPosToTargetPos(target) result = p and (p.x .. ' ' .. p.y) or 'nil'");
    EXPECT_EQ(Text("result"), c.expected) << c.pointer.x << "," << c.pointer.y;
  }
}

TEST_F(GameUtilPlacementTest, RootCanvasPositionsAndTheRectangleLine) {
  auto& item = Widget("item", {100, -50}, {80, 40});
  EXPECT_EQ(Text("GameUtil.WorldPositionToCanvas(item).x") + " " + Text("GameUtil.WorldPositionToCanvas(item).y"), "100 -50");
  // The first two numbers are the item's position on the canvas, and the last two are the size of
  // the root canvas, not of the item.
  Run("local v = GameUtil.GetRootCanvasPosAndSize(item) result = v.x .. ' ' .. v.y .. ' ' .. v.z .. ' ' .. v.w");
  EXPECT_EQ(Text("result"), "100 -50 1280 720");
  Widget("other", {-200, 10}, {10, 10});
  // The second object moves to the first one's position plus the offset: -200 + 5 = -195 and 10 -
  // 7 = 3.
  Run("GameUtil.AlignUiElementWithOther(other, item, 5, -7)");
  EXPECT_EQ(dynamic_cast<ui::RectTransform&>(item.GetTransform()).AnchoredPosition(), glm::vec2(-195, 3));

  // DebugLogUIRT is given a name and not an object. Here the panel root is the canvas that holds
  // the item, so 'item' can be found below it and 'nothing' cannot.
  Main::PanelRoot = &scene.canvas->GetTransform();
  logged.clear();
  Run("GameUtil.DebugLogUIRT('nothing')");
  EXPECT_EQ(logged, "");
  Run("GameUtil.DebugLogUIRT('item')");
  EXPECT_EQ(logged, "") << "the rectangle line is a warning of the log facade, which drops it";
}

}  // namespace
}  // namespace client::test
