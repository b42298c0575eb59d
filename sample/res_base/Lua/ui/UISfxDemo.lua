-- The sample's effects on UI panels: a 2-second glow on the main panel's bag button, reported by
-- its load callback and gone from the panel 20 s after it ended, and endless stars in the bag
-- panel's scroll view, clipped to the view, that move with the list the input scrolls and are
-- stopped and destroyed once it has moved.
local UISfxDemo = {}

local GLOW = "Assets/Outputs/Sfx/UI/Fx_UI_Glow.prefab"
local STARS = "Assets/Outputs/Sfx/UI/Fx_UI_Stars.prefab"
-- Started once the panels' own loads are through, so they keep their frames.
local START_AFTER = 3

local function say(text)
  print("sample game: UI effects " .. text)
end

-- A frame timer that runs `step` until it answers true.
local function everyFrameUntil(step)
  local id
  id = TimerUtil.AddGlobalTimer(0, false, function()
    if step() then TimerUtil.RemoveGlobalTimer(id) end
  end)
end

local function playGlow(button)
  local playedAt = Time.time
  local glow = GameUtil.PlayUISfx(GLOW, button, button, 2, 20, 1, function(fx)
    say("glow loaded on " .. fx.parent.name .. ", playing " .. tostring(GameUtil.IsPlayingUISfx(GLOW, button, button)))
  end)
  TimerUtil.AddGlobalTimer(2.5, true, function()
    say("glow playing after 2.5 s " .. tostring(GameUtil.IsPlayingUISfx(GLOW, button, button)))
  end)
  -- The glow ends after its 2 s and stays 20 s more before the effect player lets it go.
  everyFrameUntil(function()
    if glow.transform ~= nil then return false end
    say(string.format("glow destroyed %.0f s after it stopped", Time.time - playedAt - 2))
    return true
  end)
end

local function playStars(bag)
  local view = bag:FindChild("Scroll_Bag")
  local list = view:FindChild("List_Bag")
  local stars = GameUtil.PlayUISfxClipped(STARS, list, list, view)
  local startY
  -- Once they play, the stars go with the list wherever the input scrolls it.
  everyFrameUntil(function()
    if not GameUtil.IsPlayingUISfx(STARS, list, bag) then return false end
    local y = stars.position.y
    if not startY then
      startY = y
      say("stars playing, clipped to " .. view.name)
      return false
    end
    if math.abs(y - startY) < 1 then return false end
    say("stars moved with the scrolled list while playing")
    GameUtil.StopUISfx(STARS, list, true)
    say("stars stopped, playing " .. tostring(GameUtil.IsPlayingUISfx(STARS, list, bag)))
    return true
  end)
end

function UISfxDemo.Start(mainPanel)
  if not mainPanel then return end
  TimerUtil.AddGlobalTimer(START_AFTER, true, function()
    GameUtil.PreLoadUIFX(STARS)
    playGlow(mainPanel:FindChild("Btn_Bag"))
    playStars(SceneObject.Find("UIRootCanvas/PanelRoot/Panel_Bag"))
  end)
end

return UISfxDemo
