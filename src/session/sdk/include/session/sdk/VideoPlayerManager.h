// The video player of the game: one main video at a time, full screen on its own panel or in a
// raw image the caller gives, and any number of looping video units, small videos on scene
// objects that wait on their first frame until a raw image shows them. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene/ComponentSingleton.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Event.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/video/AudioSource.h"
#include "engine/video/VideoPlayer.h"
#include "session/sdk/IVideoManager.h"

namespace client {

class VideoPlayerManager final : public engine::Component,
                                 public ComponentSingleton<VideoPlayerManager>,
                                 public IVideoManager {
 public:
  // What the layers above tell the player: whether a touch that is not on a selected UI element
  // came this frame (stop-on-click), and the music volume of the user settings (none when they
  // cannot be read). Until set, there is no touch and no setting.
  static void SetTouchQuery(std::function<bool()> query);
  static void SetMusicVolumeQuery(std::function<std::optional<float>()> query);

  bool TicksEachFrame() const override { return false; }

  bool IsPlaying() const override;
  void Init() override;
  void PlayVideo(std::string_view videoPath, engine::ui::RawImage* destRawImage, std::function<void()> onStartAction,
                 std::function<void()> onEndAction, bool isLoop, bool isPauseOnFirstFrame, bool stopOnClick,
                 SizeMode sm) override;
  void StopVideo() override;
  void ContinueVideo() override;
  void Tick(float dt) override;

  // Video units.
  static engine::VideoPlayer* AddVideoUnit(engine::SceneObject* object, std::string_view videoPath);
  static void ActivatedVideoUnit(engine::SceneObject* videoObject, engine::SceneObject* imageObject);
  static void DeactivateVideoUnit(engine::SceneObject* object);
  static bool RemoveVideoUnit(engine::SceneObject* object);
  // Units registered now (a destroyed unit's entry and texture go at the next tick).
  static size_t VideoUnitCount();

  engine::VideoPlayer* Player() const { return _VideoPlayer.Get(); }
  engine::RenderTexture* Texture() const { return _RenderTexture; }
  engine::SceneObject* DefaultPanel() const { return _DefaluImgVideoRoot.Get(); }
  engine::ui::RawImage* DefaultImage() const { return _DefaluImgVideo.Get(); }

 protected:
  void OnDestroy() override;

 private:
  struct VideoUnit {
    engine::Handle<engine::VideoPlayer> player;
    engine::RenderTexture* texture = nullptr;  // taken from the pool by AddVideoUnit
    engine::Event<engine::VideoPlayer&, int64_t>::Token firstFrameToken = 0;
    bool active = false;
  };

  static std::vector<VideoUnit>& Units();
  static VideoUnit* FindUnit(const engine::VideoPlayer* player);
  static void StopFirstFramePause(VideoUnit& unit);
  static void SetupPlayer(engine::VideoPlayer& player);
  static void SetupRenderTexture(engine::RenderTexture*& current, SizeMode sm, int width, int height);
  static void SetAspect(engine::ui::RawImage* image, const engine::RenderTexture* texture);

  void OnPrepared();
  void OnStarted();
  void OnLoopPoint();
  void OnError(const std::string& message);
  void OnVideoStop();
  void RunEndCallback();
  void ApplyVolume();

  engine::Handle<engine::VideoPlayer> _VideoPlayer;
  engine::Handle<engine::AudioSource> _AudioSource;
  engine::RenderTexture* _RenderTexture = nullptr;
  engine::Handle<engine::SceneObject> _DefaluImgVideoRoot;
  engine::Handle<engine::ui::RawImage> _DefaluImgVideo;
  bool _IsPauseOnFirstFrame = false;
  bool _StopOnClick = false;
  bool _IsLoop = false;
  std::function<void()> _OnStartCallback;
  std::function<void()> _OnEndCallback;
  std::string url_;
  bool endLogged_ = false;  // a looping video logs its first end only
  std::string logLine_;     // the log lines are put together here, in room kept between videos
};

}  // namespace client
