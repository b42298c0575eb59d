local Panel_Minimap = {
	Img_Map = 1,
	Lab_MapName = 2,
}
return Panel_Minimap
