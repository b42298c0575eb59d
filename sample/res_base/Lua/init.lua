-- First script of the sample game: proves the base pack is read.
print("sample game: init.lua read from the base pack")
