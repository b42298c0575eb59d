-- The sample's weather: the host calls "ChangeCurrentWeather" with the day phase whenever it
-- changes (and on entering a scene). The sample server has no clock of its own, so its day runs on
-- game time: the server clock is moved forward with the game's frames, and the 16-second day of
-- Configs/WeatherTimeConfigXml.xml passes several times during the field visit.
local Weather = { phases = {} }

local kPhaseNames = { [0] = "Morning", [1] = "Day", [2] = "Dusk", [3] = "Night" }

function ChangeCurrentWeather(phase)
  local name = kPhaseNames[phase] or tostring(phase)
  Weather.phases[#Weather.phases + 1] = name
  print(string.format("weather: day phase %s at %.1f s", name, Time.time))
end

local LIGHT = 9

-- The blender moves the player light from one look's intensity to the next over the blend time:
-- the walk watches it and tells where a blend starts, how it goes and where it settles.
local sun = { moving = false, frames = 0 }

local function watchSun()
  local object = SceneObject.Find("PlayerLight")
  local light = object ~= nil and object:GetComponent(LIGHT) or nil
  if light == nil then
    sun.last = nil
    return
  end
  local now = light.intensity
  local last = sun.last
  sun.last = now
  if last == nil then return end
  if math.abs(now - last) > 1e-4 then
    if not sun.moving then
      sun.moving, sun.frames, sun.from = true, 0, last
      print(string.format("weather: blend starts at %.1f s, sun light %.2f", Time.time, last))
    end
    sun.frames = sun.frames + 1
    if sun.frames % 10 == 0 then
      print(string.format("weather: blending, sun light %.2f after %d frames", now, sun.frames))
    end
  elseif sun.moving then
    sun.moving = false
    print(string.format("weather: blend settles at %.1f s, sun light %.2f -> %.2f over %d frames",
                        Time.time, sun.from, now, sun.frames))
  end
end

-- Once a frame: server time = client time + game time (the gap is client minus server).
function Weather.Tick()
  GameUtil.SetServerTimeGap(-Time.time * 1000)
  watchSun()
end

function Weather.StartRain()
  print("weather: rain starts")
  GameUtil.DebugCommand("dn 9")
end

function Weather.StopRain()
  print("weather: rain stops")
  GameUtil.DebugCommand("dn 11")
end

return Weather
