-- A second guard tries on outward assets: a braided hair fashion whose braid swings on a
-- spring-bone chain from the head, and a plain armour that takes an embroidery.
-- The hair colour asked for while the braid loads shows once it is on; then the guard's own hair
-- comes back. Each finished change is printed.
local OutwardDemo = {}

local BODY = 0
local HAIR = 2
local HEAD = "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Head"

local function say(text)
  print("outward: " .. text)
end

function OutwardDemo.Run(at)
  GameUtil.AsyncLoad("Assets/Outputs/Models/Guard", function(guard)
    if guard == nil then
      say("the guard model could not be loaded")
      return
    end
    guard.position = Vector3.New(at.x + 5, 0, at.z - 2)
    GameUtil.ChangeOutward(guard, HAIR, "Assets/Outputs/Outward/Hair_Braid", function()
      say("the braid is on, its chain under " .. tostring(guard:FindChild(HEAD .. "/Braid") ~= nil and "the head" or "nothing"))
    end)
    GameUtil.ChangeHairColor(guard, 200, 40, 40)
    GameUtil.ChangeOutward(guard, BODY, "Assets/Outputs/Outward/Armor_Plain", function()
      say("the plain armour is on")
      GameUtil.ChangeDressEmbroidery(guard, "Assets/Outputs/Outward/Emb_Dragon")
      TimerUtil.AddGlobalTimer(0.5, true, function()
        GameUtil.ChangeOutward(guard, HAIR, "", function()
          say("the guard's own hair is back, the braid " .. (guard:FindChild(HEAD .. "/Braid") == nil and "gone" or "left"))
        end)
      end)
    end)
  end, true, "models")
end

return OutwardDemo
