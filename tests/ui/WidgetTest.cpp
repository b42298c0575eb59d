// The widget bases, the item pool and the client button's event rules, on a pointer-driven scene.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/UiFixture.h"
#include "ui/GButton.h"
#include "ui/GListItem.h"
#include "ui/GRayCastRect.h"
#include "ui/GSlideButton.h"
#include "ui/GNewPrivatePool.h"
#include "ui/GNewUIBase.h"
#include "ui/UiFrameworkTypes.h"

namespace {

using client::GButton;
namespace ui = engine::ui;

// A bare component to keep in the pool. The engine creates and owns each one through its scene
// object, so the pool holds pointers to things that can be destroyed while it keeps them.
struct Item : engine::Component {
  bool TicksEachFrame() const override { return false; }
};

TEST(GNewPrivatePoolTest, SizesAndOrder) {
  engine::Engine e;
  // A setSize of -1 means SetSize is not called, so the row checks the constructor alone; prefill
  // is how many items are kept before the resize.
  struct Case { int constructed; int setSize; int prefill; int expectedMax; };
  // A negative size falls back to 32, while zero is taken as it is. An empty pool of 32 shrinks to
  // 10, but with five items kept a shrink to 3 is refused and the limit stays 32. Growing from 4
  // to 8 with two kept goes through.
  for (const Case c : {Case{-5, -1, 0, 32}, Case{0, -1, 0, 0}, Case{32, 10, 0, 10}, Case{32, 3, 5, 32}, Case{4, 8, 2, 8}}) {
    client::GNewPrivatePool<Item> pool(c.constructed);
    std::vector<Item*> items;
    for (int i = 0; i < c.prefill; ++i) {
      items.push_back(&e.CreateObject("i").AddComponent<Item>());
      ASSERT_TRUE(pool.PutIn(items.back()));
    }
    if (c.setSize >= 0) pool.SetSize(c.setSize);
    EXPECT_EQ(pool.MaxSize(), c.expectedMax) << c.constructed << " " << c.setSize;
  }
  client::GNewPrivatePool<Item> pool(2);
  Item& a = e.CreateObject("a").AddComponent<Item>();
  Item& b = e.CreateObject("b").AddComponent<Item>();
  EXPECT_FALSE(pool.PutIn(nullptr));
  EXPECT_TRUE(pool.PutIn(&a));
  EXPECT_TRUE(pool.PutIn(&b));
  // By now the pool is full at two and also holds this very item. The refusal must leave the
  // contents alone: the takes below still give b, then a, then null, last in and first out.
  EXPECT_FALSE(pool.PutIn(&a));
  EXPECT_EQ(pool.TakeOut(), &b);
  EXPECT_EQ(pool.TakeOut(), &a);
  EXPECT_EQ(pool.TakeOut(), nullptr);
  // An item destroyed while kept is never handed out.
  pool.PutIn(&a);
  engine::Object::DestroyImmediate(&a.GetSceneObject());
  EXPECT_EQ(pool.TakeOut(), nullptr);
}

// Counts how often the init hook runs. The nested SafeInit call would recurse without end if the
// base set its flag after the hook instead of before it.
struct CountingInit : client::GNewUIBase {
  int inits = 0;
  void OnSafeInit() override {
    ++inits;
    SafeInit();  // re-entry does nothing: the flag is already set
  }
};

TEST(GNewUIBaseTest, InitialisesOnceWhicheverComesFirst) {
  uitest::UiScene scene;
  auto& object = scene.h.CreateObject("W");
  // On an inactive object, adding the component does not initialise it, so SafeInit can be called
  // by hand first. Activation afterwards must find the work done and leave the count at 1.
  object.SetActive(false);
  auto& early = object.AddComponent<CountingInit>();
  EXPECT_FALSE(early.IsInited());
  early.SafeInit();
  object.SetActive(true);
  EXPECT_EQ(early.inits, 1);
  // The opposite order: the object is active, so initialisation has already happened when
  // AddComponent returns and the explicit call adds nothing.
  auto& woken = scene.h.CreateObject("V").AddComponent<CountingInit>();
  EXPECT_TRUE(woken.IsInited());
  woken.SafeInit();
  EXPECT_EQ(woken.inits, 1);
}

// Each button made here reports its callbacks as "name.event" into one shared list, so a test can
// compare both which events came and in what order.
class GButtonTest : public ::testing::Test {
 protected:
  void SetUp() override { client::RegisterUiFrameworkTypes(); }
  GButton& Make(const char* name, glm::vec2 at) {
    GButton& b = scene.Box(name, at, {100, 100}).AddComponent<GButton>();
    const auto note = [this](const char* what) {
      return [this, what](engine::SceneObject* o) { events.push_back(o->Name() + "." + what); };
    };
    b.OnClick = note("click");
    b.OnSelected = note("select");
    b.PointerDownHandler = note("down");
    b.PointerUpHandler = note("up");
    b.OnPointerEnterHandler = note("enter");
    b.OnPointerExitHandler = note("exit");
    b.OnPointerLongPressHandler = note("long");
    return b;
  }
  // Joins the recorded events with spaces and empties the list, so each expectation sees just what
  // happened since the previous call.
  std::string Events() {
    std::string all;
    for (const std::string& e : events) all += (all.empty() ? "" : " ") + e;
    events.clear();
    return all;
  }
  // A quarter second per frame is exact in binary floating point, so four frames add up to 1.0 s
  // with no rounding. The long-press tests rely on that to stand right on the limit.
  uitest::UiScene scene{0.25f};
  std::vector<std::string> events;
};

TEST_F(GButtonTest, EventRulesByKind) {
  // twoTaps is the whole event text expected from two taps on the same spot, not from one.
  struct Case { const char* what; bool selectable; bool always; bool profession; bool interactable; const char* twoTaps; };
  const Case cases[] = {
      {"normal", false, false, false, true, "B.enter B.down B.up B.click B.exit B.enter B.down B.up B.click B.exit"},
      {"select", true, false, false, true, "B.select B.down B.down"},
      {"select always", true, true, false, true, "B.select B.down B.select B.down"},
      {"profession", false, false, true, true, "B.enter B.down B.up B.click B.exit B.enter B.down B.up B.click B.exit"},
      {"blocked", false, false, true, false, ""},
  };
  // The rows show that a selectable button reports select and down, but no enter, up, click or
  // exit. Its second tap gives down alone, since it is already selected, unless _AlwaysCallSelect
  // asks for select again. A button that is not interactable reports nothing.
  for (const Case& c : cases) {
    GButton& b = Make("B", {640, 360});
    b._Selectable = c.selectable;
    b._AlwaysCallSelect = c.always;
    b._IsProfessionModel = c.profession;
    b.SetInteractable(c.interactable);
    scene.h.Step();
    scene.Tap({640, 360});
    scene.Tap({640, 360});
    EXPECT_EQ(Events(), c.twoTaps) << c.what;
    // The next row puts another button named B at the same place, so this one has to go first or
    // it could take that row's taps.
    engine::Object::DestroyImmediate(&b.GetSceneObject());
  }
}

TEST_F(GButtonTest, LongPressFiresOncePastOneSecondAndEatsTheClick) {
  GButton& b = Make("B", {640, 360});
  b._IsProfessionModel = true;
  scene.Touch(engine::TouchPhase::Began, {640, 360});
  EXPECT_EQ(Events(), "B.enter B.down");
  // Frames of 0.25 s: after the fourth the press has lasted exactly 1.0 s.
  for (int i = 0; i < 3; ++i) scene.Touch(engine::TouchPhase::Stationary, {640, 360});
  EXPECT_EQ(Events(), "");
  // At exactly 1.0 s the press is still being timed: the limit has to be passed, not just reached.
  EXPECT_TRUE(b.IsTimingPress());
  scene.Touch(engine::TouchPhase::Stationary, {640, 360});
  EXPECT_EQ(Events(), "B.long");
  EXPECT_FALSE(b.IsTimingPress());
  scene.Touch(engine::TouchPhase::Ended, {640, 360});
  // A short tap would give a click between up and exit; after a long press the release leaves it
  // out.
  EXPECT_EQ(Events(), "B.up B.exit");
}

TEST_F(GButtonTest, ASecondFingerLiftingLeavesTheFirstPressTimed) {
  GButton& b = Make("B", {640, 360});
  b._IsProfessionModel = true;
  scene.Touch(engine::TouchPhase::Began, {640, 360}, 1);
  // The event for the second finger is built by hand and given straight to the button. That
  // pointer never pressed it, so the press being timed for pointer 1 must survive.
  ui::PointerEventData other(scene.events);
  other.pointerId = 2;
  b.OnPointerUp(other);
  EXPECT_TRUE(b.IsTimingPress());
  for (int i = 0; i < 4; ++i) scene.Touch(engine::TouchPhase::Stationary, {640, 360}, 1);
  // The text is searched rather than compared whole, because the list also holds the events from
  // the start of the press.
  EXPECT_NE(Events().find("B.long"), std::string::npos);
  // Disabling mid-press drops the count.
  scene.Touch(engine::TouchPhase::Ended, {640, 360}, 1);
  scene.Touch(engine::TouchPhase::Began, {640, 360}, 1);
  // The same finger pressing again starts a new count, even though its previous press ended in a
  // long press.
  EXPECT_TRUE(b.IsTimingPress());
  b.SetEnabled(false);
  EXPECT_FALSE(b.IsTimingPress());
}

TEST_F(GButtonTest, TextAndSelectionWithoutEvents) {
  GButton& b = Make("B", {640, 360});
  // With no text child, reading gives an empty string and writing has no effect and does no harm.
  EXPECT_EQ(b.text(), "");
  b.set_text("ignored");
  auto& label = scene.h.CreateObject("Label", &b.GetTransform()).AddComponent<ui::Text>();
  GButton& c = Make("C", {100, 100});
  scene.h.CreateObject("Label", &c.GetTransform()).AddComponent<ui::Text>().SetText("Bag");
  EXPECT_EQ(c.text(), "Bag");
  c.set_text("Pack");
  EXPECT_EQ(c.text(), "Pack");
  (void)label;
  // These two switch the selected state without going through OnSelected, which is why the event
  // list is still empty afterwards.
  b.TransToSelectedWithoutCall();
  EXPECT_TRUE(b.Selected());
  b.TransToNormalWithoutCall();
  EXPECT_FALSE(b.Selected());
  EXPECT_EQ(Events(), "");
  EXPECT_FALSE(b.IsPointerOverThis());
  scene.Mouse({640, 360});
  EXPECT_TRUE(b.IsPointerOverThis());
  EXPECT_EQ(Events(), "B.enter");
}

}  // namespace

namespace {

TEST(GListItemTest, PositionNameSelectionAndLongPress) {
  client::RegisterUiFrameworkTypes();
  uitest::UiScene scene{0.25f};
  auto& object = scene.Box("Template", {640, 360}, {100, 100});
  auto& item = client::GListItem::Get(object);
  // Asking again for the same object returns the component it already has instead of adding a
  // second.
  EXPECT_EQ(&client::GListItem::Get(object), &item);
  std::vector<std::string> calls;
  item.OnItemInit() = [&calls](engine::SceneObject* o, int i) { calls.push_back("init " + o->Name() + " " + std::to_string(i)); };
  item.OnItemClick() = [&calls](engine::SceneObject*, int i) { calls.push_back("click " + std::to_string(i)); };
  item.OnItemLongPress() = [&calls](engine::SceneObject*, int i) { calls.push_back("long " + std::to_string(i)); };
  // With false the item takes its index and renames its object, but init is not called. With true,
  // init runs after the rename, as the name "item-7" in the recorded call shows.
  item.UpdateItem(12, false);
  EXPECT_EQ(object.Name(), "item-12");
  EXPECT_TRUE(calls.empty());
  item.UpdateItem(7, true);
  EXPECT_EQ(calls, std::vector<std::string>{"init item-7 7"});
  calls.clear();

  std::vector<bool> selected, inverse;
  item.OnItemSelected().AddListener([&selected](bool on) { selected.push_back(on); });
  item.OnItemSelectedInv().AddListener([&inverse](bool on) { inverse.push_back(on); });
  item.SetIsOn(true);
  // Setting the value it already has still notifies: both listeners are called twice, the inverse
  // one with the opposite value.
  item.SetIsOn(true);
  EXPECT_EQ(selected, (std::vector<bool>{true, true}));
  EXPECT_EQ(inverse, (std::vector<bool>{false, false}));

  scene.Tap({640, 360});
  EXPECT_EQ(calls, std::vector<std::string>{"click 7"});
  calls.clear();
  // Exactly 1.0 s held: nothing yet; the next frame: one long press, and the release clicks nothing.
  scene.Touch(engine::TouchPhase::Began, {640, 360});
  for (int i = 0; i < 3; ++i) scene.Touch(engine::TouchPhase::Stationary, {640, 360});
  EXPECT_TRUE(calls.empty());
  scene.Touch(engine::TouchPhase::Stationary, {640, 360});
  // One more held frame after the long press, to show that it does not fire again.
  scene.Touch(engine::TouchPhase::Stationary, {640, 360});
  scene.Touch(engine::TouchPhase::Ended, {640, 360});
  EXPECT_EQ(calls, std::vector<std::string>{"long 7"});

  // A button inside the item reports the item's index.
  auto& inner = scene.Box("Btn_Use", {100, 100}, {40, 40}, &object).AddComponent<GButton>();
  int innerClicks = 0;
  inner.OnClick = [&innerClicks](engine::SceneObject*) { ++innerClicks; };
  // The item hooks into the button's own OnClick and keeps the handler set above, so the single
  // call below must run both.
  item.SetOnItemClickButton([&calls](engine::SceneObject* b, int i) { calls.push_back(b->Name() + " " + std::to_string(i)); });
  inner.OnClick(&inner.GetSceneObject());
  EXPECT_EQ(innerClicks, 1);
  EXPECT_EQ(calls.back(), "Btn_Use 7");
}

TEST(GSlideButtonTest, ThresholdsBySignAndAxis) {
  client::RegisterUiFrameworkTypes();
  uitest::UiScene scene;
  auto& slide = scene.Box("Slide", {640, 360}, {1280, 720}).AddComponent<client::GSlideButton>();
  // A zero threshold switches that axis off, so the vertical drag of 600 in the third case counts
  // for nothing.
  slide.Thresehold = {0.2f, 0.0f};
  int slides = 0;
  slide.OnSlide = [&slides](engine::SceneObject*) { ++slides; };
  struct Case { glm::vec2 from, to; int expected; };
  // As shares of the 1280-wide box, the first drag is 320 / 1280 = 0.25, past 0.2. The second is
  // the same length to the left, -0.25, and fails on its sign. The last is 200 / 1280, about 0.16,
  // and falls short.
  for (const Case c : {Case{{100, 360}, {420, 360}, 1}, Case{{420, 360}, {100, 360}, 0}, Case{{640, 100}, {640, 700}, 0},
                       Case{{100, 360}, {300, 360}, 0}}) {
    slides = 0;
    scene.Touch(engine::TouchPhase::Began, c.from);
    // Stopping halfway splits the drag into two moves, so the slide must be judged on the whole
    // distance and not on the last move.
    scene.Touch(engine::TouchPhase::Moved, (c.from + c.to) * 0.5f);
    scene.Touch(engine::TouchPhase::Moved, c.to);
    scene.Touch(engine::TouchPhase::Ended, c.to);
    EXPECT_EQ(slides, c.expected) << c.to.x << "," << c.to.y;
  }
}

TEST(GRayCastRectTest, TakesHitsWithoutGeometry) {
  client::RegisterUiFrameworkTypes();
  uitest::UiScene scene;
  auto& object = scene.h.CreateObject("Hit", &scene.canvas->GetTransform());
  ui::EnsureRectTransform(object).SetSizeDelta({200, 200});
  ui::EnsureRectTransform(object).SetPosition({640, 360, 0});
  // Nothing else on this object could be hit, so a click that reaches the button must have come
  // through this area.
  auto& area = object.AddComponent<client::GRayCastRect>();
  auto& button = object.AddComponent<GButton>();
  int clicks = 0;
  button.OnClick = [&clicks](engine::SceneObject*) { ++clicks; };
  scene.h.Step();
  // Rebuilt by hand so that the mesh read next belongs to the area as it is now: no vertices, yet
  // the tap still lands.
  area.Rebuild();
  EXPECT_EQ(area.LastMesh().vertices.size(), 0u);
  scene.Tap({640, 360});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
