#include "sound/WwiseSoundMan.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <set>

#include <glm/geometric.hpp>

#include "core/NiloDebuger.h"
#include "core/Util.h"
#include "core/scene/CEngineUtil.h"
#include "core/scene/Main.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/ObjectTable.h"
#include "engine/Routine.h"
#include "engine/physics/Camera.h"
#include "platform/SoundEngine.h"
#include "sound/Footsteptouch.h"
#include "sound/CWwiseBankMan.h"
#include "sound/SoundConfigFiles.h"
#include "VoiceDistance.h"
#include "world/DynamicEffectManager.h"
#include "world/ScenesManager.h"

namespace client {

namespace {

using voicedistance::DistSqr;
using voicedistance::NearerBeyondTie;

constexpr const char* kPoolNames[8] = {"effect3d",   "attachedeffect3d", "effect2d",   "static",
                                       "footstep",   "npcvoice3d",       "npcshout3d", "heartbeat"};

// Voices alive now: a notification whose voice has gone is dropped.
std::set<const EffectAudioSourceItem*>& LiveVoices() {
  static std::set<const EffectAudioSourceItem*> voices;
  return voices;
}

float GroundDistSqr(const glm::vec3& a, const glm::vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

// Puts a voice's object at a world position. Its parent keeps its inverse matrix between moves,
// so this is the product `SetPosition` makes, in the same order of operations, without its three
// calls and without building the point as a vector in memory first.
void PlaceAt(engine::Transform& transform, const glm::vec3& world) {
  const engine::Transform* parent = transform.Parent();
  if (parent == nullptr) {
    transform.SetLocalPosition(world);
    return;
  }
  const glm::mat4& m = parent->WorldToLocalMatrix();
  glm::vec3 local;
  for (int row = 0; row < 3; ++row) {
    // One product a statement, as the matrix product has them, so no target fuses them otherwise.
    const float x = m[0][row] * world.x;
    const float y = m[1][row] * world.y;
    const float z = m[2][row] * world.z;
    local[row] = (x + y) + (z + m[3][row]);
  }
  transform.SetLocalPosition(local);
}

// A voice started at a world position is ranked from there: asking its object walks the parents.
// One whose object is gone ranks at the listener.
[[gnu::noinline]] float ObjectDistSqr(const engine::SceneObject& object, const glm::vec3& listener) {
  return DistSqr(object.GetTransform().Position(), listener);
}

// The voice a pool would give up: the first free one, else the lowest priority, and among those
// (3D) the farthest from the listener. One pass in pool order; a voice replaces the candidate
// when its priority is lower, or when it is as high and farther beyond the tie tolerance. A voice
// of a higher priority than the candidate cannot take its place.
struct Candidate {
  std::size_t index = 0;
  int priority = 0;
  float distSqr = 0.0f;
  bool free = false;
};

// The pass for a pool with no free voice; `dist` is read only for 3D. Voices of one priority are
// the common case, and among them the candidate seldom changes: that path asks one question a
// voice and runs straight on, the loop's back edge its only jump taken. Asked as two questions,
// the jump over the rare case was taken at nearly every voice, and the pass was slower for it.
template <bool kThreeD>
Candidate PassInPoolOrder(const VoiceChoiceTable& table, const float* dist, std::size_t count) {
  Candidate best{0, table.priority[0], kThreeD ? dist[0] : 0.0f, false};
  for (std::size_t i = 1; i < count; ++i) {
    const int priority = table.priority[i];
    // Both halves are asked, so the question stays one jump out of the way.
    bool other = priority != best.priority;
    if constexpr (kThreeD) other = static_cast<bool>(other | (best.distSqr < dist[i]));
    if (__builtin_expect(other, 0)) {
      if (priority == best.priority) {
        if constexpr (kThreeD) {
          const float d = dist[i];
          if (NearerBeyondTie(best.distSqr, d)) {
            best.index = i;
            best.distSqr = d;
          }
        }
      } else if (priority < best.priority) {
        best = {i, priority, kThreeD ? dist[i] : 0.0f, false};
      }
    }
  }
  return best;
}

const WwiseSoundConfigParams& SoundConfig() {
  static const WwiseSoundConfigParams defaults;
  const WwiseSoundConfigParams* config = SoundServices::Current().SoundConfig();
  return config != nullptr ? *config : defaults;
}

}  // namespace

SoundServices& SoundServices::Current() {
  static SoundServices services;
  return services;
}

// ---- Voices ----

EffectAudioSourceItem::EffectAudioSourceItem() { LiveVoices().insert(this); }

EffectAudioSourceItem::~EffectAudioSourceItem() { LiveVoices().erase(this); }

void EffectAudioSourceItem::Post(engine::SceneObject* object) {
  playingId = platform::ISoundEngine::Current().PostEvent(audioName, WwiseSoundMan::GameObjectOf(object),
                                                          platform::AK_EndOfEvent, &BgmEventCallback, this);
  SyncChoiceRow();
}

std::string EffectAudioSourceItem::PlayingIdText() const { return IsPlaying() ? std::to_string(playingId) : std::string(); }

void EffectAudioSourceItem::Play(const std::string& audio_name) { Play(audio_name, Object()); }

void EffectAudioSourceItem::Play(const std::string& audio_name, engine::SceneObject* object) {
  // A voice taken again for the sound it played keeps the name as it is.
  if (audioName != audio_name) audioName = audio_name;
  switchGroup.clear();
  switchState.clear();
  Post(object);
}

void EffectAudioSourceItem::PlayWithSwitch(const std::string& audio_name, const std::string& switch_group,
                                           const std::string& switch_state) {
  switchGroup = switch_group;
  switchState = switch_state;
  engine::SceneObject* object = Object();
  if (HaveSwitch()) {
    platform::ISoundEngine::Current().SetSwitch(switchGroup, switchState, WwiseSoundMan::GameObjectOf(object));
  }
  if (audio_name == audioName) return;
  audioName = audio_name;
  Post(object);
}

void EffectAudioSourceItem::Stop() { Stop(Object()); }

void EffectAudioSourceItem::Stop(engine::SceneObject* object) {
  StopEvents(object);
  SyncChoiceRow();
  audioName.clear();
  switchGroup.clear();
  switchState.clear();
}

void EffectAudioSourceItem::StopEvents(engine::SceneObject* object) {
  if (object != nullptr) platform::ISoundEngine::Current().StopAll(WwiseSoundMan::GameObjectOf(object));
  playingId = platform::AK_INVALID_PLAYING_ID;
}

void EffectAudioSourceItem::Reset() {
  id = -1;
  priority = 0;
  attachedObj = {};
  attachedPos = {};
  worldPos.reset();
  audioName.clear();
  playingId = platform::AK_INVALID_PLAYING_ID;
  SyncChoiceRow();
}

void EffectAudioSourceItem::BgmEventCallback(void* cookie, std::uint32_t type, std::uint32_t playingId) {
  auto* voice = static_cast<EffectAudioSourceItem*>(cookie);
  if (type != platform::AK_EndOfEvent || !LiveVoices().contains(voice)) return;
  // Only the event now playing frees the voice; a late notice of an earlier one does not.
  if (voice->playingId == playingId) {
    voice->playingId = platform::AK_INVALID_PLAYING_ID;
    voice->SyncChoiceRow();
  }
}

// ---- Components ----

void StaticObjectAudio::DeclareFields(engine::FieldList<StaticObjectAudio>& fields) {
  fields.Add("AudioName", &StaticObjectAudio::AudioName);
}

void AkInitializer::LateUpdate() { platform::ISoundEngine::Current().RenderAudio(); }

void AkInitializer::OnDestroy() {
  // The engine goes with its initializer, and its banks with it.
  if (CWwiseBankMan::HasInstance()) CWwiseBankMan::Instance().ClearAllBanks();
}

void RegisterSoundTypes() {
  static const bool registered = [] {
    auto& registry = engine::ComponentTypeRegistry::Instance();
    registry.Register<StaticObjectAudio>("StaticObjectAudio");
    registry.Register<AkInitializer>("AkInitializer");
    registry.Register<AkAudioListener>("AkAudioListener");
    registry.Register<WwiseSoundMan>("WwiseSoundMan");
    registry.Register<Footsteptouch>("Footsteptouch");
    return true;
  }();
  (void)registered;
}

// ---- The manager ----

// The static sounds near the player are listed every frame; their list gets its room here.
WwiseSoundMan::WwiseSoundMan() { staticSounds_.reserve(64); }

WwiseSoundMan::~WwiseSoundMan() = default;

void WwiseSoundMan::OnDestroy() {
  // Nothing may notify a voice of a manager that is gone.
  for (CSoundEntry* entry : {&_BgmSoundEntry, &_EnvironmentSoundEntry, &_WeatherSoundEntry}) entry->Item.Stop();
  for (Pool_& pool : pools_) {
    for (auto& voice : pool) voice->Stop();
  }
}

std::uint64_t WwiseSoundMan::GameObjectOf(const engine::SceneObject* object) {
  return object != nullptr ? static_cast<std::uint64_t>(static_cast<std::uint32_t>(object->InstanceId())) : 0u;
}

engine::Transform* WwiseSoundMan::BanksRoot() {
  if (!HasInstance()) return nullptr;
  engine::SceneObject* banks = Instance()->BanksLoaded_.Get();
  return banks != nullptr ? &banks->GetTransform() : nullptr;
}

engine::SceneObject* WwiseSoundMan::MakeChild(const char* name, engine::Transform& parent, bool keepWorld) {
  engine::SceneObject& child = GetSceneObject().GetEngine().CreateObject(name);
  child.GetTransform().SetParent(&parent, keepWorld);
  return &child;
}

bool WwiseSoundMan::CanPlayEffect() const { return !_IsInGameWorld || (_IsInWorld && !_IsLoadingShow); }

engine::Routine WwiseSoundMan::Init() {
  engine::Transform& self = GetSceneObject().GetTransform();
  if (!BanksLoaded_.Get()) BanksLoaded_ = engine::Handle<engine::SceneObject>(MakeChild("Banks", self, false));
  if (!AudioItems_.Get()) AudioItems_ = engine::Handle<engine::SceneObject>(MakeChild("AudioItems", self, false));
  AkInitializer* initializer = GetSceneObject().GetComponent<AkInitializer>();
  if (initializer == nullptr) initializer = &GetSceneObject().AddComponent<AkInitializer>();
  _AkInitializerComp = engine::Handle<AkInitializer>(initializer);
  co_await engine::NextFrame{};
  GetAudioListener();
  if (const WwiseBankConfigParams* banks = SoundServices::Current().BankConfig()) {
    LoadList(banks->AlwaysLoadingBankList);
    LoadList(banks->NonMapBankList);
  }
}

AkAudioListener* WwiseSoundMan::GetAudioListener() {
  if (AkAudioListener* listener = _AudioListener.Get()) return listener;
  if (!_ListenerRoot.Get()) _ListenerRoot = engine::Handle<engine::Transform>(&GetSceneObject().GetTransform());
  engine::SceneObject* object = MakeChild("AkListener", *_ListenerRoot.Get(), false);
  _AudioListener = engine::Handle<AkAudioListener>(&object->AddComponent<AkAudioListener>());
  return _AudioListener.Get();
}

glm::vec3 WwiseSoundMan::ListenerPosition() const { return ListenerPositionOf(_AudioListener.Get()); }

glm::vec3 WwiseSoundMan::ListenerPositionOf(const AkAudioListener* listener) const {
  if (listener == nullptr) return glm::vec3(0.0f);
  const engine::Transform& at = listener->GetSceneObject().GetTransform();
  // The listener sits at its root's origin: the root's position is the answer without a matrix.
  // (The root is the manager's own node: compared directly, its handle need not be resolved.)
  if (at.LocalPosition() == glm::vec3(0.0f) && at.Parent() != nullptr && at.Parent() == &GetSceneObject().GetTransform()) {
    return at.Parent()->Position();
  }
  return at.Position();
}

void WwiseSoundMan::SetLanguage(const std::string& language) { platform::ISoundEngine::Current().SetCurrentLanguage(language); }

void WwiseSoundMan::SetRtpc(std::uint32_t id, float value) { platform::ISoundEngine::Current().SetRTPCValue(id, value); }

void WwiseSoundMan::ChangeBGMVolume(bool /*immediately*/) {
  SetRtpc(SoundConfig().WwiseBGMVolume, BGMVolume_ * BGMSysVolume_ * 100.0f);
}
void WwiseSoundMan::ChangeEffectVolume() { SetRtpc(SoundConfig().WwiseSFXVolume, EffectSysVolume_ * EffectVolume_ * 100.0f); }
void WwiseSoundMan::ChangeCutSceneVolume() {
  SetRtpc(SoundConfig().WwiseCutsceneVolume, CutsceneSysVolume_ * CutsceneVolume_ * 100.0f);
}
void WwiseSoundMan::ChangeUIVolume() { SetRtpc(SoundConfig().WwiseUIVolume, UISysVolume_ * UIVolume_ * 100.0f); }
void WwiseSoundMan::SetTimeOfDay(float value) { SetRtpc(SoundConfig().WwiseTimeOfDay, value); }
void WwiseSoundMan::ChangeBgEffect(float value) { SetRtpc(SoundConfig().WwiseBGEffect, value); }

// ---- Music channels ----

void WwiseSoundMan::StopChannel(CSoundEntry& entry) { entry.Item.Stop(); }

void WwiseSoundMan::ResetChannel(CSoundEntry& entry) {
  entry.Item.Stop();
  if (engine::SceneObject* object = entry.Item.Object()) engine::Object::Destroy(object);
  entry.Item.attachedObj = {};
  entry.Item.Reset();
}

bool WwiseSoundMan::PlayMusic(CSoundEntry& entry, const char* objectName, const std::string& name) {
  if (!CEngineUtil::IsWwiseAudioName(name)) return false;
  std::string event, group, state;
  CEngineUtil::GetWwiseAudioName(name, event, group, state);
  if (!entry.IsEnabled) return true;
  GetAudioListener();
  EffectAudioSourceItem& item = entry.Item;
  if (item.Object() == nullptr && AudioItems_.Get() != nullptr) {
    item.attachedObj = engine::Handle<engine::SceneObject>(MakeChild(objectName, AudioItems_.Get()->GetTransform(), false));
    item.id = 0;
  }
  // The channel remembers the event it was asked for, whether it ended by itself or the engine
  // refused it: the same request again changes nothing.
  if (event == item.audioName && group == item.switchGroup && state == item.switchState) return true;
  if (event.empty()) {
    StopChannel(entry);
    return true;
  }
  if (event != item.audioName) StopChannel(entry);
  item.PlayWithSwitch(event, group, state);
  return true;
}

bool WwiseSoundMan::PlayBackgroundMusic(const std::string& bgmName, float /*fadeInTime*/) {
  return PlayMusic(_BgmSoundEntry, "background", bgmName);
}
bool WwiseSoundMan::PlayEnvironmentMusic(const std::string& envName, float /*fadeInTime*/) {
  return PlayMusic(_EnvironmentSoundEntry, "environment", envName);
}
bool WwiseSoundMan::PlayWeatherMusic(const std::string& name, float /*fadeInTime*/) {
  return PlayMusic(_WeatherSoundEntry, "weather", name);
}

void WwiseSoundMan::EnableBackgroundMusic(bool bOn) {
  for (CSoundEntry* entry : {&_BgmSoundEntry, &_EnvironmentSoundEntry, &_WeatherSoundEntry}) {
    entry->IsEnabled = bOn;
    engine::SceneObject* object = entry->Item.Object();
    if (object == nullptr) continue;
    if (!bOn) {
      StopChannel(*entry);
    } else if (!entry->Item.IsPlaying() && entry->Item.HaveSwitch()) {
      platform::ISoundEngine::Current().SetSwitch(entry->Item.switchGroup, entry->Item.switchState, GameObjectOf(object));
    }
  }
}

// ---- Effect voices ----

void WwiseSoundMan::ClearPool(Pool_& pool, bool destroyObjects) {
  for (auto& voice : pool) {
    voice->Stop();
    if (destroyObjects) {
      if (engine::SceneObject* object = voice->Object()) engine::Object::Destroy(object);
    }
    voice->Reset();
  }
  pool.clear();
  poolObjects_[static_cast<std::size_t>(&pool - pools_.data())].choice = {};
  poolsBuilt_ = false;
  for (PoolObjects& objects : poolObjects_) objects.destroyedCount = kStalePoolObjects;
}

void WwiseSoundMan::EnableEffectAudio(bool bOn) {
  _IsEffectAudioEnabled = bOn;
  if (!bOn) return;
  for (EffectSoundType type : {EffectSoundType::Effect3D, EffectSoundType::AttachEffect3D, EffectSoundType::Effect2D,
                               EffectSoundType::Static3D, EffectSoundType::FootStep3D}) {
    ClearPool(pools_[static_cast<std::size_t>(type)], true);
  }
}

void WwiseSoundMan::Reset() {
  _IsLoadingShow = false;
  for (CSoundEntry* entry : {&_BgmSoundEntry, &_EnvironmentSoundEntry, &_WeatherSoundEntry}) ResetChannel(*entry);
  for (Pool_& pool : pools_) ClearPool(pool, true);
  GetAudioListener();
}

void WwiseSoundMan::BuildPools() {
  if (poolsBuilt_ || AudioItems_.Get() == nullptr) return;
  engine::Transform& items = AudioItems_.Get()->GetTransform();
  for (std::size_t type = 0; type < pools_.size(); ++type) {
    Pool_& pool = pools_[type];
    if (!pool.empty()) continue;
    for (int i = 0; i < kPoolSizes[type]; ++i) {
      auto voice = std::make_unique<EffectAudioSourceItem>();
      voice->id = i;
      const std::string name = std::string(kPoolNames[type]) + std::to_string(i);
      voice->attachedObj = engine::Handle<engine::SceneObject>(MakeChild(name.c_str(), items, true));
      voice->SetChoiceRow(&poolObjects_[type].choice, static_cast<std::size_t>(i));
      pool.push_back(std::move(voice));
    }
  }
  poolsBuilt_ = true;
  for (PoolObjects& objects : poolObjects_) objects.destroyedCount = kStalePoolObjects;
}

static_assert(*std::max_element(WwiseSoundMan::kPoolSizes.begin(), WwiseSoundMan::kPoolSizes.end()) <= 12,
              "a pool's objects are kept in twelve places");

WwiseSoundMan::PoolObjects& WwiseSoundMan::ObjectsOf(EffectSoundType type, std::uint64_t destroyed) {
  const std::size_t index = static_cast<std::size_t>(type);
  PoolObjects& cached = poolObjects_[index];
  if (cached.destroyedCount != destroyed) [[unlikely]] ResolveObjects(index, destroyed);
  return cached;
}

void WwiseSoundMan::ResolveObjects(std::size_t index, std::uint64_t destroyed) {
  PoolObjects& cached = poolObjects_[index];
  const Pool_& pool = pools_[index];
  for (std::size_t i = 0; i < pool.size(); ++i) {
    cached.objects[i] = pool[i]->Object();
    cached.choice.SetPresent(i, cached.objects[i] != nullptr);
  }
  // A parent seen before may be gone, and its place taken by another.
  cached.placed = {};
  cached.destroyedCount = destroyed;
}

glm::vec3 WwiseSoundMan::RequestListenerPosition(std::uint64_t destroyed) {
  ListenerPlace& kept = listenerPlace_;
  if (kept.destroyedCount != destroyed || kept.node == nullptr) {
    kept.node = &GetAudioListener()->GetSceneObject().GetTransform();
    kept.destroyedCount = destroyed;
    kept.placeKept = false;
  }
  if (!kept.placeKept || kept.node->ShapeVersion() != kept.version) {
    kept.position = ListenerPositionOf(_AudioListener.Get());
    // Read once, the matrix makes the next move of the node or of one above it show in its
    // version.
    kept.node->LocalToWorldMatrix();
    kept.version = kept.node->ShapeVersion();
    kept.placeKept = true;
  }
  return kept.position;
}

// Made inside the request, as the choice is: a voice taken again is often asked to stand where
// it stands, and the call around that look cost more than the look.
[[gnu::always_inline]] inline void WwiseSoundMan::PlaceVoice(EffectSoundType type, std::size_t index,
                                                             engine::Transform& transform, const glm::vec3& world) {
  Placement& placed = poolObjects_[static_cast<std::size_t>(type)].placed[index];
  const engine::Transform* parent = transform.Parent();
  if (placed.kept && parent == placed.parent && parent->ShapeVersion() == placed.parentVersion && world == placed.world &&
      transform.LocalPosition() == placed.local) {
    return;
  }
  PlaceAt(transform, world);
  // The placing read the parent's matrix, so its version now moves with the next change above.
  placed = parent != nullptr ? Placement{parent, parent->ShapeVersion(), world, transform.LocalPosition(), true}
                             : Placement{};
}

// Made inside the request itself: as a call of its own, passing the request's eight values and
// handing the chosen voice back through memory cost some 4 ns of a request of about 85.
[[gnu::always_inline]] inline WwiseSoundMan::ChosenVoice WwiseSoundMan::ChooseVoice(
    EffectSoundType type, AudioType kind, const glm::vec3& listener, const glm::vec3& requestPos, int sortId,
    std::uint64_t destroyed) {
  const Pool_& pool = pools_[static_cast<std::size_t>(type)];
  if (pool.empty()) return {};
  const bool is3D = kind != AudioType::S2D;
  PoolObjects& cache = ObjectsOf(type, destroyed);
  if (is3D && cache.rankedFrom != listener) {
    for (const auto& voice : pool) {
      if (!voice->worldPos) continue;
      voice->worldRankSqr = DistSqr(*voice->worldPos, listener);
      voice->SyncChoiceRow();
    }
    cache.rankedFrom = listener;
  }
  const std::array<engine::SceneObject*, 12>& objects = cache.objects;
  const VoiceChoiceTable& table = cache.choice;
  Candidate best;
  if (table.free != 0) {
    best = {static_cast<std::size_t>(std::countr_zero(table.free)), 0, 0.0f, true};
  } else if (!is3D) {
    best = PassInPoolOrder<false>(table, nullptr, pool.size());
  } else {
    const float* dist = table.rankSqr.data();
    alignas(16) std::array<float, VoiceChoiceTable::kRows> measured;
    const std::uint32_t rows = (1u << pool.size()) - 1u;
    if ((table.present & table.ranked & rows) != rows) [[unlikely]] {
      for (std::size_t i = 0; i < pool.size(); ++i) {
        const std::uint32_t bit = 1u << i;
        measured[i] = (table.present & bit) == 0 ? 0.0f
                      : (table.ranked & bit) != 0 ? table.rankSqr[i]
                                                   : ObjectDistSqr(*objects[i], listener);
      }
      dist = measured.data();
    }
    best = PassInPoolOrder<true>(table, dist, pool.size());
  }
  const ChosenVoice taken{pool[best.index].get(), objects[best.index], best.index};
  if (best.free) return taken;
  const bool alwaysTaken = static_cast<int>(type) >= static_cast<int>(EffectSoundType::NpcVoice3D);
  if (alwaysTaken || taken.object == nullptr) return taken;
  if (sortId < best.priority) return {};
  if (sortId == best.priority && is3D) {
    if (NearerBeyondTie(best.distSqr, DistSqr(requestPos, listener))) return {};
  }
  return taken;
}

// Every effect request runs the pass over its pool, made in here, so the function is pinned to
// the start of a cache line: where the loop falls otherwise moves with unrelated code and was seen
// to cost as much as a sixth of a request.
[[gnu::aligned(64)]] EffectAudioSourceItem* WwiseSoundMan::PlaySFX(EffectSoundType type, AudioType kind,
                                                                   const std::string& name, const glm::vec3& pos,
                                                                   engine::Transform* follow, int sortId) {
  if (name.empty() || !_IsEffectAudioEnabled) return nullptr;
  const std::uint64_t destroyed = engine::ObjectTable::DestroyedCount();
  const glm::vec3 listener = RequestListenerPosition(destroyed);
  if (!poolsBuilt_) BuildPools();
  // An attached request is judged where its node is, not at the world origin.
  const glm::vec3 requestPos = kind == AudioType::AttS3D && follow != nullptr ? follow->Position() : pos;
  const ChosenVoice chosen = ChooseVoice(type, kind, listener, requestPos, sortId, destroyed);
  EffectAudioSourceItem* voice = chosen.voice;
  if (voice == nullptr) return nullptr;
  engine::SceneObject* object = chosen.object;
  if (voice->id == -1 || object == nullptr) {
    voice->audioName = name;
    return nullptr;
  }
  const bool alwaysStopped = type == EffectSoundType::Static3D ||
                             static_cast<int>(type) >= static_cast<int>(EffectSoundType::NpcVoice3D);
  // Its names are set again by the post below, so only its events stop here.
  if (alwaysStopped || voice->IsPlaying()) voice->StopEvents(object);
  voice->priority = sortId;
  voice->attachedPos = {};
  voice->worldPos.reset();
  engine::Transform& transform = object->GetTransform();
  // A placed voice is moved once: its world position replaces the local one anyway.
  if (kind == AudioType::S3D) {
    PlaceVoice(type, chosen.index, transform, pos);
    voice->worldPos = pos;
    // The choice has just ranked the pool from this listener.
    voice->worldRankSqr = DistSqr(pos, listener);
  } else if (kind == AudioType::AttS3D && follow != nullptr) {
    voice->attachedPos = engine::Handle<engine::Transform>(follow);
    PlaceAt(transform, follow->Position());
  } else {
    transform.SetLocalPosition(glm::vec3(0.0f));
  }
  voice->Play(name, object);
  return voice;
}

std::string WwiseSoundMan::PlayResult(EffectSoundType type, AudioType kind, const std::string& name,
                                      const glm::vec3& pos, engine::Transform* follow, int sortId) {
  const EffectAudioSourceItem* voice = PlaySFX(type, kind, name, pos, follow, sortId);
  if (voice == nullptr) return {};
  return voice->PlayingIdText();
}

// The request with its name as `Util::FixPathString` leaves it. Most names carry no zero-width
// prefix and go on as they come, without a copy or even an empty string to hold one.
// Inlined where it is called, as the branch it stands for would be.
[[gnu::always_inline]] inline std::string WwiseSoundMan::PlayFixedName(EffectSoundType type, AudioType kind,
                                                                       const std::string& name, const glm::vec3& pos,
                                                                       engine::Transform* follow, int sortId) {
  if (!name.starts_with("\xE2\x80\x8B")) [[likely]] return PlayResult(type, kind, name, pos, follow, sortId);
  return PlayResult(type, kind, Util::FixPathString(name), pos, follow, sortId);
}

std::string WwiseSoundMan::Play3DAudio(const std::string& audioName, const glm::vec3& pos, int sortId, bool /*isLoop*/) {
  if (const engine::Transform* host = Main::HostPalyer.Get()) {
    if (GroundDistSqr(host->Position(), pos) > MaxEffectAudioDistSqr) return {};
  }
  return PlayFixedName(EffectSoundType::Effect3D, AudioType::S3D, audioName, pos, nullptr, sortId);
}

std::string WwiseSoundMan::PlayAttached3DAudio(const std::string& audioName, engine::Transform* trans, int sortId,
                                               bool /*isLoop*/) {
  return PlayFixedName(EffectSoundType::AttachEffect3D, AudioType::AttS3D, audioName, glm::vec3(0.0f), trans, sortId);
}

std::string WwiseSoundMan::Play3DNpcVoice(const std::string& audioName, const glm::vec3& pos, int sortId, bool /*isLoop*/) {
  const std::string name = Util::FixPathString(audioName);
  Pool_& voices = pools_[static_cast<std::size_t>(EffectSoundType::NpcVoice3D)];
  if (name.empty()) {
    for (auto& voice : voices) voice->Stop();
    return {};
  }
  StopAllNpcShout();
  return PlayResult(EffectSoundType::NpcVoice3D, AudioType::S3D, name, pos, nullptr, sortId);
}

std::string WwiseSoundMan::Play3DNpcShout(const std::string& audioName, const glm::vec3& pos, int sortId, bool /*isLoop*/) {
  if (IsNpcVoicePlaying()) return {};
  return PlayFixedName(EffectSoundType::NpcShout3D, AudioType::S3D, audioName, pos, nullptr, sortId);
}

std::string WwiseSoundMan::Play2DAudio(const std::string& audioName, int sortId, bool /*isLoop*/) {
  return PlayFixedName(EffectSoundType::Effect2D, AudioType::S2D, audioName, glm::vec3(0.0f), nullptr, sortId);
}

std::string WwiseSoundMan::Play2DHeartBeat(const std::string& audioName, int sortId, bool /*isLoop*/) {
  const std::string name = Util::FixPathString(audioName);
  if (name.empty()) {
    for (auto& voice : pools_[static_cast<std::size_t>(EffectSoundType::Heartbeat2D)]) voice->Stop();
    return {};
  }
  return PlayResult(EffectSoundType::Heartbeat2D, AudioType::S2D, name, glm::vec3(0.0f), nullptr, sortId);
}

std::string WwiseSoundMan::PlayFootStepAudio(const std::string& audioName, const glm::vec3& pos, int sortId,
                                             bool /*isLoop*/) {
  return PlayResult(EffectSoundType::FootStep3D, AudioType::S3D, audioName, pos, nullptr, sortId);
}

std::string WwiseSoundMan::PlayStatic3DAudio(const std::string& audioName, const glm::vec3& pos, int sortId,
                                             bool /*isLoop*/) {
  return PlayResult(EffectSoundType::Static3D, AudioType::S3D, audioName, pos, nullptr, sortId);
}

void WwiseSoundMan::StopMatching(Pool_& pool, const std::string& name, const std::string& source, bool firstOnly) {
  if (name.empty()) return;
  for (auto& voice : pool) {
    if (voice->Object() == nullptr || voice->audioName != name) continue;
    if (!source.empty() && source != voice->PlayingIdText()) continue;
    voice->Stop();
    if (firstOnly) return;
  }
}

void WwiseSoundMan::Stop3DAudio(const std::string& audioName, const std::string& audio_source) {
  const std::string name = Util::FixPathString(audioName);
  StopMatching(pools_[static_cast<std::size_t>(EffectSoundType::Effect3D)], name, audio_source, false);
  StopMatching(pools_[static_cast<std::size_t>(EffectSoundType::AttachEffect3D)], name, audio_source, false);
}

void WwiseSoundMan::Stop2DAudio(const std::string& audioName, const std::string& audio_source) {
  StopMatching(pools_[static_cast<std::size_t>(EffectSoundType::Effect2D)], Util::FixPathString(audioName), audio_source,
               false);
}

void WwiseSoundMan::StopStatic3DAudio(const std::string& audioName, const std::string& audio_source) {
  StopMatching(pools_[static_cast<std::size_t>(EffectSoundType::Static3D)], audioName, audio_source, true);
}

bool WwiseSoundMan::IsStaticAudioPlaying(const std::string& audioName) const {
  for (const auto& voice : Pool(EffectSoundType::Static3D)) {
    if (voice->IsPlaying() && voice->audioName == audioName) return true;
  }
  return false;
}

bool WwiseSoundMan::IsNpcVoicePlaying() const {
  for (const auto& voice : Pool(EffectSoundType::NpcVoice3D)) {
    if (voice->IsPlaying()) return true;
  }
  return false;
}

void WwiseSoundMan::StopAllNpcShout() {
  for (auto& voice : pools_[static_cast<std::size_t>(EffectSoundType::NpcShout3D)]) {
    if (voice->Object() != nullptr) voice->Stop();
  }
}

// ---- Worlds and banks ----

void WwiseSoundMan::LoadList(const std::vector<CBankConfigEntry>& list) {
  for (const CBankConfigEntry& bank : list) CWwiseBankMan::Instance().LoadBank(bank.Name, bank.Localized);
}

void WwiseSoundMan::UnloadList(const std::vector<CBankConfigEntry>& list) {
  for (const CBankConfigEntry& bank : list) CWwiseBankMan::Instance().UnloadBank(bank.Name);
}

void WwiseSoundMan::OnEnterGameWorld() {
  _IsInGameWorld = true;
  if (const WwiseBankConfigParams* banks = SoundServices::Current().BankConfig()) UnloadList(banks->NonMapBankList);
}

void WwiseSoundMan::OnLeaveGameWorld() {
  _IsInGameWorld = false;
  if (const WwiseBankConfigParams* banks = SoundServices::Current().BankConfig()) {
    UnloadList(banks->MapBankList);
    UnloadList(banks->DungeonBankList);
    LoadList(banks->NonMapBankList);
  }
}

void WwiseSoundMan::OnFinishEnterWorld(const std::string& navmeshName) {
  _IsInWorld = true;
  bankToLoad_.clear();
  bankOrder_.clear();
  const WwiseBankConfigParams* banks = SoundServices::Current().BankConfig();
  if (banks == nullptr) return;
  auto choose = [this](const CBankConfigEntry& bank) {
    if (bankToLoad_.emplace(bank.Name, bank.Localized).second) bankOrder_.push_back(bank.Name);
  };
  for (const CBankConfigEntry& bank : banks->MapBankList) {
    if (bank.NavmeshName == navmeshName) choose(bank);
  }
  if (bankToLoad_.empty()) {
    for (const CBankConfigEntry& bank : banks->DungeonBankList) choose(bank);
  }
  for (const auto* list : {&banks->MapBankList, &banks->DungeonBankList}) {
    for (const CBankConfigEntry& bank : *list) {
      if (!bankToLoad_.contains(bank.Name)) CWwiseBankMan::Instance().UnloadBank(bank.Name);
    }
  }
  for (const std::string& name : bankOrder_) CWwiseBankMan::Instance().LoadBank(name, bankToLoad_.at(name));
}

void WwiseSoundMan::OnWorldRelease() {
  _IsInWorld = false;
  for (Pool_& pool : pools_) {
    for (auto& voice : pool) {
      if (voice->Object() != nullptr) voice->Stop();
    }
  }
}

void WwiseSoundMan::OnLoadingShow(bool show) { _IsLoadingShow = show; }

// ---- Each frame ----

void WwiseSoundMan::UpdateStaticObjectAudio() {
  const engine::Transform* host = Main::HostPalyer.Get();
  if (host == nullptr) return;
  // Asked every frame: the list is kept so that it does not allocate again.
  std::vector<const StaticObjectAudio*>& sounds = staticSounds_;
  sounds.clear();
  if (staticAudioSource_) {
    sounds = staticAudioSource_();
  } else if (ScenesManager::HasInstance()) {
    for (const auto& [block, handle] : ScenesManager::Instance()->GetStaticObjectAudioList()) {
      if (const auto* audio = dynamic_cast<const StaticObjectAudio*>(handle.Get())) sounds.push_back(audio);
    }
  }
  const glm::vec3 hostPos = host->Position();
  for (const StaticObjectAudio* audio : sounds) {
    const glm::vec3 at = audio->GetSceneObject().GetTransform().Position();
    if (GroundDistSqr(hostPos, at) < MaxStaticObjectDistSqr) {
      if (!IsStaticAudioPlaying(audio->AudioName)) PlayStatic3DAudio(audio->AudioName, at, 0, true);
    } else if (IsStaticAudioPlaying(audio->AudioName)) {
      StopStatic3DAudio(audio->AudioName, {});
    }
  }
}

void WwiseSoundMan::UpdateWeatherAudio() {
  if (Main::HostPalyer.Get() == nullptr || !_IsInWorld || _IsLoadingShow) return;
  if (!DynamicEffectManager::HasInstance()) {
    UpdateWeatherAudio(WeatherAudioType::None);
    return;
  }
  const DynamicEffectManager& weather = DynamicEffectManager::Instance();
  UpdateWeatherAudio(ChooseWeatherType(weather.CurrentEffectType(), weather.LerpToData(), weather.CurrentWeatherData()));
}

void WwiseSoundMan::UpdateWeatherAudio(WeatherAudioType type) {
  PlayWeatherMusic(SoundConfig().GetWeatherAudio(type), 0.0f);
}

WeatherAudioType WwiseSoundMan::ChooseWeatherType(DynamicEffectType phase, const WeatherData* lerpTo,
                                                  const WeatherData* current) {
  std::string_view path;
  if (lerpTo != nullptr && lerpTo->_SfxPath && !lerpTo->_SfxPath->empty()) path = *lerpTo->_SfxPath;
  else if (current != nullptr && current->_SfxPath) path = *current->_SfxPath;
  if (path.find("rain") != std::string::npos) return WeatherAudioType::Rain;
  if (path.find("snow") != std::string::npos) return WeatherAudioType::Snow;
  if (phase == DynamicEffectType::None) return WeatherAudioType::None;
  if (phase == DynamicEffectType::Night) return WeatherAudioType::Night;
  return WeatherAudioType::Day;
}

void WwiseSoundMan::Tick(float /*dt*/) {
  engine::Transform& self = GetSceneObject().GetTransform();
  const engine::Transform* host = Main::HostPalyer.Get();
  self.SetPosition(host != nullptr ? host->Position() : glm::vec3(0.0f));
  const engine::Camera* camera = Main::Main3DCamera.Get();
  self.SetRotation(engine::Transform::LookRotation(
      camera != nullptr ? camera->GetSceneObject().GetTransform().Forward() : glm::vec3(0.0f, 0.0f, 1.0f)));
  // Only the listener follows the player: voices keep where they were started, or follow their node.
  for (const Pool_& pool : pools_) {
    for (const auto& voice : pool) {
      engine::SceneObject* object = voice->Object();
      if (object == nullptr) continue;
      if (const engine::Transform* node = voice->attachedPos.Get()) object->GetTransform().SetPosition(node->Position());
      else if (voice->worldPos) object->GetTransform().SetPosition(*voice->worldPos);
    }
  }
  const engine::Engine* engine = engine::Engine::Current();
  const double now = engine != nullptr ? engine->GetTime().GameTimeExact() : 0.0;
  if (now - _LastTime > 2.0) {
    _LastTime = now;
    UpdateStaticObjectAudio();
    UpdateWeatherAudio();
  }
}

}  // namespace client
