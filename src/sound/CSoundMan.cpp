/*
 * Drives two kinds of sound: three looping music channels and a pool of voices for short effects.
 * A music request only records the wanted clip and starts loading it; Tick then moves the channel
 * through its fade phases and swaps clips. An effect request picks a voice at once and plays a
 * cached clip straight away, or reserves the voice until its load finishes. Music and effects look
 * clips up in the same _ClipCache, keyed by path. Load callbacks arrive later, so they check that
 * the manager, and the request they belong to, are still current before touching anything.
 */
#include "sound/CSoundMan.h"

#include "assets/CAssetBundleManager.h"
#include "core/NiloDebuger.h"
#include "core/Util.h"
#include "core/scene/CEngineUtil.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "VoiceDistance.h"

namespace client {

namespace {

using voicedistance::CompareDistance;
using voicedistance::DistSqr;

constexpr const char* kSoundBundle = "sound";

// A music request names a clip file; an empty one asks the channel for silence.
bool IsClipPathOrSilence(const std::string& path) { return path.empty() || !CEngineUtil::IsWwiseAudioName(path); }

}  // namespace

// An id of -1 marks a voice as retired, which a late load callback checks for. The loadTicket is
// left as it is, so numbers already handed out are not reused on this item.
void CSoundMan::EffectAudioSourceItem::Reset() {
  id = -1;
  audioSource = {};
  priority = 0;
  audioName.clear();
  attachedPos = {};
  isLoading = 0;
}

CSoundMan::CSoundMan() {
  // The static initialiser runs once per process, so further instances do not register the type
  // again.
  static const bool registered = [] {
    engine::ComponentTypeRegistry::Instance().Register<CSoundMan>("CSoundMan");
    return true;
  }();
  (void)registered;
}

CSoundMan::~CSoundMan() = default;

engine::Routine CSoundMan::Init() {
  // Gives the scene one frame before the listener object is created.
  co_await engine::NextFrame{};
  GetAudioListener();
}

engine::AudioListener* CSoundMan::GetAudioListener() {
  // Creates the listener on demand, so callers may ask at any time. If the listener object has
  // been destroyed, the handle reads null and a new one is built under the same root.
  if (engine::AudioListener* listener = _AudioListener.Get()) return listener;
  if (!_ListenerRoot.Get()) _ListenerRoot = engine::Handle<engine::Transform>(&GetSceneObject().GetTransform());
  engine::SceneObject& object = GetSceneObject().GetEngine().CreateObject("Listener");
  object.GetTransform().SetParent(_ListenerRoot.Get(), false);
  _AudioListener = engine::Handle<engine::AudioListener>(&object.AddComponent<engine::AudioListener>());
  return _AudioListener.Get();
}

glm::vec3 CSoundMan::ListenerPosition() const {
  const engine::AudioListener* listener = _AudioListener.Get();
  // Without a listener, distances are measured from the world origin.
  return listener != nullptr ? listener->GetSceneObject().GetTransform().Position() : glm::vec3(0.0f);
}

// Hands the clip to done, or null when the asset is missing or of another type. Both failures are
// logged here, so callbacks only need to test for null.
void CSoundMan::Load(const std::string& path, std::function<void(std::shared_ptr<engine::AudioClip>)> done) {
  auto finished = [path, done = std::move(done)](engine::Object* asset) {
    auto* clip = dynamic_cast<engine::AudioClip*>(asset);
    std::shared_ptr<engine::AudioClip> held;
    // The loader passes a raw pointer; locking its weak reference gives shared ownership, so the
    // clip outlives the callback while a cache or source holds it.
    if (clip != nullptr) held = std::static_pointer_cast<engine::AudioClip>(clip->weak_from_this().lock());
    if (asset == nullptr) NiloDebuger::LogError("CSoundMan: failed to load " + path);
    else if (held == nullptr) NiloDebuger::LogError("CSoundMan: " + path + " is not an audio clip");
    done(std::move(held));
  };
  if (loader_) {
    loader_(path, std::move(finished), false, kSoundBundle);
  } else {
    CAssetBundleManager::AsyncLoadResource(path, std::move(finished), false, kSoundBundle);
  }
}

// ---- Music channels ----

bool CSoundMan::PlayMusic(CSoundEntry& entry, const char* objectName, const std::string& path, float fadeInTime) {
  // False means the name belongs to Wwise and was not handled here. A disabled channel answers
  // true but records nothing, so that request does not start when music is enabled again.
  if (!IsClipPathOrSilence(path)) return false;
  if (!entry.IsEnabled) return true;
  GetAudioListener();
  EffectAudioSourceItem& item = entry.Item;
  // The channel's source is made on its first request and reused until ResetChannel destroys it.
  if (item.Source() == nullptr) {
    engine::SceneObject& object = GetSceneObject().GetEngine().CreateObject(objectName);
    object.GetTransform().SetParent(&GetSceneObject().GetTransform(), false);
    item.audioSource = engine::Handle<engine::AudioSource>(&object.AddComponent<engine::AudioSource>());
    item.id = 0;
  }
  // The clip now fading out is wanted again: turn the fade round. The source is still playing, so
  // Crossfade raises the volume from where it stands instead of restarting the clip.
  if (!path.empty() && path == item.audioName && entry.CurPhase == BgmChangePhase::OLD_FADE_OUT) {
    entry.NewName = path;
    entry.CurPhase = BgmChangePhase::NEW_FADE_IN;
    entry.FadeInTime = fadeInTime;
  } else if (path != item.audioName) {
    // Only the wish is stored here. The old clip keeps playing under audioName until Crossfade has
    // silenced it, and a later request simply overwrites NewName.
    entry.NewName = path;
    entry.CurPhase = BgmChangePhase::OLD_FADE_OUT;
    entry.FadeInTime = fadeInTime;
    if (!path.empty() && !_ClipCache.contains(path)) {
      const engine::Handle<CSoundMan> self(this);
      Load(path, [self, &entry, path](std::shared_ptr<engine::AudioClip> clip) {
        CSoundMan* man = self.Get();
        // If A was requested and then B, A's late clip no longer matches NewName and is dropped,
        // so the cache does not collect clips nobody waits for.
        if (man == nullptr || clip == nullptr || !entry.IsEnabled || entry.NewName != path) return;
        // Crossfade polls the cache for NewName, so storing the clip here is what lets the fade-in
        // begin.
        man->_ClipCache[path] = std::move(clip);
      });
    }
  }
  return true;
}

bool CSoundMan::PlayBackgroundMusic(const std::string& bgmName, float fadeInTime) {
  return PlayMusic(_BgmSoundEntry, "background", bgmName, fadeInTime);
}
bool CSoundMan::PlayEnvironmentMusic(const std::string& envName, float fadeInTime) {
  return PlayMusic(_EnvironmentSoundEntry, "environment", envName, fadeInTime);
}
bool CSoundMan::PlayWeatherMusic(const std::string& name, float fadeInTime) {
  return PlayMusic(_WeatherSoundEntry, "weather", name, fadeInTime);
}

void CSoundMan::EnableBackgroundMusic(bool bOn) {
  for (CSoundEntry* entry : {&_BgmSoundEntry, &_EnvironmentSoundEntry, &_WeatherSoundEntry}) {
    // Crossfade skips disabled channels, so a fade under way freezes in its phase and carries on
    // once the channel is enabled.
    entry->IsEnabled = bOn;
    engine::AudioSource* source = entry->Item.Source();
    if (source == nullptr) continue;
    if (!bOn) source->Stop();
    else if (!source->IsPlaying()) source->Play();
  }
}

void CSoundMan::ChangeBGMVolume(bool immediately) {
  for (CSoundEntry* entry : {&_BgmSoundEntry, &_EnvironmentSoundEntry, &_WeatherSoundEntry}) {
    engine::AudioSource* source = entry->Item.Source();
    if (source == nullptr) continue;
    // Sets a flag only; ChangeVolumeGradually does the work on later ticks. The immediate form
    // leaves fading or changing channels alone, because both read BGMFinal afresh each tick and
    // reach the new level themselves.
    if (!immediately) entry->IsChanging = true;
    else if (entry->CurPhase == BgmChangePhase::NONE && !entry->IsChanging) source->SetVolume(BGMFinal());
  }
}

// A change towards silence has no rate to move at: it lands at once rather than never.
void CSoundMan::ChangeVolumeGradually(CSoundEntry& entry, float dt) {
  engine::AudioSource* source = entry.Item.Source();
  if (!entry.IsChanging || source == nullptr) return;
  const float target = BGMFinal();
  // The step is a share of the target, so a rise from zero takes BGMChangeVolumeTime seconds. With
  // a time of 2, a target of 0.5 and dt 0.1 the step is 0.025, and going from 0.25 to 0.5 takes
  // about ten ticks. A fall to a low target takes longer, since its steps are smaller.
  const float step = dt / BGMChangeVolumeTime * target;
  const float now = source->Volume();
  const float next = now > target ? now - step : now + step;
  // Landing exactly on the target when a step would reach or pass it keeps the volume from
  // swinging around it.
  if (target <= 0.0f || (now > target ? next <= target : next >= target)) {
    source->SetVolume(target);
    entry.IsChanging = false;
  } else {
    source->SetVolume(next);
  }
}

void CSoundMan::Crossfade(CSoundEntry& entry, float dt) {
  engine::AudioSource* source = entry.Item.Source();
  if (!entry.IsEnabled || source == nullptr) return;
  const float full = BGMFinal();
  if (entry.CurPhase == BgmChangePhase::OLD_FADE_OUT) {
    // Nothing has been playing on this channel, so there is nothing to fade out.
    if (entry.Item.audioName.empty()) {
      entry.CurPhase = BgmChangePhase::NEW_FADE_IN;
      return;
    }
    // A zero fade time or a muted channel goes straight to silence, which also avoids dividing by
    // zero.
    const float next = entry.FadeInTime <= 0.0f || full <= 0.0f ? 0.0f
                                                                 : source->Volume() - dt / entry.FadeInTime * full;
    if (next > 0.0f) {
      source->SetVolume(next);
      return;
    }
    source->SetVolume(0.0f);
    source->Stop();
    entry.CurPhase = BgmChangePhase::NEW_FADE_IN;
  } else if (entry.CurPhase == BgmChangePhase::NEW_FADE_IN) {
    // Silence was requested: drop the clip and forget its name, so that asking for the same track
    // later counts as a change.
    if (entry.NewName.empty()) {
      source->SetClip(nullptr);
      entry.Item.audioName.clear();
      entry.CurPhase = BgmChangePhase::NONE;
      return;
    }
    const auto cached = _ClipCache.find(entry.NewName);
    // The clip is still loading; stay in this phase and look again next frame.
    if (cached == _ClipCache.end()) return;
    // True on the first fade-in frame of a new clip. A fade that was turned round is still
    // playing, so it skips this block and keeps its position and volume.
    if (!source->IsPlaying()) {
      // The old track leaves the cache as the new one takes over, so tracks do not pile up over a
      // long session.
      if (entry.Item.audioName != entry.NewName) _ClipCache.erase(entry.Item.audioName);
      source->SetClip(cached->second);
      source->SetLoop(true);
      source->SetPriority(0);
      source->SetVolume(0.0f);
      source->Play();
      entry.Item.audioName = entry.NewName;
    }
    const float next = entry.FadeInTime <= 0.0f ? full : source->Volume() + dt / entry.FadeInTime * full;
    if (next < full) {
      source->SetVolume(next);
      return;
    }
    source->SetVolume(full);
    entry.CurPhase = BgmChangePhase::NONE;
    entry.NewName.clear();
  }
}

// Destroys the source object, so the next PlayMusic builds a new one. IsEnabled is kept, as it is
// a setting and not part of the playback state.
void CSoundMan::ResetChannel(CSoundEntry& entry) {
  if (engine::AudioSource* source = entry.Item.Source()) {
    source->Stop();
    engine::Object::Destroy(&source->GetSceneObject());
  }
  entry.Item.Reset();
  entry.FadeInTime = 2.0f;
  entry.NewName.clear();
  entry.CurPhase = BgmChangePhase::NONE;
  entry.IsChanging = false;
}

// ---- Effect voices ----

void CSoundMan::BuildPool() {
  // Safe to call before each request: it does nothing while a pool exists.
  if (!_effectAudioSourceList.empty()) return;
  for (int i = 0; i < MaxEffectChannel; ++i) {
    engine::SceneObject& object = GetSceneObject().GetEngine().CreateObject("effect" + std::to_string(i));
    object.GetTransform().SetParent(&GetSceneObject().GetTransform(), false);
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetMinDistance(10.0f);
    source.SetMaxDistance(30.0f);
    auto voice = std::make_shared<EffectAudioSourceItem>();
    // The id equals the index in the list. PlaySFX relies on this to find the shared pointer of a
    // chosen voice, and the object's name carries the same number.
    voice->id = i;
    voice->audioSource = engine::Handle<engine::AudioSource>(&source);
    _effectAudioSourceList.push_back(std::move(voice));
  }
}

// The voice objects go with the pool: the next request builds a fresh one.
void CSoundMan::ClearPool(bool forgetClips) {
  for (auto& voice : _effectAudioSourceList) {
    if (engine::AudioSource* source = voice->Source()) {
      // When forgetting clips, the ones in use are also taken out of the cache and off their
      // sources, so this manager no longer keeps them alive.
      if (forgetClips && source->IsPlaying()) {
        _ClipCache.erase(voice->audioName);
        source->SetClip(nullptr);
      }
      source->Stop();
      engine::Object::Destroy(&source->GetSceneObject());
    }
    voice->Reset();
  }
  // Pending loads hold weak pointers to the voices, so once the list lets go of them their
  // callbacks find nothing to fill.
  _effectAudioSourceList.clear();
}

void CSoundMan::EnableEffectAudio(bool bOn) {
  _IsEffectAudioEnabled = bOn;
  // Turning effects off drops the whole pool, pending loads included; turning them on waits for
  // the next request to build it.
  if (!bOn) ClearPool(true);
}

void CSoundMan::Reset() {
  for (CSoundEntry* entry : {&_BgmSoundEntry, &_EnvironmentSoundEntry, &_WeatherSoundEntry}) ResetChannel(*entry);
  ClearPool(false);
  _ClipCache.clear();
  GetAudioListener();
}

// Finds the voice that is cheapest to give up: an idle one first, then the playing one with the
// lowest priority, with ties settled by distance to the listener. Returns null when the request
// does not outrank even that voice.
CSoundMan::EffectAudioSourceItem* CSoundMan::ChooseVoice(AudioType kind, const glm::vec3& requestPos, int sortId) {
  if (_effectAudioSourceList.empty()) return nullptr;
  const glm::vec3 listener = ListenerPosition();
  auto distance = [&](const EffectAudioSourceItem& voice) {
    const engine::AudioSource* source = voice.Source();
    return source != nullptr ? DistSqr(source->GetSceneObject().GetTransform().Position(), listener) : 0.0f;
  };
  // A voice waiting for its clip is the last to give up: its request has already been answered.
  auto compare = [&](const EffectAudioSourceItem& a, const EffectAudioSourceItem& b) {
    if ((a.isLoading != 0) != (b.isLoading != 0)) return a.isLoading != 0 ? 1 : -1;
    const bool aPlaying = a.IsPlaying(), bPlaying = b.IsPlaying();
    if (aPlaying != bPlaying) return aPlaying ? 1 : -1;
    // Idle voices count as equal, and only a strictly better one replaces the candidate, so the
    // first idle voice in the list wins.
    if (!aPlaying) return 0;
    if (a.priority != b.priority) return a.priority > b.priority ? 1 : -1;
    return CompareDistance(distance(a), distance(b));
  };
  EffectAudioSourceItem* candidate = _effectAudioSourceList.front().get();
  for (std::size_t i = 1; i < _effectAudioSourceList.size(); ++i) {
    if (compare(*candidate, *_effectAudioSourceList[i]) > 0) candidate = _effectAudioSourceList[i].get();
  }
  // Loading voices rank last, so a loading candidate means every voice is waiting for a clip.
  if (candidate->isLoading != 0) return nullptr;
  if (candidate->Source() == nullptr || !candidate->IsPlaying()) return candidate;
  // With a candidate of priority 5, a request of 3 is refused and one of 6 takes the voice. At 5,
  // a 2D or attached sound takes it too, while a positioned 3D sound must also pass the distance
  // comparison.
  if (sortId < candidate->priority) return nullptr;
  if (sortId == candidate->priority && kind == AudioType::S3D &&
      CompareDistance(distance(*candidate), DistSqr(requestPos, listener)) > 0) {
    return nullptr;
  }
  return candidate;
}

void CSoundMan::SetupVoice(EffectAudioSourceItem& voice, AudioType kind, const std::string& path,
                           std::shared_ptr<engine::AudioClip> clip, int sortId, bool isLoop) const {
  engine::AudioSource* source = voice.Source();
  if (source == nullptr || clip == nullptr) return;
  voice.priority = sortId;
  voice.audioName = path;
  // A reused voice must forget the transform it followed, or Tick would drag the new sound after
  // it.
  voice.attachedPos = {};
  if (source->IsPlaying()) source->Stop();
  // Back to the manager's own position. PlaceAndPlay moves positioned sounds afterwards; a 2D
  // sound stays here.
  source->GetSceneObject().GetTransform().SetLocalPosition(glm::vec3(0.0f));
  source->SetClip(std::move(clip));
  source->SetVolume(EffectSysVolume_ * EffectVolume_);
  source->SetSpatialBlend(kind == AudioType::S2D ? 0.0f : 1.0f);
  source->SetLoop(isLoop);
}

// Expects SetupVoice to have run first. An attached sound whose target is already gone plays from
// the position set there.
void CSoundMan::PlaceAndPlay(EffectAudioSourceItem& voice, AudioType kind, const glm::vec3& pos,
                             engine::Transform* follow) {
  engine::AudioSource* source = voice.Source();
  if (source == nullptr) return;
  engine::Transform& at = source->GetSceneObject().GetTransform();
  if (kind == AudioType::AttS3D && follow != nullptr) {
    // Tick copies the target's position each frame from now on; setting it here as well makes the
    // first frame right.
    voice.attachedPos = engine::Handle<engine::Transform>(follow);
    at.SetPosition(follow->Position());
  } else if (kind == AudioType::S3D) {
    at.SetPosition(pos);
  }
  source->Play();
}

// Returns the name of the voice's object, such as "effect3", which the Stop methods accept to pick
// out one voice. An empty string means the request was refused.
std::string CSoundMan::PlaySFX(AudioType kind, const std::string& path, const glm::vec3& pos,
                               engine::Transform* follow, int sortId, bool isLoop) {
  if (path.empty() || !_IsEffectAudioEnabled || CEngineUtil::IsWwiseAudioName(path)) return {};
  GetAudioListener();
  BuildPool();
  const glm::vec3 requestPos = kind == AudioType::AttS3D && follow != nullptr ? follow->Position() : pos;
  EffectAudioSourceItem* voice = ChooseVoice(kind, requestPos, sortId);
  if (voice == nullptr) return {};
  const std::string name = "effect" + std::to_string(voice->id);
  if (const auto cached = _ClipCache.find(path); cached != _ClipCache.end()) {
    if (voice->Source() == nullptr) return {};
    SetupVoice(*voice, kind, path, cached->second, sortId, isLoop);
    PlaceAndPlay(*voice, kind, pos, follow);
    return name;
  }
  // Reserves the voice. ChooseVoice will not hand it out until the load ends or is cancelled, and
  // the name set here lets StopFirstMatching find it already. A sound still playing on it goes on
  // until SetupVoice stops it.
  voice->isLoading = 1;
  voice->audioName = path;
  // The ticket ties the callback to this request. If ticket 7 is cancelled and the voice reused
  // under ticket 8, the clip that arrives for 7 is ignored, even when both name the same path.
  const std::uint32_t ticket = ++voice->loadTicket;
  const std::weak_ptr<EffectAudioSourceItem> waiting = _effectAudioSourceList[static_cast<std::size_t>(voice->id)];
  const engine::Handle<CSoundMan> self(this);
  // The followed transform may be destroyed during the load, so it is kept as a handle and looked
  // up again at the end.
  const engine::Handle<engine::Transform> followed(follow);
  Load(path, [self, waiting, ticket, kind, path, pos, followed, sortId,
              isLoop](std::shared_ptr<engine::AudioClip> clip) {
    CSoundMan* man = self.Get();
    const std::shared_ptr<EffectAudioSourceItem> voice = waiting.lock();
    if (man == nullptr || voice == nullptr || voice->loadTicket != ticket) return;
    // Gives the voice back, otherwise it would stay reserved and be lost to the pool.
    if (!man->_IsEffectAudioEnabled || clip == nullptr) {
      voice->isLoading = 0;
      voice->audioName.clear();
      return;
    }
    // StopFirstMatching cancels a load by clearing isLoading, so a zero here means the sound must
    // not start.
    if (voice->id == -1 || voice->Source() == nullptr || voice->isLoading == 0 || voice->audioName != path) return;
    voice->isLoading = 0;
    man->SetupVoice(*voice, kind, path, std::move(clip), sortId, isLoop);
    PlaceAndPlay(*voice, kind, pos, followed.Get());
  });
  return name;
}

std::string CSoundMan::Play3DAudio(const std::string& audioName, const glm::vec3& pos, int sortId, bool isLoop) {
  // Play and Stop both pass names through FixPathString, so the same spelling leads to the same
  // stored audioName.
  return PlaySFX(AudioType::S3D, Util::FixPathString(audioName), pos, nullptr, sortId, isLoop);
}
std::string CSoundMan::PlayAttached3DAudio(const std::string& audioName, engine::Transform* trans, int sortId,
                                           bool isLoop) {
  return PlaySFX(AudioType::AttS3D, Util::FixPathString(audioName), glm::vec3(0.0f), trans, sortId, isLoop);
}
std::string CSoundMan::Play3DNpcVoice(const std::string& audioName, const glm::vec3& pos, int sortId, bool isLoop) {
  return Play3DAudio(audioName, pos, sortId, isLoop);
}
std::string CSoundMan::Play3DNpcShout(const std::string& audioName, const glm::vec3& pos, int sortId, bool isLoop) {
  return Play3DAudio(audioName, pos, sortId, isLoop);
}
std::string CSoundMan::Play2DAudio(const std::string& audioName, int sortId, bool isLoop) {
  return PlaySFX(AudioType::S2D, Util::FixPathString(audioName), glm::vec3(0.0f), nullptr, sortId, isLoop);
}
std::string CSoundMan::Play2DHeartBeat(const std::string& audioName, int sortId, bool isLoop) {
  return Play2DAudio(audioName, sortId, isLoop);
}

// Stops at most one voice, the first in pool order that matches. An empty audio_source accepts any
// voice with that clip name.
void CSoundMan::StopFirstMatching(const std::string& name, const std::string& audio_source) {
  if (name.empty()) return;
  for (auto& voice : _effectAudioSourceList) {
    engine::AudioSource* source = voice->Source();
    if (source == nullptr || voice->audioName != name) continue;
    if (!audio_source.empty() && source->GetSceneObject().Name() != audio_source) continue;
    // There may be nothing to stop yet; clearing the flag makes the load callback give up when the
    // clip arrives.
    if (voice->isLoading != 0) voice->isLoading = 0;
    else if (source->IsPlaying()) source->Stop();
    return;
  }
}

void CSoundMan::Stop3DAudio(const std::string& audioName, const std::string& audio_source) {
  StopFirstMatching(Util::FixPathString(audioName), audio_source);
}
void CSoundMan::Stop2DAudio(const std::string& audioName, const std::string& audio_source) {
  StopFirstMatching(Util::FixPathString(audioName), audio_source);
}

// ---- Each frame ----

void CSoundMan::Tick(float dt) {
  // Volume changes go before the crossfade, so when both write to a source in one frame the fade
  // has the last word.
  for (CSoundEntry* entry : {&_BgmSoundEntry, &_EnvironmentSoundEntry, &_WeatherSoundEntry}) {
    ChangeVolumeGradually(*entry, dt);
  }
  for (const auto& voice : _effectAudioSourceList) {
    engine::AudioSource* source = voice->Source();
    const engine::Transform* node = voice->attachedPos.Get();
    // Attached voices are moved by copying positions, not by parenting, so destroying the target
    // does not destroy the voice.
    if (source != nullptr && node != nullptr) source->GetSceneObject().GetTransform().SetPosition(node->Position());
  }
  for (CSoundEntry* entry : {&_BgmSoundEntry, &_EnvironmentSoundEntry, &_WeatherSoundEntry}) Crossfade(*entry, dt);
}

}  // namespace client
