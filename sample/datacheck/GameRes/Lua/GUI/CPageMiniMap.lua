local Lplus = require "Lplus"
local CPageMiniMap = Lplus.Class("CPageMiniMap")
local def = CPageMiniMap.define

def.method().Show = function (self)
	self._Name = self._Parent:GetUIObject("Lab_MapName")
	self._Map = self._Parent:GetUIObject("Img_Map")
end

return CPageMiniMap.Commit()
