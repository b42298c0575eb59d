// The panels' 3-D stages and their animated channels, on a 30 frames-a-second clock.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/UiFixture.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/ObjectTemplate.h"
#include "engine/animation/Animation.h"
#include "engine/physics/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "ui/UiFrameworkTypes.h"
#include "ui/scene/GUIAnim.h"
#include "ui/scene/GUIScene.h"
#include "ui/scene/GUIUnDragable.h"

namespace client::test {
namespace {

using GNewUI::GUIAnim;
using GNewUI::GUIScene;

// Builds stages and channels in code or from template text, steps the clock by frames or seconds,
// and checks cameras, textures, callbacks and clip states. Channel() makes a single animated
// object, Stage() hangs several of them under a camera, and AuthoredStage() goes through the
// template parser so that OnRestart is read as data. SetUp registers the types that the templates
// name and takes the texture count that the texture test compares against. The list of stages and
// the texture pool are static and so outlive a fixture, which is why checks on them use a lower
// bound or a difference.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiFrameworkTypes();
    engine::RenderTexture::ReleaseFreeTemporaries();
    // Taken after the free textures are dropped; tests expect this number plus what their own
    // stages hold, not a fixed total.
    heldBefore = engine::RenderTexture::TemporaryHeldCount();
  }

  // A channel with one clip of `length` seconds.
  GUIAnim& Channel(const char* name, engine::Transform* parent, float length = 1.0f,
                   engine::WrapMode wrap = engine::WrapMode::Once) {
    auto& object = scene.h.CreateObject(name, parent);
    auto& anim = object.AddComponent<engine::Animation>();
    anim.AddClip("show", length, wrap);
    // A loop for tests to switch to: it never ends by itself, so it adds no end report of its own.
    anim.AddClip("idle", 2.0f, engine::WrapMode::Loop);
    return object.AddComponent<GUIAnim>();
  }
  // A stage with a camera, a "Lights" child and `channels` channels.
  GUIScene& Stage(const char* name, int channels = 1) {
    auto& object = scene.h.CreateObject(name);
    auto& camera = scene.h.CreateObject("Camera", &object.GetTransform()).AddComponent<engine::Camera>();
    // The visibility test finds this child by its name, so the two must stay the same.
    scene.h.CreateObject("Lights", &object.GetTransform());
    auto& stage = object.AddComponent<GUIScene>();
    stage.MainCamera = &camera;
    for (int i = 0; i < channels; ++i) {
      // The position in this list is the channel number that PlaySequence and GetAnim take.
      stage.UiAinm.emplace_back(&Channel(("Channel" + std::to_string(i)).c_str(), &object.GetTransform()));
    }
    return stage;
  }

  // A stage read from a template whose OnRestart holds `restart`, under the canvas.
  engine::SceneObject& AuthoredStage(const std::string& restart) {
    // The template below names "Animation" as a component type, so it has to be registered before
    // the object is instantiated.
    engine::ComponentTypeRegistry::Instance().Register<engine::Animation>("Animation");
    // `restart` is pasted in as raw JSON, which lets a test pass a well-formed list of calls or a
    // value of the wrong shape.
    const std::string text = R"({"name": "Stage", "components": [{"type": "GUIScene", "fields": {
        "UiAinm": [{"component": "GUIAnim", "object": "Hero"}], "OnRestart": )" + restart + R"(}}],
      "children": [
        {"name": "Hero", "components": [{"type": "Animation", "fields": {"clips": [{"name": "show", "length": 1.0}]}},
                                        {"type": "GUIAnim"}]},
        {"name": "Mark", "components": [{"type": "Toggle"}]}]})";
    std::string error;
    const auto parsed = engine::ObjectTemplate::Parse(text, error);
    // EXPECT, because ASSERT works only in functions that return void.
    EXPECT_TRUE(parsed.has_value()) << error;
    return parsed->Instantiate(scene.h.Engine(), &scene.canvas->GetTransform());
  }

  uitest::UiScene scene;
  std::size_t heldBefore = 0;
  // What the listener of the clip event test received, as "object text", in order of arrival.
  std::vector<std::string> heard;
};

TEST_F(SceneTest, EnablingASecondStageSwitchesTheFirstOff) {
  GUIScene& first = Stage("StageA");
  scene.h.Step();
  ASSERT_TRUE(first.GetSceneObject().ActiveSelf());
  EXPECT_TRUE(first.MainCamera->Enabled());
  GUIScene& second = Stage("StageB");
  scene.h.Step();
  EXPECT_FALSE(first.GetSceneObject().ActiveSelf());
  EXPECT_TRUE(second.GetSceneObject().ActiveSelf());
  // AllScenes is shared by the whole program, so the size is only bounded from below.
  EXPECT_EQ(GUIScene::AllScenes().size() >= 2, true);
  // Switching the first back on switches the second off, and the list holds each once.
  first.GetSceneObject().SetActive(true);
  // The switch happens inside SetActive; no frame has to pass.
  EXPECT_FALSE(second.GetSceneObject().ActiveSelf());
  // Counts the entries that point at one stage, so a stage that was added again on being switched
  // back on would show up as 2.
  const auto count = [&](const GUIScene* s) {
    return std::count_if(GUIScene::AllScenes().begin(), GUIScene::AllScenes().end(),
                         [&](const engine::Handle<GUIScene>& h) { return h.Get() == s; });
  };
  EXPECT_EQ(count(&first), 1);
  EXPECT_EQ(count(&second), 1);
}

TEST_F(SceneTest, VisibilityDrivesCameraAndLightsOnlyWhileEnabled) {
  GUIScene& stage = Stage("Stage");
  scene.h.Step();
  // Fetched while the object is active and kept, so it can still be asked once the stage has
  // switched it off.
  engine::SceneObject& lights = stage.GetTransform().Find("Lights")->GetSceneObject();
  stage.SetVisible(false);
  EXPECT_FALSE(stage.MainCamera->Enabled());
  // The camera is switched as a component, the lights as a whole object.
  EXPECT_FALSE(lights.ActiveSelf());
  stage.SetVisible(true);
  EXPECT_TRUE(stage.MainCamera->Enabled());
  EXPECT_TRUE(lights.ActiveSelf());
  stage.SetEnabled(false);
  EXPECT_FALSE(stage.MainCamera->Enabled());
  stage.SetVisible(true);  // stored, not shown while the stage is off
  EXPECT_FALSE(stage.MainCamera->Enabled());
  // Switching the stage on applies the stored visibility, here true, so the camera comes back
  // without another SetVisible.
  stage.SetEnabled(true);
  EXPECT_TRUE(stage.MainCamera->Enabled());
  stage.SetCameraDepth(7);
  EXPECT_FLOAT_EQ(stage.MainCamera->Depth(), 7.0f);
}

TEST_F(SceneTest, OneShotSequencesEndOnceOnTheFirstFramePastTheirLength) {
  // The lengths are whole numbers of frames: 0.5 s is 15 frames and 0.2 s is 6. On that frame the
  // clip has reached its length but not passed it, so the end is due one frame later.
  struct Case {
    const char* what;
    engine::WrapMode wrap;
    float length;
    int framesWithoutEnd;  // frames that must not report (-1: never reports)
  };
  // 30 frames a second: 0.5 s is passed on frame 16, 0.2 s on frame 7.
  const Case cases[] = {
      {"half a second", engine::WrapMode::Once, 0.5f, 15},
      {"a fifth of a second", engine::WrapMode::Default, 0.2f, 6},
      {"a clamped clip", engine::WrapMode::ClampForever, 0.2f, 6},
      {"a loop", engine::WrapMode::Loop, 0.2f, -1},
  };
  for (const Case& c : cases) {
    // The case's text becomes the object's name and so returns in the report, as in "a loop:show".
    GUIAnim& channel = Channel(c.what, nullptr, c.length, c.wrap);
    std::vector<std::string> ends;
    channel.OnSequenceEnd = [&](engine::SceneObject* object, const std::string& name) {
      ends.push_back(object->Name() + ":" + name);
    };
    // Run before playing, so that the frames counted below all belong to the sequence.
    scene.h.Step();  // the channel's first frame
    EXPECT_FLOAT_EQ(channel.PlaySequence("show"), c.length) << c.what;
    EXPECT_EQ(channel.CurSequence(), "show");
    if (c.framesWithoutEnd < 0) {
      // Three seconds, or fifteen rounds of the 0.2 s loop, without one report.
      scene.h.Step(90);
      EXPECT_TRUE(ends.empty()) << c.what;
      continue;
    }
    scene.h.Step(c.framesWithoutEnd);
    EXPECT_TRUE(ends.empty()) << c.what;
    scene.h.Step();
    EXPECT_EQ(ends, std::vector<std::string>{std::string(c.what) + ":show"}) << c.what;
    // Another second shows that the end is not reported again, not even for the clamped clip,
    // which holds its last pose.
    scene.h.Step(30);
    EXPECT_EQ(ends.size(), 1u) << c.what;
    // Once the end is reported the channel names no current sequence.
    EXPECT_EQ(channel.CurSequence(), "");
  }
}

TEST_F(SceneTest, StoppedReplacedOrMissingSequencesReportNoEnd) {
  GUIAnim& channel = Channel("Hero", nullptr, 0.2f);
  int ends = 0;
  channel.OnSequenceEnd = [&](engine::SceneObject*, const std::string&) { ++ends; };
  // A clip the Animation does not have answers -1 and starts nothing; the second of frames after
  // it shows that no end follows.
  EXPECT_FLOAT_EQ(channel.PlaySequence("nothing"), -1.0f);
  EXPECT_FALSE(channel.IsPlaying());
  scene.h.Step(30);
  channel.PlaySequence("show");
  // Two frames are about 0.07 s, well inside the 0.2 s clip, so the stop comes before the end
  // could be reported.
  scene.h.Step(2);
  channel.StopSequence();
  EXPECT_FALSE(channel.IsPlaying());
  EXPECT_FLOAT_EQ(channel.CurTime(), 0.0f);
  scene.h.Step(30);
  channel.PlaySequence("show");
  // 0.1 s, half of the clip, so the end of "show" is still to come when "idle" takes over.
  scene.h.Step(3);
  channel.PlaySequence("idle");  // replaced by a loop: the watch follows the loop
  // Two seconds, far beyond the 0.2 s at which "show" would have ended.
  scene.h.Step(60);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(channel.CurSequence(), "idle");

  // Without an Animation the answer is 0, not the -1 of a missing clip; callers can tell the two
  // apart.
  auto& bare = scene.h.CreateObject("Bare").AddComponent<GUIAnim>();
  EXPECT_FLOAT_EQ(bare.PlaySequence("show"), 0.0f);
  EXPECT_EQ(bare.GetAnimation(), nullptr);
}

TEST_F(SceneTest, CrossFadesTakeTheTransitionTimeOfThePlayingClip) {
  struct Case {
    const char* what;
    std::vector<std::string> froms;
    std::vector<float> times;
    float expected;
  };
  // The fade is the time at the same index as the playing clip in `froms`. With "idle" playing,
  // the first case finds it at index 1 and takes 0.4. The others have no usable entry and fall
  // back to the 0.25 of the event block.
  const Case cases[] = {
      {"the playing clip's entry", {"run", "idle"}, {0.7f, 0.4f}, 0.4f},
      {"arrays of unequal length are ignored", {"idle"}, {0.4f, 0.9f}, 0.25f},
      {"no entry for the playing clip", {"run"}, {0.7f}, 0.25f},
      {"a zero time counts as none", {"idle"}, {0.0f}, 0.25f},
  };
  for (const Case& c : cases) {
    auto& object = scene.h.CreateObject(c.what);
    auto& anim = object.AddComponent<engine::Animation>();
    anim.AddClip("idle", 2.0f, engine::WrapMode::Loop);
    anim.AddClip("run", 2.0f, engine::WrapMode::Loop);
    anim.AddClip("attack", 1.0f);
    auto& channel = object.AddComponent<GUIAnim>();
    // "Attack" is the name the event calls the block by, "attack" the clip it plays; the
    // transition below is listed under the clip's spelling.
    channel.AnimEvents.push_back({{"Attack"}, &anim, "attack", 0.25f});
    channel.AnimTrans.push_back({{"attack"}, &anim, c.froms, c.times});
    // Must be playing before the event, since the transition is looked up by the clip being left.
    anim.Play("idle");
    channel.Event_PlayAnim("Attack");
    const engine::AnimationState* attack = anim.GetState("attack");
    EXPECT_TRUE(attack->enabled) << c.what;
    EXPECT_FLOAT_EQ(attack->fadeLength, c.expected) << c.what;
  }
}

TEST_F(SceneTest, ClipEventsCarryTheirTextToTheChannel) {
  GUIAnim& channel = Channel("Hero", nullptr, 1.0f);
  engine::Animation& anim = *channel.GetAnimation();
  // Replaces the clip's events. The block at 0.4 s does not exist, and the "Bow" after it shows
  // that an unknown name does not hold up later events.
  anim.GetState("show")->events = {{0.1f, "Event_RaiseMsg", "Wave"}, {0.4f, "Event_PlayAnim", "NoSuchBlock"},
                                   {0.5f, "Event_RaiseMsg", "Bow"}, {0.6f, "Event_PlayAnim", "ToIdle"}};
  channel.AnimEvents.push_back({{"ToIdle"}, &anim, "idle", 0.0f});
  // Kept in a shared pointer because the same pointer is handed in again to remove the listener.
  const auto listener = std::make_shared<const GNewUI::SequenceCallback>(
      [this](engine::SceneObject* object, const std::string& name) { heard.push_back(object->Name() + " " + name); });
  channel.AddSequenceEventHandler(listener);
  channel.PlaySequence("show");
  scene.h.StepSeconds(0.3f);
  EXPECT_EQ(heard, std::vector<std::string>{"Hero Wave"});
  // 0.55 s in all: past the unknown block and "Bow", but short of the switch to "idle" at 0.6 s.
  scene.h.StepSeconds(0.25f);
  EXPECT_EQ(heard, (std::vector<std::string>{"Hero Wave", "Hero Bow"}));
  EXPECT_FALSE(anim.IsPlaying("idle"));
  scene.h.StepSeconds(0.1f);
  EXPECT_TRUE(anim.IsPlaying("idle"));  // the block's clip, at once (no fade)
  EXPECT_FALSE(anim.IsPlaying("show"));
  // Removed once, it hears nothing more.
  channel.RemoveSequenceEventHandler(listener);
  // Called directly, without a clip, so silence here can only come from the removed listener.
  channel.Event_RaiseMsg("Later");
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(SceneTest, AScreenSizedTextureIsMadeOnceAndReleasedWithTheStage) {
  GUIScene& stage = Stage("Showcase");
  scene.h.Step();
  auto& image = scene.h.CreateObject("Img", &scene.canvas->GetTransform()).AddComponent<engine::ui::RawImage>();
  image.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  // The second argument replaces the image's alpha and leaves its red, green and blue alone, as
  // the colour check below shows.
  stage.PossessImage(&image.GetSceneObject(), 0.5f);
  engine::RenderTexture* texture = image.GetRenderTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 1280);
  EXPECT_EQ(texture->Height(), 720);
  EXPECT_EQ(texture->Depth(), 16);
  EXPECT_EQ(texture->Name(), "UISceneRT:Showcase");
  EXPECT_EQ(stage.MainCamera->TargetTexture(), texture);
  EXPECT_EQ(image.Color(), glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
  // Possessing the same image again reuses the texture, so the held count rises by one and not by
  // two.
  stage.PossessImage(&image.GetSceneObject(), 1.0f);
  EXPECT_EQ(image.GetRenderTexture(), texture);
  EXPECT_EQ(engine::RenderTexture::TemporaryHeldCount(), heldBefore + 1);
  // Destroyed, the stage takes its texture back from the camera and releases it.
  engine::Camera* camera = stage.MainCamera.Get();
  // Only the stage component goes; the camera is on a child object and stays alive to be asked for
  // its target.
  engine::Object::Destroy(&stage);
  // Destroy takes effect as the frame runs, so the counts are read after a step.
  scene.h.Step();
  EXPECT_EQ(engine::RenderTexture::TemporaryHeldCount(), heldBefore);
  EXPECT_EQ(camera->TargetTexture(), nullptr);

  // A stage of its own size.
  GUIScene& sized = Stage("Sized");
  // Set before PossessImage, which is the call that makes the texture.
  sized.ViewportSize = {256, 128};
  sized.PossessImage(&image.GetSceneObject(), 1.0f);
  EXPECT_EQ(image.GetRenderTexture()->Width(), 256);
  EXPECT_EQ(image.GetRenderTexture()->Height(), 128);
  // An authored target stays the camera's and is not the stage's to release.
  GUIScene& authored = Stage("Authored");
  // Constructed directly rather than taken from the pool, so it does not enter the held count.
  engine::RenderTexture own(64, 64, 16, engine::RenderTextureFormat::Default, "own");
  authored.MainCamera->SetTargetTexture(&own);
  // The camera's existing target is handed back and nothing is made, whatever size is asked for.
  EXPECT_EQ(authored.GetRenderTexture(0, 0), &own);
  // Whole objects this time, cameras included, so the authored camera is gone before `own` leaves
  // scope.
  engine::Object::Destroy(&authored.GetSceneObject());
  engine::Object::Destroy(&sized.GetSceneObject());
  scene.h.Step();
  EXPECT_EQ(engine::RenderTexture::TemporaryHeldCount(), heldBefore);
}

TEST_F(SceneTest, ChannelsOutsideTheListAnswerMinusOne) {
  GUIScene& stage = Stage("Stage", 2);
  // The list now has two working channels, 0 and 1, and an empty entry at 2; index 3 is the first
  // one past its end.
  stage.UiAinm.emplace_back(nullptr);
  int ends = 0;
  const auto count = [&](engine::SceneObject*, const std::string&) { ++ends; };
  EXPECT_FLOAT_EQ(stage.PlaySequence(-1, "show", count), -1.0f);
  EXPECT_FLOAT_EQ(stage.PlaySequence(3, "show", count), -1.0f);
  EXPECT_FLOAT_EQ(stage.PlaySequence(2, "show", count), -1.0f);  // a missing channel
  EXPECT_FLOAT_EQ(stage.PlaySequence(1, "show", count), 1.0f);
  // The empty entry counts too, so a number below the count is no promise that the channel exists.
  EXPECT_EQ(stage.GetChannelCount(), 3);
  scene.h.StepSeconds(1.1f);
  // One end for the one call that was accepted; the callbacks given with the refused calls are
  // never run.
  EXPECT_EQ(ends, 1);
}

TEST_F(SceneTest, InitRunsTheAuthoredRestartCallsEachTime) {
  // The second call aims at an object that is not in the scene, and two calls follow it, so the
  // checks after Init show whether the list is carried on past a failure.
  engine::SceneObject& root = AuthoredStage(R"([
      {"target": {"object": "Hero"}, "type": "GUIAnim", "method": "PlaySequence", "argument": "show"},
      {"target": "Canvas/Gone", "type": "Toggle", "method": "set_isOn", "argument": true},
      {"target": {"object": "Mark"}, "type": "Toggle", "method": "set_isOn", "argument": true},
      {"target": {"object": ""}, "type": "GUIScene", "method": "SetVisible", "argument": false}])");
  auto* stage = root.GetComponent<GUIScene>();
  ASSERT_NE(stage, nullptr);
  // The call with the missing target is kept in the list; its target is looked up when the call
  // runs, not when the template is read.
  ASSERT_EQ(stage->OnRestart.GetPersistentEventCount(), 4);
  GUIAnim* hero = stage->GetAnim(0);
  ASSERT_NE(hero, nullptr);
  auto* mark = root.GetTransform().Find("Mark")->GetSceneObject().GetComponent<engine::ui::Toggle>();
  // Made, the stage has run nothing yet.
  scene.h.Step();
  EXPECT_FALSE(hero->IsPlaying());
  EXPECT_FALSE(mark->IsOn());
  EXPECT_TRUE(stage->IsVisible());

  stage->Init();
  EXPECT_EQ(hero->CurSequence(), "show");
  EXPECT_TRUE(mark->IsOn());
  // Set by the last of the four calls, after the one that failed.
  EXPECT_FALSE(stage->IsVisible());
  // A call whose target is gone is logged; the calls after it still ran.
  EXPECT_TRUE(scene.h.LogContains("Control event: no object 'Canvas/Gone' for Toggle.set_isOn"));

  // Another Init starts the opening sequence again.
  scene.h.StepSeconds(0.5f);
  // The stage was hidden by the first Init, yet its channel's clock has run on.
  EXPECT_GT(hero->CurTime(), 0.4f);
  stage->Init();
  // Read without a frame in between: playing the sequence that is already running puts it back to
  // its start.
  EXPECT_FLOAT_EQ(hero->CurTime(), 0.0f);
  EXPECT_EQ(hero->CurSequence(), "show");
}

TEST_F(SceneTest, AMalformedRestartListIsRefusedAndTheRestOfTheStageRead) {
  // In turn: a call without a method, a target object the template does not contain, and a single
  // object where a list is expected.
  for (const char* bad : {R"([{"target": {"object": "Hero"}, "type": "GUIAnim", "argument": "show"}])",
                          R"([{"target": {"object": "Nowhere"}, "type": "GUIAnim", "method": "PlaySequence"}])",
                          R"({"target": "Hero"})"}) {
    // Every pass expects the same message, so an earlier one must not satisfy this check.
    scene.h.ClearLog();
    engine::SceneObject& root = AuthoredStage(bad);
    auto* stage = root.GetComponent<GUIScene>();
    ASSERT_NE(stage, nullptr) << bad;
    EXPECT_TRUE(scene.h.LogContains("field 'OnRestart' of GUIScene has a wrong value")) << bad;
    EXPECT_EQ(stage->OnRestart.GetPersistentEventCount(), 0) << bad;
    // The field beside the refused one, UiAinm, has still been read from the same component.
    ASSERT_EQ(stage->GetChannelCount(), 1) << bad;
    // With an empty list Init has nothing to call, so the channel stays still.
    stage->Init();
    EXPECT_FALSE(stage->GetAnim(0)->IsPlaying()) << bad;
    engine::Object::Destroy(&root);
    scene.h.Step();
  }
}

// A list of two rows inside a scroll view: the upper row plain, the lower one holding a
// GUIUnDragable, both read from one template.
engine::SceneObject& ScrollList(uitest::UiScene& ui) {
  std::string error;
  // The content is 1000 high in a view of 400, which leaves room to scroll up by the 100 pixels
  // the tests drag. Both rows carry an Image for the touch to land on.
  const auto parsed = engine::ObjectTemplate::Parse(R"({"name": "List",
      "transform": {"type": "RectTransform", "fields": {"sizeDelta": [400, 400]}},
      "components": [{"type": "Image"},
                     {"type": "ScrollRect", "fields": {"content": {"component": "RectTransform", "object": "Content"}, "horizontal": false, "movementType": 0}}],
      "children": [{"name": "Content",
        "transform": {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [400, 1000]}},
        "children": [
          {"name": "Plain", "transform": {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
             "pivot": [0.5, 1], "sizeDelta": [400, 200], "anchoredPosition": [0, 0]}},
           "components": [{"type": "Image"}]},
          {"name": "Turner", "transform": {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
             "pivot": [0.5, 1], "sizeDelta": [400, 200], "anchoredPosition": [0, -200]}},
           "components": [{"type": "Image"}, {"type": "GUIUnDragable"}]}]}]})",
                                                     error);
  EXPECT_TRUE(parsed.has_value()) << error;
  engine::SceneObject& list = parsed->Instantiate(ui.h.Engine(), &ui.canvas->GetTransform());
  // Puts the list's centre at y 360; with a height of 400 the rows meet exactly there.
  list.GetComponent<engine::ui::RectTransform>()->SetPosition({640.0f, 360.0f, 0.0f});
  ui.h.Step();
  return list;
}

TEST(GUIUnDragableTest, ADragStartingOnItLeavesTheScrollViewStill) {
  RegisterUiFrameworkTypes();
  // The list spans y 160 to 560: the plain row the upper half, the other row the lower.
  struct Case {
    const char* what;
    float pressY;
    bool switchedOff;
    float moved;
  };
  // 460 lies in the plain row, from 360 to 560, and 260 in the row below it, from 160 to 360. The
  // third case presses the same spot as the second, so only the switched-off component can make
  // the difference.
  for (const Case& c : {Case{"plain row", 460.0f, false, 100.0f}, Case{"undragable row", 260.0f, false, 0.0f},
                        Case{"undragable row switched off", 260.0f, true, 100.0f}}) {
    // A new scene for each case, so no touch or scroll position carries over.
    uitest::UiScene ui;
    engine::SceneObject& list = ScrollList(ui);
    auto* content = list.GetComponent<engine::ui::ScrollRect>()->Content();
    ASSERT_NE(content, nullptr) << c.what;
    auto* guard = list.GetTransform().Find("Content/Turner")->GetSceneObject().GetComponent<GNewUI::GUIUnDragable>();
    ASSERT_NE(guard, nullptr) << c.what;
    // Switches the component alone; the row and its Image remain and still take the touch.
    guard->SetEnabled(!c.switchedOff);
    // Past the drag threshold, then 100 pixels up.
    ui.Touch(engine::TouchPhase::Began, {640.0f, c.pressY});
    // These 20 pixels go into starting the drag. The content follows from here on, which is why
    // the expected movement is 100 and not 120.
    ui.Touch(engine::TouchPhase::Moved, {640.0f, c.pressY + 20.0f});
    ui.Touch(engine::TouchPhase::Moved, {640.0f, c.pressY + 120.0f});
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, c.moved) << c.what;
    ui.Touch(engine::TouchPhase::Ended, {640.0f, c.pressY + 120.0f});
    if (c.moved == 0.0f) {
      // Half a second after the release, to see that the content does not start to move late.
      ui.h.StepSeconds(0.5f);
      EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f) << c.what;
    }
  }
}

}  // namespace
}  // namespace client::test
