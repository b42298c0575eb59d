-- The graphics options as the settings screen applies them: the quality levels are stored one by
-- one and take effect together. The world is entered at the lowest post-process level, where the
-- quality setting keeps bloom off the main camera; once the blocks around the host are in, the
-- player's chosen levels are applied and bloom joins the camera's chain. The values read back
-- show what the settings now are.
local Graphics = {}

local function say(text)
  print("graphics: " .. text)
end

local function mainCamera()
  return SceneObject.Find("Main Camera")
end

function Graphics.OnEnterWorld()
  GameUtil.SetPostProcessLevel(0)
  GameUtil.ApplyGfxConfig()
  local camera = mainCamera()
  if camera ~= nil then
    GameUtil.EnableBloomHD(camera, true)
  end
  say(string.format("entered at post-process level %d: bloom asked for, the quality setting keeps it off",
    GameUtil.GetPostProcessLevel()))
end

function Graphics.ApplyChosen()
  GameUtil.SetPostProcessLevel(2)
  GameUtil.SetShadowLevel(2)
  GameUtil.ApplyGfxConfig()
  local camera = mainCamera()
  if camera == nil then
    say("no main camera")
    return
  end
  GameUtil.EnableBloomHD(camera, true)
  say(string.format("post-process level %d, shadow level %d: bloom on the main camera", GameUtil.GetPostProcessLevel(),
    GameUtil.GetShadowLevel()))
  say(string.format("fog %s, depth of field %s, water reflection %s, weather %s, fps limit %d",
    tostring(GameUtil.IsUsePostProcessFog()), tostring(GameUtil.IsUseDOF()), tostring(GameUtil.IsUseWaterReflection()),
    tostring(GameUtil.IsUseWeatherEffect()), GameUtil.GetFPSLimit()))
end

return Graphics
