-- The player's hands on the sample field: the host's answers to the input manager's calls, and a
-- log of the follow camera whenever a finger goes down or lifts, so a drag shows how it turned
-- the camera and a pinch how it moved it in. Once the host walks, an idle countdown of 3 s runs.
local InputDemo = { started = false, touching = false, sleeps = 0 }

local function say(text)
  print("input: " .. text)
end

local function cameraText()
  local x, z = GameUtil.GetGameCamDirXZ()
  return string.format("camera direction (%.2f, %.2f), distance %.2f", x, z, GameUtil.GetGameCamDestDistOffset())
end

function OnClickGround(point)
  say(string.format("ground tapped at (%.1f, %.1f, %.1f)", point.x, point.y, point.z))
end

function OnJoystickPressEvent(x, y)
  say(string.format("joystick %.2f, %.2f", x, y))
end

function OnInputKeyCode(code)
  say("key " .. code)
end

function OnDoubleInputKeyCode(code)
  say("key " .. code .. " twice")
end

function BeginSleeping()
  InputDemo.sleeps = InputDemo.sleeps + 1
  say("power saving after 3 s without a touch (" .. InputDemo.sleeps .. ")")
  GameUtil.EnterSleeping()
end

function OnSingleDrag(dx)
  say(string.format("login screen dragged by %.1f", dx))
end

function OnTwoFingersDrag(delta)
  say(string.format("login screen pinched by %.1f", delta))
end

-- Called once per frame by the game's frame timer while the host is in the field.
function InputDemo.Tick(fieldState)
  if not InputDemo.started and fieldState == "walking" then
    InputDemo.started = true
    GameUtil.SetSleepingCD(3)
    GameUtil.StartSleepingCD()
    say("in the field at frame " .. Time.frameCount .. ", " .. cameraText())
  end
  if not InputDemo.started then return end
  local touching = GameUtil.HasTouchOne()
  if touching ~= InputDemo.touching then
    InputDemo.touching = touching
    say((touching and "finger down at frame " or "fingers lifted at frame ") .. Time.frameCount .. ", " .. cameraText())
  end
end

return InputDemo
