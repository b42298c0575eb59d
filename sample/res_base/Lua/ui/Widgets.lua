-- The main panel's widgets: an icon that glides and one whose glide is cut short, pictures from
-- the common atlas, a fading title,
-- a frame animation, a health bar, a skill cooldown, a sound switch, a server list and a tips
-- frame whose tween group the panel's timeline restarts; and the news page in a web view, whose
-- message the panel logs.
local Widgets = {}

-- The server list's options until the login has read the servers (a run without the update
-- servers reads none); the empty one shows as a blank line.
Widgets.servers = { "a", "", "b" }

local RECT_TRANSFORM, TWEEN_GROUP_PLAYER, GBLOOD, GNEWIOSTOGGLE, GWEBVIEW = 10, 21, 45, 54, 59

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
  function panel:OnDropDown(name, index)
    say("OnDropDown " .. name .. " " .. index .. " '" .. (Widgets.servers[index + 1] or "") .. "'")
  end
end

function Widgets.Open(object)
  Widgets.object = object
  GUI.SetText(object:FindChild("Lab_Title"), "Sample Realm")
  GUI.SetDropDownOption(object:FindChild("Drop_Server"), table.concat(Widgets.servers, ","))
  GameUtil.RegisterUIEventHandler(object, object:FindChild("Bar_Hp"), GBLOOD)
  GameUtil.RegisterUIEventHandler(object, object:FindChild("Sw_Sound"), GNEWIOSTOGGLE)
  Widgets.ShowIcons(object)
end

-- The servers the login read, offered by the drop-down in the same order: its third item picks
-- the third server.
function Widgets.ShowServers(servers)
  local names = {}
  for i, server in ipairs(servers) do names[i] = server.name end
  if #names == 0 then return end
  Widgets.servers = names
  if Widgets.object ~= nil then
    GUI.SetDropDownOption(Widgets.object:FindChild("Drop_Server"), table.concat(names, ","))
  end
  say("server drop-down offers " .. table.concat(names, ", "))
end

-- Pictures from the common atlas: a badge, an item's icon and, for an item whose icon is not in
-- the atlas, the default one. Each image takes its sprite's own size, which the log shows.
local ATLAS = "Assets/Outputs/CommonAtlas/"

local function SizeText(image)
  local size = image:GetComponent(RECT_TRANSFORM).sizeDelta
  return string.format("%d x %d", size.x, size.y)
end

function Widgets.ShowIcons(object)
  local badge = object:FindChild("Img_Badge")
  GameUtil.SetSprite(badge, ATLAS .. "Common/Img_Badge_Gold.png")
  local item = object:FindChild("Img_Item")
  GameUtil.SetItemIcon(item, ATLAS .. "Icon/Item/Img_Item_Potion.png")
  local lost = object:FindChild("Img_ItemLost")
  GameUtil.SetItemIcon(lost, ATLAS .. "Icon/Item/Img_Item_Elixir.png")
  for _, image in ipairs({ badge, item, lost }) do GameUtil.SetNativeSize(image) end
  say("atlas pictures: badge " .. SizeText(badge) .. ", item icon " .. SizeText(item) .. ", missing icon shown as "
      .. SizeText(lost))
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
