-- The sample game's effects, played once the host walks the field: one preloaded, a burst of hits
-- beside the host, an arc from the host to the NPC, a ground telegraph and the particle package's
-- sparks, then a second burst a few frames later that reuses the first burst's parked instances.
-- One hit is scaled, one slowed, one blunted, one stopped by id, and a stale id is tried. They start
-- in the field, not at the login, so their loads queue behind the field's own.
local EffectDemo = { frame = 0, done = false, started = false }

local SFX = "Assets/Outputs/Sfx/"
local HIT = SFX .. "Fx_Hit.prefab"
local SPARKS = SFX .. "Fx_Qelvo.prefab"
local FX_ONE = 23

local function Log(text)
  print("sample game: effects: " .. text)
end

local function Burst(label, at)
  local ids = {}
  for i = 1, 3 do
    local go, id = GameUtil.RequestFx(HIT, false)
    if go then
      go.position = Vector3.New(at.x + i, 0, 4)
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

local function Start(host, npc)
  local at = host.position
  EffectDemo.at = at
  GameUtil.PreloadFxAsset(SFX .. "Fx_Smoke.prefab")
  -- The medium effect quality picks the _L1 variants the bundle holds.
  GameUtil.SetFxLevel(1)
  EffectDemo.first = Burst("first", at)
  local hits = EffectDemo.first
  GameUtil.SetFxScale(hits[1].go, 1.5)
  GameUtil.ChangeGfxPlaySpeed(hits[2].go, 0.5)
  GameUtil.BluntAttachedFxs(hits[3].go, 0.1, 1)

  local arc, arcId = GameUtil.RequestArcFx(SFX .. "Fx_Arc.prefab", host, npc)
  if arc then arc:GetComponent(FX_ONE):Play(1) end
  Log("arc from hero to npc, id " .. tostring(arcId))

  local warn, warnId = GameUtil.PlayEarlyWarningGfx(SFX .. "Fx_Warn.prefab", Vector3.New(at.x + 2, 0, 2), Vector3.New(0, 0, 1),
    Vector3.New(3, 1, 3), 0.5, false)
  Log("telegraph id " .. tostring(warnId) .. ", playing " .. tostring(warn and warn:GetComponent(FX_ONE).IsPlaying))

  local trail, trailId = GameUtil.RequestFx(SFX .. "Fx_Trail.prefab", true)
  trail:GetComponent(FX_ONE):Play(-1)
  EffectDemo.trail = { go = trail, id = trailId }

  -- The sparks stop themselves once every layer is done; the slot parks them a little later.
  local sparks, sparksId = GameUtil.RequestFx(SPARKS, true)
  if sparks then
    sparks.position = Vector3.New(at.x, 1, 0)
    EffectDemo.sparks = { go = sparks, slot = sparks:GetComponent(FX_ONE), frames = 0 }
    EffectDemo.sparks.slot:Play(2.5)
  end
  Log("sparks id " .. tostring(sparksId) .. ", playing " .. tostring(sparks and EffectDemo.sparks.slot.IsPlaying))
end

-- Called once per frame with the field's walk: the effects start when the host first walks.
function EffectDemo.Tick(field)
  if not EffectDemo.started then
    if field.state ~= "walking" or field.host == nil or field.npc == nil then return end
    EffectDemo.started = true
    Start(field.host, field.npc)
  end
  -- The sparks go along with the walking host, so they stay in the camera's view.
  local sparks = EffectDemo.sparks
  if sparks and sparks.slot.IsPlaying then
    local p = field.host.position
    sparks.go.position = Vector3.New(p.x, 1, p.z)
    sparks.frames = sparks.frames + 1
  elseif sparks and not sparks.logged then
    sparks.logged = true
    Log("sparks parked after " .. sparks.frames .. " frames")
  end
  if EffectDemo.done or not EffectDemo.first then return end
  EffectDemo.frame = EffectDemo.frame + 1
  if EffectDemo.frame == 2 then
    local trail = EffectDemo.trail
    GameUtil.StopGfx(trail.go, trail.id)
    Log("stopped trail " .. trail.id .. ", playing " .. tostring(trail.go:GetComponent(FX_ONE).IsPlaying))
  elseif EffectDemo.frame == 15 then
    -- The hits of the first burst are over: these take their slots and parked instances.
    local second = Burst("second", EffectDemo.at)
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
