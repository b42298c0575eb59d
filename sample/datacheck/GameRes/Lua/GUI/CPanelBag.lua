local Lplus = require "Lplus"
local CPanelBase = require "GUI.CPanelBase"
local CPanelBag = Lplus.Extend(CPanelBase, "CPanelBag")
local def = CPanelBag.define

def.override().OnCreate = function (self)
	self._PrefabPath = PATH.Panel_Bag
	self._BtnClose = self:GetUIObject("Btn_Close")
	self._LabTitle = self:GetUIObject('Lab_Title')
	self._BtnSort = self:GetUIObject("Btn_Sort")
	for i = 1, 3 do
		self._Slots[i] = self:GetUIObject("Slot_" .. i)
	end
end

return CPanelBag.Commit()
