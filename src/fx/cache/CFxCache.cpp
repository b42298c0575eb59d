#include <algorithm>

#include "core/NiloDebuger.h"
#include "engine/Log.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "fx/CFxCacheMan.h"
#include "fx/CFxOne.h"
#include "fx/CFxProxy.h"

namespace client {
void SetFxLayerRecursively(engine::SceneObject& object, int layer) {
  object.SetLayer(layer);
  engine::Transform& transform = object.GetTransform();
  for (size_t i = 0; i < transform.ChildCount(); ++i) SetFxLayerRecursively(transform.GetChild(i)->GetSceneObject(), layer);
}

void AttachFxInstance(CFxOne& fxone, engine::SceneObject& instance, CFxProxy* proxy) {
  engine::Transform& transform = instance.GetTransform();
  transform.SetParent(&fxone.GetTransform(), false);
  transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
  transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  transform.SetLocalScale({1.0f, 1.0f, 1.0f});
  // The panel path puts its slots in the UI scene layer before they play.
  SetFxLayerRecursively(instance, fxone.GetSceneObject().Layer());
  fxone.SetFxGameObject(&instance, proxy);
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
    // The log facade drops warnings; lost or refused input still leaves a trace here.
    engine::Log::Warning("CFxCache: failed to load " + name_);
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
  if (!_IsLoading && !_Asset) {
    fxone.OnPlay = nullptr;
    fxone.OnStop = nullptr;
    return false;
  }
  ++_ActiveFxCount;
  deactiveTime_ = -1.0f;
  // The slot holds this cache until its stop has run; the handlers take a plain pointer, which
  // the handler keeps in place where a shared one would cost an allocation per request.
  fxone.SetOwnerCache(shared_from_this());
  fxone.OnPlay = [this](CFxOne& slot) { OnFxPlay(slot); };
  fxone.OnStop = [this](CFxOne& slot) { OnFxStop(slot); };
  return true;
}

void CFxCache::OnFxPlay(CFxOne& fxone) {
  if (LoadAssetButNotPlay) return;
  if (_IsLoading) {
    _DeferedGotFx.emplace_back(&fxone);
    return;
  }
  engine::SceneObject* instance = nullptr;
  CFxProxy* proxy = nullptr;
  while (instance == nullptr && !_CachedFxs.empty()) {
    instance = _CachedFxs.front().instance.Get();
    proxy = _CachedFxs.front().proxy.Get();
    _CachedFxs.erase(_CachedFxs.begin());
    if (instance != nullptr && instance->IsPendingDestroy()) instance = nullptr;
  }
  if (instance != nullptr) {
    // Built only when written: every hit passes here.
    if (NiloDebuger::Admits(LogLevel::Log)) {
      NiloDebuger::Log("CFxCache: reused a parked " + name_ + ", " + std::to_string(_CachedFxs.size()) + " left");
    }
  } else {
    instance = NewInstance();
    proxy = nullptr;
  }
  if (instance != nullptr) AttachFxInstance(fxone, *instance, proxy);
}

void CFxCache::OnFxStop(CFxOne& fxone) {
  if (_IsLoading) {
    std::erase_if(_DeferedGotFx, [&](const engine::Handle<CFxOne>& s) { return s.Get() == &fxone || !s; });
  }
  if (_ActiveFxCount > 0 && --_ActiveFxCount == 0) deactiveTime_ = FxAssetSource::Current().now();
  if (engine::SceneObject* instance = fxone.GetFxGameObject()) {
    CFxProxy* proxy = fxone.Proxy();
    fxone.SetFxGameObject(nullptr);
    if (cleared_) {
      // This cache was removed while the effect played: nothing could reuse the instance.
      engine::Object::Destroy(instance);
    } else {
      instance->GetTransform().SetParent(CachedFxsRoot.Get(), false);
      instance->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
      _CachedFxs.push_back({instance, proxy});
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
  for (const ParkedFx& parked : _CachedFxs) {
    if (parked.instance) engine::Object::Destroy(parked.instance.Get());
  }
  _CachedFxs.clear();
  _DeferedGotFx.clear();
}

}  // namespace client
