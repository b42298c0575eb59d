-- The sample game's projectiles: an arrow flown straight to a point and a stone lobbed at the
-- hero, each telling the script when it lands.
local MotorDemo = { landed = 0 }

local LINEAR_MOTOR = 25
local PARABOLIC_MOTOR = 28
local ANIMATION = 56
local ANIMATION_UNIT = 32

local function OnLanded(go, timedOut)
  MotorDemo.landed = MotorDemo.landed + 1
  print(string.format("sample game: %s landed, timed out %s", go.name, tostring(timedOut)))
end

function MotorDemo.Start()
  local hero = SceneObject.New("hero", ANIMATION)
  hero.position = Vector3.New(0, 0, 2)
  -- The hero built here carries no clips of its own: the unit answers what it can play.
  local unit = hero:AddComponent(ANIMATION_UNIT)
  print("sample game: hero can run " .. tostring(unit:HasAnimation("run_c"))
        .. ", playing at layer 0 '" .. unit:GetCurAnimNameAtLayer(0) .. "'")

  local arrow = SceneObject.New("arrow")
  arrow:AddComponent(LINEAR_MOTOR):Fly(Vector3.New(0, 0, 0), Vector3.New(1, 0, 0), 10, 0.2, OnLanded)

  local stone = SceneObject.New("stone")
  local lob = stone:AddComponent(PARABOLIC_MOTOR)
  lob:SetParams(9.8, 0)
  lob:Fly(Vector3.New(0, 0, 0), hero, 4, 0.2, OnLanded)
end

return MotorDemo
