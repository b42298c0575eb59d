// The sound manager over the sound engine: three music channels, effect voices in eight fixed
// pools (stolen by priority, then by distance from the listener), the volume game parameters,
// the banks of each world, and every 2 s the static scene sounds near the player and the
// weather's sound.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/scene/ComponentSingleton.h"
#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "sound/ISoundMan.h"
#include "sound/SoundConfigFiles.h"
#include "world/WeatherData.h"

namespace client {

enum class PlayState : int { Resume = 0, Pause = 1, Stop = 2 };
enum class AudioType : int { S2D = 0, S3D = 1, AttS3D = 2 };
enum class EffectSoundType : int {
  Effect3D = 0,
  AttachEffect3D = 1,
  Effect2D = 2,
  Static3D = 3,
  FootStep3D = 4,
  NpcVoice3D = 5,
  NpcShout3D = 6,
  Heartbeat2D = 7,
};

// What the choice of a voice reads of the voices of one pool, side by side: a request reads a
// few short arrays instead of every voice object. A voice writes its row whenever its playing id,
// priority or world place changes; the manager writes whether its object is there.
struct VoiceChoiceTable {
  static constexpr std::size_t kRows = 12;
  alignas(16) std::array<std::int32_t, kRows> priority{};
  // The voice's `worldRankSqr`, its distance from the listener when it was started at a world
  // position (`ranked`); the others are measured from their objects at a choice, and a voice whose
  // object is gone (not `present`) ranks at the listener.
  alignas(16) std::array<float, kRows> rankSqr{};
  // One bit a row.
  std::uint32_t free = 0;
  std::uint32_t ranked = 0;
  std::uint32_t present = 0;

  void Set(std::size_t row, bool playing, std::int32_t rowPriority, bool hasWorldPos, float rowRankSqr) {
    const std::uint32_t bit = 1u << row;
    priority[row] = rowPriority;
    rankSqr[row] = rowRankSqr;
    free = (free & ~bit) | (playing ? 0u : bit);
    ranked = (ranked & ~bit) | (hasWorldPos ? bit : 0u);
  }
  void SetPresent(std::size_t row, bool there) {
    const std::uint32_t bit = 1u << row;
    present = (present & ~bit) | (there ? bit : 0u);
  }
};

// One voice: the object its events are posted on and what plays there.
class EffectAudioSourceItem {
 public:
  EffectAudioSourceItem();
  ~EffectAudioSourceItem();
  EffectAudioSourceItem(const EffectAudioSourceItem&) = delete;
  EffectAudioSourceItem& operator=(const EffectAudioSourceItem&) = delete;

  // What the choice of a voice reads comes first, together: every request reads it for each
  // voice of its pool.
  std::int32_t id = -1;
  std::int32_t priority = 0;
  // The engine's playing id, 0 when not playing. Requests and stops deal in its decimal text,
  // made only when it is asked for: a request stops and starts a voice many times a frame.
  std::uint32_t playingId = 0;
  // Where a voice started at a world position stays while the listener moves.
  std::optional<glm::vec3> worldPos;
  // With `worldPos`: its squared distance from the listener where its pool was last ranked from
  // (the manager keeps that place), so a choice need not measure every voice again.
  float worldRankSqr = 0.0f;
  std::string audioName;
  std::string switchGroup;
  std::string switchState;
  engine::Handle<engine::SceneObject> attachedObj;
  engine::Handle<engine::Transform> attachedPos;

  void Play(const std::string& audio_name);
  void PlayWithSwitch(const std::string& audio_name, const std::string& switch_group, const std::string& switch_state);
  void Stop();
  // The same for a caller that holds the voice's object already (null: the voice has none).
  void Play(const std::string& audio_name, engine::SceneObject* object);
  void Stop(engine::SceneObject* object);
  // The engine's side of a stop only, for a voice played again at once: names stay, and the post
  // that follows writes its choice row.
  void StopEvents(engine::SceneObject* object);
  void Reset();
  bool IsPlaying() const { return playingId != 0; }
  // The playing id in decimal, "" when not playing.
  std::string PlayingIdText() const;
  bool HaveSwitch() const { return !switchGroup.empty() && !switchState.empty(); }
  engine::SceneObject* Object() const { return attachedObj.Get(); }
  // The end-of-event notification the engine sends with the voice as cookie.
  static void BgmEventCallback(void* cookie, std::uint32_t type, std::uint32_t playingId);
  // The row its pool keeps of it (none for a voice outside a pool). Whatever changes the playing
  // id, the priority, `worldPos` or `worldRankSqr` writes them there with `SyncChoiceRow`
  // before the next choice.
  void SetChoiceRow(VoiceChoiceTable* table, std::size_t row) {
    choiceTable_ = table;
    choiceRow_ = row;
    SyncChoiceRow();
  }
  void SyncChoiceRow() {
    if (choiceTable_ != nullptr) choiceTable_->Set(choiceRow_, playingId != 0, priority, worldPos.has_value(), worldRankSqr);
  }

 private:
  void Post(engine::SceneObject* object);
  VoiceChoiceTable* choiceTable_ = nullptr;
  std::size_t choiceRow_ = 0;
};

class CSoundEntry {
 public:
  EffectAudioSourceItem Item;
  bool IsEnabled = true;
};

// A sound placed on a scene block: plays while the host player is within 50 m on the ground.
class StaticObjectAudio : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<StaticObjectAudio>& fields);
  std::string AudioName;
};

// The sound engine's start-up and listener components of the integration.
class AkInitializer : public engine::Component {
 public:
  void Update() override {}
  // The engine's late per-frame step: ended events notify their voices here.
  void LateUpdate() override;
  void OnDestroy() override;
};
class AkAudioListener : public engine::Component {};

class WwiseSoundMan final : public engine::Component,
                            public StoredVolumesSoundMan,
                            public ComponentSingleton<WwiseSoundMan> {
 public:
  static constexpr float MaxEffectAudioDistSqr = 10000.0f;
  static constexpr float MaxStaticObjectDistSqr = 2500.0f;
  static constexpr std::array<int, 8> kPoolSizes = {12, 12, 4, 2, 5, 1, 3, 1};

  WwiseSoundMan();
  ~WwiseSoundMan() override;
  bool TicksEachFrame() const override { return false; }
  void OnDestroy() override;

  // ---- ISoundMan ----
  float Volume() const override { return _Volume; }
  bool IsBGMEnabled() const override { return _BgmSoundEntry.IsEnabled; }
  bool IsEffectAudioEnabled() const override { return _IsEffectAudioEnabled; }
  bool CanPlayEffect() const override;
  engine::Routine Init() override;
  void SetLanguage(const std::string& language) override;
  void EnableBackgroundMusic(bool bOn) override;
  void EnableEffectAudio(bool bOn) override;
  void Reset() override;
  void ChangeBGMVolume(bool immediately) override;
  void ChangeEffectVolume() override;
  void ChangeCutSceneVolume() override;
  void ChangeUIVolume() override;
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
  std::string PlayFootStepAudio(const std::string& audioName, const glm::vec3& pos, int sortId, bool isLoop) override;
  void OnEnterGameWorld() override;
  void OnLeaveGameWorld() override;
  void OnFinishEnterWorld(const std::string& navmeshName) override;
  void OnWorldRelease() override;
  void OnLoadingShow(bool show) override;
  void Tick(float dt) override;

  // ---- Further operations ----
  bool PlayWeatherMusic(const std::string& name, float fadeInTime);
  glm::vec3 ListenerPosition() const;
  AkAudioListener* GetAudioListener();
  void SetTimeOfDay(float value);
  void ChangeBgEffect(float value);
  std::string PlayStatic3DAudio(const std::string& audioName, const glm::vec3& pos, int sortId, bool isLoop);
  void StopStatic3DAudio(const std::string& audioName, const std::string& audio_source);
  bool IsStaticAudioPlaying(const std::string& audioName) const;
  bool IsNpcVoicePlaying() const;
  void StopAllNpcShout();
  float BGMFinalVolume() const { return BGMVolume_ * BGMSysVolume_; }
  float EffectFinalVolume() const { return EffectVolume_ * EffectSysVolume_; }
  float CutsceneFinalVolume() const { return CutsceneVolume_ * CutsceneSysVolume_; }
  float UIFinalVolume() const { return UIVolume_ * UISysVolume_; }

  // ---- State, for the bank manager, debug views and tests ----
  static engine::Transform* BanksRoot();
  engine::SceneObject* AudioItems() const { return AudioItems_.Get(); }
  const std::vector<std::unique_ptr<EffectAudioSourceItem>>& Pool(EffectSoundType type) const {
    return pools_[static_cast<std::size_t>(type)];
  }
  const CSoundEntry& BackgroundChannel() const { return _BgmSoundEntry; }
  const CSoundEntry& EnvironmentChannel() const { return _EnvironmentSoundEntry; }
  const CSoundEntry& WeatherChannel() const { return _WeatherSoundEntry; }
  const std::map<std::string, bool>& BankToLoad() const { return bankToLoad_; }
  bool IsInWorld() const { return _IsInWorld; }
  bool IsInGameWorld() const { return _IsInGameWorld; }
  // The game parameter id of a game object (the voice's scene object).
  static std::uint64_t GameObjectOf(const engine::SceneObject* object);
  // The 2 s step's two halves: the weather channel from the weather blender's state, and the
  // static scene sounds of the loaded blocks (the scene manager's registry unless replaced).
  void UpdateWeatherAudio();
  void UpdateWeatherAudio(WeatherAudioType type);
  static WeatherAudioType ChooseWeatherType(DynamicEffectType phase, const WeatherData* lerpTo,
                                            const WeatherData* current);
  void UpdateStaticObjectAudio();
  using StaticAudioSource = std::function<std::vector<const StaticObjectAudio*>()>;
  void SetStaticAudioSource(StaticAudioSource source) { staticAudioSource_ = std::move(source); }

 private:
  using Pool_ = std::vector<std::unique_ptr<EffectAudioSourceItem>>;

  bool PlayMusic(CSoundEntry& entry, const char* objectName, const std::string& name);
  void StopChannel(CSoundEntry& entry);
  void ResetChannel(CSoundEntry& entry);
  void BuildPools();
  void ClearPool(Pool_& pool, bool destroyObjects);
  // The voice a request takes, with its object as the choice resolved it; no voice when refused.
  struct ChosenVoice {
    EffectAudioSourceItem* voice = nullptr;
    engine::SceneObject* object = nullptr;
    std::size_t index = 0;
  };
  ChosenVoice ChooseVoice(EffectSoundType type, AudioType kind, const glm::vec3& listener, const glm::vec3& requestPos,
                          int sortId, std::uint64_t destroyed);
  glm::vec3 ListenerPositionOf(const AkAudioListener* listener) const;
  // The listener's place for a request, the listener made first when it is missing. `destroyed`
  // is the engine's count of destroyed objects now.
  glm::vec3 RequestListenerPosition(std::uint64_t destroyed);
  // Puts a voice started at a world position there, unless it stands there already.
  void PlaceVoice(EffectSoundType type, std::size_t index, engine::Transform& transform, const glm::vec3& world);
  EffectAudioSourceItem* PlaySFX(EffectSoundType type, AudioType kind, const std::string& name, const glm::vec3& pos,
                                 engine::Transform* follow, int sortId);
  std::string PlayResult(EffectSoundType type, AudioType kind, const std::string& name, const glm::vec3& pos,
                         engine::Transform* follow, int sortId);
  std::string PlayFixedName(EffectSoundType type, AudioType kind, const std::string& name, const glm::vec3& pos,
                            engine::Transform* follow, int sortId);
  void StopMatching(Pool_& pool, const std::string& name, const std::string& source, bool firstOnly);
  void LoadList(const std::vector<struct CBankConfigEntry>& list);
  void UnloadList(const std::vector<struct CBankConfigEntry>& list);
  void SetRtpc(std::uint32_t id, float value);
  engine::SceneObject* MakeChild(const char* name, engine::Transform& parent, bool keepWorld);

  engine::Handle<engine::SceneObject> BanksLoaded_;
  engine::Handle<engine::SceneObject> AudioItems_;
  engine::Handle<AkAudioListener> _AudioListener;
  engine::Handle<engine::Transform> _ListenerRoot;
  engine::Handle<AkInitializer> _AkInitializerComp;
  bool _IsInWorld = false;
  bool _IsInGameWorld = false;
  bool _IsLoadingShow = false;
  float _Volume = 1.0f;
  double _LastTime = 0.0;
  CSoundEntry _BgmSoundEntry, _EnvironmentSoundEntry, _WeatherSoundEntry;
  std::array<Pool_, 8> pools_;
  // Each pool's voice objects as last resolved, good while no engine object has been destroyed
  // since and the pool has not been rebuilt: a request would otherwise resolve every voice's
  // handle, the greater part of choosing one.
  // Where a voice was last put for a world position: while its parent has not moved (the
  // parent's shape version, read after its matrix, stays) and the voice's own local position is
  // the one it was given, it still stands there.
  struct Placement {
    const engine::Transform* parent = nullptr;
    std::uint32_t parentVersion = 0;
    glm::vec3 world{0.0f};
    glm::vec3 local{0.0f};
    bool kept = false;
  };
  struct PoolObjects {
    std::array<engine::SceneObject*, 12> objects{};
    std::uint64_t destroyedCount = kStalePoolObjects;
    // The listener's place the voices' `worldRankSqr` were measured from; they are measured
    // again as soon as a choice is made from anywhere else.
    glm::vec3 rankedFrom{0.0f};
    std::array<Placement, 12> placed{};
    // Always current, its `present` bits as of `objects`.
    VoiceChoiceTable choice;
  };
  static constexpr std::uint64_t kStalePoolObjects = ~std::uint64_t{0};
  std::array<PoolObjects, 8> poolObjects_;
  PoolObjects& ObjectsOf(EffectSoundType type, std::uint64_t destroyed);
  [[gnu::noinline]] void ResolveObjects(std::size_t index, std::uint64_t destroyed);
  // The listener as the last request found it: its node, good while no object is destroyed, and
  // its place, good while the node's shape version (read after its matrix) stays.
  struct ListenerPlace {
    const engine::Transform* node = nullptr;
    std::uint64_t destroyedCount = kStalePoolObjects;
    std::uint32_t version = 0;
    bool placeKept = false;
    glm::vec3 position{0.0f};
  };
  ListenerPlace listenerPlace_;
  // Every pool holds its voices: asked before every request, cleared whenever a pool is emptied.
  bool poolsBuilt_ = false;
  bool _IsEffectAudioEnabled = true;
  // Insertion order matters for loading; the map answers "already chosen".
  std::map<std::string, bool> bankToLoad_;
  std::vector<std::string> bankOrder_;
  StaticAudioSource staticAudioSource_;
  std::vector<const StaticObjectAudio*> staticSounds_;
};

void RegisterSoundTypes();

}  // namespace client
