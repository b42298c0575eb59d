local Lplus = require "Lplus"
local CPanelBase = require "GUI.CPanelBase"
local CPanelMail = Lplus.Extend(CPanelBase, "CPanelMail")
local def = CPanelMail.define

def.override().OnCreate = function (self)
	self._PrefabPath = PATH.Panel_Mail
end

return CPanelMail.Commit()
