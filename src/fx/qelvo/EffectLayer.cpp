/*
 * Runs one layer of effect nodes from a pool whose size is fixed when Init builds it. Init makes
 * the nodes, their affectors and their render objects in shared blocks, and creates the emitter
 * last, so Tick and Reset do nothing until it exists. On a tick the emitter says how many nodes to
 * start, AddNodes moves them from AvailableENodes to ActiveENodes and gives them their start
 * values, and then the active nodes are stepped. Both lists have one entry per slot, and a node
 * sits at its own Index in one while the other holds null there. RemoveActiveNode gives a slot
 * back, and the node is reused rather than destroyed.
 */
#include "fx/qelvo/EffectLayer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/physics/Camera.h"
#include "engine/Transform.h"
#include "engine/render/AssetFields.h"
#include "engine/render/MaterialField.h"
#include "engine/tween/CurveFields.h"
#include "fx/qelvo/Affectors.h"
#include "fx/qelvo/EffectNode.h"
#include "fx/qelvo/QelvoComponent.h"
#include "fx/qelvo/RenderObjects.h"
#include "fx/qelvo/VertexPool.h"

namespace client::Qelvo {

EffectLayer::EffectLayer() { RegisterType(); }
EffectLayer::~EffectLayer() = default;

void EffectLayer::RegisterType() {
  // The function-local static makes the registration run once per process, however many layers are
  // constructed. The comma expression drops the result of Register and leaves true to initialise
  // the flag.
  static const bool registered = (engine::ComponentTypeRegistry::Instance().Register<EffectLayer>("EffectLayer"), true);
  (void)registered;
}

// The member's spelling is both the field's key and the pointer to it, so renaming a member also
// renames its key. Names such as MaxScaleCalue have to stay as they are for stored data keyed by
// them to match.
#define QELVO_FIELD(name) .Add(#name, &EffectLayer::name)

void EffectLayer::DeclareFields(engine::FieldList<EffectLayer>& fields) {
  fields QELVO_FIELD(ClientTransform) QELVO_FIELD(SyncClient) QELVO_FIELD(Material) QELVO_FIELD(RenderType)
      QELVO_FIELD(StartTime) QELVO_FIELD(Depth) QELVO_FIELD(DebugColor)
      // Sprite, start rotation and scale.
      QELVO_FIELD(SpriteType) QELVO_FIELD(OriPoint) QELVO_FIELD(SpriteWidth) QELVO_FIELD(SpriteHeight)
      QELVO_FIELD(SpriteUVStretch) QELVO_FIELD(RandomOriScale) QELVO_FIELD(RandomOriRot) QELVO_FIELD(OriRotationMin)
      QELVO_FIELD(OriRotationMax) QELVO_FIELD(UniformRandomScale) QELVO_FIELD(OriScaleXMin)
      QELVO_FIELD(OriScaleXMax) QELVO_FIELD(OriScaleYMin) QELVO_FIELD(OriScaleYMax)
      // Rotation, scale and colour over life.
      QELVO_FIELD(RotAffectorEnable) QELVO_FIELD(RotateType) QELVO_FIELD(DeltaRot) QELVO_FIELD(RotateCurve)
      QELVO_FIELD(RotateCurveWrap) QELVO_FIELD(RotateCurveTime) QELVO_FIELD(RotateCurveMaxValue)
      QELVO_FIELD(RotateCurve01) QELVO_FIELD(RotateSpeedMin) QELVO_FIELD(RotateSpeedMax)
      QELVO_FIELD(ScaleAffectorEnable) QELVO_FIELD(ScaleType) QELVO_FIELD(DeltaScaleX) QELVO_FIELD(DeltaScaleY)
      QELVO_FIELD(ScaleXCurve) QELVO_FIELD(ScaleYCurve) QELVO_FIELD(ScaleWrapMode) QELVO_FIELD(ScaleCurveTime)
      QELVO_FIELD(MaxScaleCalue) QELVO_FIELD(MaxScaleValueY) QELVO_FIELD(ScaleXCurveNew) QELVO_FIELD(ScaleYCurveNew)
      QELVO_FIELD(UseSameScaleCurve) QELVO_FIELD(DeltaScaleXMax) QELVO_FIELD(DeltaScaleYMax)
      QELVO_FIELD(ColorAffectorEnable) QELVO_FIELD(ColorGradualTimeLength) QELVO_FIELD(ColorGradualType)
      QELVO_FIELD(IsRandomStartColor) QELVO_FIELD(RandomColorGradient) QELVO_FIELD(Color1)
      QELVO_FIELD(ColorChangeType) QELVO_FIELD(ColorGradient) QELVO_FIELD(ColorGradualCurve)
      // Ribbon, cone, custom mesh.
      QELVO_FIELD(RibbonWidth) QELVO_FIELD(MaxRibbonElements) QELVO_FIELD(RibbonLen) QELVO_FIELD(SyncTrailWithClient)
      QELVO_FIELD(RibbonUVStretch) QELVO_FIELD(FaceToObject) QELVO_FIELD(FaceObject) QELVO_FIELD(UseRandomRibbon)
      QELVO_FIELD(RibbonWidthMin) QELVO_FIELD(RibbonWidthMax) QELVO_FIELD(RibbonLenMin) QELVO_FIELD(RibbonLenMax)
      QELVO_FIELD(ConeSize) QELVO_FIELD(ConeAngle) QELVO_FIELD(ConeSegment) QELVO_FIELD(UseConeAngleChange)
      QELVO_FIELD(ConeDeltaAngle) QELVO_FIELD(CMesh) QELVO_FIELD(MeshRotateAxis)
      // Emission, direction and speed.
      QELVO_FIELD(EmitType) QELVO_FIELD(BoxSize) QELVO_FIELD(EmitPoint) QELVO_FIELD(Radius)
      QELVO_FIELD(UseRandomCircle) QELVO_FIELD(CircleRadiusMin) QELVO_FIELD(CircleRadiusMax) QELVO_FIELD(CircleDir)
      QELVO_FIELD(EmitUniform) QELVO_FIELD(LineStartObj) QELVO_FIELD(LineEndObj) QELVO_FIELD(MaxENodes)
      QELVO_FIELD(IsNodeLifeLoop) QELVO_FIELD(NodeLifeMin) QELVO_FIELD(NodeLifeMax) QELVO_FIELD(EmitWay)
      QELVO_FIELD(EmitterCurveX) QELVO_FIELD(DiffDistance) QELVO_FIELD(EmitMesh) QELVO_FIELD(EmitMeshType) QELVO_FIELD(IsBurstEmit)
      QELVO_FIELD(ChanceToEmit) QELVO_FIELD(EmitDuration) QELVO_FIELD(EmitRate) QELVO_FIELD(EmitLoop)
      QELVO_FIELD(DirType) QELVO_FIELD(OriVelocityAxis) QELVO_FIELD(SpriteXYDir) QELVO_FIELD(AngleAroundAxis)
      QELVO_FIELD(UseRandomDirAngle) QELVO_FIELD(AngleAroundAxisMax) QELVO_FIELD(OriSpeed)
      QELVO_FIELD(AlwaysSyncRotation) QELVO_FIELD(IsRandomSpeed) QELVO_FIELD(SpeedMin) QELVO_FIELD(SpeedMax)
      // Affectors.
      QELVO_FIELD(JetAffectorEnable) QELVO_FIELD(JetMagType) QELVO_FIELD(JetMag) QELVO_FIELD(JetCurve)
      QELVO_FIELD(JetCurveX) QELVO_FIELD(VortexAffectorEnable) QELVO_FIELD(VortexMagType) QELVO_FIELD(VortexMag)
      QELVO_FIELD(VortexCurveX) QELVO_FIELD(VortexCurve) QELVO_FIELD(VortexDirection)
      QELVO_FIELD(VortexInheritRotation) QELVO_FIELD(VortexObj) QELVO_FIELD(IsFixedCircle)
      QELVO_FIELD(IsRandomVortexDir) QELVO_FIELD(IsVortexAccelerate) QELVO_FIELD(VortexAttenuation)
      QELVO_FIELD(UseVortexMaxDistance) QELVO_FIELD(VortexMaxDistance) QELVO_FIELD(UVRotAffectorEnable)
      QELVO_FIELD(RandomUVRotateSpeed) QELVO_FIELD(UVRotXSpeed) QELVO_FIELD(UVRotYSpeed) QELVO_FIELD(UVRotXSpeedMax)
      QELVO_FIELD(UVRotYSpeedMax) QELVO_FIELD(UVRotStartOffset) QELVO_FIELD(UVScaleAffectorEnable)
      QELVO_FIELD(UVScaleXSpeed) QELVO_FIELD(UVScaleYSpeed) QELVO_FIELD(GravityAffectorEnable)
      QELVO_FIELD(GravityAftType) QELVO_FIELD(GravityMagType) QELVO_FIELD(GravityMag) QELVO_FIELD(GravityCurve)
      QELVO_FIELD(GravityCurveX) QELVO_FIELD(GravityDirection) QELVO_FIELD(GravityObject)
      QELVO_FIELD(IsGravityAccelerate) QELVO_FIELD(GravityInheritRotation) QELVO_FIELD(AirAffectorEnable)
      QELVO_FIELD(AirObject) QELVO_FIELD(AirMagType) QELVO_FIELD(AirMagnitude) QELVO_FIELD(AirMagCurve)
      QELVO_FIELD(AirMagCurveX) QELVO_FIELD(AirDirection) QELVO_FIELD(AirAttenuation) QELVO_FIELD(AirUseMaxDistance)
      QELVO_FIELD(AirMaxDistance) QELVO_FIELD(AirEnableSpread) QELVO_FIELD(AirSpread) QELVO_FIELD(AirInheritVelocity)
      QELVO_FIELD(AirInheritRotation) QELVO_FIELD(BombAffectorEnable) QELVO_FIELD(BombObject) QELVO_FIELD(BombType)
      QELVO_FIELD(BombDecayType) QELVO_FIELD(BombMagnitude) QELVO_FIELD(BombAxis) QELVO_FIELD(BombDecay)
      QELVO_FIELD(TurbulenceAffectorEnable) QELVO_FIELD(TurbulenceObject) QELVO_FIELD(TurbulenceMagType)
      QELVO_FIELD(TurbulenceMagnitude) QELVO_FIELD(TurbulenceMagCurveX) QELVO_FIELD(TurbulenceMagCurve)
      QELVO_FIELD(TurbulenceAttenuation) QELVO_FIELD(TurbulenceUseMaxDistance) QELVO_FIELD(TurbulenceMaxDistance)
      QELVO_FIELD(TurbulenceForce) QELVO_FIELD(DragAffectorEnable) QELVO_FIELD(DragObj) QELVO_FIELD(DragUseDir)
      QELVO_FIELD(DragDir) QELVO_FIELD(DragMag) QELVO_FIELD(DragUseMaxDist) QELVO_FIELD(DragMaxDist)
      QELVO_FIELD(DragAtten) QELVO_FIELD(SineAffectorEnable) QELVO_FIELD(SineMagType) QELVO_FIELD(SineMagnitude)
      QELVO_FIELD(SineTime) QELVO_FIELD(SineMagCurveX) QELVO_FIELD(SineForce) QELVO_FIELD(SineIsAccelarate)
      // Texture, shader values, layer time scale.
      QELVO_FIELD(UVAffectorEnable) QELVO_FIELD(UVType) QELVO_FIELD(OriTopLeftUV) QELVO_FIELD(OriUVDimensions)
      QELVO_FIELD(UVTopLeft) QELVO_FIELD(UVDimension) QELVO_FIELD(Cols) QELVO_FIELD(Rows) QELVO_FIELD(LoopCircles)
      QELVO_FIELD(UVTime) QELVO_FIELD(RandomStartFrame) QELVO_FIELD(UseShaderCurve1) QELVO_FIELD(UseShaderCurve2)
      QELVO_FIELD(ShaderCurveX1) QELVO_FIELD(ShaderCurveX2) QELVO_FIELD(UseFlowControl) QELVO_FIELD(FlowSpeed)
      QELVO_FIELD(FlowStretchLength) QELVO_FIELD(TimeScaleEnabled) QELVO_FIELD(TimeScaleCurve);
}

#undef QELVO_FIELD

float EffectLayer::ComponentScale() const { return Owner != nullptr ? Owner->Scale : 1.0f; }

// Takes the refresh interval and camera from the owner once, so that the nodes of a tick work with
// the same values. Without an owner the interval falls back to a thirtieth of a second and the
// camera to null. Init calls it too, which gives both a value before the first Tick.
void EffectLayer::CatchFrame() {
  frameInterval_ = Owner != nullptr ? Owner->RefreshInterval() : 1.0f / 30.0f;
  frameCamera_ = MyCamera();
}

engine::Random& EffectLayer::Rand() const { return GetEngine().GetRandom(); }

// Caches the facing under the camera's exact rotation and rebuilds it when that differs.
// LookRotation gets the camera's up as its first axis and its reversed z as its second, so an
// unrotated camera passes (0,1,0) and (0,0,-1). The two stored axes are the images of local x and
// z and are refreshed together with the rotation. The returned reference points at the cache, so a
// later call with another camera changes what it shows.
const glm::quat& EffectLayer::BillboardFacing(const engine::Camera& camera) {
  const glm::quat eye = camera.GetTransform().Rotation();
  if (eye != billboardCamera_) {
    billboardCamera_ = eye;
    billboardFacing_ = engine::Transform::LookRotation(eye * glm::vec3(0, 1, 0), -(eye * glm::vec3(0, 0, 1)));
    billboardAxes_ = {billboardFacing_ * glm::vec3(1, 0, 0), billboardFacing_ * glm::vec3(0, 0, 1)};
  }
  return billboardFacing_;
}

const EffectLayer::FacingAxes& EffectLayer::StepFacingAxes(const engine::Camera& camera) {
  // During a step the rotation compare is skipped for the frame's own camera, because Tick has
  // already brought the axes up to date for it. Outside a step, or for another camera, they go
  // through BillboardFacing first.
  if (!stepping_ || &camera != frameCamera_) BillboardFacing(camera);
  return billboardAxes_;
}

engine::Camera* EffectLayer::MyCamera() const { return Owner != nullptr ? Owner->MyCamera() : nullptr; }

// Remembers texts already written and drops repeats, so a fault met by every node or on every tick
// gives one line. The match is on the text alone, not the type, and StartPlay empties the list.
void EffectLayer::LogOnce(engine::LogType type, std::string_view text) {
  if (std::find(loggedFaults_.begin(), loggedFaults_.end(), text) != loggedFaults_.end()) return;
  loggedFaults_.emplace_back(text);
  engine::Log::Write(type, text);
}

// Builds or rebuilds the whole layer. A null owner is logged and leaves everything as it was.
// ClientTransform has to be filled in before the nodes are made, since each is handed the pointer,
// and it is also read for LastClientPos at the end.
void EffectLayer::Init(QelvoComponent* owner) {
  if (owner == nullptr) {
    engine::Log::Error("you must set EffectLayer to be QelvoComponent's child.");
    return;
  }
  Owner = owner;
  if (!ClientTransform) {
    engine::Log::Warning("effect layer: " + GetSceneObject().Name() +
                         " haven't assign a client transform, automaticly set to itself.");
    ClientTransform = engine::Handle<engine::Transform>(&GetTransform());
  }
  if (static_cast<int>(RenderType) > 3 || static_cast<int>(RenderType) < 0) {
    engine::Log::Error("unspported RenderType.");
  }
  // Frames are built ahead of the start UVs, which come from the first frame. AddNodes later
  // passes UVTopLeft and UVDimension to each node it starts. With the UV affector off, nodes begin
  // with the authored rectangle instead.
  if (UVAffectorEnable && UVType == 1) frames_.BuildFromCells(OriTopLeftUV, OriUVDimensions, Cols, Rows);
  if (!UVAffectorEnable) {
    UVTopLeft = OriTopLeftUV;
    UVDimension = OriUVDimensions;
  } else if (frames_.FrameCount() > 0) {
    UVTopLeft = frames_.Frame(0);
    UVDimension = frames_.CellSize();
  }
  // A negative MaxENodes counts as zero and gives a layer with empty lists, on which AddNodes
  // finds nothing to start.
  const int count = std::max(0, MaxENodes);
  // Worked out once for the layer and handed through each node to AddSprite, so every condition
  // has to hold for all its nodes. Fields are tested even when their switch is off: with
  // IsRandomSpeed false and OriSpeed 0, a SpeedMax of 2 still makes the sprites not simple.
  const bool simple = SpriteType == STYPE::XY && glm::dot(OriVelocityAxis, OriVelocityAxis) == 0.0f &&
                      OriSpeed < 1e-4f && SpeedMax < 1e-4f && OriRotationMin == OriRotationMax &&
                      std::abs(OriScaleXMin - OriScaleXMax) < 1e-4f && std::abs(OriScaleYMin - OriScaleYMax) < 1e-4f &&
                      !RotAffectorEnable && !ScaleAffectorEnable && !GravityAffectorEnable && !AirAffectorEnable &&
                      !TurbulenceAffectorEnable && !BombAffectorEnable && !UVRotAffectorEnable &&
                      !UVScaleAffectorEnable;
  // The holders are emptied before the blocks are released, because the objects they own were made
  // in those blocks and their destructors must run while that memory is still there.
  nodes_.clear();
  affectors_.clear();
  block_.Release();
  coldBlock_.Release();
  nodes_.reserve(static_cast<size_t>(count));
  // Most builds then fit the first chunk: a node, a sprite and a few small affectors each.
  block_.Reserve(static_cast<size_t>(count) * (sizeof(EffectNode) + sizeof(QelvoSprite) + 128));
  coldBlock_.Reserve(static_cast<size_t>(count) * sizeof(EffectNode::ColdFields));
  // Makes room in one request before the sprites are added one by one. For 50 nodes it asks for
  // 50, 200 and 300.
  if (Vertexpool != nullptr && RenderType == ERenderType::Sprite) Vertexpool->Reserve(count, count * 4, count * 6);
  AvailableENodes.assign(static_cast<size_t>(count), nullptr);
  ActiveENodes.assign(static_cast<size_t>(count), nullptr);
  // The nodes, then their affectors, then their render objects, each kind made in one run: the
  // objects of a kind then lie side by side in slot order instead of interleaved with the others,
  // and a step over many nodes keeps far fewer cache lines in play. Only a random ribbon draws
  // while being made; its layer keeps the node-by-node order, so that a seeded run hands every
  // node the same numbers either way.
  for (int i = 0; i < count; ++i) {
    auto node = MakeObject<EffectNode>(&block_, i, ClientTransform.Get(), SyncClient, this, &coldBlock_);
    node->Cold().SimpleSprite = RenderType == ERenderType::Sprite && simple;
    // The slot lists only borrow the pointer, while nodes_ owns the node. They must not be used
    // after nodes_ is cleared, which is why a rebuild assigns them afresh.
    AvailableENodes[static_cast<size_t>(i)] = node.get();
    nodes_.push_back(std::move(node));
  }
  const bool byKind = !(RenderType == ERenderType::Ribbon && UseRandomRibbon);
  // The runs are handed out once the list has stopped growing, so that they stay where they point.
  std::vector<uint32_t> affectorCounts;
  affectorCounts.reserve(nodes_.size());
  for (const auto& node : nodes_) {
    // Only the count is kept here, since a later push into affectors_ can move its storage and
    // leave an earlier range pointing at freed memory.
    affectorCounts.push_back(static_cast<uint32_t>(InitAffectors(node.get(), affectors_, &block_)));
    if (!byKind) node->SetRenderType(RenderType, &block_);
  }
  // Cuts the shared list into one run per node by adding up the counts. If each node has 2
  // affectors, node 0 gets entries 0 and 1, and node 1 starts at entry 2. This relies on nodes_
  // being walked in the same order as when the list was filled.
  const ObjectPtr<Affector>* run = affectors_.data();
  for (size_t i = 0; i < nodes_.size(); ++i) {
    nodes_[i]->SetAffectorList(AffectorRange(run, affectorCounts[i]));
    run += affectorCounts[i];
  }
  if (byKind) {
    for (const auto& node : nodes_) node->SetRenderType(RenderType, &block_);
  }
  AvailableNodeCount = count;
  // The emitter's constructor reads the loop count, distance and client position from the layer,
  // so it comes after those are settled.
  emitter = std::make_unique<Emitter>(this);
  mStopped = false;
  mElapsedTime = 0.0f;
  LastClientPos = ClientTransform->Position();
  CatchFrame();
}

// Appends the affectors switched on for one node and returns how many, which Init needs to find
// that node's run. The order of the tests becomes the order of the affectors within the run, so
// moving a line changes the sequence in which a walk over the run meets them.
size_t EffectLayer::InitAffectors(EffectNode* node, std::vector<ObjectPtr<Affector>>& into, ObjectBlock* block) {
  size_t count = 0;
  const auto add = [&](ObjectPtr<Affector> affector) {
    into.push_back(std::move(affector));
    ++count;
  };
  // One frame needs no animation, as Init has already set the start UVs to it.
  if (UVAffectorEnable && frames_.FrameCount() > 1) add(MakeObject<UVAffector>(block, node, frames_));
  if (RotAffectorEnable && RotateType != RSTYPE::NONE) add(MakeObject<RotateAffector>(block, node));
  if (ScaleAffectorEnable && ScaleType != RSTYPE::NONE) add(MakeObject<ScaleAffector>(block, node));
  if (ColorAffectorEnable) add(MakeObject<ColorAffector>(block, node));
  if (JetAffectorEnable) add(MakeObject<JetAffector>(block, node));
  if (VortexAffectorEnable) add(MakeObject<VortexAffector>(block, node));
  if (UVRotAffectorEnable) add(MakeObject<UVRotAffector>(block, node));
  if (UVScaleAffectorEnable) add(MakeObject<UVScaleAffector>(block, node));
  if (GravityAffectorEnable) {
    // The first node to get here fills in the missing object, so later nodes find it set and the
    // warning appears once per build.
    if (!GravityObject) {
      engine::Log::Warning("Gravity Object is missing, automatically set to effect layer self:" +
                           GetSceneObject().Name());
      GravityObject = engine::Handle<engine::Transform>(&GetTransform());
    }
    add(MakeObject<GravityAffector>(block, node));
  }
  if (AirAffectorEnable) add(MakeObject<AirFieldAffector>(block, node));
  if (BombAffectorEnable) add(MakeObject<BombAffector>(block, node));
  if (TurbulenceAffectorEnable) add(MakeObject<TurbulenceFieldAffector>(block, node));
  if (DragAffectorEnable) add(MakeObject<DragAffector>(block, node));
  if (SineAffectorEnable) add(MakeObject<SineAffector>(block, node));
  return count;
}

// Draws a random number only when the start colour is random, so switching that on shifts every
// later draw of a seeded run.
glm::vec4 EffectLayer::StartColor() {
  return IsRandomStartColor ? RandomColorGradient.Evaluate(Rand().Value()) : Color1;
}

// Emits first and steps afterwards, so nodes started now are already active when the step runs.
void EffectLayer::Tick(float dt) {
  if (!emitter) return;
  CatchFrame();
  mElapsedTime += dt;
  // The curve is read at the unscaled elapsed time, so slowing the layer down does not slow its
  // progress along the curve. The scaled step then drives both emission and nodes: a dt of 0.02
  // with a curve value of 0.5 becomes 0.01.
  if (TimeScaleEnabled) dt *= TimeScaleCurve.Evaluate(mElapsedTime);
  AddNodes(emitter->GetNodes(dt));
  // Has to come before stepping_ is set, because StepFacingAxes then trusts the cached axes for
  // this camera.
  if (frameCamera_ != nullptr) BillboardFacing(*frameCamera_);
  stepping_ = true;
  if (RenderType == ERenderType::Sprite) {
    QelvoSprite::StepLayer(*this, dt);
  } else {
    // A node whose life ends clears its own slot from inside Update. The list keeps its length, so
    // walking it by index stays valid while that happens.
    for (size_t i = 0; i < ActiveENodes.size(); ++i) {
      if (EffectNode* node = ActiveENodes[i]) node->Update(dt);
    }
  }
  stepping_ = false;
}

// Starts up to n nodes, taking the lowest free slots first: with slots 0 and 2 free and n at 2,
// those two are used. Fewer start when free slots run out. The draws below share one generator, so
// changing their order changes what a seeded run produces.
void EffectLayer::AddNodes(int n) {
  if (n <= 0) return;
  engine::Random& random = Rand();
  int added = 0;
  for (size_t i = 0; i < AvailableENodes.size() && added < n; ++i) {
    EffectNode* node = AvailableENodes[i];
    if (node == nullptr) continue;
    AddActiveNode(node);
    ++added;
    // The position must be set before GetEmitRotation is called, as several direction types are
    // derived from where the node sits.
    emitter->SetEmitPosition(*node);
    // A life of -1 marks a node that does not expire, since EffectNode::Update tests the age only
    // when LifeTime is above zero.
    const float life = IsNodeLifeLoop ? -1.0f : random.Range(NodeLifeMin, NodeLifeMax);
    const glm::vec3 direction = emitter->GetEmitRotation(*node);
    const float length = glm::length(direction);
    // A direction of near zero length becomes the zero vector instead of being divided by its
    // length, and the node starts with no velocity.
    const glm::vec3 unit = length > 1e-12f ? direction / length : glm::vec3(0.0f);
    const float speed = IsRandomSpeed ? random.Range(SpeedMin, SpeedMax) : OriSpeed;
    const glm::vec4 color = StartColor();
    const float scaleX = random.Range(OriScaleXMin, OriScaleXMax);
    // Drawn even when UniformRandomScale replaces it, so that switch does not alter the numbers
    // the following draws receive.
    float scaleY = random.Range(OriScaleYMin, OriScaleYMax);
    if (UniformRandomScale) scaleY = scaleX;
    const int rotation = random.Range(OriRotationMin, OriRotationMax);
    node->Init(unit, speed, life, rotation, scaleX, scaleY, color, UVTopLeft, UVDimension);
  }
}

void EffectLayer::AddActiveNode(EffectNode* node) {
  if (AvailableNodeCount <= 0) {
    LogOnce(engine::LogType::Error, "out index!");
    return;
  }
  const auto slot = static_cast<size_t>(node->Cold().Index);
  AvailableENodes[slot] = nullptr;
  ActiveENodes[slot] = node;
  --AvailableNodeCount;
  // TotalIndex numbers nodes in the order they were started and begins again at 0 after Reset,
  // whereas emittedThisPlay_ runs on until StartPlay.
  node->Cold().TotalIndex = static_cast<uint64_t>(TotalAddedCount++);
  ++emittedThisPlay_;
}

// Does nothing if the slot is already inactive, so removing a node twice cannot count it as
// available twice.
void EffectLayer::RemoveActiveNode(EffectNode* node) {
  const auto slot = static_cast<size_t>(node->Cold().Index);
  if (ActiveENodes[slot] == nullptr) return;
  ActiveENodes[slot] = nullptr;
  AvailableENodes[slot] = node;
  ++AvailableNodeCount;
}

// Tells whether the layer is finished. That takes every slot to be free again as well as an
// emitter with nothing more to give, so nodes still alive keep the answer false. A layer without
// an emitter counts as finished.
bool EffectLayer::EmitOver(float) const {
  if (!emitter) return true;
  if (AvailableNodeCount < static_cast<int>(ActiveENodes.size())) return false;
  switch (EmitWay) {
    case EEmitWay::ByRate:
      // ByRate counts the loops down to zero. A negative loop count is not counted down, so
      // without a burst such a layer does not finish by itself.
      return std::abs(emitter->EmitLoop) < 1e-5f;
    case EEmitWay::ByCurve:
      return emitter->CurveEmitDone;
    case EEmitWay::ByDistance:
      return mStopped;
  }
  return false;
}

void EffectLayer::Reset() {
  if (!emitter) return;
  for (size_t i = 0; i < ActiveENodes.size(); ++i) {
    if (EffectNode* node = ActiveENodes[i]) {
      // A node's own Reset leaves it in the active list, so its slot has to be given back
      // separately.
      node->Reset();
      RemoveActiveNode(node);
    }
  }
  emitter->Reset();
  mStopped = false;
  TotalAddedCount = 0;
  mElapsedTime = 0.0f;
  if (ClientTransform) LastClientPos = ClientTransform->Position();
}

// Begins a new play for the log and the emission count only. Nodes, emitter and clock are
// restarted by Reset.
void EffectLayer::StartPlay() {
  loggedFaults_.clear();
  emittedThisPlay_ = 0;
}

}  // namespace client::Qelvo
