// The pooled effect slot, one scene object with this component, handed out by the effect cache.
// The caller places it, fills its optional requests (arc, ground telegraph, radial blur) and
// plays it for a time; at the end of its life the slot hands its instance back to the asset
// cache and itself back to the manager.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "fx/EFxLODLevel.h"
#include "fx/VoltwireInfo.h"

namespace client {

class CFxCache;
class CFxOne;
class CFxProxy;

using GFXActionEventHandler = std::function<void(CFxOne&)>;

// A ground-telegraph request.
struct EarlyWarningInfo {
  float StartTime = 0.0f;
  float Duration = 0.0f;
  glm::vec3 Scale{0.0f};
  float OuterR = 0.0f;
  float InnerR = 0.0f;
  bool DoNotUseProjector = false;

  void Set(float t, float d, const glm::vec3& s, bool doNotUseProjector) {
    StartTime = t;
    Duration = d;
    Scale = s;
    OuterR = s.x;
    InnerR = s.z;
    DoNotUseProjector = doNotUseProjector;
  }
  bool IsValid() const { return StartTime > 0.0f && Duration > 0.0f && Scale != glm::vec3(0.0f); }
};

// A radial-blur request; all 0 clears it.
struct RadialBlurBootInfo {
  float FadeIn = 0.0f;
  float Duration = 0.0f;
  float FadeOut = 0.0f;
  float Intensity = 0.0f;
  float Radius = 0.0f;

  void Set(float fadeIn, float duration, float fadeOut, float intensity, float radius) {
    FadeIn = fadeIn;
    Duration = duration;
    FadeOut = fadeOut;
    Intensity = intensity;
    Radius = radius;
  }
  bool IsValid() const { return Intensity > 0.0f && Duration > 0.0f && Radius > 0.0f; }
};

class CFxOne final : public engine::Component {
 public:
  // While off, a telegraph request is ignored; the effect still plays (a debug switch).
  static inline bool DebugOptionShowProjector = true;

  std::string Name;
  int ID = 0;
  float Duration = -1.0f;
  int Priority = 50;
  bool IsFixRot = false;
  bool IsCached = false;
  GFXActionEventHandler OnPlay;
  GFXActionEventHandler OnStop;
  std::unique_ptr<VoltwireInfo> Voltwire;
  std::unique_ptr<EarlyWarningInfo> EarlyWarning;
  std::unique_ptr<RadialBlurBootInfo> RadialBlurBoot;
  float RealScale = 1.0f;

  bool TicksEachFrame() const override { return false; }

  // A negative duration plays until Stop.
  void Play(float duration);
  void Stop();
  bool IsPlaying() const { return _IsPlaying; }
  float StartTime() const { return _StartTime; }
  void SetScale(float s);
  // Only while playing; kept for the instance when it has not arrived yet.
  void ChangePlaySpeed(float speed);
  // Hit-stop: frozen for bluntTime, then run at fixSpeed (frozen to the end when it is <= 0).
  void Blunt(float bluntTime, float fixSpeed);
  void EnableRadialBlur();
  void Active(bool active, EFxLODLevel lv);
  void Tick(float dt);
  void LateTick(float /*dt*/) {}
  // `proxy` is the instance's proxy when the caller knows it; otherwise it is found or added.
  void SetFxGameObject(engine::SceneObject* fx, CFxProxy* proxy = nullptr);
  engine::SceneObject* GetFxGameObject() const { return _RealFxGameObject.Get(); }
  CFxProxy* Proxy() const;
  void DoRealPlay();

  static void RegisterType();

  // The asset cache that counts this slot as active (set at the cache's admission).
  void SetOwnerCache(std::shared_ptr<CFxCache> cache) { ownerCache_ = std::move(cache); }

 protected:
  void OnDestroy() override;

 private:
  void OnLifeEnd();
  void ExitBluntState();
  void ApplySpeeds(float psSpeed, float animatorSpeed);

  bool _IsPlaying = false;
  float _StartTime = 0.0f;
  glm::quat _BeginRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float _CorrectBluntSpeed = 0.0f;
  engine::Handle<engine::SceneObject> _RealFxGameObject;
  engine::Handle<CFxProxy> _FxProxy;
  float _PlaySpeed = -1.0f;
  std::shared_ptr<CFxCache> ownerCache_;
};

}  // namespace client
