-- The main panel's chat line: a rich text with a smiley and a shop link. A tap on the link (or on
-- the plain words) comes back through the panel table; after the player ends an edit of the chat
-- input, a smiley is appended to it.
local ChatLine = {}

local GTEXT = 46
local CHAT_TEXT_ID = 7
local INPUT_FIELD = 17

local function say(text)
  print("sample game: Panel_Main " .. text)
end

function ChatLine.Extend(panel)
  function panel:OnGTextClick(textId, linkId)
    say("OnGTextClick " .. textId .. " " .. linkId)
  end
end

function ChatLine.Open(object)
  local line = object:FindChild("Txt_Chat")
  local text = line:GetComponent(GTEXT)
  text.text = "hi [e]1001[-] [l]#00FF00 shop[-]"
  text.TextID = CHAT_TEXT_ID
  GameUtil.RegisterUIEventHandler(object, line, GTEXT)
  say("emoji to pick from: " .. GameUtil.GetEmojiCount())
end

function ChatLine.AfterEdit(object, name)
  if name ~= "Input_Chat" then return end
  local input = object:FindChild("Input_Chat")
  GameUtil.InputEmoji(input, 0)
  say("chat input now '" .. input:GetComponent(INPUT_FIELD).text .. "'")
end

return ChatLine
