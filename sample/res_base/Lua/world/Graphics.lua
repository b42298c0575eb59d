-- The graphics options as the settings screen applies them on entering the world: the quality
-- levels are stored one by one and take effect together, then the main camera gets its bloom.
-- The values read back show what the quality setting now permits.
local Graphics = {}

local function say(text)
  print("graphics: " .. text)
end

function Graphics.ApplyOnEnter()
  GameUtil.SetPostProcessLevel(2)
  GameUtil.SetShadowLevel(2)
  GameUtil.ApplyGfxConfig()
  say(string.format("post-process level %d, shadow level %d, real-time shadows %s",
    GameUtil.GetPostProcessLevel(), GameUtil.GetShadowLevel(), tostring(GameUtil.GetShadowLevel() > 0)))
  local camera = SceneObject.Find("Main Camera")
  if camera == nil then
    say("no main camera")
    return
  end
  GameUtil.EnableBloomHD(camera, true)
  say(string.format("bloom on the main camera; fog %s, depth of field %s, weather %s, fps limit %d",
    tostring(GameUtil.IsUsePostProcessFog()), tostring(GameUtil.IsUseDOF()), tostring(GameUtil.IsUseWeatherEffect()),
    GameUtil.GetFPSLimit()))
end

return Graphics
