-- The main panel's bag tip and its little showcase stage: the tip is placed beside the bag button
-- inside the safe area, and the stage's hero channel plays its greeting once, telling the panel
-- when it has run its length.
local StageShow = {}

local RECT_TRANSFORM = 10
local GUI_SCENE = 53

local function say(text)
  print("sample game: Panel_Main " .. text)
end

function StageShow.Open(panel)
  local bag = panel:FindChild("Btn_Bag")
  local tip = panel:FindChild("Frame_BagTip")
  GameUtil.SetTipsPosition(bag, tip)
  local placed = tip:GetComponent(RECT_TRANSFORM).anchoredPosition
  say(string.format("bag tip at %.0f %.0f", placed.x, placed.y))

  local stage = panel:FindChild("Stage_Show"):GetComponent(GUI_SCENE)
  stage:Init()
  stage:PossessImage(panel:FindChild("Img_Stage"), 1)
  stage:SetLuaHandler(StageShow,
    function(self, channel, sequence) say("stage finished " .. channel .. " " .. sequence) end,
    function(self, event) say("stage event " .. event) end)
  say(string.format("stage plays greet for %.1f s", stage:PlaySequence(0, "greet")))
end

return StageShow
