// The update screen's texts and promotion, and the message box, on the sample's own screen
// objects.
#include <string>
#include <vector>

#include "UpdateScreensFixture.h"
#include "engine/bundles/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "ui/containers/GNewListBase.h"
#include "update/GameUpdateMan.h"
#include "update/HotUpdateViewer.h"
#include "update/UpdatePromotionParams.h"

namespace client::test {
namespace {

// Checks the update flow's visible results, from pure text formatting and promotion parsing up to
// the view and message box acting on real panels. The plain tests need no engine; the fixture
// tests make a HotUpdateViewer or WaitForUserClick, drive it by calls, presses or harness steps,
// and read the panels back. Message boxes share one static answer code, which is why several tests
// follow it across boxes. Promotion tests put a fake player behind the host's video callbacks to
// control when a video ends.
TEST(UpdateSizeTextTest, CutsToOneDecimalAndSwitchesUnitsAtOneMegabyte) {
  struct Case { std::int64_t size; const char* text; };
  // The unit follows from the byte count before rounding: 1048575 is just below one megabyte, so
  // it stays in KB although 1023.999 rounds to 1024. A trailing zero decimal is dropped, and
  // 300000 / 1024 = 292.97 reads 293.
  for (const Case c : {Case{1048576, "1 MB"}, Case{1048575, "1024 KB"}, Case{5767168, "5.5 MB"}, Case{10485760, "10 MB"},
                       Case{300000, "293 KB"}, Case{0, "0 KB"}, Case{1153434, "1.1 MB"}}) {
    EXPECT_EQ(GameUpdateMan::DownloadSizeText(c.size), c.text) << c.size;
  }
  // Install space drops the fraction instead of rounding: 1048575 / 1024 = 1023.999 gives 1023
  // here but 1024 in the download text above.
  EXPECT_EQ(GameUpdateMan::InstallSpaceText(1048575), "1023 KB");
  EXPECT_EQ(GameUpdateMan::InstallSpaceText(5 * 1048576 + 1), "5 MB");
  struct Screen { std::int64_t finished, total; float kbs; const char* text; };
  // Speed comes in KB/s and picks its unit apart from the sizes: 1536 / 1024 reads 1.5 MB/s beside
  // sizes still in KB. Kilobytes are rounded to whole numbers, so 900000 / 1024 = 878.9 reads 879.
  for (const Screen s : {Screen{3145728, 10485760, 512, "(3 MB / 10 MB)(512 KB/s)"},
                         Screen{524288, 900000, 1536, "(512 KB / 879 KB)(1.5 MB/s)"},
                         Screen{0, 0, 0, "(0 KB / 0 KB)(0 KB/s)"},
                         Screen{1572864, 2097152, 2048, "(1.5 MB / 2 MB)(2 MB/s)"}}) {
    EXPECT_EQ(HotUpdateViewer::SizeText(s.finished, s.total, s.kbs), s.text);
  }
}

TEST(UpdateSizeTextTest, PicturePathsLoseOnlyTheirExtension) {
  EXPECT_EQ(HotUpdateViewer::PicturePathWithoutExtension("UI/Promo/a.png"), "UI/Promo/a");
  EXPECT_EQ(HotUpdateViewer::PicturePathWithoutExtension("UI/Promo/a"), "UI/Promo/a");
  // The cut falls at the dot even when it belongs to a folder name, taking the rest of the path
  // with it.
  EXPECT_EQ(HotUpdateViewer::PicturePathWithoutExtension("UI/v1.2/a"), "UI/v1");
}

TEST(UpdatePromotionParamsTest, KeepsDocumentOrderAndWhatCameBeforeAnError) {
  UpdatePromotionParams params;
  ASSERT_TRUE(params.ParseFromXmlString(
      R"(<P><Video path="a.mp4"/><Item path="x"/><Picture path="p1"/><Video/><Picture path="p2.png"/></P>)"));
  // The Item element is skipped, while the Video without a path still counts and holds an empty
  // optional, so positions match the document.
  ASSERT_EQ(params.VideoPaths.size(), 2u);
  EXPECT_EQ(params.VideoPaths[0], "a.mp4");
  EXPECT_FALSE(params.VideoPaths[1].has_value());
  ASSERT_EQ(params.PicturePaths.size(), 2u);
  EXPECT_EQ(params.PicturePaths[1], "p2.png");
  // The Video tag is never closed, so parsing fails before "b" is added, and the two earlier
  // entries stay.
  EXPECT_FALSE(params.ParseFromXmlString("<P><Video path=\"b\"/"));
  EXPECT_EQ(params.VideoPaths.size(), 2u);
  // A second reading appends again.
  ASSERT_TRUE(params.ParseFromXmlString(R"(<P><Video path="c"/></P>)"));
  EXPECT_EQ(params.VideoPaths.back(), "c");
}

TEST_F(UpdateScreensTest, ProgressAndSizeTexts) {
  HotUpdateViewer view;
  auto* bar = At(hot, "Frame_Info/Frame_Progress/Mask_Sld/Sld_New")->GetComponent<engine::ui::Slider>();
  const char* percent = "Frame_Info/Frame_Progress/Lab_Package/Lab_Progress";
  EXPECT_FALSE(ShownAt(hot, "Frame_Info/Frame_Progress"));
  EXPECT_FALSE(ShownAt(hot, "Frame_Info/Lab_Size"));

  // A zero total must not be divided by: the frame appears with an empty percentage and an empty
  // bar.
  view.SetFileDownloadInfo(0, 0, 0);
  EXPECT_TRUE(ShownAt(hot, "Frame_Info/Frame_Progress"));
  EXPECT_EQ(TextAt(hot, percent), "");
  EXPECT_EQ(bar->Value(), 0.0f);
  EXPECT_EQ(TextAt(hot, "Frame_Info/Lab_Size"), "(0 KB / 0 KB)(0 KB/s)");
  // Bar and label differ on purpose of the check: a complete download fills the bar while the
  // label reads 98. Only the enter-game progress below brings the label to 100.
  view.SetFileDownloadInfo(900000, 900000, 100);
  EXPECT_EQ(TextAt(hot, percent), "98 %");
  EXPECT_EQ(bar->Value(), 1.0f);

  view.SetEnterGameProgress(1.2f);
  EXPECT_EQ(TextAt(hot, percent), "100 %");
  // Values above one are clamped, as 1.2 showed, but a negative one is ignored, so label and bar
  // keep the 0.25 set here.
  view.SetEnterGameProgress(0.25f);
  view.SetEnterGameProgress(-1);
  EXPECT_EQ(TextAt(hot, percent), "25 %");
  EXPECT_FLOAT_EQ(bar->Value(), 0.25f);

  view.SetInstallInfo("writing");
  view.SetInstallProgress(1, 214);
  EXPECT_TRUE(ShownAt(hot, "Frame_Info/Lab_Size"));
  EXPECT_EQ(TextAt(hot, "Frame_Info/Lab_Size"), "(1 / 214)");
  EXPECT_EQ(TextAt(hot, "Frame_Info/Lab_Tips4"), "writing");
  // The check text shares Lab_Size with the install counter and replaces "(1 / 214)" while that
  // label is visible.
  view.SetCheckExistingText("checking");
  EXPECT_EQ(TextAt(hot, "Frame_Info/Lab_Size"), "checking");
  // A zero total hides the label, and text sent to it while hidden is dropped, so the old
  // "checking" remains underneath.
  view.SetInstallProgress(0, 0);
  EXPECT_FALSE(ShownAt(hot, "Frame_Info/Lab_Size"));
  view.SetCheckExistingText("hidden stays hidden");
  EXPECT_EQ(TextAt(hot, "Frame_Info/Lab_Size"), "checking");
  view.SetInstallProgress(-1, 5);
  EXPECT_FALSE(ShownAt(hot, "Frame_Info/Lab_Size"));

  view.SetPackageNum(1, 2);
  EXPECT_EQ(TextAt(hot, "Frame_Info/Frame_Progress/Lab_Package"), "(1/2)");
  view.PrepareEnterGame();
  EXPECT_EQ(TextAt(hot, "Frame_Info/Frame_Progress/Lab_Package"), "");
  EXPECT_FALSE(ShownAt(hot, percent));

  view.SetCurrentVersion("1.0.2.0");
  EXPECT_EQ(TextAt(hot, "Lab_Tips1"), texts.Get("UpdateString_CurrentVersion") + "1.0.2.0");
  view.SetCircle(true, "wait");
  EXPECT_TRUE(circle->ActiveSelf());
  EXPECT_EQ(TextAt(circle, "Lab_Circle"), "wait");
  // A null text shows the circle but leaves its previous label alone.
  view.SetCircle(true, nullptr);
  EXPECT_EQ(TextAt(circle, "Lab_Circle"), "wait");
  view.SetCircle(false, nullptr);
  EXPECT_FALSE(circle->ActiveSelf());
}

TEST_F(UpdateScreensTest, ViewWithoutItsScreenDoesNothing) {
  // Cleared before the view is made, so the view has no panel to work on. The fixture's own
  // pointer still allows the panel to be inspected afterwards.
  UpdateScreenHost::Current().PanelHotUpdate = nullptr;
  HotUpdateViewer view;
  view.SetFileDownloadInfo(1, 2, 3);
  view.StartPromotion();
  view.Destroy();
  EXPECT_EQ(TextAt(hot, "Frame_Info/Lab_Size"), "");
  // Fails only if the promotion frame is shown while its video image is not; a hidden frame passes
  // whatever the image's state.
  EXPECT_FALSE(ShownAt(hot, "Frame_Info/Frame_Promotion") && !ShownAt(hot, "Frame_Info/Frame_Promotion/Img_Video"));
}

TEST_F(UpdateScreensTest, BoxShowsOnlyWhatItIsGiven) {
  EXPECT_EQ(WaitForUserClick::CurMsgBox(), nullptr);
  // Starts from a value other than MB_OK so that the write is visible: with no open box the call
  // returns false and still sets MB_OK.
  MessageBoxStyle style = MessageBoxStyle::MB_OkCancel;
  EXPECT_FALSE(WaitForUserClick::GetCurMsgBoxStyle(style));
  EXPECT_EQ(style, MessageBoxStyle::MB_OK);

  // Gives the No button a known place. A lone Yes button is expected at x 0, and in the two-button
  // layout at -150, opposite this 150.
  BoxButton("Btn_No").RectTrans().SetAnchoredPosition({150, -120});
  {
    WaitForUserClick plain(MessageBoxStyle::MB_OK, "text", "title", "", "");
    EXPECT_FALSE(ShownAt(box, "Frame_Message/Lay_Content/Frame_Middle"));
    EXPECT_EQ(TextAt(box, "Frame_Message/Lab_MsgTitle"), "title");
    EXPECT_EQ(TextAt(box, "Frame_Message/Lay_Content/Lab_Message"), "text");
    EXPECT_TRUE(BoxButton("Btn_Yes").GetSceneObject().ActiveSelf());
    EXPECT_FALSE(BoxButton("Btn_No").GetSceneObject().ActiveSelf());
    EXPECT_EQ(BoxButton("Btn_Yes").RectTrans().AnchoredPosition().x, 0.0f);
    EXPECT_EQ(BoxButton("Btn_Yes").text(), texts.Get("UpdateString_Ok"));
    EXPECT_TRUE(WaitForUserClick::GetCurMsgBoxStyle(style));
    EXPECT_EQ(style, MessageBoxStyle::MB_OK);
    EXPECT_TRUE(plain.KeepWaiting());
    // One press does everything at once: it stores 1, ends the wait, hides the frame and clears
    // the current box.
    Press(BoxButton("Btn_Yes"));
    EXPECT_EQ(WaitForUserClick::RetCode, 1);
    EXPECT_FALSE(plain.KeepWaiting());
    EXPECT_FALSE(ShownAt(box, "Frame_Message"));
    EXPECT_EQ(WaitForUserClick::CurMsgBox(), nullptr);
  }
  // The last two arguments fill Frame_Middle separately: an empty tip hides only its own label
  // while the size still shows. With both empty, as in the box before, the whole frame is hidden.
  WaitForUserClick sized(MessageBoxStyle::MB_YesNo, "download?", "update", "", "5.5 MB");
  EXPECT_TRUE(ShownAt(box, "Frame_Message/Lay_Content/Frame_Middle"));
  EXPECT_FALSE(ShownAt(box, "Frame_Message/Lay_Content/Frame_Middle/Lab_DownloadTips"));
  EXPECT_EQ(TextAt(box, "Frame_Message/Lay_Content/Frame_Middle/Lab_Number"), "5.5 MB");
  EXPECT_EQ(BoxButton("Btn_Yes").RectTrans().AnchoredPosition().x, -150.0f);
  EXPECT_EQ(BoxButton("Btn_Yes").text(), texts.Get("UpdateString_Yes"));
  EXPECT_EQ(BoxButton("Btn_No").text(), texts.Get("UpdateString_No"));
  // The previous box left 1 behind, so making a new box must have reset the code.
  EXPECT_EQ(WaitForUserClick::RetCode, -1);
  Press(BoxButton("Btn_No"));
  EXPECT_EQ(WaitForUserClick::RetCode, 0);
  // The answered box's buttons answer nothing more.
  Press(BoxButton("Btn_Yes"));
  EXPECT_EQ(WaitForUserClick::RetCode, 0);
}

TEST_F(UpdateScreensTest, NewerBoxAnswersEveryWaitingRoutine) {
  std::vector<std::string> answers;
  // The closure is a named local because a coroutine reaches its captures through the closure
  // object, which has to outlive every resume. The name is taken by value and so lives in the
  // coroutine's own frame.
  auto wait = [&answers](std::string name, MessageBoxStyle style) -> engine::Routine {
    WaitForUserClick box(style, name, "", "", "");
    co_await box;
    answers.push_back(name + " " + std::to_string(WaitForUserClick::RetCode));
  };
  owner->StartRoutine(wait("first", MessageBoxStyle::MB_OK));
  harness->Step(2);
  owner->StartRoutine(wait("second", MessageBoxStyle::MB_OkCancel));
  harness->Step(2);
  EXPECT_TRUE(answers.empty());
  // The single press on the second box releases both routines. They read the same static code, so
  // "first" also reports 0 although its box offered only OK.
  Press(BoxButton("Btn_No"));
  harness->Step(2);
  EXPECT_EQ(answers, (std::vector<std::string>{"first 0", "second 0"}));
}

TEST_F(UpdateScreensTest, UnattendedRunsPressTheChosenButtonAFrameLater) {
  WaitForUserClick::AutoAnswer = 0;
  int answer = -2;
  // This temporary closure is gone before the routine resumes, so it captures nothing and receives
  // the result's address as a parameter, which is copied into the coroutine frame.
  owner->StartRoutine([](int* out) -> engine::Routine {
    WaitForUserClick box(MessageBoxStyle::MB_OkCancel, "quit?", "", "", "");
    co_await box;
    *out = WaitForUserClick::RetCode;
  }(&answer));
  // Still the starting value: the automatic answer does not arrive within StartRoutine, only
  // during the steps that follow.
  EXPECT_EQ(answer, -2);
  harness->Step(2);
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(harness->LogContains("message box answered Cancel"));
}

// A player that ends a video when told, and on every stop or replacement as the real one does.
struct FakeVideo {
  std::vector<std::string> played;
  // Empty while nothing is playing.
  std::function<void()> onEnd;
  // The callbacks keep a pointer to this object, so it has to outlive any view that may still stop
  // a video. The tests declare it before the view, which is then destroyed first.
  void Install() {
    UpdateScreenHost& host = UpdateScreenHost::Current();
    host.PlayVideo = [this](const std::string& path, engine::SceneObject*, std::function<void()> end) {
      // The replaced video reports its end before the new one is recorded, so a view that took
      // this for a natural end would start yet another video.
      End();
      played.push_back(std::filesystem::path(path).filename().string());
      onEnd = std::move(end);
    };
    host.StopVideo = [this] { End(); };
  }
  void End() {
    // The callback is emptied before it runs. It may start a new video from inside, and then
    // neither fires twice nor has the new callback wiped.
    if (auto end = std::exchange(onEnd, nullptr)) end();
  }
};

TEST_F(UpdateScreensTest, OneVideoHidesTheSwitchesAndPlaysAgainAfterItEnds) {
  FakeVideo video;
  video.Install();
  UpdatePromotionParams params;
  ASSERT_TRUE(params.ParseFromXmlString(R"(<P><Video path="intro.mp4"/><Picture path="UI/Promotion/sample_picture.png"/></P>)"));
  HotUpdateViewer view(&params);
  view.StartPromotion();
  EXPECT_TRUE(ShownAt(hot, "Frame_Info/Frame_Promotion"));
  // The switches are hidden by a zero scale, so the scale is tested rather than ShownAt. With two
  // videos, in the next test, it is one.
  EXPECT_EQ(At(hot, "Frame_Info/Frame_Promotion/Btn_SwitchLeft")->GetTransform().LocalScale(), glm::vec3(0.0f));
  EXPECT_EQ(At(hot, "Frame_Info/Frame_Promotion/List_Progress")->GetTransform().LocalScale(), glm::vec3(0.0f));
  ASSERT_EQ(video.played, std::vector<std::string>{"intro.mp4"});
  // A natural end moves on to the next video, which with a single entry is the same one again,
  // once a frame has passed.
  video.End();
  harness->Step();
  EXPECT_EQ(video.played, (std::vector<std::string>{"intro.mp4", "intro.mp4"}));
  // Switching to the pictures stops the video; that stop plays nothing more.
  auto* pictureTab = At(hot, "Frame_Info/Frame_Promotion/RdoGroup_TopTabs/Rdo_Picture")->GetComponent<engine::ui::Toggle>();
  engine::ui::BaseEventData event(nullptr);
  pictureTab->OnSubmit(event);
  EXPECT_FALSE(view.IsShowingVideo());
  EXPECT_EQ(video.played.size(), 2u);
  EXPECT_TRUE(ShownAt(hot, "Frame_Info/Frame_Promotion/RdoGroup_TopTabs/Rdo_Picture/Img_D"));
  auto* picture = At(hot, "Frame_Info/Frame_Promotion/Img_Picture")->GetComponent<engine::ui::Image>();
  ASSERT_NE(picture->GetSprite(), nullptr) << "the packaged picture loads without its extension";
  EXPECT_EQ(picture->GetSprite()->Texture()->Width(), 8);
  // Destroying the view must not start another video either, even if its cleanup stops the player.
  view.Destroy();
  EXPECT_EQ(video.played.size(), 2u);
}

TEST_F(UpdateScreensTest, PicturesTurnEveryFifteenSecondsAndTheSwitchesStepThem) {
  FakeVideo video;
  video.Install();
  UpdatePromotionParams params;
  ASSERT_TRUE(params.ParseFromXmlString(R"(<P><Video path="a.mp4"/><Video path="b.mp4"/><Picture path="p0"/><Picture path="p1"/><Picture path="p2"/></P>)"));
  HotUpdateViewer view(&params);
  view.StartPromotion();
  EXPECT_EQ(At(hot, "Frame_Info/Frame_Promotion/Btn_SwitchLeft")->GetTransform().LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(view.PageList()->ItemCount(), 2);
  // Stepping left from index 0 wraps to the last of the two videos, index 1. Ending that one
  // naturally then wraps forward to a.mp4.
  Press(*At(hot, "Frame_Info/Frame_Promotion/Btn_SwitchLeft")->GetComponent<GButton>());
  EXPECT_EQ(view.CurShowIndex(), 1);
  EXPECT_EQ(video.played, (std::vector<std::string>{"a.mp4", "b.mp4"})) << "a switch stops a without moving on";
  video.End();
  harness->Step();
  EXPECT_EQ(video.played.back(), "a.mp4");

  // The page list is refilled for the pictures, so its count goes from two videos to three
  // pictures and selection starts at 0.
  view.SwitchPromotion(false);
  EXPECT_EQ(view.PageList()->ItemCount(), 3);
  EXPECT_EQ(view.PageList()->SingleSelectIndex(), 0);
  // Checks sit half a second off the turning points: 14.5 s is before the first turn and 15.5 s
  // after it. Two more steps of 15 s reach index 2 and then wrap to 0.
  harness->StepSeconds(14.5f);
  EXPECT_EQ(view.CurShowIndex(), 0);
  harness->StepSeconds(1.0f);
  EXPECT_EQ(view.CurShowIndex(), 1);
  harness->StepSeconds(15.0f);
  EXPECT_EQ(view.CurShowIndex(), 2);
  EXPECT_EQ(view.PageList()->SingleSelectIndex(), 2);
  harness->StepSeconds(15.0f);
  EXPECT_EQ(view.CurShowIndex(), 0);
  // A picture that cannot be loaded leaves the surface empty; the turning goes on.
  auto* picture = At(hot, "Frame_Info/Frame_Promotion/Img_Picture")->GetComponent<engine::ui::Image>();
  EXPECT_EQ(picture->GetSprite(), nullptr);
}

}  // namespace
}  // namespace client::test
