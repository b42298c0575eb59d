-- The scripted camera shots after the close-up: the appearance screen's view of the host and back,
-- the dungeon's end shot (placed by SetCameraParamsEX), a boss entrance riding the NPC's camera
-- point with the flight back to the game camera, and a skill swing around the host. Each shot's
-- end is logged with where the camera rig stands.
local NearCamDemo = require("world.NearCamDemo")
local CameraShotsDemo = {}

local rigText = NearCamDemo.RigText

local EXTERIOR, DUNGEON, BOSS, GAME = 6, 5, 8, 2

local function say(text)
  print("camera shots: " .. text)
end

local function skill(host, done)
  -- A quarter turn around a point 2 ahead of the host over half a second, tilted 10 degrees down.
  GameUtil.SetSkillActCamMode(host, 90, 2, 0.5, 10)
  say("skill swing from " .. rigText())
  TimerUtil.AddGlobalTimer(0.7, true, function()
    say("skill swing over at " .. rigText())
    GameUtil.SetCameraParams(GAME)
    done()
  end)
end

local function boss(host, npc, done)
  local bone = SceneObject.Find("SampleField/Npc/DCamPos")
  if bone == nil then
    say("the npc has no camera point; no boss shot")
    skill(host, done)
    return
  end
  -- The boss comes in through a short fade to black: 0.1 s in, 0.2 s held, 0.3 s out.
  GameUtil.AddCameraOrScreenEffect(4, true, 100, 200, 300, 0, 0, 0, 255)
  GameUtil.SetCameraParams(BOSS, true, bone, 1, nil)
  say("boss shot riding the npc's camera point at " .. rigText())
  GameUtil.StartBossCamMove(0.5, function()
    say("boss shot back at the game camera " .. rigText())
    skill(host, done)
  end)
end

local function dungeon(host, npc, done)
  GameUtil.SetCameraParamsEX(DUNGEON, Vector3.New(0, 1.6, 2.5), Vector3.New(10, 180, 0), 40)
  GameUtil.SetCameraParams(DUNGEON, true, host, 1, function()
    say("dungeon end shot settled at " .. rigText())
    boss(host, npc, done)
  end)
end

function CameraShotsDemo.Run(host, npc, done)
  -- Three quarters round to the host's left, 8 degrees above, 3.5 away, looking at 1.2.
  GameUtil.SetExteriorCamParams(300, 8, 3.5, 1.2, 1.5)
  GameUtil.SetCameraParams(EXTERIOR, true, nil, 1, function()
    say("exterior view arrived at " .. rigText())
    GameUtil.SetCameraParams(EXTERIOR, false, nil, 2, function()
      say("exterior view back at the game camera " .. rigText())
      dungeon(host, npc, done)
    end)
  end)
end

return CameraShotsDemo
