// The engine's video player, headless: it prepares a local MP4 file by reading its movie header,
// then plays it on the engine's unscaled clock (a video keeps its pace when the game is slowed),
// one frame an engine frame, and raises the events a real player raises: prepared, started, frame
// ready, loop point and error. No picture or sound is decoded; a target render texture is filled
// with opaque black once playback starts, so a cleared target shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/render/RenderTexture.h"
#include "engine/video/AudioSource.h"

namespace engine {

// By the engine's numbers.
enum class VideoSource : int { VideoClip = 0, Url = 1 };
enum class VideoRenderMode : int { CameraFarPlane = 0, CameraNearPlane = 1, RenderTexture = 2, MaterialOverride = 3, APIOnly = 4 };
enum class VideoAudioOutputMode : int { None = 0, AudioSource = 1, Direct = 2, APIOnly = 3 };
enum class VideoAspectRatio : int { NoScaling = 0, FitVertically = 1, FitHorizontally = 2, FitInside = 3, FitOutside = 4, Stretch = 5 };

class VideoPlayer : public Component {
public:
    VideoPlayer() { RegisterType(); }

    const std::string& Url() const { return url_; }
    // A path, or a "file://" address of one; anything else fails when prepared. Another address
    // stops the player: what it prepared was the last one.
    void SetUrl(std::string_view url);
    VideoSource Source() const { return source_; }
    void SetSource(VideoSource source) { source_ = source; }
    bool IsLooping() const { return looping_; }
    void SetLooping(bool looping) { looping_ = looping; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool WaitForFirstFrame() const { return waitForFirstFrame_; }
    void SetWaitForFirstFrame(bool wait) { waitForFirstFrame_ = wait; }
    VideoRenderMode RenderMode() const { return renderMode_; }
    void SetRenderMode(VideoRenderMode mode) { renderMode_ = mode; }
    RenderTexture* TargetTexture() const { return targetTexture_.Get(); }
    void SetTargetTexture(RenderTexture* texture) { targetTexture_ = RenderTextureRef(texture); }
    VideoAspectRatio AspectRatio() const { return aspectRatio_; }
    void SetAspectRatio(VideoAspectRatio ratio) { aspectRatio_ = ratio; }
    VideoAudioOutputMode AudioOutputMode() const { return audioOutputMode_; }
    void SetAudioOutputMode(VideoAudioOutputMode mode) { audioOutputMode_ = mode; }
    // The one sound track a game video carries; other track numbers are ignored.
    AudioSource* GetTargetAudioSource(uint16_t track) const { return track == 0 ? audioTarget_.Get() : nullptr; }
    void SetTargetAudioSource(uint16_t track, AudioSource* source) {
        if (track == 0) audioTarget_ = source;
    }
    bool SendFrameReadyEvents() const { return sendFrameReadyEvents_; }
    void SetSendFrameReadyEvents(bool send) { sendFrameReadyEvents_ = send; }

    // Reads the header in the next frame; prepared or error follows then.
    void Prepare();
    // Prepares first when needed; playback starts in the first frame after it is prepared.
    void Play();
    // Holds the current frame.
    void Pause();
    // Back to the start, unprepared.
    void Stop();

    bool IsPrepared() const { return state_ == State::Prepared; }
    // From Play until Pause, Stop, an error or the end of a video that does not loop.
    bool IsPlaying() const { return playRequested_; }
    // Seconds into the video, and its length once prepared.
    double Time() const { return time_; }
    double Length() const { return length_; }
    // The frame shown last, -1 before the first.
    int64_t Frame() const { return frame_; }

    Event<VideoPlayer&>& PrepareCompleted() { return prepareCompleted_; }
    Event<VideoPlayer&>& Started() { return started_; }
    Event<VideoPlayer&>& LoopPointReached() { return loopPointReached_; }
    Event<VideoPlayer&, const std::string&>& ErrorReceived() { return errorReceived_; }
    Event<VideoPlayer&, int64_t>& FrameReady() { return frameReady_; }

    static void RegisterType();

protected:
    void Start() override;
    void Update() override;

private:
    enum class State { Idle, Preparing, Prepared };

    void FinishPreparing();
    void ShowFrame();

    std::string url_;
    VideoSource source_ = VideoSource::VideoClip;
    bool looping_ = false;
    bool playOnAwake_ = true;
    bool waitForFirstFrame_ = true;
    VideoRenderMode renderMode_ = VideoRenderMode::CameraFarPlane;
    RenderTextureRef targetTexture_;
    VideoAspectRatio aspectRatio_ = VideoAspectRatio::FitVertically;
    VideoAudioOutputMode audioOutputMode_ = VideoAudioOutputMode::Direct;
    Handle<AudioSource> audioTarget_;
    bool sendFrameReadyEvents_ = false;

    State state_ = State::Idle;
    bool playRequested_ = false;
    bool showing_ = false;  // playback has begun since the last start, pause or stop
    double time_ = 0.0;
    double length_ = 0.0;
    int64_t frame_ = -1;

    Event<VideoPlayer&> prepareCompleted_;
    Event<VideoPlayer&> started_;
    Event<VideoPlayer&> loopPointReached_;
    Event<VideoPlayer&, const std::string&> errorReceived_;
    Event<VideoPlayer&, int64_t> frameReady_;
};

}  // namespace engine
