// A host handle on a Lua table: panel handler tables, entity tables, configuration tables the
// scripts hand to the host.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "scripting/LuaBase.h"
#include "scripting/LuaValue.h"

namespace client {

class LuaTable : public LuaBase {
 public:
  LuaTable(int reference, LuaState& state) : LuaBase(reference, state) {}
  LuaTable(int reference, lua_State* L) : LuaBase(reference, L) {}

  // Reads a field or a dotted path with Lua's normal indexing; nil anywhere on the way gives nil.
  LuaValue Get(std::string_view path) const;
  LuaValue Get(const char* path) const { return Get(std::string_view(path)); }
  LuaValue Get(const LuaValue& key) const;
  // Walks all parts of the path but the last, then stores the value under the last part.
  void Set(std::string_view path, const LuaValue& value) const;
  // A raw store under one key.
  void RawSet(std::string_view key, const LuaValue& value) const;
  LuaValue rawget(std::string_view field) const;
  // The function in the field (Lua's normal indexing), with a reference of its own; else null.
  std::shared_ptr<class LuaFunction> RawGetFunc(std::string_view field) const;
  // The host function stored in the field (a raw read), as a host-function wrapper; null for any
  // other value, a Lua function included.
  std::shared_ptr<class LuaFunction> rawgetFunction(std::string_view field) const;
  void SetMetaTable(const LuaTable& meta) const;

  // The entries in the order lua_next walks them (a map built anew on every call).
  std::vector<std::pair<LuaValue, LuaValue>> GetTableDict() const;
  std::size_t Count() const { return GetTableDict().size(); }
  // Elements 1, 2, ... up to the first nil.
  LuaValues ToArray() const;

  const char* ToString() const { return "table"; }
};

}  // namespace client
