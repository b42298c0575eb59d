// One layer of a package effect, on a direct child of the effect's component: it owns a fixed pool
// of nodes, an emitter and the settings its affectors and render objects read. The authored field
// names are the asset data's, misspellings included.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/FieldList.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Gradient.h"
#include "fx/qelvo/Affectors.h"
#include "fx/qelvo/Emitter.h"
#include "fx/qelvo/QelvoTypes.h"

namespace engine {
class Camera;
class Material;
class Mesh;
class Random;
class Transform;
}  // namespace engine

namespace client::Qelvo {

class EffectNode;
class QelvoComponent;
class VertexPool;

class EffectLayer : public engine::Component {
 public:
  EffectLayer();
  ~EffectLayer() override;
  bool TicksEachFrame() const override { return false; }

  // Rendering.
  VertexPool* Vertexpool = nullptr;
  engine::Handle<engine::Transform> ClientTransform;
  bool SyncClient = false;
  std::shared_ptr<engine::Material> Material;
  ERenderType RenderType = ERenderType::Sprite;
  float StartTime = 0.0f;
  int Depth = 0;
  glm::vec4 DebugColor{1.0f};
  static inline int MaxFps = 30;
  // Sprite.
  STYPE SpriteType = STYPE::BILLBOARD;
  ORIPOINT OriPoint = ORIPOINT::CENTER;
  float SpriteWidth = 1.0f;
  float SpriteHeight = 1.0f;
  UV_STRETCH SpriteUVStretch = UV_STRETCH::Vertical;
  // Initial rotation and scale.
  bool RandomOriScale = false;
  bool RandomOriRot = false;
  int OriRotationMin = 0;
  int OriRotationMax = 0;
  bool UniformRandomScale = false;
  float OriScaleXMin = 1.0f;
  float OriScaleXMax = 1.0f;
  float OriScaleYMin = 1.0f;
  float OriScaleYMax = 1.0f;
  // Rotation over life.
  bool RotAffectorEnable = false;
  RSTYPE RotateType = RSTYPE::NONE;
  float DeltaRot = 0.0f;
  engine::tween::AnimationCurve RotateCurve;
  WRAP_TYPE RotateCurveWrap = WRAP_TYPE::CLAMP;
  float RotateCurveTime = 1.0f;
  float RotateCurveMaxValue = 0.0f;
  engine::tween::AnimationCurve RotateCurve01;
  float RotateSpeedMin = 0.0f;
  float RotateSpeedMax = 0.0f;
  // Scale over life.
  bool ScaleAffectorEnable = false;
  RSTYPE ScaleType = RSTYPE::NONE;
  float DeltaScaleX = 0.0f;
  float DeltaScaleY = 0.0f;
  engine::tween::AnimationCurve ScaleXCurve;
  engine::tween::AnimationCurve ScaleYCurve;
  WRAP_TYPE ScaleWrapMode = WRAP_TYPE::CLAMP;
  float ScaleCurveTime = 1.0f;
  float MaxScaleCalue = 1.0f;
  float MaxScaleValueY = 1.0f;
  engine::tween::AnimationCurve ScaleXCurveNew;
  engine::tween::AnimationCurve ScaleYCurveNew;
  bool UseSameScaleCurve = false;
  float DeltaScaleXMax = 0.0f;
  float DeltaScaleYMax = 0.0f;
  // Colour.
  bool ColorAffectorEnable = false;
  float ColorGradualTimeLength = 1.0f;
  COLOR_GRADUAL_TYPE ColorGradualType = COLOR_GRADUAL_TYPE::CLAMP;
  bool IsRandomStartColor = false;
  engine::tween::Gradient RandomColorGradient;
  glm::vec4 Color1{1.0f};
  COLOR_CHANGE_TYPE ColorChangeType = COLOR_CHANGE_TYPE::Constant;
  engine::tween::Gradient ColorGradient;
  engine::tween::AnimationCurve ColorGradualCurve;
  // Ribbon.
  float RibbonWidth = 1.0f;
  int MaxRibbonElements = 8;
  float RibbonLen = 15.0f;
  bool SyncTrailWithClient = false;
  UV_STRETCH RibbonUVStretch = UV_STRETCH::Vertical;
  bool FaceToObject = false;
  engine::Handle<engine::Transform> FaceObject;
  bool UseRandomRibbon = false;
  float RibbonWidthMin = 1.0f;
  float RibbonWidthMax = 1.0f;
  float RibbonLenMin = 1.0f;
  float RibbonLenMax = 1.0f;
  // Cone and custom mesh.
  glm::vec2 ConeSize{1.0f};
  float ConeAngle = 0.0f;
  int ConeSegment = 12;
  bool UseConeAngleChange = false;
  engine::tween::AnimationCurve ConeDeltaAngle;
  std::shared_ptr<engine::Mesh> CMesh;
  glm::vec3 MeshRotateAxis{0.0f, 1.0f, 0.0f};
  // Emission.
  EMITTYPE EmitType = EMITTYPE::POINT;
  glm::vec3 BoxSize{0.0f};
  glm::vec3 EmitPoint{0.0f};
  float Radius = 1.0f;
  bool UseRandomCircle = false;
  float CircleRadiusMin = 1.0f;
  float CircleRadiusMax = 10.0f;
  glm::vec3 CircleDir{0.0f, 1.0f, 0.0f};
  bool EmitUniform = false;
  engine::Handle<engine::Transform> LineStartObj;
  engine::Handle<engine::Transform> LineEndObj;
  int MaxENodes = 1;
  bool IsNodeLifeLoop = true;
  float NodeLifeMin = 1.0f;
  float NodeLifeMax = 1.0f;
  EEmitWay EmitWay = EEmitWay::ByRate;
  XCurveParam EmitterCurveX;
  float DiffDistance = 0.1f;
  std::shared_ptr<engine::Mesh> EmitMesh;
  int EmitMeshType = 0;
  bool IsBurstEmit = false;
  float ChanceToEmit = 100.0f;
  float EmitDuration = 100.0f;
  float EmitRate = 20.0f;
  int EmitLoop = 1;
  // Direction and speed.
  DIRECTION_TYPE DirType = DIRECTION_TYPE::Planar;
  glm::vec3 OriVelocityAxis{0.0f};
  glm::vec3 SpriteXYDir{0.0f, 0.0f, 1.0f};
  int AngleAroundAxis = 0;
  bool UseRandomDirAngle = false;
  int AngleAroundAxisMax = 0;
  float OriSpeed = 0.0f;
  bool AlwaysSyncRotation = false;
  bool IsRandomSpeed = false;
  float SpeedMin = 0.0f;
  float SpeedMax = 0.0f;
  // Jet.
  bool JetAffectorEnable = false;
  MAGTYPE JetMagType = MAGTYPE::Fixed;
  float JetMag = 0.0f;
  engine::tween::AnimationCurve JetCurve;
  XCurveParam JetCurveX;
  // Vortex.
  bool VortexAffectorEnable = false;
  MAGTYPE VortexMagType = MAGTYPE::Fixed;
  float VortexMag = 1.0f;
  XCurveParam VortexCurveX;
  engine::tween::AnimationCurve VortexCurve;
  glm::vec3 VortexDirection{0.0f, 1.0f, 0.0f};
  bool VortexInheritRotation = true;
  engine::Handle<engine::Transform> VortexObj;
  bool IsFixedCircle = false;
  bool IsRandomVortexDir = false;
  bool IsVortexAccelerate = false;
  float VortexAttenuation = 0.0f;
  bool UseVortexMaxDistance = false;
  float VortexMaxDistance = 0.0f;
  // Texture scroll and scale.
  bool UVRotAffectorEnable = false;
  bool RandomUVRotateSpeed = false;
  float UVRotXSpeed = 0.0f;
  float UVRotYSpeed = 0.0f;
  float UVRotXSpeedMax = 0.0f;
  float UVRotYSpeedMax = 0.0f;
  glm::vec2 UVRotStartOffset{0.0f};
  bool UVScaleAffectorEnable = false;
  float UVScaleXSpeed = 0.0f;
  float UVScaleYSpeed = 0.0f;
  // Gravity.
  bool GravityAffectorEnable = false;
  GAFTTYPE GravityAftType = GAFTTYPE::Planar;
  MAGTYPE GravityMagType = MAGTYPE::Fixed;
  float GravityMag = 0.0f;
  engine::tween::AnimationCurve GravityCurve;
  XCurveParam GravityCurveX;
  glm::vec3 GravityDirection{0.0f, -1.0f, 0.0f};
  engine::Handle<engine::Transform> GravityObject;
  bool IsGravityAccelerate = true;
  bool GravityInheritRotation = false;
  // Air field.
  bool AirAffectorEnable = false;
  engine::Handle<engine::Transform> AirObject;
  MAGTYPE AirMagType = MAGTYPE::Fixed;
  float AirMagnitude = 0.0f;
  engine::tween::AnimationCurve AirMagCurve;
  XCurveParam AirMagCurveX;
  glm::vec3 AirDirection{0.0f};
  float AirAttenuation = 0.0f;
  bool AirUseMaxDistance = false;
  float AirMaxDistance = 0.0f;
  bool AirEnableSpread = false;
  float AirSpread = 0.0f;
  float AirInheritVelocity = 0.0f;
  bool AirInheritRotation = false;
  // Explosion.
  bool BombAffectorEnable = false;
  engine::Handle<engine::Transform> BombObject;
  BOMBTYPE BombType = BOMBTYPE::Spherical;
  BOMBDECAYTYPE BombDecayType = BOMBDECAYTYPE::None;
  float BombMagnitude = 0.0f;
  glm::vec3 BombAxis{0.0f};
  float BombDecay = 0.0f;
  // Turbulence field.
  bool TurbulenceAffectorEnable = false;
  engine::Handle<engine::Transform> TurbulenceObject;
  MAGTYPE TurbulenceMagType = MAGTYPE::Fixed;
  float TurbulenceMagnitude = 1.0f;
  XCurveParam TurbulenceMagCurveX;
  engine::tween::AnimationCurve TurbulenceMagCurve;
  float TurbulenceAttenuation = 0.0f;
  bool TurbulenceUseMaxDistance = false;
  float TurbulenceMaxDistance = 0.0f;
  glm::vec3 TurbulenceForce{1.0f};
  // Drag.
  bool DragAffectorEnable = false;
  engine::Handle<engine::Transform> DragObj;
  bool DragUseDir = false;
  glm::vec3 DragDir{0.0f};
  float DragMag = 10.0f;
  bool DragUseMaxDist = false;
  float DragMaxDist = 50.0f;
  float DragAtten = 0.0f;
  // Sine.
  bool SineAffectorEnable = false;
  MAGTYPE SineMagType = MAGTYPE::Fixed;
  float SineMagnitude = 1.0f;
  float SineTime = 1.0f;
  XCurveParam SineMagCurveX;
  glm::vec3 SineForce{0.0f};
  bool SineIsAccelarate = false;
  // Texture.
  bool UVAffectorEnable = false;
  int UVType = 0;
  glm::vec2 OriTopLeftUV{0.0f};
  glm::vec2 OriUVDimensions{1.0f};
  glm::vec2 UVTopLeft{0.0f};
  glm::vec2 UVDimension{1.0f};
  int Cols = 1;
  int Rows = 1;
  int LoopCircles = -1;
  float UVTime = 1.0f;
  bool RandomStartFrame = false;
  // Shader values.
  bool UseShaderCurve1 = false;
  bool UseShaderCurve2 = false;
  XCurveParam ShaderCurveX1;
  XCurveParam ShaderCurveX2;
  bool UseFlowControl = false;
  float FlowSpeed = 1.0f;
  float FlowStretchLength = 1.0f;
  // Layer time scale.
  bool TimeScaleEnabled = false;
  XCurveParam TimeScaleCurve;

  // Run time.
  int64_t TotalAddedCount = 0;
  float mElapsedTime = 0.0f;
  std::unique_ptr<Emitter> emitter;
  std::vector<EffectNode*> AvailableENodes;
  std::vector<EffectNode*> ActiveENodes;
  int AvailableNodeCount = 0;
  glm::vec3 LastClientPos{0.0f};
  QelvoComponent* Owner = nullptr;
  bool mStopped = false;

  void Init(QelvoComponent* owner);
  void Tick(float dt);
  void Reset();
  bool EmitOver(float dt) const;
  void AddNodes(int n);
  void AddActiveNode(EffectNode* node);
  void RemoveActiveNode(EffectNode* node);
  // Appends the node's affectors to `into`, made in `block` when there is one; answers how many.
  size_t InitAffectors(EffectNode* node, std::vector<ObjectPtr<Affector>>& into, ObjectBlock* block = nullptr);
  VertexPool* GetVertexPool() const { return Vertexpool; }
  engine::Camera* MyCamera() const;
  bool IsBuilt() const { return emitter != nullptr; }
  // A new play: faults are logged again and the emitted count starts from zero.
  void StartPlay();

  // The flip-book frames every node of the layer shares (empty without the flip-book).
  const UVAnimation& Frames() const { return frames_; }
  // Any texture affector (flip-book, scroll, scale) is on: render objects then read the node's
  // UV rectangle at every update.
  bool HasTextureAffector() const { return UVAffectorEnable || UVRotAffectorEnable || UVScaleAffectorEnable; }
  // The component's scale (1 before the layer is built).
  float ComponentScale() const;
  // The refresh interval of the layer's render objects and the camera they face, taken once per
  // step rather than by every node.
  float RefreshInterval() const { return frameInterval_; }
  engine::Camera* FrameCamera() const { return frameCamera_; }
  engine::Random& Rand() const;
  // The facing every camera-facing sprite of the layer shares: along the camera's up, the face
  // towards it. Kept until the camera turns.
  const glm::quat& BillboardFacing(const engine::Camera& camera);
  // The same facing, taken once per step for the step's camera: a camera does not turn while a
  // layer steps, so its nodes need not each read the camera's rotation again.
  const glm::quat& StepFacing(const engine::Camera& camera) {
    return stepping_ && &camera == frameCamera_ ? billboardFacing_ : BillboardFacing(camera);
  }
  // The x and z axes of that facing, where a sprite's quad lies: taken with the facing, so a
  // step's sprites turn their quads in the plane without building the turn each.
  struct FacingAxes {
    glm::vec3 x{1.0f, 0.0f, 0.0f};
    glm::vec3 z{0.0f, 0.0f, 1.0f};
  };
  const FacingAxes& StepFacingAxes(const engine::Camera& camera);
  // Logs an authoring fault once per play: faults found at every update would flood the log.
  void LogOnce(engine::LogType type, std::string_view text);
  // Nodes emitted since the last start, over the whole play.
  int64_t EmittedThisPlay() const { return emittedThisPlay_; }
  const std::vector<ObjectPtr<EffectNode>>& Nodes() const { return nodes_; }

  static void DeclareFields(engine::FieldList<EffectLayer>& fields);
  static void RegisterType();

 private:
  glm::vec4 StartColor();
  void CatchFrame();
  float frameInterval_ = 1.0f / 30.0f;
  engine::Camera* frameCamera_ = nullptr;
  bool stepping_ = false;
  // Declared before the nodes, so they outlive them: the nodes and their objects live in the
  // first, the nodes' cold fields in the second, apart from what a frame streams.
  ObjectBlock block_;
  ObjectBlock coldBlock_;
  // Every node's affectors, one node's after another's; each node holds its run of the list.
  std::vector<ObjectPtr<Affector>> affectors_;
  std::vector<ObjectPtr<EffectNode>> nodes_;
  std::vector<std::string> loggedFaults_;
  UVAnimation frames_;
  glm::quat billboardCamera_{0.0f, 0.0f, 0.0f, 0.0f};
  glm::quat billboardFacing_{1.0f, 0.0f, 0.0f, 0.0f};
  FacingAxes billboardAxes_;
  int64_t emittedThisPlay_ = 0;
};

}  // namespace client::Qelvo
