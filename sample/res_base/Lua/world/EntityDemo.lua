-- Entities in the sample field: the host becomes an entity and walks its path round the wall,
-- each of its movement reports sent on to the game server; three monsters walk straight to their
-- points, the NPC turns by 150 degrees in steps, a timer on the host ticks twice, and once round
-- the wall the host dashes into a guard, leaving afterimages behind, and the collision reaches the
-- host's table.
local Protocol = require("net.Protocol")

local EntityDemo = {
  state = "idle",  -- idle, walking, dashing, done
  reports = 0,
  stops = 0,
  waiting = 0,     -- monsters and the NPC still moving
}

local function say(text)
  print("entities: " .. text)
end

-- The host's movement reports: the game server is told the map and where the host stands.
function SendProtocol_RoleMove(_, _, _, _, mapId, isStop, _, x, z)
  EntityDemo.reports = EntityDemo.reports + 1
  if isStop then
    EntityDemo.stops = EntityDemo.stops + 1
    say(string.format("host reports a stop at (%.1f, %.1f)", x, z))
  end
  if CGameSession.Instance:IsConnected() then
    GameUtil.SendProtocol(Protocol.C2S_RoleMove, Protocol.EncodeRoleMove(mapId, x, z))
  end
end

function SendProtocol_EntityCollide(colliderId, restart)
  say("dash collide report " .. colliderId .. " " .. restart)
end

function SendProtocol_SkillMoveTurn() end

-- An entity's table: the host calls back into it by these names.
local function attach(model, id, kind, radius, name)
  local t = { name = name }
  function t:OnCollideWithOther(other, collideKind)
    say(self.name .. " OnCollideWithOther " .. other .. " " .. collideKind)
    return true
  end
  GameUtil.AddObjectComponent(t, model, id, kind, radius)
  return t
end

local LAYER_NPC = 13

local function model(name, x, z, layer)
  local root = SceneObject.New(name)
  root.position = Vector3.New(x, 0, z)
  local body = SceneObject.New(name .. " body")
  body:SetParent(root, false)
  body.localPosition = Vector3.New(0, 0.8, 0)
  if layer ~= nil then
    body.layer = layer
    GameUtil.ResizeCollider(body, 0.8, 1.6, 0.8)
  end
  return root
end

-- The dash leaves afterimages: a ghost of the host every few frames, each a little stronger, all
-- given back once the dash is over (the skill's pool keeps them for the next dash).
local kDashSkill = 1201
local kGhostEvery, kGhostCount = 2, 3

local function leaveGhost()
  local n = #EntityDemo.ghosts + 1
  local ghost = CGhostEffectMan.CreateGhostModel(kDashSkill, EntityDemo.host, 0.3, 0.5, 1, 1 + n)
  if ghost == nil then
    say("no dash ghost could be made")
    return
  end
  EntityDemo.ghosts[n] = ghost
  say(string.format("dash ghost %d at x %.1f", n, ghost.position.x))
end

local function releaseGhosts()
  for _, ghost in ipairs(EntityDemo.ghosts) do
    CGhostEffectMan.ReleaseGhostModel(kDashSkill, ghost)
  end
  local caches = SceneObject.Find("ModeDivide/Caches")
  say(string.format("released %d dash ghosts; the ghost caches hold %d", #EntityDemo.ghosts,
                    caches ~= nil and caches.childCount or 0))
  EntityDemo.ghosts = {}
end

local function arrived()
  EntityDemo.waiting = EntityDemo.waiting - 1
end

local function dash()
  EntityDemo.state = "dashing"
  local host = EntityDemo.host
  EntityDemo.guard = model("guard", host.position.x + 2, host.position.z, LAYER_NPC)
  attach(EntityDemo.guard, 300, 2, 0.5, "guard")
  host.forward = Vector3.New(1, 0, 0)
  GameUtil.AddDashBehavior(host, host.position + Vector3.New(4, 0, 0), 0.5, false, false)
  EntityDemo.dashFrames = 0
  EntityDemo.ghosts = {}
end

function EntityDemo.Start(host, npc)
  EntityDemo.host = host
  EntityDemo.state = "walking"
  host.position = Vector3.New(-10, 0, 0)
  attach(host, 1, 0, 0.3, "hero")
  GameUtil.EnableHostPosSyncWhenMove(true)
  require("world.StanceDemo").Run(host.position)
  require("world.OutwardDemo").Run(host.position)
  local ticks = 0
  local timer
  timer = TimerUtil.AddTimer(host, 0.5, false, function()
    ticks = ticks + 1
    say("hero timer " .. ticks)
    if ticks == 2 then TimerUtil.RemoveTimer(host, timer) end
  end)
  GameUtil.AddMoveBehavior(host, Vector3.New(10, 0, 0), 15, 0, function(result)
    say(string.format("hero round the wall: result %d at (%.1f, %.1f) after %d reports",
                      result, host.position.x, host.position.z, EntityDemo.reports))
    dash()
  end, true, true, false)

  for i, target in ipairs({ { -40, 20 }, { -40, 30 }, { -40, 40 } }) do
    local name = "monster " .. i
    local monster = model(name, -50, target[2])
    attach(monster, 100 + i, 3, 0.5, name)
    EntityDemo.waiting = EntityDemo.waiting + 1
    GameUtil.AddMoveBehavior(monster, Vector3.New(target[1], 0, target[2]), 2 + i, function(result)
      say(string.format("%s walked: result %d at x %.1f", name, result, monster.position.x))
      arrived()
    end, true)
  end
  if npc ~= nil then
    attach(npc, 200, 2, 0.5, "npc")
    EntityDemo.waiting = EntityDemo.waiting + 1
    GameUtil.AddTurnBehavior(npc, npc.forward, 150, function(result)
      local f = npc.forward
      say(string.format("npc turned: result %d, facing (%.2f, %.2f)", result, f.x, f.z))
      arrived()
    end, true, 150)
  end
end

-- Called once per frame while the demo runs.
function EntityDemo.Tick()
  if EntityDemo.state == "dashing" then
    EntityDemo.dashFrames = EntityDemo.dashFrames + 1
    if EntityDemo.dashFrames % kGhostEvery == 1 and #EntityDemo.ghosts < kGhostCount then leaveGhost() end
    if not GameUtil.HasBehavior(EntityDemo.host, 3) and EntityDemo.waiting <= 0 then
      say(string.format("hero dashed: now at x %.1f", EntityDemo.host.position.x))
      releaseGhosts()
      GameUtil.RemoveBehavior(EntityDemo.host, 0)
      EntityDemo.guard:SetActive(false)
      EntityDemo.state = "done"
    elseif EntityDemo.dashFrames > 300 then
      releaseGhosts()
      EntityDemo.state = "done"
    end
  end
end

function EntityDemo.IsOver()
  return EntityDemo.state == "done"
end

return EntityDemo
