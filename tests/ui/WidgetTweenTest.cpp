// Widget tweens on their own unscaled clock: the automatic timeline with game time frozen, the
// mirrored play, single-axis moves and scales, sampling, and a replay of a finished automatic
// tween that is still enabled.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/UiFixture.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/FieldList.h"
#include "engine/SmallList.h"
#include "engine/ui/Canvas.h"
#include "ui/UiFrameworkTypes.h"
#include "ui/widgets/GTweenUI.h"

namespace {

using client::GTweenUIBase;
namespace ui = engine::ui;

// Reads and writes authored fields as templates do; these fields refer to nothing.
struct NoReferences final : engine::FieldReader, engine::FieldWriter {
  engine::SceneObject* ResolveObject(const nlohmann::json&, bool& ok) override { return ok = false, nullptr; }
  engine::Component* ResolveComponent(const nlohmann::json&, engine::ComponentTypeId, bool& ok) override {
    return ok = false, nullptr;
  }
  nlohmann::json ReferToObject(const engine::SceneObject*) override { return nullptr; }
  nlohmann::json ReferToComponent(const engine::Component*) override { return nullptr; }
};

const engine::FieldInfo& FieldOf(const engine::Component& c, const char* name) {
  auto& registry = engine::ComponentTypeRegistry::Instance();
  const engine::FieldInfo* field = registry.FindField(registry.IdOfInstance(c), name);
  if (field == nullptr) throw std::runtime_error(name);
  return *field;
}

nlohmann::json Entry(bool enabled, float start, float end) {
  return {{"IsEnabled", enabled}, {"TweenType", 0}, {"StartValue", start}, {"EndValue", end}};
}

class WidgetTweenTest : public ::testing::Test {
 protected:
  void SetUp() override { client::RegisterUiFrameworkTypes(); }
  // A component set up on an inactive object, then woken.
  template <class T>
  T& Make(const char* name, void (*setUp)(T&)) {
    auto& object = scene.h.CreateObject(name, &scene.canvas->GetTransform());
    ui::EnsureRectTransform(object);
    object.SetActive(false);
    if constexpr (std::is_same_v<T, client::GTweenUIAlpha>) object.AddComponent<ui::CanvasGroup>();
    T& tween = object.AddComponent<T>();
    setUp(tween);
    object.SetActive(true);
    return tween;
  }
  uitest::UiScene scene{0.05f};
};

TEST_F(WidgetTweenTest, AutomaticAlphaRunsOnUnscaledTimeAndStaysEnabled) {
  scene.h.Engine().GetTime().SetTimeScale(0.0f);
  int starts = 0, finishes = 0;
  auto& fade = Make<client::GTweenUIAlpha>("Fade", [](client::GTweenUIAlpha& t) {
    t.TweenList[0] = {true, GTweenUIBase::TweenKind::Simple, engine::tween::AnimationCurve::Linear01(), 0.0f, 1.0f};
    t.Duration = 2.0f;
    t.Delay = 1.0f;
    t.AutoPlay = true;
  });
  fade.OnTweenStart.push_back([&](GTweenUIBase&) { ++starts; });
  fade.OnTweenFinish.push_back([&](GTweenUIBase&) { ++finishes; });
  auto* group = fade.GetSceneObject().GetComponent<ui::CanvasGroup>();
  EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
  scene.h.Step(19);  // 0.95 s: still in the delay
  EXPECT_EQ(starts, 0);
  scene.h.Step(2);
  EXPECT_EQ(starts, 1);
  scene.h.Step(19);  // 2.0 s
  EXPECT_NEAR(group->Alpha(), 0.5f, 0.01f);
  scene.h.Step(21);  // past 3.0 s
  EXPECT_EQ(finishes, 1);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
  EXPECT_TRUE(fade.Enabled());
  scene.h.Step(10);
  EXPECT_EQ(finishes, 1);

  // Still enabled, so the replay starts at once, mirrored: from 1 down to 0.
  fade.PlayTweenOnce(false);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
  EXPECT_TRUE(fade.InverseCurve());
  scene.h.Step(40);  // 2.0 s: the delay and half the run
  EXPECT_NEAR(group->Alpha(), 0.5f, 0.01f);
  scene.h.Step(21);
  EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
  EXPECT_EQ(finishes, 2);
  EXPECT_FALSE(fade.InverseCurve());
}

TEST_F(WidgetTweenTest, SingleAxisEntriesLeaveTheOtherAxisAlone) {
  auto& pos = Make<client::GTweenUIPos>("Pos", [](client::GTweenUIPos& t) {
    t.TweenList[1] = {true, GTweenUIBase::TweenKind::Simple, engine::tween::AnimationCurve::Linear01(), 0.0f, 40.0f};
  });
  auto& scale = Make<client::GTweenUIScale>("Scale", [](client::GTweenUIScale& t) {
    t.TweenList[1] = {true, GTweenUIBase::TweenKind::Simple, engine::tween::AnimationCurve::Linear01(), 1.0f, 3.0f};
  });
  // Not automatic: enabling alone plays nothing and turns the component off again.
  EXPECT_FALSE(pos.Enabled());
  pos.RectTrans().SetAnchoredPosition({10, 5});
  scale.GetTransform().SetLocalScale({2, 1, 1});
  pos.PlayTween(0.0f, 0.0f, false);
  scale.PlayTween(0.0f, 0.0f, false);
  EXPECT_TRUE(pos.Enabled());
  scene.h.Step(10);
  EXPECT_FLOAT_EQ(pos.RectTrans().AnchoredPosition().x, 10.0f);
  EXPECT_NEAR(pos.RectTrans().AnchoredPosition().y, 25.0f, 0.01f);
  EXPECT_FLOAT_EQ(scale.GetTransform().LocalScale().x, 2.0f);
  EXPECT_NEAR(scale.GetTransform().LocalScale().y, 2.0f, 0.01f);

  // Sampling does nothing during a play, and shows the state asked for once it ended.
  scale.TakeSample(0.0f);
  EXPECT_NEAR(scale.GetTransform().LocalScale().y, 2.0f, 0.01f);
  scale.StopTween();
  EXPECT_FLOAT_EQ(scale.GetTransform().LocalScale().y, 3.0f);
  scene.h.Step();
  EXPECT_FALSE(scale.Enabled());
  scale.TakeSample(0.5f);
  EXPECT_FLOAT_EQ(scale.GetTransform().LocalScale().y, 2.0f);
}

TEST_F(WidgetTweenTest, DisablingWithStopWhenDisabledFinishesTheTween) {
  int finishes = 0;
  auto& rot = Make<client::GTweenUIRot>("Rot", [](client::GTweenUIRot& t) {
    t.TweenList[2] = {true, GTweenUIBase::TweenKind::Simple, engine::tween::AnimationCurve::Linear01(), 0.0f, 90.0f};
    t.StopWhenDisabled = true;
  });
  rot.OnTweenFinish.push_back([&](GTweenUIBase&) { ++finishes; });
  rot.PlayTween(0.5f, 2.0f, false);
  scene.h.Step(5);
  rot.GetSceneObject().SetActive(false);
  EXPECT_EQ(finishes, 1);
  EXPECT_NEAR(rot.GetTransform().LocalEulerAngles().z, 90.0f, 0.01f);
}

// An entry may follow a curve in place of the straight line, alone or beside a straight entry of
// the same tween, and mirrored on an inverse play; each frame must show the curve's value there.
TEST_F(WidgetTweenTest, CurvedEntriesFollowTheirCurveBesideStraightOnes) {
  // Slow at both ends: at a tenth of the way it is well short of a tenth.
  const engine::tween::AnimationCurve ease({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  ASSERT_LT(ease.Evaluate(0.1f), 0.05f);
  auto& fade = Make<client::GTweenUIAlpha>("Fade", [](client::GTweenUIAlpha& t) {
    t.TweenList[0] = {true, GTweenUIBase::TweenKind::Curv, {}, 0.0f, 1.0f};
    t.Duration = 10.0f;
  });
  fade.TweenList[0].AnimCurv = ease;
  auto& slide = Make<client::GTweenUIPos>("Slide", [](client::GTweenUIPos& t) {
    t.TweenList[0] = {true, GTweenUIBase::TweenKind::Simple, engine::tween::AnimationCurve::Linear01(), 0.0f, 100.0f};
    t.TweenList[1] = {true, GTweenUIBase::TweenKind::Curv, {}, 0.0f, 100.0f};
    t.Duration = 10.0f;
  });
  slide.TweenList[1].AnimCurv = ease;
  auto* group = fade.GetSceneObject().GetComponent<ui::CanvasGroup>();
  fade.PlayTween(0.0f, 0.0f, false);
  slide.PlayTween(0.0f, 0.0f, false);
  const glm::vec2 base = slide.BasePos;
  for (int second = 1; second <= 3; ++second) {
    scene.h.Step(20);
    const float t = fade.NormalizedTime();
    EXPECT_FLOAT_EQ(group->Alpha(), ease.Evaluate(t)) << second << " s";
    const glm::vec2 at = slide.RectTrans().AnchoredPosition();
    EXPECT_FLOAT_EQ(at.x, base.x + 100.0f * slide.NormalizedTime()) << second << " s";
    EXPECT_FLOAT_EQ(at.y, base.y + 100.0f * ease.Evaluate(slide.NormalizedTime())) << second << " s";
  }
  fade.StopTween();
  fade.PlayTween(0.0f, 0.0f, true);
  scene.h.Step(20);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f - ease.Evaluate(fade.NormalizedTime()));
}

// A duration of zero or less, authored or asked for, ends the tween in the frame its delay ends,
// at its end value and with one finish; what it wrote before then was its start.
TEST_F(WidgetTweenTest, ATweenWithNoDurationEndsWhenItsDelayDoes) {
  for (const float duration : {0.0f, -1.0f}) {
    int finishes = 0;
    auto& fade = Make<client::GTweenUIAlpha>("Fade", [](client::GTweenUIAlpha& t) {
      t.TweenList[0] = {true, GTweenUIBase::TweenKind::Simple, engine::tween::AnimationCurve::Linear01(), 0.2f, 0.8f};
      t.Delay = 0.5f;
    });
    fade.Duration = duration;
    fade.OnTweenFinish.push_back([&](GTweenUIBase&) { ++finishes; });
    auto* group = fade.GetSceneObject().GetComponent<ui::CanvasGroup>();
    fade.PlayTween(0.0f, 0.0f, false);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.2f) << duration;
    scene.h.Step(9);  // 0.45 s
    EXPECT_FLOAT_EQ(group->Alpha(), 0.2f) << duration;
    EXPECT_EQ(finishes, 0) << duration;
    scene.h.Step(2);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.8f) << duration;
    EXPECT_EQ(finishes, 1) << duration;
    EXPECT_EQ(fade.CurrentPhase(), GTweenUIBase::Phase::End) << duration;
    scene.h.Step(5);
    EXPECT_EQ(finishes, 1) << duration;
    EXPECT_FLOAT_EQ(group->Alpha(), 0.8f) << duration;
  }
}

// A running tween keeps what it writes to between frames; a new target, a destroyed one and a
// replaced rectangle must each be seen by the next frame.
TEST_F(WidgetTweenTest, ARunningTweenFollowsItsTargetAndRectangle) {
  auto& fade = Make<client::GTweenUIAlpha>("Fade", [](client::GTweenUIAlpha& t) {
    t.TweenList[0] = {true, GTweenUIBase::TweenKind::Simple, engine::tween::AnimationCurve::Linear01(), 0.0f, 1.0f};
    t.Duration = 10.0f;
  });
  auto* own = fade.GetSceneObject().GetComponent<ui::CanvasGroup>();
  auto& other = scene.h.CreateObject("Other", &scene.canvas->GetTransform()).AddComponent<ui::CanvasGroup>();
  other.SetAlpha(0.9f);
  fade.PlayTween(0.0f, 0.0f, false);
  scene.h.Step(20);  // 1 s
  EXPECT_NEAR(own->Alpha(), 0.1f, 0.01f);

  fade._target = &other;
  scene.h.Step(20);
  EXPECT_NEAR(other.Alpha(), 0.2f, 0.01f);
  EXPECT_NEAR(own->Alpha(), 0.1f, 0.01f) << "the old target is left as it was";

  // Destroyed: within the frame its memory is still there, and nothing may be written to it.
  engine::Object::DestroyImmediate(&other);
  const float last = other.Alpha();
  fade.ProcessTween(1.0f);
  EXPECT_EQ(other.Alpha(), last);
  EXPECT_NEAR(own->Alpha(), 0.1f, 0.01f);
  scene.h.Step(2);  // its memory goes; the tween runs on without a target

  auto& slide = Make<client::GTweenUIPos>("Slide", [](client::GTweenUIPos& t) {
    t.TweenList[0] = {true, GTweenUIBase::TweenKind::Simple, engine::tween::AnimationCurve::Linear01(), 0.0f, 100.0f};
    t.Duration = 10.0f;
  });
  slide.PlayTween(0.0f, 0.0f, false);
  scene.h.Step(20);
  EXPECT_NEAR(slide.RectTrans().AnchoredPosition().x, 10.0f, 0.1f);
  // A fresh rectangle in place of the one the tween has been moving.
  auto& fresh = static_cast<ui::RectTransform&>(slide.GetSceneObject().ReplaceTransform(std::make_unique<ui::RectTransform>()));
  scene.h.Step(20);
  EXPECT_EQ(&slide.RectTrans(), &fresh);
  EXPECT_NEAR(fresh.AnchoredPosition().x, 20.0f, 0.1f);
}

// A sliding tween keeps its rectangle's parent between frames: moving to another parent, a
// resized parent and a parent whose transform was replaced must each place the next frame's
// position from the parent as it is then.
TEST_F(WidgetTweenTest, ASlideFollowsItsRectanglesParent) {
  auto& first = scene.Box("First", {300, 300}, {100, 100});
  auto& second = scene.Box("Second", {600, 300}, {40, 60});
  auto& slide = Make<client::GTweenUIPos>("Slide", [](client::GTweenUIPos& t) {
    t.TweenList[0] = {true, GTweenUIBase::TweenKind::Simple, engine::tween::AnimationCurve::Linear01(), 0.0f, 100.0f};
    t.Duration = 10.0f;
  });
  ui::RectTransform& rect = slide.RectTrans();
  rect.SetParent(&first.GetTransform(), false);
  // Hung from the parent's bottom-left corner, so the parent's size shows in the local position.
  rect.SetAnchorMin({0.0f, 0.0f});
  rect.SetAnchorMax({0.0f, 0.0f});
  slide.PlayTween(0.0f, 0.0f, false);
  const glm::vec2 base = slide.BasePos;
  const auto expectPlaced = [&](const ui::RectTransform& parent, float offset, const char* step) {
    const glm::vec2 corner = parent.GetRect().Min();
    EXPECT_NEAR(rect.LocalPosition().x, corner.x + base.x + offset, 0.2f) << step;
    EXPECT_NEAR(rect.LocalPosition().y, corner.y + base.y, 0.2f) << step;
  };
  scene.h.Step(20);  // 1 s
  expectPlaced(static_cast<ui::RectTransform&>(first.GetTransform()), 10.0f, "under the first parent");

  rect.SetParent(&second.GetTransform(), false);
  scene.h.Step(20);
  expectPlaced(static_cast<ui::RectTransform&>(second.GetTransform()), 20.0f, "moved to the second parent");

  static_cast<ui::RectTransform&>(second.GetTransform()).SetSizeDelta({80.0f, 20.0f});
  scene.h.Step(20);
  expectPlaced(static_cast<ui::RectTransform&>(second.GetTransform()), 30.0f, "the parent resized");

  auto& fresh = static_cast<ui::RectTransform&>(second.ReplaceTransform(std::make_unique<ui::RectTransform>()));
  fresh.SetSizeDelta({10.0f, 16.0f});
  scene.h.Step(20);
  ASSERT_EQ(rect.Parent(), &fresh);
  expectPlaced(fresh, 40.0f, "the parent's transform replaced");
}

// The list keeps a short run of elements inside and moves them to the heap past its room: each
// change of length across that line must keep the elements that stay, in order, and leave the
// ones that come new as new.
TEST(SmallList, KeepsItsElementsAcrossTheInlineRoom) {
  struct Step {
    std::size_t length;
    std::vector<int> expected;  // after the resize, with the elements numbered before it
  };
  const Step steps[] = {{2, {0, 0}}, {5, {1, 2, 0, 0, 0}}, {4, {1, 2, 3, 4}}, {1, {1}}, {3, {1, 0, 0}}, {0, {}}, {4, {0, 0, 0, 0}}};
  engine::SmallList<int, 3> list;
  for (const Step& step : steps) {
    // Number the elements the list holds before the step, so each step shows what it kept.
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = static_cast<int>(i) + 1;
    list.resize(step.length);
    EXPECT_EQ(list.Spilled(), step.length > 3) << step.length;
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), step.expected) << "to " << step.length;
  }
  const std::vector<int> four{7, 8, 9, 10};
  list.assign(four.begin(), four.end());
  list.push_back(11);
  EXPECT_EQ(list.ToVector(), (std::vector<int>{7, 8, 9, 10, 11}));
  // Taking elements out keeps the order of the rest, back inside and within.
  list.erase(1);
  list.erase(3);
  EXPECT_EQ(list.ToVector(), (std::vector<int>{7, 9, 10}));
  EXPECT_FALSE(list.Spilled());
  list.erase(0);
  EXPECT_EQ(list.ToVector(), (std::vector<int>{9, 10}));
  const engine::SmallList<int, 3> copy = list;
  list[0] = 1;
  EXPECT_EQ(copy[0], 9);
}

// Authored entries load and store as the list of records they are in a template, however many
// there are, and a running slide reads the entries as loaded, inside the component or not.
TEST_F(WidgetTweenTest, AuthoredEntriesLoadAndStoreAsAListAndDriveTheSlide) {
  NoReferences refs;
  auto& slide = Make<client::GTweenUIPos>("Slide", [](client::GTweenUIPos& t) { t.Duration = 10.0f; });
  const engine::FieldInfo& field = FieldOf(slide, "TweenList");
  EXPECT_EQ(field.kind, engine::FieldKind::RecordList);
  ASSERT_EQ(slide.TweenList.size(), 2u);

  struct Case {
    const char* what;
    nlohmann::json entries;
    glm::vec2 offsetAtHalf;  // of the anchored position from its base, halfway through
  };
  const Case cases[] = {
      {"five entries, past the room inside", nlohmann::json::array({Entry(true, 0, 40), Entry(true, 10, 30), Entry(true, 5, 5),
                                                                      Entry(false, 1, 2), Entry(true, 9, 9)}),
       {20.0f, 20.0f}},
      {"two entries, back inside", nlohmann::json::array({Entry(false, 0, 40), Entry(true, -10, 30)}), {0.0f, 10.0f}},
      {"one entry", nlohmann::json::array({Entry(true, 100, 0)}), {50.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(field.read(slide, c.entries, refs)) << c.what;
    ASSERT_EQ(slide.TweenList.size(), c.entries.size()) << c.what;
    const nlohmann::json written = field.write(slide, refs);
    ASSERT_TRUE(written.is_array()) << c.what;
    ASSERT_EQ(written.size(), c.entries.size()) << c.what;
    for (std::size_t i = 0; i < written.size(); ++i) {
      for (const char* key : {"IsEnabled", "StartValue", "EndValue"}) {
        EXPECT_EQ(written[i][key], c.entries[i][key]) << c.what << ", entry " << i << " " << key;
      }
    }
    slide.StopTween();
    slide.PlayTween(0.0f, 0.0f, false);
    scene.h.Step(100);  // 5 s of 10
    const glm::vec2 moved = slide.RectTrans().AnchoredPosition() - slide.BasePos;
    EXPECT_NEAR(moved.x, c.offsetAtHalf.x, 0.3f) << c.what;
    EXPECT_NEAR(moved.y, c.offsetAtHalf.y, 0.3f) << c.what;
  }

  // A value of the wrong shape is refused and the entries stay as they were.
  EXPECT_FALSE(field.read(slide, nlohmann::json::array({Entry(true, 0, 1), 3}), refs));
  ASSERT_EQ(slide.TweenList.size(), 1u);
  EXPECT_EQ(slide.TweenList[0].StartValue, 100.0f);
}

}  // namespace
