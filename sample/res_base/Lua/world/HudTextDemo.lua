-- Floating combat text over the hero once the field walk begins: a hit, a critical hit and a heal
-- (styles 0, 1 and 4). The texts on show are counted half a second in, while they rise, and two
-- and a half seconds in, when each has ended its two-second life and gone back to the pool.
local HudTextDemo = { startedAt = nil, counted = {} }

local RECT_TRANSFORM = 10
local PARKED_X = 10000
local LAYERS = { "UIRootCanvas/Panel_HUD/HUDTextLayer", "UIRootCanvas/Panel_HUD/HUDTextTopLayer" }
local COUNT_AT = { 0.5, 2.5 }

local function Log(text)
  print("sample game: hud text: " .. text)
end

-- The texts switched on and not parked off the screen, on both layers.
local function CountShown()
  local shown = 0
  for _, path in ipairs(LAYERS) do
    local layer = SceneObject.Find(path)
    if layer ~= nil then
      for i = 0, layer.childCount - 1 do
        local text = layer:GetChild(i)
        if text.name == "HUDText" and text.activeSelf
            and text:GetComponent(RECT_TRANSFORM).anchoredPosition.x ~= PARKED_X then
          shown = shown + 1
        end
      end
    end
  end
  return shown
end

function HudTextDemo.Tick(field)
  if HudTextDemo.startedAt == nil then
    if field.state ~= "walking" or field.host == nil then return end
    HudTextDemo.startedAt = Time.time
    GameUtil.ShowHUDText("-128", field.host, 0)
    GameUtil.ShowHUDText("-512", field.host, 1)
    GameUtil.ShowHUDText("+64", field.host, 4)
    Log("three texts over the hero, " .. CountShown() .. " on show")
    return
  end
  local elapsed = Time.time - HudTextDemo.startedAt
  for i, at in ipairs(COUNT_AT) do
    if not HudTextDemo.counted[i] and elapsed >= at then
      HudTextDemo.counted[i] = true
      Log(string.format("%d on show at %.1f s", CountShown(), at))
    end
  end
end

return HudTextDemo
