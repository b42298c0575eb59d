// Entities as the scripts make them: a model root with a collider child, tied to a Lua table by
// GameUtil.AddObjectComponent, standing on a flat ground collider, with the entity registry
// ticked after each engine frame the way the start-up component ticks it. The scripts' three
// report senders are recorded into the Lua table `sent`.
#pragma once

#include <string>

#include "../scripting/gameutil/ModuleFixture.h"
#include "core/scene/CEngineUtil.h"
#include "core/scene/Main.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "entity/CLogicObjectMan.h"
#include "entity/EntityTypes.h"
#include "entity/GameUtilEntity.h"
#include "entity/ObjectBehaviour.h"

namespace client::test {

class EntityComponentTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    EntityTypes::Register();
    Expose("GameUtil", GameUtilEntity::Rows());
    Main::Reset();
    CLogicObjectMan<ObjectBehaviour>::Instance().Cleanup();
    ObjectBehaviour::LastSyncTimestamp = 0.0f;
    EntityServices::Reset();
    EntityServices::CurrentMapId = [this] { return mapId; };
    EntityServices::IsProcessingPaused = [this] { return paused; };
    EntityServices::ServerTime = [] { return 1000.0; };
    engine::SceneObject& ground = harness.CreateObject("Ground");
    ground.SetLayer(CEngineUtil::Layer_Terrain);
    auto& box = ground.AddComponent<engine::BoxCollider>();
    box.SetSize({400.0f, 1.0f, 400.0f});
    box.SetCenter({0.0f, -0.5f, 0.0f});
    Run("sent = {}\n"
        "function SendProtocol_RoleMove(...)\n"
        "  local args = {...}\n"
        "  for i = 1, select('#', ...) do args[i] = tostring(args[i]) end\n"
        "  sent[#sent + 1] = 'move ' .. table.concat(args, ' ')\n"
        "end\n"
        "function SendProtocol_EntityCollide(id, restart) sent[#sent + 1] = 'collide ' .. id .. ' ' .. restart end\n"
        "function SendProtocol_SkillMoveTurn(...) sent[#sent + 1] = 'turn' end\n"
        "ents = {}\n"
        "calls = {}\n"
        "function note(text) calls[#calls + 1] = text end");
  }
  void TearDown() override {
    CLogicObjectMan<ObjectBehaviour>::Instance().Cleanup();
    EntityServices::Reset();
    Main::Reset();
    ModuleTest::TearDown();
  }

  // A model named `name` at `pos`, attached as `type` with its own table ents[name], whose
  // OnCollideWithOther notes the call and answers `collideAnswer`.
  engine::SceneObject& Entity(const std::string& name, OBJ_TYPE type, int id, const glm::vec3& pos, float radius = 0.4f) {
    engine::SceneObject& root = harness.CreateObject(name);
    root.GetTransform().SetPosition(pos);
    engine::SceneObject& body = harness.CreateObject(name + "_body", &root.GetTransform());
    const bool npcLike = type == OBJ_TYPE::NPC || type == OBJ_TYPE::MONSTER;
    body.SetLayer(type == OBJ_TYPE::HOSTPLAYER ? CEngineUtil::Layer_HostPlayer
                  : npcLike                    ? CEngineUtil::Layer_NPC
                  : type == OBJ_TYPE::ELSEPLAYER ? CEngineUtil::Layer_Player
                                                 : CEngineUtil::Layer_Default);
    body.GetTransform().SetLocalPosition({0.0f, 0.8f, 0.0f});
    body.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
    SetGlobal("_go", &root);
    Run("local name = '" + name + "'\n"
        "local t = {name = name, answer = false}\n"
        "function t:OnCollideWithOther(id, kind) note(self.name .. ' collides ' .. id .. ' ' .. kind) return self.answer end\n"
        "function t:OnCollidingHuge(id) note(self.name .. ' huge ' .. id) return self.answer end\n"
        "function t:OnClick() note(self.name .. ' clicked') end\n"
        "ents[name] = t\n"
        "_G[name] = _go\n"
        "GameUtil.AddObjectComponent(t, _go, " +
        std::to_string(id) + ", " + std::to_string(static_cast<int>(type)) + ", " + std::to_string(radius) + ")");
    return root;
  }

  static ObjectBehaviour& Comp(engine::SceneObject& model) { return *model.GetComponent<ObjectBehaviour>(); }

  // Engine frames, each followed by the entity registry's pass.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      harness.Step(1);
      CLogicObjectMan<ObjectBehaviour>::Instance().Tick(1.0f / 30.0f);
    }
  }

  std::string Calls() { return std::get<std::string>(Value("table.concat(calls, '; ')")); }
  std::string Sent() { return std::get<std::string>(Value("table.concat(sent, '; ')")); }
  void ClearNotes() { Run("calls = {} sent = {}"); }

  int mapId = 7;
  bool paused = false;
};

}  // namespace client::test
