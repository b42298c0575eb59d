-- The sample game's preload: answers false for a few frames while it "loads", then true.
local calls = 0
local framesToLoad = 3

function preload()
  calls = calls + 1
  return calls > framesToLoad
end
