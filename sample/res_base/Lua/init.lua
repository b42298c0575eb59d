-- The sample game's boot script: the globals the host calls by name.
print("sample game: init.lua read from the base pack")
local strings = require("util.strings")

local game = { frames = 0, quitAfterFrames = 15 }

function GetDesignWidthAndHeight()
  return 1280, 720
end

-- The kinds of game data the sample reads ahead of time, one kind per frame.
local preloadKinds = { "Item", "Npc", "Text" }

local function ShowGameData()
  for _, kind in ipairs(preloadKinds) do
    local tids = GameUtil.GetAllTid(kind)
    if tids then
      local first = GameUtil.GetTemplateData(kind, tids[1])
      print(string.format("sample game: %d %s records, the first (%d) %d bytes", #tids, kind, tids[1], #first))
    else
      print("sample game: no " .. kind .. " records")
    end
  end
end

function StartGame()
  print("sample game: StartGame")
  strings.ShowLoginTexts()
  GameUtil.DetermineTemplatePath()
  for _, kind in ipairs(preloadKinds) do
    GameUtil.AddPreloadTemplateData(kind)
  end
  GameUtil.PreloadGameData()
  -- A repeating frame timer plays the game for a few ticks, then asks the host to quit.
  TimerUtil.AddGlobalTimer(0, false, function()
    game.frames = game.frames + 1
    if game.frames == #preloadKinds + 1 then
      ShowGameData()
    end
    if game.frames == game.quitAfterFrames then
      GameUtil.QuitGame()
    end
  end, "sample game frames")
end

function SceneTest()
  print("sample game: SceneTest")
end

function PauseGame()
  print("sample game: PauseGame")
end

function OnLowMemory()
  return collectgarbage("count")
end

function ReleaseGame()
  print("sample game: ReleaseGame after " .. game.frames .. " frames")
end
