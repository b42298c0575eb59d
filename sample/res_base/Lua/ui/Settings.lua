-- The settings strip of the sample scene: a sound toggle and a volume slider at the bottom of
-- the root canvas. The scripts report where the UI sits and what the player set.
local Settings = {}

local RECT_TRANSFORM, TOGGLE, SLIDER, IMAGE = 10, 18, 15, 16

local function RectText(object)
  local rect = object:GetComponent(RECT_TRANSFORM).rect
  return string.format("%gx%g", rect.width, rect.height)
end

function Settings.LogRects()
  local root = SceneObject.Find("UIRootCanvas")
  local strip = SceneObject.Find("UIRootCanvas/SettingsStrip")
  if not root or not strip then
    print("sample game: no settings strip")
    return
  end
  print("sample game: UIRootCanvas " .. RectText(root) .. ", PanelRoot " .. RectText(root:FindChild("PanelRoot"))
        .. ", SettingsStrip " .. RectText(strip))
  Settings.LogSkin()
end

-- The controls' colours come packaged as a data asset, so a skin is a bundle, not a script.
function Settings.LogSkin()
  GameUtil.AsyncLoad("Assets/Outputs/Common/Skin_Controls", function(skin)
    if type(skin) ~= "table" then
      print("sample game: no control skin")
      return
    end
    local pressed = skin.pressedColor
    print(string.format("sample game: control skin pressed colour %g,%g,%g, fade %gs", pressed[1], pressed[2],
                        pressed[3], skin.fadeDuration))
  end, false, "common")
end

function Settings.LogControls(when)
  local sound = SceneObject.Find("UIRootCanvas/SettingsStrip/Toggle_Sound")
  local volume = SceneObject.Find("UIRootCanvas/SettingsStrip/Slider_Volume")
  if not sound or not volume then
    return
  end
  print(string.format("sample game: %s input, Toggle.isOn %s, Slider.value %g", when,
                      tostring(sound:GetComponent(TOGGLE).isOn), volume:GetComponent(SLIDER).value))
end

-- The screen fader's image once the start-up splash has faded out through it.
function Settings.LogScreenFade()
  local fade = SceneObject.Find("UIRootCanvas/ScreenFade")
  if not fade then
    print("sample game: no screen fade image")
    return
  end
  local image = fade:GetComponent(IMAGE)
  print(string.format("sample game: after the splash the screen fade shows %s at alpha %g, blocking touches %s",
                      tostring(image:IsActive()), image.color.a, tostring(image.raycastTarget)))
end

return Settings
