local Lplus = require "Lplus"
local Main = Lplus.Class("Main")
local def = Main.define

def.method().Start = function (self)
	game:OpenPanel("CPanelBag")
	game:LoadModel("Assets/Outputs/Models/Npc_Smith.prefab")
	game:LoadModel("Assets/Outputs/Interfaces/Panel_Gone.prefab")  -- removed with the old shop
end

return Main.Commit()
