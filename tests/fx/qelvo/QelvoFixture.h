// An effect object with a package component (stopped, as the effect system parks it), a camera
// ten units behind the origin looking along +z, and helpers to add layers and emit by hand.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/Transform.h"
#include "engine/bundles/Material.h"
#include "engine/physics/Camera.h"
#include "fx/qelvo/EffectLayer.h"
#include "fx/qelvo/EffectNode.h"
#include "fx/qelvo/QelvoComponent.h"
#include "fx/qelvo/VertexPool.h"
#include "support/FrameHarness.h"

namespace client::Qelvo::test {

inline support::HarnessOptions Rate(float fps) {
  support::HarnessOptions options;
  options.fixedStep = 1.0f / fps;
  return options;
}

class QelvoTest : public ::testing::Test {
 protected:
  explicit QelvoTest(float fps = 30.0f) : h(Rate(fps)) {}

  void SetUp() override {
    RegisterQelvoTypes();
    engine::SceneObject& eye = h.CreateObject("Camera");
    eye.GetTransform().SetPosition({0, 0, -10});
    camera = &eye.AddComponent<engine::Camera>();
    fxObject = &h.CreateObject("Fx");
    fx = &fxObject->AddComponent<QelvoComponent>();
    fx->SetEnabled(false);
  }

  EffectLayer& AddLayer(const std::string& name, const std::string& material = "fx_add") {
    engine::SceneObject& child = h.CreateObject(name, &fxObject->GetTransform());
    EffectLayer& layer = child.AddComponent<EffectLayer>();
    auto& shared = materials[material];
    if (!shared) shared = std::make_shared<engine::Material>(material, "Qelvo/Additive");
    layer.Material = shared;
    return layer;
  }

  // A layer whose nodes start still at the client and live until stopped; emission by hand.
  EffectLayer& StillLayer(int nodes = 1) {
    EffectLayer& layer = AddLayer("Still");
    layer.MaxENodes = nodes;
    layer.EmitRate = 0.0f;
    return layer;
  }

  void Start() { fx->SetActive(true); }
  static int Active(const EffectLayer& layer) { return layer.MaxENodes - layer.AvailableNodeCount; }
  static EffectNode& Node(const EffectLayer& layer, int i) { return *layer.Nodes().at(static_cast<size_t>(i)); }

  support::FrameHarness h;
  engine::Camera* camera = nullptr;
  engine::SceneObject* fxObject = nullptr;
  QelvoComponent* fx = nullptr;
  std::map<std::string, std::shared_ptr<engine::Material>> materials;
};

}  // namespace client::Qelvo::test
