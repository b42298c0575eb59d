-- The sample's main panel: loaded from the "interfaces" bundle, linked to this table, sorted and
-- then opened to events. Every handler the panel's controls reach writes one line.
local MainPanel = {}
local Widgets = require("ui.Widgets")
local ChatLine = require("ui.ChatLine")
local StageShow = require("ui.StageShow")
local ModelView = require("ui.ModelView")

local UI_EVENT_LISTENER, SLIDER = 38, 15
local OPEN_AFTER_FRAMES = 20

local function say(text)
  print("sample game: Panel_Main " .. text)
end

function MainPanel:OnClick(name)
  say("OnClick " .. name)
end

function MainPanel:OnClickGameObject(go)
  say("OnClickGameObject " .. go.name)
end

local IMAGE = 16

function MainPanel:OnToggle(name, isOn)
  say("OnToggle " .. name .. " " .. tostring(isOn))
  -- The toggle's two-state look listens after this panel, so it is read on the next frame.
  MainPanel.lookPending = name
end

function MainPanel:OnValueChanged(name, text)
  say("OnValueChanged " .. name .. " '" .. text .. "'")
end

function MainPanel:OnEndEdit(name, text)
  say("OnEndEdit " .. name .. " '" .. text .. "'")
  ChatLine.AfterEdit(MainPanel.object, name)
end

function MainPanel:OnSliderChanged(name, value)
  say("OnSliderChanged " .. name .. " " .. value)
end

function MainPanel:HandlePointerClick(go)
  say("HandlePointerClick " .. (go and go.name or "nothing"))
end

Widgets.Extend(MainPanel)
ChatLine.Extend(MainPanel)

function NotifyClick(panelName)
  say("NotifyClick " .. panelName)
end

-- The click sound's name, chosen by the scripts.
function GetResPath(key)
  if key == "GUISound_Btn_Press" then return "ui_btn_press" end
  if key == "GUISound_RollDown" then return "ui_roll_down" end
  if key == "GUISound_RollUp" then return "ui_roll_up" end
  return nil
end

function MainPanel.Open()
  local panel = GameUtil.SyncLoadPanel("Panel_Main", false)
  if not panel then
    say("not loaded")
    return
  end
  panel:SetParent(SceneObject.Find("UIRootCanvas/PanelRoot"), false)
  MainPanel.object = panel
  local listener = panel:GetComponent(UI_EVENT_LISTENER)
  MainPanel.listener = listener
  listener:SetLuaHandlerLink(MainPanel)
  listener:RegisterHandler()
  GameUtil.SetupUISorting(panel, 1, 10)
  say("sorting order " .. GameUtil.GetPanelSortingOrder(panel))
  local slider = panel:FindChild("Slider_Zoom")
  GameUtil.RegisterUIEventHandler(panel, slider, SLIDER)
  Widgets.Open(panel)
  ChatLine.Open(panel)
  StageShow.Open(panel)
  ModelView.Open(panel)
  MainPanel.frames = 0
end

-- Called each frame: opens the gate after a while and plays the panel's timeline once.
function MainPanel.Tick()
  if not MainPanel.listener then return end
  MainPanel.frames = MainPanel.frames + 1
  if MainPanel.lookPending then
    local name = MainPanel.lookPending
    MainPanel.lookPending = nil
    local look = MainPanel.object:FindChild(name):GetComponent(IMAGE).color
    say(string.format("%s look %.1f %.1f %.1f", name, look.r, look.g, look.b))
  end
  if MainPanel.frames == OPEN_AFTER_FRAMES then
    MainPanel.listener:EnableUIEvent(true)
    say("events on")
    -- The panel root's shaker takes the timeline's shake; by 0.5 s the root is off its rest pose.
    MainPanel.listener:AddEvt_Shake("intro", 0.2, 3, 0.5)
    Widgets.Start(MainPanel.listener)
    MainPanel.listener:AddEvt_LuaCB("intro", 0.5, function()
      say("timeline 0.5 s")
      local root = SceneObject.Find("UIRootCanvas/PanelRoot").localPosition
      say(string.format("panel root shaken to (%.3f, %.3f)", root.x, root.y))
      GameUtil.HidePanel(MainPanel.object, true)
      say("hidden on layer " .. MainPanel.object.layer)
      GameUtil.HidePanel(MainPanel.object, false)
      say("shown on layer " .. MainPanel.object.layer)
    end)
  end
end

return MainPanel
