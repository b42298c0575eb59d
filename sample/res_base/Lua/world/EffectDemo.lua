-- The sample game's effects: one preloaded, a burst of hits, an arc from the hero to an NPC and a
-- ground telegraph, then a second burst a few frames later that reuses the first burst's parked
-- instances. One hit is scaled, one slowed, one blunted, one stopped by id, and a stale id is tried.
local EffectDemo = { frame = 0, done = false }

local SFX = "Assets/Outputs/Sfx/"
local HIT = SFX .. "Fx_Hit.prefab"
local FX_ONE = 23

local function Log(text)
  print("sample game: effects: " .. text)
end

local function Burst(label)
  local ids = {}
  for i = 1, 3 do
    local go, id = GameUtil.RequestFx(HIT, false)
    if go then
      go.position = Vector3.New(i, 0, 4)
      local slot = go:GetComponent(FX_ONE)
      slot:Play(0.3)
      ids[#ids + 1] = { go = go, id = id, slot = slot }
    end
  end
  local names = {}
  for _, fx in ipairs(ids) do names[#names + 1] = tostring(fx.id) end
  Log(label .. " burst ids " .. table.concat(names, ", ") .. ", playing " .. tostring(ids[1].slot.IsPlaying))
  return ids
end

function EffectDemo.Start()
  GameUtil.PreloadFxAsset(SFX .. "Fx_Smoke.prefab")
  -- The medium effect quality picks the _L1 variants the bundle holds.
  GameUtil.SetFxLevel(1)
  EffectDemo.first = Burst("first")
  local hits = EffectDemo.first
  GameUtil.SetFxScale(hits[1].go, 1.5)
  GameUtil.ChangeGfxPlaySpeed(hits[2].go, 0.5)
  GameUtil.BluntAttachedFxs(hits[3].go, 0.1, 1)

  local hero = SceneObject.New("effect hero")
  local npc = SceneObject.New("effect npc")
  npc.position = Vector3.New(6, 0, 0)
  local arc, arcId = GameUtil.RequestArcFx(SFX .. "Fx_Arc.prefab", hero, npc)
  if arc then arc:GetComponent(FX_ONE):Play(1) end
  Log("arc from hero to npc, id " .. tostring(arcId))

  local warn, warnId = GameUtil.PlayEarlyWarningGfx(SFX .. "Fx_Warn.prefab", Vector3.New(2, 0, 2), Vector3.New(0, 0, 1),
    Vector3.New(3, 1, 3), 0.5, false)
  Log("telegraph id " .. tostring(warnId) .. ", playing " .. tostring(warn and warn:GetComponent(FX_ONE).IsPlaying))

  local trail, trailId = GameUtil.RequestFx(SFX .. "Fx_Trail.prefab", true)
  trail:GetComponent(FX_ONE):Play(-1)
  EffectDemo.trail = { go = trail, id = trailId }
end

function EffectDemo.Tick()
  if EffectDemo.done or not EffectDemo.first then return end
  EffectDemo.frame = EffectDemo.frame + 1
  if EffectDemo.frame == 2 then
    local trail = EffectDemo.trail
    GameUtil.StopGfx(trail.go, trail.id)
    Log("stopped trail " .. trail.id .. ", playing " .. tostring(trail.go:GetComponent(FX_ONE).IsPlaying))
  elseif EffectDemo.frame == 15 then
    -- The hits of the first burst are over: these take their slots and parked instances.
    local second = Burst("second")
    local stale = EffectDemo.first[1]
    local now = second[1]
    for _, fx in ipairs(second) do
      if fx.go == stale.go then now = fx end
    end
    GameUtil.StopGfx(stale.go, stale.id)
    Log("stale stop of id " .. stale.id .. " had no effect: its slot now plays id " .. now.id
        .. ", playing " .. tostring(now.slot.IsPlaying))
    EffectDemo.done = true
  end
end

return EffectDemo
