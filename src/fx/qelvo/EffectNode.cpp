/*
 * Holds the state of one effect node and carries it through repeated lives. The layer first
 * attaches its affectors and render object; for each life the emitter sets the position, Init
 * fills in the start values, and Update moves the node, refreshes what is drawn and returns the
 * slot once the life is over. Positions are relative to the client when SyncClient is set and
 * otherwise already include the client's position divided by the component scale.
 */
#include "fx/qelvo/EffectNode.h"

#include "engine/Random.h"
#include "engine/Transform.h"
#include "AffectorSteps.h"
#include "fx/qelvo/EffectLayer.h"
#include "fx/qelvo/VertexPool.h"

namespace client::Qelvo {

EffectNode::EffectNode(int index, engine::Transform* client, bool syncClient, EffectLayer* owner,
                       ObjectBlock* coldBlock)
    : Owner(owner), SyncClient(syncClient), cold_(MakeObject<ColdFields>(coldBlock, index, client)) {}

EffectNode::~EffectNode() = default;

glm::quat EffectNode::ClientRotation() const {
  const engine::Transform* client = cold_->ClientTrans.Get();
  return client != nullptr ? client->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::vec3 EffectNode::ClientPosition() const {
  const engine::Transform* client = cold_->ClientTrans.Get();
  return client != nullptr ? client->Position() : glm::vec3(0.0f);
}

// Brings the client position into the component's unscaled space: a client at (10,0,0) under scale
// 2 gives (5,0,0). A scale of zero returns the position undivided.
glm::vec3 EffectNode::GetRealClientPos() const {
  const float scale = Owner->ComponentScale();
  const glm::vec3 client = ClientPosition();
  return scale != 0.0f ? client / scale : client;
}

// Without SyncClient, Position contains the divided client position, which is swapped here for the
// full one. With the client at x = 10, scale 2 and Position at x = 6, the result is 6 - 5 + 10 =
// 11.
glm::vec3 EffectNode::GetOriginalPos() const {
  if (SyncClient) return Position + ClientPosition();
  return Position - GetRealClientPos() + ClientPosition();
}

// A ribbon keeps its own head, so it has to be moved along with the node. The head takes a
// position that includes the client, which is added here when Position is relative to it.
void EffectNode::SetLocalPosition(const glm::vec3& position) {
  Position = position;
  if (cold_->Type == ERenderType::Ribbon) {
    if (auto* trail = dynamic_cast<RibbonTrail*>(RenderObj.get())) {
      trail->SetHeadPosition(SyncClient ? position + GetRealClientPos() : position);
    }
  }
}

void EffectNode::SetRenderType(ERenderType type, ObjectBlock* block) {
  cold_->Type = type;
  EffectLayer& layer = *Owner;
  VertexPool* pool = layer.GetVertexPool();
  // Without a pool the node has no render object, which is why later uses test RenderObj first.
  if (pool == nullptr) return;
  engine::Random& random = layer.Rand();
  switch (type) {
    case ERenderType::Sprite:
      RenderObj = pool->AddSprite(layer.SpriteWidth, layer.SpriteHeight, layer.SpriteType, layer.OriPoint,
                                  cold_->SimpleSprite, block);
      break;
    case ERenderType::Ribbon: {
      float width = layer.RibbonWidth;
      float length = layer.RibbonLen;
      if (layer.UseRandomRibbon) {
        width = random.Range(layer.RibbonWidthMin, layer.RibbonWidthMax);
        length = random.Range(layer.RibbonLenMin, layer.RibbonLenMax);
      }
      RenderObj = pool->AddRibbonTrail(layer.FaceToObject, layer.FaceObject.Get(), width, layer.MaxRibbonElements,
                                       length, ClientPosition() + layer.EmitPoint, block);
      break;
    }
    case ERenderType::Cone:
      RenderObj = pool->AddCone(layer.ConeSize, layer.ConeSegment, layer.ConeAngle, layer.OriVelocityAxis,
                                layer.UseConeAngleChange, layer.ConeDeltaAngle, block);
      break;
    case ERenderType::CustomMesh:
      // This writes to the shared layer, not just this node. A zero axis becomes up for the nodes
      // that follow too, and Planar emission then sends them along it.
      if (glm::dot(layer.OriVelocityAxis, layer.OriVelocityAxis) == 0.0f) layer.OriVelocityAxis = {0.0f, 1.0f, 0.0f};
      if (!layer.CMesh) layer.LogOnce(engine::LogType::Error, "custom mesh layer has no mesh to display!");
      RenderObj = pool->AddCustomMesh(layer.CMesh, layer.OriVelocityAxis, block);
      break;
  }
  // Kept as the concrete type so that Update can step a sprite directly. It borrows the object
  // that RenderObj owns.
  sprite_ = type == ERenderType::Sprite ? static_cast<QelvoSprite*>(RenderObj.get()) : nullptr;
  if (RenderObj) RenderObj->Node = this;
}

// Starts a new life but leaves Position alone, so the emitter must have placed the node already.
// The render object is initialised last because it is handed the node with these values filled in.
void EffectNode::Init(const glm::vec3& direction, float speed, float life, int rotation, float scaleX, float scaleY,
                      const glm::vec4& color, const glm::vec2& lowerLeftUV, const glm::vec2& uvSize) {
  cold_->OriDirection = direction;
  LifeTime = life;
  OriRotateAngle = rotation;
  OriScaleX = scaleX;
  OriScaleY = scaleY;
  cold_->StartColor = color;
  Color = color;
  LowerLeftUV = lowerLeftUV;
  UVDimensions = uvSize;
  ElapsedTime = 0.0f;
  const glm::vec3 moving = Owner->AlwaysSyncRotation ? ClientRotation() * direction : direction;
  Velocity = moving * speed;
  if (RenderObj) RenderObj->Initialize(this);
}

void EffectNode::Update(float dt) {
  detail::MoveNode(*this, dt);
  if (RenderObj) {
    if (sprite_ != nullptr && sprite_ == RenderObj.get()) sprite_->Update(dt);
    else RenderObj->Update(dt);
    const EffectLayer& layer = *Owner;
    // Shader curves win over flow control when both are on. A curve that is off contributes a
    // fixed value, 1 for the first and 0 for the second.
    if (layer.UseShaderCurve1 || layer.UseShaderCurve2) {
      RenderObj->ApplyShaderParam(layer.UseShaderCurve1 ? layer.ShaderCurveX1.Evaluate(ElapsedTime, this) : 1.0f,
                                  layer.UseShaderCurve2 ? layer.ShaderCurveX2.Evaluate(ElapsedTime, this) : 0.0f);
    } else if (layer.UseFlowControl) {
      RenderObj->ApplyShaderParam(layer.FlowSpeed * ElapsedTime, layer.FlowStretchLength);
    }
  }
  LastWorldPos = CurWorldPos;
  // A node whose age equals LifeTime exactly lives on for another step.
  if (LifeTime > 0.0f && ElapsedTime > LifeTime) {
    Reset();
    Remove();
  }
}

void EffectNode::Reset() {
  Position = ClientPosition();
  Velocity = glm::vec3(0.0f);
  ElapsedTime = 0.0f;
  LastWorldPos = CurWorldPos = Owner->GetTransform().Position();
  // This takes a number from the layer's generator whenever a node is reset, so it is part of the
  // sequence a seeded run depends on.
  if (Owner->IsRandomStartColor) cold_->StartColor = Owner->RandomColorGradient.Evaluate(Owner->Rand().Value());
  for (const auto& affector : AffectorList) affector->Reset();
  Scale = glm::vec2(1.0f);
  if (RenderObj) RenderObj->Reset();
}

void EffectNode::Remove() { Owner->RemoveActiveNode(this); }

}  // namespace client::Qelvo
