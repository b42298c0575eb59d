// The view of the update screen: version lines, the status tip, sizes and speed or an install
// counter, the progress bar with its percentage and pack counter, the waiting circle, and the
// promotion area that plays videos one after another or turns pictures every 15 s while packs
// download. It binds the named widgets of the screen object once, when it is made; without the
// screen object every call does nothing. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "ui/containers/GNewListBase.h"
#include "update/PatcherScreen.h"

namespace engine {
class SceneObject;
namespace ui {
class Text;
class Slider;
class Toggle;
class RawImage;
class Image;
}  // namespace ui
}  // namespace engine

namespace client {

class UpdatePromotionParams;

class HotUpdateViewer final : public PatcherScreen {
 public:
  // Binds the screen that UpdateScreenHost names; `promotion` holds the lists the promotion shows
  // (none: nothing to show).
  explicit HotUpdateViewer(const UpdatePromotionParams* promotion = nullptr);
  ~HotUpdateViewer() override;
  HotUpdateViewer(const HotUpdateViewer&) = delete;
  HotUpdateViewer& operator=(const HotUpdateViewer&) = delete;

  void SetAllProgress(float progress);
  void SetPartProgress(float progress);
  void SetDesc(const std::string& desc);
  void SetCurrentVersion(const std::string& v);
  void SetServerVersion(const std::string& v);
  void SetInstallInfo(const std::string& str) override;
  void SetInstallPercent(float p) override;
  void SetInstallText(const std::string& info, float percent);
  void SetInstallText(const std::string& installInfo, int current, int total);
  void SetDownloadInfo_TextUpate(const std::string& s) override;
  void SetEnterGameTips(const std::string& s);
  void SetInstallProgress(int current, int total) override;
  void SetCheckExistingText(const std::string& text) override;
  void SetPackageNum(int current, int total) override;
  void SetFileDownloadInfo(std::int64_t finishedSize, std::int64_t totalSize, float fKBS) override;
  void PrepareEnterGame();
  void SetEnterGameProgress(float progress);
  // A null content (nullptr) keeps the circle's text.
  void SetCircle(bool bShow, const char* strContent);
  void SetTopTabsTitle(const std::string& videoTitle, const std::string& pictureTitle);
  void SetDownloadInfo(const std::string&, const std::string&, const std::string&) {}

  void StartPromotion();
  void SwitchPromotion(bool isVideo);
  void OnToggleTopTabs(bool isVideo, bool isCheck);
  void OnClickSwitch(bool isLeft);
  int GetPromotionIndex(bool isPrevious) const;
  void SelectVideo(int index);
  void SelectPicture(int index);
  void UpdateSwitchBtn(bool hide);
  void Destroy();

  // "(3 MB / 10 MB)(512 KB/s)" for the stored figures.
  static std::string SizeText(std::int64_t finishedSize, std::int64_t totalSize, float fKBSpeed);
  // A packaged picture's resource path: the path cut at its last '.', if any.
  static std::string PicturePathWithoutExtension(const std::string& path);

  bool IsShowingVideo() const { return _IsShowingVideo; }
  int CurShowIndex() const { return _CurShowIndex; }
  bool IsAutoEnd() const { return _IsAutoEnd; }
  // The page indicator, one item per entry; null when the screen has none.
  GNewList* PageList() const { return pListProgress.Get(); }

 private:
  const std::vector<std::optional<std::string>>* ShownList() const;
  void StopSideRoutines();
  void ShowObject(engine::SceneObject* object, bool show);
  void SetLabel(const engine::Handle<engine::ui::Text>& text, const std::string& value);
  void ShowLabel(const engine::Handle<engine::ui::Text>& text, bool show);
  void OnVideoEnded();

  const UpdatePromotionParams* promotion_ = nullptr;
  engine::Handle<engine::SceneObject> root_;
  engine::Handle<engine::ui::Text> pCurrenVersion, pServerVersion, pTextDescription, pTextTips, pTextSize,
      pTextProgress, pTextPackage, pTextCircle;
  engine::Handle<engine::ui::Slider> pSliderPart, pSliderAll, pSlderProgress;
  engine::Handle<engine::SceneObject> Frame_Message, Frame_Info, Frame_Progress, Frame_Promotion;
  engine::Handle<engine::SceneObject> pFrameVideoU, pFrameVideoD, pFramePictureU, pFramePictureD;
  engine::Handle<engine::ui::Toggle> pToggleVideo, pTogglePicture;
  engine::Handle<GNewList> pListProgress;
  engine::Handle<engine::SceneObject> goListProgress;
  engine::Handle<engine::ui::RawImage> pRawImageVideo;
  engine::Handle<engine::ui::Image> pImagePicture;
  engine::Handle<engine::SceneObject> goBtnSwitchLeft, goBtnSwitchRight;

  bool pIsJustShowNew = true;
  bool _IsShowingVideo = false;
  int _CurShowIndex = -1;
  bool _IsAutoEnd = false;
  engine::RoutineId _PictureRoutine = 0, _NextVideoRoutine = 0;
  std::string _InstallInfo;
  float _InstallPercent = -1.0f;
  std::int64_t finishedSize = 0, totalSize = 0;
  float fKBSpeed = 0.0f;
  // Click and toggle bindings live as long as the view; a view that goes first takes them along.
  std::vector<std::function<void()>> unbind_;
};

}  // namespace client
