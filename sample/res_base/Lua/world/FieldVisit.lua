-- A visit to the sample field: load the world scene, enter it, place the host and the camera,
-- preload the blocks around the host, walk east across the map and back so the background loop
-- streams blocks in, parks and destroys them, stroll past a wall toward an NPC, glide the camera
-- to the NPC and back, wait for the player to pinch into a close-up of the host and back out
-- (world/NearCamDemo.lua), run the scripted camera shots (world/CameraShotsDemo.lua), let the
-- entities move (world/EntityDemo.lua), play the cut-scenes and the screen effects
-- (world/CgDemo.lua), then leave the world. The
-- follow camera's pull-in at the wall and the NPC's visibility are logged.
local FieldPaths = require("world.FieldPaths")
local CutsceneDemo = require("world.CutsceneDemo")
local Graphics = require("world.Graphics")
local Weather = require("world.Weather")
local EntityDemo = require("world.EntityDemo")
local Sounds = require("world.Sounds")
local NearCamDemo = require("world.NearCamDemo")
local CameraShotsDemo = require("world.CameraShotsDemo")
local CgDemo = require("world.CgDemo")
local BlockWatch = require("world.BlockWatch")

local FieldVisit = {
  state = "idle",  -- idle, loading, preloading, walking, strolling, gliding, closeup, shots, entities, cutscenes, done, failed
  preloaded = false,
  frames = 0,
}

local kScene = "Assets/Outputs/Scenes/SampleField"
local kStart, kEnd, kStep = -300, 300, 4
-- The stroll past the wall is slow enough for the follow camera to keep up.
local kStrollStart, kStrollEnd, kStrollStep = -250, -150, 0.5

local function say(text)
  print("world: " .. text)
end

-- The follow camera every 10 strolling frames: the distance it keeps, how far the rig really is
-- from the host's head, its direction and whether the NPC shows. The walk before the stroll moves
-- the host 4 units a frame (120 a second), faster than the camera's look-at point may follow (50
-- a second), and the stroll starts 50 units from where the walk ended: the rig comes in from far
-- behind and closes on the host over the first frames. A wall between the rig and the host pulls
-- it in closer than its distance.
local function logCamera()
  local rig = SceneObject.Find("MainCameraRoot")
  local host = FieldVisit.host
  local distance = GameUtil.GetGameCamCurDistOffset()
  local real = -1
  if rig ~= nil then
    local d = rig.position - (host.position + Vector3.New(0, 1.25, 0))
    real = math.sqrt(d.x * d.x + d.y * d.y + d.z * d.z)
  end
  local why = ""
  if real > distance + 1 then
    why = FieldVisit.toldCatchUp and " (catching up)"
          or " (catching up: the camera follows at most 50 units a second, the walk went at 120)"
    FieldVisit.toldCatchUp = true
  elseif real >= 0 and real < distance - 1 then
    why = " (a wall pulls it in)"
  end
  local x, z = GameUtil.GetGameCamDirXZ()
  local onScreen = FieldVisit.npc ~= nil and GameUtil.IsGameObjectInCamera(FieldVisit.npc, Vector3.New(1, 2, 1))
  say(string.format("camera at x %d: keeps %.2f from the host, the rig is %.2f from the host's head%s, "
                    .. "direction (%.2f, %.2f), npc on screen %s",
                    host.position.x, distance, real, why, x, z, tostring(onScreen)))
end

local function leave()
  BlockWatch.Summary()
  GameUtil.OnWorldRelease()
  GameUtil.OnMainCameraDestroy()
  GameUtil.OnHostPlayerDestroy()
  FieldVisit.state = "done"
  say("left the sample field after " .. FieldVisit.frames .. " walking frames")
end

-- One frame of the walk: east to the far edge, then back to the start.
local function walk()
  local host = FieldVisit.host
  local x = host.position.x + FieldVisit.direction * kStep
  if x >= kEnd then
    FieldVisit.direction = -1
    say("reached the east edge")
  end
  host.position = Vector3.New(x, 0, 0)
  FieldVisit.frames = FieldVisit.frames + 1
  -- The field's light regions meet at x = 0: the west half is region 1, the east half region 2.
  if FieldVisit.direction > 0 and x >= 0 and x - kStep < 0 then
    say("the host walks into light region 2")
  elseif FieldVisit.direction > 0 and x >= 200 and x - kStep < 200 then
    Weather.StopRain()
  end
  if FieldVisit.direction < 0 and x <= kStart then
    FieldVisit.state = "strolling"
    FieldVisit.strollFrames = 0
    Sounds.OnWalkEnd()
    host.position = Vector3.New(kStrollStart, 0, 0)
  end
end

local function startGlide()
  if FieldVisit.npc == nil then
    leave()
    return
  end
  -- Talk to the NPC: the camera glides to its close-up point and, once there, back again.
  FieldVisit.state = "gliding"
  FieldVisit.glideFrames = 0
  GameUtil.SetCameraParams(4, FieldVisit.npc, 1, function()
    say("camera: arrived at the npc after " .. FieldVisit.glideFrames .. " frames")
    FieldVisit.glideFrames = 0
    GameUtil.SetCameraParams(4, FieldVisit.npc, 2, function()
      say("camera: back from the npc after " .. FieldVisit.glideFrames .. " frames")
      GameUtil.SetCameraParams(2)
      FieldVisit.state = "closeup"
      NearCamDemo.AwaitPinch(function()
        -- The scripted shots once the close-up has flown back.
        FieldVisit.state = "shots"
        CameraShotsDemo.Run(FieldVisit.host, FieldVisit.npc, function()
          FieldVisit.state = "entities"
          EntityDemo.Start(FieldVisit.host, FieldVisit.npc)
        end)
      end)
    end)
  end)
end

-- One frame of the stroll past the wall toward the NPC, the camera logged every 10 frames.
local function stroll()
  local host = FieldVisit.host
  local x = host.position.x + kStrollStep
  host.position = Vector3.New(x, 0, 0)
  FieldVisit.strollFrames = FieldVisit.strollFrames + 1
  if FieldVisit.strollFrames % 10 == 0 then logCamera() end
  if FieldVisit.strollFrames == 1 then Sounds.OnNearWall() end
  if x >= kStrollEnd then startGlide() end
end

-- One frame of the glide: where the rig is on its way.
local function glide()
  FieldVisit.glideFrames = FieldVisit.glideFrames + 1
  local rig = SceneObject.Find("MainCameraRoot")
  if rig ~= nil then
    local p = rig.position
    say(string.format("camera glide frame %d: (%.2f, %.2f, %.2f)", FieldVisit.glideFrames, p.x, p.y, p.z))
  end
end

local function enter(root)
  if root == nil then
    FieldVisit.state = "failed"
    say("the scene " .. kScene .. " could not be loaded")
    return
  end
  say("the scene " .. kScene .. " is loaded from the \"scenes\" bundle")
  BlockWatch.Start(root)
  -- The host and the scene's camera first: the weather blender starts from the look of the host's
  -- light region and takes the player light the camera set-up makes as its sun.
  local host = GameUtil.GetEntityBaseRes()
  host.name = "HostPlayer"
  host.position = Vector3.New(kStart, 0, 0)
  GameUtil.OnHostPlayerCreate(host)
  GameUtil.OnMainCameraCreate()
  GameUtil.OnWorldLoaded(root)
  CutsceneDemo.OnEnterWorld(root)
  FieldPaths.Report()
  GameUtil.OnFinishEnterWorld()
  Sounds.OnEnterField(host)
  Graphics.OnEnterWorld()
  GameUtil.SetCameraParams(2)
  GameUtil.SetGameCamHeightOffsetInterval(1.25, 1.25, true)
  FieldVisit.npc = SceneObject.Find("Npc")
  FieldVisit.host = host
  FieldVisit.direction = 1
  FieldVisit.state = "preloading"
  GameUtil.LoadSceneBlocks(kStart, 0, function()
    FieldVisit.preloaded = true
    Graphics.ApplyChosen()
    FieldVisit.state = "walking"
    say("the blocks around the host are loaded")
    Weather.StartRain()
  end)
end

function FieldVisit.Start()
  FieldVisit.state = "loading"
  GameUtil.AsyncLoad(kScene, enter, true, "scenes")
end

-- Called once per frame by the game's frame timer.
function FieldVisit.Tick()
  require("world.MaterialEffectDemo").Tick()
  Weather.Tick()
  CutsceneDemo.Tick()
  if FieldVisit.state == "walking" then
    walk()
    BlockWatch.Tick(FieldVisit.host.position.x)
  elseif FieldVisit.state == "strolling" then
    stroll()
    BlockWatch.Tick(FieldVisit.host.position.x)
  elseif FieldVisit.state == "gliding" then
    glide()
  elseif FieldVisit.state == "closeup" then
    NearCamDemo.Tick()
  elseif FieldVisit.state == "entities" then
    EntityDemo.Tick()
    if EntityDemo.IsOver() then
      FieldVisit.state = "cutscenes"
      CgDemo.Start()
    end
  elseif FieldVisit.state == "cutscenes" then
    CgDemo.Tick()
    if CgDemo.IsOver() then leave() end
  end
end

function FieldVisit.IsOver()
  return FieldVisit.state == "done" or FieldVisit.state == "failed"
end

return FieldVisit
