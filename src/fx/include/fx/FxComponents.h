// The client's components on effect assets besides the level switch: the ground telegraph, the
// radial-blur driver, the slot-less auto player, two data markers, and the small timed and
// sorting helpers. Their authored values are only read.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/bundles/Material.h"
#include "engine/physics/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "fx/EFxLODLevel.h"
#include "fx/ReusableFx.h"

namespace client {

class CFxProxy;
class PostProcessChain;

enum class YujingType : int { Ring = 0, Fan = 1, Juxing = 2, Hollow = 3 };

// A warning area on the ground that fills up over its duration: scaled meshes, or projectors.
class FxYujingProgressEx final : public ReusableFx {
 public:
  bool DoNotUseProjector = false;
  engine::Handle<engine::SceneObject> ScaledInnerObject;
  engine::Handle<engine::Projector> GameObjProgress;
  std::vector<engine::Handle<engine::Projector>> ProjectorList;
  glm::vec3 Scale{1.0f, 1.0f, 1.0f};
  YujingType Type = YujingType::Ring;

  // The slot gives the outer radius as scale.x and the inner one as scale.z; the mode is the
  // asset's own, whatever the request asked.
  void SetData(const glm::vec3& scale, float startTime, float duration, float outRadius, float innerRadius,
               bool doNotUseProjector);
  void SetActive(bool active) override;
  void Tick(float dt) override;

  float StartTime() const { return _StartTime; }
  const std::shared_ptr<engine::Material>& InnerObjectMaterial() const { return _InnerObjectMaterial; }

  static void DeclareFields(engine::FieldList<FxYujingProgressEx>& fields);
  static void RegisterType();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void SetHollowValues(engine::Material& material, float outRadius, float innerRadius);

  float _StartTime = -1.0f;
  float _Duration = 0.0f;
  std::shared_ptr<engine::Material> _InnerObjectMaterial;
  engine::Handle<engine::MeshRenderer> _InnerObjectRenderer;
  std::shared_ptr<engine::Material> _OrignalInnerMaterial;
  float _MainScaleInterval = 0.0f;
  float _StartMainScaleValue = 0.0f;
};

// Drives the main camera's radial blur from this object's place on the screen: a ramp up to
// the fade-in fraction of the duration, a hold, and a ramp down from the fade-out fraction.
class RadialBlurBoot final : public engine::Component {
 public:
  void StartEffect(float fadeIn, float duration, float fadeOut, float intensity, float radius);
  void StopEffect();
  bool IsRunning() const { return _OnActive; }

  // How many boots run on a chain: its blur goes off with the last one.
  static int RunningOn(const PostProcessChain* chain);

  static void RegisterType();

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Camera> _MainCamera;
  engine::Handle<PostProcessChain> _PostProcess;
  float _Duration = 0.0f;
  float _FadeIn = 0.0f;
  float _FadeOut = 0.0f;
  float _Elapse = 0.0f;
  float _Intensity = 0.0f;
  float _Radius = 0.0f;
  bool _OnActive = false;
  // The chain this boot was counted on, so a stop after the chain changed still uncounts it.
  const PostProcessChain* countedOn_ = nullptr;
};

// Plays its instance without a slot, at the richest level it has (effects shown on panels).
class AutoPlayFx final : public engine::Component {
 public:
  CFxProxy* Proxy() const;
  static void RegisterType();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  engine::Handle<CFxProxy> _FxProxy;
};

// The natural length of an effect, for players that are given none.
class FxDuration final : public engine::Component {
 public:
  float duration = 1.0f;
  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<FxDuration>& fields);
  static void RegisterType();
};

// Authoring data of the offline checks; nothing reads it while the game runs.
class FxLOD final : public engine::Component {
 public:
  std::vector<engine::Handle<engine::SceneObject>> allKeyGameObjects;
  std::vector<int> generation;
  std::vector<int> priorities;
  std::vector<int> priorities_only;
  std::vector<int> collapse_status;
  int lodLevel = static_cast<int>(EFxLODLevel::L0);
  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<FxLOD>& fields);
  static void RegisterType();
};

// Deactivates its object a time after each enable.
class SelfDeactive final : public engine::Component {
 public:
  float _LifeTime = 0.0f;
  static void DeclareFields(engine::FieldList<SelfDeactive>& fields);
  static void RegisterType();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  float _BornTime = 0.0f;
};

// Destroys its object a time after its first frame.
class SelfDestory final : public engine::Component {
 public:
  float _LifeTime = 0.0f;
  static void DeclareFields(engine::FieldList<SelfDestory>& fields);
  static void RegisterType();

 protected:
  void Start() override;
  void Update() override;

 private:
  float _expireTime = 0.0f;
};

// Gives its renderers (or, with setChild, every renderer below, inactive ones too) a fixed
// sorting order and, when set, sorting layer.
class SetSortingOrder final : public engine::Component {
 public:
  int _SetLayer = 0;
  int setOrder = 0;
  bool setChild = true;
  bool TicksEachFrame() const override { return false; }
  static void DeclareFields(engine::FieldList<SetSortingOrder>& fields);
  static void RegisterType();

 protected:
  void OnEnable() override;

 private:
  void Apply(engine::Component& renderer) const;

  bool listed_ = false;
  std::vector<engine::Handle<engine::Component>> _ChildRendererList;
  engine::Handle<engine::Component> _Renderer;
};

// Every effect component type, for templates that name them.
void RegisterFxComponentTypes();

}  // namespace client
