// The cbinary module's unpack over arbitrary formats and bytes. A failure is a Lua error with a
// message; what unpacks packs again into the bytes it came from: exactly for the letters whose
// values a Lua number holds whole, and as a fixed point (a second unpack and pack give the first
// pack's bytes) for 64-bit integers and floating point, whose NaNs and low bits may change.
#include <cstdint>
#include <string>

#include "fuzz/FuzzLua.h"
#include "nilo/LuaApi.h"
#include "nilo/LuaModules.h"

namespace {

constexpr char kLetters[] = "bBhHiIlLfdsS x";

const char* const kCheck = R"lua(
  local format, bytes = ...
  local got = {pcall(cbinary.unpack, format, bytes)}
  if not got[1] then
    if type(got[2]) ~= 'string' or #got[2] == 0 then return 'an unpack error without a message' end
    return nil
  end
  local values = {unpack(got, 2, #got - 1)}
  local consumed = bytes:sub(1, got[#got] - 1)
  local ok, packed = pcall(cbinary.pack, format, unpack(values))
  local exact = not format:find('[lLfd]')
  if exact then
    if not ok then return 'what unpacked does not pack: ' .. tostring(packed) end
    if packed ~= consumed then return 'pack does not give back the unpacked bytes' end
  elseif ok then
    local again = {cbinary.unpack(format, packed)}
    local repacked = cbinary.pack(format, unpack(again, 1, #again - 1))
    if repacked ~= packed then return 'unpack and pack are not a fixed point' end
  end
  return nil
)lua";

lua_State* State() {
  static lua_State* const L =
      fuzz::NewCheckState("cbinary fuzzer", [](lua_State* state) { nilo::luaopen_cbinary(state); }, kCheck);
  return L;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte gives the format's length; its letters follow, then the bytes to unpack.
  const std::size_t letters = std::min<std::size_t>(data[0] % 12, size - 1);
  std::string format;
  for (std::size_t i = 0; i < letters; ++i) format += kLetters[data[1 + i] % (sizeof kLetters - 1)];
  lua_State* L = State();
  lua_getglobal(L, "check");
  lua_pushlstring(L, format.data(), format.size());
  lua_pushlstring(L, reinterpret_cast<const char*>(data + 1 + letters), size - 1 - letters);
  fuzz::RunCheck(L, 2, "cbinary fuzzer", "format '" + format + "'");
  return 0;
}
