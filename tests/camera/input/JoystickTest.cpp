// The on-screen stick under scripted fingers and the input module's records of each frame.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "InputFixture.h"
#include "engine/ui/EventHandlers.h"

namespace inputtest {
namespace {

using Strings = std::vector<std::string>;

// Finger 3 presses the stick's centre, pulls it by `by` over two frames and holds it there.
void Pull(engine::ScriptedInput& script, int frame, glm::vec2 by, int finger = 3) {
  // The points fit AddJoystick's default centre. For a pull of (50, 0) the finger is at x = 200,
  // 225 and 250 on three successive frames. No lift is scripted, so a caller that wants a release
  // must add it.
  script.Down(frame, finger, {{200, 200}, {}});
  script.Move(frame + 1, finger, {glm::vec2(200, 200) + by * 0.5f, {}});
  script.Move(frame + 2, finger, {glm::vec2(200, 200) + by, {}});
}

// Sets the offset directly and steps no frame, so neither fingers nor the spring take part. It
// shows that the drawn offset and the reported axis are two different values.
TEST_F(InputTest, TheStickAxisHasADeadZoneAndStopsAtTheRim) {
  client::Joystick& stick = AddJoystick();
  struct Case {
    glm::vec2 axis;
    glm::vec2 input;
    // Expected length of the drawn offset, which ignores the dead zone: at 0.1 the knob moves
    // although the reported axis stays zero.
    float knob;
  };
  const Case cases[] = {
      {{0.1f, 0.0f}, {0.0f, 0.0f}, 0.1f},
      // The linear output curve weighs the offset by its own length.
      {{0.0f, 0.5f}, {0.0f, 0.25f}, 0.5f},
      {{3.0f, 4.0f}, {0.6f, 0.8f}, 1.0f},
  };
  // The offset (3, 4) has length 5 and is cut back to length 1 along the same direction, giving
  // (0.6, 0.8); at full length the curve leaves it unchanged.
  for (const Case& c : cases) {
    stick.SetAxis(c.axis);
    EXPECT_FLOAT_EQ(stick.JoystickAxis().x, c.input.x);
    EXPECT_FLOAT_EQ(stick.JoystickAxis().y, c.input.y);
    EXPECT_NEAR(glm::length(stick.DisplayAxis()), c.knob, 1e-6f);
    // The knob sits at the offset in half-sizes of the stick's square.
    EXPECT_NEAR(glm::length(stick.JoystickPole()->AnchoredPosition()), c.knob * 100.0f, 1e-4f);
  }
}

TEST_F(InputTest, OnlyTheGrabbingFingerMovesTheStickAndReleaseReportsOnce) {
  client::Joystick& stick = AddJoystick();
  int ends = 0;
  stick.JoystickDragEndCb = [&ends] { ++ends; };
  Pull(script, Next(), {50, 0});
  // Stops on the frame of the last move, so finger 3 is still down for the checks.
  Play(0);
  ASSERT_TRUE(stick.IsDragging());
  EXPECT_EQ(stick.DragFingerId(), 3);
  // 50 of 100 pixels is an offset of 0.5, and the curve multiplies it by its own length: 0.5 x 0.5
  // = 0.25.
  EXPECT_NEAR(stick.JoystickAxis().x, 0.25f, 1e-5f);
  // The press report went out in the grab frame with the centred axis.
  EXPECT_EQ(Calls().front(), "OnJoystickPressEvent 0.00 0.00");
  // Another finger's drag over the stick changes nothing.
  script.Down(Next(), 4, {{150, 150}, {}});
  // No frame runs between the two script lines, so Next() is the same in both and the move comes
  // one frame after the press.
  script.Move(Next() + 1, 4, {{100, 150}, {}});
  Play(0);
  EXPECT_NEAR(stick.JoystickAxis().x, 0.25f, 1e-5f);
  EXPECT_EQ(stick.DragFingerId(), 3);
  // Throws away the reports of the held stick, so that the list below holds just what the release
  // adds.
  Calls();
  script.Up(Next(), 3);
  script.Up(Next(), 4);
  Play(0);
  EXPECT_FALSE(stick.IsDragging());
  EXPECT_EQ(Calls(), Strings{"OnJoystickPressEvent 0.00 0.00"});
  EXPECT_EQ(ends, 1);
  // A second release does nothing.
  stick.OnSimulateDrag(0, 0);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(InputTest, AHeldStickReportsEveryFifthOfASecondButNotInTheGrabFrame) {
  client::Joystick& stick = AddJoystick();
  const int f = Next();
  script.Down(f, 3, {{200, 200}, {}});
  script.Move(f + 1, 3, {{260, 200}, {}});
  script.Install(harness.Engine().GetInput());
  // Runs the press and the first move. The stick is grabbed by the move, not by the press.
  harness.Step(2);
  // The grab came in frame 2: its report carries the centred axis, and nothing else that frame.
  EXPECT_EQ(Calls(), Strings{"OnJoystickPressEvent 0.00 0.00"});
  harness.StepSeconds(1.0f);
  const Strings held = Calls();
  // One report per 0.2 s makes five in a second; four is accepted too, as the interval need not
  // line up with the frames.
  EXPECT_GE(held.size(), 4u);
  EXPECT_LE(held.size(), 5u);
  // 60 of 100 pixels is 0.6, and 0.6 x 0.6 = 0.36.
  for (const std::string& report : held) EXPECT_EQ(report, "OnJoystickPressEvent 0.36 0.00");
  EXPECT_TRUE(stick.IsDragging());
}

TEST_F(InputTest, AReleasedKnobSpringsBackOnUnscaledTime) {
  client::Joystick& stick = AddJoystick();
  // With game time stopped, the knob can move only if the spring runs on unscaled time.
  harness.Engine().GetTime().SetTimeScale(0.0f);
  stick.SetAxis({0.8f, 0.0f});
  harness.Step(1);
  const float after = stick.DisplayAxis().x;
  EXPECT_LT(after, 0.8f);
  EXPECT_GT(after, 0.0f);
  harness.Step(5);
  // Compared exactly: the spring must land on zero within six frames in all, not just come near
  // it.
  EXPECT_EQ(stick.DisplayAxis(), glm::vec2(0.0f));
  EXPECT_EQ(stick.JoystickAxis(), glm::vec2(0.0f));
}

TEST_F(InputTest, MoveDirFollowsTheCameraOnTheGround) {
  client::Joystick& stick = AddJoystick();
  // A centred stick gives the zero vector, here even before the test has made a camera.
  EXPECT_EQ(stick.MoveDir(), glm::vec3(0.0f));
  engine::SceneObject& rig = harness.CreateObject("MainCameraRoot");
  engine::Camera& camera = harness.CreateObject("Main Camera", &rig.GetTransform()).AddComponent<engine::Camera>();
  client::Main::Main3DCamera = &camera;
  client::CCamCtrlMan::Instance().SetCurCamCtrl(client::CCamCtrlMan::LOGIN, true);
  // Looking straight down: the forward part has no ground direction, the sideways part stays.
  rig.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  client::CCamCtrlMan::Instance().Tick(0.0f);
  stick.SetAxis({0.6f, 0.8f});
  const glm::vec3 dir = stick.MoveDir();
  // The axis has length 1, so the curve keeps it. The 0.8 forward is lost because the view has no
  // ground part, and the 0.6 sideways is not stretched back to full length.
  EXPECT_NEAR(dir.x, 0.6f, 1e-4f);
  EXPECT_NEAR(dir.y, 0.0f, 1e-4f);
  EXPECT_NEAR(dir.z, 0.0f, 1e-4f);
}

TEST_F(InputTest, ASimulatedPushHoldsTheStickOnlyOnceTheKnobIsOffCentre) {
  client::Joystick& stick = AddJoystick();
  // The first push only moves the knob. The stick counts as held from the second push, which finds
  // the knob already off centre.
  stick.OnSimulateDrag(0, 1);
  EXPECT_FALSE(stick.IsDragging());
  EXPECT_TRUE(Calls().empty());
  stick.OnSimulateDrag(0, 1);
  EXPECT_TRUE(stick.IsDragging());
  // A push without a finger leaves the id at -1.
  EXPECT_EQ(stick.DragFingerId(), -1);
  EXPECT_EQ(Calls(), Strings{"OnJoystickPressEvent 0.00 1.00"});
  stick.OnSimulateDrag(0, 0);
  EXPECT_FALSE(stick.IsDragging());
  // A push after the spring has brought the knob home starts over.
  harness.Step(10);
  Calls();
  stick.OnSimulateDrag(1, 0);
  EXPECT_FALSE(stick.IsDragging());
  // An inactive stick ignores pushes.
  stick.GetSceneObject().SetActive(false);
  // The push just before left the knob off centre, so on an active stick this second one would
  // take hold.
  stick.OnSimulateDrag(1, 0);
  EXPECT_FALSE(stick.IsDragging());
}

TEST_F(InputTest, ADeselectMidDragEndsTheDragOnce) {
  client::Joystick& stick = AddJoystick();
  int ends = 0;
  stick.JoystickDragEndCb = [&ends] { ++ends; };
  engine::ui::BaseEventData data(nullptr);
  // With no drag under way, a deselect neither calls the callback nor sends a report.
  stick.OnDeselect(data);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(Calls().empty());
  Pull(script, Next(), {60, 0});
  Play(0);
  Calls();
  // Finger 3 is still down here; the deselect alone ends the drag.
  stick.OnDeselect(data);
  EXPECT_FALSE(stick.IsDragging());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(Calls(), Strings{"OnJoystickPressEvent 0.00 0.00"});
}

TEST_F(InputTest, ADestroyedStickReadsAsAbsent) {
  client::Joystick& stick = AddJoystick();
  EXPECT_EQ(client::Joystick::Instance(), &stick);
  // Destroys the object at once, so the reference stick must not be used from here on.
  engine::Object::DestroyImmediate(&stick.GetSceneObject());
  EXPECT_EQ(client::Joystick::Instance(), nullptr);
  // The manager's stick tests then answer "not dragging": a two-finger pinch works.
  script.Pinch(Next(), {640, 360}, 300.0f, 280.0f, 1, 0, 1);
  Play();
  // The fingers close by 20 pixels, past the limit of ten, and the distance changes by 0.05 per
  // pixel: 20 x 0.05 = 1.
  EXPECT_EQ(Adjustments(), Strings{"DISTANCE 1.000"});
}

// Counts clicks and the before-click hook's calls in one list.
struct ClickProbe : engine::ui::UIBehaviour, engine::ui::PointerClickHandler {
  // Borrowed from the test and used without a null check, so it must be set before the first click
  // arrives.
  Strings* order = nullptr;
  void OnPointerClick(engine::ui::PointerEventData&) override { order->push_back("click"); }
};

TEST_F(InputTest, TheModuleKeepsThisFramesPointersOnly) {
  engine::SceneObject& panel = UiBox("Panel", {640, 360}, {400, 400});
  engine::SceneObject& button = UiBox("Button", {640, 360}, {100, 100});
  engine::SceneObject& other = UiBox("Other", {100, 100}, {50, 50});
  // The button becomes a child of the panel while staying in place, so the press can also be
  // looked up through its parent below.
  button.GetTransform().SetParent(&panel.GetTransform(), true);
  Strings order;
  button.AddComponent<ClickProbe>().order = &order;
  module->beforeClickCallBack = [&order](engine::SceneObject& pressed) { order.push_back("before " + pressed.Name()); };

  script.Down(Next(), 2, {{640, 360}, {}});
  Play(0);
  EXPECT_EQ(module->GetHoveredUI(2), &button);
  EXPECT_EQ(module->GetPressedUI(2), &button);
  EXPECT_TRUE(module->IsHoveredUI(2));
  // An id with no record answers null or false.
  EXPECT_EQ(module->GetHoveredUI(9), nullptr);
  EXPECT_EQ(module->GetPressedUI(9), nullptr);
  EXPECT_FALSE(module->IsHoveredUI(9));
  // The pressed object and its parent both match; null and an unrelated box do not.
  EXPECT_TRUE(module->FindLastSelectedObject(&panel));
  EXPECT_TRUE(module->FindLastSelectedObject(&button));
  EXPECT_FALSE(module->FindLastSelectedObject(nullptr));
  EXPECT_FALSE(module->FindLastSelectedObject(&other));
  EXPECT_NE(module->ToString().find("<B>Pointer:</b> 2"), std::string::npos);
  EXPECT_NE(module->ToString().find("<b>pointerEnter</b>: Button"), std::string::npos);

  script.Up(Next(), 2);
  Play(0);
  EXPECT_EQ(order, (Strings{"before Button", "click"}));
  EXPECT_EQ(manager().GetPointerOverUI(2), nullptr);  // released: nothing entered any more
  // In the release frame the finger's record still exists, so this answers true although nothing
  // is entered any more. Only the finger id is filled in.
  EXPECT_TRUE(manager().IsPointerOverUIObject([] {
    client::CommonTouch t;
    t.fingerTouch.fingerId = 2;
    return t;
  }()));
  harness.Step(1);
  EXPECT_TRUE(module->LastPoints().empty());
  EXPECT_EQ(module->ToString(), "<b>Pointer Input Module of type: </b>NewStandaloneInputModule\n");

  // A release away from the press is no click, and the hook stays quiet.
  order.clear();
  script.Down(Next(), 2, {{640, 360}, {}});
  // The button spans x from 590 to 690, so this point is well off it, and off the panel too.
  script.Move(Next() + 1, 2, {{1200, 700}, {}});
  script.Up(Next() + 2, 2);
  Play(0);
  EXPECT_TRUE(order.empty());
}

TEST_F(InputTest, TipPanelsHearEveryClickUntilTheyGo) {
  Strings heard;
  client::InputManager::TipHandlerOf = [&heard](engine::SceneObject& panel) -> client::InputManager::TipCallback {
    if (panel.Name() == "Plain") return {};
    // The name is copied into the callback, so it does not depend on the panel still existing.
    return [&heard, name = panel.Name()](engine::SceneObject* clicked) { heard.push_back(name + " <- " + clicked->Name()); };
  };
  engine::SceneObject& tipA = UiBox("TipA", {100, 600}, {50, 50});
  engine::SceneObject& tipB = UiBox("TipB", {200, 600}, {50, 50});
  engine::SceneObject& plain = UiBox("Plain", {300, 600}, {50, 50});
  engine::SceneObject& button = UiBox("Button", {640, 360}, {100, 100});
  Strings clicks;
  button.AddComponent<ClickProbe>().order = &clicks;
  manager().RegisterTip(&tipA);
  manager().RegisterTip(&tipA);
  manager().RegisterTip(&tipB);
  manager().RegisterTip(&plain);
  manager().RegisterTip(nullptr);
  // Five calls leave two tips: the repeat of TipA adds nothing, Plain has no callback, and null is
  // refused.
  EXPECT_EQ(manager().TipCount(), 2u);
  script.Tap(Next(), 0, {{640, 360}, {}});
  Play();
  EXPECT_EQ(heard, (Strings{"TipA <- Button", "TipB <- Button"}));
  manager().UnregisterTip(&tipA);
  // TipB is destroyed without being unregistered, so the manager itself has to stop calling it.
  engine::Object::DestroyImmediate(&tipB);
  heard.clear();
  script.Tap(Next(), 0, {{640, 360}, {}});
  Play();
  EXPECT_TRUE(heard.empty());
  // Both taps reached the button, so the empty list above means the tips were gone, not that the
  // tap missed.
  EXPECT_EQ(clicks.size(), 2u);
}

}  // namespace
}  // namespace inputtest
