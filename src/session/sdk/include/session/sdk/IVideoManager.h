// What the rest of the client sees of the video player: start-up plays its opening and story
// videos through it, the cut-scenes their video scenes, the scripts their panel videos.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine::ui {
class RawImage;
}

namespace client {

// The size of the render texture a video plays into.
enum class SizeMode : int32_t { CG = 0, UI = 1, Custom = 2 };

struct VideoSizeConfig {
  static constexpr int STANDARD_VIDEO_WIDTH = 1280;
  static constexpr int STANDARD_VIDEO_HEIGHT = 720;
  static constexpr int STANDARD_VIDEO_WIDTH_UI = 1280;
  static constexpr int STANDARD_VIDEO_HEIGHT_UI = 960;
};

class IVideoManager {
 public:
  virtual ~IVideoManager() = default;
  virtual bool IsPlaying() const = 0;
  virtual void Init() = 0;
  // Plays the file into `destRawImage`, or full screen on the video panel when it is null.
  // `onStartAction` runs once when the picture starts, `onEndAction` once when the video ends,
  // is stopped or fails; a video that cannot start still gets both, in that order.
  virtual void PlayVideo(std::string_view videoPath, engine::ui::RawImage* destRawImage,
                         std::function<void()> onStartAction, std::function<void()> onEndAction, bool isLoop,
                         bool isPauseOnFirstFrame, bool stopOnClick, SizeMode sm) = 0;
  virtual void StopVideo() = 0;
  virtual void ContinueVideo() = 0;
  virtual void Tick(float dt) = 0;
};

// A component that keeps the game's video manager (the start-up component, once it has made it),
// as pages of the layers below it find it: by this interface, without knowing the component.
class IVideoManagerHolder {
 public:
  virtual IVideoManager* HeldVideoManager() const = 0;

 protected:
  ~IVideoManagerHolder() = default;
};

}  // namespace client
