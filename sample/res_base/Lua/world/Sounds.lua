-- The sample's sounds: the login music and a UI click before the world, then the field's music
-- with its area switch, the field's ambience by the weather, an effect at the host and a 2D
-- pickup sound once the field is entered. The host's footsteps come from its run clip's events.
local Sounds = {}

local ANIMATION_UNIT = 32

local function say(text)
  print("sound: " .. text)
end

function Sounds.OnLogin()
  GameUtil.SetBGMSysVolume(0.8)
  GameUtil.SetSoundBGMVolume(0.5, true)
  GameUtil.SetEffectSysVolume(1.0)
  GameUtil.SetSoundEffectVolume(0.7)
  GameUtil.PlayBackgroundMusic("Login_BGM")
  GameUtil.Play2DAudio("ui_btn_press", 0)
  say("login music on, music enabled " .. tostring(GameUtil.IsBackgroundMusicEnable())
      .. ", system music volume " .. string.format("%.1f", GameUtil.GetBGMSysVolume()))
end

function Sounds.OnEnterField(host)
  GameUtil.PlayBackgroundMusic("Field_BGM/Field_Area/Plain")
  local source = GameUtil.Play3DAudio("Fx_Hit", host.position, 1)
  GameUtil.Play2DAudio("Fx_Coin", 0)
  say("field music on, hit effect " .. (source ~= "" and "playing" or "refused"))
  -- The host wears the hero model; its run clip's footfalls post the step of the ground below.
  GameUtil.AsyncLoad("Assets/Outputs/Models/Hero", function(model)
    if model == nil then
      say("the hero model could not be loaded")
      return
    end
    model.parent = host
    model.localPosition = Vector3.New(0, 0, 0)
    GameUtil.AddFootStepTouch(model)
    Sounds.hero = model:AddComponent(ANIMATION_UNIT)
    Sounds.hero:PlayAnimation("run_c", 0, false, 0, false, 1)
    say("the hero model runs: footfalls from its run clip")
    require("world.MaterialEffectDemo").Run(model)
  end, true, "models")
end

-- The walk is over: the hero stands, and its footfalls stop with the run.
function Sounds.OnWalkEnd()
  if Sounds.hero ~= nil then
    Sounds.hero:PlayAnimation("stand_c", 0, false, 0, false, 1)
    say("the hero model stands")
  end
end

function Sounds.OnNearWall()
  GameUtil.PlayBackgroundMusic("Field_BGM/Field_Area/Wall")
  say("the field music switches to the wall area")
end

return Sounds
