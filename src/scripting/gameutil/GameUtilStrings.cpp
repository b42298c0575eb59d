/*
 * Gives scripts string measuring and cutting, name checks, MD5 and HMAC-MD5 digests and random
 * bytes. Text functions convert UTF-8 to UTF-16 and count in units or display columns, while the
 * digest functions work on raw bytes. Each function reads its arguments from a ModuleCall and
 * pushes one result; a ModuleFunction constant describes it, and the row table makes it available
 * to the module.
 */
#include "scripting/gameutil/GameUtilStrings.h"

#include <sys/random.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include <nettle/hmac.h>
#include <nettle/md5.h>

#include "Utf16Text.h"
#include "core/NiloDebuger.h"
#include "core/Utilities.h"
#include "luadll/LuaDLL.h"
#include "scripting/gameutil/GameUtilWrap.h"

namespace client {
namespace {

// Width of one UTF-16 unit on screen as the server's name limits count it: Latin-1 letters from
// 0xC2 count as narrow, every other unit at or above 0x80 (CJK, each half of a surrogate pair) as
// wide.
int DisplayWidth(const char16_t unit) { return unit < 0x80 || (unit >= 0xC2 && unit <= 0xF4) ? 1 : 2; }

// The decimal text of a 32-bit integer, surrounding blanks allowed; nothing for anything else.
std::optional<std::int32_t> ParseInt32(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // std::from_chars accepts a leading minus but not a plus, so the plus is removed by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12a" stops early at the a, and "2147483648" reports a range
  // error, so both give nothing.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// Returns the 16 raw digest bytes, not hexadecimal text.
std::string Md5(std::string_view bytes) {
  md5_ctx context;
  md5_init(&context);
  md5_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  std::string digest(MD5_DIGEST_SIZE, '\0');
  md5_digest(&context, MD5_DIGEST_SIZE, reinterpret_cast<std::uint8_t*>(digest.data()));
  return digest;
}

std::string HmacMd5(std::string_view key, std::string_view data) {
  hmac_md5_ctx context;
  hmac_md5_set_key(&context, key.size(), reinterpret_cast<const std::uint8_t*>(key.data()));
  hmac_md5_update(&context, data.size(), reinterpret_cast<const std::uint8_t*>(data.data()));
  std::string digest(MD5_DIGEST_SIZE, '\0');
  hmac_md5_digest(&context, MD5_DIGEST_SIZE, reinterpret_cast<std::uint8_t*>(digest.data()));
  return digest;
}

// Bytes from the kernel's secure random source.
std::string SecureRandom(std::size_t size) {
  std::string bytes(size, '\0');
  std::size_t filled = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
  // continues from what is already filled. A size of 0 skips it and gives an empty string.
  while (filled < size) {
    const ssize_t got = getrandom(bytes.data() + filled, size - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("the system's random source failed");
    }
    filled += static_cast<std::size_t>(got);
  }
  return bytes;
}

// The explicit length matters: digests and random bytes can contain zero bytes, which would end a
// C string early.
void PushBytes(lua_State* L, const std::string& bytes) { LuaDLL::lua_pushlstring(L, bytes.data(), bytes.size()); }

// Nil stays nil. Otherwise the columns are added up: "aé中" gives 1 + 1 + 2 = 4.
void GetStringLength(lua_State* L, const ModuleCall& call) {
  if (call.IsNil(1)) {
    LuaDLL::lua_pushnil(L);
    return;
  }
  int width = 0;
  for (const char16_t unit : Utf16Text::FromUtf8(call.String(1))) {
    width += DisplayWidth(unit);
  }
  LuaDLL::lua_pushinteger(L, width);
}

// Cuts text to n display columns. The limit is read as text and parsed here, so a missing or
// non-numeric limit gives nil, like a nil text.
void SetStringLength(lua_State* L, const ModuleCall& call) {
  const std::optional<std::string> nText = call.OptString(2);
  const std::optional<std::int32_t> parsed = nText ? ParseInt32(*nText) : std::nullopt;
  if (call.IsNil(1) || !parsed) {
    LuaDLL::lua_pushnil(L);
    return;
  }
  const std::int32_t n = *parsed;
  if (n <= 0) {
    NiloDebuger::LogWarning("SetStringLength should not be fushu:" + std::to_string(n));
    LuaDLL::lua_pushnil(L);
    return;
  }
  const std::u16string text = Utf16Text::FromUtf8(call.String(1));
  std::int64_t width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    width += DisplayWidth(text[i]);
    if (width < n) {
      continue;
    }
    // On an exact fit the current unit is kept; on an overshoot it is dropped. For "中中", n = 4
    // keeps both, while n = 3 jumps from 2 to 4 and keeps only the first.
    std::size_t cut = width == n ? i + 1 : i;
    // A cut between the two halves of a surrogate pair would leave half a character: the pair
    // stays out, so the result is never wider than asked.
    if (cut > 0 && cut < text.size() && Utf16Text::IsHighSurrogate(text[cut - 1]) &&
        Utf16Text::IsLowSurrogate(text[cut])) {
      // An emoji made of a surrogate pair with n = 2 reaches the limit after its first half; cut
      // goes from 1 to 0 and the result is an empty string.
      --cut;
    }
    const std::string result = Utf16Text::ToUtf8(std::u16string_view(text).substr(0, cut));
    LuaDLL::lua_pushlstring(L, result.data(), result.size());
    return;
  }
  // Reached when the whole text is narrower than n, such as "ab" with n = 5; the caller gets nil,
  // not the text.
  NiloDebuger::LogWarning("SetStringLength Unknown:" + std::to_string(n));
  LuaDLL::lua_pushnil(L);
}

void SubUnicodeString(lua_State* L, const ModuleCall& call) {
  const auto empty = [L] {
    NiloDebuger::LogWarning("SubUnicodeString string is null or empty");
    LuaDLL::lua_pushstring(L, "");
  };
  if (call.IsNil(1) || call.String(1).empty()) {
    empty();
    return;
  }
  // The number reads may raise: they come before the text is made (a PUC Lua raise runs no
  // destructor).
  const std::int64_t start = static_cast<std::int64_t>(call.Int(2)) - 1;
  // Without a third argument the length runs to the end of the text, which is only known after
  // conversion.
  const std::optional<std::int64_t> asked =
      call.Count() == 3 ? std::optional<std::int64_t>(call.Int(3)) : std::nullopt;
  const std::u16string text = Utf16Text::FromUtf8(call.String(1));
  if (text.empty()) {
    empty();
    return;
  }
  const std::int64_t size = static_cast<std::int64_t>(text.size());
  const std::int64_t length = asked.value_or(size - start);
  // Positions count UTF-16 units from 1: "hello" with 2 and 3 gives start 1, length 3 and "ell". A
  // start just past the end is allowed and yields an empty string. The 64-bit sums cannot overflow
  // for 32-bit arguments.
  if (start < 0 || start > size || length < 0 || start + length > size) {
    LuaDLL::lua_pushstring(L, "");
    return;
  }
  const std::string result = Utf16Text::ToUtf8(std::u16string_view(text).substr(
      static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
  LuaDLL::lua_pushlstring(L, result.data(), result.size());
}

// Counts UTF-16 units, not characters or columns, so a surrogate pair counts as 2. Nil and empty
// text both push 0 with a warning.
void GetUnicodeStrLength(lua_State* L, const ModuleCall& call) {
  const std::size_t length = call.IsNil(1) ? 0 : Utf16Text::FromUtf8(call.String(1)).size();
  if (length == 0) {
    NiloDebuger::LogWarning("GetUnicodeStrLength string is null or empty");
  }
  LuaDLL::lua_pushinteger(L, static_cast<lua_Integer>(length));
}

// Wraps a plain text predicate as a script function; the predicate is a template argument, so each
// check becomes its own function with the signature the table needs.
template <bool (*Check)(std::string_view)>
void CheckName(lua_State* L, const ModuleCall& call) {
  LuaDLL::lua_pushboolean(L, Check(call.String(1)) ? 1 : 0);
}

// Texts are hashed as the script's own bytes: re-encoding them would map every invalid byte to
// the same replacement character, so distinct binary keys would give the same digest.
void GenHmacMd5(lua_State* L, const ModuleCall& call) {
  // The arguments that cannot be read raise here, before any text of ours exists: with a Lua
  // that raises by long jump, a raise between two reads would leak what the first one made.
  for (int pos = 1; pos <= 3; ++pos) {
    const bool deadObject =
        LuaDLL::lua_type(L, pos) == LUA_TUSERDATA && !LuaScriptMgr::GetLuaObject(L, pos).IsAlive();
    if (call.IsNil(pos) || deadObject) {
      // The returned text is dropped; the call is made only for the error it raises.
      call.String(pos);
    }
  }
  if (!call.IsNil(4) && LuaDLL::lua_type(L, 4) != LUA_TSTRING) {
    call.Bytes(4);
  }
  const std::optional<std::string> data = call.Bytes(4);
  // The three texts are joined in argument order with nothing between them, and the raw MD5 of
  // that is the HMAC key.
  const std::string key = Md5(call.String(1) + call.String(2) + call.String(3));
  if (!data) {
    LuaDLL::lua_pushnil(L);
    return;
  }
  PushBytes(L, HmacMd5(key, *data));
}

void MD5ComputeHash(lua_State* L, const ModuleCall& call) { PushBytes(L, Md5(call.String(1))); }

// Uses the key exactly as given, whereas GenHmacMd5 derives its key by hashing.
void HMACMD5ComputeHash(lua_State* L, const ModuleCall& call) {
  const std::string key = call.String(1);
  const std::optional<std::string> data = call.Bytes(2);
  if (!data) {
    LuaDLL::lua_pushnil(L);
    return;
  }
  PushBytes(L, HmacMd5(key, *data));
}

// Only the length of the argument counts, its content is ignored: a 16-byte string asks for 16
// random bytes.
void ComputeRNGCryptoNonce(lua_State* L, const ModuleCall& call) {
  const std::optional<std::string> pattern = call.Bytes(1);
  if (!pattern) {
    LuaDLL::lua_pushnil(L);
    return;
  }
  PushBytes(L, SecureRandom(pattern->size()));
}

constexpr ModuleFunction kGetStringLength{"GetStringLength", {"s"}, "n", 1, &GetStringLength};
constexpr ModuleFunction kSetStringLength{"SetStringLength", {"sa"}, "n", 1, &SetStringLength};
// Two signatures are listed because the length argument is optional; the function tells them apart
// by the argument count.
constexpr ModuleFunction kSubUnicodeString{"SubUnicodeString", {"si", "sii"}, "e", 1, &SubUnicodeString};
constexpr ModuleFunction kGetUnicodeStrLength{"GetUnicodeStrLength", {"s"}, "0", 1, &GetUnicodeStrLength};
constexpr ModuleFunction kContainMainWord{"CheckName_ContainMainWord", {"s"}, "f", 1,
                                          &CheckName<&Utilities::ContainMainWord>};
constexpr ModuleFunction kIsValidWord{"CheckName_IsValidWord", {"s"}, "f", 1, &CheckName<&Utilities::IsValidWord>};
constexpr ModuleFunction kIsValidWordKR{"CheckName_IsValidWord_KR", {"s"}, "f", 1,
                                        &CheckName<&Utilities::IsValidWord_KR>};
constexpr ModuleFunction kGenHmacMd5{"GenHmacMd5", {"!aaaa"}, "n", 1, &GenHmacMd5};
constexpr ModuleFunction kMD5ComputeHash{"MD5ComputeHash", {"!a"}, "n", 1, &MD5ComputeHash};
constexpr ModuleFunction kHMACMD5ComputeHash{"HMACMD5ComputeHash", {"!aa"}, "n", 1, &HMACMD5ComputeHash};
constexpr ModuleFunction kComputeRNGCryptoNonce{"ComputeRNGCryptoNonce", {"!a"}, "n", 1, &ComputeRNGCryptoNonce};

// A new function needs both a constant above and a row here. The constants are constexpr because
// they are passed as template arguments.
constexpr LuaMethod kRows[] = {
    ModuleBinder::Row<kGameUtilModule, kGetStringLength>(),
    ModuleBinder::Row<kGameUtilModule, kSetStringLength>(),
    ModuleBinder::Row<kGameUtilModule, kSubUnicodeString>(),
    ModuleBinder::Row<kGameUtilModule, kGetUnicodeStrLength>(),
    ModuleBinder::Row<kGameUtilModule, kContainMainWord>(),
    ModuleBinder::Row<kGameUtilModule, kIsValidWord>(),
    ModuleBinder::Row<kGameUtilModule, kIsValidWordKR>(),
    ModuleBinder::Row<kGameUtilModule, kGenHmacMd5>(),
    ModuleBinder::Row<kGameUtilModule, kMD5ComputeHash>(),
    ModuleBinder::Row<kGameUtilModule, kHMACMD5ComputeHash>(),
    ModuleBinder::Row<kGameUtilModule, kComputeRNGCryptoNonce>(),
};

}  // namespace

// The span points at a constant with static storage, so it stays valid after the call.
std::span<const LuaMethod> GameUtilStrings::Rows() { return kRows; }

}  // namespace client
