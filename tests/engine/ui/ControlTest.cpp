/*
 * Drives the UI controls through touches, typed text and direct calls, and checks their values,
 * their selection states and what their events report. A shared scene supplies a canvas, an event
 * system and boxes placed by centre and size in screen pixels, so expected values can be worked
 * out from touch positions. Listeners mostly write into local lists, which show the order and
 * number of notices as well as the final state. The event tests also cover listeners that change
 * or destroy the running event, and calls authored as data in object templates.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/UiFixture.h"
#include "engine/ObjectTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using engine::TouchPhase;
using namespace engine::ui;
using uitest::UiScene;

// Turning one toggle on turns the group's other one off through the group, with listeners told in
// a fixed order: A's "off" comes before B's "on". A refused switch-off leaves the toggle on.
TEST(Toggle, GroupKeepsOneOnUnlessAllOffIsAllowed) {
    UiScene ui;
    auto& group = ui.canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (const char* name : {"A", "B", "C"}) {
        auto& t = ui.Box(name, {100, 100}, {10, 10}).AddComponent<Toggle>();
        t.SetGroup(&group);
        // The name is captured by value because the loop variable changes with each pass; the list
        // is shared by reference.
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

    // The rule is back in force while no toggle is on, which the group accepts. SetAllTogglesOff
    // then clears C although SetIsOn(false) on a last toggle would be refused.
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
    // The group sits on the canvas, not on the toggle, so the block has to reach down the tree.
    // The second tap then leaves the toggle on and its state reads Disabled.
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
    // 3.6 rounds to 4 before it is stored and reported, and the fill's right anchor follows as 4 /
    // 10 = 0.4.
    slider.SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider.Value(), 4.0f);
    slider.SetValue(3.9f);  // rounds to the same whole number: no change to report
    EXPECT_EQ(values, std::vector<float>{4.0f});
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.4f);

    // Press at 30 % of the track, drag to 90 %: no threshold for sliders.
    ui.Touch(TouchPhase::Began, {540 + 60, 360});
    // The track is 200 wide around 640, so it starts at 540: (600 - 540) / 200 = 0.3, which is 3
    // on a scale to 10.
    EXPECT_FLOAT_EQ(slider.Value(), 3.0f);
    ui.Touch(TouchPhase::Moved, {540 + 180, 365});
    EXPECT_FLOAT_EQ(slider.Value(), 9.0f);
    // Far past the right end the value stops at the maximum.
    ui.Touch(TouchPhase::Moved, {2000, 365});
    ui.Touch(TouchPhase::Ended, {2000, 365});
    EXPECT_FLOAT_EQ(slider.Value(), 10.0f);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 1.0f);
}

TEST(ControlEvent, RemoveAllKeepsAuthoredListenersAndSkipsGoneTargets) {
    UiScene ui;
    auto& button = ui.Box("Ok", {640, 360}, {100, 50}).AddComponent<Button>();
    auto& sound = ui.Box("Sound", {100, 100}, {10, 10}).AddComponent<Toggle>();
    // The fields are the target's path, the component type, the method, whether the event's value
    // is passed on, and the fixed argument. Nothing stands at this path: the call is skipped and
    // the ones after it still run.
    button.OnClick().AddPersistentListener({"Canvas/Gone", "Toggle", "set_isOn", false, true});
    button.OnClick().AddPersistentListener({"Canvas/Sound", "Toggle", "set_isOn", false, true});
    int codeCalls = 0;
    button.OnClick().AddListener([&] { ++codeCalls; });
    ui.Tap({640, 360});
    EXPECT_TRUE(sound.IsOn());
    EXPECT_EQ(codeCalls, 1);

    // Only the listener added from code goes. Both authored calls stay, the one without a target
    // included, so the count below is still 2.
    button.OnClick().RemoveAllListeners();
    // Switched off again so that the next tap can show the authored call working.
    sound.SetIsOn(false);
    ui.Tap({640, 360});
    EXPECT_TRUE(sound.IsOn());
    EXPECT_EQ(codeCalls, 1);
    EXPECT_EQ(button.OnClick().GetPersistentEventCount(), 2);

    // A dynamic argument passes the event's own value on.
    Toggle& mirror = ui.Box("Mirror", {200, 100}, {10, 10}).AddComponent<Toggle>();
    sound.OnValueChanged().AddPersistentListener({"Canvas/Mirror", "Toggle", "set_isOn", true, {}});
    // The mirror is already off, so this step alone proves little; the following change to on is
    // what has to arrive there.
    sound.SetIsOn(false);
    sound.SetIsOn(true);
    EXPECT_TRUE(mirror.IsOn());
}

// What listeners do to the event while it runs. Each run calls the listeners there were when it
// began; a run begun inside a listener is a later run.
TEST(ControlEvent, ListenersChangingTheEventWhileItRunsAffectTheNextRunOnly) {
    using Event = ControlEvent<>;
    // One row per change made in the middle of a run. The letters heard give the order of calls,
    // so a listener skipped, added too early or called twice shows in the string.
    struct Case {
        const char* what;
        // What the first listener, "a", does in the first run; "b" and "c" follow it.
        std::function<void(Event&, Event::Token a, Event::Token b, std::string& heard)> firstDoes;
        const char* firstRun;
        const char* secondRun;
        int listenersAfter;
    };
    const Case cases[] = {
        {"removes a later one", [](Event& e, auto, auto b, auto&) { e.RemoveListener(b); }, "abc", "ac", 2},
        {"removes itself", [](Event& e, auto a, auto, auto&) { e.RemoveListener(a); }, "abc", "bc", 2},
        {"removes all", [](Event& e, auto, auto, auto&) { e.RemoveAllListeners(); }, "abc", "", 0},
        {"adds one", [](Event& e, auto, auto, auto& heard) { e.AddListener([&heard] { heard += 'n'; }); }, "abc", "abcn", 4},
        {"runs it again after removing b",
         [](Event& e, auto, auto b, auto&) {
             // With b removed, the inner run calls a and c; then the outer run goes on with its
             // own list, b and c. Together with the first a that makes "aacbc".
             e.RemoveListener(b);
             e.Invoke();
         },
         "aacbc", "ac", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Event event;
        std::string heard;
        int runs = 0;
        // Both tokens are declared before the listeners and captured by reference, since a's
        // listener needs b's token, which exists only after a was added.
        Event::Token b = 0;
        Event::Token a = 0;
        a = event.AddListener([&] {
            heard += 'a';
            // Acts in the first call only. Without the count, the case that runs the event again
            // would call itself without end.
            if (runs++ == 0) c.firstDoes(event, a, b, heard);
        });
        b = event.AddListener([&heard] { heard += 'b'; });
        event.AddListener([&heard] { heard += 'c'; });
        event.Invoke();
        EXPECT_EQ(heard, c.firstRun);
        heard.clear();
        // Anything but 0 keeps a passive, so the second run shows just the effect of the first.
        runs = 1;
        event.Invoke();
        EXPECT_EQ(heard, c.secondRun);
        EXPECT_EQ(event.ListenerCount(), c.listenersAfter);
    }
}

// A listener that destroys the event's owner ends the run there, also a run inside it; what the
// listeners hold lives until they have returned.
TEST(ControlEvent, AListenerMayDestroyTheEventItIsCalledBy) {
    // In the nested pass the first call starts an inner run, and the same listener destroys the
    // event there. Both runs have to stop, the outer one included.
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "from a run inside a run" : "from the run");
        auto* event = new ControlEvent<>();
        std::string heard;
        const std::string farewell(40, 'x');  // held on the heap, as a script's function is
        int runs = 0;
        // The string is copied into the listener, so it lives and dies with the listener itself,
        // while the other names refer to the test's locals.
        event->AddListener([&, farewell] {
            if (nested && runs++ == 0) {
                // The event is gone when this returns, so the listener leaves at once without
                // touching it.
                event->Invoke();
                return;
            }
            delete event;
            event = nullptr;
            // Reads the listener's own copy after the event was deleted. This holds only if the
            // run keeps the function alive until it returns.
            heard += farewell;
        });
        event->AddListener([&heard] { heard += "after"; });
        event->Invoke();
        EXPECT_EQ(event, nullptr);
        // Exactly one farewell in both passes: the outer call adds none, and the second listener
        // is not reached.
        EXPECT_EQ(heard, farewell);
    }
}

TEST(Button, ColourTintFollowsThePointer) {
    UiScene ui;
    auto& object = ui.Box("Ok", {640, 360}, {100, 50});
    auto& button = object.AddComponent<Button>();
    auto* image = object.GetComponent<Image>();
    // The button was given no graphic; it takes the image on its own object.
    ASSERT_EQ(button.TargetGraphic(), image);
    ui.Touch(TouchPhase::Began, {640, 360});
    EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Pressed);
    // The state changes with the touch, but the tint is read 0.2 s later and must have arrived by
    // then.
    ui.h.StepSeconds(0.2f);
    EXPECT_NEAR(image->CanvasRendererColor().r, button.Colors().pressedColor.r, 1e-4f);
    // Lifting the finger leads to Selected, because the press also made the button the event
    // system's selected object.
    ui.Touch(TouchPhase::Ended, {640, 360});
    EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Selected);
    // Switching it off must also give up that selection, or the event system would keep pointing
    // at a disabled control.
    button.SetInteractable(false);
    EXPECT_EQ(ui.events->CurrentSelectedGameObject(), nullptr);
    EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Disabled);
}

TEST(Dropdown, OpeningBuildsNamedItemsAndPickingOneCloses) {
    UiScene ui;
    auto& object = ui.Box("Quality", {640, 360}, {200, 40});
    auto& dropdown = object.AddComponent<Dropdown>();
    // The template is an inactive child holding one item with a toggle. Opening makes a list from
    // it with an item for each option.
    auto& templ = ui.h.CreateObject("Template", &object.GetTransform());
    EnsureRectTransform(templ);
    auto& item = ui.h.CreateObject("Item", &templ.GetTransform());
    EnsureRectTransform(item);
    item.AddComponent<Toggle>();
    templ.SetActive(false);
    dropdown.SetTemplate(&static_cast<RectTransform&>(templ.GetTransform()));
    dropdown.SetOptions({{"A", nullptr}, {"", nullptr}});
    std::vector<int> values;
    dropdown.OnValueChanged().AddListener([&](int v) { values.push_back(v); });

    ui.Tap({640, 360});
    ASSERT_TRUE(dropdown.IsExpanded());
    engine::SceneObject* list = dropdown.List();
    EXPECT_EQ(list->Name(), "Dropdown List");
    // Item names carry the option's index, counted from 0, so an item can be found by name.
    auto* first = list->GetTransform().Find("Item 0: A");
    auto* second = list->GetTransform().Find("Item 1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetSceneObject().GetComponent<DropdownItem>(), nullptr);
    // The item of the current value, 0, starts switched on.
    EXPECT_TRUE(first->GetSceneObject().GetComponent<Toggle>()->IsOn());

    // Switching on an item's toggle is what picks it: the value becomes 1, one change is reported
    // and the dropdown counts as closed at once.
    second->GetSceneObject().GetComponent<Toggle>()->SetIsOn(true);
    EXPECT_EQ(dropdown.Value(), 1);
    EXPECT_EQ(values, std::vector<int>{1});
    EXPECT_FALSE(dropdown.IsExpanded());
    // The list object is looked for only after a frame has passed.
    ui.h.Step();
    EXPECT_EQ(ui.h.Find("Canvas/Quality/Dropdown List"), nullptr);

    dropdown.SetTemplate(nullptr);
    dropdown.Show();  // no template: logged, nothing opens
    EXPECT_FALSE(dropdown.IsExpanded());
}

TEST(InputField, TypingPassesTheRulesAndTheLimitInUtf16Units) {
    UiScene ui;
    auto& object = ui.Box("Name", {640, 360}, {200, 40});
    auto& field = object.AddComponent<InputField>();
    auto& label = ui.h.CreateObject("Label", &object.GetTransform()).AddComponent<Text>();
    field.SetTextComponent(&label);
    std::vector<std::string> ended;
    field.OnEndEdit().AddListener([&](const std::string& t) { ended.push_back(t); });

    ui.Tap({640, 360});
    ASSERT_TRUE(field.IsFocused());
    // Input is prepared for the next frame and read when it steps. The backspace takes out the b,
    // leaving "ac" in the field and in its label.
    ui.h.Engine().GetInput().Next().inputString = "ab\bc";
    ui.h.Step();
    EXPECT_EQ(field.GetText(), "ac");
    EXPECT_EQ(label.GetText(), "ac");

    // The hook refuses digits and turns 'x' into 'y'.
    field.SetOnValidateInput([](const std::string&, int, char32_t c) -> char32_t {
        // Returning 0 drops the character; any other result is inserted in its place.
        if (c >= U'0' && c <= U'9') return 0;
        return c == U'x' ? U'y' : c;
    });
    // 1 and 2 are dropped and x arrives as y, so "ac" becomes "acy".
    field.ProcessTyping("1x2");
    EXPECT_EQ(field.GetText(), "acy");

    // Four UTF-16 units: one more ASCII letter fits, a character outside the BMP (two units) does not.
    field.SetOnValidateInput(nullptr);
    field.SetCharacterLimit(4);
    // The field holds 3 units and this character needs 2, which makes 5 against a limit of 4. It
    // is refused whole, not cut in half.
    field.ProcessTyping("\xf0\x9f\x98\x80");
    EXPECT_EQ(field.GetText(), "acy");
    // The d fills the fourth unit and the z is dropped, so a text that is too long is cut, not
    // refused.
    field.ProcessTyping("dz");
    EXPECT_EQ(field.GetText(), "acyd");

    // Return ends the editing. The listener hears of it once with the final text, and none of the
    // typing before was reported to it.
    ui.h.Engine().GetInput().Next().returnPressed = true;
    ui.h.Step();
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"acyd"});
}

// Each character is judged by what the field already holds. A minus counts only at the front, a
// second point or @ is dropped, and so is a dot right after a dot. Name changes case as well:
// "jOHN" becomes "John", and the double space shrinks to one.
TEST(InputField, ContentTypesFilterCharacters) {
    struct Case {
        ContentType type;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {ContentType::IntegerNumber, "-12-a3", "-123"},
        {ContentType::DecimalNumber, "1.2.3", "1.23"},
        {ContentType::Alphanumeric, "a-b_c9", "abc9"},
        {ContentType::Pin, "12ab34", "1234"},
        {ContentType::Name, "jOHN  smith", "John Smith"},
        {ContentType::EmailAddress, "a@b@c..d", "a@bc.d"},
    };
    UiScene ui;
    auto& field = ui.Box("Field", {640, 360}, {200, 40}).AddComponent<InputField>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field.SetText("");
        field.SetContentType(c.type);
        field.ActivateInputField();
        field.ProcessTyping(c.typed);
        EXPECT_EQ(field.GetText(), c.kept);
        // One field serves all the cases, so focus is given up before the next content type is
        // set.
        field.DeactivateInputField();
    }
}

TEST(Scrollbar, StepsAndDragMoveTheValue) {
    UiScene ui;
    auto& track = ui.Box("Bar", {640, 360}, {200, 20});
    auto& bar = track.AddComponent<Scrollbar>();
    auto& handle = EnsureRectTransform(ui.h.CreateObject("Handle", &track.GetTransform()));
    bar.SetHandleRect(&handle);
    bar.SetSize(0.5f);
    bar.SetValue(0.5f);
    // A handle of size 0.5 leaves 0.5 of the track to travel. Value 0.5 puts its start at 0.5 x
    // 0.5 = 0.25 and its end at 0.75.
    EXPECT_FLOAT_EQ(handle.AnchorMin().x, 0.25f);
    EXPECT_FLOAT_EQ(handle.AnchorMax().x, 0.75f);
    // Three steps allow 0, 0.5 and 1, and 0.7 lies nearest to 0.5.
    bar.SetNumberOfSteps(3);
    bar.SetValue(0.7f);
    EXPECT_FLOAT_EQ(bar.Value(), 0.5f);
    bar.SetNumberOfSteps(0);

    // Grab the handle at its centre and move it to the far end of its travel.
    bar.SetValue(0.0f);
    // At value 0 the handle covers 540 to 640, so 590 is its centre. It can travel 100 pixels, so
    // a move of 50 gives 0.5; the later 110 goes past the end and stops at 1.
    ui.Touch(TouchPhase::Began, {590, 360});
    ui.Touch(TouchPhase::Moved, {640, 360});
    EXPECT_NEAR(bar.Value(), 0.5f, 1e-4f);
    ui.Touch(TouchPhase::Moved, {700, 360});
    ui.Touch(TouchPhase::Ended, {700, 360});
    EXPECT_FLOAT_EQ(bar.Value(), 1.0f);
}

TEST(UiTypes, EveryTypeCanBeMadeByName) {
    engine::ui::RegisterUiTypes();
    support::FrameHarness h;
    auto& object = h.CreateObject("Any");
    for (const char* name : {"RectTransform", "Canvas", "CanvasScaler", "CanvasGroup", "Image", "RawImage", "Text",
                             "Button", "Toggle", "ToggleGroup", "Slider", "Scrollbar", "Dropdown", "InputField",
                             "ScrollRect", "LayoutElement", "HorizontalLayoutGroup", "VerticalLayoutGroup",
                             "GridLayoutGroup", "ContentSizeFitter", "AspectRatioFitter", "EventSystem",
                             "StandaloneInputModule", "GraphicRaycaster", "Shadow", "Outline"}) {
        SCOPED_TRACE(name);
        const auto type = engine::ComponentTypeRegistry::Instance().Find(name);
        ASSERT_NE(type, engine::kNoComponentType);
        // RectTransform is only looked up by name here, since it serves as an object's transform.
        // The other types are all added to the same object.
        if (std::string_view(name) != "RectTransform") {
            EXPECT_NE(object.AddComponent(type), nullptr);
        }
    }
    // The registry also knows what a type derives from, here by way of Button.
    EXPECT_EQ(engine::ComponentTypeRegistry::Instance().Name(
                  engine::ComponentTypeRegistry::Instance().Base(engine::ComponentTypeRegistry::Instance().Find("Button"))),
              "Selectable");
}

TEST(ControlEvent, TemplatesAuthorCallsBoundToTheirOwnObjects) {
    RegisterUiTypes();
    UiScene ui;
    std::string error;
    // Two instances of one panel: each button drives the toggle of its own instance; the path
    // target is looked up when the event fires.
    const auto panel = engine::ObjectTemplate::Parse(R"({"name": "Pop", "children": [
        {"name": "Ok", "transform": {"type": "RectTransform", "fields": {"sizeDelta": [100, 50]}},
         "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
            {"target": {"object": "Sound"}, "type": "Toggle", "method": "set_isOn", "argument": true},
            {"target": "Canvas/Mirror", "type": "Toggle", "method": "set_isOn", "argument": true}]}}]},
        {"name": "Sound", "components": [{"type": "Toggle", "fields": {"onValueChanged": [
            {"target": {"object": "Sound"}, "type": "Toggle", "method": "set_isOn", "dynamic": true}]}}]}]})",
                                                     error);
    ASSERT_TRUE(panel.has_value()) << error;
    // Both instances sit under the same canvas and use the same names inside, so a lookup by name
    // alone could reach the wrong one.
    auto& first = panel->Instantiate(ui.h.Engine(), &ui.canvas->GetTransform());
    auto& second = panel->Instantiate(ui.h.Engine(), &ui.canvas->GetTransform());
    // Made after the panels, so its path cannot be resolved while they are being built.
    Toggle& mirror = ui.Box("Mirror", {200, 100}, {10, 10}).AddComponent<Toggle>();
    const auto toggleOf = [](engine::SceneObject& root) { return root.GetTransform().Find("Sound")->GetSceneObject().GetComponent<Toggle>(); };
    auto* ok = first.GetTransform().Find("Ok")->GetSceneObject().GetComponent<Button>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->OnClick().GetPersistentEventCount(), 2);
    int codeCalls = 0;
    ok->OnClick().AddListener([&] { ++codeCalls; });
    // Runs both authored calls and the one from code. Sound's own event then calls back on Sound
    // with its new value, and that has to come to an end.
    ok->OnClick().Invoke();
    EXPECT_TRUE(toggleOf(first)->IsOn());
    // The second panel's toggle staying off proves that the object reference was bound per
    // instance.
    EXPECT_FALSE(toggleOf(second)->IsOn());
    EXPECT_TRUE(mirror.IsOn());
    EXPECT_EQ(codeCalls, 1);

    // Written back out, the reference stays a reference.
    const std::string json = engine::ObjectTemplate::FromObject(second).ToJson();
    EXPECT_NE(json.find(R"("method": "set_isOn")"), std::string::npos);
    EXPECT_NE(json.find(R"("target": "Canvas/Mirror")"), std::string::npos);
    // The reference to Sound must not turn into a path string, which would lose the tie to its own
    // instance.
    EXPECT_EQ(json.find(R"("target": "Sound")"), std::string::npos);

    // A call without a method or with a target that names nothing is refused, not half read.
    for (const char* bad : {R"([{"target": "X", "type": "Toggle"}])", R"([{"target": {"object": "Nowhere"}, "type": "Toggle", "method": "set_isOn"}])",
                            R"([{"target": "X", "type": "Toggle", "method": "set_isOn", "argument": [1]}])"}) {
        // Each bad list is placed in an otherwise valid template: one without a method, one naming
        // an object the template does not have, one with a list as its argument.
        const std::string text = std::string(R"({"name": "B", "components": [{"type": "Button", "fields": {"onClick": )") + bad + "}}]}";
        const auto parsed = engine::ObjectTemplate::Parse(text, error);
        // Parsing succeeds even so. The refusal shows on the instance, whose button exists but
        // holds no calls.
        ASSERT_TRUE(parsed.has_value()) << error;
        auto& b = parsed->Instantiate(ui.h.Engine(), &ui.canvas->GetTransform());
        EXPECT_EQ(b.GetComponent<Button>()->OnClick().GetPersistentEventCount(), 0) << bad;
    }
}
