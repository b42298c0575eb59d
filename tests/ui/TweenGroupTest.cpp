// Template tweens and their groups on the fixed 30 fps clock: replays from the authored state,
// the kills, lazy creation, the two-pass order and the panel timeline's restart.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/UiFixture.h"
#include "engine/Log.h"
#include "engine/ObjectTemplate.h"
#include "engine/bundles/Material.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "ui/GUISchedule.h"
#include "ui/UiFrameworkTypes.h"
#include "ui/widgets/TweenAnimation.h"
#include "ui/widgets/TweenComponent.h"
#include "ui/widgets/TweenGroupPlayer.h"

namespace {

using client::TweenAnimation;
using client::TweenAnimationType_My;
using client::TweenGroup;
using client::TweenGroupPlayer;
namespace ui = engine::ui;

// Gives a test a root object under the canvas that carries one group player. Tweens are added as
// inactive children of that root, configured and then woken, so switching the root off reaches
// them as well, and a search below the player finds them. Groups refer to the tweens through
// handles and can be used with the player or on their own.
class TweenGroupTest : public ::testing::Test {
 protected:
  // The scene, the root and the player are members and exist before this runs, so only the test
  // bodies can count on the registered types.
  void SetUp() override { client::RegisterUiFrameworkTypes(); }

  // A linear one-second tween of `type` on a new child of the player's object, made inactive so
  // its settings are in place before it wakes.
  TweenAnimation& Add(const char* name, TweenAnimationType_My type, bool autoPlay = true) {
    auto& object = scene.h.CreateObject(name, &root.GetTransform());
    object.SetActive(false);
    auto& image = object.AddComponent<ui::Image>();
    auto& anim = object.AddComponent<TweenAnimation>();
    anim.animationType = type;
    // Linear easing keeps the value proportional to the elapsed time, which the halfway checks
    // rely on.
    anim.easeType = 1;
    anim.autoPlay = autoPlay;
    // A fade works on the image and the other kinds added here on the transform. The cast gives
    // both branches of the conditional a common type.
    anim.target = type == TweenAnimationType_My::Fade ? static_cast<engine::Component*>(&image) : &object.GetTransform();
    return anim;
  }
  // Waking takes up the authored state and, with autoPlay, makes and starts the tween, so settings
  // and start values belong before this call.
  void Wake(TweenAnimation& anim) { anim.GetSceneObject().SetActive(true); }
  float Alpha(TweenAnimation& anim) { return anim.GetSceneObject().GetComponent<ui::Image>()->Color().a; }
  glm::vec3 Pos(TweenAnimation& anim) { return anim.GetTransform().LocalPosition(); }

  uitest::UiScene scene;
  // Members are initialised in declaration order: the root needs the scene and the player needs
  // the root, so these three lines have to keep their order.
  engine::SceneObject& root = scene.h.CreateObject("Root", &scene.canvas->GetTransform());
  TweenGroupPlayer& player = root.AddComponent<TweenGroupPlayer>();
};

TEST_F(TweenGroupTest, RestartReplaysFromTheAuthoredValue) {
  TweenAnimation& fade = Add("Fade", TweenAnimationType_My::Fade);
  fade.endValueFloat = 1.0f;
  // The start alpha is set before waking, because the value found then is the one that a restart
  // goes back to.
  fade.GetSceneObject().GetComponent<ui::Image>()->SetColor({1, 1, 1, 0});
  Wake(fade);
  player.AllGroups.push_back(TweenGroup("show", {engine::Handle<TweenAnimation>(&fade)}));
  scene.h.StepSeconds(0.5f);
  EXPECT_NEAR(Alpha(fade), 0.5f, 0.05f);
  // The restart writes the start value at once: the next check sees alpha 0 without a frame in
  // between. Half a second later the fade is halfway again, which shows that it also keeps
  // playing.
  player.Restart("show");
  EXPECT_NEAR(Alpha(fade), 0.0f, 1e-4f);
  scene.h.StepSeconds(0.5f);
  EXPECT_NEAR(Alpha(fade), 0.5f, 0.05f);
  player.Restart("no such group");  // ignored
  EXPECT_NEAR(Alpha(fade), 0.5f, 0.05f);
}

// Both tweens are stopped halfway, one by each kind of kill. The smart kill puts the object back
// at its start without a report, the completing kill moves it to its end and calls the completion
// callback.
TEST_F(TweenGroupTest, SmartKillReturnsQuietlyAndACompletingKillReports) {
  std::vector<std::string> done;
  const auto make = [&](const char* name) -> TweenAnimation& {
    TweenAnimation& move = Add(name, TweenAnimationType_My::LocalMove);
    move.endValueV3 = {100, 0, 0};
    move.id = std::string(name) + "-id";
    move.IsCallLuaOnComplete = true;
    // The callback receives the object's name and the tween's id, so an entry reads "Complete
    // Complete-id".
    move.OnComplete2Lua = [&done](const std::string& object, const std::string& id) { done.push_back(object + " " + id); };
    Wake(move);
    return move;
  };
  TweenAnimation& smart = make("Smart");
  TweenAnimation& complete = make("Complete");
  scene.h.StepSeconds(0.5f);
  // Halfway to 100 is about 50, so the object is clearly away from both ends and the jumps below
  // cannot be mistaken for its resting place.
  ASSERT_GT(Pos(smart).x, 30.0f);
  // The group is a temporary that belongs to no player; its actions work directly on the tweens
  // behind the handles.
  TweenGroup({"g", {engine::Handle<TweenAnimation>(&smart)}}).Play(TweenGroup::ActionType::SmartKill);
  EXPECT_FLOAT_EQ(Pos(smart).x, 0.0f);
  EXPECT_FALSE(smart.tween);
  TweenGroup({"g", {engine::Handle<TweenAnimation>(&complete)}}).Play(TweenGroup::ActionType::KillAndComplete);
  EXPECT_FLOAT_EQ(Pos(complete).x, 100.0f);
  // A full second more would finish any tween that had survived. The list still holds one report
  // and the smart one stays at 0, so neither kill leaves something running.
  scene.h.StepSeconds(1.0f);
  EXPECT_EQ(done, std::vector<std::string>{"Complete Complete-id"});
  EXPECT_FLOAT_EQ(Pos(smart).x, 0.0f);
}

TEST_F(TweenGroupTest, WithoutAutoPlayTheTweenWaitsForTheFirstGroupPlay) {
  TweenAnimation& move = Add("Lazy", TweenAnimationType_My::LocalMove, false);
  move.endValueV3 = {0, 10, 0};
  Wake(move);
  scene.h.StepSeconds(0.5f);
  // Without autoPlay there is no tween at all after waking, rather than a paused one, so code that
  // reads the field has to test it first.
  EXPECT_FALSE(move.tween);
  EXPECT_FLOAT_EQ(Pos(move).y, 0.0f);
  player.AllGroups.push_back(TweenGroup("g", {engine::Handle<TweenAnimation>(&move)}));
  // The first play makes the tween and starts it in the same call, as the next check sees without
  // a frame in between.
  player.Play("g");
  ASSERT_TRUE(move.tween);
  // A tenth of a second beyond the duration makes up for frame rounding. A finished tween sits on
  // its end value, so the comparison can be strict.
  scene.h.StepSeconds(1.1f);
  EXPECT_FLOAT_EQ(Pos(move).y, 10.0f);
}

TEST_F(TweenGroupTest, GoToEndOfAFromTweenRestoresTheRecordedStart) {
  TweenAnimation& from = Add("From", TweenAnimationType_My::Scale, false);
  // A from-tween swaps the ends: it starts at the end value, here 0, and runs to the authored
  // scale of 2.
  from.isFrom = true;
  from.endValueV3 = {0, 0, 0};
  from.GetTransform().SetLocalScale({2, 2, 2});
  Wake(from);
  from.GoToStartPos();
  EXPECT_EQ(from.GetTransform().LocalScale(), glm::vec3(0.0f));
  // The scale is 0 by now, so the way back to 2 can only come from the value recorded earlier, not
  // from the transform.
  from.GoToEndPos();
  EXPECT_EQ(from.GetTransform().LocalScale(), glm::vec3(2.0f));
  // A from-tween played by its group grows from the end value back to the authored scale.
  player.AllGroups.push_back(TweenGroup("g", {engine::Handle<TweenAnimation>(&from)}));
  player.Play("g");
  scene.h.Step();
  // One frame of 1/30 s moves the scale to about 2 / 30 = 0.07. A value near 2 here would mean
  // that the play had started from the authored end.
  EXPECT_LT(from.GetTransform().LocalScale().x, 0.2f);
  scene.h.StepSeconds(1.1f);
  EXPECT_FLOAT_EQ(from.GetTransform().LocalScale().x, 2.0f);
}

TEST_F(TweenGroupTest, PlainTweensGoFirstForwardsAndFromTweensFirstBackwards) {
  std::vector<std::string> order;
  std::vector<engine::Handle<TweenAnimation>> comps;
  // From-tweens and plain ones alternate in the list, so a single pass in list order would give a
  // sequence different from both expected ones.
  for (const auto& [name, isFrom] : std::vector<std::pair<const char*, bool>>{{"fromA", true}, {"plainB", false}, {"fromC", true}, {"plainD", false}}) {
    TweenAnimation& anim = Add(name, TweenAnimationType_My::LocalMove, false);
    anim.isFrom = isFrom;
    anim.hasOnTweenCreated = true;
    // With autoPlay off the tweens come into being as the group reaches them, so the creation
    // callbacks record the order of the visit. The name is captured by value, since the lambda
    // outlives the loop's variables.
    anim.onTweenCreated = [&order, n = std::string(name)] { order.push_back(n); };
    Wake(anim);
    comps.emplace_back(&anim);
  }
  TweenGroup group("g", comps);
  group.PlayDirectional(true);
  EXPECT_EQ(order, (std::vector<std::string>{"plainB", "plainD", "fromA", "fromC"}));
  // With the tweens gone the next play has to create them again, which is what makes the callbacks
  // log a new order.
  for (auto& c : comps) c->SingleKill(false, false);
  order.clear();
  // Backwards, the from-tweens take the first pass and the plain ones the second. Inside a pass
  // the list order stays as it was, so fromA still comes before fromC.
  group.PlayDirectional(false);
  EXPECT_EQ(order, (std::vector<std::string>{"fromA", "fromC", "plainB", "plainD"}));
  for (auto& c : comps) c->SingleKill(false, false);
  order.clear();
  // A plain play visits the tweens in the same order as a forward one.
  group.Play(TweenGroup::ActionType::Play);
  EXPECT_EQ(order, (std::vector<std::string>{"plainB", "plainD", "fromA", "fromC"}));
}

TEST_F(TweenGroupTest, FindAndDoKillTakesEveryTweenUnderThePlayerWhateverTheId) {
  TweenAnimation& a = Add("A", TweenAnimationType_My::LocalMove);
  TweenAnimation& b = Add("B", TweenAnimationType_My::LocalMove);
  a.id = "one";
  b.id = "two";
  Wake(a);
  Wake(b);
  scene.h.Step();
  // Switching the object off after waking leaves its tween alive, as the check below confirms, so
  // the kill has something to find on an inactive object.
  b.GetSceneObject().SetActive(false);  // inactive ones count too
  ASSERT_TRUE(a.tween);
  ASSERT_TRUE(b.tween);
  // The argument matches neither id and both tweens still go: it does not narrow the kill.
  player.FindAndDoKill("unrelated");
  EXPECT_FALSE(a.tween);
  EXPECT_FALSE(b.tween);
}

TEST_F(TweenGroupTest, EnableRestartsAndDisableRewinds) {
  TweenAnimation& move = Add("M", TweenAnimationType_My::LocalMove);
  move.endValueV3 = {50, 0, 0};
  Wake(move);
  TweenGroup group("g", {engine::Handle<TweenAnimation>(&move)});
  // Both behaviours are set before the group is added, because push_back stores a copy and later
  // changes to this variable would not reach the player.
  group.onEnableBehaviour = client::OnEnableBehaviour_My::Restart;
  group.onDisableBehaviour = client::OnDisableBehaviour_My::Rewind;
  player.AllGroups.push_back(group);
  scene.h.StepSeconds(0.5f);
  // The player sits on the root, so switching the root off runs the group's disable behaviour at
  // once: x is 0 without another frame.
  root.SetActive(false);
  EXPECT_FLOAT_EQ(Pos(move).x, 0.0f);
  root.SetActive(true);
  scene.h.StepSeconds(0.5f);
  // Half of 50 is 25. A frame covers about 1.7 units, so the margin of 3 allows for a little less
  // than two frames.
  EXPECT_NEAR(Pos(move).x, 25.0f, 3.0f);
}

TEST_F(TweenGroupTest, TheTimelineRestartsAGroupAfterItsDelay) {
  TweenAnimation& move = Add("M", TweenAnimationType_My::LocalMove);
  move.endValueV3 = {30, 0, 0};
  Wake(move);
  player.AllGroups.push_back(TweenGroup("show", {engine::Handle<TweenAnimation>(&move)}));
  // The autoplayed run ends first, so the later drop from 30 to 0 can come only from the schedule.
  scene.h.StepSeconds(1.1f);
  ASSERT_FLOAT_EQ(Pos(move).x, 30.0f);
  client::GUISchedule schedule;
  // Without a key and a player nothing is scheduled, and the result is -1 instead of a positive
  // number.
  EXPECT_EQ(schedule.AddPlayTween(std::nullopt, 0.2f, nullptr, "show"), -1);
  EXPECT_GT(schedule.AddPlayTween(std::string("k"), 0.2f, &player, "show"), 0);
  // The schedule counts the time passed to its own ticks, not the scene's clock. After 0.1 s the
  // delay of 0.2 s is still open; the next tick brings the sum to 0.25 s and the restart happens
  // within it.
  schedule.Tick(0.1f);
  EXPECT_FLOAT_EQ(Pos(move).x, 30.0f);
  schedule.Tick(0.15f);
  EXPECT_FLOAT_EQ(Pos(move).x, 0.0f);  // the killed tween is made again from the authored place
  scene.h.StepSeconds(1.1f);
  EXPECT_FLOAT_EQ(Pos(move).x, 30.0f);
}

// Plays one case's linear one-second tween on a new object: halfway at 0.5 s, at its start after a
// restart and a pause, at its end after the rest; a case with a forced target type forces it.
template <class Case>
void PlayHalfwayRestartAndEnd(support::FrameHarness& h, const Case& c, float tolerance) {
  // Adds the case's name to a failure message, since the cases of a table share these lines.
  SCOPED_TRACE(c.name);
  engine::SceneObject& object = h.CreateObject(c.name);
  object.SetActive(false);
  auto& anim = object.AddComponent<TweenAnimation>();
  anim.animationType = c.kind;
  // The check is made at compile time, so a case type without this field also works with the
  // template and leaves the component's default in place.
  if constexpr (requires { c.forced; }) anim.forcedTargetType = c.forced;
  anim.easeType = 1;
  // The case adds its target and writes the end value while the object is still inactive, so
  // everything is in place when the tween is made.
  anim.target = &c.make(object, anim);
  object.SetActive(true);
  h.StepSeconds(0.5f);
  // A fatal failure returns from this function only, so the remaining cases of the table still
  // run.
  ASSERT_TRUE(anim.tween);
  // The margin is 5 percent of the way, and a frame covers about 3.3 percent, so being one frame
  // off still passes. For 60 to 90 that means 75 give or take 1.5.
  EXPECT_NEAR(c.read(object), (c.start + c.end) / 2.0f, 0.05f * std::abs(c.end - c.start));
  anim.SingleRestart(false);
  // The restart sets the tween playing again; the pause holds it at the start until the rest of
  // the check goes on.
  anim.SinglePause();
  EXPECT_NEAR(c.read(object), c.start, tolerance);
  anim.SinglePlay();
  h.StepSeconds(1.1f);
  EXPECT_NEAR(c.read(object), c.end, tolerance);
}

// Each kind on each sort of target it can animate: linear over one second, halfway at 0.5 s, back
// at the authored value on restart and at the end value after the second.
TEST_F(TweenGroupTest, EachKindAnimatesThePropertyOfItsTarget) {
  using Kind = TweenAnimationType_My;
  using Make = engine::Component& (*)(engine::SceneObject&, TweenAnimation&);
  using Read = float (*)(engine::SceneObject&);
  // The two functions are plain pointers, which works because the lambdas in the table capture
  // nothing. Start and end describe the single number that the reader picks out, not the whole
  // animated value.
  struct Case {
    const char* name;
    Kind kind;
    Make make;  // adds the target with its authored value and sets the end value
    Read read;
    float start, end;
  };
  const Case cases[] = {
      {"CameraAspect", Kind::CameraAspect,
       [](engine::SceneObject& o, TweenAnimation& a) -> engine::Component& {
         auto& c = o.AddComponent<engine::Camera>();
         c.SetAspect(1.0f);
         a.endValueFloat = 2.0f;
         return c;
       },
       [](engine::SceneObject& o) { return o.GetComponent<engine::Camera>()->Aspect(); }, 1.0f, 2.0f},
      {"CameraFieldOfView", Kind::CameraFieldOfView,
       [](engine::SceneObject& o, TweenAnimation& a) -> engine::Component& {
         auto& c = o.AddComponent<engine::Camera>();
         c.SetFieldOfView(60.0f);
         a.endValueFloat = 90.0f;
         return c;
       },
       [](engine::SceneObject& o) { return o.GetComponent<engine::Camera>()->FieldOfView(); }, 60.0f, 90.0f},
      {"CameraOrthoSize", Kind::CameraOrthoSize,
       [](engine::SceneObject& o, TweenAnimation& a) -> engine::Component& {
         auto& c = o.AddComponent<engine::Camera>();
         c.SetOrthographicSize(5.0f);
         a.endValueFloat = 10.0f;
         return c;
       },
       [](engine::SceneObject& o) { return o.GetComponent<engine::Camera>()->OrthographicSize(); }, 5.0f, 10.0f},
      {"CameraBackgroundColor", Kind::CameraBackgroundColor,
       [](engine::SceneObject& o, TweenAnimation& a) -> engine::Component& {
         auto& c = o.AddComponent<engine::Camera>();
         c.SetBackgroundColor({0, 0, 0, 1});
         // Red is the one channel that changes, so reading it is enough to follow the whole
         // colour.
         a.endValueColor = {1, 0, 0, 1};
         return c;
       },
       [](engine::SceneObject& o) { return o.GetComponent<engine::Camera>()->BackgroundColor().r; }, 0.0f, 1.0f},
      {"CameraRect", Kind::CameraRect,
       [](engine::SceneObject& o, TweenAnimation& a) -> engine::Component& {
         auto& c = o.AddComponent<engine::Camera>();
         c.SetRect({0, 0, 1, 1});
         // The left edge goes from 0 to 0.5 while the width shrinks from 1 to 0.5; the reader
         // follows the edge.
         a.endValueRect = {0.5f, 0, 0.5f, 1};
         return c;
       },
       [](engine::SceneObject& o) { return o.GetComponent<engine::Camera>()->Rect().x; }, 0.0f, 0.5f},
      {"CameraPixelRect", Kind::CameraPixelRect,
       [](engine::SceneObject& o, TweenAnimation& a) -> engine::Component& {
         auto& c = o.AddComponent<engine::Camera>();
         c.SetRect({0, 0, 1, 1});
         // The end value is derived from the camera's current pixel rectangle, so the case does
         // not depend on the size of the screen.
         a.endValueRect = c.PixelRect();
         a.endValueRect.z /= 2.0f;  // the left half of the screen
         return c;
       },
       // read back as a fraction of the screen
       [](engine::SceneObject& o) { return o.GetComponent<engine::Camera>()->Rect().z; }, 1.0f, 0.5f},
      {"LightColor", Kind::Color,
       [](engine::SceneObject& o, TweenAnimation& a) -> engine::Component& {
         auto& l = o.AddComponent<engine::Light>();
         l.SetColor({0, 0, 0, 1});
         a.endValueColor = {1, 1, 1, 1};
         return l;
       },
       [](engine::SceneObject& o) { return o.GetComponent<engine::Light>()->Color().g; }, 0.0f, 1.0f},
      {"LightFade", Kind::Fade,
       [](engine::SceneObject& o, TweenAnimation& a) -> engine::Component& {
         auto& l = o.AddComponent<engine::Light>();
         l.SetIntensity(1.0f);
         // A light's fade drives its intensity, so its end value can lie above 1.
         a.endValueFloat = 3.0f;
         return l;
       },
       [](engine::SceneObject& o) { return o.GetComponent<engine::Light>()->Intensity(); }, 1.0f, 3.0f},
      {"RendererColor", Kind::Color,
       [](engine::SceneObject& o, TweenAnimation& a) -> engine::Component& {
         auto& r = o.AddComponent<engine::MeshRenderer>();
         auto m = std::make_shared<engine::Material>("Stone", "Standard");
         m->SetVector("_Color", {0, 0, 0, 1});
         r.SetSharedMaterial(m);
         a.endValueColor = {0, 0, 1, 1};
         return r;
       },
       [](engine::SceneObject& o) {
         // The material is fetched from the renderer at each reading, because the tween colours a
         // copy that takes the place of the one assigned above.
         return o.GetComponent<engine::MeshRenderer>()->SharedMaterial()->GetVector("_Color").value().b;
       },
       0.0f, 1.0f},
      {"RendererFade", Kind::Fade,
       [](engine::SceneObject& o, TweenAnimation& a) -> engine::Component& {
         auto& r = o.AddComponent<engine::MeshRenderer>();
         auto m = std::make_shared<engine::Material>("Glass", "Standard");
         m->SetVector("_Color", {1, 1, 1, 1});
         r.SetSharedMaterial(m);
         a.endValueFloat = 0.0f;
         return r;
       },
       [](engine::SceneObject& o) {
         return o.GetComponent<engine::MeshRenderer>()->SharedMaterial()->GetVector("_Color").value().a;
       },
       1.0f, 0.0f},
      {"RigidbodyMove", Kind::Move,
       [](engine::SceneObject& o, TweenAnimation& a) -> engine::Component& {
         auto& body = o.AddComponent<engine::Rigidbody>();
         // A kinematic body is not driven by forces, so the tween alone decides where it goes.
         body.SetIsKinematic(true);
         a.endValueV3 = {10, 0, 0};
         return body;
       },
       [](engine::SceneObject& o) { return o.GetTransform().Position().x; }, 0.0f, 10.0f},
  };
  for (const Case& c : cases) PlayHalfwayRestartAndEnd(scene.h, c, 1e-4f);
}

// Tweens forced onto a sprite renderer (its colour and alpha) and onto a 2-D body (its position in
// the plane and its turn about z), as templates author them: halfway at 0.5 s, back at the
// authored value on restart and at the end value after the second.
TEST_F(TweenGroupTest, ForcedSpriteRendererAndBody2DAnimateTheirOwnProperties) {
  using Kind = TweenAnimationType_My;
  using Make = engine::Component& (*)(engine::SceneObject&, TweenAnimation&);
  using Read = float (*)(engine::SceneObject&);
  // The forced field is what the shared helper looks for at compile time; the table without it
  // goes through the same helper.
  struct Case {
    const char* name;
    Kind kind;
    client::TweenTargetType forced;
    Make make;  // adds the target with its authored value and sets the end value
    Read read;
    float start, end;
  };
  const Case cases[] = {
      {"SpriteColor", Kind::Color, client::TweenTargetType::SpriteRenderer,
       [](engine::SceneObject& o, TweenAnimation& a) -> engine::Component& {
         auto& r = o.AddComponent<engine::SpriteRenderer>();
         r.SetColor({1, 0, 0, 1});
         a.endValueColor = {1, 0.5f, 0, 1};
         return r;
       },
       [](engine::SceneObject& o) { return o.GetComponent<engine::SpriteRenderer>()->Color().g; }, 0.0f, 0.5f},
      {"SpriteFade", Kind::Fade, client::TweenTargetType::SpriteRenderer,
       [](engine::SceneObject& o, TweenAnimation& a) -> engine::Component& {
         auto& r = o.AddComponent<engine::SpriteRenderer>();
         // No colour is set here, so the start value of 1 is the alpha that a new sprite renderer
         // has.
         a.endValueFloat = 0.2f;
         return r;
       },
       [](engine::SceneObject& o) { return o.GetComponent<engine::SpriteRenderer>()->Color().a; }, 1.0f, 0.2f},
      {"Body2DMove", Kind::Move, client::TweenTargetType::Rigidbody2D,
       [](engine::SceneObject& o, TweenAnimation& a) -> engine::Component& {
         // The depth of 7 differs from the end value's 0 on purpose: the check after the loop can
         // then tell a move in the plane from one that also takes z.
         o.GetTransform().SetPosition({2, 1, 7});
         a.endValueV3 = {12, 5, 0};
         return o.AddComponent<engine::Rigidbody2D>();
       },
       [](engine::SceneObject& o) { return o.GetComponent<engine::Rigidbody2D>()->Position().x; }, 2.0f, 12.0f},
      {"Body2DRotate", Kind::Rotate, client::TweenTargetType::Rigidbody2D,
       [](engine::SceneObject& o, TweenAnimation& a) -> engine::Component& {
         auto& body = o.AddComponent<engine::Rigidbody2D>();
         body.SetRotation(10.0f);
         // The turn of a 2-D body reads the single number: from 10 to 90 degrees, so 50 halfway.
         a.endValueFloat = 90.0f;
         a.endValueV3 = {45, 0, 0};  // the 3-D turn, which a 2-D body does not take
         return body;
       },
       [](engine::SceneObject& o) { return o.GetComponent<engine::Rigidbody2D>()->Rotation(); }, 10.0f, 90.0f},
  };
  for (const Case& c : cases) PlayHalfwayRestartAndEnd(scene.h, c, 1e-3f);
  // The body's move stays in its plane: the depth is the object's own.
  EXPECT_FLOAT_EQ(scene.h.Engine().GetSceneManager().FindObject("Body2DMove")->GetTransform().Position().z, 7.0f);
  // The helper reads x only, so y is checked here: it has gone from 1 to 5 together with x.
  EXPECT_FLOAT_EQ(scene.h.Engine().GetSceneManager().FindObject("Body2DMove")->GetTransform().Position().y, 5.0f);
}

// The same as a template authors it: a sprite and a 2-D body named by type, their tweens forced
// onto them by kind number.
TEST_F(TweenGroupTest, TemplateTweensForcedOntoASpriteAndA2DBody) {
  std::string error;
  // The template does not mention autoPlay and nothing below calls a play, so these tweens run on
  // the component's default. The first takes the sprite's alpha from 1 to 0, the second the body
  // from the origin to (4, 2).
  const auto made = engine::ObjectTemplate::Parse(R"({"name": "Pickup",
    "components": [{"type": "SpriteRenderer", "fields": {"color": [1, 1, 1, 1]}}, {"type": "Rigidbody2D"},
      {"type": "TweenAnimation", "fields": {"animationType": 7, "forcedTargetType": 7, "endValueFloat": 0,
        "easeType": 1, "target": {"component": "SpriteRenderer", "object": ""}}},
      {"type": "TweenAnimation", "fields": {"animationType": 1, "forcedTargetType": 9, "endValueV3": [4, 2, 0],
        "easeType": 1, "target": {"component": "Rigidbody2D", "object": ""}}}]})",
                                                  error);
  ASSERT_TRUE(made) << error;
  engine::SceneObject& pickup = made->Instantiate(scene.h.Engine());
  auto* sprite = pickup.GetComponent<engine::SpriteRenderer>();
  auto* body = pickup.GetComponent<engine::Rigidbody2D>();
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(body, nullptr);
  // Halfway the alpha is 0.5 and x is 4 / 2 = 2. The position margin of 0.2 is a little more than
  // the 0.13 covered in a frame.
  scene.h.StepSeconds(0.5f);
  EXPECT_NEAR(sprite->Color().a, 0.5f, 0.05f);
  EXPECT_NEAR(body->Position().x, 2.0f, 0.2f);
  // Together with the first half this makes 1.1 s, just past the duration, so both end values are
  // exact.
  scene.h.StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(sprite->Color().a, 0.0f);
  EXPECT_EQ(body->Position(), glm::vec2(4, 2));
}

// A renderer fades through a copy of its material: the others drawn with the original keep it.
TEST_F(TweenGroupTest, ARendererColoursItsOwnCopyOfTheMaterial) {
  auto shared = std::make_shared<engine::Material>("Stone", "Standard");
  shared->SetVector("_Color", {1, 1, 1, 1});
  auto& object = scene.h.CreateObject("Statue");
  object.SetActive(false);
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(shared);
  auto& other = scene.h.CreateObject("Other").AddComponent<engine::MeshRenderer>();
  // Both renderers hold the same material object, so a colour written straight into it would show
  // on the second one too.
  other.SetSharedMaterial(shared);
  auto& anim = object.AddComponent<TweenAnimation>();
  anim.animationType = TweenAnimationType_My::Fade;
  anim.target = &renderer;
  anim.endValueFloat = 0.0f;
  object.SetActive(true);
  // No ease is chosen here; the checks look at the finished state alone, where the curve makes no
  // difference.
  scene.h.StepSeconds(1.1f);
  ASSERT_NE(renderer.SharedMaterial(), shared);
  EXPECT_FLOAT_EQ(renderer.SharedMaterial()->GetVector("_Color").value().a, 0.0f);
  EXPECT_FLOAT_EQ(shared->GetVector("_Color").value().a, 1.0f);
  EXPECT_EQ(other.SharedMaterial(), shared);
  // A replay keeps to the same copy rather than making one per play.
  const auto own = renderer.SharedMaterial();
  // Restarting writes alpha 1 into the copy the renderer already has. The pointer stays the same,
  // so code that keeps it still sees the colour change.
  anim.SingleRestart(false);
  EXPECT_EQ(renderer.SharedMaterial(), own);
  EXPECT_FLOAT_EQ(own->GetVector("_Color").value().a, 1.0f);
}

// A killed fade of a light is made again from the authored intensity, not from where it stopped.
TEST_F(TweenGroupTest, ALightReplaysFromItsAuthoredIntensity) {
  auto& object = scene.h.CreateObject("Lamp");
  object.SetActive(false);
  auto& light = object.AddComponent<engine::Light>();
  light.SetIntensity(1.0f);
  // The colour's alpha is given a value of its own, so a fade that touched the colour instead of
  // the intensity would be noticed below.
  light.SetColor({1, 1, 1, 0.25f});
  auto& anim = object.AddComponent<TweenAnimation>();
  anim.animationType = TweenAnimationType_My::Fade;
  anim.easeType = 1;
  anim.target = &light;
  anim.endValueFloat = 3.0f;
  object.SetActive(true);
  scene.h.StepSeconds(0.5f);
  // This kill neither completes nor rewinds, so the light stays where it was: 1 + (3 - 1) / 2 = 2.
  anim.SingleKill(false, false);
  ASSERT_NEAR(light.Intensity(), 2.0f, 0.1f);
  // Playing after the kill makes a new tween that starts at the recorded 1, and the light shows it
  // at once. Taking the current value as the start would begin at 2 and shorten the fade.
  anim.SinglePlay();
  EXPECT_FLOAT_EQ(light.Intensity(), 1.0f);
  EXPECT_FLOAT_EQ(light.Color().a, 0.25f);
  scene.h.StepSeconds(1.1f);
  EXPECT_FLOAT_EQ(light.Intensity(), 3.0f);
}

// Kinds that ask for something the target lacks make no tween and say so, leaving the target as
// it was: a sprite renderer does not move, and a move forced onto a 2-D body needs a body.
TEST_F(TweenGroupTest, AKindTheTargetCannotTakeMakesNoTweenAndWarns) {
  std::string logged;
  // The subscription appends to the string by reference and is declared after it, so it is gone
  // before the string is destroyed.
  const engine::Log::Subscription logs(
      [&](const std::string& text, const std::string&, engine::LogType) { logged += text + "\n"; });
  struct Case {
    const char* name;
    TweenAnimationType_My kind;
    client::TweenTargetType forced;
  };
  // The first two kinds do not fit their target at all. The last two ask for a move through a
  // forced type while the target is a plain transform, and the object carries no 2-D body.
  const Case cases[] = {
      {"FovOfAnImage", TweenAnimationType_My::CameraFieldOfView, client::TweenTargetType::Unset},
      {"ColourOfATransform", TweenAnimationType_My::Color, client::TweenTargetType::Unset},
      {"SpriteMove", TweenAnimationType_My::Move, client::TweenTargetType::SpriteRenderer},
      {"Body2DMove", TweenAnimationType_My::Move, client::TweenTargetType::Rigidbody2D},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case, so a message from an earlier case cannot satisfy the search below.
    logged.clear();
    auto& object = scene.h.CreateObject(c.name);
    object.SetActive(false);
    auto& image = object.AddComponent<ui::Image>();
    auto& anim = object.AddComponent<TweenAnimation>();
    anim.animationType = c.kind;
    anim.forcedTargetType = c.forced;
    // An end value away from the origin makes a move that ran by mistake visible in the final
    // position check.
    anim.endValueV3 = {5, 5, 5};
    anim.target = c.kind == TweenAnimationType_My::CameraFieldOfView ? static_cast<engine::Component*>(&image)
                                                                    : &object.GetTransform();
    object.SetActive(true);
    scene.h.StepSeconds(0.5f);
    EXPECT_FALSE(anim.tween);
    // The message begins with the object's name, which tells a template's author which object to
    // look at.
    EXPECT_NE(logged.find(std::string(c.name) + " :: This tween's target cannot animate this kind, no tween was made"),
              std::string::npos)
        << logged;
    EXPECT_EQ(object.GetTransform().Position(), glm::vec3(0.0f));
  }
}

// Stands outside the fixture because it needs neither player nor tweens. It goes through a plain
// enable, a delayed one and one cut short, and switches a static flag that has to be put back at
// the end.
TEST(DelayTest, HoldsChildrenBackOnlyDuringCutScenes) {
  client::RegisterUiFrameworkTypes();
  uitest::UiScene scene{0.1f};
  auto& prop = scene.h.CreateObject("Prop");
  auto& shown = scene.h.CreateObject("Shown", &prop.GetTransform());
  auto& hidden = scene.h.CreateObject("Hidden", &prop.GetTransform());
  hidden.SetActive(false);
  // The parent is switched off before the component is added, so the delay time is in place when
  // the first enable arrives.
  prop.SetActive(false);
  auto& delay = prop.AddComponent<client::Delay>();
  delay.delayTime = 0.5f;

  // Outside cut-scenes enabling changes nothing.
  prop.SetActive(true);
  scene.h.Step();
  EXPECT_TRUE(shown.ActiveSelf());
  EXPECT_FALSE(hidden.ActiveSelf());
  prop.SetActive(false);

  // The flag is static and therefore shared by all Delay components, not a setting of this one.
  client::Delay::IsAutoRun = true;
  prop.SetActive(true);
  // Enabling hides the children at once, without waiting for a frame.
  EXPECT_FALSE(shown.ActiveSelf());
  // After 0.3 s the delay of 0.5 s is still running; the second step of 0.3 s brings the total to
  // 0.6 s and the children appear.
  scene.h.StepSeconds(0.3f);
  EXPECT_FALSE(shown.ActiveSelf());
  scene.h.StepSeconds(0.3f);
  // Every held-back child shows, the one hidden before too.
  EXPECT_TRUE(shown.ActiveSelf());
  EXPECT_TRUE(hidden.ActiveSelf());

  // Disabled before the delay ends: nothing shows later.
  prop.SetActive(false);
  prop.SetActive(true);
  EXPECT_FALSE(shown.ActiveSelf());
  prop.SetActive(false);
  // Twice the delay passes while the parent is off. Checking the child's own state shows that the
  // wait was dropped, not merely covered by the inactive parent.
  scene.h.StepSeconds(1.0f);
  EXPECT_FALSE(shown.ActiveSelf());
  // Left on, the static flag would carry over into tests that run later in the same process.
  client::Delay::IsAutoRun = false;
}

// The id operations: "ById" reaches the calling object's own tweens of the id, "AllById" every
// tween of the id on any object.
TEST_F(TweenGroupTest, IdOperationsReachTheObjectsOwnTweensOrEveryTweenOfTheId) {
  using Tween = engine::tween::Tween;
  // A row pairs an operation with a state from which its effect can be seen. The predicate is
  // applied to both tweens afterwards, and the last field says whether the second object's tween
  // should have changed too.
  struct Case {
    const char* name;
    std::function<void(Tween&)> setup;  // on each of the two tweens after 0.3 s of play
    std::function<void(TweenAnimation&)> call;
    std::function<bool(const Tween&)> changed;
    bool otherChanged;
  };
  // Playing a tween that already plays would show nothing, so the play cases start paused and the
  // forward cases start backwards. Pausing, reversing and restarting can begin from normal play.
  const auto paused = [](Tween& t) { t.Pause(); };
  const auto backwards = [](Tween& t) { t.PlayBackwards(); };
  const auto playing = [](Tween&) {};
  const Case cases[] = {
      {"TweenPlayById", paused, [](TweenAnimation& a) { a.TweenPlayById("slide"); },
       [](const Tween& t) { return t.IsPlaying(); }, false},
      {"TweenPlayAllById", paused, [](TweenAnimation& a) { a.TweenPlayAllById("slide"); },
       [](const Tween& t) { return t.IsPlaying(); }, true},
      {"TweenPauseAllById", playing, [](TweenAnimation& a) { a.TweenPauseAllById("slide"); },
       [](const Tween& t) { return !t.IsPlaying(); }, true},
      {"TweenPlayBackwardsById", playing, [](TweenAnimation& a) { a.TweenPlayBackwardsById("slide"); },
       [](const Tween& t) { return t.IsBackwards(); }, false},
      {"TweenPlayBackwardsAllById", playing, [](TweenAnimation& a) { a.TweenPlayBackwardsAllById("slide"); },
       [](const Tween& t) { return t.IsBackwards(); }, true},
      {"TweenPlayForwardById", backwards, [](TweenAnimation& a) { a.TweenPlayForwardById("slide"); },
       [](const Tween& t) { return !t.IsBackwards(); }, false},
      {"TweenPlayForwardAllById", backwards, [](TweenAnimation& a) { a.TweenPlayForwardAllById("slide"); },
       [](const Tween& t) { return !t.IsBackwards(); }, true},
      {"TweenRestartById", playing, [](TweenAnimation& a) { a.TweenRestartById("slide"); },
       [](const Tween& t) { return t.Elapsed() == 0.0f; }, false},
      {"TweenRestartAllById", playing, [](TweenAnimation& a) { a.TweenRestartAllById("slide"); },
       [](const Tween& t) { return t.Elapsed() == 0.0f; }, true},
      {"TweenPlayById of another id", paused, [](TweenAnimation& a) { a.TweenPlayById("fade"); },
       [](const Tween& t) { return t.IsPlaying(); }, false},
  };
  // Counts across all cases, so the objects are named Slide0, Slide1 and so on without repeating.
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TweenAnimation* pair[2];
    for (TweenAnimation*& anim : pair) {
      // The temporary string lives until the end of the full expression, so the pointer stays
      // valid while the object is created.
      anim = &Add(("Slide" + std::to_string(made++)).c_str(), TweenAnimationType_My::LocalMove);
      anim->endValueV3 = {100, 0, 0};
      anim->id = "slide";
      Wake(*anim);
    }
    // Some time has to pass first: the restart cases look for an elapsed time of exactly 0, which
    // would otherwise hold from the beginning.
    scene.h.StepSeconds(0.3f);
    for (TweenAnimation* anim : pair) {
      ASSERT_TRUE(anim->tween);
      c.setup(anim->tween);
    }
    // Only the first object makes the call; the second carries the same id and shows how far the
    // operation reaches.
    c.call(*pair[0]);
    // The last case asks for an id that neither tween has, so even the caller's own tween has to
    // stay paused.
    EXPECT_EQ(c.changed(pair[0]->tween), std::string(c.name) != "TweenPlayById of another id");
    EXPECT_EQ(c.changed(pair[1]->tween), c.otherChanged);
    // Removes this pair's tweens before the next case, whose operations on all tweens of the id
    // would otherwise reach them as well.
    for (TweenAnimation* anim : pair) anim->TweenKill();
  }
}

TEST_F(TweenGroupTest, DirectionAndPauseTogglesAndTheRewoundRunOfTheObjectsTweens) {
  TweenAnimation& first = Add("Pair", TweenAnimationType_My::LocalMove);
  first.endValueV3 = {100, 0, 0};
  // The second component goes on the same object while it is still inactive, so both tweens start
  // on the same wake, the position first in component order and the scale second.
  auto& second = first.GetSceneObject().AddComponent<TweenAnimation>();
  second.animationType = TweenAnimationType_My::Scale;
  second.easeType = 1;
  second.endValueV3 = {2, 2, 2};
  second.target = &first.GetTransform();
  Wake(first);
  scene.h.StepSeconds(0.3f);
  ASSERT_EQ(first.GetTweens().size(), 2u);
  // Called on the first component, the toggle reaches the tweens of the whole object. Both were
  // playing, so both pause, and the second toggle sets both going again.
  first.TweenTogglePause();
  EXPECT_FALSE(first.tween.IsPlaying());
  EXPECT_FALSE(second.tween.IsPlaying());
  first.TweenTogglePause();
  EXPECT_TRUE(first.tween.IsPlaying() && second.tween.IsPlaying());
  first.TweenPlayBackwards();
  EXPECT_TRUE(first.tween.IsBackwards() && second.tween.IsBackwards());
  first.TweenPlayForward();
  EXPECT_FALSE(first.tween.IsBackwards() || second.tween.IsBackwards());
  // Rewound, then only the first component's tween plays again.
  first.TweenRewindAndPlayNext();
  // The rewind covers both tweens, the play that follows it just one: the second waits at its
  // start until the next step is asked for.
  EXPECT_EQ(first.tween.Elapsed(), 0.0f);
  EXPECT_EQ(second.tween.Elapsed(), 0.0f);
  EXPECT_TRUE(first.tween.IsPlaying());
  EXPECT_FALSE(second.tween.IsPlaying());
  EXPECT_NEAR(Pos(first).x, 0.0f, 1e-4f);
  // The place in the sequence is kept between calls, so this one goes on to the second component
  // instead of starting the first again.
  first.TweenPlayNext();  // the next one in component order
  EXPECT_TRUE(second.tween.IsPlaying());
  // A second rewound run starts over from the first component, however far the last one went.
  first.TweenRewindAndPlayNext();
  EXPECT_TRUE(first.tween.IsPlaying());
  EXPECT_FALSE(second.tween.IsPlaying());
  first.TweenPlayNext();
  EXPECT_TRUE(second.tween.IsPlaying());
  // The kill, too, takes in the whole object: the list of tweens is empty although the call was
  // made on the first component.
  first.TweenKill();
  EXPECT_TRUE(first.GetTweens().empty());
}

}  // namespace
