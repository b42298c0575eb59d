-- Text helpers of the sample game over the host's GameUtil string and hash functions, and the
-- voice module's answers the chat panel would ask for.
local strings = {}

-- A player name cut to the width the name plate has room for (CJK characters count double);
-- names that already fit come back whole.
function strings.PlateName(name, width)
  if GameUtil.GetStringLength(name) <= width then
    return name
  end
  return (GameUtil.SetStringLength(name, width) or "") .. "..."
end

-- Whether a chosen role name may be sent to the server.
function strings.IsAcceptableName(name)
  return GameUtil.CheckName_IsValidWord(name) and GameUtil.CheckName_ContainMainWord(name)
end

function strings.Hex(bytes)
  return (bytes:gsub(".", function(c) return string.format("%02x", c:byte()) end))
end

-- The login token's signature: HMAC-MD5 of the payload with a key made of the account's texts.
function strings.SignLogin(account, zone, nonce, payload)
  return strings.Hex(GameUtil.GenHmacMd5(account, zone, strings.Hex(nonce), payload))
end

-- What the login screen would show and send, printed once the host's modules are bound.
function strings.ShowLoginTexts()
  local nonce = GameUtil.ComputeRNGCryptoNonce(string.rep("\0", 8))
  print("sample game: plate name " .. strings.PlateName("Adventurer\228\184\173\230\150\135", 11)
        .. ", name ok " .. tostring(strings.IsAcceptableName("hero7"))
        .. ", md5(abc) " .. strings.Hex(GameUtil.MD5ComputeHash("abc"))
        .. ", nonce bytes " .. #nonce
        .. ", signed " .. #strings.SignLogin("hero", "1", nonce, "login")
        .. ", voice mode " .. VoiceUtil.GetVoiceMode())
end

return strings
