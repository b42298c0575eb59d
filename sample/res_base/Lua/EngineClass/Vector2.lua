-- Vector2: x, y (screen and UI positions).
local sqrt, rawget, setmetatable = math.sqrt, rawget, setmetatable

Vector2 = { class = "Vector2" }
local Vector2 = Vector2

Vector2.__index = function(t, k) return rawget(Vector2, k) end

function Vector2.New(x, y)
  return setmetatable({ x = x or 0, y = y or 0 }, Vector2)
end

function Vector2.Get(v)
  return v.x, v.y
end

function Vector2:Magnitude()
  return sqrt(self.x * self.x + self.y * self.y)
end

Vector2.__add = function(a, b) return Vector2.New(a.x + b.x, a.y + b.y) end
Vector2.__sub = function(a, b) return Vector2.New(a.x - b.x, a.y - b.y) end
Vector2.__mul = function(a, b) return Vector2.New(a.x * b, a.y * b) end
Vector2.__eq = function(a, b) return a.x == b.x and a.y == b.y end
Vector2.__tostring = function(v) return string.format("(%.2f, %.2f)", v.x, v.y) end

return Vector2
