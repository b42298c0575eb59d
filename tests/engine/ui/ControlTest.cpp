#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using engine::TouchPhase;
using namespace engine::ui;
using uitest::UiScene;

TEST(Toggle, GroupKeepsOneOnUnlessAllOffIsAllowed) {
    UiScene ui;
    auto& group = ui.canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (const char* name : {"A", "B", "C"}) {
        auto& t = ui.Box(name, {100, 100}, {10, 10}).AddComponent<Toggle>();
        t.SetGroup(&group);
        t.OnValueChanged().AddListener([&changes, name](bool on) { changes.push_back(std::string(name) + (on ? "+" : "-")); });
        toggles.push_back(&t);
    }
    toggles[0]->SetIsOn(true);
    toggles[1]->SetIsOn(true);
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"A+", "A-", "B+"}));

    toggles[1]->SetIsOn(false);  // the last one on stays on
    EXPECT_TRUE(toggles[1]->IsOn());
    group.SetAllowSwitchOff(true);
    toggles[1]->SetIsOn(false);
    EXPECT_FALSE(group.AnyTogglesOn());

    group.SetAllowSwitchOff(false);
    toggles[2]->SetIsOn(true);
    group.SetAllTogglesOff();
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST(Toggle, TapFlipsItAndANonInteractableGroupBlocksIt) {
    UiScene ui;
    auto& object = ui.Box("Sound", {640, 360}, {100, 100});
    auto& toggle = object.AddComponent<Toggle>();
    ui.Tap({640, 360});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(ui.events->CurrentSelectedGameObject(), &object);
    ui.canvas->AddComponent<CanvasGroup>().SetInteractable(false);
    ui.Tap({640, 360});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(toggle.CurrentSelectionState(), SelectionState::Disabled);
}

TEST(Slider, WholeNumbersAndPointerPlacement) {
    UiScene ui;
    auto& track = ui.Box("Volume", {640, 360}, {200, 20});
    auto& slider = track.AddComponent<Slider>();
    auto& fill = EnsureRectTransform(ui.h.CreateObject("Fill", &track.GetTransform()));
    slider.SetFillRect(&fill);
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);
    std::vector<float> values;
    slider.OnValueChanged().AddListener([&](float v) { values.push_back(v); });
    slider.SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider.Value(), 4.0f);
    slider.SetValue(3.9f);  // rounds to the same whole number: no change to report
    EXPECT_EQ(values, std::vector<float>{4.0f});
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.4f);

    // Press at 30 % of the track, drag to 90 %: no threshold for sliders.
    ui.Touch(TouchPhase::Began, {540 + 60, 360});
    EXPECT_FLOAT_EQ(slider.Value(), 3.0f);
    ui.Touch(TouchPhase::Moved, {540 + 180, 365});
    EXPECT_FLOAT_EQ(slider.Value(), 9.0f);
    ui.Touch(TouchPhase::Moved, {2000, 365});
    ui.Touch(TouchPhase::Ended, {2000, 365});
    EXPECT_FLOAT_EQ(slider.Value(), 10.0f);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 1.0f);
}

TEST(ControlEvent, RemoveAllKeepsAuthoredListenersAndSkipsGoneTargets) {
    UiScene ui;
    auto& button = ui.Box("Ok", {640, 360}, {100, 50}).AddComponent<Button>();
    auto& sound = ui.Box("Sound", {100, 100}, {10, 10}).AddComponent<Toggle>();
    button.OnClick().AddPersistentListener({"Canvas/Gone", "Toggle", "set_isOn", false, true});
    button.OnClick().AddPersistentListener({"Canvas/Sound", "Toggle", "set_isOn", false, true});
    int codeCalls = 0;
    button.OnClick().AddListener([&] { ++codeCalls; });
    ui.Tap({640, 360});
    EXPECT_TRUE(sound.IsOn());
    EXPECT_EQ(codeCalls, 1);

    button.OnClick().RemoveAllListeners();
    sound.SetIsOn(false);
    ui.Tap({640, 360});
    EXPECT_TRUE(sound.IsOn());
    EXPECT_EQ(codeCalls, 1);
    EXPECT_EQ(button.OnClick().GetPersistentEventCount(), 2);

    // A dynamic argument passes the event's own value on.
    Toggle& mirror = ui.Box("Mirror", {200, 100}, {10, 10}).AddComponent<Toggle>();
    sound.OnValueChanged().AddPersistentListener({"Canvas/Mirror", "Toggle", "set_isOn", true, {}});
    sound.SetIsOn(false);
    sound.SetIsOn(true);
    EXPECT_TRUE(mirror.IsOn());
}

TEST(Button, ColourTintFollowsThePointer) {
    UiScene ui;
    auto& object = ui.Box("Ok", {640, 360}, {100, 50});
    auto& button = object.AddComponent<Button>();
    auto* image = object.GetComponent<Image>();
    ASSERT_EQ(button.TargetGraphic(), image);
    ui.Touch(TouchPhase::Began, {640, 360});
    EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Pressed);
    ui.h.StepSeconds(0.2f);
    EXPECT_NEAR(image->CanvasRendererColor().r, button.Colors().pressedColor.r, 1e-4f);
    ui.Touch(TouchPhase::Ended, {640, 360});
    EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Selected);
    button.SetInteractable(false);
    EXPECT_EQ(ui.events->CurrentSelectedGameObject(), nullptr);
    EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Disabled);
}
