-- A guard beside the path round the wall: dressed in its own hair, skin and dress colours, it
-- stands and idles by itself, greets, then draws its spear for combat (the spear moves from the
-- back to the hand on timed steps) and sheathes it again. Each change is printed with where the
-- spear hangs.
local StanceDemo = {}

local ANIMATION_UNIT = 32
local COMBAT_STATE = 33
local NPC_STAND = 34

local function say(text)
  print("stances: " .. text)
end

local function spearPoint(guard)
  local spear = guard:FindChild("HangPoint_WeaponLeft/Spear") or guard:FindChild("HangPoint_WeaponBack1/Spear")
  if spear == nil then return "nowhere" end
  return string.format("%s (scale %.1f, blade shown %s)", spear.parent.name, spear.localScale.x,
                       tostring(spear:FindChild("Spear_L_Blade").activeSelf))
end

local function drawAndSheathe(guard, combat)
  combat:EnableWeaponStateSwtichable(true)
  combat:ChangeState(false, true, 0.2, 0.4)
  say("the guard draws its spear, still on " .. spearPoint(guard))
  TimerUtil.AddGlobalTimer(0.6, true, function()
    say("the guard holds its spear on " .. spearPoint(guard))
    combat:ChangeState(false, false, 0.2, 0.4)
    TimerUtil.AddGlobalTimer(0.6, true, function()
      say("the guard sheathed its spear on " .. spearPoint(guard))
    end)
  end)
end

function StanceDemo.Run(at)
  GameUtil.AsyncLoad("Assets/Outputs/Models/Guard", function(guard)
    if guard == nil then
      say("the guard model could not be loaded")
      return
    end
    guard.position = Vector3.New(at.x + 3, 0, at.z + 2)
    GameUtil.ChangeHairColor(guard, 90, 50, 20)
    GameUtil.ChangeSkinColor(guard, 230, 200, 180)
    GameUtil.ChangeDressColor(guard, "body", 1, Color.New(1, 0.8, 0, 1), true)
    GameUtil.EnableOutwardPart(guard, 2, false)
    say("the guard is dressed; its hair shown " .. tostring(guard:FindChild("hair").activeSelf))
    GameUtil.EnableOutwardPart(guard, 2, true)
    guard:AddComponent(ANIMATION_UNIT)
    local stand = guard:AddComponent(NPC_STAND)
    stand:Init("stand_c")
    stand:StartIdle()
    say("the guard stands and idles now and then")
    stand:StartNpcTalk()
    say("the guard greets")
    local combat = guard:AddComponent(COMBAT_STATE)
    TimerUtil.AddGlobalTimer(1.2, true, function()
      stand:StopIdle()
      drawAndSheathe(guard, combat)
    end)
  end, true, "models")
end

return StanceDemo
