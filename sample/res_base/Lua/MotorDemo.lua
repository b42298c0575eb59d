-- The sample game's projectiles: arrows flown straight and stones lobbed, at a point and at the
-- hero, each telling the script when it lands (a point when the flight time is over, timed out;
-- the hero on arrival, unless the time ran out first).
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

  local origin = Vector3.New(0, 0, 0)
  SceneObject.New("arrow"):AddComponent(LINEAR_MOTOR):Fly(origin, Vector3.New(1, 0, 0), 10, 0.2, OnLanded)
  SceneObject.New("dart"):AddComponent(LINEAR_MOTOR):Fly(origin, hero, 10, 0.2, OnLanded)
  for _, throw in ipairs({ { "stone", hero }, { "pebble", Vector3.New(2, 0, 0) } }) do
    local lob = SceneObject.New(throw[1]):AddComponent(PARABOLIC_MOTOR)
    lob:SetParams(9.8, 0)
    lob:Fly(origin, throw[2], 4, 0.2, OnLanded)
  end
end

return MotorDemo
