// The package's effect: a reusable effect whose direct children carry its layers. The effect
// system starts and stops it through SetActive; it then ticks itself on real time, draws each
// material's layers into one mesh object in world space, and stops itself at the end of its life.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/physics/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "fx/ReusableFx.h"
#include "fx/qelvo/EffectLayer.h"
#include "fx/qelvo/QelvoTypes.h"

namespace client::Qelvo {

class EffectLayer;
class VertexPool;

class QelvoComponent : public ReusableFx {
 public:
  QelvoComponent();
  ~QelvoComponent() override;

  float LifeTime = -1.0f;
  bool IgnoreTimeScale = false;
  bool EditView = false;
  float Scale = 1.0f;
  float InitScale = 1.0f;
  bool AutoDestroy = false;
  bool Paused = false;
  static inline bool UpdateWhenOffScreen = false;
  bool UseWith2DSprite = false;
  std::string SortingLayerName = "Fx";
  int SortingOrder = 0;
  float PlaybackTime = 1.0f;
  bool TimeScaleEnabled = false;
  XCurveParam TimeScaleCurve;

  float ElapsedTime = 0.0f;
  std::vector<engine::Handle<engine::MeshRenderer>> MeshList;
  double LastTime = 0.0;
  double CurTime = 0.0;
  std::map<std::string, std::unique_ptr<VertexPool>> MatDic;
  // Handles: a layer destroyed under a live effect drops out instead of dangling.
  std::vector<engine::Handle<EffectLayer>> EflList;

  void SetActive(bool active) override;
  void Tick(float delta) override;
  void LateTick(float delta) override;
  void Init();
  void Clear();
  bool IsInCameraView() const;
  void UpdateMeshObj();
  void CreateMeshObj(const std::shared_ptr<engine::Material>& material, engine::MeshFilter*& filter,
                     engine::MeshRenderer*& renderer);
  engine::Camera* FindMyCamera();
  engine::Camera* MyCamera() const { return mCamera.Get(); }
  void SetMyCamera(engine::Camera* camera) { mCamera = engine::Handle<engine::Camera>(camera); }
  // The render objects' refresh interval: 1/30 s of real time in the steps the layers are given.
  float RefreshInterval() const;

  static void DeclareFields(engine::FieldList<QelvoComponent>& fields);
  static void RegisterType();

 protected:
  void OnEnable() override { SetActive(true); }
  void OnDisable() override { SetActive(false); }
  void Update() override { Tick(0.0f); }
  void LateUpdate() override { LateTick(0.0f); }

 private:
  template <class F>
  void ForEachLayer(F&& f) const {
    for (const auto& layer : EflList) {
      if (EffectLayer* l = layer.Get()) f(*l);
    }
  }
  void LogLifeEnd() const;
  void SortAmongSprites(engine::MeshRenderer& renderer) const;
  engine::Handle<engine::Camera> mCamera;
  std::vector<engine::Handle<engine::MeshFilter>> filters_;
  float lastStep_ = 0.0f;
  std::vector<bool> layerDone_;  // layers already reported done this play
};

// Registers the package's component types for templates that name them.
void RegisterQelvoTypes();

}  // namespace client::Qelvo
