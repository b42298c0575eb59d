local Panel_Bag = {
	Btn_Close = 1,
	Lab_Title = 2,
	Btn_Close = 3,
}
return Panel_Bag
