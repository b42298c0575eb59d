-- Where the game finds its object templates.
local PATH = {
	Panel_Bag = "Panel_Bag.prefab",
	Panel_Minimap = 'Panel_Minimap.prefab',
--[[ retired panels
	Panel_Auction = "Panel_Auction.prefab",
]]
	Models = { Hero = "Assets/Outputs/Characters/Hero.prefab" },
}
return PATH
