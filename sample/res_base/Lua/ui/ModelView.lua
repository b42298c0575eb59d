-- The main panel's model view: the hero's own model, loaded a second time and shown on the
-- view's own stage, away from the world, so the panel can show the hero while the world goes on
-- around the real one.
local ModelView = {}

local IMAGE_MODEL = 57
local HERO_MODEL = "Assets/Outputs/Models/Hero"

local function say(text)
  print("sample game: Panel_Main " .. text)
end

function ModelView.Open(panel)
  local holder = SceneObject.New("Img_HeroView")
  holder:SetParent(panel, false)
  local view = holder:AddComponent(IMAGE_MODEL)
  GameUtil.AsyncLoad(HERO_MODEL, function(model)
    if model == nil then
      say("model view: the hero model could not be loaded")
      return
    end
    view:SetModel(model)
    view:SetCameraDist(1)
    say("model view shows " .. model.name .. " with " .. model:GetComponentsInChildren(0).Length .. " transforms")
    say("model view HasModel " .. tostring(view.HasModel))
  end, true, "models")
end

return ModelView
