// The zoomable scroll view's pinch, its pointer bookkeeping, its clamping and its taps; the button
// that scrolls a view while held.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContainerFixture.h"
#include "ui/GButton.h"
#include "ui/containers/GScaleScroll.h"

namespace {

using client::GScaleScroll;
using client::GScrollViewButton;
namespace ui = engine::ui;

// A 200 x 200 zoomable view at the screen's centre over a parent that takes clicks; its content
// is `content` large.
struct ZoomScene : uitest::ContainerScene {
  explicit ZoomScene(glm::vec2 contentSize = {400, 400}, ui::MovementType movement = ui::MovementType::Elastic) {
    auto& parent = Box("Map", {640, 360}, {300, 300});
    behind = &Record(parent);
    behind->log = &log;
    auto& root = h.CreateObject("Zoom", &parent.GetTransform());
    ui::EnsureRectTransform(root).SetSizeDelta({200, 200});
    root.SetActive(false);
    view = &root.AddComponent<GScaleScroll>();
    auto& contentObject = h.CreateObject("Content", &root.GetTransform());
    content = &ui::EnsureRectTransform(contentObject);
    content->SetSizeDelta(contentSize);
    view->SetContent(content);
    view->SetMovementType(movement);
    view->SetInertia(false);
    view->onScaleChanged = [this](engine::SceneObject* o, float s) { changes.push_back(o->Name() + " " + std::to_string(s)); };
    root.SetActive(true);
  }
  ui::PointerEventData Finger(int id, glm::vec2 press) {
    ui::PointerEventData e(events);
    e.pointerId = id;
    e.pressPosition = e.position = press;
    e.eligibleForClick = true;
    return e;
  }
  // Moves a recorded finger by `delta` this frame, as the input module reports a drag.
  void Move(ui::PointerEventData& e, glm::vec2 delta) {
    e.delta = delta;
    e.position += delta;
    view->OnDrag(e);
  }
  glm::vec2 ScreenOf(glm::vec2 local) const {
    const glm::vec3 world = content->TransformPoint(glm::vec3(local, 0.0f));
    return {world.x, world.y};
  }

  uitest::Recorder* behind = nullptr;
  GScaleScroll* view = nullptr;
  ui::RectTransform* content = nullptr;
  std::vector<std::string> log, changes;
};

TEST(GScaleScrollTest, PinchZoomsAboutTheFingersWithinTheScaleRange) {
  ZoomScene s;
  EXPECT_EQ(s.content->Pivot(), glm::vec2(0.5f));
  EXPECT_EQ(s.content->AnchorMin(), glm::vec2(0.5f));
  auto a = s.Finger(0, {600, 360});
  auto b = s.Finger(1, {700, 360});
  s.view->OnPointerDown(a);
  s.view->OnPointerDown(b);
  const glm::vec2 middle(650, 360);
  const glm::vec2 localMiddle = glm::vec2(10, 0);
  s.Move(b, {10, 0});
  s.h.Step(1);
  EXPECT_NEAR(s.content->LocalScale().x, 1.025f, 1e-5f);
  EXPECT_NEAR(s.view->scaleAmount, 0.025f, 1e-6f);
  ASSERT_EQ(s.changes.size(), 1u);
  EXPECT_EQ(s.changes[0], "Zoom 1.025000");
  // The content point between the fingers stays under them.
  EXPECT_NEAR(s.ScreenOf(localMiddle).x, middle.x, 1e-3f);
  EXPECT_NEAR(s.ScreenOf(localMiddle).y, middle.y, 1e-3f);
  // A pinch is no tap.
  EXPECT_FALSE(b.eligibleForClick);

  // A movement counts in its own frame only, and a change of 1 % or less does nothing.
  s.h.Step(1);
  s.Move(b, {1, 0});
  s.h.Step(1);
  EXPECT_EQ(s.changes.size(), 1u);

  // Pinching far out or in stops at the ends, still reporting the scale.
  s.Move(b, {1000, 0});
  s.h.Step(1);
  EXPECT_FLOAT_EQ(s.view->scaleAmount, 1.0f);
  EXPECT_FLOAT_EQ(s.content->LocalScale().x, 2.0f);
  s.Move(b, {1000, 0});
  s.h.Step(1);
  EXPECT_EQ(s.changes.back(), "Zoom 2.000000");
  // Each frame measures against the pressed distance, so closing in takes several frames.
  for (int frame = 0; frame < 5; ++frame) {
    s.Move(b, {-99, 0});
    s.h.Step(1);
  }
  EXPECT_FLOAT_EQ(s.view->scaleAmount, 0.0f);
  EXPECT_EQ(s.changes.back(), "Zoom 1.000000");
  EXPECT_EQ(s.changes.size(), 8u);
}

TEST(GScaleScrollTest, FingersPressedOnOneSpotDoNotZoom) {
  ZoomScene s;
  auto a = s.Finger(0, {640, 360});
  auto b = s.Finger(1, {640.001f, 360});
  s.view->OnPointerDown(a);
  s.view->OnPointerDown(b);
  s.Move(b, {30, 0});
  s.h.Step(1);
  EXPECT_FLOAT_EQ(s.content->LocalScale().x, 1.0f);
  EXPECT_TRUE(s.changes.empty());
  EXPECT_EQ(s.content->AnchoredPosition(), glm::vec2(0.0f));
}

TEST(GScaleScrollTest, TwoFingersPinchAndOneScrolls) {
  ZoomScene s;
  auto a = s.Finger(0, {600, 360});
  auto b = s.Finger(1, {700, 360});
  auto c = s.Finger(2, {640, 300});
  s.view->OnPointerDown(a);
  s.view->OnBeginDrag(a);
  EXPECT_TRUE(s.view->HasDraggingPointer());
  s.view->OnPointerDown(b);
  s.view->OnPointerDown(c);
  EXPECT_EQ(s.view->PointerCount(), 2u);
  // The second finger ends the scroll drag, and drags no longer move the content.
  s.view->OnBeginDrag(b);
  EXPECT_FALSE(s.view->HasDraggingPointer());
  const glm::vec2 before = s.content->AnchoredPosition();
  s.Move(a, {0, 0});
  EXPECT_EQ(s.content->AnchoredPosition(), before);

  // Lifting one finger: the next drag scrolls again.
  s.view->OnPointerUp(b);
  EXPECT_EQ(s.view->PointerCount(), 1u);
  s.Move(a, {-30, 0});
  EXPECT_TRUE(s.view->HasDraggingPointer());
  s.Move(a, {-30, 0});
  EXPECT_NEAR(s.content->AnchoredPosition().x, before.x - 30.0f, 1e-3f);
  s.view->OnEndDrag(a);
  EXPECT_FALSE(s.view->HasDraggingPointer());
}

TEST(GScaleScrollTest, TapsReachWhatLiesBehindButDragsDoNot) {
  ZoomScene s;
  auto tap = s.Finger(0, {640, 360});
  s.view->OnPointerClick(tap);
  EXPECT_EQ(s.log, std::vector<std::string>{"Map.click"});
  tap.dragging = true;
  s.view->OnPointerClick(tap);
  EXPECT_EQ(s.log.size(), 1u);
}

TEST(GScaleScrollTest, ClampedContentLeavesNoGapInTheView) {
  struct Case {
    glm::vec2 size;
    ui::MovementType movement;
    glm::vec2 center;
    glm::vec2 expected;
  };
  const Case cases[] = {
      // Smaller than the view: its left and top edges stick to the view's.
      {{100, 100}, ui::MovementType::Clamped, {0, 0}, {-50, 50}},
      // Larger: centring near a corner stops where the edges meet.
      {{400, 400}, ui::MovementType::Clamped, {150, 150}, {-100, -100}},
      {{400, 400}, ui::MovementType::Clamped, {20, -30}, {-20, 30}},
      {{400, 400}, ui::MovementType::Elastic, {150, 150}, {-150, -150}},
  };
  for (const Case& c : cases) {
    ZoomScene s(c.size, c.movement);
    s.view->CenterOnPos(c.center);
    EXPECT_NEAR(s.content->AnchoredPosition().x, c.expected.x, 1e-3f) << c.size.x << " " << c.center.x;
    EXPECT_NEAR(s.content->AnchoredPosition().y, c.expected.y, 1e-3f) << c.size.x << " " << c.center.x;
  }
  // Zoomed in, a clamped view centres further out.
  ZoomScene s({400, 400}, ui::MovementType::Clamped);
  s.view->ScaleContain(1.0f, {0, 0});
  s.view->CenterOnPos({150, 150});
  EXPECT_NEAR(s.content->AnchoredPosition().x, -300.0f, 1e-3f);
}

// A vertical 100 x 100 view over 100 x 400 content, with a held button beside it.
struct ButtonScene : uitest::ContainerScene {
  explicit ButtonScene(GScrollViewButton::Direction dir, bool vertical = true) {
    auto& content = ScrollView({100, 100});
    auto& crect = *scroll->Content();
    crect.SetAnchorMin({0, 1});
    crect.SetAnchorMax({0, 1});
    crect.SetPivot({0, 1});
    crect.SetSizeDelta({100, 400});
    content.SetActive(true);
    scroll->SetVertical(vertical);
    scroll->SetHorizontal(!vertical);
    scroll->SetInertia(false);
    auto& object = h.CreateObject("Btn_Down", &canvas->GetTransform());
    ui::EnsureRectTransform(object);
    object.SetActive(false);
    button = &object.AddComponent<client::GButton>();
    pusher = &object.AddComponent<GScrollViewButton>();
    pusher->Scroll = scroll;
    pusher->Dir = dir;
    pusher->Speed = 20;
    object.SetActive(true);
  }
  void Press(bool down) {
    ui::PointerEventData e(events);
    if (down) {
      button->OnPointerDown(e);
    } else {
      button->OnPointerUp(e);
    }
  }
  client::GButton* button = nullptr;
  GScrollViewButton* pusher = nullptr;
};

TEST(GScrollViewButtonTest, HeldButtonScrollsAlongItsAxisUpToTheAllowance) {
  ButtonScene s(GScrollViewButton::Direction::Down);
  std::vector<std::string> downs;
  // Handlers bound before keep running beside the scrolling.
  s.button->PointerDownHandler = [&downs](engine::SceneObject* o) { downs.push_back(o->Name()); };
  s.pusher->GetSceneObject().SetActive(false);
  s.pusher->GetSceneObject().SetActive(true);
  s.h.Step(1);
  const float top = s.scroll->Content()->AnchoredPosition().y;
  s.Press(true);
  EXPECT_TRUE(s.pusher->IsPressing());
  EXPECT_EQ(downs, std::vector<std::string>{"Btn_Down"});
  s.h.Step(3);
  // The content follows the wheel downwards: 20 per frame.
  EXPECT_NEAR(s.scroll->Content()->AnchoredPosition().y, top + 60.0f, 1e-3f);
  s.Press(false);
  EXPECT_FALSE(s.pusher->IsPressing());
  s.h.Step(2);
  EXPECT_NEAR(s.scroll->Content()->AnchoredPosition().y, top + 60.0f, 1e-3f);

  // Held to the far end, it pushes only to the allowance past it.
  s.Press(true);
  s.h.Step(40);
  EXPECT_FALSE(s.pusher->CanPush());
  EXPECT_LE(s.scroll->VerticalNormalizedPosition(), -s.pusher->OutLook);
  EXPECT_GT(s.scroll->VerticalNormalizedPosition(), -s.pusher->OutLook - 0.1f);
  s.Press(false);

  // Disabled, the button no longer drives the view; its own handler stays.
  s.pusher->SetEnabled(false);
  downs.clear();
  s.Press(true);
  EXPECT_FALSE(s.pusher->IsPressing());
  EXPECT_EQ(downs.size(), 1u);
}

TEST(GScrollViewButtonTest, ButtonAcrossTheViewsAxisDoesNothing) {
  ButtonScene s(GScrollViewButton::Direction::Up, false);
  s.h.Step(1);
  const glm::vec2 before = s.scroll->Content()->AnchoredPosition();
  s.Press(true);
  EXPECT_FALSE(s.pusher->CanPush());
  s.h.Step(3);
  EXPECT_EQ(s.scroll->Content()->AnchoredPosition(), before);
}

}  // namespace
