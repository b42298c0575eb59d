-- Material effects on the hero model, one every half second: a white hit flash, a red hit tint,
-- frost on and off, and the dissolve of a death. The host logs each new arrangement of the
-- model's materials.
local EffectDemo = {}

local function say(text)
  print("effects: " .. text)
end

local steps = {
  { "hit flash", function(m) GameUtil.AddObjectEffect(m, 7, 0.3, 1, 1, 1, 1, 2) end },
  { "hit tint on", function(m) GameUtil.AddObjectEffect(m, 6, true, 1, 0.2, 0.2, 3) end },
  { "frozen", function(m) GameUtil.AddObjectEffect(m, 10, true) end },
  { "thawed", function(m) GameUtil.AddObjectEffect(m, 10, false) end },
  { "hit tint off", function(m) GameUtil.AddObjectEffect(m, 6, false) end },
  { "dissolving", function(m) GameUtil.AddObjectEffect(m, 13, 1.5, 174, 69, 0, 128) end },
}

function EffectDemo.Run(model)
  local i = 0
  local timer
  timer = TimerUtil.AddTimer(model, 0.5, false, function()
    i = i + 1
    local step = steps[i]
    if step == nil then
      TimerUtil.RemoveTimer(model, timer)
      return
    end
    step[2](model)
    say(step[1])
  end)
end

return EffectDemo
