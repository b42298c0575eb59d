-- The developers' overlay of the sample: the frame-rate and ping labels on while it plays, the
-- collection monitor counting the Lua collections, and before it quits the four memory census
-- files and the Lua memory file.
local NetSession = require("net.NetSession")

local DebugDisplay = {}

function DebugDisplay.Start()
  GameUtil.EnableFpsPingDisplay(true)
  GameUtil.MonitorGC(true)
end

function DebugDisplay.Tick()
  if NetSession.lastRoundTripMs then GameUtil.UpdatePingDisplay(NetSession.lastRoundTripMs) end
end

-- One header line and one row: the Lua heap in kilobytes, the collections seen since the start
-- and the host's heap at the last of them.
local function LuaMemoryRow()
  return string.format("LuaKB,Collections,HostHeapAtLastCollection\n%.1f,%d,%s\n", collectgarbage("count"),
    GameUtil.GetCLRMemGCCount(), GameUtil.GetCLRMemUseStringOnLastGC() or "")
end

function DebugDisplay.DumpCensus()
  for kind = 0, 3 do GameUtil.DumpCSharpMemory(kind) end
  GameUtil.LuaMemory(LuaMemoryRow())
end

return DebugDisplay
