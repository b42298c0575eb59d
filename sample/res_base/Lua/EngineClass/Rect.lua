-- Rect: x, y, width, height. The host reads a Rect through the 4-vector splitter, so its fields
-- also answer to the names x, y, z, w of Vector4.Get.
local rawget, setmetatable = rawget, setmetatable

Rect = { class = "Rect" }
local Rect = Rect

Rect.__index = function(t, k)
  if k == "z" then return rawget(t, "width") end
  if k == "w" then return rawget(t, "height") end
  return rawget(Rect, k)
end

function Rect.New(x, y, width, height)
  return setmetatable({ x = x or 0, y = y or 0, width = width or 0, height = height or 0 }, Rect)
end

function Rect.Get(r)
  return r.x, r.y, r.width, r.height
end

function Rect:Contains(point)
  return point.x >= self.x and point.x < self.x + self.width and point.y >= self.y and point.y < self.y + self.height
end

Rect.__tostring = function(r) return string.format("(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", r.x, r.y, r.width, r.height) end

return Rect
