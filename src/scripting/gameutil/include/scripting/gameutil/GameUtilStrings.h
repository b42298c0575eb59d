// The GameUtil functions the scripts use on texts and bytes: display width and cutting of player
// texts (names, chat lines), substring and length in UTF-16 characters, the player-name checks,
// and the MD5, HMAC-MD5 and random-nonce helpers of the protocol code. Digests cross as the raw
// 16 digest bytes.
#pragma once

#include <span>

#include "scripting/LuaScriptMgr.h"

namespace client {

class GameUtilStrings {
 public:
  // The rows of GetStringLength, SetStringLength, SubUnicodeString, GetUnicodeStrLength, the
  // three CheckName functions, GenHmacMd5, MD5ComputeHash, HMACMD5ComputeHash and
  // ComputeRNGCryptoNonce.
  static std::span<const LuaMethod> Rows();
};

}  // namespace client
