local Lplus = require "Lplus"
local CPanelBase = require "GUI.CPanelBase"
local CPanelMinimap = Lplus.Extend(CPanelBase, 'CPanelMinimap')
local def = CPanelMinimap.define

def.override().OnCreate = function (self)
	self._PrefabPath = PATH.Panel_Minimap
	self._ImgMap = self:GetUIObject("Img_Map")
end

return CPanelMinimap.Commit()
