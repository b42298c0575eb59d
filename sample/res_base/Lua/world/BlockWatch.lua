-- What the background loop does with the field's blocks while the host walks, told the way a
-- player would notice it: a block that appears under the scene's "BlockObjects" has streamed in;
-- one sent to the far parking spot is parked (kept for a quick return); one at its place again is
-- back; one that is gone was destroyed.
local BlockWatch = { root = nil, seen = {}, counts = {} }

-- Parked blocks wait at (10000, 10000, 10000), far above any field.
local kParkedHeight = 5000

local function say(text)
  print("world: " .. text)
end

function BlockWatch.Start(sceneRoot)
  BlockWatch.root = sceneRoot:FindChild("BlockObjects")
  BlockWatch.seen = {}
  BlockWatch.counts = { streamed = 0, parked = 0, back = 0, destroyed = 0 }
end

local function note(kind, name, x)
  BlockWatch.counts[kind] = BlockWatch.counts[kind] + 1
  local words = { streamed = "streamed in", parked = "parked", back = "back from parking", destroyed = "destroyed" }
  say(string.format("block %s %s, the host at x %d", name, words[kind], x))
end

-- Once a frame while the host is in the field: compares the blocks with the last frame's.
function BlockWatch.Tick(hostX)
  local root = BlockWatch.root
  if root == nil then return end
  local now = {}
  for i = 0, root.childCount - 1 do
    local block = root:GetChild(i)
    if block ~= nil then
      local parked = block.localPosition.y > kParkedHeight
      now[block.name] = parked
      local before = BlockWatch.seen[block.name]
      if before == nil then
        note("streamed", block.name, hostX)
        if parked then note("parked", block.name, hostX) end
      elseif before ~= parked then
        note(parked and "parked" or "back", block.name, hostX)
      end
    end
  end
  for name in pairs(BlockWatch.seen) do
    if now[name] == nil then note("destroyed", name, hostX) end
  end
  BlockWatch.seen = now
end

function BlockWatch.Summary()
  local c = BlockWatch.counts
  say(string.format("blocks over the visit: %d streamed in, %d parked, %d back from parking, %d destroyed",
                    c.streamed or 0, c.parked or 0, c.back or 0, c.destroyed or 0))
end

return BlockWatch
