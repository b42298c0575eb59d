/*
 * Plays effects on UI objects, with one reusable effect object for each pair of path and target.
 * Play finds or creates that object, then starts its instance, builds one from a cached template
 * or begins a load that ends in OnPrefabLoaded. Stopping only hides the object; Tick counts its
 * stay down and destroys it afterwards. _AllCreatedList and _PrefabCache are shared by all
 * effects, and Tick also ages the cached templates. A script callback given to Play runs once,
 * when an instance exists.
 */
#include "fx/uisfx/UISfxBehaviour.h"

#include <algorithm>
#include <utility>

#include "core/NiloDebuger.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/bundles/Asset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "fx/CFxCacheMan.h"
#include "fx/FxComponents.h"
#include "fx/uisfx/EffectRenderers.h"
#include "fx/uisfx/UISFxAreaClip.h"
#include "fx/uisfx/UISfxLayer.h"
#include "scripting/LuaException.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaScriptMgr.h"
#include "scripting/LuaStack.h"
#include "scripting/SceneObjectWrap.h"

namespace client {
namespace {

constexpr const char* kStopPlayCall = "StopPlay";

// A destroyed object, or one that goes at the end of this frame, is no longer reused.
bool IsGone(const UISfxBehaviour* fx) { return fx == nullptr || fx->GetSceneObject().IsPendingDestroy(); }

// Null when nothing usable was loaded or the asset is of another type; OnPrefabLoaded treats both
// as a missing resource.
std::shared_ptr<engine::TemplateAsset> TemplateOf(engine::Object* loaded) {
  return std::dynamic_pointer_cast<engine::TemplateAsset>(engine::Asset::Keep(loaded));
}

// The UI effect components by name, for templates and scripts that add them.
void RegisterTypes() {
  UISfxBehaviour::RegisterType();
  UISFxAreaClip::RegisterType();
  UISfxLayer::RegisterType();
}

void SetLayerOfTree(engine::SceneObject& root, int layer) { SetFxLayerRecursively(root, layer); }

}  // namespace

void UISfxBehaviour::RegisterType() {
  static const bool registered =
      (engine::ComponentTypeRegistry::Instance().Register<UISfxBehaviour>("UISfxBehaviour"), true);
  (void)registered;
}

// Forgets the effect objects without destroying them. With CheckTime at zero, the next Tick with a
// positive dt checks the cache at once.
void UISfxBehaviour::ResetStatics() {
  _AllCreatedList.clear();
  _PrefabCache.clear();
  CheckTime = 0.0f;
}

// ---- Statics ----

UISfxBehaviour* UISfxBehaviour::Find(std::string_view fxPath, const engine::SceneObject* target) {
  // Handles compare as null once their object is gone, so a destroyed target never matches.
  const engine::Handle<engine::SceneObject> wanted(const_cast<engine::SceneObject*>(target));
  for (const engine::Handle<UISfxBehaviour>& entry : _AllCreatedList) {
    UISfxBehaviour* fx = entry.Get();
    if (IsGone(fx)) continue;
    if (fx->_Target == wanted && fx->_FxPath == fxPath) return fx;
  }
  return nullptr;
}

// Returns the effect object, not the instance below it, and does so even while the template is
// still loading. A repeated call for the same path and target restarts the existing object with
// the new settings.
engine::SceneObject* UISfxBehaviour::Play(const std::string& fxPath, engine::SceneObject* target,
                                          engine::SceneObject* hook_point, engine::SceneObject* clipper, float duration,
                                          float secondsStayInCache, int orderOffset, LuaFunctionPtr luaCall) {
  if (fxPath.empty() || target == nullptr || !target->IsAlive()) return nullptr;
  RegisterTypes();
  UISfxBehaviour* fx = Find(fxPath, target);
  if (fx == nullptr) {
    fx = &engine::SceneObject::Create("FXObj").AddComponent<UISfxBehaviour>();
    _AllCreatedList.emplace_back(fx);
  }
  // Comes before any load or instantiation, since those read _FxPath and _Target.
  fx->SetData(fxPath, *target, hook_point, duration, secondsStayInCache, orderOffset);
  fx->SetClipRect(clipper);
  if (luaCall) {
    if (fx->_FxObject) {
      fx->_OnCreateLuaCB = std::move(luaCall);
      // Runs at once because the instance is there already; StartPlay below then finds no callback
      // left and does not run it twice.
      fx->CallOnCreate();
    } else {
      // Only one call waits: an earlier one that never ran gives its reference back.
      fx->ReleaseOnCreate();
      fx->_OnCreateLuaCB = std::move(luaCall);
    }
  }
  if (engine::SceneObject* instance = fx->_FxObject.Get()) {
    SetLayerOfTree(*instance, target->Layer());
    fx->StartPlay();
  } else if (!fx->_IsLoading) {
    if (const auto cached = _PrefabCache.find(fxPath); cached != _PrefabCache.end()) {
      // This copy keeps the template alive through OnPrefabLoaded, even if a script called from
      // there causes the cache entry to go.
      const std::shared_ptr<engine::TemplateAsset> prefab = cached->second.Obj;
      fx->OnPrefabLoaded(prefab);
    } else {
      fx->Load();
    }
  }
  // A load under way plays the effect with the newest data when it completes.
  return &fx->GetSceneObject();
}

void UISfxBehaviour::Stop(std::string_view fxPath, const engine::SceneObject* target) { Stop(fxPath, target, false); }

// Without destroy the hidden object stays available to the next Play until its stay runs out.
void UISfxBehaviour::Stop(std::string_view fxPath, const engine::SceneObject* target, bool destroy) {
  if (fxPath.empty() || target == nullptr) return;
  const engine::Handle<engine::SceneObject> wanted(const_cast<engine::SceneObject*>(target));
  if (!wanted) return;
  // StopPlay may run component callbacks; the list is walked by index so that they may add to it.
  for (size_t i = 0; i < _AllCreatedList.size(); ++i) {
    UISfxBehaviour* fx = _AllCreatedList[i].Get();
    if (IsGone(fx) || !(fx->_Target == wanted) || fx->_FxPath != fxPath) continue;
    fx->StopPlay();
    if (destroy) {
      fx->_DestroyRequested = true;
      engine::Object::Destroy(&fx->GetSceneObject());
    }
  }
}

// An endless effect below a hidden panel still has _IsPlaying set, so the active check is what
// makes it count as not playing here.
bool UISfxBehaviour::IsPlaying(std::string_view fxPath, const engine::SceneObject* target,
                               const engine::SceneObject* hook_point) {
  if (fxPath.empty() || target == nullptr || hook_point == nullptr) return false;
  const engine::Handle<engine::SceneObject> wanted(const_cast<engine::SceneObject*>(target));
  if (!wanted || !hook_point->IsAlive()) return false;
  for (const engine::Handle<UISfxBehaviour>& entry : _AllCreatedList) {
    const UISfxBehaviour* fx = entry.Get();
    if (IsGone(fx) || !fx->_IsPlaying || !(fx->_Target == wanted) || fx->_FxPath != fxPath) continue;
    const engine::SceneObject& object = fx->GetSceneObject();
    if (object.ActiveInHierarchy() && object.GetTransform().IsChildOf(hook_point->GetTransform())) return true;
  }
  return false;
}

void UISfxBehaviour::PreLoadUIFX(const std::string& fxPath) {
  if (fxPath.empty() || _PrefabCache.find(fxPath) != _PrefabCache.end()) return;
  FxAssetSource::Current().load(fxPath, [fxPath](engine::Object* loaded) {
    // Looked up again because a Play or a second preload may have filled the entry while this load
    // ran.
    if (_PrefabCache.find(fxPath) != _PrefabCache.end()) return;
    // A failed preload is remembered too, for the life of an entry.
    _PrefabCache.emplace(fxPath, PrefabCacheData{TemplateOf(loaded), PrefabCacheData::CACHE_LIFE_TIME});
  });
}

// The stay counts down only while an effect neither plays nor loads. With a stay of 5 and a dt of
// 0.5, ten passes reach exactly 0 and the eleventh destroys it, as the test is for below zero.
void UISfxBehaviour::Tick(float dt) {
  for (size_t i = 0; i < _AllCreatedList.size();) {
    UISfxBehaviour* fx = _AllCreatedList[i].Get();
    if (fx == nullptr) {
      // The next entry moves into position i, so i must not advance here.
      _AllCreatedList.erase(_AllCreatedList.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
    // The pass reads only the component itself: at a thousand effects a look at each scene
    // object cost more than the countdown.
    if (fx->_IsPlaying || fx->_IsLoading || fx->_DestroyRequested) continue;
    fx->_SecondsStayInCache -= dt;
    if (fx->_SecondsStayInCache < 0.0f) fx->DestroyAfterStay();
  }
  CheckPrefabCache(dt);
}

void UISfxBehaviour::DestroyAfterStay() {
  // Makes later Tick passes skip this component until the object is really gone.
  _DestroyRequested = true;
  engine::SceneObject& object = GetSceneObject();
  if (object.IsPendingDestroy()) return;  // going with its panel already
  NiloDebuger::Log("UISfxBehaviour: " + _FxPath + " destroyed after its stay");
  engine::Object::Destroy(&object);
}

// Lifetimes shrink in whole steps of CHK_ITVL, and playing from the cache does not renew them. An
// entry worth 2.5 intervals survives two checks and goes at the third, when only 0.5 is left.
void UISfxBehaviour::CheckPrefabCache(float dt) {
  CheckTime -= dt;
  if (CheckTime >= 0.0f) return;
  CheckTime = CHK_ITVL;
  // Erased in place: collecting the expired paths first would copy each one every check.
  for (auto it = _PrefabCache.begin(); it != _PrefabCache.end();) {
    PrefabCacheData& data = it->second;
    if (data.LifeTime < CHK_ITVL) {
      data.Obj.reset();
      it = _PrefabCache.erase(it);
    } else {
      data.LifeTime -= CHK_ITVL;
      ++it;
    }
  }
}

// ---- One effect ----

void UISfxBehaviour::SetData(const std::string& fxPath, engine::SceneObject& target, engine::SceneObject* hook_point,
                             float duration, float secondsStayInCache, int orderOffset) {
  // Must come first: it cancels the old timer, which could otherwise cut the new play short, and
  // it resets _CachedTrans, which is set just below.
  if (_IsPlaying) StopPlay();
  engine::Transform& own = GetTransform();
  _CachedTrans = &own;
  _FxPath = fxPath;
  _Target = &target;
  _SecondsStayInCache = secondsStayInCache;
  _OrderOffset = orderOffset;
  _Duration = duration;
  if (hook_point != nullptr && own.Parent() != &hook_point->GetTransform()) {
    own.SetParent(&hook_point->GetTransform(), false);
  }
  // Set after the parent change so that the position holds under the new parent. When the target
  // is itself the hook point, the position is left alone.
  if (&target != hook_point) own.SetPosition(target.GetTransform().Position());
}

// The clip component is added only when a clipper is first given. A later call with null, or with
// a clipper that has no RectTransform, lifts the clipping on the reused object.
void UISfxBehaviour::SetClipRect(engine::SceneObject* clipper) {
  UISFxAreaClip* clip = GetComponent<UISFxAreaClip>();
  if (clipper != nullptr && clip == nullptr) clip = &GetSceneObject().AddComponent<UISFxAreaClip>();
  if (clip == nullptr) return;
  engine::ui::RectTransform* rect =
      clipper != nullptr ? dynamic_cast<engine::ui::RectTransform*>(&clipper->GetTransform()) : nullptr;
  clip->SetRect(rect);
  clip->UpdateFxObject(false);
}

void UISfxBehaviour::Load() {
  // Set before the request, so that a source answering immediately can clear it again in
  // OnPrefabLoaded.
  _IsLoading = true;
  // The component may be destroyed before the load completes; the handle then yields null, where a
  // captured this would dangle.
  const engine::Handle<UISfxBehaviour> self(this);
  FxAssetSource::Current().load(_FxPath, [self](engine::Object* loaded) {
    UISfxBehaviour* fx = self.Get();
    if (fx == nullptr) return;
    fx->OnPrefabLoaded(TemplateOf(loaded));
  });
}

void UISfxBehaviour::OnPrefabLoaded(const std::shared_ptr<engine::TemplateAsset>& prefab) {
  if (prefab == nullptr) {
    // Left loading: a template that is not there is not asked for again, and warned about once,
    // while this effect object lives (its panel or a destroying stop takes it).
    NiloDebuger::LogWarning("Resource not found: " + _FxPath);
    return;
  }
  _IsLoading = false;
  // Cached before the checks below, so the template is kept for later plays even if this target
  // has gone meanwhile.
  if (_PrefabCache.find(_FxPath) == _PrefabCache.end()) {
    _PrefabCache.emplace(_FxPath, PrefabCacheData{prefab, PrefabCacheData::CACHE_LIFE_TIME});
  }
  engine::SceneObject* target = _Target.Get();
  if (!HasData() || GetSceneObject().IsPendingDestroy() || target == nullptr) return;
  engine::SceneObject& instance = prefab->Template().Instantiate(GetEngine());
  instance.GetTransform().SetParent(&GetTransform(), false);
  _FxObject = &instance;
  if (instance.Layer() != target->Layer()) SetLayerOfTree(instance, target->Layer());
  _IsUSortDirty = true;
  // While the object is inactive the dirty flag stays set, and OnEnable does the sorting once
  // StartPlay activates it.
  if (GetSceneObject().ActiveInHierarchy()) AjustSorting();
  StartPlay();
}

// Takes the nearest Canvas from the target upwards and gives all renderers below the effect one
// order: a canvas at 10 with an offset of 2 makes each of them 12. Without a canvas they keep
// their own orders, and the flag is cleared all the same.
void UISfxBehaviour::AjustSorting() {
  engine::SceneObject* target = _Target.Get();
  if (!HasData() || !_FxObject || !_IsUSortDirty || target == nullptr) return;
  const engine::ui::Canvas* canvas = nullptr;
  for (const engine::SceneObject* o = target; o != nullptr && canvas == nullptr; o = o->ParentObject()) {
    canvas = o->GetComponent<engine::ui::Canvas>();
  }
  if (canvas != nullptr) {
    const int layer = canvas->SortingLayerID();
    const int order = canvas->SortingOrder() + _OrderOffset;
    ForEachSortedRenderer(GetSceneObject(), true, [layer, order](auto& renderer) {
      renderer.SetSortingLayerID(layer);
      renderer.SetSortingOrder(order);
    });
  }
  _IsUSortDirty = false;
}

// Shifts relative to the present order, so 12 moved by 5 becomes 17. Effects still waiting for
// AjustSorting are skipped, since it would overwrite the shift.
void UISfxBehaviour::MoveUSort(int sort_order) {
  if (_IsUSortDirty || !_FxObject) return;
  ForEachSortedRenderer(GetSceneObject(), true,
                        [sort_order](auto& renderer) { renderer.SetSortingOrder(renderer.SortingOrder() + sort_order); });
}

void UISfxBehaviour::MoveUSortBelow(const engine::SceneObject& panel, int sort_order) {
  for (UISfxBehaviour* fx : panel.GetComponentsInChildren<UISfxBehaviour>(true)) fx->MoveUSort(sort_order);
}

void UISfxBehaviour::StartPlay() {
  engine::SceneObject* instance = _FxObject.Get();
  if (instance == nullptr) return;
  _IsPlaying = true;
  GetSceneObject().SetActive(true);
  // SetClipRect may have run before the instance existed and found no materials; now its renderers
  // can be collected.
  if (UISFxAreaClip* clip = GetComponent<UISFxAreaClip>()) clip->UpdateFxObject(false);
  // Zero or less means the template's own FxDuration; if that gives nothing positive either, no
  // timer is set and the effect runs until it is stopped.
  if (_Duration <= 0.0f) {
    if (const FxDuration* natural = instance->GetComponent<FxDuration>()) _Duration = natural->duration;
  }
  AutoPlayFx* player = instance->GetComponent<AutoPlayFx>();
  if (player == nullptr) player = &instance->AddComponent<AutoPlayFx>();
  _AutoPlayComp = player;
  player->SetEnabled(true);
  if (_Duration > 0.0f) {
    CancelInvoke(kStopPlayCall);
    Invoke(kStopPlayCall, _Duration, [this] { StopPlay(); });
  }
  CallOnCreate();
}

void UISfxBehaviour::StopPlay() {
  if (_IsPlaying) {
    CancelInvoke(kStopPlayCall);
    // Cleared before SetActive(false) below, because deactivation leads to OnDisable, which would
    // call StopPlay again for a timed effect still marked as playing.
    _IsPlaying = false;
  }
  if (AutoPlayFx* player = _AutoPlayComp.Get()) player->SetEnabled(false);
  GetSceneObject().SetActive(false);
  _CachedTrans.Reset();
}

void UISfxBehaviour::CallOnCreate() {
  // Moved out before the call, so a script that plays this effect again can store a new callback
  // without this run touching it.
  LuaFunctionPtr held = std::move(_OnCreateLuaCB);
  _OnCreateLuaCB.reset();
  if (!held || held->IsDisposed()) return;
  if (LuaScriptMgr::HasInstance() && LuaScriptMgr::Instance().GetL() != nullptr) {
    try {
      held->Invoke(&GetSceneObject());
    } catch (const LuaException& error) {
      NiloDebuger::LogLuaError(error.what());
    }
  }
  // Reached after a script error too, and when there is no Lua state to call, so the reference is
  // given back in each case.
  held->Release();
}

// Drops a waiting callback without running it, for when a newer one replaces it or the effect is
// destroyed.
void UISfxBehaviour::ReleaseOnCreate() {
  LuaFunctionPtr held = std::move(_OnCreateLuaCB);
  _OnCreateLuaCB.reset();
  if (held && !held->IsDisposed()) held->Release();
}

// ---- Component events ----

void UISfxBehaviour::OnEnable() {
  if (_IsUSortDirty) AjustSorting();
}

void UISfxBehaviour::OnDisable() {
  // A hidden panel ends a timed effect; an endless one keeps playing when it is shown again.
  if (_IsPlaying && _Duration > 0.0f) StopPlay();
}

void UISfxBehaviour::OnDestroy() {
  ReleaseOnCreate();
  const auto self = std::find_if(_AllCreatedList.begin(), _AllCreatedList.end(),
                                 [this](const engine::Handle<UISfxBehaviour>& h) { return h.Get() == this; });
  if (self != _AllCreatedList.end()) _AllCreatedList.erase(self);
}

}  // namespace client
