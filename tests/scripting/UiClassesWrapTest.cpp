/*
 * Drives UI components through Lua and reads the results back from the C++ objects, or the
 * reverse, so both sides of the binding are checked against each other. The fixture builds a
 * canvas with one panel under it and publishes only the canvas to Lua; scripts reach other objects
 * by name with FindChild and fetch components by numeric class id. Wrappers are registered before
 * any object is pushed. Tests add further controls as children of the canvas, since FindChild on
 * it is how the scripts look them up.
 */
#include "BridgeFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "scripting/ComponentWrap.h"
#include "scripting/SceneObjectWrap.h"
#include "scripting/UiClassesWrap.h"
#include "scripting/WrapClassID.h"
#include "support/FrameHarness.h"

namespace client::test {
namespace {

namespace ui = engine::ui;

class UiClassesWrapTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    mgr->Start();
    LuaScriptMgr::BindArray(L);
    WrapClassID::Register();
    ComponentWrap::Register(L);
    SceneObjectWrap::Register(L);
    UiClassesWrap::Register(L);
    canvas = &harness.CreateObject("Canvas");
    canvas->AddComponent<ui::Canvas>();
    panel = &harness.CreateObject("Panel", &canvas->GetTransform());
    // The panel gets its RectTransform here, which is what makes the static_cast in the first test
    // valid.
    ui::EnsureRectTransform(*panel).SetSizeDelta({200, 100});
    LuaStack<engine::SceneObject*>::Push(L, canvas);
    lua_setglobal(L, "canvas");
  }
  // std::get throws when the expression yields another kind, so a number where a boolean is due
  // fails the test instead of converting.
  bool Bool(const std::string& expression) { return std::get<bool>(Run("return " + expression)->front()); }
  std::string String(const std::string& expression) { return std::get<std::string>(Run("return " + expression)->front()); }

  support::FrameHarness harness;
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* panel = nullptr;
};

TEST_F(UiClassesWrapTest, RectTransformAndCanvasMembers) {
  Run("rt = canvas:FindChild('Panel'):GetComponent(10)");
  // With the anchors stretched over the whole parent, sizeDelta is added to the parent's size:
  // 1280 - 20 = 1260 and 720 - 40 = 680.
  Run("rt.anchorMin = Vector2.New(0, 0); rt.anchorMax = Vector2.New(1, 1); rt.sizeDelta = Vector2.New(-20, -40)");
  const auto& rect = static_cast<ui::RectTransform&>(panel->GetTransform());
  EXPECT_EQ(rect.GetRect().Size(), glm::vec2(1260, 680));
  EXPECT_EQ(Number("rt.rect.width"), 1260);
  Run("rt.anchoredPosition = Vector2.New(5, 6)");
  EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(5, 6));
  // offsetMin is the anchored position less pivot times sizeDelta: 5 - 0.5 * -20 = 15. The pivot
  // must still be centred here, so it is changed only afterwards.
  EXPECT_EQ(Number("rt.offsetMin.x"), 15);
  Run("rt.pivot = Vector2.New(0, 1)");
  EXPECT_EQ(rect.Pivot(), glm::vec2(0, 1));
  // Axis 0 is horizontal. The anchors stay stretched, so the call has to reach a width of 300
  // through sizeDelta.
  Run("rt:SetSizeWithCurrentAnchors(0, 300)");
  EXPECT_FLOAT_EQ(rect.GetRect().width, 300.0f);

  Run("c = canvas:GetComponent(11); c.sortingOrder = 7");
  EXPECT_EQ(canvas->GetComponent<ui::Canvas>()->SortingOrder(), 7);
  EXPECT_TRUE(Bool("c.isRootCanvas"));
  EXPECT_EQ(Number("c.scaleFactor"), 1);
  EXPECT_EQ(Number("c.renderMode"), 0);
}

TEST_F(UiClassesWrapTest, ControlMembers) {
  auto& toggle = panel->AddComponent<ui::Toggle>();
  int changes = 0;
  // The listener sits on the C++ event, which shows that a write from Lua notifies native
  // listeners, and does so once.
  toggle.OnValueChanged().AddListener([&](bool) { ++changes; });
  Run("t = canvas:FindChild('Panel'):GetComponent(18); t.isOn = true");
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_EQ(changes, 1);
  Run("t.interactable = false");
  EXPECT_FALSE(toggle.Interactable());
  EXPECT_FALSE(Bool("t.interactable"));

  auto& sliderObject = harness.CreateObject("Slider", &canvas->GetTransform());
  ui::EnsureRectTransform(sliderObject);
  auto& slider = sliderObject.AddComponent<ui::Slider>();
  // The range and the whole-number mode come before the value, so 2.6 is rounded to 3 inside 0 to
  // 10.
  Run("s = canvas:FindChild('Slider'):GetComponent(15); s.maxValue = 10; s.wholeNumbers = true; s.value = 2.6");
  EXPECT_FLOAT_EQ(slider.Value(), 3.0f);
  // 3 / 10 is computed as a float and widened to double for Lua, hence the long literal; an exact
  // comparison with 0.3 would fail.
  EXPECT_EQ(Number("s.normalizedValue"), 0.30000001192092896);

  auto& barObject = harness.CreateObject("Bar", &canvas->GetTransform());
  ui::EnsureRectTransform(barObject);
  auto& bar = barObject.AddComponent<ui::Scrollbar>();
  // Five steps leave the positions 0, 0.25, 0.5, 0.75 and 1, so 0.3 snaps to 0.25.
  Run("b = canvas:FindChild('Bar'):GetComponent(19); b.size = 0.25; b.numberOfSteps = 5; b.value = 0.3");
  EXPECT_FLOAT_EQ(bar.Value(), 0.25f);

  auto& fieldObject = harness.CreateObject("Field", &canvas->GetTransform());
  ui::EnsureRectTransform(fieldObject);
  auto& field = fieldObject.AddComponent<ui::InputField>();
  Run("f = canvas:FindChild('Field'):GetComponent(17); f.characterLimit = 3; f.text = 'abcdef'");
  EXPECT_EQ(field.GetText(), "abc");
  Run("f:ActivateInputField()");
  EXPECT_TRUE(Bool("f.isFocused"));
  // The colon call passes f itself as well, so one extra argument is reported as two.
  EXPECT_NE(ErrorOf("f:ActivateInputField(1)").find("takes '2' arguments"), std::string::npos);
}

TEST_F(UiClassesWrapTest, TextAndImageMembers) {
  auto& text = panel->AddComponent<ui::Text>();
  Run("tx = canvas:FindChild('Panel'):GetComponent(14); tx.text = 'abc'; tx.fontSize = 10");
  EXPECT_EQ(text.GetText(), "abc");
  // Three characters at font size 10 come to 5 units each.
  EXPECT_EQ(Number("tx.preferredWidth"), 15);
  Run("tx.color = Color.New(1, 0, 0, 1)");
  EXPECT_EQ(text.Color(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(String("tx.text"), "abc");

  auto& imageObject = harness.CreateObject("Icon", &canvas->GetTransform());
  ui::EnsureRectTransform(imageObject);
  auto& image = imageObject.AddComponent<ui::Image>();
  Run("im = canvas:FindChild('Icon'):GetComponent(16); im.fillAmount = 0.5; im.type = 3; im.raycastTarget = false");
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.5f);
  EXPECT_EQ(image.Type(), ui::ImageType::Filled);
  EXPECT_FALSE(image.RaycastTarget());
  Run("im:SetNativeSize()");  // no sprite: nothing changes, no error
  // A destroyed control names the member it was asked for.
  Run("keep = im");
  // Destroying the object takes its Image along, while the Lua global keep still holds the handle.
  // Nothing below uses image or imageObject.
  engine::Object::DestroyImmediate(&imageObject);
  EXPECT_NE(ErrorOf("return keep.fillAmount").find("attempt to index fillAmount on a nil value"), std::string::npos);
}

}  // namespace
}  // namespace client::test
