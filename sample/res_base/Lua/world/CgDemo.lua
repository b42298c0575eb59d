-- The cut-scenes of the "cg" bundle once the field's entities have had their turn: the intro with
-- its own camera and a copy of the host, whose speech bubble, typed subtitle and stop button the
-- log follows (the input file presses escape three times to stop it), then the video cut-scene,
-- whose subtitles the log follows as they show and hide (the manager itself writes them at debug
-- level). After both, the camera's screen effects
-- and a screenshot saved under "ScreenCapture".
local CgDemo = {
  state = "idle",
  shown = { bubble = false, stop = false },
  texts = { bubble = { current = "" }, subtitle = { current = "" } },
}

local INTRO = "Assets/Outputs/CG/City01/CG_SampleIntro.prefab"
local VIDEO = "CG_SampleVideo.mp4"
local TEXT = 14
local IMAGE = 16
-- The cut-scene manager keeps requests of a lower priority out while one plays.
local PRIORITY = 10

local function say(text)
  print("cut-scenes: " .. text)
end

local function textOf(object)
  if object == nil then return "" end
  local label = object:GetComponentInChildren(TEXT)
  return label ~= nil and label.text or ""
end

-- The fade image's state: "black", "fading", "clear" or "off" (its fade is over).
local function fadeOf(object)
  local image = object ~= nil and object:GetComponent(IMAGE) or nil
  if image == nil or not object.activeInHierarchy or not image.enabled then return "off" end
  local alpha = image.color.a
  if alpha >= 0.99 then return "black" elseif alpha <= 0.01 then return "clear" end
  return "fading"
end

-- The actors the placeholders made: the cut-scene camera and the copy of the host.
local function actorsOf(root)
  local camera = root:FindChild("CGCamera")
  local host = root:FindChild("CGHost")
  if camera == nil or host == nil then return "missing" end
  return string.format("camera %s at (%.1f, %.1f, %.1f), host copy %s on layer %d", camera.name,
    camera.position.x, camera.position.y, camera.position.z, host.name, host.layer)
end

-- What the intro shows: whether its bubble and its stop button are up, and its two texts.
local function look(root)
  local bubble = root:FindChild("UI/Bubble")
  local stop = root:FindChild("UI/Btn_Stop")
  return {
    bubble = bubble ~= nil and bubble.activeSelf,
    stop = stop ~= nil and stop.activeSelf,
    bubbleText = textOf(bubble),
    subtitle = textOf(root:FindChild("UI/Subtitle")),
    fade = fadeOf(root:FindChild("UI/Fade")),
  }
end

-- A text is logged once it has stopped changing for a few frames, so a typed line shows whole.
local SETTLED = 10

local function watchText(key, text)
  local watch = CgDemo.texts[key]
  if watch.current ~= text then
    watch.current = text
    watch.since = Time.frameCount
  elseif text ~= watch.logged and text ~= "" and Time.frameCount - watch.since >= SETTLED then
    watch.logged = text
    say(string.format("intro: %s '%s' typed by frame %d", key, text, watch.since))
  end
end

local function screenEffects()
  CgDemo.state = "effects"
  -- A shake of 0.1 s in, 0.5 s held and 0.2 s out keyed "cg", stopped again by its key.
  GameUtil.AddCameraOrScreenEffect(1, 0.1, 0.2, 0.5, 2, 8, "cg")
  say("screen effect 1: shake 'cg'")
  GameUtil.StopSkillScreenEffect(1, "cg")
  say("screen effect 1 stopped by its key")
  -- The follow camera stretches by 1.2 over 0.1 s in, 0.3 s held and 0.2 s out.
  GameUtil.AddCameraOrScreenEffect(2, 1.2, 0.1, 0.3, 0.2)
  say("screen effect 2: stretch 1.2")
  -- A motion blur of strength 0.5 over 0.1 + 0.2 + 0.1 s.
  GameUtil.AddCameraOrScreenEffect(3, 0.5, 0.1, 0.2, 0.1)
  say("screen effect 3: motion blur 0.5")
  -- A white flash: 0.1 s in, 0.1 s held, 0.2 s out.
  GameUtil.AddCameraOrScreenEffect(4, true, 100, 100, 200, 255, 255, 255, 255)
  say("screen effect 4: white flash")
  GameUtil.CaptureScreen()
  -- The capture is taken when the next frame is drawn.
  TimerUtil.AddGlobalTimer(0.2, true, function()
    GameUtil.SaveScreenShot()
    say("screenshot saved")
    CgDemo.state = "done"
  end)
end

local function playVideo()
  CgDemo.state = "video"
  GameUtil.PlayCG(VIDEO, PRIORITY, function()
    say("cb of " .. VIDEO .. " at frame " .. Time.frameCount)
    CgDemo.videoStart = Time.time
    CgDemo.videoSubtitle = ""
  end, true)
end

function OnCGStart(isOwnCamera)
  say("OnCGStart(" .. tostring(isOwnCamera) .. ") at frame " .. Time.frameCount)
end

function OnCGFinish(isOwnCamera)
  say("OnCGFinish(" .. tostring(isOwnCamera) .. ") at frame " .. Time.frameCount)
  -- The manager destroys the finished cut-scene after this call: the next one starts a frame later.
  if CgDemo.state == "intro" then
    TimerUtil.AddGlobalTimer(0.1, true, playVideo)
  elseif CgDemo.state == "video" then
    TimerUtil.AddGlobalTimer(0.1, true, screenEffects)
  end
end

function CgDemo.Start()
  CgDemo.state = "intro"
  say("PlayCG " .. INTRO .. " at frame " .. Time.frameCount)
  -- The fourth argument asks for a cut-scene that escape may stop.
  GameUtil.PlayCG(INTRO, PRIORITY, function()
    say("cb of the intro at frame " .. Time.frameCount)
  end, true)
end

-- The video frame's subtitle panel as the timers of the video's lines show and hide it.
local function watchVideo()
  local down = SceneObject.Find("CG_CommonVideo/UICanvas/UIBasic/Down")
  local shown = down ~= nil and down.activeSelf
  local text = shown and (textOf(down:FindChild("Name")) .. textOf(down:FindChild("Content"))) or ""
  if text ~= CgDemo.videoSubtitle then
    CgDemo.videoSubtitle = text
    if shown then
      say(string.format("video: subtitle '%s' shown at %.2f s", text, Time.time - CgDemo.videoStart))
    else
      say(string.format("video: subtitle hidden at %.2f s", Time.time - CgDemo.videoStart))
    end
  end
end

function CgDemo.Tick()
  if CgDemo.state == "video" and CgDemo.videoStart ~= nil then watchVideo() end
  if CgDemo.state ~= "intro" then return end
  local root = SceneObject.Find("CG_SampleIntro")
  if root == nil then return end
  local now = look(root)
  if not CgDemo.actorsLogged then
    CgDemo.actorsLogged = true
    say("intro: " .. actorsOf(root))
  end
  if now.fade ~= CgDemo.shown.fade then
    CgDemo.shown.fade = now.fade
    say(string.format("intro: fade %s at frame %d", now.fade, Time.frameCount))
  end
  for _, key in ipairs({ "bubble", "stop" }) do
    if now[key] ~= CgDemo.shown[key] then
      CgDemo.shown[key] = now[key]
      say(string.format("intro: %s %s at frame %d", key == "bubble" and "bubble" or "stop button",
        now[key] and "shown" or "hidden", Time.frameCount))
    end
  end
  watchText("bubble", now.bubbleText)
  watchText("subtitle", now.subtitle)
end

function CgDemo.IsOver()
  return CgDemo.state == "done"
end

return CgDemo
