-- The main panel's model view: a copy of the hero shown on the view's own stage, away from the
-- world, so the panel can show the hero while the world goes on around the real one.
local ModelView = {}

local IMAGE_MODEL = 57

function ModelView.Open(panel)
  local holder = SceneObject.New("Img_HeroView")
  holder:SetParent(panel, false)
  local view = holder:AddComponent(IMAGE_MODEL)
  local copy = SceneObject.New("hero copy")
  view:SetModel(copy)
  view:SetCameraDist(1)
  print("sample game: Panel_Main model view HasModel " .. tostring(view.HasModel))
end

return ModelView
