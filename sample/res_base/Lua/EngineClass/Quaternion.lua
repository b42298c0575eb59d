-- Quaternion: x, y, z, w (rotations; w is the real part).
local sin, cos, sqrt, rawget, setmetatable = math.sin, math.cos, math.sqrt, rawget, setmetatable

Quaternion = { class = "Quaternion" }
local Quaternion = Quaternion

Quaternion.__index = function(t, k) return rawget(Quaternion, k) end

function Quaternion.New(x, y, z, w)
  return setmetatable({ x = x or 0, y = y or 0, z = z or 0, w = w or 1 }, Quaternion)
end

function Quaternion.Get(q)
  return q.x, q.y, q.z, q.w
end

function Quaternion.identity()
  return Quaternion.New(0, 0, 0, 1)
end

-- Rotation of `angle` degrees about a unit axis.
function Quaternion.AngleAxis(angle, axis)
  local half = angle * math.pi / 360
  local s = sin(half)
  return Quaternion.New(axis.x * s, axis.y * s, axis.z * s, cos(half))
end

function Quaternion:Normalize()
  local n = sqrt(self.x * self.x + self.y * self.y + self.z * self.z + self.w * self.w)
  if n < 1e-10 then return Quaternion.identity() end
  return Quaternion.New(self.x / n, self.y / n, self.z / n, self.w / n)
end

Quaternion.__mul = function(a, b)
  return Quaternion.New(
    a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
    a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
    a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
    a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z)
end
Quaternion.__eq = function(a, b) return a.x == b.x and a.y == b.y and a.z == b.z and a.w == b.w end
Quaternion.__tostring = function(q) return string.format("(%.3f, %.3f, %.3f, %.3f)", q.x, q.y, q.z, q.w) end

return Quaternion
