-- The developers' overlay of the sample: the frame-rate and ping labels on while it plays, the
-- collection monitor counting the Lua collections, and before it quits what the two labels and
-- the statistics panel show, the four memory census files and the Lua memory file.
local NetSession = require("net.NetSession")

local DebugDisplay = {}

local TEXT = 14

local function LabelText(name)
  local label = SceneObject.Find("UIRootCanvas/Panel_FPS/" .. name)
  if not label then return "(no label)" end
  return label:GetComponent(TEXT).text
end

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

-- What the two labels show now, for the run's log, and the statistics panel's page when the input
-- turned it to the log lines (Ctrl+F1, F1, F1).
function DebugDisplay.Report()
  print("sample game: FPS label '" .. LabelText("Lab_FPS") .. "', ping label '" .. LabelText("Lab_Ping") .. "'")
  local page = SceneObject.Find("UIRootCanvas/Panel_Statistics/Container/Txt_Info")
  if page then
    local text = page:GetComponent(TEXT).text
    local _, breaks = string.gsub(text, "\n", "")
    print("sample game: statistics log page of " .. (text == "" and 0 or breaks + 1) .. " lines, the last '"
          .. (string.match(text, "([^\n]*)$") or "") .. "'")
  end
end

function DebugDisplay.DumpCensus()
  for kind = 0, 3 do GameUtil.DumpCSharpMemory(kind) end
  GameUtil.LuaMemory(LuaMemoryRow())
end

return DebugDisplay
