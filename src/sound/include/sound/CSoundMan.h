// The sound manager over the engine's own audio: clips from the bundles played on audio sources,
// three music channels that crossfade, and one pool of effect voices whose clips load while the
// request's answer is already given. Start-up installs the sound-engine manager; this one is
// here for builds without the sound engine.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "core/scene/ComponentSingleton.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/bundles/AudioClip.h"
#include "engine/video/AudioSource.h"
#include "sound/ISoundMan.h"
#include "sound/WwiseSoundMan.h"

namespace client {

// Plays music on three entries of one type and effects on a list of shared voices, with
// EffectAudioSourceItem as the playing unit of both. Load hands its clip to a callback, so a voice
// can be taken before it has anything to play. The world and loading hooks only set flags, which
// CanPlayEffect combines when asked. Time comes in through Tick, since TicksEachFrame answers
// false.
class CSoundMan final : public engine::Component,
                        public StoredVolumesSoundMan,
                        public ComponentSingleton<CSoundMan> {
 public:
  static constexpr int MaxEffectChannel = 16;
  static constexpr float BGMChangeVolumeTime = 1.5f;

  enum class BgmChangePhase : int { NONE = 0, OLD_FADE_OUT = 1, NEW_FADE_IN = 2 };

  class EffectAudioSourceItem {
   public:
    std::int32_t id = -1;
    engine::Handle<engine::AudioSource> audioSource;
    std::int32_t priority = 0;
    std::string audioName;
    engine::Handle<engine::Transform> attachedPos;
    std::uint8_t isLoading = 0;
    // Which request's load the voice waits for: a load cancelled by a stop and asked for again
    // must not finish with the older request's place and loop.
    std::uint32_t loadTicket = 0;

    // Resolves the handle on each call and can give null, so test the result before use and do not
    // keep the pointer.
    engine::AudioSource* Source() const { return audioSource.Get(); }
    // A voice whose source is gone counts as not playing; the null test has to stay first, as the
    // second half calls through the pointer.
    bool IsPlaying() const { return Source() != nullptr && Source()->IsPlaying(); }
    void Reset();
  };

  class CSoundEntry {
   public:
    EffectAudioSourceItem Item;
    // Held beside Item.audioName, so the entry can carry a second name while the old track is
    // still fading out.
    std::string NewName;
    BgmChangePhase CurPhase = BgmChangePhase::NONE;
    // Each channel has its own switch; IsBGMEnabled reports only the background one.
    bool IsEnabled = true;
    bool IsChanging = false;
    float FadeInTime = 2.0f;
  };

  // Loads an asset by path, the completion getting the asset or null (the bundle manager's
  // asynchronous load unless replaced).
  using AssetLoader = std::function<void(std::string_view path, std::function<void(engine::Object*)> done,
                                         bool instantiate, std::string_view defaultBundle)>;

  CSoundMan();
  ~CSoundMan() override;
  bool TicksEachFrame() const override { return false; }

  // ---- ISoundMan ----
  float Volume() const override { return engine::AudioListener::Volume(); }
  bool IsBGMEnabled() const override { return _BgmSoundEntry.IsEnabled; }
  bool IsEffectAudioEnabled() const override { return _IsEffectAudioEnabled; }
  // Outside the game world the other two flags do not count. Inside it, a finished world entry and
  // a hidden loading screen are both needed: with all flags starting false, OnEnterGameWorld makes
  // the answer false, OnFinishEnterWorld makes it true, and OnLoadingShow(true) makes it false
  // again. _IsEffectAudioEnabled plays no part here and has to be asked for separately.
  bool CanPlayEffect() const override { return !_IsInGameWorld || (_IsInWorld && !_IsLoadingShow); }
  engine::Routine Init() override;
  void SetLanguage(const std::string&) override {}
  void EnableBackgroundMusic(bool bOn) override;
  void EnableEffectAudio(bool bOn) override;
  void Reset() override;
  void ChangeBGMVolume(bool immediately) override;
  // Empty, as are the cutscene and UI versions below: a call changes nothing on voices already
  // playing.
  void ChangeEffectVolume() override {}
  void ChangeCutSceneVolume() override {}
  void ChangeUIVolume() override {}
  bool PlayBackgroundMusic(const std::string& bgmName, float fadeInTime) override;
  bool PlayEnvironmentMusic(const std::string& envName, float fadeInTime) override;
  std::string Play3DAudio(const std::string& audioName, const glm::vec3& pos, int sortId, bool isLoop) override;
  std::string PlayAttached3DAudio(const std::string& audioName, engine::Transform* trans, int sortId,
                                  bool isLoop) override;
  std::string Play3DNpcVoice(const std::string& audioName, const glm::vec3& pos, int sortId, bool isLoop) override;
  std::string Play3DNpcShout(const std::string& audioName, const glm::vec3& pos, int sortId, bool isLoop) override;
  std::string Play2DAudio(const std::string& audioName, int sortId, bool isLoop) override;
  void Stop3DAudio(const std::string& audioName, const std::string& audio_source) override;
  void Stop2DAudio(const std::string& audioName, const std::string& audio_source) override;
  std::string Play2DHeartBeat(const std::string& audioName, int sortId, bool isLoop) override;
  // Footfalls make no sound with this manager; the arguments are ignored and the answer is an
  // empty string.
  std::string PlayFootStepAudio(const std::string&, const glm::vec3&, int, bool) override { return {}; }
  void OnEnterGameWorld() override { _IsInGameWorld = true; }
  void OnLeaveGameWorld() override { _IsInGameWorld = false; }
  void OnFinishEnterWorld(const std::string&) override { _IsInWorld = true; }
  void OnWorldRelease() override { _IsInWorld = false; }
  void OnLoadingShow(bool show) override { _IsLoadingShow = show; }
  void Tick(float dt) override;

  // ---- Further operations ----
  bool PlayWeatherMusic(const std::string& name, float fadeInTime);
  engine::AudioListener* GetAudioListener();
  glm::vec3 ListenerPosition() const;
  void SetAssetLoader(AssetLoader loader) { loader_ = std::move(loader); }

  // ---- State, for debug views and tests ----
  const CSoundEntry& BackgroundChannel() const { return _BgmSoundEntry; }
  const CSoundEntry& EnvironmentChannel() const { return _EnvironmentSoundEntry; }
  const CSoundEntry& WeatherChannel() const { return _WeatherSoundEntry; }
  // Gives the live list, not a snapshot. Copying a shared_ptr out of it keeps that voice alive
  // after the pool is emptied, so a pending load could still find it.
  const std::vector<std::shared_ptr<EffectAudioSourceItem>>& EffectPool() const { return _effectAudioSourceList; }
  bool IsClipCached(const std::string& path) const { return _ClipCache.contains(path); }

 protected:
  void Start() override { GetAudioListener(); }

 private:
  bool PlayMusic(CSoundEntry& entry, const char* objectName, const std::string& path, float fadeInTime);
  void ResetChannel(CSoundEntry& entry);
  void ChangeVolumeGradually(CSoundEntry& entry, float dt);
  void Crossfade(CSoundEntry& entry, float dt);
  void BuildPool();
  void ClearPool(bool forgetClips);
  // The pointer is borrowed: the list's shared_ptr owns the voice, so the pointer survives the
  // vector growing but not the voice being dropped from it.
  EffectAudioSourceItem* ChooseVoice(AudioType kind, const glm::vec3& requestPos, int sortId);
  std::string PlaySFX(AudioType kind, const std::string& path, const glm::vec3& pos, engine::Transform* follow,
                      int sortId, bool isLoop);
  void SetupVoice(EffectAudioSourceItem& voice, AudioType kind, const std::string& path,
                  std::shared_ptr<engine::AudioClip> clip, int sortId, bool isLoop) const;
  // Static, so it sees none of the manager's volumes or flags: whatever it needs must already be
  // in the voice or the arguments.
  static void PlaceAndPlay(EffectAudioSourceItem& voice, AudioType kind, const glm::vec3& pos,
                           engine::Transform* follow);
  void StopFirstMatching(const std::string& name, const std::string& audio_source);
  void Load(const std::string& path, std::function<void(std::shared_ptr<engine::AudioClip>)> done);
  // Product of both music factors, so either one at zero silences the music: 0.5 and 0.8 give 0.4.
  float BGMFinal() const { return BGMVolume_ * BGMSysVolume_; }

  engine::Handle<engine::AudioListener> _AudioListener;
  engine::Handle<engine::Transform> _ListenerRoot;
  CSoundEntry _BgmSoundEntry, _EnvironmentSoundEntry, _WeatherSoundEntry;
  // Ownership is shared: erasing an entry frees the clip only once nothing else still holds a
  // shared_ptr to it.
  std::map<std::string, std::shared_ptr<engine::AudioClip>> _ClipCache;
  // Shared so that a load finishing after the pool was emptied finds its voice gone.
  std::vector<std::shared_ptr<EffectAudioSourceItem>> _effectAudioSourceList;
  bool _IsEffectAudioEnabled = true;
  bool _IsInWorld = false;
  bool _IsInGameWorld = false;
  bool _IsLoadingShow = false;
  AssetLoader loader_;
};

}  // namespace client
