-- The class library; never read by the check.
local x = "Assets/Outputs/Nothing.prefab"
