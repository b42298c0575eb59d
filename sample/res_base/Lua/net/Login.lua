-- The login screen's requests of the sample game: the server list, the roles of the account
-- "demo" and the game notice, each logged when its answer comes.
local Login = { done = false, pending = 0 }

local function finished()
  Login.pending = Login.pending - 1
  if Login.pending == 0 then
    Login.done = true
  end
end

local function describeServer(server)
  return string.format("%s (zone %d) %s:%d%s", server.name, server.zoneId, server.ip, server.port,
                       server.recommend and ", recommended" or "")
end

-- `onServers` is given the server list once it is read.
function Login.Start(account, onServers)
  Login.pending = 3
  GameUtil.RequestServerList(function(ok)
    local servers = GameUtil.GetServerList(true)
    print(string.format("sample game: server list %s, %d servers", ok and "read" or "failed", #servers))
    for _, server in ipairs(servers) do
      print("sample game:   " .. describeServer(server))
    end
    if ok and onServers ~= nil then onServers(servers) end
    finished()
  end)
  GameUtil.RequestAccountRoleList(account, function(ok)
    local roles = GameUtil.GetAccountRoleList() or {}
    print(string.format("sample game: roles of %s %s, %d roles, order zone %d", account, ok and "read" or "failed",
                        #roles, GameUtil.GetOrderZoneId()))
    for _, role in ipairs(roles) do
      print(string.format("sample game:   %s level %d in zone %d", role.name, role.level, role.zoneId))
    end
    finished()
  end)
  GameUtil.GameNotice(function(ok, text)
    print(string.format("sample game: notice %s: %s", ok and "read" or "not read", text))
    finished()
  end)
end

return Login
