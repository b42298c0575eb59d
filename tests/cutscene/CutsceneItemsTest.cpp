// The makers' timeline items: typing, dialogue text by type, the bubble's layout and hide, the
// stop button under the escape key and taps, and the fades.
#include "CutsceneFixture.h"
#include "timeline/TimelineTrack.h"
#include "timeline/TrackGroup.h"
#include "cutscene/CutsceneTextItems.h"
#include "engine/Input.h"
#include "engine/ScriptedInput.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace client::test {
namespace {

// The file name without its extension matches the CG_Intro element in the test's configuration,
// where the dialogue lines are found.
constexpr const char* kIntro = "Assets/Outputs/CG/CG_Intro.prefab";

TEST(TypingTest, LettersRoundHalvesToEvenAndCountCodePoints) {
  struct Case {
    size_t letters;
    float fraction;
    size_t typed;
  };
  // Exact halves go to the even neighbour: 5 x 0.5 = 2.5 gives 2, 6 x 0.75 = 4.5 gives 4, and 7 x
  // 0.5 = 3.5 gives 4. Fractions outside 0 to 1 are held to the text, so 1.5 types all 5 letters
  // and -0.2 none.
  for (const Case c : {Case{5, 0.25f, 1}, Case{5, 0.5f, 2}, Case{6, 0.75f, 4}, Case{7, 0.5f, 4}, Case{5, 1.5f, 5}, Case{5, -0.2f, 0}, Case{0, 0.5f, 0}}) {
    EXPECT_EQ(TypedLetters(c.letters, c.fraction), c.typed) << c.letters << " x " << c.fraction;
  }
  // The accented letter takes two bytes in UTF-8: six bytes, five letters.
  EXPECT_EQ(LetterCount("h\xC3\xA9llo"), 5u);
  // Two letters are three bytes here; cutting by bytes would split the accented one.
  EXPECT_EQ(FirstLetters("h\xC3\xA9llo", 2), "h\xC3\xA9");
  EXPECT_EQ(FirstLetters("abc", 9), "abc");
}

class ItemsTest : public CutsceneTest {
 protected:
  void SetUp() override {
    CutsceneTest::SetUp();
    // The item looks up the id "hi": name is the speaker and content the line. Type All shows both
    // joined without a space, "AnnWelcome home".
    files["/res/Configs/CgConfig.xml"] =
        "<R><CG_Intro><Dialogue><hi name=\"Ann\" content=\"Welcome home\"/></Dialogue></CG_Intro></R>";
  }
  // Plays an own-camera cut-scene of `seconds` whose actor group holds a text and a stop item.
  void PlayWithItems(float seconds, bool dontSkip = false, CGGlobal::CameraType type = CGGlobal::CameraType::CGCamera) {
    auto asset = Timeline("CG_Intro", type, seconds, [this, seconds](engine::SceneObject& root) {
      engine::SceneObject& reel = root.GetTransform().Find("Reel")->GetSceneObject();
      engine::SceneObject& panel = harness.CreateObject("Panel", &root.GetTransform());
      harness.CreateObject("Line", &panel.GetTransform()).AddComponent<engine::ui::Text>().SetText("old");
      engine::SceneObject& jump = harness.CreateObject("Jump", &root.GetTransform());
      jump.AddComponent<engine::ui::Button>();
      engine::SceneObject& stop = harness.CreateObject("Stop", &root.GetTransform());
      stop.AddComponent<engine::ui::Button>();
      // Starts hidden, so a test that finds it active knows that the item showed it.
      stop.SetActive(false);

      auto& panelGroup = harness.CreateObject("PanelGroup", &reel.GetTransform()).AddComponent<Storyreel::ActorTrackGroup>();
      panelGroup.SetActor(&panel.GetTransform());
      auto& panelTrack = harness.CreateObject("Track", &panelGroup.GetTransform()).AddComponent<Storyreel::ActorItemTrack>();
      auto& typing = harness.CreateObject("Typing", &panelTrack.GetTransform()).AddComponent<Storyreel::TextGenerationEvent>();
      // This is the dialogue id, not the text to show.
      typing.textValue = "hi";
      typing.dialogueType = Storyreel::DialogueType::All;
      typing.firetime = 0.0f;
      typing.duration = 1.0f;

      auto& jumpGroup = harness.CreateObject("JumpGroup", &reel.GetTransform()).AddComponent<Storyreel::ActorTrackGroup>();
      jumpGroup.SetActor(&jump.GetTransform());
      auto& jumpTrack = harness.CreateObject("Track", &jumpGroup.GetTransform()).AddComponent<Storyreel::ActorItemTrack>();
      auto& stopItem = harness.CreateObject("StopItem", &jumpTrack.GetTransform()).AddComponent<Storyreel::SetStopEvent>();
      // This points into the model that Timeline() destroys after taking the template. Tests must
      // use StopButton(), which finds the button of the running instance.
      stopItem.StopButton = &stop;
      // The stop item spans the whole cut-scene, so escape is listened for from start to end.
      stopItem.duration = seconds;
    });
    manager->PlayCG(kIntro, 1, nullptr, dontSkip);
    Complete(kIntro, asset);
    // CurCGGlobal() can be read here because Complete() has already started the cut-scene. The
    // pointer is good only while that instance lives, and each call of PlayWithItems renews it.
    instance = &manager->CurCGGlobal()->GetSceneObject();
  }
  std::string Line() { return instance->GetTransform().Find("Panel/Line")->GetSceneObject().GetComponent<engine::ui::Text>()->GetText(); }
  engine::SceneObject& StopButton() { return instance->GetTransform().Find("Stop")->GetSceneObject(); }
  int Frame() { return harness.Engine().GetTime().FrameCount(); }
  void Escape(std::initializer_list<int> inFrames) {
    engine::ScriptedInput script;
    // Frames count from the current one, so Escape({1}) presses the key in the next frame that is
    // stepped.
    for (const int f : inFrames) script.KeyPress(Frame() + f, engine::KeyCode::Escape);
    script.Install(harness.Engine().GetInput());
  }

  engine::SceneObject& UiObject(const char* name, engine::SceneObject& parent) {
    engine::SceneObject& object = harness.CreateObject(name);
    // The transform is replaced before the parent is set, so the link is made on the RectTransform
    // that stays.
    object.ReplaceTransform(std::make_unique<engine::ui::RectTransform>());
    object.GetTransform().SetParent(&parent.GetTransform(), false);
    return object;
  }

  engine::SceneObject* instance = nullptr;
};

TEST_F(ItemsTest, TextGenerationTypesTheDialogueLine) {
  PlayWithItems(5.0f);
  // The typing item lasts one second. Eighteen frames end inside it, and the twenty that follow
  // run past its end.
  Steps(18);
  const std::string half = Line();
  EXPECT_GT(half.size(), 0u);
  EXPECT_LT(half.size(), std::string("AnnWelcome home").size());
  // rfind with position 0 can match only at the start, so this checks that the partial text is a
  // prefix of the full line.
  EXPECT_EQ(std::string("AnnWelcome home").rfind(half, 0), 0u) << half;
  Steps(20);
  EXPECT_EQ(Line(), "AnnWelcome home");
}

TEST_F(ItemsTest, DialogueTypeChoosesTheTextAndAnUnknownTypeIsAnError) {
  // The request alone is enough for the lookup: its load is never completed, yet the cases below
  // find their lines.
  manager->PlayCG(kIntro, 1, nullptr, false);
  engine::SceneObject& actor = harness.CreateObject("Actor");
  harness.CreateObject("Label", &actor.GetTransform()).AddComponent<engine::ui::Text>();
  struct Case {
    int type;
    const char* id;
    const char* shown;
  };
  // Type 7 clears the text and logs the error, while an unknown id leaves the earlier text in
  // place without that error.
  for (const Case c : {Case{0, "hi", "Ann"}, Case{1, "hi", "Welcome home"}, Case{2, "hi", "AnnWelcome home"}, Case{7, "hi", ""},
                       Case{1, "missing", "kept"}}) {
    logged.clear();
    auto& item = harness.CreateObject("Item").AddComponent<Storyreel::TextGenerationEvent>();
    item.textValue = c.id;
    // A marker that shows whether Trigger wrote to the field at all.
    item.realTextValue = "kept";
    item.dialogueType = static_cast<Storyreel::DialogueType>(c.type);
    item.Trigger(actor);
    EXPECT_EQ(item.realTextValue, c.shown) << c.type;
    EXPECT_EQ(Logged("Error dialogueType!!!"), c.type == 7);
  }
}

TEST_F(ItemsTest, BubbleLaysOutForItsTextAndHidesAfterItsDuration) {
  engine::SceneObject& bubbleObject = harness.CreateObject("Bubble");
  auto& bubble = bubbleObject.AddComponent<TextBubble>();
  engine::SceneObject& back = UiObject("Back", bubbleObject);
  bubble.image = &back.AddComponent<engine::ui::Image>();
  engine::SceneObject& label = UiObject("Label", bubbleObject);
  bubble.text = &label.AddComponent<engine::ui::Text>();
  // The value 25 gives a back of 165 by 85, and the label gets the same width.
  bubble.OnInit(25);
  const auto* rect = dynamic_cast<engine::ui::RectTransform*>(&back.GetTransform());
  ASSERT_NE(rect, nullptr);
  EXPECT_FLOAT_EQ(rect->SizeDelta().x, 165.0f);
  EXPECT_FLOAT_EQ(rect->SizeDelta().y, 85.0f);
  EXPECT_FLOAT_EQ(dynamic_cast<engine::ui::RectTransform*>(&label.GetTransform())->SizeDelta().x, 165.0f);
  EXPECT_NEAR(bubble.DeltaHeight.y, 2.3f, 1e-5f);
  // A second OnInit lays the same objects out again, down to 60 by 25, so a bubble can be reused.
  // The hide check below counts its frames from this call.
  bubble.OnInit(3);
  EXPECT_FLOAT_EQ(rect->SizeDelta().x, 60.0f);
  EXPECT_FLOAT_EQ(rect->SizeDelta().y, 25.0f);
  // The bubble must still show after 55 frames and be gone by 65, which brackets its duration
  // without fixing the exact frame.
  Steps(55);
  EXPECT_TRUE(bubbleObject.ActiveSelf());
  Steps(10);
  EXPECT_FALSE(bubbleObject.ActiveSelf());
}

TEST_F(ItemsTest, ThirdEscapePressStopsAndTheCounterResetsAfterThreeSeconds) {
  // Thirty seconds is far longer than the frames stepped here, so a finish can only come from the
  // presses.
  PlayWithItems(30.0f);
  Steps(3);
  Escape({1});
  Steps(3);
  EXPECT_TRUE(StopButton().ActiveSelf()) << "the first press shows the stop button";
  Steps(100);
  EXPECT_FALSE(StopButton().ActiveSelf()) << "3 s without a press hide it again";
  // Three fresh presses are scripted, so the stop does not lean on the one made before the wait.
  Escape({1, 10, 20});
  Steps(25);
  EXPECT_EQ(Calls(), "start true,finish true");
  EXPECT_EQ(manager->CurCGGlobal(), nullptr);
  // The cut-scene used its own camera, so the main camera must be back on once it has stopped.
  EXPECT_TRUE(mainCamera->Enabled());
}

TEST_F(ItemsTest, TapOnTheStopButtonStopsAtOnce) {
  PlayWithItems(30.0f);
  // The item has to be triggered by a few frames first; before that nothing listens to the button.
  Steps(3);
  // Invoke raises the click event directly, so the button need not be showing.
  StopButton().GetComponent<engine::ui::Button>()->OnClick().Invoke();
  // No frame is stepped after the tap: the finish callback has already run when Invoke returns.
  EXPECT_EQ(Calls(), "start true,finish true");
}

TEST_F(ItemsTest, EachTriggerListensOnceToTheJumpAndStopButtonsAndAStopLetsGoOfBoth) {
  engine::SceneObject& jump = harness.CreateObject("Jump");
  auto& jumpButton = jump.AddComponent<engine::ui::Button>();
  engine::SceneObject& stop = harness.CreateObject("Stop");
  auto& stopButton = stop.AddComponent<engine::ui::Button>();
  stop.SetActive(false);
  auto& item = harness.CreateObject("StopItem").AddComponent<Storyreel::SetStopEvent>();
  item.StopButton = &stop;
  // Triggering again must not stack listeners, or a single tap would be handled several times.
  for (int trigger = 1; trigger <= 3; ++trigger) {
    item.Trigger(jump);
    EXPECT_EQ(jumpButton.OnClick().ListenerCount(), 1) << "trigger " << trigger;
    EXPECT_EQ(stopButton.OnClick().ListenerCount(), 1) << "trigger " << trigger;
  }
  jumpButton.OnClick().Invoke();
  EXPECT_TRUE(stop.ActiveSelf()) << "a tap on the jump button shows the stop button";
  stopButton.OnClick().Invoke();
  // The tap on the stop button removes both listeners, its own included, while its click event is
  // still being raised.
  EXPECT_EQ(jumpButton.OnClick().ListenerCount(), 0);
  EXPECT_EQ(stopButton.OnClick().ListenerCount(), 0);
  item.Trigger(jump);
  EXPECT_EQ(jumpButton.OnClick().ListenerCount(), 1) << "a trigger after the stop listens again";
  EXPECT_EQ(stopButton.OnClick().ListenerCount(), 1);
}

TEST_F(ItemsTest, EscapeDoesNothingToUnskippableOrGameCameraCutscenes) {
  // Each pass breaks one condition: the first has its own camera but may not be skipped, the
  // second may be skipped but runs in the game camera.
  for (const bool dontSkip : {true, false}) {
    SCOPED_TRACE(dontSkip ? "not skippable" : "game camera");
    Run("cgCalls = {}");
    PlayWithItems(30.0f, dontSkip, dontSkip ? CGGlobal::CameraType::CGCamera : CGGlobal::CameraType::GameCamera);
    Steps(3);
    // Four presses, one more than would stop a skippable cut-scene with its own camera.
    Escape({1, 5, 10, 15});
    Steps(20);
    EXPECT_FALSE(StopButton().ActiveSelf());
    EXPECT_NE(manager->CurCGGlobal(), nullptr);
    // This load stays pending. Complete() matches by path, so the second pass still finds its own
    // request for the intro.
    manager->PlayCG("Assets/Outputs/CG/CG_Next.prefab", 1, nullptr, false);
    Steps(1);
  }
}

TEST_F(ItemsTest, FadesBlendTheirColourAndGoOnTheUiLayerInTheGameCamera) {
  manager->PlayCG(kIntro, 1, nullptr, false);
  // The running cut-scene must be of the game-camera type, since that is the case in which the
  // fade's object moves to the UI layer.
  Complete(kIntro, Timeline("CG_Intro", CGGlobal::CameraType::GameCamera, 3.0f));
  auto& fade = harness.CreateObject("Fade").AddComponent<Storyreel::FadeFromBlack>();
  auto& image = harness.CreateObject("Cover").AddComponent<engine::ui::Image>();
  // Switched off first, so that the check after Trigger proves the fade turned it on.
  image.SetEnabled(false);
  fade.image = &image;
  fade.duration = 2.0f;
  fade.Trigger();
  EXPECT_EQ(fade.GetSceneObject().Layer(), engine::LayerMask::NameToLayer("UI"));
  EXPECT_TRUE(image.Enabled());
  EXPECT_FLOAT_EQ(image.Color().a, 1.0f);
  // A quarter of the two seconds has passed, so alpha has gone from 1 to 1 - 0.5 / 2 = 0.75.
  fade.UpdateTime(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(image.Color().a, 0.75f);
  fade.End();
  EXPECT_FALSE(image.Enabled());
  // Playing backwards enters the fade at its end, so the image is on again but fully transparent.
  fade.ReverseEnd();
  EXPECT_TRUE(image.Enabled());
  EXPECT_FLOAT_EQ(image.Color().a, 0.0f);
  // 3.0 lies past the duration of 2.0, while 1.0 below lies inside and shows the image again.
  fade.SetTime(3.0f, 0.0f);
  EXPECT_FALSE(image.Enabled()) << "a time outside the action hides it";
  fade.SetTime(1.0f, 0.0f);
  EXPECT_TRUE(image.Enabled());
  fade.Stop();
  EXPECT_FALSE(image.Enabled());
}

}  // namespace
}  // namespace client::test
