// Plays one cut-scene at a time: a timeline asset of bundle "cg", or a video inside the shared
// video frame. It reads the cut-scene's configuration, shows the optional mask, puts the main
// camera and the UI into cut-scene state for a cut-scene with its own camera, tells the scripts
// when it starts and finishes ("OnCGStart", "OnCGFinish") and cleans up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "timeline/Cutscene.h"
#include "core/scene/ComponentSingleton.h"
#include "cutscene/CGGlobal.h"
#include "cutscene/CGMask.h"
#include "cutscene/CommonCgConfig.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace client {

class CGManager final : public engine::Component, public ComponentSingleton<CGManager> {
 public:
  static constexpr int32_t CGGUI_CAMERA_DEPTH = 6;
  static constexpr const char* VIDEO_CG_SUFFIX = ".mp4";
  static constexpr const char* VIDEO_CG_COMMON_UI_PATH = "Assets/Outputs/CG/City01/CG_CommonVideo.prefab";
  static constexpr const char* ConfigDir_CN = "Configs/";
  static constexpr const char* ConfigDir_TW = "Configs/TW/";

  std::function<void()> OnPlayCallback;
  std::function<void()> OnStopCallback;

  void PlayCG(std::string_view cgPath, int32_t priority, std::function<void()> callback, bool dontSkip);
  void StopCG();
  bool IsForbidInput() const;
  bool CanSkip() const { return !_CgXmlConfig.DontSkip; }
  Storyreel::Cutscene* CurCutscene() const { return _CurCutscene.Get(); }
  CGGlobal* CurCGGlobal() const { return _CurCGGlobal.Get(); }
  const CG::Dialogue* GetDialogueById(std::string_view id) const;

  const CG::CommonCgConfig& Config() const { return _CgXmlConfig; }
  engine::SceneObject* CommonVideoFrame() const { return _CommonVideoFrame.Get(); }
  engine::SceneObject* DialogueRoot() const { return _DialogueRoot.Get(); }
  CGMask& Mask() { return _CGMask; }

  // The file name of a path without its folders and extension: the cut-scene's name.
  static std::string CgNameOf(std::string_view cgPath);
  // The timeline's and the input manager's questions answered by this manager from now on.
  static void InstallSeams();
  static void RemoveSeams();

  bool TicksEachFrame() const override { return false; }

 protected:
  void OnDestroy() override;

 private:
  void ParseCgConfigFile(const std::string& cgName, bool isVideo);
  void StartCutscene();
  void StartTimelineCutscene();
  void TimelineArrived(engine::Object* asset, const std::string& path);
  void StartVideoCutscene();
  void VideoFrameArrived(engine::Object* asset);
  void PlayVideoInFrame();
  void OnVideoStarted();
  void OnVideoEnded();
  void ClearDialogueTimers();
  void Subscribe(Storyreel::Cutscene& cutscene);
  void OnCutsceneStarted(Storyreel::Cutscene& sender);
  void OnCutsceneFinished(Storyreel::Cutscene& sender);
  void ChangeOtherSettings(bool beReset);
  void CallLua(const char* global, bool isOwnCamera);
  void FailRequest(std::string_view why);
  void StopRunning();
  bool IsOwnCamera() const;

  CG::CommonCgConfig _CgXmlConfig;
  engine::Handle<CGGlobal> _CurCGGlobal;
  engine::Handle<Storyreel::Cutscene> _CurCutscene;
  engine::Handle<engine::SceneObject> _CommonVideoFrame;
  bool _IsCommonVideoFrameLoading = false;
  engine::Handle<engine::ui::RawImage> _VideoRawImage;
  engine::Handle<engine::SceneObject> _DialogueRoot;
  engine::Handle<engine::ui::Text> _DialogueNameText;
  engine::Handle<engine::ui::Text> _DialogueContentText;
  std::vector<int32_t> _DialogueTimerList;
  // The lines the dialogue timers show, copied when the video starts so that a later request
  // cannot change a pending subtitle. The timers name a line by its place here, which keeps their
  // callbacks small enough to be stored without a heap block; the entries are reused from video to
  // video and the first _TimedLineCount are live.
  struct TimedLine {
    std::string Id;
    std::string Name;
    std::string Content;
  };
  std::vector<TimedLine> _TimedLines;
  uint32_t _TimedLineCount = 0;
  CGMask _CGMask;
  // Tokens of the handlers on the current cut-scene's events (0 when not subscribed).
  uint64_t startedToken_ = 0;
  uint64_t finishedToken_ = 0;
  bool videoEnded_ = true;
};

}  // namespace client
