-- The developers' overlay of the sample: the frame-rate and ping labels on while it plays, and
-- the four memory census files written once before it quits.
local NetSession = require("net.NetSession")

local DebugDisplay = {}

function DebugDisplay.Start()
  GameUtil.EnableFpsPingDisplay(true)
end

function DebugDisplay.Tick()
  if NetSession.lastRoundTripMs then GameUtil.UpdatePingDisplay(NetSession.lastRoundTripMs) end
end

function DebugDisplay.DumpCensus()
  for kind = 0, 3 do GameUtil.DumpCSharpMemory(kind) end
end

return DebugDisplay
