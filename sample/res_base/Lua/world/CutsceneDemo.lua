-- The field's queued cut-scene: a shot camera, a prop that appears, moves and grows, and a shake
-- of the shot camera. The cut-scene plays itself when the field loads; this script only watches
-- the prop and the camera, so the log shows each change and the prop put back after the end.
local CutsceneDemo = {}

local function say(text)
  print("cut-scene: " .. text)
end

local function describe(prop, camera)
  local p = prop.position
  local s = prop.localScale
  return string.format("prop %s at (%.1f, %.1f, %.1f) scale %.1f, shot camera %s",
    prop.activeSelf and "shown" or "hidden", p.x, p.y, p.z, s.x, camera.activeSelf and "on" or "off")
end

-- The loaded field, which holds the cut-scene.
function CutsceneDemo.OnEnterWorld(root)
  CutsceneDemo.root = root
end

function CutsceneDemo.Tick()
  local root = CutsceneDemo.root
  if root == nil then return end
  local prop = root:FindChild("CutsceneDemo/Prop")
  local camera = root:FindChild("CutsceneDemo/ShotCamera")
  if prop == nil or camera == nil then return end
  local now = describe(prop, camera)
  if now ~= CutsceneDemo.last then
    CutsceneDemo.last = now
    say(now)
  end
end

return CutsceneDemo
