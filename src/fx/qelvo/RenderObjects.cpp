#include "fx/qelvo/RenderObjects.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Transform.h"
#include "engine/bundles/Mesh.h"
#include "engine/physics/Camera.h"
#include "fx/qelvo/EffectLayer.h"
#include "fx/qelvo/EffectNode.h"
#include "fx/qelvo/VertexPool.h"
#include "AffectorSteps.h"

namespace client::Qelvo {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec4 kClear{0.0f};

glm::vec3 Normalized(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 1e-12f ? v / length : glm::vec3(0.0f);
}

glm::vec3 MulPoint(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

// The anchor's offset of the quad (width along x, height along z) that puts the named point on the node.
glm::vec3 AnchorOffset(ORIPOINT anchor, float w, float h) {
  switch (anchor) {
    case ORIPOINT::LEFT_UP: return {w / 2, 0, -h / 2};
    case ORIPOINT::LEFT_BOTTOM: return {w / 2, 0, h / 2};
    case ORIPOINT::RIGHT_BOTTOM: return {-w / 2, 0, h / 2};
    case ORIPOINT::RIGHT_UP: return {-w / 2, 0, -h / 2};
    case ORIPOINT::BOTTOM_CENTER: return {0, 0, h / 2};
    case ORIPOINT::TOP_CENTER: return {0, 0, -h / 2};
    case ORIPOINT::LEFT_CENTER: return {w / 2, 0, 0};
    case ORIPOINT::RIGHT_CENTER: return {-w / 2, 0, 0};
    case ORIPOINT::CENTER:
    default: return {0, 0, 0};
  }
}

}  // namespace

// Render objects share their refresh rule: gather steps, rebuild once per interval.

float RenderObject::Fps() const { return Node != nullptr ? Node->Owner->RefreshInterval() : 1.0f / 30.0f; }

bool RenderObject::RefreshDue(float dt, bool inclusive) { return RefreshDueEvery(dt, Fps(), inclusive); }

engine::Camera* RenderObject::NodeCamera() const {
  engine::Camera* camera = Node != nullptr ? Node->Owner->FrameCamera() : nullptr;
  if (camera == nullptr && Node != nullptr) Node->Owner->LogOnce(engine::LogType::Error, "something wrong with camera init!");
  return camera;
}

void RenderObject::TakeFlippedUV(const EffectNode& node, glm::vec2& lowerLeft, glm::vec2& size) {
  // The node's rectangle counts v from the top; the mesh's from the bottom.
  lowerLeft = glm::vec2(node.LowerLeftUV.x, 1.0f - node.LowerLeftUV.y);
  size = glm::vec2(node.UVDimensions.x, -node.UVDimensions.y);
}

bool RenderObject::TakeColor(const glm::vec4& from, glm::vec4& into) {
  if (into == from) return false;
  into = from;
  return true;
}

void RenderObject::ApplyShaderParam(float x, float y) {
  if (Vertexsegment == nullptr) return;
  VertexPool& pool = *Vertexsegment->Pool;
  for (int i = 0; i < Vertexsegment->VertCount; ++i) {
    pool.UVs2[static_cast<size_t>(Vertexsegment->VertStart + i)] = glm::vec2(x, y);
  }
  pool.UV2Changed = true;
}

// Sprites.

QelvoSprite::QelvoSprite(VertexSegment* segment, float width, float height, STYPE type, ORIPOINT anchor, bool simple)
    : Simple(simple), Type(type), OriPoint(anchor) {
  Vertexsegment = segment;
  pool_ = segment->Pool;
  vertStart_ = static_cast<uint32_t>(segment->VertStart);
  const glm::vec3 offset = AnchorOffset(anchor, width, height);
  left_ = -width / 2 + offset.x;
  right_ = width / 2 + offset.x;
  top_ = height / 2 + offset.z;
  bottom_ = -height / 2 + offset.z;
  VertexPool& pool = *segment->Pool;
  const auto vs = static_cast<size_t>(segment->VertStart);
  for (size_t i = 0; i < 4; ++i) {
    pool.Vertices[vs + i] = glm::vec3(0.0f);
    pool.Colors[vs + i] = glm::vec4(1.0f);
    pool.UVs[vs + i] = glm::vec2(0.0f);
  }
  const auto is = static_cast<size_t>(segment->IndexStart);
  const int f = segment->VertStart;
  const int indices[6] = {f + 0, f + 3, f + 1, f + 3, f + 2, f + 1};
  for (size_t i = 0; i < 6; ++i) pool.Indices[is + i] = indices[i];
  pool.IndiceChanged = pool.VertChanged = pool.ColorChanged = pool.UVChanged = true;
}

glm::vec3 QelvoSprite::Corner(size_t i) const {
  switch (i) {
    case 0: return {left_, 0.0f, top_};
    case 1: return {left_, 0.0f, bottom_};
    case 2: return {right_, 0.0f, bottom_};
    default: return {right_, 0.0f, top_};
  }
}

void QelvoSprite::TakeUVFromNode() {
  TakeFlippedUV(*Node, LowerLeftUV, UVDimensions);
  UVChanged = true;
}

void QelvoSprite::Initialize(EffectNode* node) {
  Node = node;
  TakeUVFromNode();
  Color = node->Color;
  ColorChanged = true;
  const EffectLayer& layer = *node->Owner;
  glm::vec3 facing;
  if (Type == STYPE::XY) facing = layer.SpriteXYDir;
  else if (layer.DirType == DIRECTION_TYPE::Sphere) facing = node->Cold().OriDirection;
  else facing = node->ClientRotation() * node->Cold().OriDirection;
  SetRotationTo(facing);
  if (Simple) {
    node->Update(0.0f);
    ScaleVector = glm::vec3(node->Scale.x * node->OriScaleX, 1.0f, node->Scale.y * node->OriScaleY);
    Rotation = glm::angleAxis(glm::radians(static_cast<float>(node->OriRotateAngle)), RotateAxis);
    MyTransform.position = node->CurWorldPos;
    Transform();
    UpdateUV();
    UpdateColor();
  }
}

void QelvoSprite::SetRotationTo(const glm::vec3& direction) {
  if (glm::dot(direction, direction) == 0.0f) return;
  glm::vec3 h(direction.x, 0.0f, direction.z);
  if (glm::dot(h, h) == 0.0f) h = kUp;
  glm::vec3 a;
  switch (OriPoint) {
    case ORIPOINT::CENTER:
    case ORIPOINT::BOTTOM_CENTER: a = {0, 0, 1}; break;
    case ORIPOINT::TOP_CENTER: a = {0, 0, -1}; break;
    case ORIPOINT::LEFT_CENTER: a = {1, 0, 0}; break;
    case ORIPOINT::RIGHT_CENTER: a = {-1, 0, 0}; break;
    default: {
      // The corner farthest from the anchor, which is where the quad extends to.
      glm::vec3 far = Corner(0);
      for (size_t i = 1; i < 4; ++i) {
        const glm::vec3 c = Corner(i);
        if (glm::dot(c, c) > glm::dot(far, far)) far = c;
      }
      const glm::mat4 local = glm::mat4_cast(Rotation) * glm::scale(glm::mat4(1.0f), ScaleVector);
      a = Normalized(MulPoint(local, far));
      break;
    }
  }
  MyTransform.rotation = FromToRotation(h, direction) * FromToRotation(a, h);
}

void QelvoSprite::Reset() {
  if (Node == nullptr) return;
  Color = kClear;
  ColorChanged = true;
  Rotation = glm::angleAxis(glm::radians(static_cast<float>(Node->OriRotateAngle)), RotateAxis);
  MyTransform.position = Node->Position;
  Transform();
  UpdateColor();
  elapsed_ = 0.0f;
}

inline void QelvoSprite::FollowNode(const EffectNode& node, bool syncRotation, bool texture) {
  if (syncRotation) SetRotationTo(node.ClientRotation() * node.Cold().OriDirection);
  ScaleVector = glm::vec3(node.Scale.x * node.OriScaleX, 1.0f, node.Scale.y * node.OriScaleY);
  if (TakeColor(node.Color, Color)) ColorChanged = true;
  if (texture) TakeUVFromNode();
  Rotation = glm::angleAxis(glm::radians(node.RotateAngle + static_cast<float>(node.OriRotateAngle)), RotateAxis);
  MyTransform.position = node.CurWorldPos;
}

void QelvoSprite::Update(float dt) {
  const EffectNode& node = *Node;
  const EffectLayer& layer = *node.Owner;
  FollowNode(node, layer.AlwaysSyncRotation && layer.DirType != DIRECTION_TYPE::Sphere, layer.HasTextureAffector());
  if (!RefreshDue(dt, false)) return;
  CountRefresh();
  if (!Simple) Transform();
  if (UVChanged) UpdateUV();
  if (ColorChanged) UpdateColor();
}

// Written once for the sprite's own refresh and for the layer's step over its sprites.
inline void QelvoSprite::PlaceInPlane(const glm::vec3& facingX, const glm::vec3& facingZ) {
  const glm::vec3& p = MyTransform.position;
  const float c = 1.0f - 2.0f * Rotation.y * Rotation.y, s = 2.0f * Rotation.w * Rotation.y;
  const glm::vec3 column0 = facingX * c - facingZ * s;
  const glm::vec3 column2 = facingX * s + facingZ * c;
  const glm::vec3 left = column0 * (left_ * ScaleVector.x), right = column0 * (right_ * ScaleVector.x);
  const glm::vec3 top = column2 * (top_ * ScaleVector.z), bottom = column2 * (bottom_ * ScaleVector.z);
  VertexPool& pool = *pool_;
  pool.VertChanged = true;
  glm::vec3* out = pool.Vertices.data() + vertStart_;
  out[0] = p + (left + top);
  out[1] = p + (left + bottom);
  out[2] = p + (right + bottom);
  out[3] = p + (right + top);
}

void QelvoSprite::Transform() {
  engine::Camera* camera = nullptr;
  if (Type == STYPE::BILLBOARD || Type == STYPE::BILLBOARD_Y || Type == STYPE::BILLBOARD_SELF) camera = NodeCamera();
  // The sprite turns about its own normal (local y), so its turn leaves the quad in the facing's
  // x-z plane: the corners need only the facing's x and z axes, turned by the sprite's angle.
  if (camera != nullptr && Type == STYPE::BILLBOARD && Rotation.x == 0.0f && Rotation.z == 0.0f) {
    const EffectLayer::FacingAxes& axes = Node->Owner->StepFacingAxes(*camera);
    PlaceInPlane(axes.x, axes.z);
    return;
  }
  // The position is read where Update left it: copying the whole transform would read back
  // freshly written floats as one wide load, which the processor cannot forward.
  const glm::vec3& p = MyTransform.position;
  glm::vec3 column0, column2;
  {
    glm::quat facing = MyTransform.rotation;
    if (camera != nullptr) {
      if (Type == STYPE::BILLBOARD) {
        facing = Node->Owner->StepFacing(*camera);
      } else if (Type == STYPE::BILLBOARD_Y) {
        XTransform look = MyTransform;
        look.LookAt(camera->GetTransform().Position() - p, kUp);
        facing = look.rotation;
      }
    }
    if (Type == STYPE::XY && Node->Owner->AlwaysSyncRotation) facing = Node->ClientRotation() * facing;
    // World x local in one rotation; only the turn's x and z columns are needed.
    const glm::quat q = facing * Rotation;
    const float qxx = q.x * q.x, qyy = q.y * q.y, qzz = q.z * q.z;
    const float qxz = q.x * q.z, qxy = q.x * q.y, qyz = q.y * q.z;
    const float qwx = q.w * q.x, qwy = q.w * q.y, qwz = q.w * q.z;
    column0 = glm::vec3(1.0f - 2.0f * (qyy + qzz), 2.0f * (qxy + qwz), 2.0f * (qxz - qwy));
    column2 = glm::vec3(2.0f * (qxz + qwy), 2.0f * (qyz - qwx), 1.0f - 2.0f * (qxx + qyy));
  }
  // Each corner takes one of two x and one of two z values.
  const glm::vec3 left = column0 * (left_ * ScaleVector.x), right = column0 * (right_ * ScaleVector.x);
  const glm::vec3 top = column2 * (top_ * ScaleVector.z), bottom = column2 * (bottom_ * ScaleVector.z);
  VertexPool& pool = *pool_;
  pool.VertChanged = true;
  glm::vec3* out = pool.Vertices.data() + vertStart_;
  if (Type != STYPE::BILLBOARD_SELF || camera == nullptr) {
    out[0] = p + (left + top);
    out[1] = p + (left + bottom);
    out[2] = p + (right + bottom);
    out[3] = p + (right + top);
    return;
  }
  const glm::vec3 c[4] = {p + (left + top), p + (left + bottom), p + (right + bottom), p + (right + top)};
  const bool vertical = Node->Owner->SpriteUVStretch == UV_STRETCH::Vertical;
  const glm::vec3 m1 = vertical ? (c[0] + c[3]) * 0.5f : (c[0] + c[1]) * 0.5f;
  const glm::vec3 m2 = vertical ? (c[1] + c[2]) * 0.5f : (c[3] + c[2]) * 0.5f;
  const float length = vertical ? glm::length(c[3] - c[0]) : glm::length(c[1] - c[0]);
  const glm::vec3 axis = m1 - m2;
  const float s = Node->Owner->ComponentScale();
  const glm::vec3 eye = camera->GetTransform().Position();
  const glm::vec3 p1 = Normalized(glm::cross(axis, eye - m1 * s)) * length * 0.5f;
  const glm::vec3 p2 = Normalized(glm::cross(axis, eye - m2 * s)) * length * 0.5f;
  if (vertical) {
    out[0] = m1 - p1; out[1] = m2 - p2; out[2] = m2 + p2; out[3] = m1 + p1;
  } else {
    out[0] = m1 - p1; out[1] = m1 + p1; out[2] = m2 + p2; out[3] = m2 - p2;
  }
}

void QelvoSprite::UpdateUV() {
  VertexPool& pool = *Vertexsegment->Pool;
  const auto vs = static_cast<size_t>(Vertexsegment->VertStart);
  const glm::vec2 ll = LowerLeftUV;
  const glm::vec2 size = UVDimensions;
  if (size.y <= 0.0f) {
    pool.UVs[vs + 0] = ll;
    pool.UVs[vs + 1] = ll + glm::vec2(0.0f, size.y);
    pool.UVs[vs + 2] = ll + size;
    pool.UVs[vs + 3] = ll + glm::vec2(size.x, 0.0f);
  } else {
    pool.UVs[vs + 0] = ll + glm::vec2(0.0f, size.y);
    pool.UVs[vs + 1] = ll;
    pool.UVs[vs + 2] = ll + glm::vec2(size.x, 0.0f);
    pool.UVs[vs + 3] = ll + size;
  }
  pool.UVChanged = true;
  UVChanged = false;
}

void QelvoSprite::UpdateColor() {
  VertexPool& pool = *Vertexsegment->Pool;
  const auto vs = static_cast<size_t>(Vertexsegment->VertStart);
  for (size_t i = 0; i < 4; ++i) pool.Colors[vs + i] = Color;
  pool.ColorChanged = true;
  ColorChanged = false;
}

void QelvoSprite::StepLayer(EffectLayer& layer, float dt) {
  // What every node's update and its sprite's would each read from the layer, read once.
  const float interval = layer.RefreshInterval();
  const bool syncRotation = layer.AlwaysSyncRotation && layer.DirType != DIRECTION_TYPE::Sphere;
  const bool texture = layer.HasTextureAffector();
  const bool shaderCurves = layer.UseShaderCurve1 || layer.UseShaderCurve2;
  const bool flow = layer.UseFlowControl;
  engine::Camera* const camera = layer.FrameCamera();
  EffectLayer::FacingAxes axes;
  if (camera != nullptr) axes = layer.StepFacingAxes(*camera);
  std::vector<EffectNode*>& slots = layer.ActiveENodes;
  // The quads are rebuilt apart from the moves, a run of sprites at a time: a quad waits on its
  // turn's sine and cosine, and in a loop of their own the waits of many sprites overlap, while a
  // short run still finds its sprites in cache.
  constexpr size_t kRun = 64;
  QelvoSprite* rebuilds[kRun];
  size_t pending = 0;
  const auto rebuild = [&] {
    for (size_t k = 0; k < pending; ++k) {
      QelvoSprite& quad = *rebuilds[k];
      if (!quad.Simple) quad.PlaceInPlane(axes.x, axes.z);
      if (quad.UVChanged) quad.UpdateUV();
      if (quad.ColorChanged) quad.UpdateColor();
    }
    pending = 0;
  };
  for (size_t i = 0; i < slots.size(); ++i) {
    EffectNode* const live = slots[i];
    if (live == nullptr) continue;
    EffectNode& node = *live;
    QelvoSprite* const sprite = node.Sprite();
    if (sprite == nullptr || sprite != node.RenderObj.get() || sprite->Node != live) {
      node.Update(dt);
      continue;
    }
    // The node's update, its sprite's in the middle.
    detail::MoveNode(node, dt);
    QelvoSprite& quad = *sprite;
    quad.FollowNode(node, syncRotation, texture);
    const bool dies = node.LifeTime > 0.0f && node.ElapsedTime > node.LifeTime;
    if (quad.RefreshDueEvery(dt, interval, false)) {
      quad.CountRefresh();
      const bool inPlane =
          camera != nullptr && quad.Type == STYPE::BILLBOARD && quad.Rotation.x == 0.0f && quad.Rotation.z == 0.0f;
      if (!dies && (quad.Simple || inPlane)) {
        // Rebuilt with its run: the quad reads only what this node's step has left, and writes
        // only its own segment.
        rebuilds[pending++] = &quad;
        if (pending == kRun) rebuild();
      } else {
        // A dying node's reset overwrites the quad, and the other kinds may log: both in order.
        if (!quad.Simple) {
          if (inPlane) quad.PlaceInPlane(axes.x, axes.z);
          else quad.Transform();
        }
        if (quad.UVChanged) quad.UpdateUV();
        if (quad.ColorChanged) quad.UpdateColor();
      }
    }
    if (shaderCurves) {
      quad.ApplyShaderParam(layer.UseShaderCurve1 ? layer.ShaderCurveX1.Evaluate(node.ElapsedTime, &node) : 1.0f,
                            layer.UseShaderCurve2 ? layer.ShaderCurveX2.Evaluate(node.ElapsedTime, &node) : 0.0f);
    } else if (flow) {
      quad.ApplyShaderParam(layer.FlowSpeed * node.ElapsedTime, layer.FlowStretchLength);
    }
    node.LastWorldPos = node.CurWorldPos;
    if (dies) {
      node.Reset();
      node.Remove();
    }
  }
  rebuild();
}

// Ribbon trails.

RibbonTrail::RibbonTrail(VertexSegment* segment, bool useFaceObject, engine::Transform* faceObject, float width,
                         int maxElements, float length, const glm::vec3& startPos)
    : MaxElements(maxElements), UnitWidth(width), OriHeadPos(startPos), UseFaceObject(useFaceObject),
      FaceObject(faceObject), mOriLen(length) {
  Vertexsegment = segment;
  if (maxElements <= 2) {
    engine::Log::Error("ribbon trail's maxelement should > 2!");
    MaxElements = 0;
    return;
  }
  TrailLength = length;
  ElemLength = TrailLength / static_cast<float>(MaxElements - 2);
  SquaredElemLength = ElemLength * ElemLength;
  elements_.resize(static_cast<size_t>(MaxElements + 2));
  ElementArray.assign(static_cast<size_t>(MaxElements), -1);
  ElementPool.reserve(static_cast<size_t>(MaxElements));
  for (int i = MaxElements + 1; i >= 0; --i) ElementPool.push_back(i);
  HeadPosition = startPos;
  ResetChain(startPos);
}

void RibbonTrail::AddElement(int element) {
  if (Head == CHAIN_EMPTY) {
    Head = Tail = MaxElements - 1;
  } else {
    Head = Prev(Head);
    if (Head == Tail) Tail = Prev(Tail);
  }
  int& slot = ElementArray[static_cast<size_t>(Head)];
  if (slot >= 0) ElementPool.push_back(slot);
  slot = element;
  IndexDirty = true;
}

void RibbonTrail::ResetChain(const glm::vec3& position) {
  // Every element back to the pool, then the first chain of two at `position`.
  for (int& slot : ElementArray) {
    if (slot >= 0) ElementPool.push_back(slot);
    slot = -1;
  }
  Head = Tail = CHAIN_EMPTY;
  for (int i = 0; i < 2; ++i) {
    const int e = ElementPool.back();
    ElementPool.pop_back();
    elements_[static_cast<size_t>(e)] = Element{position, glm::vec3(0.0f), UnitWidth};
    AddElement(e);
  }
}

std::vector<glm::vec3> RibbonTrail::ChainPositions() const {
  std::vector<glm::vec3> out;
  if (Head == CHAIN_EMPTY) return out;
  for (int slot = Head;; slot = Next(slot)) {
    out.push_back(elements_[static_cast<size_t>(ElementArray[static_cast<size_t>(slot)])].Position);
    if (slot == Tail) break;
  }
  return out;
}

float RibbonTrail::Scale() const { return Node != nullptr ? Node->Owner->ComponentScale() : 1.0f; }

void RibbonTrail::Initialize(EffectNode* node) {
  Node = node;
  TakeFlippedUV(*node, LowerLeftUV, UVDimensions);
  Color = node->Color;
  if (MaxElements == 0) return;
  HeadPosition = node->GetRealClientPos() + node->Position;
  for (int& slot : ElementArray) {
    if (slot >= 0) elements_[static_cast<size_t>(slot)].Position = OriHeadPos;
  }
  mLastClientPos = node->ClientPosition();
}

void RibbonTrail::Reset() {
  if (Node == nullptr || MaxElements == 0) return;
  const EffectLayer& layer = *Node->Owner;
  HeadPosition = Node->GetRealClientPos() + layer.EmitPoint;
  ResetChain(OriHeadPos);
  StretchCount = 0;
  Color = kClear;
  UpdateVertices();
  UpdateIndices();
  mLastClientPos = Node->ClientPosition();
  elapsed_ = 0.0f;
}

void RibbonTrail::Update(float dt) {
  if (MaxElements == 0) return;
  EffectNode& node = *Node;
  const EffectLayer& layer = *node.Owner;
  HeadPosition = node.CurWorldPos;
  if (layer.HasTextureAffector()) TakeFlippedUV(node, LowerLeftUV, UVDimensions);
  if (layer.SyncTrailWithClient) {
    const glm::vec3 client = node.ClientPosition();
    const glm::vec3 moved = client - mLastClientPos;
    mLastClientPos = client;
    if (Head != CHAIN_EMPTY && Head != Tail) {
      for (int slot = Next(Head);; slot = Next(slot)) {
        elements_[static_cast<size_t>(ElementArray[static_cast<size_t>(slot)])].Position += moved;
        if (slot == Tail) break;
      }
    }
  }
  Color = node.Color;
  if (!RefreshDue(dt, true)) return;
  Refresh();
}

void RibbonTrail::Refresh() {
  CountRefresh();
  const EffectNode& node = *Node;
  const EffectLayer& layer = *node.Owner;
  if (layer.ScaleAffectorEnable) {
    TrailLength = std::max(node.Scale.y * node.OriScaleY, 0.1f) * mOriLen;
    ElemLength = TrailLength / static_cast<float>(MaxElements - 2);
    SquaredElemLength = ElemLength * ElemLength;
  }
  // Grow at the head: whole element lengths become new elements, the rest stretches the head.
  Element* head = &elements_[static_cast<size_t>(ElementArray[static_cast<size_t>(Head)])];
  const Element* next = &elements_[static_cast<size_t>(ElementArray[static_cast<size_t>(Next(Head))])];
  glm::vec3 d = HeadPosition - next->Position;
  if (glm::dot(d, d) >= SquaredElemLength) {
    const engine::Transform* face = FaceObject.Get();
    do {
      ++StretchCount;
      const float length = glm::length(d);
      head->Position = next->Position + d * (ElemLength / length);
      if (ElementPool.empty()) break;
      const int e = ElementPool.back();
      ElementPool.pop_back();
      const glm::vec3 normal = face != nullptr ? face->Position() - HeadPosition * Scale() : glm::vec3(0.0f);
      elements_[static_cast<size_t>(e)] = Element{HeadPosition, normal, UnitWidth};
      AddElement(e);
      next = head;
      head = &elements_[static_cast<size_t>(e)];
      d = HeadPosition - next->Position;
    } while (glm::dot(d, d) > SquaredElemLength);
  } else {
    head->Position = HeadPosition;
  }
  lastHeadDistance_ = glm::length(d);
  // A full chain keeps its length: the tail gives up what the head segment has grown.
  if (Next(Tail) == Head) {
    Element& tail = elements_[static_cast<size_t>(ElementArray[static_cast<size_t>(Tail)])];
    const Element& before = elements_[static_cast<size_t>(ElementArray[static_cast<size_t>(Prev(Tail))])];
    const glm::vec3 span = tail.Position - before.Position;
    const float length = glm::length(span);
    if (length > 1e-6f) tail.Position = before.Position + span * ((ElemLength - lastHeadDistance_) / length);
  }
  UpdateVertices();
  if (IndexDirty) UpdateIndices();
}

void RibbonTrail::UpdateVertices() {
  VertexPool& pool = *Vertexsegment->Pool;
  if (Head == CHAIN_EMPTY) return;
  const EffectNode* node = Node;
  const float scale = Scale();
  const float widthScale = node != nullptr ? node->Scale.x * node->OriScaleX : 1.0f;
  engine::Camera* camera = UseFaceObject ? nullptr : NodeCamera();
  const glm::vec3 eye = camera != nullptr ? camera->GetTransform().Position() : glm::vec3(0.0f);
  const UV_STRETCH stretch = node != nullptr ? node->Owner->RibbonUVStretch : UV_STRETCH::Vertical;
  const float total = ElemLength * static_cast<float>(MaxElements - 2);
  float t = 0.0f;
  const glm::vec3* previous = nullptr;
  for (int slot = Head;; slot = Next(slot)) {
    const Element& e = elements_[static_cast<size_t>(ElementArray[static_cast<size_t>(slot)])];
    const bool isHead = slot == Head;
    const bool isTail = slot == Tail;
    if (2 * slot > 65535) {
      if (node != nullptr) node->Owner->LogOnce(engine::LogType::Error, "Too many elements!");
      break;
    }
    const glm::vec3 here = e.Position * scale;
    glm::vec3 direction(0.0f);
    if (isHead && !isTail) {
      direction = elements_[static_cast<size_t>(ElementArray[static_cast<size_t>(Next(slot))])].Position * scale - here;
    } else if (isTail && !isHead) {
      direction = here - *previous * scale;
    } else if (!isHead) {
      direction = elements_[static_cast<size_t>(ElementArray[static_cast<size_t>(Next(slot))])].Position * scale -
                  *previous * scale;
    }
    const glm::vec3 facing = UseFaceObject ? e.Normal : eye - here;
    const glm::vec3 p = Normalized(glm::cross(direction, facing)) * e.Width * 0.5f * widthScale;
    if (previous != nullptr) {
      // The first and the last gap count their true length; the others one element length.
      t += (slot == Next(Head) || isTail) ? glm::length(e.Position - *previous) : ElemLength;
    }
    const auto v = static_cast<size_t>(Vertexsegment->VertStart + 2 * slot);
    pool.Vertices[v] = e.Position - p;
    pool.Vertices[v + 1] = e.Position + p;
    pool.Colors[v] = pool.Colors[v + 1] = Color;
    const float f = total > 0.0f ? t / total : 0.0f;
    if (stretch == UV_STRETCH::Vertical) {
      pool.UVs[v] = {LowerLeftUV.x + UVDimensions.x, LowerLeftUV.y - f * std::abs(UVDimensions.y)};
      pool.UVs[v + 1] = {LowerLeftUV.x, LowerLeftUV.y - f * std::abs(UVDimensions.y)};
    } else {
      pool.UVs[v] = {LowerLeftUV.x + f * std::abs(UVDimensions.x), LowerLeftUV.y};
      pool.UVs[v + 1] = {LowerLeftUV.x + f * std::abs(UVDimensions.x), LowerLeftUV.y - std::abs(UVDimensions.y)};
    }
    previous = &e.Position;
    if (isTail) break;
  }
  pool.VertChanged = pool.ColorChanged = pool.UVChanged = true;
}

void RibbonTrail::UpdateIndices() {
  VertexPool& pool = *Vertexsegment->Pool;
  const int f = Vertexsegment->VertStart;
  auto index = static_cast<size_t>(Vertexsegment->IndexStart);
  const auto end = index + static_cast<size_t>(Vertexsegment->IndexCount);
  if (Head != CHAIN_EMPTY) {
    for (int i = Head; i != Tail; i = Next(i)) {
      const int j = Next(i);
      const int six[6] = {f + 2 * i, f + 2 * i + 1, f + 2 * j, f + 2 * i + 1, f + 2 * j + 1, f + 2 * j};
      for (int k : six) pool.Indices[index++] = k;
    }
  }
  // Slots the chain does not reach draw nothing.
  while (index < end) pool.Indices[index++] = f;
  pool.IndiceChanged = true;
  IndexDirty = false;
}

// Cones.

Cone::Cone(VertexSegment* segment, const glm::vec2& size, int segments, float angle, const glm::vec3& direction,
           bool useDeltaAngle, const engine::tween::AnimationCurve& deltaAngle)
    : Size(size), Direction(direction), NumSegment(segments), SpreadAngle(angle), OriSpreadAngle(angle),
      UseDeltaAngle(useDeltaAngle), CurveAngle(deltaAngle) {
  Vertexsegment = segment;
  NumVerts = 2 * NumSegment + 2;
  SegmentAngle = 360.0f / static_cast<float>(NumSegment);
  Verts.assign(static_cast<size_t>(NumVerts), glm::vec3(0.0f));
  VertsTemp.assign(static_cast<size_t>(NumVerts), glm::vec3(0.0f));
  BuildRings();
  VertexPool& pool = *segment->Pool;
  auto index = static_cast<size_t>(segment->IndexStart);
  const int f = segment->VertStart;
  const int n = NumSegment;
  for (int k = 0; k < n; ++k) {
    const int six[6] = {f + n + k + 1, f + n + k + 2, f + k, f + n + k + 2, f + k + 1, f + k};
    for (int i : six) pool.Indices[index++] = i;
  }
  pool.IndiceChanged = true;
}

void Cone::BuildRings() {
  for (int k = 0; k <= NumSegment; ++k) {
    const float angle = OriRotAngle + static_cast<float>(k) * SegmentAngle;
    Verts[static_cast<size_t>(k)] = glm::angleAxis(glm::radians(angle), kUp) * glm::vec3(0.0f, 0.0f, Size.x);
  }
  BuildSecondRing();
}

void Cone::BuildSecondRing() {
  for (int k = 0; k <= NumSegment; ++k) {
    const glm::vec3 base = Verts[static_cast<size_t>(k)];
    const glm::vec3 raised = base + kUp * Size.y;
    // Lean the raised vertex towards (or away from) the axis by the spread, keeping its length.
    const glm::vec3 axis = Normalized(glm::cross(raised, base));
    glm::vec3 turned = raised;
    if (glm::dot(axis, axis) > 0.0f) turned = glm::angleAxis(glm::radians(SpreadAngle), axis) * raised;
    Verts[static_cast<size_t>(NumSegment + 1 + k)] = turned;
  }
}

void Cone::Initialize(EffectNode* node) {
  Node = node;
  LowerLeftUV = glm::vec2(node->LowerLeftUV.x, 1.0f - node->LowerLeftUV.y - node->UVDimensions.y);
  UVDimensions = node->UVDimensions;
  Color = node->Color;
  OriRotAngle = static_cast<float>(node->OriRotateAngle);
  SpreadAngle = OriSpreadAngle;
  UVChanged = ColorChanged = true;
}

void Cone::Reset() {
  if (Node == nullptr) return;
  Color = kClear;
  ColorChanged = true;
  OriRotAngle = static_cast<float>(Node->OriRotateAngle);
  Refresh();
  elapsed_ = 0.0f;
}

void Cone::Update(float dt) {
  EffectNode& node = *Node;
  Scale = glm::vec2(node.Scale.x * node.OriScaleX, node.Scale.y * node.OriScaleY);
  if (TakeColor(node.Color, Color)) ColorChanged = true;
  if (node.Owner->HasTextureAffector()) {
    LowerLeftUV = glm::vec2(node.LowerLeftUV.x, 1.0f - node.LowerLeftUV.y - node.UVDimensions.y);
    UVDimensions = node.UVDimensions;
    UVChanged = true;
  }
  OriRotAngle = node.RotateAngle + static_cast<float>(node.OriRotateAngle);
  Position = node.CurWorldPos;
  if (!RefreshDue(dt, false)) return;
  Refresh();
}

void Cone::Refresh() {
  CountRefresh();
  const EffectNode& node = *Node;
  const EffectLayer& layer = *node.Owner;
  if (UseDeltaAngle) {
    SpreadAngle = CurveAngle.Evaluate(node.ElapsedTime);
    BuildSecondRing();
  }
  if (layer.RotAffectorEnable || OriRotAngle != 0.0f) BuildRings();
  const glm::vec3 direction = layer.AlwaysSyncRotation ? node.ClientRotation() * Direction : Direction;
  const glm::quat turn = FromToRotation(kUp, direction);
  VertexPool& pool = *Vertexsegment->Pool;
  const auto vs = static_cast<size_t>(Vertexsegment->VertStart);
  for (int i = 0; i < NumVerts; ++i) {
    glm::vec3 v = Verts[static_cast<size_t>(i)];
    const bool secondRing = i > NumSegment;
    v.x *= Scale.x;
    v.z *= Scale.x;
    v.y *= secondRing ? Scale.x * Scale.y : Scale.x;
    VertsTemp[static_cast<size_t>(i)] = turn * v + Position;
    pool.Vertices[vs + static_cast<size_t>(i)] = VertsTemp[static_cast<size_t>(i)];
  }
  pool.VertChanged = true;
  if (UVChanged) UpdateUV();
  if (ColorChanged) {
    for (int i = 0; i < NumVerts; ++i) pool.Colors[vs + static_cast<size_t>(i)] = Color;
    pool.ColorChanged = true;
    ColorChanged = false;
  }
}

void Cone::UpdateUV() {
  // Every refresh lays the rings out from the rectangle's left edge, so U never drifts.
  VertexPool& pool = *Vertexsegment->Pool;
  const auto vs = static_cast<size_t>(Vertexsegment->VertStart);
  const float step = UVDimensions.x / static_cast<float>(NumSegment);
  for (int k = 0; k <= NumSegment; ++k) {
    const float u = LowerLeftUV.x + static_cast<float>(k) * step;
    pool.UVs[vs + static_cast<size_t>(k)] = {u, LowerLeftUV.y};
    pool.UVs[vs + static_cast<size_t>(NumSegment + 1 + k)] = {u, LowerLeftUV.y + UVDimensions.y};
  }
  pool.UVChanged = true;
  UVChanged = false;
}

// Custom meshes.

CustomMesh::CustomMesh(VertexSegment* segment, const std::shared_ptr<engine::Mesh>& mesh, const glm::vec3& direction)
    : MyMesh(mesh), MyDirection(direction) {
  Vertexsegment = segment;
  if (!mesh) return;
  MeshVerts = mesh->Vertices();
  m_oriUvs = mesh->UV0();
  m_oriUvs.resize(MeshVerts.size(), glm::vec2(0.0f));
  VertexPool& pool = *segment->Pool;
  auto index = static_cast<size_t>(segment->IndexStart);
  for (uint32_t t : mesh->Triangles()) pool.Indices[index++] = segment->VertStart + static_cast<int>(t);
  pool.IndiceChanged = true;
}

void CustomMesh::Initialize(EffectNode* node) {
  Node = node;
  MyColor = node->Color;
  MyRotation = glm::angleAxis(glm::radians(static_cast<float>(node->OriRotateAngle)), Normalized(node->Owner->MeshRotateAxis));
  MyScale = glm::vec2(node->OriScaleX, node->OriScaleY);
  TakeFlippedUV(*node, LowerLeftUV, UVDimensions);
  MyDirection = node->Cold().OriDirection;
  ColorChanged = UVChanged = true;
}

void CustomMesh::Reset() {
  if (Node == nullptr) return;
  MyColor = kClear;
  ColorChanged = true;
  MyRotation = glm::angleAxis(glm::radians(static_cast<float>(Node->OriRotateAngle)), Normalized(Node->Owner->MeshRotateAxis));
  Refresh();
  elapsed_ = 0.0f;
}

void CustomMesh::Update(float dt) {
  EffectNode& node = *Node;
  MyScale = glm::vec2(node.Scale.x * node.OriScaleX, node.Scale.y * node.OriScaleY);
  if (TakeColor(node.Color, MyColor)) ColorChanged = true;
  if (node.Owner->HasTextureAffector()) {
    TakeFlippedUV(node, LowerLeftUV, UVDimensions);
    UVChanged = true;
  }
  MyRotation = glm::angleAxis(glm::radians(node.RotateAngle + static_cast<float>(node.OriRotateAngle)),
                              Normalized(node.Owner->MeshRotateAxis));
  MyPosition = node.CurWorldPos;
  if (!RefreshDue(dt, false)) return;
  Refresh();
}

void CustomMesh::Refresh() {
  CountRefresh();
  if (MeshVerts.empty()) return;
  const EffectLayer& layer = *Node->Owner;
  glm::quat q = MyRotation;
  if (layer.DirType != DIRECTION_TYPE::Planar) q = FromToRotation(kUp, MyDirection) * q;
  if (layer.AlwaysSyncRotation) q = Node->ClientRotation() * q;
  const glm::mat4 local = glm::mat4_cast(q) * glm::scale(glm::mat4(1.0f), glm::vec3(MyScale.x, MyScale.y, MyScale.x));
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), MyPosition);
  const glm::mat4 m = world * local;
  VertexPool& pool = *Vertexsegment->Pool;
  const auto vs = static_cast<size_t>(Vertexsegment->VertStart);
  for (size_t i = 0; i < MeshVerts.size(); ++i) pool.Vertices[vs + i] = MulPoint(m, MeshVerts[i]);
  pool.VertChanged = true;
  if (UVChanged) UpdateUV();
  if (ColorChanged) {
    for (size_t i = 0; i < MeshVerts.size(); ++i) pool.Colors[vs + i] = MyColor;
    pool.ColorChanged = true;
    ColorChanged = false;
  }
}

void CustomMesh::UpdateUV() {
  VertexPool& pool = *Vertexsegment->Pool;
  const auto vs = static_cast<size_t>(Vertexsegment->VertStart);
  const float width = UVDimensions.x;
  const float left = LowerLeftUV.x;
  const auto repeat = [](float a, float b) { return b != 0.0f ? a - std::floor(a / b) * b : a; };
  for (size_t i = 0; i < m_oriUvs.size(); ++i) {
    const glm::vec2& o = m_oriUvs[i];
    glm::vec2 uv = LowerLeftUV + glm::vec2(o.x * width, o.y * UVDimensions.y);
    if (uv.x > left + width) uv.x = left + repeat(uv.x - width - left, left + width) * width;
    pool.UVs[vs + i] = uv;
  }
  pool.UVChanged = true;
  UVChanged = false;
}

}  // namespace client::Qelvo
