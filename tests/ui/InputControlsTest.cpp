// The sliding switch, the reporting drop-down and the placeholder-hiding input field.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/UiFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/UiFrameworkTypes.h"
#include "ui/widgets/InputControls.h"

namespace {

using client::GNewDropDown;
using client::GNewIOSToggle;
namespace ui = engine::ui;

// Drives a sliding switch, a drop-down and an input field through the same handlers that pointer
// and selection events reach, then checks what they report and show. Each test builds its control
// from plain scene objects, and the switch and drop-down tests step the scene once so the control
// has started before it is used. Most events are passed straight to the handler; the first switch
// click goes through a tap at the control's screen position instead.
class InputControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { client::RegisterUiFrameworkTypes(); }

  // The references and knob positions are filled in before the step, because the switch places its
  // knob when it starts. Position 0 belongs to false and position 1 to true.
  GNewIOSToggle& Switch() {
    auto& object = scene.Box("Switch", {640, 360}, {80, 40});
    auto& knob = scene.h.CreateObject("Knob", &object.GetTransform());
    auto& sw = object.AddComponent<GNewIOSToggle>();
    sw.Knob = &ui::EnsureRectTransform(knob);
    sw.BackGroud = object.GetComponent<ui::Image>();
    sw.knobPos0 = {-20, 0, 0};
    sw.knobPos1 = {20, 0, 0};
    scene.h.Step();
    return sw;
  }
  float KnobX(GNewIOSToggle& sw) { return sw.Knob.Get()->LocalPosition().x; }

  uitest::UiScene scene;
};

TEST_F(InputControlsTest, SwitchReportsClicksAndLeavesTheValueToTheScripts) {
  GNewIOSToggle& sw = Switch();
  std::vector<std::string> clicks;
  sw.OnClick = [&](engine::SceneObject* o) { clicks.push_back(o->Name()); };
  EXPECT_FLOAT_EQ(KnobX(sw), -20.0f);  // the start shows the value at once
  scene.Tap({640, 360});
  EXPECT_EQ(clicks, std::vector<std::string>{"Switch"});
  // A click is reported but does not flip the switch; whoever handles it has to set the value.
  EXPECT_FALSE(sw.Value());
  ui::PointerEventData right(scene.events);
  right.button = ui::InputButton::Right;
  // A right click is ignored, so the count stays at 1.
  sw.OnPointerClick(right);
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(InputControlsTest, SwitchAnimatesOnlyRealChangesOfAnActiveSwitch) {
  GNewIOSToggle& sw = Switch();
  sw.SetValue(false);  // the current value: nothing plays
  EXPECT_FALSE(sw.KnobMoving());
  sw.SetValue(true);
  EXPECT_TRUE(sw.KnobMoving());
  // The slide takes longer than this, so the knob is caught between its two ends.
  scene.h.StepSeconds(0.25f);
  EXPECT_GT(KnobX(sw), -20.0f);
  EXPECT_LT(KnobX(sw), 20.0f);
  // An instant change while the slide runs ends where it says, not where the slide was going.
  sw.SetValue(false, true);
  EXPECT_FLOAT_EQ(KnobX(sw), -20.0f);
  // Time for the dropped slide to have moved the knob, had it still been running.
  scene.h.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(KnobX(sw), -20.0f);
  // Inactive: the change is instant.
  sw.GetSceneObject().SetActive(false);
  // Toggles false to true; the knob is at 20 without a step.
  sw.ToggleValue();
  EXPECT_FLOAT_EQ(KnobX(sw), 20.0f);
  EXPECT_FALSE(sw.KnobMoving());
}

TEST_F(InputControlsTest, DropDownReportsTheItemsOfANewListOnly) {
  // Reads the whole number between "Item " and the colon, or the end of the name when there is no
  // colon. Anything else gives 0, which is also the first item's index, so 0 does not tell a
  // failure apart.
  EXPECT_EQ(GNewDropDown::ItemIndexOf("Item 2: C"), 2);
  EXPECT_EQ(GNewDropDown::ItemIndexOf("Item 12"), 12);
  EXPECT_EQ(GNewDropDown::ItemIndexOf("Item : x"), 0);
  EXPECT_EQ(GNewDropDown::ItemIndexOf("Row 3: C"), 0);
  EXPECT_EQ(GNewDropDown::ItemIndexOf("Item 3x: C"), 0);

  auto& object = scene.Box("Drop", {640, 360}, {200, 40});
  auto& templ = scene.h.CreateObject("Template", &object.GetTransform());
  auto& item = scene.h.CreateObject("Item", &templ.GetTransform());
  item.AddComponent<ui::Toggle>();
  scene.h.CreateObject("Label", &item.GetTransform()).AddComponent<ui::Text>();
  // The template is hidden before the drop-down is added, so it does not show as a list itself.
  templ.SetActive(false);
  auto& drop = object.AddComponent<GNewDropDown>();
  drop.SetTemplate(&ui::EnsureRectTransform(templ));
  // The empty option gives an item named "Item 1" with no colon, whose index must still be found.
  drop.AddOptions({"A", "", "C"});
  std::vector<std::string> items;
  drop.OnInitItem = [&](engine::SceneObject* list, engine::SceneObject* it, int index) {
    items.push_back(list->Name() + " " + it->Name() + " " + std::to_string(index));
  };
  scene.h.Step();
  ui::PointerEventData click(scene.events);
  drop.OnPointerClick(click);
  // The callback's first object is the drop-down itself, "Drop", not the opened list.
  EXPECT_EQ(items, (std::vector<std::string>{"Drop Item 0: A 0", "Drop Item 1 1", "Drop Item 2: C 2"}));
  drop.OnPointerClick(click);  // the list is still there
  EXPECT_EQ(items.size(), 3u);
}

TEST_F(InputControlsTest, InputFieldHidesItsPlaceholderWhileEdited) {
  auto& object = scene.Box("Field", {640, 360}, {200, 40});
  auto& hint = scene.h.CreateObject("Hint", &object.GetTransform());
  auto& field = object.AddComponent<client::GInputField>();
  field.SetPlaceholder(&hint.AddComponent<ui::Text>());
  ui::BaseEventData data(scene.events);
  field.OnSelect(data);
  // Selecting hides the hint even though the field is still empty.
  EXPECT_FALSE(hint.ActiveSelf());
  field.OnDeselect(data);
  EXPECT_TRUE(hint.ActiveSelf());
  field.OnSelect(data);
  field.SetText("typed");
  field.OnDeselect(data);
  // With text in the field, leaving it keeps the hint hidden.
  EXPECT_FALSE(hint.ActiveSelf());
}

}  // namespace
