local Lplus = require "Lplus"
local CPanelBase = Lplus.Class("CPanelBase")
return CPanelBase.Commit()
