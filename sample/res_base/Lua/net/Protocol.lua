-- The sample game's messages to and from the sample game server: one id per message, payloads
-- packed little-endian with cbinary (i int32, f float32, d float64, S string after a uint32 count).
local Protocol = {
  C2S_Login = 1001,
  S2C_LoginResult = 1002,
  C2S_RoleMove = 1003,
  S2C_RoleMove = 1004,
  C2S_Ping = 1005,
  S2C_Pong = 1006,
}

function Protocol.EncodeLogin(userName)
  return cbinary.pack("S", userName)
end

-- result (0 ok), role id, greeting
function Protocol.DecodeLoginResult(payload)
  local result, roleId, greeting = cbinary.unpack("iiS", payload)
  return result, roleId, greeting
end

function Protocol.EncodeRoleMove(mapId, x, z)
  return cbinary.pack("iff", mapId, x, z)
end

-- role id, map id, x, z
function Protocol.DecodeRoleMove(payload)
  local roleId, mapId, x, z = cbinary.unpack("iiff", payload)
  return roleId, mapId, x, z
end

function Protocol.EncodePing(milliseconds)
  return cbinary.pack("d", milliseconds)
end

-- the client's own time echoed, the server's time
function Protocol.DecodePong(payload)
  local sent, serverTime = cbinary.unpack("dd", payload)
  return sent, serverTime
end

return Protocol
