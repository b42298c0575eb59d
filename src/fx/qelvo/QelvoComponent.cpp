#include "fx/qelvo/QelvoComponent.h"

#include <algorithm>
#include <sstream>

#include "core/NiloDebuger.h"
#include "core/scene/Main.h"
#include "engine/ComponentTypeRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/bundles/Material.h"
#include "engine/bundles/Mesh.h"
#include "engine/bundles/Shader.h"
#include "engine/physics/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/CurveFields.h"
#include "engine/ui/SortingLayers.h"
#include "fx/qelvo/EffectLayer.h"
#include "fx/qelvo/EffectNode.h"
#include "fx/qelvo/VertexPool.h"

namespace client::Qelvo {

namespace {

constexpr float kLongestStep = 0.1f;
constexpr float kStallStep = 0.0333f;
constexpr float kRefreshInterval = 1.0f / 30.0f;

int ShaderQueue(const engine::Material& material) {
  if (material.ShaderRef()) return material.ShaderRef()->RenderQueue();
  if (auto shader = engine::Shader::Find(material.Shader())) return shader->RenderQueue();
  return material.RenderQueue();
}

bool Sees(const engine::Camera& camera, int layer) { return (camera.CullingMask() & (1 << layer)) != 0; }

}  // namespace

QelvoComponent::QelvoComponent() { RegisterType(); }
QelvoComponent::~QelvoComponent() = default;

void QelvoComponent::RegisterType() {
  static const bool registered = (ReusableFx::RegisterScript<QelvoComponent>("QelvoComponent"), true);
  (void)registered;
}

void QelvoComponent::DeclareFields(engine::FieldList<QelvoComponent>& fields) {
  fields.Add("LifeTime", &QelvoComponent::LifeTime)
      .Add("IgnoreTimeScale", &QelvoComponent::IgnoreTimeScale)
      .Add("EditView", &QelvoComponent::EditView)
      .Add("Scale", &QelvoComponent::Scale)
      .Add("AutoDestroy", &QelvoComponent::AutoDestroy)
      .Add("Paused", &QelvoComponent::Paused)
      .Add("UseWith2DSprite", &QelvoComponent::UseWith2DSprite)
      .Add("SortingLayerName", &QelvoComponent::SortingLayerName)
      .Add("SortingOrder", &QelvoComponent::SortingOrder)
      .Add("PlaybackTime", &QelvoComponent::PlaybackTime)
      .Add("TimeScaleEnabled", &QelvoComponent::TimeScaleEnabled)
      .Add("TimeScaleCurve", &QelvoComponent::TimeScaleCurve);
}

void RegisterQelvoTypes() {
  engine::MeshFilter::RegisterType();
  engine::MeshRenderer::RegisterType();
  QelvoComponent::RegisterType();
  EffectLayer::RegisterType();
}

float QelvoComponent::RefreshInterval() const {
  return IgnoreTimeScale ? kRefreshInterval : kRefreshInterval * GetEngine().GetTime().TimeScale();
}

engine::Camera* QelvoComponent::FindMyCamera() {
  const int layer = GetSceneObject().Layer();
  engine::Camera* main = Main::Main3DCamera.Get();
  if (main != nullptr && Sees(*main, layer)) {
    mCamera = engine::Handle<engine::Camera>(main);
    return main;
  }
  for (engine::SceneObject* object : GetEngine().GetSceneManager().AllObjects(false)) {
    engine::Camera* camera = object->GetComponent<engine::Camera>();
    if (camera != nullptr && Sees(*camera, layer)) {
      mCamera = engine::Handle<engine::Camera>(camera);
      return camera;
    }
  }
  mCamera = nullptr;
  return nullptr;
}

void QelvoComponent::SetActive(bool active) {
  if (Enabled() == active) return;
  if (active) {
    FindMyCamera();
    InitScale = Scale;
    Init();
    ForEachLayer([](EffectLayer& layer) { layer.StartPlay(); });
    layerDone_.assign(EflList.size(), false);
    LastTime = GetEngine().GetTime().RealtimeExact();
    CurTime = LastTime;
  } else {
    Clear();
  }
  ElapsedTime = 0.0f;
  for (const auto& renderer : MeshList) {
    if (renderer) renderer->SetEnabled(active);
  }
  ReusableFx::SetActive(active);
}

void QelvoComponent::Init() {
  if (EflList.empty()) {
    engine::Transform& self = GetTransform();
    for (size_t i = 0; i < self.ChildCount(); ++i) {
      EffectLayer* layer = self.GetChild(i)->GetSceneObject().GetComponent<EffectLayer>();
      if (layer == nullptr) continue;
      if (!layer->Material) {
        engine::Log::Warning("effect layer: " + layer->GetSceneObject().Name() +
                             " has no material, please assign a material first!");
        continue;
      }
      engine::Material& material = *layer->Material;
      material.SetRenderQueue(ShaderQueue(material) + layer->Depth);
      EflList.emplace_back(layer);
      if (MatDic.find(material.Name()) == MatDic.end()) {
        engine::MeshFilter* filter = nullptr;
        engine::MeshRenderer* renderer = nullptr;
        CreateMeshObj(layer->Material, filter, renderer);
        MeshList.emplace_back(renderer);
        filters_.emplace_back(filter);
        MatDic.emplace(material.Name(), std::make_unique<VertexPool>(filter->SharedMesh(), layer->Material));
      }
    }
    ForEachLayer([this](EffectLayer& layer) {
      layer.Vertexpool = MatDic.at(layer.Material->Name()).get();
      layer.Init(this);
    });
  }
  const glm::vec3 parentScale = GetTransform().LossyScale();
  for (const auto& renderer : MeshList) {
    if (!renderer) continue;
    engine::Transform& mesh = renderer->GetTransform();
    mesh.SetParent(&GetTransform());
    mesh.SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const auto inverse = [](float v) { return v != 0.0f ? 1.0f / v : 1.0f; };
    mesh.SetLocalScale(glm::vec3(inverse(parentScale.x), inverse(parentScale.y), inverse(parentScale.z)) * Scale);
  }
  GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void QelvoComponent::CreateMeshObj(const std::shared_ptr<engine::Material>& material, engine::MeshFilter*& filter,
                                   engine::MeshRenderer*& renderer) {
  const std::string name = "qelvomesh " + material->Name();
  engine::SceneObject& object = GetEngine().CreateObject(name, &GetTransform());
  object.SetLayer(GetSceneObject().Layer());
  filter = &object.AddComponent<engine::MeshFilter>();
  filter->SetSharedMesh(std::make_shared<engine::Mesh>(name));
  renderer = &object.AddComponent<engine::MeshRenderer>();
  renderer->SetShadowCasting(engine::ShadowCastingMode::Off);
  renderer->SetReceiveShadows(false);
  renderer->SetSharedMaterial(material);
  if (UseWith2DSprite) SortAmongSprites(*renderer);
}

void QelvoComponent::SortAmongSprites(engine::MeshRenderer& renderer) const {
  // Beside 2D sprites, draw order comes from the sorting layer, not from the render queue.
  const int id = engine::ui::SortingLayers::IdOf(SortingLayerName);
  if (engine::ui::SortingLayers::NameOf(id) != SortingLayerName) {
    engine::Log::Warning("qelvo " + GetSceneObject().Name() + ": \"" + SortingLayerName +
                         "\" is not a sorting layer of the project; its meshes sort in \"" +
                         engine::ui::SortingLayers::NameOf(id) + "\"");
  }
  renderer.SetSortingLayerID(id);
  renderer.SetSortingOrder(SortingOrder);
}

void QelvoComponent::Clear() {
  ForEachLayer([](EffectLayer& layer) { layer.Reset(); });
}

bool QelvoComponent::IsInCameraView() const {
  const engine::Camera* camera = mCamera.Get();
  if (camera == nullptr || !camera->GetSceneObject().ActiveInHierarchy() || !camera->Enabled()) return false;
  for (size_t i = 0; i < MeshList.size(); ++i) {
    const engine::MeshRenderer* renderer = MeshList[i].Get();
    const engine::MeshFilter* filter = filters_[i].Get();
    if (renderer == nullptr || filter == nullptr || !renderer->IsVisible() || !renderer->Enabled()) continue;
    const engine::Mesh* mesh = filter->SharedMesh().get();
    if (mesh == nullptr || mesh->Vertices().empty()) continue;
    // The mesh's box is in its object's space: world axes, scaled by the component's scale.
    const glm::vec3 scale = renderer->GetTransform().LossyScale();
    if (camera->IntersectsBox(mesh->BoundsCenter() * scale, mesh->BoundsSize() * scale)) return true;
  }
  for (const auto& handle : EflList) {
    const EffectLayer* layer = handle.Get();
    const engine::Transform* client = layer != nullptr ? layer->ClientTransform.Get() : nullptr;
    if (client == nullptr) continue;
    const glm::vec3 v = camera->WorldToViewportPoint(client->Position());
    if (v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f && v.z > 0.0f) return true;
  }
  return false;
}

void QelvoComponent::Tick(float) {
  const double now = GetEngine().GetTime().RealtimeExact();
  CurTime = now;
  float step = static_cast<float>(now - LastTime);
  ElapsedTime += step;
  // A stall must not make the particles jump.
  if (step > kLongestStep) step = kStallStep;
  if (!Paused && IsInCameraView()) {
    if (!IgnoreTimeScale) step *= GetEngine().GetTime().TimeScale();
    ForEachLayer([this, step](EffectLayer& layer) {
      if (layer.StartTime < ElapsedTime) layer.Tick(step);
    });
  }
  lastStep_ = step;
  LastTime = now;
}

void QelvoComponent::UpdateMeshObj() {
  for (const auto& renderer : MeshList) {
    if (renderer) renderer->GetTransform().SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  for (auto& [name, pool] : MatDic) pool->LateUpdate(lastStep_);
}

void QelvoComponent::LateTick(float) {
  if (IsInCameraView()) UpdateMeshObj();
  bool allDone = !EflList.empty();
  for (size_t i = 0; i < EflList.size(); ++i) {
    const EffectLayer* layer = EflList[i].Get();
    const bool done = layer == nullptr || layer->EmitOver(0.0f);
    allDone = allDone && done;
    if (layer != nullptr && done && i < layerDone_.size() && !layerDone_[i]) {
      layerDone_[i] = true;
      if (NiloDebuger::Admits(LogLevel::Log)) {
        std::ostringstream line;
        line << "qelvo " << GetSceneObject().Name() << " layer " << layer->GetSceneObject().Name()
             << " done after " << ElapsedTime << " s";
        NiloDebuger::Log(line.str());
      }
    }
  }
  const bool ended = LifeTime >= 0.0f ? ElapsedTime > LifeTime : allDone;
  if (!ended) return;
  LogLifeEnd();
  SetActive(false);
}

void QelvoComponent::LogLifeEnd() const {
  if (!NiloDebuger::Admits(LogLevel::Log)) return;
  std::ostringstream line;
  line << "qelvo " << GetSceneObject().Name() << " ended after " << ElapsedTime << " s:";
  ForEachLayer([&line](const EffectLayer& layer) {
    line << " " << layer.GetSceneObject().Name() << " emitted " << layer.EmittedThisPlay();
  });
  line << "; pools " << MatDic.size() << " of " << VertexPool::CreateCount << " made";
  NiloDebuger::Log(line.str());
}

}  // namespace client::Qelvo
