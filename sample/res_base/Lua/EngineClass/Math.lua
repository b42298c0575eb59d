-- Small numeric helpers shared by the value-type modules.
local math = math

math.Deg2Rad = math.pi / 180
math.Rad2Deg = 180 / math.pi
math.Epsilon = 1.4013e-45

function math.Clamp(value, low, high)
  if value < low then return low end
  if value > high then return high end
  return value
end

function math.Clamp01(value)
  return math.Clamp(value, 0, 1)
end

function math.Lerp(from, to, t)
  return from + (to - from) * math.Clamp01(t)
end

function math.Sign(value)
  if value > 0 then return 1 elseif value < 0 then return -1 end
  return 0
end

function math.Round(value)
  return math.floor(value + 0.5)
end

function math.Approximately(a, b)
  return math.abs(a - b) < 1e-6
end

return math
