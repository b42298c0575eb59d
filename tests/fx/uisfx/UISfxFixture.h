// UI effects over an in-memory "sfx" bundle whose loads complete when the test says, on a bound
// Lua state (for the load callbacks) and a stepped engine. A panel root with a canvas (sorting
// layer 3, order 40) holds a button target; effect templates have a particle renderer and a mesh
// renderer with materials whose clipping variants are engine shaders.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EntityFixture.h"
#include "engine/Log.h"
#include "engine/ObjectTemplate.h"
#include "engine/bundles/Shader.h"
#include "engine/bundles/TemplateAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "fx/CFxCacheMan.h"
#include "fx/FxComponents.h"
#include "fx/post/ShaderManager.h"
#include "fx/uisfx/UISfxBehaviour.h"

namespace client::test {

// A particle system with its renderer and a mesh ring, both with a clippable material.
inline const char* kRingFx = R"({"name": "Fx_Ring", "layer": 18,
 "components": [{"type": "FxComponentInfo", "fields": {"FxComponentInfos": [
    {"ParticleSystems": [{"Comp": {"component": "ParticleSystem", "object": "Sparks"}, "Delay": 0}]}]}}],
 "children": [
  {"name": "Sparks", "components": [{"type": "ParticleSystem"},
    {"type": "ParticleSystemRenderer", "fields": {"sharedMaterials": [{"name": "Spark", "shader": "FX/Additive"}]}}]},
  {"name": "Ring", "components": [
    {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"name": "RingMat", "shader": "FX/Blend"}]}}]},
  {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer"}]}]})";

// The same with a natural length of 2 s.
inline const char* kTimedFx = R"({"name": "Fx_Timed",
 "components": [{"type": "FxComponentInfo", "fields": {"FxComponentInfos": [{}]}},
                {"type": "FxDuration", "fields": {"duration": 2}}],
 "children": [{"name": "Glow", "components": [{"type": "MeshRenderer"}]}]})";

inline const std::string kRing = "Assets/Outputs/Sfx/Fx_Ring.prefab";
inline const std::string kTimed = "Assets/Outputs/Sfx/Fx_Timed.prefab";
inline const std::string kMissing = "Assets/Outputs/Sfx/Fx_None.prefab";

class UISfxTest : public EntityTest {
 protected:
  struct PendingLoad {
    std::string name;
    std::function<void(engine::Object*)> done;
  };

  void SetUp() override {
    EntityTest::SetUp();
    RegisterFxComponentTypes();
    UISfxBehaviour::ResetStatics();
    ShaderManager::Instance().Clear();
    engine::Shader::ClearBuiltins();
    for (const char* name : {"FX/Additive_ui2", "FX/Blend_ui2"}) {
      engine::Shader::RegisterBuiltin(std::make_shared<engine::Shader>(name, 1, 3000));
    }
    FxAssetSource& source = FxAssetSource::Current();
    source.exists = [this](std::string_view name) { return assets.count(std::string(name)) != 0; };
    source.load = [this](std::string_view name, std::function<void(engine::Object*)> done) {
      pending.push_back({std::string(name), std::move(done)});
    };
    logs = engine::Log::AddHandler([this](const std::string& text, const std::string&, engine::LogType) {
      logged.push_back(text);
    });
    Ship(kRing, kRingFx);
    Ship(kTimed, kTimedFx);
    panel = &RectObject("Panel_Main", nullptr);
    canvas = &panel->AddComponent<engine::ui::Canvas>();
    canvas->SetSortingLayerID(3);
    canvas->SetSortingOrder(40);
    hook = &RectObject("Hook", panel);
    button = &RectObject("Btn_Bag", hook);
    button->GetTransform().SetPosition({12.0f, 34.0f, 0.0f});
    button->SetLayer(5);
  }
  void TearDown() override {
    engine::Log::RemoveHandler(logs);
    // Callbacks still waiting hold Lua references: they go before the state closes.
    UISfxBehaviour::ResetStatics();
    FxAssetSource::Reset();
    engine::Shader::ClearBuiltins();
    ShaderManager::Instance().Clear();
    EntityTest::TearDown();
  }

  engine::SceneObject& RectObject(const char* name, engine::SceneObject* parent) {
    engine::SceneObject& object = harness.CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
    object.ReplaceTransform(std::make_unique<engine::ui::RectTransform>());
    return object;
  }
  void Ship(const std::string& name, const char* json) {
    std::string error;
    auto parsed = engine::ObjectTemplate::Parse(json, error);
    ASSERT_TRUE(parsed.has_value()) << error;
    assets[name] = std::make_shared<engine::TemplateAsset>(name, std::move(*parsed));
  }
  // Completes every queued load of `name` with its template, or with nothing when not shipped.
  void Complete(const std::string& name) {
    std::vector<PendingLoad> now;
    for (auto it = pending.begin(); it != pending.end();) {
      if (it->name == name) {
        now.push_back(std::move(*it));
        it = pending.erase(it);
      } else {
        ++it;
      }
    }
    for (PendingLoad& load : now) {
      const auto asset = assets.find(name);
      load.done(asset == assets.end() ? nullptr : asset->second.get());
    }
  }
  int Loads(const std::string& name) const {
    int n = 0;
    for (const PendingLoad& load : pending) n += load.name == name ? 1 : 0;
    return n;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& line : logged) n += line == text ? 1 : 0;
    return n;
  }
  // Plays `path` on the button under the hook and completes its load.
  UISfxBehaviour& Played(const std::string& path, float duration = -1.0f, float stay = 10.0f, int offset = 1,
                         engine::SceneObject* clipper = nullptr) {
    engine::SceneObject* fx = UISfxBehaviour::Play(path, button, hook, clipper, duration, stay, offset);
    EXPECT_NE(fx, nullptr);
    Complete(path);
    return *fx->GetComponent<UISfxBehaviour>();
  }
  static engine::MeshRenderer& RendererOf(const UISfxBehaviour& fx, const char* child) {
    return *fx.FxObject()->GetTransform().Find(child)->GetSceneObject().GetComponent<engine::MeshRenderer>();
  }
  // Ends the frame so that deferred destruction happens.
  void EndFrame() { harness.Step(1); }

  engine::SceneObject* panel = nullptr;
  engine::ui::Canvas* canvas = nullptr;
  engine::SceneObject* hook = nullptr;
  engine::SceneObject* button = nullptr;
  std::map<std::string, std::shared_ptr<engine::TemplateAsset>> assets;
  std::vector<PendingLoad> pending;
  engine::Log::HandlerId logs = 0;
  std::vector<std::string> logged;
};

}  // namespace client::test
