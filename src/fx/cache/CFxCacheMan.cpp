#include "fx/CFxCacheMan.h"

#include <algorithm>
#include <limits>
#include <string>

#include "assets/CAssetBundleManager.h"
#include "core/ListPool.h"
#include "core/NiloDebuger.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "entity/CMotor.h"
#include "fx/CFxOne.h"
#include "fx/FxComponents.h"
#include "fx/ParticlePoolStats.h"
#include "fx/post/GFXConfig.h"

namespace client {
namespace {

constexpr float kExpiryWalkInterval = 10.0f;
// The layer of a new slot ("Default"), given back to every slot that returns to the idle list.
constexpr int kSlotLayer = 0;

bool LiveSlot(const engine::Handle<CFxOne>& slot) {
  const CFxOne* live = slot.Get();
  return live != nullptr && !live->GetSceneObject().IsPendingDestroy();
}

// `name` with every ".prefab" replaced by `suffix`, into `out`. The extension cannot overlap
// itself, so its occurrences in `name` are the ones a left-to-right replacement meets.
void ReplacePrefab(std::string_view name, size_t first, std::string_view suffix, std::string& out) {
  static constexpr std::string_view kPrefab = ".prefab";
  out.clear();
  size_t from = 0;
  for (size_t at = first; at != std::string_view::npos; at = name.find(kPrefab, from)) {
    out.append(name.data() + from, at - from);
    out.append(suffix);
    from = at + kPrefab.size();
  }
  out.append(name.data() + from, name.size() - from);
}

// The richest variant of `name` the bundles hold at the effect quality, else `name` itself, into
// `out` (whose storage is reused).
void ResolveFxName(std::string_view name, std::string& out) {
  // The candidates are built in `out`, so a name that lies in it is read from a copy.
  const std::less<const char*> before;
  if (!before(name.data(), out.data()) && before(name.data(), out.data() + out.capacity() + 1)) {
    const std::string copy(name);
    ResolveFxName(copy, out);
    return;
  }
  static constexpr std::string_view kSuffixes[] = {"_L0.prefab", "_L1.prefab", "_L3.prefab"};
  // Without the extension every variant is the name itself, which is the answer either way.
  const size_t first = name.find(".prefab");
  if (first != std::string_view::npos) {
    const FxAssetSource& source = FxAssetSource::Current();
    for (int lv = static_cast<int>(GFXConfig::Instance().GetFxLODLevel()); lv >= 0; --lv) {
      if (lv > 2) continue;
      ReplacePrefab(name, first, kSuffixes[lv], out);
      if (source.exists(out)) return;
    }
  }
  out.assign(name);
}

engine::Transform& MakeRoot(engine::SceneObject& owner, const char* name, const glm::vec3& position) {
  engine::SceneObject& root = owner.GetEngine().CreateObject(name, &owner.GetTransform());
  root.GetTransform().SetLocalPosition(position);
  return root.GetTransform();
}

// Drops a slot from a list. A handle names a live slot exactly when it carries the slot's table
// entry, so the search reads no object; a slot already destroyed is named by no handle.
void EraseSlot(std::vector<engine::Handle<CFxOne>>& list, const CFxOne& fxone) {
  const engine::Object& self = fxone;
  if (!self.IsAlive()) return;
  const auto it = std::find_if(list.begin(), list.end(), [&](const engine::Handle<CFxOne>& s) {
    return s.Slot() == self.SlotIndex() && s.Generation() == self.SlotGeneration();
  });
  if (it != list.end()) list.erase(it);
}

}  // namespace

namespace {

FxAssetSource BundleSource() {
  FxAssetSource source;
  source.exists = [](std::string_view name) {
    CAssetBundleManager* manager = CAssetBundleManager::Instance();
    return manager != nullptr && manager->IsAssetExist(name);
  };
  source.load = [](std::string_view name, std::function<void(engine::Object*)> done) {
    CAssetBundleManager::AsyncLoadResource(name, std::move(done), false, "sfx");
  };
  source.now = [] {
    engine::Engine* engine = engine::Engine::Current();
    return engine != nullptr ? engine->GetTime().TimeSinceStart() : 0.0f;
  };
  return source;
}

}  // namespace

FxAssetSource& FxAssetSource::Current() {
  static FxAssetSource source = BundleSource();
  return source;
}

void FxAssetSource::Reset() { Current() = BundleSource(); }

void CFxCacheMan::Init() {
  engine::SceneObject& self = GetSceneObject();
  _CachedFxOnesRootTrans = &MakeRoot(self, "UnusedFxOnes", {10000.0f, 0.0f, 0.0f});
  _ActiveFxsRootTrans = &MakeRoot(self, "ActiveFxOnes", {0.0f, 0.0f, 0.0f});
  CFxCache::CachedFxsRoot = &MakeRoot(self, "FxCaches", {5000.0f, 0.0f, 0.0f});
  _UncachedFxsRootTrans = &MakeRoot(self, "UncachedFxs", {6000.0f, 0.0f, 0.0f});
  // Scripted tweens that belong to cut-scenes run only while one plays; the two actions are made
  // once and handed to the cut-scene manager.
  onCutscenePlay_ = [] {
    if (SetCutsceneAutoRun) SetCutsceneAutoRun(true);
  };
  onCutsceneStop_ = [] {
    if (SetCutsceneAutoRun) SetCutsceneAutoRun(false);
  };
  RegisterFxComponentTypes();
  if (self.GetTransform().Parent() == nullptr) GetEngine().GetSceneManager().DontDestroyOnLoad(self);
}

std::string CFxCacheMan::ProcessFxName(std::string_view name) const {
  std::string resolved;
  ResolveFxName(name, resolved);
  return resolved;
}

CFxCache& CFxCacheMan::CacheFor(std::string_view name) {
  auto it = _FxAssetCaches.find(name);
  if (it == _FxAssetCaches.end()) {
    it = _FxAssetCaches.emplace(std::string(name), std::make_shared<CFxCache>()).first;
    // From here on the key names it: the view may be the request buffer a nested request reuses.
    const std::string& key = it->first;
    NiloDebuger::Log("CFxCacheMan: new cache " + key);
    it->second->Init(key);
  }
  return *it->second;
}

CFxCache* CFxCacheMan::FindCache(const std::string& resolvedName) const {
  const auto it = _FxAssetCaches.find(resolvedName);
  return it == _FxAssetCaches.end() ? nullptr : it->second.get();
}

int CFxCacheMan::NewID() {
  // Compared before adding, so the counter wraps to 1 without overflowing.
  _FxOneID = _FxOneID >= std::numeric_limits<int>::max() || _FxOneID < 1 ? 1 : _FxOneID + 1;
  return _FxOneID;
}

CFxOne& CFxCacheMan::GetEmptyFxOne() {
  while (!_CachedFxOnes.empty()) {
    CFxOne* slot = _CachedFxOnes.back().Get();
    _CachedFxOnes.pop_back();
    if (slot != nullptr && !slot->GetSceneObject().IsPendingDestroy()) return *slot;
  }
  return GetEngine().CreateObject("gfx").AddComponent<CFxOne>();
}

CFxOne* CFxCacheMan::RequestFxOne(std::string_view fxName, int priority, int& fxId) {
  if (static_cast<int>(_ActiveFxs.size()) >= _MaxActiveFxCount) {
    int counted = 0;
    int highest = -1;
    for (const auto& slot : _ActiveFxs) {
      if (!slot || slot->Priority == -1) continue;
      ++counted;
      highest = std::max(highest, slot->Priority);
    }
    if (counted > _MaxActiveFxCount) {
      if (priority >= highest) {
        fxId = 0;
        return nullptr;
      }
      for (const auto& handle : _ActiveFxs) {
        CFxOne* slot = handle.Get();
        if (slot == nullptr || slot->Priority != highest) continue;
        slot->Stop();
        // Stopping recycles the slot through its cache; one that is still listed leaves here.
        RemoveFxOneUsingTheWrongWay(*slot);
        break;
      }
    }
  }
  ResolveFxName(fxName, requestName_);
  CFxCache& cache = CacheFor(requestName_);
  CFxOne& slot = GetEmptyFxOne();
  slot.IsCached = true;
  slot.ID = NewID();
  engine::Transform& transform = slot.GetTransform();
  transform.SetParent(_ActiveFxsRootTrans.Get(), false);
  transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
  transform.SetLocalScale({1.0f, 1.0f, 1.0f});
  transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  slot.Priority = priority;
  _ActiveFxs.emplace_back(&slot);
  fxId = slot.ID;
  if (cache.Touch(slot)) return &slot;
  // Refused slots rest with id 0: a non-zero id left on an idle slot could be stopped later by
  // a stale stop request naming it.
  slot.ID = 0;
  fxId = 0;
  RecycleFx(slot);
  return nullptr;
}

void CFxCacheMan::RecycleFx(CFxOne& fxone) {
  EraseSlot(_ActiveFxs, fxone);
  // A slot carries only its transform and itself unless a caller added motors; the typed search
  // is left for those.
  bool carriesMore = false;
  fxone.GetSceneObject().ForEachComponent([&](const engine::Component* c) {
    if (c != &fxone && c != &fxone.GetTransform()) carriesMore = true;
  });
  if (carriesMore) {
    for (CMotor* motor : fxone.GetSceneObject().GetComponents<CMotor>()) engine::Object::DestroyImmediate(motor);
  }
  // A panel puts its slot in the UI scene layer; the next caller would otherwise get its world
  // effect drawn by the UI camera, since an instance takes its slot's layer when attached.
  fxone.GetSceneObject().SetLayer(kSlotLayer);
  fxone.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
  fxone.GetTransform().SetParent(_CachedFxOnesRootTrans.Get(), true);
  _CachedFxOnes.emplace_back(&fxone);
}

void CFxCacheMan::RemoveFxOneUsingTheWrongWay(CFxOne& fxone) {
  EraseSlot(_ActiveFxs, fxone);
}

void CFxCacheMan::PreloadFxAsset(std::string_view fxName) {
  const std::string name = ProcessFxName(fxName);
  if (_FxAssetCaches.count(name) != 0) return;
  CFxCache& cache = CacheFor(name);
  cache.SetDeactiveTime(-1.0f);
  cache.IsAutoClear = false;
}

CFxOne* CFxCacheMan::RequestUncachedFx(std::string_view fxName, bool isSingleton) {
  const std::string name = ProcessFxName(fxName);
  if (isSingleton) {
    const auto it = _UncachedFxs.find(name);
    if (it != _UncachedFxs.end() && LiveSlot(it->second)) {
      CFxOne& kept = *it->second;
      kept.Active(true, EFxLODLevel::L0);
      kept.SetScale(kept.RealScale);
      return &kept;
    }
  }
  CFxOne& slot = GetEngine().CreateObject("UncachedFx").AddComponent<CFxOne>();
  slot.Priority = -1;
  slot.IsCached = false;
  engine::Handle<CFxOne> handle(&slot);
  FxAssetSource::Current().load(name, [handle, name](engine::Object* loaded) {
    auto* asset = dynamic_cast<engine::Asset*>(loaded);
    if (asset == nullptr || !handle || handle->GetSceneObject().IsPendingDestroy()) return;
    auto* objectTemplate = dynamic_cast<engine::TemplateAsset*>(asset);
    if (objectTemplate == nullptr) {
      NiloDebuger::LogWarning("RequestUncachedFx: " + name + " is not an object template");
      return;
    }
    CFxOne& target = *handle;
    engine::SceneObject& instance = objectTemplate->Template().Instantiate(target.GetEngine());
    AttachFxInstance(target, instance);
    target.Active(true, EFxLODLevel::L0);
    target.SetScale(target.RealScale);
  });
  if (isSingleton) {
    slot.GetTransform().SetParent(_UncachedFxsRootTrans.Get(), false);
    _UncachedFxs[name] = handle;
  }
  return &slot;
}

void CFxCacheMan::Tick(float dt) {
  for (size_t i = 0; i < _ActiveFxs.size(); ++i) {
    if (CFxOne* slot = _ActiveFxs[i].Get()) slot->Tick(dt);
  }
}

float CFxCacheMan::CalcFxAssetCacheTime() const {
  const size_t count = _FxAssetCaches.size();
  if (count <= 20) return FX_ASSET_CACHE_TIME;
  if (count <= 30) return 36.0f;
  return 18.0f;
}

void CFxCacheMan::LateTick(float /*dt*/) {
  const float now = FxAssetSource::Current().now();
  if (now - _LastTime <= kExpiryWalkInterval) return;
  _LastTime = now;
  const float expiry = CalcFxAssetCacheTime();
  for (auto it = _FxAssetCaches.begin(); it != _FxAssetCaches.end(); ++it) {
    CFxCache& cache = *it->second;
    if (!cache.IsAutoClear) continue;
    if (cache.DeactiveTime() > 0.0f && now - cache.DeactiveTime() >= expiry) {
      NiloDebuger::Log("CFxCacheMan: expired cache " + it->first);
      cache.Clear();
      _FxAssetCaches.erase(it);
      return;
    }
  }
}

void CFxCacheMan::ClearCaches() {
  std::vector<std::string> names = ListPool<std::string>::Get();
  for (auto& [name, cache] : _FxAssetCaches) {
    if (!cache->IsAutoClear) continue;
    cache->Clear();
    names.push_back(name);
  }
  for (const std::string& name : names) _FxAssetCaches.erase(name);
  ListPool<std::string>::Release(std::move(names));
}

void CFxCacheMan::Cleanup() {
  // Stopping a slot takes it out of the active list, so the walk goes over a copy.
  const std::vector<engine::Handle<CFxOne>> active = _ActiveFxs;
  for (const auto& slot : active) {
    if (slot) slot->Stop();
  }
  _ActiveFxs.clear();
  for (const auto& slot : _CachedFxOnes) {
    if (LiveSlot(slot)) engine::Object::Destroy(&slot->GetSceneObject());
  }
  _CachedFxOnes.clear();
  for (auto& [name, cache] : _FxAssetCaches) cache->Clear();
  _FxAssetCaches.clear();
  for (auto& [name, slot] : _UncachedFxs) {
    if (LiveSlot(slot)) engine::Object::Destroy(&slot->GetSceneObject());
  }
  _UncachedFxs.clear();
}

void CFxCacheMan::Debug() const {
  NiloDebuger::LogWarning("VertexPool CreateCount is " + std::to_string(ParticlePoolStats::VertexPoolCreateCount));
}

}  // namespace client
