-- The sample game's use of the publisher SDK: the result callbacks, the account login, and once
-- the account is in, the role the SDK reports, the progress points and a purchase.
local Sdk = { loggedIn = false, uid = nil }

-- The sample's one role on the sample server.
local role = {
  sendType = 1, playerId = 5001, roleName = "hero", roleLevel = 12, vipLevel = 0,
  serverId = 1, serverName = "Sample Server", laborUnion = "",
  roleCreateTime = 1700000000, roleLevelMTime = 1700000000,
}

local function OnLoggedIn()
  PlatformSDK.SetBreakPoint(9) -- the account login succeeded
  PlatformSDK.UploadRoleInfo(role.sendType, role.playerId, role.roleName, role.roleLevel, role.vipLevel,
    role.serverId, role.serverName, role.laborUnion, role.roleCreateTime, role.roleLevelMTime)
  PlatformSDK.SetBreakPoint(21) -- the role entered the game
  PlatformSDK.DoPurchase(1, "sample-order-1", "sample.gems.60")
  Sdk.LogDeviceFacts()
end

-- What the game shows on its settings page and sends with its bug reports.
function Sdk.LogDeviceFacts()
  local width, height = GameUtil.GetScreenSize()
  print(string.format("sample game: device screen %dx%d, localhost at %s, network %d, video permission %s, platform %d",
    width, height, GameUtil.DNSResolve("localhost"), GameUtil.GetNetworkStatus(),
    tostring(GameUtil.HasVideoPermission()), GameUtil.GetRuntimePlatform()))
end

local function OnLogin(state, userName, accessToken, userId, isGuest)
  if state ~= 0 then
    print("sample game: SDK login failed with state " .. tostring(state))
    return
  end
  Sdk.loggedIn = true
  Sdk.uid = userId
  print("sample game: SDK login as " .. userId .. (isGuest and " (guest)" or ""))
  OnLoggedIn()
end

local function OnLogout(ok)
  Sdk.loggedIn = false
  print("sample game: SDK logout " .. (ok and "done" or "failed"))
end

local function OnBuy(ok, billingType, orderId, transactionId, receipt)
  print("sample game: purchase " .. orderId .. (ok and " paid" or " not paid"))
end

function Sdk.Start()
  PlatformSDK.RegisterCallback(OnLogin, OnLogout, OnBuy)
  PlatformSDK.Initialize(function(ok)
    print("sample game: SDK ready " .. tostring(ok) .. ", platform type " .. PlatformSDK.GetPlatformType())
  end)
  -- The answer comes later, as a message to the AndroidBridge object.
  PlatformSDK.Login()
end

return Sdk
