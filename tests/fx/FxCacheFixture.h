// The effect cache over an in-memory "sfx" bundle: templates known by name, loads that complete
// when the test says (or fail), and a clock the test moves. The manager is initialised on a fresh
// engine.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FxFixture.h"
#include "engine/Object.h"
#include "engine/ObjectTemplate.h"
#include "engine/bundles/TemplateAsset.h"
#include "fx/CFxCacheMan.h"
#include "fx/CFxOne.h"
#include "fx/CFxProxy.h"
#include "fx/FxComponentInfo.h"
#include "fx/FxComponents.h"

namespace client::test {

// Three levels: L0 a particle system; L1 a system, an animator in state 77 and a renderer that
// starts 0.5 s in; L3 nothing (so it falls back to L1).
inline const char* kLeveledFx = R"({"name": "Fx_Hit", "components": [
  {"type": "FxComponentInfo", "fields": {"FxComponentInfos": [
    {"ParticleSystems": [{"Comp": {"component": "ParticleSystem", "object": "Low"}, "Delay": 0}]},
    {"ParticleSystems": [{"Comp": {"component": "ParticleSystem", "object": "Mid"}, "Delay": 0}],
     "Animators": [{"Comp": {"component": "Animator", "object": "Mid"}, "Delay": 0}],
     "Renderers": [{"Comp": {"component": "MeshRenderer", "object": "Late"}, "Delay": 0.5}]},
    {}]}}],
  "children": [
    {"name": "Low", "components": [{"type": "ParticleSystem"}, {"type": "ParticleSystemRenderer"}]},
    {"name": "Mid", "components": [{"type": "ParticleSystem"}, {"type": "ParticleSystemRenderer"},
                                   {"type": "Animator", "fields": {"state": 77}}]},
    {"name": "Late", "components": [{"type": "MeshRenderer"}]}]})";

class FxCacheTest : public FxTest {
 protected:
  struct PendingLoad {
    std::string name;
    std::function<void(engine::Object*)> done;
  };

  void SetUp() override {
    FxTest::SetUp();
    RegisterFxComponentTypes();
    GFXConfig::Instance().SetFxLevel(2);
    FxAssetSource& source = FxAssetSource::Current();
    source.exists = [this](std::string_view name) { return known.count(std::string(name)) != 0; };
    source.load = [this](std::string_view name, std::function<void(engine::Object*)> done) {
      pending.push_back({std::string(name), std::move(done)});
    };
    source.now = [this] { return clock; };
    man = CFxCacheMan::Instance();
    man->Init();
  }
  void TearDown() override {
    man->Cleanup();
    FxAssetSource::Reset();
    CFxCache::LoadAssetButNotPlay = false;
    CFxOne::DebugOptionShowProjector = true;
    FxTest::TearDown();
  }

  // Adds a template under `name` to the bundle.
  void Ship(const std::string& name, const char* json = kLeveledFx) {
    std::string error;
    auto parsed = engine::ObjectTemplate::Parse(json, error);
    ASSERT_TRUE(parsed.has_value()) << error;
    assets[name] = std::make_shared<engine::TemplateAsset>(name, std::move(*parsed));
    known.insert(name);
  }
  // Completes every queued load of `name` with its template (or null when not shipped).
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
  CFxOne* Request(const std::string& name, int priority = 50) {
    int id = -7;
    CFxOne* slot = man->RequestFxOne(name, priority, id);
    lastId = id;
    return slot;
  }
  // A slot of a shipped, loaded name, playing for `duration`.
  CFxOne& Playing(const std::string& name, float duration = -1.0f) {
    CFxOne* slot = Request(name);
    EXPECT_NE(slot, nullptr);
    Complete(name);
    slot->Play(duration);
    return *slot;
  }
  static engine::ParticleSystem& System(CFxOne& slot, const char* child) {
    return *slot.GetFxGameObject()->GetTransform().Find(child)->GetSceneObject().GetComponent<engine::ParticleSystem>();
  }
  static engine::Animator& AnimatorOf(CFxOne& slot) {
    return *slot.GetFxGameObject()->GetTransform().Find("Mid")->GetSceneObject().GetComponent<engine::Animator>();
  }

  CFxCacheMan* man = nullptr;
  float clock = 100.0f;
  int lastId = 0;
  std::set<std::string> known;
  std::map<std::string, std::shared_ptr<engine::TemplateAsset>> assets;
  std::vector<PendingLoad> pending;
};

}  // namespace client::test
