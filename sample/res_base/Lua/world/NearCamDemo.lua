-- The close-up camera on the host player: read the profession's framing, fly in, report where
-- the camera settled, then fly back to the follow camera. The follow camera also calls
-- TryEnterNearCam itself when the player pinches in past its nearest distance.
local NearCamDemo = {}

local kProfession = 1

local function say(text)
  print("nearcam: " .. text)
end

local function rigText()
  local rig = SceneObject.Find("MainCameraRoot")
  if rig == nil then return "(no camera)" end
  local p = rig.position
  return string.format("(%.2f, %.2f, %.2f)", p.x, p.y, p.z)
end

-- Shared with the other camera demos, which report the rig the same way.
NearCamDemo.RigText = rigText

local onArrived = nil

function TryEnterNearCam()
  GameUtil.ReadNearCameraProfConfig(kProfession)
  GameUtil.SetNearCamProfCfg(false)
  GameUtil.SetCameraParams(7, true, nil, 1, function()
    say("arrived at the close-up " .. rigText())
    if onArrived ~= nil then
      local next = onArrived
      onArrived = nil
      next()
    end
  end)
end

-- The close-up's own panel: the camera closes it when it flies back to the game view.
function OpenOrCloseUIPanel(name, open)
  say("panel " .. tostring(name) .. (open and " opened" or " closed"))
end

-- Flies in and straight back out; `done` runs once the flight back has begun.
function NearCamDemo.Run(done)
  onArrived = function()
    GameUtil.SetCameraParams(7, true, nil, 2, nil)
    say("flying back to the game camera from " .. rigText())
    done()
  end
  TryEnterNearCam()
end

return NearCamDemo
