-- The sample game's boot script: the globals the host calls by name.
print("sample game: init.lua read from the base pack")
local strings = require("util.strings")
local NetSession = require("net.NetSession")
local FieldVisit = require("world.FieldVisit")
local InputDemo = require("world.InputDemo")
local Login = require("net.Login")
local MotorDemo = require("MotorDemo")
local Settings = require("ui.Settings")
local MainPanel = require("ui.MainPanel")
local Widgets = require("ui.Widgets")
local BagPanel = require("ui.BagPanel")
local UISfxDemo = require("ui.UISfxDemo")
local Sdk = require("sdk.Sdk")
local Content = require("Content")
local Sounds = require("world.Sounds")
local EffectDemo = require("world.EffectDemo")
local HudTextDemo = require("world.HudTextDemo")
local DebugDisplay = require("DebugDisplay")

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

-- Host arrays count from 0 and know their Length, as the host's own arrays do.
local function ShowHostArrays()
  local hero = SceneObject.New("sample hero")
  local child = SceneObject.New("sample hero weapon")
  child:SetParent(hero, false)
  local transforms = hero:GetComponentsInChildren(0)
  local names = {}
  for i = 0, transforms.Length - 1 do
    names[#names + 1] = transforms[i].gameObject.name
  end
  print("sample game: " .. transforms.Length .. " transforms under the hero: " .. table.concat(names, ", "))
end

function StartGame()
  print("sample game: StartGame at frame " .. Time.frameCount)
  Settings.LogRects()
  Settings.LogControls("before")
  Settings.LogScreenFade()
  strings.ShowLoginTexts()
  ShowHostArrays()
  GameUtil.DetermineTemplatePath()
  for _, kind in ipairs(preloadKinds) do
    GameUtil.AddPreloadTemplateData(kind)
  end
  GameUtil.PreloadGameData()
  MotorDemo.Start()
  MainPanel.Open()
  BagPanel.Open()
  UISfxDemo.Start(MainPanel.object)
  Sounds.OnLogin()
  Sdk.Start()
  -- The login screen's lists from the sample update server of tools/run-sample.sh; the server
  -- drop-down of the main panel offers the servers read.
  Login.Start("demo", Widgets.ShowServers)
  -- The sample game server of tools/gameserver: log in, walk two steps, then carry the field's
  -- movement reports until the visit is over.
  NetSession.keepOpen = true
  NetSession.Start("127.0.0.1", 7001, "hero", { { 1, 10.5, 20.0 }, { 1, 12.0, 22.5 } })
  local startedAt = os.time()
  DebugDisplay.Start()
  -- A repeating frame timer plays the game until the visit to the server is over (or has
  -- taken too long), then asks the host to quit.
  TimerUtil.AddGlobalTimer(0, false, function()
    game.frames = game.frames + 1
    MainPanel.Tick()
    DebugDisplay.Tick()
    if game.frames == #preloadKinds + 1 then
      ShowGameData()
      Content.Check()
    end
    local state = NetSession.state
    local visitOver = state == "done" or state == "failed" or state == "lost"
    -- Once the login is under way the host visits the sample field.
    if FieldVisit.state == "idle" then FieldVisit.Start() end
    FieldVisit.Tick()
    if FieldVisit.IsOver() and NetSession.state == "walked" then NetSession.Close() end
    InputDemo.Tick(FieldVisit.state)
    EffectDemo.Tick(FieldVisit)
    HudTextDemo.Tick(FieldVisit)
    visitOver = visitOver and FieldVisit.IsOver()
    local projectilesDone = MotorDemo.landed >= 4
    if game.frames >= game.quitAfterFrames and not game.quitting
        and ((visitOver and Login.done and projectilesDone) or os.time() - startedAt > 120) then
      game.quitting = true
      print("sample game: session " .. state .. " after " .. #NetSession.moved .. " moves, "
            .. NetSession.pongs .. " pongs")
      DebugDisplay.Report()
      DebugDisplay.DumpCensus()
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
  Settings.LogControls("after")
  print("sample game: ReleaseGame after " .. game.frames .. " frames")
end
