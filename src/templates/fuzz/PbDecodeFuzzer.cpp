// The pb module's decode over arbitrary bytes, as the scripts use it: template records of the
// sample game's kinds, read by the record layouts the data files are made with. A failure is nil
// and a message; what decodes encodes, and decoding and encoding that again gives the same bytes.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzLua.h"
#include "fuzz/FuzzSupport.h"
#include "nilo/LuaApi.h"
#include "nilo/LuaModules.h"
#include "nilo/LuaStateHelpers.h"
#include "templates/RecordLayouts.h"
#include "templates/TemplateFileParser.h"

namespace {

namespace pb = google::protobuf;

[[noreturn]] void Fail(const std::string& why) { fuzz::Fail("pb decode fuzzer", why); }

void AddWithImports(const pb::FileDescriptor* file, std::set<std::string>& added, pb::FileDescriptorSet& set) {
  if (!added.insert(file->name()).second) return;
  for (int i = 0; i < file->dependency_count(); ++i) AddWithImports(file->dependency(i), added, set);
  file->CopyTo(set.add_file());
}

const char* const kCheck = R"lua(
  local types, bytes = ...
  for _, type in ipairs(types) do
    local t, err = pb.decode(type, bytes)
    if t == nil then
      if _G.type(err) ~= 'string' or #err == 0 then return type .. ': a refusal without a message' end
    else
      local encoded, why = pb.encode(type, t)
      if encoded == nil then return type .. ': what decoded does not encode: ' .. tostring(why) end
      local again = pb.decode(type, encoded)
      if again == nil then return type .. ': an encoding does not decode' end
      if pb.encode(type, again) ~= encoded then return type .. ': decode and encode are not a fixed point' end
    end
  end
  return nil
)lua";

lua_State* State() {
  static lua_State* const L = [] {
    lua_State* state = fuzz::NewCheckState(
        "pb decode fuzzer",
        [](lua_State* s) {
          nilo::setup_luastate(s);
          nilo::luaopen_pb(s);
        },
        kCheck);
    pb::FileDescriptorSet set;
    std::set<std::string> added;
    for (const pb::FileDescriptor* file : client::RecordLayouts::Files()) AddWithImports(file, added, set);
    const std::string bytes = set.SerializeAsString();
    lua_getglobal(state, "pb");
    lua_getfield(state, -1, "load");
    lua_pushlstring(state, bytes.data(), bytes.size());
    if (lua_pcall(state, 1, 1, 0) != 0 || !lua_toboolean(state, -1)) Fail("the record layouts do not load");
    lua_settop(state, 0);
    lua_newtable(state);
    int n = 0;
    for (const char* kind : {"Item", "Npc", "Text"}) {
      const pb::Descriptor* d = client::RecordLayouts::FindKind(kind);
      if (d == nullptr) Fail(std::string("no layout for ") + kind);
      lua_pushstring(state, d->full_name().c_str());
      lua_rawseti(state, -2, ++n);
    }
    lua_setglobal(state, "kinds");
    return state;
  }();
  return L;
}

void Check(std::string_view bytes) {
  lua_State* L = State();
  lua_getglobal(L, "check");
  lua_getglobal(L, "kinds");
  lua_pushlstring(L, bytes.data(), bytes.size());
  fuzz::RunCheck(L, 2, "pb decode fuzzer", "a record of " + std::to_string(bytes.size()) + " bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A data file gives its records (the seeds are the sample's data files); other bytes are one.
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const client::TemplateFileContents contents = client::TemplateFileParser::ParseDataFile(file);
  if (contents.records.empty()) {
    Check(file);
  } else {
    for (const client::TemplateFileRecord& record : contents.records) Check(record.bytes);
  }
  return 0;
}
