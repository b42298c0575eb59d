-- The sample game's boot script: the globals the host calls by name.
print("sample game: init.lua read from the base pack")
local strings = require("util.strings")

local game = { frames = 0, quitAfterFrames = 15 }

function GetDesignWidthAndHeight()
  return 1280, 720
end

function StartGame()
  print("sample game: StartGame")
  -- A repeating frame timer plays the game for a few ticks, then asks the host to quit.
  TimerUtil.AddGlobalTimer(0, false, function()
    game.frames = game.frames + 1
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
