-- A visit to the sample field: load the world scene, enter it, place the host and the camera,
-- preload the blocks around the host, walk east across the map and back so the background loop
-- streams blocks in, parks and destroys them, then leave the world.
local FieldVisit = {
  state = "idle",  -- idle, loading, preloading, walking, done, failed
  preloaded = false,
  frames = 0,
}

local kScene = "Assets/Outputs/Scenes/SampleField"
local kStart, kEnd, kStep = -300, 300, 4

local function say(text)
  print("world: " .. text)
end

local function leave()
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
  if FieldVisit.direction < 0 and x <= kStart then leave() end
end

local function enter(root)
  if root == nil then
    FieldVisit.state = "failed"
    say("the scene " .. kScene .. " could not be loaded")
    return
  end
  GameUtil.OnWorldLoaded(root)
  local host = GameUtil.GetEntityBaseRes()
  host.name = "HostPlayer"
  host.position = Vector3.New(kStart, 0, 0)
  GameUtil.OnHostPlayerCreate(host)
  GameUtil.OnMainCameraCreate()
  FieldVisit.host = host
  FieldVisit.direction = 1
  FieldVisit.state = "preloading"
  GameUtil.LoadSceneBlocks(kStart, 0, function()
    FieldVisit.preloaded = true
    FieldVisit.state = "walking"
    say("the blocks around the host are loaded")
  end)
end

function FieldVisit.Start()
  FieldVisit.state = "loading"
  GameUtil.AsyncLoad(kScene, enter, true, "scenes")
end

-- Called once per frame by the game's frame timer.
function FieldVisit.Tick()
  if FieldVisit.state == "walking" then walk() end
end

function FieldVisit.IsOver()
  return FieldVisit.state == "done" or FieldVisit.state == "failed"
end

return FieldVisit
