-- Material effects on the hero model: a white hit flash, a red hit tint,
-- frost on and off, and the dissolve of a death,
-- a step every 15 frames. The host logs each new arrangement of the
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

-- One step every 15 frames from the field's frame.
function EffectDemo.Run(model)
  EffectDemo.model = model
  EffectDemo.frames = 0
  EffectDemo.step = 0
end

function EffectDemo.Tick()
  if EffectDemo.model == nil then return end
  EffectDemo.frames = EffectDemo.frames + 1
  if EffectDemo.frames % 15 ~= 0 then return end
  EffectDemo.step = EffectDemo.step + 1
  local step = steps[EffectDemo.step]
  if step == nil then
    EffectDemo.model = nil
    return
  end
  step[2](EffectDemo.model)
  say(step[1])
end

return EffectDemo
