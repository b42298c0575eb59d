/*
 * Plays one main video at a time into a shared render texture, shown on a full-screen panel or in
 * the caller's image, and separately keeps a static list of looping video units that hold their
 * own textures. Init must come first for the main video, as it finds or adds the player and
 * subscribes to its events. PlayVideo only prepares the file; the prepared event starts playback,
 * and the loop point, an error or StopVideo ends it. Start and end callbacks are held as one-shot
 * members, so whichever path arrives first answers them. Tick handles click-to-stop and looks
 * after the units.
 */
#include "session/sdk/VideoPlayerManager.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace client {
namespace {

// A function-local static, so the query can be installed before a manager exists and is shared by
// all of them.
std::function<bool()>& TouchQuery() {
  static std::function<bool()> query;
  return query;
}

// An installed query may still answer with no value; ApplyVolume then falls back to the default,
// as it does with no query at all.
std::function<std::optional<float>()>& MusicVolumeQuery() {
  static std::function<std::optional<float>()> query;
  return query;
}

// The aspect-ratio fitter's mode that covers the whole parent.
constexpr int kEnvelopeParent = 4;
constexpr float kDefaultVolume = 0.5f;
const glm::vec4 kTransparent(0.0f);

void ClearTexture(engine::RenderTexture* texture) {
  if (texture != nullptr) texture->Fill(kTransparent);
}

// What follows the last '/', as a path's file name reads on this host; a view into `url`.
std::string_view FileName(std::string_view url) { return url.substr(url.find_last_of('/') + 1); }

// One-shot: the callback is forgotten before it runs, so it may start the next video.
void RunOnce(std::function<void()>& callback) {
  if (!callback) return;
  std::function<void()> call = std::move(callback);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly; the check
  // above relies on that to keep a second run out.
  callback = nullptr;
  call();
}

}  // namespace

void VideoPlayerManager::SetTouchQuery(std::function<bool()> query) { TouchQuery() = std::move(query); }

void VideoPlayerManager::SetMusicVolumeQuery(std::function<std::optional<float>()> query) {
  MusicVolumeQuery() = std::move(query);
}

bool VideoPlayerManager::IsPlaying() const {
  const engine::VideoPlayer* player = _VideoPlayer.Get();
  return player != nullptr && player->IsPlaying();
}

void VideoPlayerManager::SetupPlayer(engine::VideoPlayer& player) {
  player.SetPlayOnAwake(false);
  player.SetWaitForFirstFrame(false);
  player.SetAudioOutputMode(engine::VideoAudioOutputMode::AudioSource);
  player.SetRenderMode(engine::VideoRenderMode::RenderTexture);
  player.SetAspectRatio(engine::VideoAspectRatio::NoScaling);
  player.SetSource(engine::VideoSource::Url);
}

// Replaces the texture in `current` when its size does not fit the mode. CG and UI overwrite the
// passed width and height; only Custom uses them. Going from CG (1280x720) to UI (1280x960) swaps
// the texture, while CG after CG keeps it.
void VideoPlayerManager::SetupRenderTexture(engine::RenderTexture*& current, SizeMode sm, int width, int height) {
  switch (sm) {
    case SizeMode::CG:
      width = VideoSizeConfig::STANDARD_VIDEO_WIDTH;
      height = VideoSizeConfig::STANDARD_VIDEO_HEIGHT;
      break;
    case SizeMode::UI:
      width = VideoSizeConfig::STANDARD_VIDEO_WIDTH_UI;
      height = VideoSizeConfig::STANDARD_VIDEO_HEIGHT_UI;
      break;
    case SizeMode::Custom:
      break;
    default:
      width = 0;
      height = 0;
      break;
  }
  if (current != nullptr && current->Width() == width && current->Height() == height) return;
  engine::RenderTexture::ReleaseTemporary(current);
  // Counts across the main video and all units, so each new texture gets its own name:
  // VideoPlayerRT1, VideoPlayerRT2 and so on.
  static int serial = 0;
  current = engine::RenderTexture::GetTemporary(width, height, 0, engine::RenderTextureFormat::RGB565,
                                                "VideoPlayerRT" + std::to_string(++serial));
}

void VideoPlayerManager::SetAspect(engine::ui::RawImage* image, const engine::RenderTexture* texture) {
  if (image == nullptr || texture == nullptr) return;
  auto* fitter = image->GetComponent<engine::ui::AspectRatioFitter>();
  if (fitter == nullptr) return;
  fitter->SetAspectMode(static_cast<engine::ui::AspectRatioFitter::AspectMode>(kEnvelopeParent));
  // Both sides are cast first because integer division would turn 1280/720 into 1 instead of about
  // 1.78.
  fitter->SetAspectRatio(static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()));
}

void VideoPlayerManager::Init() {
  // The panel template names these; a type is known to the template reader once registered.
  engine::ui::RawImage::RegisterType();
  engine::ui::AspectRatioFitter::RegisterType();
  engine::SceneObject* panel = GetEngine().GetResources().Instantiate("UI/Panel_Video", Main::PanelRoot.Get());
  if (panel == nullptr) {
    // Returning here leaves the player unset, so a later PlayVideo takes its "no video player"
    // path and still answers both callbacks.
    engine::Log::Warning("VideoPlayerManager: UI/Panel_Video is not packaged; videos are skipped");
    return;
  }
  engine::ui::EnsureRectTransform(*panel).StretchOverParent();
  _DefaluImgVideoRoot = panel;
  if (engine::Transform* image = panel->GetTransform().Find("Img_Video")) {
    _DefaluImgVideo = image->GetSceneObject().GetComponent<engine::ui::RawImage>();
  }
  panel->SetActive(false);

  engine::SceneObject& self = GetSceneObject();
  // Start-up and the cut-scenes hold the manager for the whole run, across scene loads.
  if (self.ParentObject() == nullptr) GetEngine().GetSceneManager().DontDestroyOnLoad(self);
  engine::VideoPlayer* player = self.GetComponent<engine::VideoPlayer>();
  if (player == nullptr) player = &self.AddComponent<engine::VideoPlayer>();
  engine::AudioSource* audio = self.GetComponent<engine::AudioSource>();
  if (audio == nullptr) audio = &self.AddComponent<engine::AudioSource>();
  audio->SetPlayOnAwake(false);
  audio->Pause();
  if (self.GetComponent<engine::AudioListener>() == nullptr) self.AddComponent<engine::AudioListener>();
  SetupPlayer(*player);
  player->SetTargetAudioSource(0, audio);
  _VideoPlayer = player;
  _AudioSource = audio;
  // PlayVideo refuses to start without a texture and resizes it only for a caller's image, so one
  // must exist from the beginning.
  SetupRenderTexture(_RenderTexture, SizeMode::CG, 0, 0);

  // The handlers capture a handle rather than `this`: an event that arrives after the manager is
  // gone finds the handle empty and does nothing.
  const engine::Handle<VideoPlayerManager> self_(this);
  player->PrepareCompleted().Add([self_](engine::VideoPlayer&) {
    if (self_) self_->OnPrepared();
  });
  player->LoopPointReached().Add([self_](engine::VideoPlayer&) {
    if (self_) self_->OnLoopPoint();
  });
  player->ErrorReceived().Add([self_](engine::VideoPlayer&, const std::string& message) {
    if (self_) self_->OnError(message);
  });
  player->Started().Add([self_](engine::VideoPlayer&) {
    if (self_) self_->OnStarted();
  });
}

// Checks the player and texture, ends the previous video, picks the image, stores the new state
// and asks the player to prepare. `sm` is read only when a destination image is given.
void VideoPlayerManager::PlayVideo(std::string_view videoPath, engine::ui::RawImage* destRawImage,
                                   std::function<void()> onStartAction, std::function<void()> onEndAction,
                                   bool isLoop, bool isPauseOnFirstFrame, bool stopOnClick, SizeMode sm) {
  engine::VideoPlayer* player = _VideoPlayer.Get();
  // A caller waiting on a video that can never start is answered at once, so no wait hangs on it.
  const auto cannotStart = [&](std::string_view why) {
    engine::Log::Warning("VideoPlayerManager: " + std::filesystem::path(videoPath).filename().string() +
                         " cannot play: " + std::string(why));
    RunOnce(onStartAction);
    RunOnce(onEndAction);
  };
  if (player == nullptr) {
    cannotStart("no video player");
    return;
  }
  if (_RenderTexture == nullptr) {
    NiloDebuger::LogWarning("VidePlayer enable failed, RenderTexture got null");
    cannotStart("no render texture");
    return;
  }
  if (destRawImage != nullptr) {
    // Matters only for SizeMode::Custom, where the image's own area sets the texture size;
    // fractions are cut, so 640.7 becomes 640.
    const engine::ui::Rect area = destRawImage->GetRectTransform() != nullptr
                                      ? destRawImage->GetRectTransform()->GetRect()
                                      : engine::ui::Rect{};
    SetupRenderTexture(_RenderTexture, sm, static_cast<int>(area.width), static_cast<int>(area.height));
  }
  // A video still preparing is as much the current one as a playing video: it ends too.
  if (IsPlaying() || _OnStartCallback || _OnEndCallback) StopVideo();

  engine::ui::RawImage* image = destRawImage;
  engine::SceneObject* panel = _DefaluImgVideoRoot.Get();
  engine::ui::RawImage* defaultImage = _DefaluImgVideo.Get();
  if (destRawImage == nullptr) {
    if (panel == nullptr || defaultImage == nullptr) {
      cannotStart("no video panel");
      return;
    }
    panel->SetActive(true);
    defaultImage->SetRenderTexture(_RenderTexture);
    image = defaultImage;
  } else {
    // The panel and its image let go of the shared texture, so the picture appears only in the
    // caller's image.
    if (panel != nullptr) panel->SetActive(false);
    if (defaultImage != nullptr) defaultImage->SetRenderTexture(nullptr);
    destRawImage->SetRenderTexture(_RenderTexture);
  }

  // Stored only after StopVideo above, which would otherwise fire the new video's callbacks as if
  // they belonged to the old one. The moves also come after the last cannotStart, which reads the
  // parameters by reference.
  _OnStartCallback = std::move(onStartAction);
  _OnEndCallback = std::move(onEndAction);
  _IsPauseOnFirstFrame = isPauseOnFirstFrame;
  _StopOnClick = stopOnClick;
  _IsLoop = isLoop;
  url_.assign(videoPath);
  endLogged_ = false;
  player->SetUrl(videoPath);
  player->SetLooping(isLoop);
  ApplyVolume();
  player->SetTargetTexture(_RenderTexture);
  SetAspect(image, _RenderTexture);
  // Nothing plays yet: OnPrepared starts playback once the player reports it is ready, and OnError
  // takes over if it fails.
  player->Prepare();
}

// Uses 0.5 when no query is installed or it gives no value. A returned 0 is a real value and stays
// silent. Asking again on each play and resume picks up a changed setting.
void VideoPlayerManager::ApplyVolume() {
  engine::AudioSource* audio = _AudioSource.Get();
  if (audio == nullptr) return;
  std::optional<float> volume;
  if (MusicVolumeQuery()) volume = MusicVolumeQuery()();
  audio->SetVolume(volume.value_or(kDefaultVolume));
}

// The screen is put back before the callbacks run, because the end callback may start the next
// video, whose panel and texture a later OnVideoStop would hide and clear.
void VideoPlayerManager::StopVideo() {
  if (engine::VideoPlayer* player = _VideoPlayer.Get()) player->Stop();
  OnVideoStop();
  // A video stopped before its picture came still answers its start first.
  RunOnce(_OnStartCallback);
  RunEndCallback();
}

// Resumes a prepared video that stands still, such as one paused on its first frame. One still
// preparing is left alone, since OnPrepared plays it.
void VideoPlayerManager::ContinueVideo() {
  engine::VideoPlayer* player = _VideoPlayer.Get();
  if (player == nullptr || !player->IsPrepared() || player->IsPlaying()) return;
  ApplyVolume();
  player->Play();
}

void VideoPlayerManager::RunEndCallback() { RunOnce(_OnEndCallback); }

void VideoPlayerManager::OnPrepared() {
  engine::VideoPlayer* player = _VideoPlayer.Get();
  if (player == nullptr) return;
  char length[32];
  // Two decimals, so a length of 12.5 is logged as "12.50 s"; snprintf cuts anything that would
  // overrun the buffer.
  std::snprintf(length, sizeof(length), "%.2f", player->Length());
  logLine_.assign("VideoPlayerManager prepared ").append(FileName(url_)).append(", ").append(length).append(" s");
  engine::Log::Info(logLine_);
  player->Play();
  RunOnce(_OnStartCallback);
  // Playback has to begin before it can be held on its picture; ContinueVideo releases it later.
  if (_IsPauseOnFirstFrame) player->Pause();
}

void VideoPlayerManager::OnStarted() {
  logLine_.assign("VideoPlayerManager playing ").append(FileName(url_));
  engine::Log::Info(logLine_);
  // The 3D camera is switched off while the video runs; OnVideoStop switches it on again with the
  // same VideoPlaying reason.
  if (Main::Main3DCamera.Get() != nullptr) Main::EnableMainCamera(false, Main::VideoPlaying);
}

// Runs at every end of the file, so a looping video comes here repeatedly. RunOnce has emptied the
// end callback after the first pass, and endLogged_ keeps the log to one line per PlayVideo.
void VideoPlayerManager::OnLoopPoint() {
  const engine::VideoPlayer* player = _VideoPlayer.Get();
  const bool looping = player != nullptr && player->IsLooping();
  // The end callback fires at a looping video's first end too, but the picture goes on: the log
  // must not read as if the video had stopped.
  if (!endLogged_) {
    if (looping) {
      logLine_.assign("VideoPlayerManager ").append(FileName(url_)).append(" reached its end and loops: it plays on from the start");
    } else {
      logLine_.assign("VideoPlayerManager ended ").append(FileName(url_));
    }
    engine::Log::Info(logLine_);
  }
  endLogged_ = true;
  // A looping video keeps its panel, picture and camera state. For the others the cleanup precedes
  // the end callback, so a video started from it is not torn down.
  if (!looping) OnVideoStop();
  RunEndCallback();
}

void VideoPlayerManager::OnError(const std::string& message) {
  NiloDebuger::LogErrorFormat("VideoPlayer got error: {0}", message);
  const engine::VideoPlayer* player = _VideoPlayer.Get();
  // A file that failed before it was prepared has not answered its start yet. StopVideo then finds
  // that callback empty and goes on to the end callback.
  if (player == nullptr || !player->IsPrepared()) RunOnce(_OnStartCallback);
  StopVideo();
}

// Shared by StopVideo and a natural end. Only the panel's image is detached; a caller's image
// still refers to the texture, so clearing it keeps the last frame from lingering there.
void VideoPlayerManager::OnVideoStop() {
  if (Main::Main3DCamera.Get() != nullptr) Main::EnableMainCamera(true, Main::VideoPlaying);
  if (engine::SceneObject* panel = _DefaluImgVideoRoot.Get()) panel->SetActive(false);
  if (engine::ui::RawImage* image = _DefaluImgVideo.Get()) image->SetRenderTexture(nullptr);
  ClearTexture(_RenderTexture);
}

void VideoPlayerManager::Tick(float /*dt*/) {
  // The touch query is asked only while a video that may be clicked away is playing; the test
  // before the call matters because calling an empty std::function throws.
  if (IsPlaying() && _StopOnClick && TouchQuery() && TouchQuery()()) StopVideo();
  std::vector<VideoUnit>& units = Units();
  // A unit whose object went without RemoveVideoUnit gives its texture back here.
  for (auto it = units.begin(); it != units.end();) {
    if (it->player.Get() == nullptr) {
      engine::RenderTexture::ReleaseTemporary(it->texture);
      // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
      it = units.erase(it);
    } else {
      ++it;
    }
  }
  for (const VideoUnit& unit : units) {
    engine::VideoPlayer* player = unit.player.Get();
    // The player needs no null check, as the loop above has just dropped units without one. Active
    // units that are ready but not playing are started again; paused previews have `active` false
    // and stay still.
    if (unit.active && player->IsPrepared() && !player->IsPlaying()) player->Play();
  }
}

void VideoPlayerManager::OnDestroy() {
  engine::RenderTexture::ReleaseTemporary(_RenderTexture);
  // A later PlayVideo then stops at its null check instead of using a released texture.
  _RenderTexture = nullptr;
}

// ---- Video units ----

std::vector<VideoPlayerManager::VideoUnit>& VideoPlayerManager::Units() {
  // One list for the whole program, independent of any manager instance.
  static std::vector<VideoUnit> units;
  return units;
}

size_t VideoPlayerManager::VideoUnitCount() { return Units().size(); }

VideoPlayerManager::VideoUnit* VideoPlayerManager::FindUnit(const engine::VideoPlayer* player) {
  // Without this check, null would match a unit whose own player is already gone. A returned
  // pointer points into the vector and holds only until a unit is added or erased.
  if (player == nullptr) return nullptr;
  for (VideoUnit& unit : Units()) {
    if (unit.player.Get() == player) return &unit;
  }
  return nullptr;
}

void VideoPlayerManager::StopFirstFramePause(VideoUnit& unit) {
  engine::VideoPlayer* player = unit.player.Get();
  if (player == nullptr) return;
  player->SetSendFrameReadyEvents(false);
  if (unit.firstFrameToken != 0) player->FrameReady().Remove(unit.firstFrameToken);
  // Zero means no handler is subscribed, so calling this again is harmless.
  unit.firstFrameToken = 0;
}

// Prepares a looping unit that shows its first frame and waits: it plays until one frame is ready,
// then the handler pauses it until ActivatedVideoUnit. Returns null only for a null object.
engine::VideoPlayer* VideoPlayerManager::AddVideoUnit(engine::SceneObject* object, std::string_view videoPath) {
  if (object == nullptr) return nullptr;
  engine::VideoPlayer* player = object->GetComponent<engine::VideoPlayer>();
  if (player == nullptr) player = &object->AddComponent<engine::VideoPlayer>();
  SetupPlayer(*player);
  player->SetUrl(videoPath);
  player->SetLooping(true);

  VideoUnit* unit = FindUnit(player);
  if (unit == nullptr) {
    Units().push_back(VideoUnit{engine::Handle<engine::VideoPlayer>(player)});
    unit = &Units().back();
  } else {
    // Added again: the texture of the last add would otherwise stay held for good.
    StopFirstFramePause(*unit);
    if (player->TargetTexture() == unit->texture) player->SetTargetTexture(nullptr);
    engine::RenderTexture::ReleaseTemporary(unit->texture);
    // Must be null before the next call: SetupRenderTexture would otherwise see a matching
    // 1280x720 and keep the texture just released.
    unit->texture = nullptr;
  }
  SetupRenderTexture(unit->texture, SizeMode::CG, 0, 0);
  player->SetTargetTexture(unit->texture);

  player->SetSendFrameReadyEvents(true);
  const engine::Handle<engine::VideoPlayer> handle(player);
  // The handler looks its unit up again through the handle, because a VideoUnit pointer could go
  // stale when the vector grows or shrinks. It unsubscribes itself, so only the first frame
  // pauses.
  unit->firstFrameToken = player->FrameReady().Add([handle](engine::VideoPlayer& source, int64_t) {
    source.Pause();
    if (VideoUnit* own = FindUnit(handle.Get())) StopFirstFramePause(*own);
  });
  player->Play();
  // Keeps Tick from restarting the unit once the first-frame pause has taken hold.
  unit->active = false;
  return player;
}

void VideoPlayerManager::ActivatedVideoUnit(engine::SceneObject* videoObject, engine::SceneObject* imageObject) {
  if (videoObject == nullptr || imageObject == nullptr) return;
  engine::VideoPlayer* player = videoObject->GetComponent<engine::VideoPlayer>();
  auto* image = imageObject->GetComponent<engine::ui::RawImage>();
  if (player == nullptr || image == nullptr) return;
  VideoUnit* unit = FindUnit(player);
  // Before preparation the first-frame handler is still waiting and would pause the video being
  // activated, so it is removed. If it pauses an already prepared unit, Tick plays that on, since
  // `active` is set below.
  if (!player->IsPrepared()) {
    if (unit != nullptr) {
      StopFirstFramePause(*unit);
    } else {
      player->SetSendFrameReadyEvents(false);
    }
  }
  SetAspect(image, player->TargetTexture());
  image->SetRenderTexture(player->TargetTexture());
  player->Play();
  if (unit != nullptr) unit->active = true;
}

void VideoPlayerManager::DeactivateVideoUnit(engine::SceneObject* object) {
  if (object == nullptr) return;
  engine::VideoPlayer* player = object->GetComponent<engine::VideoPlayer>();
  if (player == nullptr) return;
  player->Pause();
  // Tick would resume the paused player on its next pass if this stayed true.
  if (VideoUnit* unit = FindUnit(player)) unit->active = false;
}

// Returns true only when the player was a listed unit; an unlisted player is still stopped and its
// target texture given back.
bool VideoPlayerManager::RemoveVideoUnit(engine::SceneObject* object) {
  if (object == nullptr) return false;
  engine::VideoPlayer* player = object->GetComponent<engine::VideoPlayer>();
  if (player == nullptr) return false;
  player->Stop();
  // Read before the target is cleared, as the player would no longer tell which texture to
  // release.
  engine::RenderTexture* texture = player->TargetTexture();
  player->SetTargetTexture(nullptr);
  ClearTexture(texture);
  VideoUnit* unit = FindUnit(player);
  if (unit != nullptr) {
    StopFirstFramePause(*unit);
    // The unit's own texture goes back even when something else was set as its target since.
    if (unit->texture != texture) engine::RenderTexture::ReleaseTemporary(unit->texture);
  }
  // When the unit's texture is also the target, the check above skipped it, so it is released
  // once, here.
  engine::RenderTexture::ReleaseTemporary(texture);
  if (unit == nullptr) return false;
  std::vector<VideoUnit>& units = Units();
  // The pointer's distance from the start of the storage is its index: a unit in third place gives
  // 2.
  units.erase(units.begin() + (unit - units.data()));
  return true;
}

}  // namespace client
