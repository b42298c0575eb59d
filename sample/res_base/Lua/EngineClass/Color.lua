-- Color: r, g, b, a in 0..1.
local rawget, setmetatable = rawget, setmetatable

Color = { class = "Color" }
local Color = Color

Color.__index = function(t, k) return rawget(Color, k) end

function Color.New(r, g, b, a)
  return setmetatable({ r = r or 0, g = g or 0, b = b or 0, a = a or 1 }, Color)
end

function Color.Get(c)
  return c.r, c.g, c.b, c.a
end

Color.__eq = function(x, y) return x.r == y.r and x.g == y.g and x.b == y.b and x.a == y.a end
Color.__tostring = function(c) return string.format("RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a) end

Color.white = function() return Color.New(1, 1, 1, 1) end
Color.black = function() return Color.New(0, 0, 0, 1) end
Color.clear = function() return Color.New(0, 0, 0, 0) end

return Color
