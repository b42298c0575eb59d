-- Material effects on the hero model: a white hit flash, a red hit tint,
-- frost on and off, a radial blur centred on the hero, and the dissolve of a death,
-- a step every 15 frames. The host logs each new arrangement of the
-- model's materials.
local MaterialEffectDemo = {}

local function say(text)
  print("material effects: " .. text)
end

local steps = {
  { "hit flash", function(m) GameUtil.AddObjectEffect(m, 7, 0.3, 1, 1, 1, 1, 2) end },
  { "hit tint on", function(m) GameUtil.AddObjectEffect(m, 6, true, 1, 0.2, 0.2, 3) end },
  { "frozen", function(m) GameUtil.AddObjectEffect(m, 10, true) end },
  { "thawed", function(m) GameUtil.AddObjectEffect(m, 10, false) end },
  { "hit tint off", function(m) GameUtil.AddObjectEffect(m, 6, false) end },
  { "radial blur", function(m) GameUtil.AddObjectEffect(m, 16, "", 0.2, 0.5, 0.8, 1.5, 0.3) end },
  { "dissolving", function(m) GameUtil.AddObjectEffect(m, 13, 1.5, 174, 69, 0, 128) end },
}

-- One step every 15 frames from the field's frame.
function MaterialEffectDemo.Run(model)
  MaterialEffectDemo.model = model
  MaterialEffectDemo.frames = 0
  MaterialEffectDemo.step = 0
end

function MaterialEffectDemo.Tick()
  if MaterialEffectDemo.model == nil then return end
  MaterialEffectDemo.frames = MaterialEffectDemo.frames + 1
  if MaterialEffectDemo.frames % 15 ~= 0 then return end
  MaterialEffectDemo.step = MaterialEffectDemo.step + 1
  local step = steps[MaterialEffectDemo.step]
  if step == nil then
    MaterialEffectDemo.model = nil
    return
  end
  step[2](MaterialEffectDemo.model)
  say(step[1])
end

return MaterialEffectDemo
