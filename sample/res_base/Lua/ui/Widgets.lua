-- The main panel's widgets: an icon that glides and one whose glide is cut short, a fading title,
-- a frame animation, a health bar, a skill cooldown, a sound switch, a server list and a tips
-- frame whose tween group the panel's timeline restarts; and the news page in a web view, whose
-- message the panel logs.
local Widgets = {}

local TWEEN_GROUP_PLAYER, GBLOOD, GNEWIOSTOGGLE, GWEBVIEW = 21, 45, 54, 59

local function say(text)
  print("sample game: Panel_Main " .. text)
end

-- Added to the panel table: what the widgets report.
function Widgets.Extend(panel)
  function panel:OnTweenDone(name, id)
    say("OnTweenDone " .. name .. " " .. id)
  end
  function panel:OnReceiveWebViewMessage(message)
    say("OnReceiveWebViewMessage " .. message)
  end
  function panel:OnInitItem(item, list, index)
    say("OnInitItem " .. item.name .. " " .. list .. " " .. index)
  end
end

function Widgets.Open(object)
  Widgets.object = object
  GUI.SetText(object:FindChild("Lab_Title"), "Sample Realm")
  GUI.SetDropDownOption(object:FindChild("Drop_Server"), "a,,b")
  GameUtil.RegisterUIEventHandler(object, object:FindChild("Bar_Hp"), GBLOOD)
  GameUtil.RegisterUIEventHandler(object, object:FindChild("Sw_Sound"), GNEWIOSTOGGLE)
end

-- Once the panel takes events.
function Widgets.Start(listener)
  local object = Widgets.object
  local icon = object:FindChild("Img_Icon")
  GameUtil.DoMove(icon, Vector3.New(100, 0, 0), 1, 7, 0.2, function() say("icon arrived") end)
  local other = object:FindChild("Img_Icon2")
  GameUtil.DoMove(other, Vector3.New(100, 50, 0), 1, 7, 0, function() say("never logged") end)
  GameUtil.DoKill(other)
  GameUtil.DoAlpha(object:FindChild("Lab_Title"), 0.5, 0.5, function() say("title faded") end)
  local bar = object:FindChild("Bar_Hp"):GetComponent(GBLOOD)
  bar:SetValue(0.5)
  local label = object:FindChild("Img_Skill/Lab_Cd")
  GameUtil.AddCooldownComponent(object:FindChild("Img_Skill"), 0, 3000, label, function() say("cooldown over") end, false)
  local notice = object:FindChild("Web_Notice"):GetComponent(GWEBVIEW)
  notice:Init(object)
  notice:Load("https://notice.sample-realm.test/news")
  GameUtil.PlaySequenceFrame(object:FindChild("Img_Frames"), function() say("frames played") end)
  local player = object:FindChild("Frame_Tips"):GetComponent(TWEEN_GROUP_PLAYER)
  listener:AddEvt_PlayDotween("tips", 0.2, player, "show")
end

return Widgets
