-- Ray: an origin and a normalised direction, both Vector3.
local rawget, setmetatable = rawget, setmetatable

Ray = { class = "Ray" }
local Ray = Ray

Ray.__index = function(t, k) return rawget(Ray, k) end

function Ray.New(origin, direction)
  return setmetatable({ origin = origin:Clone(), direction = direction:Normalize() }, Ray)
end

function Ray.Get(r)
  local o, d = r.origin, r.direction
  return o.x, o.y, o.z, d.x, d.y, d.z
end

function Ray:GetPoint(distance)
  return self.origin + self.direction * distance
end

Ray.__tostring = function(r) return "Origin: " .. tostring(r.origin) .. ", Dir: " .. tostring(r.direction) end

return Ray
