-- Vector4: x, y, z, w.
local rawget, setmetatable = rawget, setmetatable

Vector4 = { class = "Vector4" }
local Vector4 = Vector4

Vector4.__index = function(t, k) return rawget(Vector4, k) end

function Vector4.New(x, y, z, w)
  return setmetatable({ x = x or 0, y = y or 0, z = z or 0, w = w or 0 }, Vector4)
end

function Vector4.Get(v)
  return v.x, v.y, v.z, v.w
end

Vector4.__eq = function(a, b) return a.x == b.x and a.y == b.y and a.z == b.z and a.w == b.w end
Vector4.__tostring = function(v) return string.format("(%.2f, %.2f, %.2f, %.2f)", v.x, v.y, v.z, v.w) end

return Vector4
