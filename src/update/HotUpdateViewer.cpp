/*
 * Shows the update on the hot-update panel: versions, sliders, download figures and a promotion
 * area with videos and pictures. The constructor looks the widgets up by path and keeps them as
 * handles, and the setters skip a widget that is absent, so the class also works without a screen.
 * In the promotion area SwitchPromotion chooses the list, SelectVideo and SelectPicture show one
 * entry, and the end of a video or a timer moves on to the next. Both share _CurShowIndex, while
 * _IsAutoEnd tells whether a video's end may start another.
 */
#include "update/HotUpdateViewer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "core/NiloText.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/bundles/PngCodec.h"
#include "engine/bundles/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/GButton.h"
#include "ui/containers/GNewListBase.h"
#include "NumberText.h"
#include "update/UpdateInfoUtil.h"
#include "update/UpdatePromotionParams.h"
#include "update/UpdateScreenHost.h"

namespace client {

namespace {

// How long a picture stays before the next one is chosen.
constexpr float kPictureSeconds = 15.0f;

// Accepts a null root, so look-ups can be chained without a test after each step.
engine::SceneObject* Child(engine::SceneObject* root, std::string_view path) {
  if (root == nullptr) return nullptr;
  engine::Transform* found = root->GetTransform().Find(path);
  return found != nullptr ? &found->GetSceneObject() : nullptr;
}

// Gives an empty handle when the path or the component is missing; the users of the handle test it
// on each access.
template <class T>
engine::Handle<T> Widget(engine::SceneObject* root, std::string_view path) {
  engine::SceneObject* object = Child(root, path);
  return engine::Handle<T>(object != nullptr ? object->GetComponent<T>() : nullptr);
}

std::string StateText(UPDATE_STATE state) { return UpdateInfoUtil::GetStateString(state).value_or(std::string()); }

// A size or speed cut (not rounded) to one decimal, without the decimal when it is whole.
std::string OneDecimal(float value, std::string_view unit) {
  const float tenths = value * 10.0f;
  // For example, 2.75 becomes 27.5, is cut to 27 and gives "2.7 MB"; 3.0 has no fraction left and
  // gives "3 MB".
  const float cut = (tenths - std::fmod(tenths, 1.0f)) / 10.0f;
  const bool whole = !(std::fmod(cut, 1.0f) > 0.0f);
  return (whole ? numbertext::Whole(cut) : numbertext::OneDecimal(cut)) + " " + std::string(unit);
}

std::shared_ptr<const engine::Sprite> LoadPackagedSprite(const std::string& path) {
  engine::Engine* engine = engine::Engine::Current();
  // Only relative paths without ".." are accepted, since the path is joined to the resource root
  // and an absolute operand would replace that root.
  if (engine == nullptr || path.empty() || path.find("..") != std::string::npos || path.front() == '/') return nullptr;
  const std::filesystem::path file = engine->GetResources().Root() / (path + ".png");
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  // The file is read and decoded in one go on the calling thread, so a large picture holds up the
  // frame.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  std::shared_ptr<engine::Texture2D> texture = engine::DecodePNG(bytes, path, error);
  if (!texture) {
    engine::Log::Warning("promotion picture " + path + " is unreadable: " + error);
    return nullptr;
  }
  // The sprite covers the whole texture.
  const engine::SpriteRect rect{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  return std::make_shared<engine::Sprite>(path, texture, rect);
}

}  // namespace

// promotion is kept as a plain pointer and not owned, so it must outlive the viewer; null means
// there is nothing to promote.
HotUpdateViewer::HotUpdateViewer(const UpdatePromotionParams* promotion) : promotion_(promotion) {
  const UpdateScreenHost& host = UpdateScreenHost::Current();
  engine::SceneObject* root = host.PanelHotUpdate ? host.PanelHotUpdate() : nullptr;
  // Without a panel the handles stay empty and the setters do nothing to the screen.
  if (root == nullptr) return;
  root_ = root;
  pCurrenVersion = Widget<engine::ui::Text>(root, "Lab_Tips1");
  pServerVersion = Widget<engine::ui::Text>(root, "Lab_Tips2");
  pTextDescription = Widget<engine::ui::Text>(root, "Lab_Tips3");
  pSliderPart = Widget<engine::ui::Slider>(root, "Sld_Part");
  pSliderAll = Widget<engine::ui::Slider>(root, "Sld_All");
  // The message frame and the circle label belong to other panels, so they are looked up from
  // those and not from root.
  Frame_Message = Child(host.PanelMessageBox ? host.PanelMessageBox() : nullptr, "Frame_Message");
  ShowObject(Frame_Message.Get(), false);
  Frame_Info = Child(root, "Frame_Info");
  pTextTips = Widget<engine::ui::Text>(root, "Frame_Info/Lab_Tips4");
  pTextSize = Widget<engine::ui::Text>(root, "Frame_Info/Lab_Size");
  ShowLabel(pTextSize, false);
  Frame_Progress = Child(root, "Frame_Info/Frame_Progress");
  pTextProgress = Widget<engine::ui::Text>(Frame_Progress.Get(), "Lab_Package/Lab_Progress");
  pTextPackage = Widget<engine::ui::Text>(Frame_Progress.Get(), "Lab_Package");
  pSlderProgress = Widget<engine::ui::Slider>(Frame_Progress.Get(), "Mask_Sld/Sld_New");
  ShowObject(Frame_Progress.Get(), false);
  Frame_Promotion = Child(root, "Frame_Info/Frame_Promotion");
  engine::SceneObject* promotionArea = Frame_Promotion.Get();
  pFrameVideoU = Child(promotionArea, "RdoGroup_TopTabs/Rdo_Video/Img_U");
  pFrameVideoD = Child(promotionArea, "RdoGroup_TopTabs/Rdo_Video/Img_D");
  pFramePictureU = Child(promotionArea, "RdoGroup_TopTabs/Rdo_Picture/Img_U");
  pFramePictureD = Child(promotionArea, "RdoGroup_TopTabs/Rdo_Picture/Img_D");
  // Both tabs start in their unselected look; OnToggleTopTabs swaps the looks later.
  ShowObject(pFrameVideoD.Get(), false);
  ShowObject(pFramePictureD.Get(), false);
  pToggleVideo = Widget<engine::ui::Toggle>(promotionArea, "RdoGroup_TopTabs/Rdo_Video");
  pTogglePicture = Widget<engine::ui::Toggle>(promotionArea, "RdoGroup_TopTabs/Rdo_Picture");
  goListProgress = Child(promotionArea, "List_Progress");
  pListProgress = Widget<GNewList>(promotionArea, "List_Progress");
  pRawImageVideo = Widget<engine::ui::RawImage>(promotionArea, "Img_Video");
  pImagePicture = Widget<engine::ui::Image>(promotionArea, "Img_Picture");
  goBtnSwitchLeft = Child(promotionArea, "Btn_SwitchLeft");
  goBtnSwitchRight = Child(promotionArea, "Btn_SwitchRight");
  ShowObject(promotionArea, false);
  if (engine::ui::Toggle* video = pToggleVideo.Get()) {
    // The listener captures this, so it must not outlast the viewer; the matching entry in unbind_
    // removes it in the destructor.
    const auto token = video->OnValueChanged().AddListener([this](bool on) { OnToggleTopTabs(true, on); });
    // Holds the handle instead of the raw pointer, so a toggle destroyed before the viewer is
    // passed over.
    unbind_.push_back([handle = pToggleVideo, token] {
      if (auto* t = handle.Get()) t->OnValueChanged().RemoveListener(token);
    });
  }
  if (engine::ui::Toggle* picture = pTogglePicture.Get()) {
    const auto token = picture->OnValueChanged().AddListener([this](bool on) { OnToggleTopTabs(false, on); });
    unbind_.push_back([handle = pTogglePicture, token] {
      if (auto* t = handle.Get()) t->OnValueChanged().RemoveListener(token);
    });
  }
  for (const bool left : {true, false}) {
    engine::SceneObject* object = left ? goBtnSwitchLeft.Get() : goBtnSwitchRight.Get();
    GButton* button = object != nullptr ? object->GetComponent<GButton>() : nullptr;
    if (button == nullptr) continue;
    // OnClick is a single slot, not a listener list: this replaces an earlier handler, and
    // unbinding sets it to null.
    button->OnClick = [this, left](engine::SceneObject*) { OnClickSwitch(left); };
    unbind_.push_back([handle = engine::Handle<GButton>(button)] {
      if (GButton* b = handle.Get()) b->OnClick = nullptr;
    });
  }
  pTextCircle = Widget<engine::ui::Text>(host.PanelCircle ? host.PanelCircle() : nullptr, "Lab_Circle");
}

HotUpdateViewer::~HotUpdateViewer() {
  // The side routines use a raw pointer to this viewer, so they are stopped before the members go
  // away.
  StopSideRoutines();
  for (const auto& unbind : unbind_) unbind();
}

void HotUpdateViewer::ShowObject(engine::SceneObject* object, bool show) {
  // Calls SetActive only on a real change, so setters that run every frame cost little.
  if (object != nullptr && object->ActiveSelf() != show) object->SetActive(show);
}

void HotUpdateViewer::SetLabel(const engine::Handle<engine::ui::Text>& text, const std::string& value) {
  engine::ui::Text* label = text.Get();
  // Equal text is dropped here, which also keeps the log line below from repeating on each
  // refresh.
  if (label == nullptr || label->GetText() == value) return;
  label->SetText(value);
  // The figures of the screen are what the run's output shows of an update.
  if (!value.empty() && (text == pTextSize || text == pTextProgress || text == pTextPackage || text == pTextTips)) {
    engine::Log::Info("update screen: " + value);
  }
}

void HotUpdateViewer::ShowLabel(const engine::Handle<engine::ui::Text>& text, bool show) {
  if (engine::ui::Text* label = text.Get()) ShowObject(&label->GetSceneObject(), show);
}

void HotUpdateViewer::SetAllProgress(float progress) {
  // pIsJustShowNew decides which slider moves: this one while it is set, the part slider while it
  // is clear. Callers can therefore set both values without asking. A negative value leaves the
  // slider alone, and values above 1 are held at 1.
  if (progress < 0.0f || !pIsJustShowNew) return;
  if (engine::ui::Slider* slider = pSliderAll.Get()) slider->SetValue(std::min(progress, 1.0f));
}

void HotUpdateViewer::SetPartProgress(float progress) {
  if (pIsJustShowNew || progress < 0.0f) return;
  if (engine::ui::Slider* slider = pSliderPart.Get()) slider->SetValue(std::min(progress, 1.0f));
}

void HotUpdateViewer::SetDesc(const std::string& desc) {
  // The description follows the same switch as the part slider.
  if (!pIsJustShowNew) SetLabel(pTextDescription, desc);
}

void HotUpdateViewer::SetCurrentVersion(const std::string& v) {
  // The caption comes from the state texts; where the look-up has none, the version stands alone.
  SetLabel(pCurrenVersion, NiloText::FormatLocal("{0}{1}", StateText(UPDATE_STATE::UpdateString_CurrentVersion), v));
}

void HotUpdateViewer::SetServerVersion(const std::string& v) {
  SetLabel(pServerVersion, NiloText::FormatLocal("{0}{1}", StateText(UPDATE_STATE::UpdateString_ServerVersion), v));
}

void HotUpdateViewer::SetInstallInfo(const std::string& str) {
  // Kept because SetInstallPercent and SetInstallProgress write this text again later.
  _InstallInfo = str;
  SetLabel(pTextTips, str);
}

// The number is not used: the call puts the last install text back over whatever another setter
// wrote into the shared tips label.
void HotUpdateViewer::SetInstallPercent(float /*p*/) { SetLabel(pTextTips, _InstallInfo); }

void HotUpdateViewer::SetInstallText(const std::string& info, float /*percent*/) { SetLabel(pTextTips, info); }

void HotUpdateViewer::SetDownloadInfo_TextUpate(const std::string& s) { SetLabel(pTextTips, s); }

void HotUpdateViewer::SetEnterGameTips(const std::string& s) { SetLabel(pTextTips, s); }

void HotUpdateViewer::SetInstallProgress(int current, int total) {
  // Floating-point division, so a total of 0 does not trap; SetInstallText deals with the result.
  _InstallPercent = static_cast<float>(current) / static_cast<float>(total);
  SetInstallText(_InstallInfo, current, total);
}

void HotUpdateViewer::SetInstallText(const std::string& installInfo, int current, int total) {
  SetLabel(pTextTips, installInfo);
  const float ratio = static_cast<float>(current) / static_cast<float>(total);
  // 0 / 0 is not a number and hides the counter like a negative one.
  const bool show = ratio >= 0.0f;
  // 3 of 12 shows "(3 / 12)", while a current of -1 with a positive total hides the counter.
  ShowLabel(pTextSize, show);
  if (show) SetLabel(pTextSize, NiloText::FormatLocal("({0} / {1})", current, total));
}

void HotUpdateViewer::SetCheckExistingText(const std::string& text) {
  engine::ui::Text* size = pTextSize.Get();
  // Writes only while the counter is visible and goes round SetLabel, so these texts are not
  // logged.
  if (size != nullptr && size->GetSceneObject().ActiveSelf()) size->SetText(text);
}

void HotUpdateViewer::SetPackageNum(int current, int total) {
  SetLabel(pTextPackage, NiloText::FormatLocal("({0}/{1})", current, total));
}

std::string HotUpdateViewer::SizeText(std::int64_t finished, std::int64_t total, float kbSpeed) {
  constexpr float kMiB = 1048576.0f;
  std::string sizes;
  // The total alone picks the unit, so both sizes are shown in the same one. With 1572864 of
  // 10485760 bytes at 512 KB/s the result is "(1.5 MB / 10 MB)(512 KB/s)".
  if (static_cast<float>(total) / kMiB >= 1.0f) {
    sizes = NiloText::FormatLocal("{0} / {1}", OneDecimal(static_cast<float>(finished) / kMiB, "MB"),
                                  OneDecimal(static_cast<float>(total) / kMiB, "MB"));
  } else {
    sizes = numbertext::Whole(static_cast<float>(finished) / 1024.0f) + " KB / " +
            numbertext::Whole(static_cast<float>(total) / 1024.0f) + " KB";
  }
  std::string speed;
  if (kbSpeed == 0.0f) {
    speed = "0 KB/s";
  } else if (kbSpeed / 1024.0f >= 1.0f) {
    speed = OneDecimal(kbSpeed / 1024.0f, "MB/s");
  } else {
    speed = numbertext::Whole(kbSpeed) + " KB/s";
  }
  return NiloText::FormatLocal("({0})({1})", sizes, speed);
}

void HotUpdateViewer::SetFileDownloadInfo(std::int64_t finished, std::int64_t total, float fKBS) {
  finishedSize = finished;
  totalSize = total;
  fKBSpeed = fKBS;
  ShowLabel(pTextSize, true);
  SetLabel(pTextSize, SizeText(finishedSize, totalSize, fKBSpeed));
  // A total of 0 or less counts as no progress, which avoids the division and leaves the
  // percentage empty.
  const float ratio = totalSize > 0 ? static_cast<float>(finishedSize) / static_cast<float>(totalSize) : 0.0f;
  // The slider takes the plain ratio and only the text is scaled: 5 of 10 bytes put the slider at
  // 0.5 and the text at "49 %".
  if (engine::ui::Slider* bar = pSlderProgress.Get()) bar->SetValue(ratio);
  // A finished download still has its install ahead: the bar stops at 98 %.
  SetLabel(pTextProgress, ratio != 0.0f ? numbertext::Whole(ratio * 98.0f) + " %" : std::string());
  ShowObject(Frame_Progress.Get(), true);
}

// Clears the download figures, because SetEnterGameProgress goes on to use the same slider for
// entering the game.
void HotUpdateViewer::PrepareEnterGame() {
  SetLabel(pTextPackage, std::string());
  ShowLabel(pTextProgress, false);
  ShowLabel(pTextSize, false);
}

void HotUpdateViewer::SetEnterGameProgress(float progress) {
  if (progress < 0.0f) return;
  // Held at 1, so the text ends at "100 %"; here the percentage is not scaled down as it is for a
  // download.
  const float p = std::min(progress, 1.0f);
  if (engine::ui::Slider* bar = pSlderProgress.Get()) bar->SetValue(p);
  SetLabel(pTextProgress, numbertext::Whole(p * 100.0f) + " %");
  ShowObject(Frame_Progress.Get(), true);
}

void HotUpdateViewer::SetCircle(bool bShow, const char* strContent) {
  const UpdateScreenHost& host = UpdateScreenHost::Current();
  // The panel is asked from the host on each call, while the label was looked up once in the
  // constructor.
  ShowObject(host.PanelCircle ? host.PanelCircle() : nullptr, bShow);
  // Hiding, or showing with a null text, leaves the previous text in the label.
  if (bShow && strContent != nullptr) SetLabel(pTextCircle, strContent);
}

void HotUpdateViewer::SetTopTabsTitle(const std::string& videoTitle, const std::string& pictureTitle) {
  // Each tab has two looks of which one is visible, so both get the title; otherwise it would
  // change when the tab is selected.
  for (const auto* look : {&pFrameVideoU, &pFrameVideoD}) {
    SetLabel(Widget<engine::ui::Text>(look->Get(), "Lab_Name"), videoTitle);
  }
  for (const auto* look : {&pFramePictureU, &pFramePictureD}) {
    SetLabel(Widget<engine::ui::Text>(look->Get(), "Lab_Name"), pictureTitle);
  }
}

const std::vector<std::optional<std::string>>* HotUpdateViewer::ShownList() const {
  // Null means no promotion at all, which callers must tell apart from an empty list. The pointer
  // leads into promotion_ and is not owned.
  if (promotion_ == nullptr) return nullptr;
  return _IsShowingVideo ? &promotion_->VideoPaths : &promotion_->PicturePaths;
}

void HotUpdateViewer::StartPromotion() {
  // Set before the toggle is switched on: if the toggle reports the change, OnToggleTopTabs finds
  // the video list already chosen and does not switch a second time.
  _IsShowingVideo = true;
  if (engine::ui::Toggle* video = pToggleVideo.Get()) video->SetIsOn(true);
  ShowObject(Frame_Promotion.Get(), true);
  SwitchPromotion(true);
}

void HotUpdateViewer::StopSideRoutines() {
  const UpdateScreenHost& host = UpdateScreenHost::Current();
  engine::Component* owner = host.RoutineOwner ? host.RoutineOwner() : nullptr;
  // The ids are cleared even when there is no owner to stop them, so 0 reliably means that nothing
  // is pending.
  for (engine::RoutineId* id : {&_PictureRoutine, &_NextVideoRoutine}) {
    if (*id != 0 && owner != nullptr) owner->StopRoutine(*id);
    *id = 0;
  }
}

void HotUpdateViewer::SwitchPromotion(bool isVideo) {
  // Must come first, since ShownList picks the video or picture list by this flag.
  _IsShowingVideo = isVideo;
  const auto* list = ShownList();
  if (GNewList* pages = pListProgress.Get()) pages->SetItemCount(list != nullptr ? static_cast<int>(list->size()) : 0);
  if (engine::ui::RawImage* video = pRawImageVideo.Get()) ShowObject(&video->GetSceneObject(), isVideo);
  if (engine::ui::Image* picture = pImagePicture.Get()) ShowObject(&picture->GetSceneObject(), !isVideo);
  _CurShowIndex = 0;
  // Cleared before the player is stopped, so an end reported because of the stop does not start
  // another video.
  _IsAutoEnd = false;
  if (const auto& stop = UpdateScreenHost::Current().StopVideo) stop();
  // A picture timer left over from the other tab would otherwise change the entry shown under the
  // new one.
  StopSideRoutines();
  if (isVideo) {
    SelectVideo(0);
  } else {
    SelectPicture(0);
  }
}

void HotUpdateViewer::OnToggleTopTabs(bool isVideo, bool isCheck) {
  engine::SceneObject* unselected = isVideo ? pFrameVideoU.Get() : pFramePictureU.Get();
  engine::SceneObject* selected = isVideo ? pFrameVideoD.Get() : pFramePictureD.Get();
  // The two looks of a tab are exclusive: one is shown exactly when the other is hidden.
  ShowObject(unselected, !isCheck);
  ShowObject(selected, isCheck);
  if (isVideo != _IsShowingVideo) SwitchPromotion(isVideo);
}

int HotUpdateViewer::GetPromotionIndex(bool isPrevious) const {
  const auto* list = ShownList();
  const int count = list != nullptr ? static_cast<int>(list->size()) : 0;
  if (count == 0) return _CurShowIndex;
  // Wraps at both ends: with three entries, next from 2 gives 0 and previous from 0 gives 2. A
  // single entry gives its own index again.
  const int index = _CurShowIndex + (isPrevious ? -1 : 1);
  if (index < 0) return count - 1;
  if (index >= count) return 0;
  return index;
}

void HotUpdateViewer::OnClickSwitch(bool isLeft) {
  const int index = GetPromotionIndex(isLeft);
  // Happens with an empty list or a single entry, where a click would only restart what is already
  // showing.
  if (index == _CurShowIndex) return;
  if (!_IsShowingVideo) {
    SelectPicture(index);
    return;
  }
  // The running video is being replaced, so an end it reports now must not move on once more;
  // SelectVideo sets the flag again.
  _IsAutoEnd = false;
  SelectVideo(index);
}

void HotUpdateViewer::SelectVideo(int index) {
  // An index outside the list changes nothing, which also covers the SelectVideo(0) that
  // SwitchPromotion makes for an empty list.
  if (promotion_ == nullptr || index < 0 || index >= static_cast<int>(promotion_->VideoPaths.size())) return;
  _CurShowIndex = index;
  // With fewer than two videos there is nothing to switch to, so the arrows and the page list are
  // hidden.
  UpdateSwitchBtn(promotion_->VideoPaths.size() < 2);
  if (GNewList* pages = pListProgress.Get()) pages->SetSelection(index);
  const UpdateScreenHost& host = UpdateScreenHost::Current();
  if (host.PlayVideo) {
    const engine::Engine* engine = engine::Engine::Current();
    const std::filesystem::path folder = engine != nullptr ? engine->GetApplication().StreamingAssetsPath() : "";
    const std::string path = (folder / promotion_->VideoPaths[index].value_or(std::string())).string();
    engine::SceneObject* surface = pRawImageVideo.Get() != nullptr ? &pRawImageVideo->GetSceneObject() : nullptr;
    // The callback captures this, so the viewer has to exist for as long as the player may report
    // an end. Destroy stops the player through the host.
    host.PlayVideo(path, surface, [this] { OnVideoEnded(); });
  }
  // Set after PlayVideo, so when the caller has cleared the flag, an end reported during that call
  // is still ignored.
  _IsAutoEnd = true;
}

void HotUpdateViewer::OnVideoEnded() {
  if (!_IsAutoEnd) return;
  const UpdateScreenHost& host = UpdateScreenHost::Current();
  engine::Component* owner = host.RoutineOwner ? host.RoutineOwner() : nullptr;
  // Without an owner for routines the next video is started directly. A list with one video plays
  // it again.
  if (owner == nullptr) {
    SelectVideo(GetPromotionIndex(false));
    return;
  }
  // The next video starts on the next frame: the player is still inside its end when it tells.
  if (_NextVideoRoutine != 0) owner->StopRoutine(_NextVideoRoutine);
  // The viewer is passed as a parameter, not captured: the lambda object is gone after this
  // statement, while parameters are copied into the coroutine's frame.
  _NextVideoRoutine = owner->StartRoutine([](HotUpdateViewer* view) -> engine::Routine {
    co_await engine::NextFrame{};
    // Cleared before the selection, so the id no longer names this routine while it is finishing.
    view->_NextVideoRoutine = 0;
    // Tested again, because a click or a tab change during the waited frame may have cleared the
    // flag.
    if (view->_IsAutoEnd) view->SelectVideo(view->GetPromotionIndex(false));
  }(this));
}

void HotUpdateViewer::SelectPicture(int index) {
  if (promotion_ == nullptr || index < 0 || index >= static_cast<int>(promotion_->PicturePaths.size())) return;
  _CurShowIndex = index;
  UpdateSwitchBtn(promotion_->PicturePaths.size() < 2);
  if (GNewList* pages = pListProgress.Get()) pages->SetSelection(index);
  if (engine::ui::Image* picture = pImagePicture.Get()) {
    // The listed extension is dropped and the loader adds its own, so "promo/one.jpg" is read from
    // "promo/one.png". A picture that cannot be loaded sets an empty sprite.
    picture->SetSprite(LoadPackagedSprite(PicturePathWithoutExtension(promotion_->PicturePaths[index].value_or(""))));
  }
  // Drops the timer of the previous picture, so one chosen by a click gets its full time.
  StopSideRoutines();
  const UpdateScreenHost& host = UpdateScreenHost::Current();
  engine::Component* owner = host.RoutineOwner ? host.RoutineOwner() : nullptr;
  // Without an owner the picture stays until the player switches it.
  if (owner == nullptr) return;
  _PictureRoutine = owner->StartRoutine([](HotUpdateViewer* view) -> engine::Routine {
    co_await engine::WaitForSeconds{kPictureSeconds};
    // The next picture starts its own wait, so this routine is done once it has chosen.
    view->_PictureRoutine = 0;
    // _PictureRoutine is already 0 at this point; otherwise the StopSideRoutines call inside
    // SelectPicture would stop the very routine that is running it.
    view->SelectPicture(view->GetPromotionIndex(false));
  }(this));
}

std::string HotUpdateViewer::PicturePathWithoutExtension(const std::string& path) {
  // Cuts at the last dot only: "promo/one.v2.jpg" gives "promo/one.v2".
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(0, dot);
}

void HotUpdateViewer::UpdateSwitchBtn(bool hide) {
  // Hides by scaling to zero, so the objects stay active and their components stay reachable.
  const glm::vec3 scale = hide ? glm::vec3(0.0f) : glm::vec3(1.0f);
  for (const auto* object : {&goBtnSwitchLeft, &goBtnSwitchRight, &goListProgress}) {
    if (engine::SceneObject* o = object->Get()) o->GetTransform().SetLocalScale(scale);
  }
}

void HotUpdateViewer::Destroy() {
  // Cleared before the stop, for the same reason as in SwitchPromotion: the end of the stopped
  // video must not start the next.
  _IsAutoEnd = false;
  if (const auto& stop = UpdateScreenHost::Current().StopVideo) stop();
  StopSideRoutines();
}

}  // namespace client
