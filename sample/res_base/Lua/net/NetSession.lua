-- The sample game's side of the game-server session: the four functions the host calls by name,
-- and a short scripted visit: connect, log in, walk a few steps, keep alive, close.
local Protocol = require("net.Protocol")

local NetSession = {
  state = "idle",    -- idle, connecting, logging_in, walking, walked, done, failed, lost
  keepOpen = false,  -- stay connected after the route until Close
  userName = "",
  roleId = nil,
  route = {},        -- the steps to walk, each { mapId, x, z }
  moved = {},        -- the server's confirmations, each { roleId, mapId, x, z }
  pongs = 0,
  lastRoundTripMs = nil,
  cleared = 0,
}

local function say(text)
  print("net: " .. text)
end

local function send(id, payload)
  GameUtil.SendProtocol(id, payload)
end

local function sendNextStep()
  local step = NetSession.route[#NetSession.moved + 1]
  if step then
    send(Protocol.C2S_RoleMove, Protocol.EncodeRoleMove(step[1], step[2], step[3]))
    return
  end
  if NetSession.keepOpen then
    -- The field's entities report their moves on the same session.
    NetSession.state = "walked"
    say("walked " .. #NetSession.moved .. " steps; the session stays open for the field")
    return
  end
  NetSession.Close()
end

function NetSession.Close()
  NetSession.state = "done"
  say("walked " .. #NetSession.moved .. " steps; closing the session")
  CGameSession.Instance:Close()
end

local handlers = {}

handlers[Protocol.S2C_LoginResult] = function(payload)
  local result, roleId, greeting = Protocol.DecodeLoginResult(payload)
  if result ~= 0 then
    NetSession.state = "failed"
    say("login refused: " .. result)
    return
  end
  NetSession.roleId = roleId
  NetSession.state = "walking"
  say(greeting .. " (role " .. roleId .. ")")
  sendNextStep()
end

handlers[Protocol.S2C_RoleMove] = function(payload)
  local roleId, mapId, x, z = Protocol.DecodeRoleMove(payload)
  NetSession.moved[#NetSession.moved + 1] = { roleId, mapId, x, z }
  say(string.format("role %d at (%.1f, %.1f) on map %d", roleId, x, z, mapId))
  if NetSession.state == "walking" then sendNextStep() end
end

handlers[Protocol.S2C_Pong] = function(payload)
  local sent = Protocol.DecodePong(payload)
  NetSession.pongs = NetSession.pongs + 1
  NetSession.lastRoundTripMs = GameUtil.GetPingTimeStamp and (GameUtil.GetPingTimeStamp() - sent) or nil
end

function ProcessProtocol(id, payload, _, isSimple)
  local handler = handlers[id]
  if handler then handler(payload, isSimple) end
end

function ClearProtocol()
  NetSession.cleared = NetSession.cleared + 1
end

function SendProtocol_Ping(milliseconds)
  send(Protocol.C2S_Ping, Protocol.EncodePing(milliseconds))
end

function OnConnectionEvent(code)
  if code == 1 then
    NetSession.state = "logging_in"
    say("connected; logging in as " .. NetSession.userName)
    send(Protocol.C2S_Login, Protocol.EncodeLogin(NetSession.userName))
  elseif code == 2 then
    if NetSession.state ~= "done" then NetSession.state = "lost" end
    say("disconnected")
  elseif code == 5 then
    NetSession.state = "failed"
    say("could not connect")
  end
end

-- address and port of the game server, the player's name, and the steps to walk
function NetSession.Start(address, port, userName, route)
  NetSession.userName = userName
  NetSession.route = route or {}
  NetSession.moved = {}
  NetSession.state = "connecting"
  CGameSession.Instance:ConnectToServer(address, port, userName, "")
end

return NetSession
