// Each measured case runs beside its baseline in the same run; the program ends by printing the
// bridge's cases as ratios of their baselines' times, which is what the bridge's own benchmarks
// compare with, and the record decode gives its ratios as counters.
//   call into Lua:        raw lua_pcall with the handler vs the registry-handler protected call
//   cached userdata push: raw weak-table lookups        vs tolua_pushudata
//   registry reference:   raw luaL_ref/rawgeti/unref    (baseline only, for the bridge)
//   template record:      BM_PbDecode times, in turn in every iteration, each on its own copy of
//                         the record's bytes, a batch of decodes of one template record by
//     fresh_parse         libprotobuf's generated parse into a new record, destroyed after (the
//                         baseline: pb.decode answers a new table each time),
//     reused_parse        libprotobuf's parse into one record kept across parses, a second and
//                         different baseline (after the first parse it allocates nothing),
//     parse_then_table    libprotobuf's fresh parse, then the table pb.decode answers built by
//                         hand through the C API (what a module on libprotobuf would cost),
//     table_only          that table alone, from a record parsed beforehand (the floor under
//                         any decoder that answers a new table),
//     pb_decode           pb.decode into a Lua table, called through the C API;
//                         each "<side>_x" counter is that side's time over fresh_parse's;
//                         the aim, "decode_over_parse_table", is pb_decode's time over
//                         parse_then_table's: at most 1.0, no slower than a module built on
//                         libprotobuf
#include "bench_record.pb.h"
#include "nilo/BridgeUserdata.h"
#include "nilo/LuaModules.h"
#include "nilo/LuaStateHelpers.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include "RatioReporter.h"
#include "TimeInTurn.h"

namespace {

struct State {
  lua_State* L = luaL_newstate();
  State() {
    luaL_openlibs(L);
    nilo::setup_luastate(L);
    nilo::luaopen_pb(L);
    lua_settop(L, 0);
    luaL_dostring(L, "function add(a) return a + 1 end function handler(m) return m end "
                     "cache = setmetatable({}, {__mode = 'v'})");
  }
  ~State() {
    nilo::clear_luastate(L);
    lua_close(L);
  }
  int Ref(const char* global) {
    lua_getglobal(L, global);
    return luaL_ref(L, LUA_REGISTRYINDEX);
  }
};

std::string RecordBytes() {
  nilobench::Record r;
  r.set_tid(100234);
  r.set_name("Blade of the Northern Wind");
  r.set_description("A curved blade forged in the northern passes; its edge hums in cold air.");
  r.set_level(45);
  r.set_quality(4);
  r.set_speed(1.25f);
  r.set_radius(0.8f);
  r.set_weight(3.5);
  r.set_tradable(true);
  r.set_price(125000);
  r.set_model_path("Assets/Characters/Weapons/blade_north_01.prefab");
  r.set_icon_path("UI/Icons/Weapons/blade_north_01.png");
  for (int i = 0; i < 12; ++i) r.add_skill_ids(2000 + i);
  for (int i = 0; i < 8; ++i) r.add_drop_ids(50000 + i * 7);
  for (int i = 0; i < 6; ++i) {
    nilobench::Effect* e = r.add_effects();
    e->set_id(300 + i);
    e->set_kind(i % 3);
    e->set_value(10.5f * static_cast<float>(i));
    e->set_duration(2.0f);
    e->set_icon("UI/Icons/Buffs/buff_" + std::to_string(i) + ".png");
  }
  r.mutable_passive()->set_id(999);
  r.mutable_passive()->set_value(0.15f);
  r.set_flags(0x8001);
  r.set_camp(2);
  r.set_scale(1.0f);
  r.add_tags("weapon");
  r.add_tags("blade");
  return r.SerializeAsString();
}

// The same protected call with the same handler, pushed and passed by hand.
void BM_LuaCall_Raw(benchmark::State& st) {
  State s;
  const int fn = s.Ref("add");
  const int handler = s.Ref("handler");
  for (auto _ : st) {
    lua_rawgeti(s.L, LUA_REGISTRYINDEX, handler);
    lua_rawgeti(s.L, LUA_REGISTRYINDEX, fn);
    lua_pushnumber(s.L, 1);
    lua_pcall(s.L, 1, 1, 1);
    benchmark::DoNotOptimize(lua_tonumber(s.L, -1));
    lua_settop(s.L, 0);
  }
}

void BM_LuaCall_RegistryHandler(benchmark::State& st) {
  State s;
  const int fn = s.Ref("add");
  const int handler = s.Ref("handler");
  for (auto _ : st) {
    lua_rawgeti(s.L, LUA_REGISTRYINDEX, fn);
    lua_pushnumber(s.L, 1);
    nilo::lua_pcall_handler(s.L, 1, 1, LUA_REGISTRYINDEX, handler);
    benchmark::DoNotOptimize(lua_tonumber(s.L, -1));
    lua_settop(s.L, 0);
  }
}

void BM_PushCachedUserdata_Raw(benchmark::State& st) {
  State s;
  const int weak = s.Ref("cache");
  lua_rawgeti(s.L, LUA_REGISTRYINDEX, weak);
  nilo::luanet_newudata(s.L, 5);
  lua_rawseti(s.L, -2, 5);
  lua_settop(s.L, 0);
  lua_getglobal(s.L, "cache");
  lua_rawgeti(s.L, -1, 5);
  lua_setglobal(s.L, "keep");  // the cache is weak: something must hold the userdata
  lua_settop(s.L, 0);
  for (auto _ : st) {
    lua_rawgeti(s.L, LUA_REGISTRYINDEX, weak);
    lua_rawgeti(s.L, -1, 5);
    lua_remove(s.L, -2);
    benchmark::DoNotOptimize(lua_touserdata(s.L, -1));
    lua_settop(s.L, 0);
  }
}

void BM_PushCachedUserdata_Tolua(benchmark::State& st) {
  State s;
  const int weak = s.Ref("cache");
  lua_newtable(s.L);
  const int meta = luaL_ref(s.L, LUA_REGISTRYINDEX);
  nilo::tolua_pushnewudata(s.L, meta, weak, 5);
  lua_setglobal(s.L, "keep");
  for (auto _ : st) {
    benchmark::DoNotOptimize(nilo::tolua_pushudata(s.L, weak, 5));
    lua_settop(s.L, 0);
  }
}

void BM_RegistryRef_Raw(benchmark::State& st) {
  State s;
  lua_getglobal(s.L, "add");
  for (auto _ : st) {
    lua_pushvalue(s.L, 1);
    const int ref = luaL_ref(s.L, LUA_REGISTRYINDEX);
    lua_rawgeti(s.L, LUA_REGISTRYINDEX, ref);
    lua_pop(s.L, 1);
    luaL_unref(s.L, LUA_REGISTRYINDEX, ref);
  }
}

// The field names, interned once and kept at the bottom of the stack, as a decoder keeps its
// key strings: the hand-built table then pays no name look-up that pb.decode does not pay.
enum Key : int {
  kTid = 1, kLevel, kQuality, kSpeed, kRadius, kWeight, kPrice, kFlags, kCamp, kScale, kTradable, kName,
  kDescription, kModelPath, kIconPath, kSkillIds, kDropIds, kEffects, kPassive, kTags, kId, kKind,
  kValue, kDuration, kIcon, kKeyCount = kIcon
};

void PushKeys(lua_State* L) {
  for (const char* name : {"tid", "level", "quality", "speed", "radius", "weight", "price", "flags", "camp",
                           "scale", "tradable", "name", "description", "model_path", "icon_path", "skill_ids",
                           "drop_ids", "effects", "passive", "tags", "id", "kind", "value", "duration", "icon"})
    lua_pushstring(L, name);
}

void SetNumber(lua_State* L, Key key, double value) {
  lua_pushvalue(L, key);
  lua_pushnumber(L, value);
  lua_rawset(L, -3);
}

void SetText(lua_State* L, Key key, const std::string& text) {
  lua_pushvalue(L, key);
  lua_pushlstring(L, text.data(), text.size());
  lua_rawset(L, -3);
}

void PushEffect(lua_State* L, const nilobench::Effect& e) {
  lua_createtable(L, 0, 5);
  SetNumber(L, kId, e.id());
  SetNumber(L, kKind, e.kind());
  SetNumber(L, kValue, e.value());
  SetNumber(L, kDuration, e.duration());
  SetText(L, kIcon, e.icon());
}

// The answer pb.decode gives, built by hand from a parsed record: the Lua side of any decoder that
// hands out tables, with nothing of the wire format in it. Needs the keys of PushKeys below it.
void PushRecordTable(lua_State* L, const nilobench::Record& r) {
  lua_createtable(L, 0, 20);
  const std::pair<Key, double> numbers[] = {
      {kTid, r.tid()},       {kLevel, r.level()},   {kQuality, r.quality()},
      {kSpeed, r.speed()},   {kRadius, r.radius()}, {kWeight, r.weight()},
      {kPrice, static_cast<double>(r.price())},     {kFlags, r.flags()},
      {kCamp, r.camp()},     {kScale, r.scale()}};
  for (const auto& [key, value] : numbers) SetNumber(L, key, value);
  lua_pushvalue(L, kTradable);
  lua_pushboolean(L, r.tradable());
  lua_rawset(L, -3);
  SetText(L, kName, r.name());
  SetText(L, kDescription, r.description());
  SetText(L, kModelPath, r.model_path());
  SetText(L, kIconPath, r.icon_path());
  for (const auto& [key, list] : {std::pair<Key, const google::protobuf::RepeatedField<int>*>{kSkillIds, &r.skill_ids()},
                                  {kDropIds, &r.drop_ids()}}) {
    lua_pushvalue(L, key);
    lua_createtable(L, list->size(), 0);
    for (int i = 0; i < list->size(); ++i) {
      lua_pushnumber(L, list->Get(i));
      lua_rawseti(L, -2, i + 1);
    }
    lua_rawset(L, -3);
  }
  lua_pushvalue(L, kEffects);
  lua_createtable(L, r.effects_size(), 0);
  for (int i = 0; i < r.effects_size(); ++i) {
    PushEffect(L, r.effects(i));
    lua_rawseti(L, -2, i + 1);
  }
  lua_rawset(L, -3);
  lua_pushvalue(L, kPassive);
  PushEffect(L, r.passive());
  lua_rawset(L, -3);
  lua_pushvalue(L, kTags);
  lua_createtable(L, r.tags_size(), 0);
  for (int i = 0; i < r.tags_size(); ++i) {
    lua_pushlstring(L, r.tags(i).data(), r.tags(i).size());
    lua_rawseti(L, -2, i + 1);
  }
  lua_rawset(L, -3);
}

constexpr int kDecodesPerSide = 64;

// Loads the bench record's descriptor set into s's pb module and answers a registry reference to
// pb.decode, LUA_NOREF when the set is refused.
int LoadDecode(State& s) {
  std::ifstream in(NILO_BENCH_DESCRIPTORS, std::ios::binary);
  const std::string desc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  lua_getglobal(s.L, "pb");
  lua_getfield(s.L, -1, "load");
  lua_pushlstring(s.L, desc.data(), desc.size());
  lua_call(s.L, 1, 1);
  const bool loaded = lua_toboolean(s.L, -1) != 0;
  lua_settop(s.L, 0);
  if (!loaded) return LUA_NOREF;
  lua_getglobal(s.L, "pb");
  lua_getfield(s.L, -1, "decode");
  const int decode = luaL_ref(s.L, LUA_REGISTRYINDEX);
  lua_settop(s.L, 0);
  return decode;
}

void BM_PbDecode(benchmark::State& st) {
  const std::string bytes = RecordBytes();
  // Each side reads its own copy, so none finds the bytes in cache for another.
  const std::string freshBytes = bytes, reusedBytes = bytes, parseBytes = bytes;
  nilobench::Record reused;
  State parseThenTable, tableOnly, decoding;
  PushKeys(parseThenTable.L);
  PushKeys(tableOnly.L);
  nilobench::Record parsed;
  parsed.ParseFromString(bytes);
  const int decode = LoadDecode(decoding);
  if (decode == LUA_NOREF) {
    st.SkipWithError("descriptor set refused");
    return;
  }
  lua_pushlstring(decoding.L, bytes.data(), bytes.size());
  const int bytesRef = luaL_ref(decoding.L, LUA_REGISTRYINDEX);
  bool failed = false;
  auto freshParse = [&] {
    for (int i = 0; i < kDecodesPerSide; ++i) {
      nilobench::Record r;
      r.ParseFromString(freshBytes);
      benchmark::DoNotOptimize(r.tid());
    }
  };
  auto reusedParse = [&] {
    for (int i = 0; i < kDecodesPerSide; ++i) {
      reused.ParseFromString(reusedBytes);
      benchmark::DoNotOptimize(reused.tid());
    }
  };
  auto parseAndBuild = [&] {
    for (int i = 0; i < kDecodesPerSide; ++i) {
      nilobench::Record r;
      r.ParseFromString(parseBytes);
      PushRecordTable(parseThenTable.L, r);
      lua_settop(parseThenTable.L, kKeyCount);
    }
  };
  auto buildOnly = [&] {
    for (int i = 0; i < kDecodesPerSide; ++i) {
      PushRecordTable(tableOnly.L, parsed);
      benchmark::DoNotOptimize(lua_touserdata(tableOnly.L, -1));
      lua_settop(tableOnly.L, kKeyCount);
    }
  };
  auto luaDecode = [&] {
    lua_State* L = decoding.L;
    for (int i = 0; i < kDecodesPerSide; ++i) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, decode);
      lua_pushliteral(L, "nilobench.Record");
      lua_rawgeti(L, LUA_REGISTRYINDEX, bytesRef);
      lua_call(L, 2, 1);
      failed = failed || !lua_istable(L, -1);
      lua_settop(L, 0);  // the collector's share stays in the measure, as in the game
    }
  };
  luaDecode();  // untimed: the constructors and metatables are made on first use
  bench::TimeInTurn<5>(st, kDecodesPerSide,
                       {{{"fresh_parse", freshParse},
                         {"reused_parse", reusedParse},
                         {"parse_then_table", parseAndBuild},
                         {"table_only", buildOnly},
                         {"pb_decode", luaDecode}}});
  // On one record pb.decode is to cost no more than libprotobuf's parse followed by building the
  // same table by hand.
  const double parseThenTableX = st.counters["parse_then_table_x"];
  if (parseThenTableX > 0.0) st.counters["decode_over_parse_table"] = st.counters["pb_decode_x"] / parseThenTableX;
  st.SetLabel("aim: decode_over_parse_table <= 1.0");
  if (failed) st.SkipWithError("pb.decode failed on the record");
}

BENCHMARK(BM_LuaCall_Raw);
BENCHMARK(BM_LuaCall_RegistryHandler);
BENCHMARK(BM_PushCachedUserdata_Raw);
BENCHMARK(BM_PushCachedUserdata_Tolua);
BENCHMARK(BM_RegistryRef_Raw);
BENCHMARK(BM_PbDecode);

void PrintRatios(const bench::RatioReporter& report) {
  const std::pair<const char*, const char*> pairs[] = {
      {"BM_LuaCall_RegistryHandler", "BM_LuaCall_Raw"},
      {"BM_PushCachedUserdata_Tolua", "BM_PushCachedUserdata_Raw"},
  };
  for (const auto& [measured, baseline] : pairs) {
    char label[96];
    std::snprintf(label, sizeof label, "ratio %-30s / %-28s", measured, baseline);
    bench::RatioReporter::PrintRatio(label, report.Get(measured), report.Get(baseline));
  }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, PrintRatios); }
