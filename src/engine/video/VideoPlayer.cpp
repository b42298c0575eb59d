/*
 * Plays a movie as a state machine that Update advances: Prepare and Play only mark what is
 * wanted, a later Update reads the header, and further ones count frames and add unscaled time
 * until the length is reached. Stop returns to Idle from any state, and SetUrl and a failed
 * prepare both go through it. State is settled before most events are raised and read again
 * afterwards, because a handler may call back into the player.
 */
#include "engine/video/VideoPlayer.h"

#include <cmath>
#include <fstream>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/video/Mp4Header.h"

namespace engine {
namespace {

constexpr std::string_view kFileScheme = "file://";

// The local path the address names; empty with `error` set when it names none.
std::string LocalPath(const std::string& url, std::string& error) {
    if (url.empty()) {
        error = "no video address is set";
        return {};
    }
    if (url.rfind(kFileScheme, 0) == 0) return url.substr(kFileScheme.size());
    if (url.find("://") != std::string::npos) {
        error = "only local files play: " + url;
        return {};
    }
    return url;
}

}  // namespace

void VideoPlayer::RegisterType() {
    // A function-local static runs its initializer once, so the registration happens a single time
    // although each constructor calls this.
    static const bool registered = [] {
        ComponentTypeRegistry::Instance().Register<VideoPlayer>("VideoPlayer");
        return true;
    }();
    (void)registered;
}

void VideoPlayer::SetUrl(std::string_view url) {
    if (url == url_) return;
    url_.assign(url);
    Stop();
}

void VideoPlayer::Prepare() {
    if (state_ == State::Idle) state_ = State::Preparing;
}

void VideoPlayer::Play() {
    playRequested_ = true;
    Prepare();
}

void VideoPlayer::Pause() {
    playRequested_ = false;
    showing_ = false;
}

void VideoPlayer::Stop() {
    state_ = State::Idle;
    playRequested_ = false;
    showing_ = false;
    time_ = 0.0;
    frame_ = -1;
}

void VideoPlayer::Start() {
    if (playOnAwake_ && source_ == VideoSource::Url && !url_.empty()) Play();
}

void VideoPlayer::Update() {
    if (state_ == State::Preparing) {
        FinishPreparing();
        return;
    }
    if (state_ != State::Prepared || !playRequested_) return;
    if (!showing_) {
        showing_ = true;
        started_.Raise(*this);
        // A started handler may have paused or stopped the player, so the request is checked
        // again. This first frame is shown without adding to the time.
        if (playRequested_) ShowFrame();
        return;
    }
    time_ += static_cast<double>(GetEngine().GetTime().UnscaledDeltaTime());
    ShowFrame();
    if (!playRequested_ || time_ < length_) return;
    if (looping_) {
        // Keeps the overshoot: at 10.3 with a length of 10 the video goes on from 0.3. A zero
        // length would make fmod return NaN.
        time_ = length_ > 0.0 ? std::fmod(time_, length_) : 0.0;
    } else {
        playRequested_ = false;
        showing_ = false;
    }
    loopPointReached_.Raise(*this);
}

void VideoPlayer::FinishPreparing() {
    std::string error;
    const std::string path = LocalPath(url_, error);
    std::optional<video::Mp4MovieHeader> header;
    if (error.empty()) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot open " + path;
        } else {
            header = video::ReadMp4MovieHeader(in, error);
            if (!header) error = path + ": " + error;
        }
    }
    if (!header) {
        // Stopping before the event lets a handler set another address and call Play without
        // having that undone here.
        Stop();
        errorReceived_.Raise(*this, error);
        return;
    }
    length_ = header->Seconds();
    time_ = 0.0;
    frame_ = -1;
    state_ = State::Prepared;
    prepareCompleted_.Raise(*this);
}

void VideoPlayer::ShowFrame() {
    ++frame_;
    // The count runs on across loops, so the fill happens once for each preparation.
    if (frame_ == 0 && renderMode_ == VideoRenderMode::RenderTexture) {
        if (RenderTexture* target = targetTexture_.Get()) target->Fill(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    }
    if (sendFrameReadyEvents_) frameReady_.Raise(*this, frame_);
}

}  // namespace engine
