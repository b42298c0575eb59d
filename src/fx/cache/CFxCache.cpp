#include <algorithm>

#include "core/NiloDebuger.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "fx/CFxCacheMan.h"
#include "fx/CFxOne.h"

namespace client {
void SetFxLayerRecursively(engine::SceneObject& object, int layer) {
  object.SetLayer(layer);
  engine::Transform& transform = object.GetTransform();
  for (size_t i = 0; i < transform.ChildCount(); ++i) SetFxLayerRecursively(transform.GetChild(i)->GetSceneObject(), layer);
}

void AttachFxInstance(CFxOne& fxone, engine::SceneObject& instance) {
  engine::Transform& transform = instance.GetTransform();
  transform.SetParent(&fxone.GetTransform(), false);
  transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
  transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  transform.SetLocalScale({1.0f, 1.0f, 1.0f});
  // The panel path puts its slots in the UI scene layer before they play.
  SetFxLayerRecursively(instance, fxone.GetSceneObject().Layer());
  fxone.SetFxGameObject(&instance);
}

void CFxCache::Init(const std::string& name) {
  if (_IsLoading || _Asset) return;
  name_ = name;
  cleared_ = false;
  _IsLoading = true;
  std::weak_ptr<CFxCache> self = weak_from_this();
  FxAssetSource::Current().load(name, [self](engine::Object* loaded) {
    if (auto cache = self.lock()) cache->OnLoaded(loaded);
  });
}

void CFxCache::OnLoaded(engine::Object* loaded) {
  if (cleared_) {
    _IsLoading = false;
    return;
  }
  _Asset = std::dynamic_pointer_cast<engine::TemplateAsset>(engine::Asset::Keep(loaded));
  _IsLoading = false;
  const std::vector<engine::Handle<CFxOne>> deferred = std::move(_DeferedGotFx);
  _DeferedGotFx.clear();
  if (!_Asset) {
    NiloDebuger::LogWarning("CFxCache: failed to load " + name_);
    for (const auto& slot : deferred) {
      if (slot) slot->Stop();
    }
    // A failed name expires like an idle one, so that a later request tries the load again.
    deactiveTime_ = FxAssetSource::Current().now();
    return;
  }
  for (const auto& slot : deferred) {
    if (!slot) continue;
    if (!slot->IsPlaying()) {
      slot->Stop();
      continue;
    }
    if (engine::SceneObject* instance = NewInstance()) AttachFxInstance(*slot, *instance);
    slot->DoRealPlay();
  }
}

engine::SceneObject* CFxCache::NewInstance() const {
  engine::Engine* engine = engine::Engine::Current();
  if (!_Asset || engine == nullptr) return nullptr;
  return &_Asset->Template().Instantiate(*engine);
}

bool CFxCache::Touch(CFxOne& fxone) {
  fxone.OnPlay = nullptr;
  fxone.OnStop = nullptr;
  if (!_IsLoading && !_Asset) return false;
  ++_ActiveFxCount;
  deactiveTime_ = -1.0f;
  std::shared_ptr<CFxCache> self = shared_from_this();
  fxone.OnPlay = [self](CFxOne& slot) { self->OnFxPlay(slot); };
  fxone.OnStop = [self](CFxOne& slot) { self->OnFxStop(slot); };
  fxone.SetOwnerCache(self);
  return true;
}

void CFxCache::OnFxPlay(CFxOne& fxone) {
  if (LoadAssetButNotPlay) return;
  if (_IsLoading) {
    _DeferedGotFx.emplace_back(&fxone);
    return;
  }
  engine::SceneObject* instance = nullptr;
  while (instance == nullptr && !_CachedFxs.empty()) {
    instance = _CachedFxs.front().Get();
    _CachedFxs.erase(_CachedFxs.begin());
    if (instance != nullptr && instance->IsPendingDestroy()) instance = nullptr;
  }
  if (instance != nullptr) {
    NiloDebuger::Log("CFxCache: reused a parked " + name_ + ", " + std::to_string(_CachedFxs.size()) + " left");
  } else {
    instance = NewInstance();
  }
  if (instance != nullptr) AttachFxInstance(fxone, *instance);
}

void CFxCache::OnFxStop(CFxOne& fxone) {
  if (_IsLoading) {
    std::erase_if(_DeferedGotFx, [&](const engine::Handle<CFxOne>& s) { return s.Get() == &fxone || !s; });
  }
  if (_ActiveFxCount > 0 && --_ActiveFxCount == 0) deactiveTime_ = FxAssetSource::Current().now();
  if (engine::SceneObject* instance = fxone.GetFxGameObject()) {
    fxone.SetFxGameObject(nullptr);
    if (cleared_) {
      // This cache was removed while the effect played: nothing could reuse the instance.
      engine::Object::Destroy(instance);
    } else {
      instance->GetTransform().SetParent(CachedFxsRoot.Get(), false);
      instance->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
      _CachedFxs.emplace_back(instance);
    }
  }
  if (CFxCacheMan::HasInstance()) CFxCacheMan::Instance()->RecycleFx(fxone);
}

void CFxCache::OnFxDestroyed(CFxOne& fxone) {
  std::erase_if(_DeferedGotFx, [&](const engine::Handle<CFxOne>& s) { return s.Get() == &fxone || !s; });
  // Counted down as a stop would, so that the cache still expires.
  if (_ActiveFxCount > 0 && --_ActiveFxCount == 0) deactiveTime_ = FxAssetSource::Current().now();
}

void CFxCache::Clear() {
  _Asset = nullptr;
  cleared_ = true;
  for (const auto& instance : _CachedFxs) {
    if (instance) engine::Object::Destroy(instance.Get());
  }
  _CachedFxs.clear();
  _DeferedGotFx.clear();
}

}  // namespace client
