-- The sample field's navigation, asked the way the game's movement and quest scripts ask it: the
-- map's mesh is switched in when the field is entered, then a path round the wall, its walking
-- length, whether the fenced-off island and the far side of the wall can be reached, and whether
-- a point inside the wall is walkable. "navmesh 1" shows the mesh for the developers.
local FieldPaths = {}

local kNavMesh = "SampleField.navmesh"

local function say(text)
  print("paths: " .. text)
end

function FieldPaths.Report()
  GameUtil.SetCurrentMapInfo(1, 1001, kNavMesh)
  say("map " .. GameUtil.GetCurrentMapId() .. " of scene " .. GameUtil.GetCurrentSceneTid())

  local west, east = Vector3.New(-10, 0, 0), Vector3.New(10, 0, 0)
  local points = GameUtil.GetAllPointsInNavMesh(kNavMesh, west, east, 0.5, 0.1)
  if points == nil then
    say("no path round the wall")
  else
    local farthest = 0
    for _, p in ipairs(points) do farthest = math.max(farthest, math.abs(p.z)) end
    say(string.format("round the wall: %d points, reaching %.1f m along the wall", #points, farthest))
  end
  say(string.format("walking length round the wall: %.1f m", GameUtil.GetNavDistOfTwoPoint(west, east)))
  say("can reach the island: " .. tostring(GameUtil.CanNavigateToXYZ(kNavMesh, -10, 0, 0, 80, 0, 0)))
  say("can reach the far side of the wall: " .. tostring(GameUtil.CanNavigateToXYZ(kNavMesh, -10, 0, 0, 10, 0, 0)))
  say("a point inside the wall is walkable: " .. tostring(GameUtil.IsValidPositionXZ(0, 0)))
  say("a point on the road is walkable: " .. tostring(GameUtil.IsValidPositionXZ(0, -48)))
  local ok, hit = GameUtil.PathFindingIsConnectedWithPoint(west, east)
  if ok then
    say("a straight walk through the wall: open")
  else
    say(string.format("a straight walk through the wall stops at x %.1f", hit.x))
  end
  GameUtil.DebugCommand("navmesh 1")
  GameUtil.DebugCommand("navmesh 0")
end

return FieldPaths
