// An effect shown on a UI panel: one effect template from the "sfx" bundle played for one UI
// element (the target) under a hook point of the panel. Its renderers draw just above the canvas
// that holds the target, it can be clipped to a rectangle of the UI, and asking again for the same
// effect on the same target reuses the object; idle objects are destroyed after their stay. The
// statics keep every object made by Play and the recently loaded templates; the start-up
// component runs Tick once a frame. Main thread only.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/bundles/TemplateAsset.h"
#include "scripting/LuaValue.h"

namespace client {

class AutoPlayFx;

class UISfxBehaviour final : public engine::Component {
 public:
  struct PrefabCacheData {
    static constexpr float CACHE_LIFE_TIME = 20.0f;
    // Empty for a preload that failed: Play then reports the path missing until the entry goes.
    std::shared_ptr<engine::TemplateAsset> Obj;
    float LifeTime = CACHE_LIFE_TIME;
  };

  static constexpr float CHK_ITVL = 60.0f;

  bool TicksEachFrame() const override { return false; }

  // The effect object for `target` and `fxPath` (made on first use), or null for an empty path or
  // a missing target. `luaCall` is called once with the effect object when its instance exists.
  static engine::SceneObject* Play(const std::string& fxPath, engine::SceneObject* target, engine::SceneObject* hook_point,
                                   engine::SceneObject* clipper, float duration, float secondsStayInCache, int orderOffset,
                                   LuaFunctionPtr luaCall = nullptr);
  static void Stop(std::string_view fxPath, const engine::SceneObject* target);
  static void Stop(std::string_view fxPath, const engine::SceneObject* target, bool destroy);
  static bool IsPlaying(std::string_view fxPath, const engine::SceneObject* target, const engine::SceneObject* hook_point);
  static void PreLoadUIFX(const std::string& fxPath);
  static void Tick(float dt);

  // Shifts every renderer below by `sort_order`, once the sorting has been set.
  void MoveUSort(int sort_order);
  // MoveUSort on every UI effect below `panel`, inactive ones included: a panel moved up or down
  // takes its effects along.
  static void MoveUSortBelow(const engine::SceneObject& panel, int sort_order);
  void StopPlay();

  const std::string& FxPath() const { return _FxPath; }
  engine::SceneObject* Target() const { return _Target.Get(); }
  float TimeToBeDestroy() const { return _SecondsStayInCache; }
  void SetTimeToBeDestroy(float seconds) { _SecondsStayInCache = seconds; }
  bool IsPlayingNow() const { return _IsPlaying; }
  bool IsLoading() const { return _IsLoading; }
  bool IsUSortDirty() const { return _IsUSortDirty; }
  float Duration() const { return _Duration; }
  int OrderOffset() const { return _OrderOffset; }
  engine::SceneObject* FxObject() const { return _FxObject.Get(); }

  // The objects Play made that are still listed, and the cached templates (tools and tests).
  static std::size_t CreatedCount() { return _AllCreatedList.size(); }
  static const std::map<std::string, PrefabCacheData, std::less<>>& PrefabCache() { return _PrefabCache; }
  // Forgets the lists, the cache and the check clock (a restart of the game, and tests).
  static void ResetStatics();

  static void RegisterType();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static UISfxBehaviour* Find(std::string_view fxPath, const engine::SceneObject* target);
  static void CheckPrefabCache(float dt);
  void DestroyAfterStay();

  bool HasData() const { return static_cast<bool>(_CachedTrans); }
  void SetData(const std::string& fxPath, engine::SceneObject& target, engine::SceneObject* hook_point, float duration,
               float secondsStayInCache, int orderOffset);
  void SetClipRect(engine::SceneObject* clipper);
  void Load();
  void OnPrefabLoaded(const std::shared_ptr<engine::TemplateAsset>& prefab);
  void AjustSorting();
  void StartPlay();
  void CallOnCreate();
  void ReleaseOnCreate();

  float _SecondsStayInCache = 10.0f;
  std::string _FxPath;
  engine::Handle<engine::SceneObject> _Target;
  float _Duration = 0.0f;
  int _OrderOffset = 1;
  engine::Handle<engine::SceneObject> _FxObject;
  LuaFunctionPtr _OnCreateLuaCB;
  bool _IsPlaying = false;
  bool _IsLoading = false;
  engine::Handle<engine::Transform> _CachedTrans;
  bool _IsUSortDirty = false;
  engine::Handle<AutoPlayFx> _AutoPlayComp;
  // Set once this player has asked for its object to go: it no longer counts down.
  bool _DestroyRequested = false;

  static inline std::vector<engine::Handle<UISfxBehaviour>> _AllCreatedList;
  static inline std::map<std::string, PrefabCacheData, std::less<>> _PrefabCache;
  static inline float CheckTime = 0.0f;
};

}  // namespace client
