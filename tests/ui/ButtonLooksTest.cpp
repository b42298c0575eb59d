// The buttons' looks (child tints, the scale punch), the two-state look of a toggle, the polygon
// hit area and the texture scroller, on a pointer-driven scene with 0.05 s frames.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/UiFixture.h"
#include "engine/Log.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/GButtonColor.h"
#include "ui/GNewBtnExpress.h"
#include "ui/GRayCastRect.h"
#include "ui/UIGuideMask.h"
#include "ui/UiFrameworkTypes.h"

namespace {

namespace ui = engine::ui;
using client::GButtonColor;
using client::GButtonColorElastic;

constexpr glm::vec4 kPressed{0.5f, 0.25f, 0.75f, 0.25f};
constexpr glm::vec2 kCenter{640, 360};

class ButtonLooksTest : public ::testing::Test {
 protected:
  void SetUp() override { client::RegisterUiFrameworkTypes(); }

  // A button whose target graphic is its own image, with an image, a label, a hit area and an
  // inactive image below it.
  template <class B>
  B& MakeButton() {
    auto& object = scene.Box("B", kCenter, {100, 100});
    for (const char* name : {"Icon", "Hidden"}) scene.Box(name, kCenter, {20, 20}, &object);
    scene.h.CreateObject("Label", &object.GetTransform()).AddComponent<ui::Text>();
    scene.h.CreateObject("Hit", &object.GetTransform()).AddComponent<client::GRayCastRect>();
    Child(object, "Hidden").SetActive(false);
    B& b = object.AddComponent<B>();
    ui::ColorBlock colors;
    colors.pressedColor = kPressed;
    colors.fadeDuration = 0.2f;
    b.SetColors(colors);
    return b;
  }
  static engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name) {
    engine::Transform* t = parent.GetTransform().Find(name);
    if (t == nullptr) throw std::runtime_error("no child " + name);
    return t->GetSceneObject();
  }
  static glm::vec4 Tint(engine::SceneObject& parent, const std::string& name) {
    return Child(parent, name).GetComponent<ui::Graphic>()->CanvasRendererColor();
  }

  uitest::UiScene scene{0.05f};
};

TEST_F(ButtonLooksTest, ChildrenFadeWithTheTintOnlyWhenTheButtonTints) {
  struct Case { const char* what; ui::Transition transition; bool forAll; bool useAlpha; glm::vec4 icon; };
  const Case cases[] = {
      {"tint", ui::Transition::ColorTint, true, false, {0.5f, 0.25f, 0.75f, 1.0f}},
      {"tint with alpha", ui::Transition::ColorTint, true, true, kPressed},
      {"sprite swap", ui::Transition::SpriteSwap, true, true, glm::vec4(1.0f)},
      {"children off", ui::Transition::ColorTint, false, true, glm::vec4(1.0f)},
  };
  for (const Case& c : cases) {
    auto& b = MakeButton<GButtonColor>();
    b.SetTransition(c.transition);
    b._ColorForAllChildren = c.forAll;
    b._UseAlpha = c.useAlpha;
    scene.Touch(engine::TouchPhase::Began, kCenter);
    // The fade takes the control's duration: half way after 0.1 s, there after 0.2 s.
    if (c.forAll && c.transition == ui::Transition::ColorTint) {
      EXPECT_NE(Tint(b.GetSceneObject(), "Icon"), c.icon) << c.what;
    }
    scene.h.StepSeconds(0.25f);
    EXPECT_EQ(Tint(b.GetSceneObject(), "Icon"), c.icon) << c.what;
    EXPECT_EQ(Tint(b.GetSceneObject(), "Label"), c.icon) << c.what;
    EXPECT_EQ(Tint(b.GetSceneObject(), "Hit"), glm::vec4(1.0f)) << c.what << ": a hit area is never tinted";
    scene.Touch(engine::TouchPhase::Ended, kCenter);
    scene.h.StepSeconds(0.25f);
    EXPECT_EQ(Tint(b.GetSceneObject(), "Icon"), glm::vec4(1.0f)) << c.what << ": back to normal on release";
    engine::Object::DestroyImmediate(&b.GetSceneObject());
  }
}

TEST_F(ButtonLooksTest, TheChildCacheIsTakenOnceInactiveChildrenIncluded) {
  auto& b = MakeButton<GButtonColor>();
  engine::SceneObject& object = b.GetSceneObject();
  b.StartChildrenColorTween(kPressed, true);
  EXPECT_EQ(Tint(object, "Icon"), glm::vec4(0.5f, 0.25f, 0.75f, 1.0f));
  // Cached while inactive, tinted once shown; a graphic added after the first fade never is, and
  // one destroyed since is skipped.
  Child(object, "Hidden").SetActive(true);
  auto& late = scene.Box("Late", kCenter, {10, 10}, &object);
  engine::Object::DestroyImmediate(&Child(object, "Icon"));
  b.StartChildrenColorTween(glm::vec4(0.1f, 0.2f, 0.3f, 1.0f), true);
  EXPECT_EQ(Tint(object, "Hidden"), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_EQ(late.GetComponent<ui::Graphic>()->CanvasRendererColor(), glm::vec4(1.0f));
}

TEST_F(ButtonLooksTest, ThePunchScalesTheTargetInRealTime) {
  auto& b = MakeButton<GButtonColorElastic>();
  // The target graphic sits on a child: that child scales, not the button.
  auto& face = Child(b.GetSceneObject(), "Icon");
  b.SetTargetGraphic(face.GetComponent<ui::Graphic>());
  EXPECT_EQ(b.tweenTarget(), &face.GetTransform());
  // The game may be paused; the feedback still plays.
  scene.h.Engine().GetTime().SetTimeScale(0.0f);
  scene.Touch(engine::TouchPhase::Began, kCenter);
  EXPECT_TRUE(b.IsTweening());
  scene.h.Step(7);
  EXPECT_NEAR(face.GetTransform().LocalScale().x, 0.9f, 1e-5f);
  EXPECT_FALSE(b.IsTweening());
  EXPECT_EQ(b.GetTransform().LocalScale(), glm::vec3(1.0f));
  scene.Touch(engine::TouchPhase::Ended, kCenter);
  scene.h.Step(7);
  EXPECT_NEAR(face.GetTransform().LocalScale().x, 1.0f, 1e-5f);

  // Disabled in the middle of a press: back to the up scale at once, nothing left running.
  scene.Touch(engine::TouchPhase::Began, kCenter);
  scene.h.Step(2);
  EXPECT_LT(face.GetTransform().LocalScale().x, 1.0f);
  b.SetEnabled(false);
  EXPECT_FALSE(b.IsTweening());
  EXPECT_EQ(face.GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(ButtonLooksTest, ThePunchIsOffWithANegativeTimeOrScalingOff) {
  for (const bool negativeTime : {true, false}) {
    auto& b = MakeButton<GButtonColorElastic>();
    if (negativeTime) {
      b._Time = -1.0f;
    } else {
      b._EnableScale = false;
    }
    scene.Touch(engine::TouchPhase::Began, kCenter);
    scene.h.Step(10);
    EXPECT_FALSE(b.IsTweening());
    EXPECT_EQ(b.GetTransform().LocalScale(), glm::vec3(1.0f)) << negativeTime;
    EXPECT_EQ(Tint(b.GetSceneObject(), "Icon"), glm::vec4(0.5f, 0.25f, 0.75f, 1.0f)) << "the tint still plays";
    scene.Touch(engine::TouchPhase::Ended, kCenter);
    engine::Object::DestroyImmediate(&b.GetSceneObject());
  }
  // Selected from code (as scripts enable a button), it grows to the select scale in 0.1 s; a
  // press then deselects it and ends in the down scale, the down step coming after the deselect.
  auto& s = MakeButton<GButtonColorElastic>();
  s.TransToSelectedWithoutCall();
  scene.h.Step(2);
  EXPECT_NEAR(s.GetTransform().LocalScale().x, 1.05f, 1e-5f);
  s._Selectable = true;
  scene.Touch(engine::TouchPhase::Began, kCenter);
  scene.h.Step(7);
  EXPECT_FALSE(s.Selected());
  EXPECT_NEAR(s.GetTransform().LocalScale().x, 0.9f, 1e-5f);
}

// Buttons and scrollers are switched off and destroyed with every panel; with nothing running
// that is no fault of anyone's, so the log stays quiet. A punch cut short by the disable is still
// killed.
TEST_F(ButtonLooksTest, SwitchingOffWithNoTweenRunningLogsNothing) {
  std::vector<std::string> warnings;
  const engine::Log::Subscription listen([&](const std::string& text, const std::string&, engine::LogType type) {
    if (type == engine::LogType::Warning) warnings.push_back(text);
  });
  auto& idle = MakeButton<GButtonColorElastic>();
  auto& pressed = MakeButton<GButtonColorElastic>();
  auto& mover = scene.h.CreateObject("Sweep", &scene.canvas->GetTransform()).AddComponent<client::UIImgMover>();
  scene.h.Step(1);
  idle.SetEnabled(false);
  idle.SetEnabled(true);
  mover.GetSceneObject().SetActive(false);
  scene.Touch(engine::TouchPhase::Began, kCenter);
  scene.h.Step(2);
  ASSERT_TRUE(pressed.IsTweening());
  pressed.SetEnabled(false);
  EXPECT_FALSE(pressed.IsTweening());
  for (engine::Component* gone : {static_cast<engine::Component*>(&idle), static_cast<engine::Component*>(&pressed),
                                  static_cast<engine::Component*>(&mover)})
    engine::Object::DestroyImmediate(&gone->GetSceneObject());
  scene.h.Step(1);
  EXPECT_EQ(warnings, std::vector<std::string>{});
}

TEST_F(ButtonLooksTest, APolygonButtonTakesItsThresholdFromAlpha) {
  for (const float alpha : {0.5f, -1.0f}) {
    auto& object = scene.h.CreateObject("P", &scene.canvas->GetTransform());
    object.SetActive(false);
    auto& image = object.AddComponent<ui::Image>();
    auto& button = object.AddComponent<client::GPolygonButton>();
    button.Alpha = alpha;
    object.SetActive(true);
    EXPECT_EQ(button.Image(), &image);
    EXPECT_EQ(image.AlphaHitTestMinimumThreshold(), alpha < 0 ? 0.0f : alpha);
  }
}

TEST_F(ButtonLooksTest, APolygonHitAreaTakesOnlyHitsInsideItsPolygon) {
  auto& object = scene.h.CreateObject("Poly", &scene.canvas->GetTransform());
  auto& rect = ui::EnsureRectTransform(object);
  rect.SetSizeDelta({200, 200});
  rect.SetPosition({640, 360, 0});
  object.AddComponent<client::GRayCastPoly>();
  std::vector<std::string> clicks;
  auto& button = object.AddComponent<client::GButton>();
  button.OnClick = [&clicks](engine::SceneObject* o) { clicks.push_back(o->Name()); };
  scene.h.Step();
  // No polygon yet: the whole rectangle.
  scene.Tap({720, 440});
  EXPECT_EQ(clicks.size(), 1u);
  // A polygon added later is not seen: the lookup is cached on first use.
  engine::Object::DestroyImmediate(&object);
  auto& shaped = scene.h.CreateObject("Shaped", &scene.canvas->GetTransform());
  auto& shapedRect = ui::EnsureRectTransform(shaped);
  shapedRect.SetSizeDelta({200, 200});
  shapedRect.SetPosition({640, 360, 0});
  // A right triangle over the lower-left half of the rectangle.
  shaped.AddComponent<engine::PolygonCollider2D>().SetPoints({{-100, -100}, {100, -100}, {-100, 100}});
  shaped.AddComponent<client::GRayCastPoly>();
  auto& shapedButton = shaped.AddComponent<client::GButton>();
  shapedButton.OnClick = [&clicks](engine::SceneObject* o) { clicks.push_back(o->Name()); };
  clicks.clear();
  scene.Tap({720, 440});  // upper right: in the rectangle, outside the triangle
  scene.Tap({580, 300});  // lower left
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], "Shaped");
}

TEST(PolygonCollider2DTest, EvenOddInsideTheObjectsPlane) {
  engine::Engine e;
  auto& object = e.CreateObject("P");
  auto& poly = object.AddComponent<engine::PolygonCollider2D>();
  EXPECT_FALSE(poly.OverlapPoint({0, 0, 0})) << "no points hold nothing";
  // An L: the notch at the upper right is outside.
  poly.SetPoints({{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}});
  poly.SetOffset({1, 0});
  object.GetTransform().SetLocalScale({2, 2, 1});
  object.GetTransform().SetPosition({10, 0, 5});
  struct Case { glm::vec3 world; bool inside; };
  // World = position + scale * (local + offset); z is along the object's normal and ignored.
  for (const Case c : {Case{{13, 1, 5}, true}, Case{{17, 3, 0}, true}, Case{{17, 5, 5}, false}, Case{{13, 7, 5}, true},
                       Case{{11, 1, 5}, false}, Case{{21, 1, 5}, false}}) {
    EXPECT_EQ(poly.OverlapPoint(c.world), c.inside) << c.world.x << "," << c.world.y;
  }
}

TEST_F(ButtonLooksTest, TheTwoStateLookFollowsItsToggle) {
  auto& object = scene.Box("T", kCenter, {100, 100});
  auto& toggle = object.AddComponent<ui::Toggle>();
  toggle.SetIsOnWithoutNotify(true);
  auto& express = object.AddComponent<client::GNewBtnExpress>();
  auto& mark = scene.Box("Mark", kCenter, {10, 10}, &object);
  auto& gone = scene.Box("Gone", kCenter, {10, 10}, &object);
  const glm::vec4 on{0, 1, 0, 1}, off{1, 0, 0, 1};
  express.ChangeColors = {{mark.GetComponent<ui::Graphic>(), on, off}, {gone.GetComponent<ui::Graphic>(), on, off}};
  std::vector<std::string> events;
  express.CallEvent.AddListener([&events] { events.push_back("on"); });
  express.CallEventNot.AddListener([&events] { events.push_back("off"); });
  express.RegisterToToggle(nullptr);
  EXPECT_EQ(express.btnType, client::GNewBtnExpress::Type::None);
  engine::Object::DestroyImmediate(&gone);

  // Registering applies the state at once; registering again does not double the events.
  express.RegisterToToggle(&toggle);
  express.RegisterToToggle(&toggle);
  EXPECT_EQ(mark.GetComponent<ui::Graphic>()->Color(), on);
  events.clear();
  toggle.SetIsOn(false);
  EXPECT_EQ(mark.GetComponent<ui::Graphic>()->Color(), off);
  EXPECT_EQ(events, std::vector<std::string>{"off"});

  // Changed silently while disabled: enabling shows the toggle's state again.
  express.SetEnabled(false);
  toggle.SetIsOnWithoutNotify(true);
  express.SetEnabled(true);
  EXPECT_EQ(mark.GetComponent<ui::Graphic>()->Color(), on);
  // Scripts switch it directly.
  express.OnValueChanged(false);
  EXPECT_EQ(mark.GetComponent<ui::Graphic>()->Color(), off);
}

TEST_F(ButtonLooksTest, TheScrollerLoopsTheTextureRectangle) {
  auto& object = scene.h.CreateObject("Sweep", &scene.canvas->GetTransform());
  object.SetActive(false);
  auto& image = object.AddComponent<ui::RawImage>();
  auto& mover = object.AddComponent<client::UIImgMover>();
  object.SetActive(true);
  EXPECT_TRUE(mover.IsMoving());
  EXPECT_EQ(image.UvRect().x, 1.0f);
  // The tween engine's default ease (out-quad): three quarters of the way at half time.
  scene.h.StepSeconds(1.0f);
  EXPECT_NEAR(image.UvRect().x, -0.5f, 1e-3f);
  scene.h.StepSeconds(1.05f);
  EXPECT_NEAR(image.UvRect().x, 1.0f - 2.0f * (1.0f - 0.975f * 0.975f), 1e-3f) << "restarts from the start after 2 s";
  EXPECT_EQ(image.UvRect().width, 1.0f);

  mover.StartUp(engine::tween::LoopType::Yoyo, {0, 0, 1, 1}, {0, 2, 1, 1}, 1.0f);
  EXPECT_EQ(image.UvRect().y, 0.0f);
  scene.h.StepSeconds(1.5f);
  EXPECT_NEAR(image.UvRect().y, 1.5f, 1e-3f) << "on the way back";

  object.SetActive(false);
  EXPECT_FALSE(mover.IsMoving());
  const float left = image.UvRect().y;
  scene.h.StepSeconds(0.5f);
  EXPECT_EQ(image.UvRect().y, left);

  // Nothing to scroll: nothing runs.
  auto& bare = scene.h.CreateObject("Bare", &scene.canvas->GetTransform());
  EXPECT_FALSE(bare.AddComponent<client::UIImgMover>().IsMoving());
}

}  // namespace
