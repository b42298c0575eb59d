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

-- Once a frame: server time = client time + game time (the gap is client minus server).
function Weather.Tick()
  GameUtil.SetServerTimeGap(-Time.time * 1000)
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
