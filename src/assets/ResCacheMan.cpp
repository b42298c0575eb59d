/*
 * Caches two kinds of scene objects under one inactive root: models grouped by resource id, and
 * bare base objects for entities. Models are added and fetched by id, and TickStep removes those
 * that have waited too long, a limited number per sweep. Base objects have no expiry and wait
 * until they are reused or Cleanup runs. _CurCacheCount is the total of entries over all id lists,
 * so code that adds or removes an entry must keep it in step.
 */
#include "assets/ResCacheMan.h"

#include <vector>

#include "assets/IRecyclable.h"
#include "core/ListPool.h"
#include "engine/Engine.h"

namespace client {
namespace {

float GameTime() {
  const engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? engine->GetTime().TimeSinceStart() : 0.0f;
}

int FrameNumber() {
  const engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? engine->GetTime().FrameCount() : 0;
}

}  // namespace

void ResCacheMan::Init() {
  // The handle turns false if the root is destroyed, so the next call builds a new one. This is
  // why both recycling paths call Init just before they use the root.
  if (_ResCacheRoot) {
    return;
  }
  engine::Engine* const engine = engine::Engine::Current();
  if (engine == nullptr) {
    return;
  }
  engine::SceneObject& root = engine->CreateObject("ResourceCache");
  root.SetActive(false);
  _ResCacheRoot = engine::Handle<engine::Transform>(&root.GetTransform());
}

void ResCacheMan::RunRecycleStep(engine::SceneObject& go) {
  for (engine::Component* component : go.Components()) {
    if (auto* recyclable = dynamic_cast<IRecyclable*>(component)) {
      recyclable->OnRecycle();
    }
  }
}

void ResCacheMan::DestroyModel(const CacheItem& item) {
  if (engine::SceneObject* model = item.Model.Get()) {
    engine::Object::Destroy(model);
  }
}

void ResCacheMan::AddResToCache(const ResCacheKey& resId, engine::SceneObject* go) {
  // A limit of 0 turns model caching off, yet components still get OnRecycle before the object is
  // destroyed.
  if (MaxCacheCount == 0) {
    if (go != nullptr) {
      RunRecycleStep(*go);
      engine::Object::Destroy(go);
    }
    return;
  }
  const auto it = _CacheMap.find(resId);
  std::list<CacheItem>* list = nullptr;
  if (it != _CacheMap.end()) {
    list = &it->second;
    // The limit replaces only within an id: a new id is always added (the sweep brings it down).
    if (_CurCacheCount < MaxCacheCount) {
      ++_CurCacheCount;
    } else if (!list->empty()) {
      // The oldest entry of the same id makes way, so the total stays put. With a limit of 3 and
      // three entries, two of them under this id, one goes and one comes: still two here and three
      // overall. A new id at that point would raise the total to 4.
      DestroyModel(list->front());
      list->pop_front();
    }
  } else {
    list = &_CacheMap[resId];
    ++_CurCacheCount;
  }
  // A null object skips the parking but still gets an entry below, and that entry counts towards
  // the limit.
  if (go != nullptr) {
    Init();
    engine::Transform& transform = go->GetTransform();
    transform.SetParent(_ResCacheRoot.Get(), false);
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetForward(glm::vec3(0.0f, 0.0f, 1.0f));
    transform.SetLocalScale(glm::vec3(1.0f));
    RunRecycleStep(*go);
  }
  // Appending keeps each list ordered from oldest to newest, which both the replacement above and
  // FetchResFromCache rely on when they take the front.
  list->push_back(CacheItem{engine::Handle<engine::SceneObject>(go), GameTime()});
}

// True means an entry was found, not that its model is alive: the handle may be empty or its
// object destroyed meanwhile, so callers must check item.Model.
bool ResCacheMan::FetchResFromCache(const ResCacheKey& resId, CacheItem& item) {
  const auto it = _CacheMap.find(resId);
  if (it == _CacheMap.end() || it->second.empty()) {
    item = CacheItem{};
    return false;
  }
  item = it->second.front();
  it->second.pop_front();
  // Dropping the emptied list makes the next add for this id count as a new id.
  if (it->second.empty()) {
    _CacheMap.erase(it);
  }
  --_CurCacheCount;
  return true;
}

std::size_t ResCacheMan::CachedCountOf(const ResCacheKey& resId) const {
  const auto it = _CacheMap.find(resId);
  return it == _CacheMap.end() ? 0 : it->second.size();
}

engine::SceneObject* ResCacheMan::GetEntityBaseRes() {
  engine::SceneObject* go = nullptr;
  while (go == nullptr && !_CachedBaseResMap.empty()) {
    // An object destroyed while it waited is skipped.
    go = _CachedBaseResMap.front().Get();
    _CachedBaseResMap.pop_front();
  }
  if (go != nullptr) {
    engine::Transform& transform = go->GetTransform();
    transform.SetPosition(glm::vec3(0.0f));
    transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(glm::vec3(1.0f));
  } else {
    engine::Engine* const engine = engine::Engine::Current();
    if (engine == nullptr) {
      return nullptr;
    }
    go = &engine->CreateObject("");
  }
  // A reused object is still under the inactive root and has to leave it before it can be active
  // in the scene.
  go->GetTransform().SetParent(nullptr, true);
  return go;
}

void ResCacheMan::RecycleEntityBaseRes(engine::SceneObject* go) {
  if (go == nullptr) {
    return;
  }
  for (engine::Component* component : go->Components()) {
    auto* recyclable = dynamic_cast<IRecyclable*>(component);
    if (recyclable == nullptr) {
      continue;
    }
    if (recyclable->DestroyOnRecycle()) {
      engine::Object::DestroyImmediate(component);
    } else {
      recyclable->OnRecycle();
    }
  }
  Init();
  _CachedBaseResMap.emplace_back(go);
  go->GetTransform().SetParent(_ResCacheRoot.Get(), true);
}

void ResCacheMan::Cleanup() {
  for (const auto& [id, list] : _CacheMap) {
    for (const CacheItem& item : list) {
      DestroyModel(item);
    }
  }
  _CacheMap.clear();
  _CurCacheCount = 0;
  for (const auto& handle : _CachedBaseResMap) {
    if (engine::SceneObject* go = handle.Get()) {
      engine::Object::Destroy(go);
    }
  }
  _CachedBaseResMap.clear();
}

// Returns true when a sweep ran, even if it removed nothing, and false when the call came too soon
// after the last one.
bool ResCacheMan::TickStep() {
  const int frame = FrameNumber();
  // Zero stands for no sweep so far, so the first call passes. After a sweep at frame 100, the
  // next needs a frame above 100 + MAX_TICK_FRAME_GAP.
  if (_LastTickFrameCount != 0 && frame - _LastTickFrameCount <= MAX_TICK_FRAME_GAP) {
    return false;
  }
  _LastTickFrameCount = frame;
  const float now = GameTime();
  int destroyed = 0;
  for (auto& [id, list] : _CacheMap) {
    for (auto it = list.begin(); it != list.end() && destroyed < kMaxDestroysPerSweep;) {
      // An entry aged exactly kExpirySeconds stays. Entries whose model is already gone are
      // removed without using up the destroy budget; expired ones left when the budget runs out
      // wait for a later sweep.
      if (now > it->TimeStamp + kExpirySeconds) {
        if (it->Model) {
          DestroyModel(*it);
          ++destroyed;
        }
        --_CurCacheCount;
        it = list.erase(it);
      } else {
        ++it;
      }
    }
    if (destroyed >= kMaxDestroysPerSweep) {
      break;
    }
  }
  // Ids are copied out first because erasing from the map inside the range loop would invalidate
  // its iterator. The vector is borrowed from ListPool and handed back after use.
  std::vector<ResCacheKey> empty = ListPool<ResCacheKey>::Get();
  for (const auto& [id, list] : _CacheMap) {
    if (list.empty()) {
      empty.push_back(id);
    }
  }
  for (const ResCacheKey& id : empty) {
    _CacheMap.erase(id);
  }
  ListPool<ResCacheKey>::Release(std::move(empty));
  return true;
}

}  // namespace client
