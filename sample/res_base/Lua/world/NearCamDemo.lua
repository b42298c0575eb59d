-- The close-up camera on the host player. The follow camera calls TryEnterNearCam when the player
-- pinches in past its nearest distance: read the profession's framing and fly in. Pinching out of
-- the whole-body framing flies back; the camera closes the close-up's panel as it leaves. The field
-- waits a while for the player's pinches; a run without a player flies in and out by itself.
local NearCamDemo = {}

local kProfession = 1
-- Frames the field waits for a pinch, and the time the flight back to the game camera takes.
local kPatienceFrames = 240
local kFlightBack = 0.7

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

-- The field's wait for the close-up: frames waited, whether the flight in began (and whether the
-- script began it), whether the close-up was reached, and what runs once the camera is back.
local visit = nil

function TryEnterNearCam()
  if visit ~= nil and not visit.entering then
    visit.entering = true
    if not visit.scripted then say("pinched in at frame " .. Time.frameCount .. ": entering the close-up") end
  end
  GameUtil.ReadNearCameraProfConfig(kProfession)
  GameUtil.SetNearCamProfCfg(false)
  GameUtil.SetCameraParams(7, true, nil, 1, function()
    say("arrived at the close-up " .. rigText())
    if visit == nil then return end
    visit.entered = true
    if visit.scripted then
      say("flying back to the game camera from " .. rigText())
      GameUtil.SetCameraParams(7, true, nil, 2, nil)
    end
  end)
end

-- The close-up's own panel: the camera closes it when it flies back to the game view.
function OpenOrCloseUIPanel(name, open)
  say("panel " .. tostring(name) .. (open and " opened" or " closed"))
  if open or name ~= "CPanelUINearCam" or visit == nil or not visit.entered or visit.leaving then return end
  visit.leaving = true
  TimerUtil.AddGlobalTimer(kFlightBack, true, function()
    say("back at the game camera " .. rigText())
    local done = visit.done
    visit = nil
    done()
  end)
end

-- Waits for the player to pinch into the close-up and back out; `done` runs once the camera is
-- back at the game view.
function NearCamDemo.AwaitPinch(done)
  visit = {frames = 0, done = done}
  say("waiting for a pinch into the close-up from frame " .. Time.frameCount)
end

-- One frame of the wait: without a pinch in time the script flies in and straight back out.
function NearCamDemo.Tick()
  if visit == nil or visit.entering then return end
  visit.frames = visit.frames + 1
  if visit.frames >= kPatienceFrames then
    say("no pinch came; flying in by the script")
    visit.scripted = true
    TryEnterNearCam()
  end
end

return NearCamDemo
