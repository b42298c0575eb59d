// Template data at the scale of a full game data set (every kind, tens of MB), each measured
// against a plain baseline of the same work in the same run: loading every kind's store against
// reading the same files (both keep every file), record lookup against a bare hash map, the
// codec's decoding and encoding of every record against libprotobuf's parse and serialise of one
// reused message, and the Lua pb module's decoding against libprotobuf's parse into a new message
// per record (with the cost of the tables alone beside it). The load times both sides in every
// iteration and reports "ratio", the pb decode times its four sides in turn in every iteration
// and reports "<side>_x"; the others report "x_baseline", their time per iteration divided by
// their baseline's.
#include <benchmark/benchmark.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/message.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "nilo/LuaModules.h"
#include "nilo/LuaStateHelpers.h"
#include "nilo/Nilo.h"
#include "luadll/LuaDLL.h"
#include "RatioReporter.h"
#include "TimeInTurn.h"
#include "templates/Path.h"
#include "templates/RecordCodec.h"
#include "templates/RecordLayouts.h"
#include "templates/TemplateDataManagerCollection.h"
#include "templates/TemplateFileWriter.h"

namespace {

namespace fs = std::filesystem;
namespace pb = google::protobuf;
using client::RecordCodec;

constexpr int kRecordsPerKind = 384;

// A whole file's bytes in a buffer that is not zero-filled first, as the stores keep them.
struct FileBytes {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
};

// The plainest way to read a whole file: open, fstat for the size, one read.
std::optional<FileBytes> ReadWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  struct stat info {};
  std::optional<FileBytes> bytes;
  if (::fstat(fd, &info) == 0) {
    FileBytes content{std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(info.st_size)),
                      static_cast<std::size_t>(info.st_size)};
    std::size_t done = 0;
    while (done < content.size) {
      const ssize_t got = ::read(fd, content.data.get() + done, content.size - done);
      if (got <= 0) {
        break;
      }
      done += static_cast<std::size_t>(got);
    }
    if (done == content.size) {
      bytes = std::move(content);
    }
  }
  ::close(fd);
  return bytes;
}

// A record with every field set, values drawn from `random`, nested records two deep.
void Fill(pb::Message& record, std::mt19937& random, int depth) {
  const pb::Reflection& r = *record.GetReflection();
  const pb::Descriptor& d = *record.GetDescriptor();
  for (int i = 0; i < d.field_count(); ++i) {
    const pb::FieldDescriptor* f = d.field(i);
    const int count = f->is_repeated() ? 3 : 1;
    for (int n = 0; n < count; ++n) {
      const auto v = static_cast<std::int32_t>(random() % 100000) - 20000;
      switch (f->cpp_type()) {
        case pb::FieldDescriptor::CPPTYPE_INT32:
          f->is_repeated() ? r.AddInt32(&record, f, v) : r.SetInt32(&record, f, v);
          break;
        case pb::FieldDescriptor::CPPTYPE_INT64:
          f->is_repeated() ? r.AddInt64(&record, f, v) : r.SetInt64(&record, f, v);
          break;
        case pb::FieldDescriptor::CPPTYPE_FLOAT:
          f->is_repeated() ? r.AddFloat(&record, f, v * 0.5F) : r.SetFloat(&record, f, v * 0.5F);
          break;
        case pb::FieldDescriptor::CPPTYPE_DOUBLE:
          f->is_repeated() ? r.AddDouble(&record, f, v * 0.5) : r.SetDouble(&record, f, v * 0.5);
          break;
        case pb::FieldDescriptor::CPPTYPE_BOOL:
          f->is_repeated() ? r.AddBool(&record, f, v % 2 == 0) : r.SetBool(&record, f, v % 2 == 0);
          break;
        case pb::FieldDescriptor::CPPTYPE_ENUM: {
          const pb::EnumDescriptor* e = f->enum_type();
          const auto* value = e->value(static_cast<int>(random() % static_cast<unsigned>(e->value_count())));
          f->is_repeated() ? r.AddEnum(&record, f, value) : r.SetEnum(&record, f, value);
          break;
        }
        case pb::FieldDescriptor::CPPTYPE_STRING: {
          const std::string text = "text-" + std::to_string(v) + "-of-a-record-field";
          f->is_repeated() ? r.AddString(&record, f, text) : r.SetString(&record, f, text);
          break;
        }
        case pb::FieldDescriptor::CPPTYPE_MESSAGE:
          if (depth < 2) {
            Fill(f->is_repeated() ? *r.AddMessage(&record, f) : *r.MutableMessage(&record, f), random,
                 depth + 1);
          }
          break;
        default:  // no layout uses unsigned fields
          break;
      }
    }
  }
}

struct Kind {
  std::string name;
  const pb::Message* prototype;
  std::vector<std::string> records;  // encoded
};

struct DataSet {
  fs::path root;
  std::vector<Kind> kinds;
  std::vector<std::string> paths;
  std::size_t totalBytes = 0;

  DataSet() {
    // The file layer's tables come into being on first use, and the stores first use them after
    // this data set is made, so they would be destroyed before it at exit and its release would
    // clear freed tables. Releasing once here makes them first, so they outlive it.
    nilo::NILO_Release();
    root = fs::temp_directory_path() / ("templates-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "res_base" / "Data");
    std::mt19937 random(11);
    for (const pb::FileDescriptor* file : client::RecordLayouts::Files()) {
      for (int i = 0; i < file->message_type_count(); ++i) {
        const pb::Descriptor* descriptor = file->message_type(i);
        Kind kind{descriptor->name(), pb::MessageFactory::generated_factory()->GetPrototype(descriptor), {}};
        client::TemplateFileWriter writer(1.0F, 0);
        for (int tid = 1; tid <= kRecordsPerKind; ++tid) {
          std::unique_ptr<pb::Message> record(kind.prototype->New());
          Fill(*record, random, 0);
          record->GetReflection()->SetInt32(record.get(), descriptor->FindFieldByNumber(1), tid);
          kind.records.push_back(RecordCodec::Encode(*record));
          writer.AddRecord(tid, kind.records.back());
        }
        const fs::path path = root / "res_base" / "Data" / (kind.name + ".data");
        std::ofstream(path, std::ios::binary).write(writer.Bytes().data(),
                                                    static_cast<std::streamsize>(writer.Bytes().size()));
        totalBytes += writer.Bytes().size();
        paths.push_back(path.string());
        kinds.push_back(std::move(kind));
      }
    }
    // Warm the page cache so the first measured read is not a cold one.
    for (const std::string& path : paths) {
      benchmark::DoNotOptimize(ReadWhole(path));
    }
    // The stores read through the game's own file reader, which serves files below the roots the
    // game sets at start-up.
    for (const char* folder : {"doc", "upd", "tmp"}) fs::create_directories(root / folder);
    nilo::NILO_Init((root / "res_base").string(), (root / "doc").string(), (root / "upd").string(),
                    (root / "tmp").string());
    client::Template::Path::SetForLanguage((root / "res_base").string(), "CN");
  }
  ~DataSet() {
    nilo::NILO_Release();
    std::error_code error;
    fs::remove_all(root, error);
  }
};

DataSet& Data() {
  static DataSet data;
  return data;
}

std::map<std::string, double>& Baselines() {
  static std::map<std::string, double> baselines;
  return baselines;
}

// Runs `body` once per iteration and records the mean time under `key` (a baseline) or reports
// the mean's ratio to the baseline `key`.
template <class Body>
void Measure(benchmark::State& state, const std::string& key, bool baseline, Body&& body) {
  body();  // untimed: lazy set-up of the runtime stays out of every measurement
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    body();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double mean = seconds / static_cast<double>(state.iterations());
  if (baseline) {
    Baselines()[key] = mean;
  } else if (const auto found = Baselines().find(key); found != Baselines().end()) {
    state.counters["x_baseline"] = mean / found->second;
  }
}

// The game keeps every kind it loads, so the baseline keeps every file's bytes until all are read:
// reading each into one warm buffer that is freed at once would skip the fresh memory the stores
// must fill. Both sides run in every iteration, the plain read first.
void BM_LoadStoresOfAllKinds(benchmark::State& state) {
  std::size_t loaded = 0;
  auto plainRead = [] {
    std::vector<std::optional<FileBytes>> files;
    files.reserve(Data().paths.size());
    for (const std::string& path : Data().paths) {
      files.push_back(ReadWhole(path));
    }
    benchmark::DoNotOptimize(files.data());
  };
  auto loadStores = [&loaded] {
    client::TemplateDataManagerCollection collection;
    loaded = 0;
    for (const Kind& kind : Data().kinds) {
      loaded += collection.GetTemplateDataManager(kind.name).GetTemplateDataMap().Size();
    }
  };
  plainRead();  // untimed: lazy set-up of the runtime stays out of every measurement
  loadStores();
  bench::TimeSideBySide(state, 1, "plain_read", "stores", plainRead, loadStores);
  if (loaded != Data().kinds.size() * kRecordsPerKind) {
    state.SkipWithError("the stores did not load every record");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Data().totalBytes));
}

std::vector<std::int32_t> LookupOrder() {
  std::vector<std::int32_t> tids;
  std::mt19937 random(5);
  for (int i = 0; i < 4096; ++i) {
    tids.push_back(static_cast<std::int32_t>(random() % (kRecordsPerKind + 8)));
  }
  return tids;
}

void BM_HashMapLookup(benchmark::State& state) {
  std::unordered_map<std::int32_t, std::string> map;
  for (int tid = 1; tid <= kRecordsPerKind; ++tid) {
    map.emplace(tid, Data().kinds.front().records[static_cast<std::size_t>(tid - 1)]);
  }
  const std::vector<std::int32_t> tids = LookupOrder();
  Measure(state, "lookup", true, [&] {
    for (const std::int32_t tid : tids) {
      const auto found = map.find(tid);
      benchmark::DoNotOptimize(found == map.end() ? nullptr : &found->second);
    }
  });
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * tids.size()));
}

void BM_GetTemplateData(benchmark::State& state) {
  client::TemplateDataManagerCollection collection;
  const client::BaseDataManager& store = collection.GetTemplateDataManager(Data().kinds.front().name);
  const std::vector<std::int32_t> tids = LookupOrder();
  Measure(state, "lookup", false, [&] {
    for (const std::int32_t tid : tids) {
      benchmark::DoNotOptimize(store.GetTemplateData(tid));
    }
  });
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * tids.size()));
}

template <class Visit>
void ForEachRecord(Visit&& visit) {
  for (const Kind& kind : Data().kinds) {
    std::unique_ptr<pb::Message> record(kind.prototype->New());
    for (const std::string& bytes : kind.records) {
      visit(*record, bytes);
    }
  }
}

// The typed codec's baseline: it decodes into one message per kind that it keeps, and so does
// this parse. Not the pb module's baseline: a reused message keeps its strings and nested
// records from the parse before and allocates nothing, where pb.decode answers new tables.
void BM_ReusedMessageParseOfEveryRecord(benchmark::State& state) {
  Measure(state, "decode", true, [] {
    ForEachRecord([](pb::Message& record, const std::string& bytes) {
      benchmark::DoNotOptimize(record.ParsePartialFromString(bytes));
    });
  });
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Data().totalBytes));
}

void BM_TypedDecodeOfEveryRecord(benchmark::State& state) {
  Measure(state, "decode", false, [] {
    ForEachRecord([](pb::Message& record, const std::string& bytes) {
      benchmark::DoNotOptimize(RecordCodec::Decode(bytes, record));
    });
  });
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Data().totalBytes));
}

void BM_PlainSerialiseOfEveryRecord(benchmark::State& state) {
  std::vector<std::unique_ptr<pb::Message>> records;
  ForEachRecord([&records](pb::Message& record, const std::string& bytes) {
    records.emplace_back(record.New());
    records.back()->ParsePartialFromString(bytes);
  });
  std::string out;
  Measure(state, "encode", true, [&] {
    for (const auto& record : records) {
      out.clear();
      benchmark::DoNotOptimize(record->SerializePartialToString(&out));
    }
  });
}

void BM_CodecEncodeOfEveryRecord(benchmark::State& state) {
  std::vector<std::unique_ptr<pb::Message>> records;
  ForEachRecord([&records](pb::Message& record, const std::string& bytes) {
    records.emplace_back(record.New());
    records.back()->ParsePartialFromString(bytes);
  });
  std::string out;
  Measure(state, "encode", false, [&] {
    for (const auto& record : records) {
      out.clear();
      RecordCodec::Encode(*record, out);
      benchmark::DoNotOptimize(out.data());
    }
  });
}

// A Lua state as the game makes one, with the pb module open.
lua_State* NewGameState() {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  nilo::setup_luastate(L);
  nilo::luaopen_pb(L);
  lua_settop(L, 0);
  return L;
}

void CloseGameState(lua_State* L) {
  nilo::clear_luastate(L);
  lua_close(L);
}

// Pushes the table of every record's type name and the table of its bytes, in the same order.
// Every state of the pb bench holds them, so that each side's collector works over the same
// live heap: a state holding nothing else has a string table that stays in cache, and
// collections that cost next to nothing.
void PushDecodeInput(lua_State* L) {
  lua_newtable(L);
  const int types = lua_gettop(L);
  lua_newtable(L);
  int index = 0;
  for (const Kind& kind : Data().kinds) {
    const std::string type = "client.records." + kind.name;
    for (const std::string& bytes : kind.records) {
      ++index;
      lua_pushlstring(L, type.data(), type.size());
      lua_rawseti(L, types, index);
      lua_pushlstring(L, bytes.data(), bytes.size());
      lua_rawseti(L, types + 1, index);
    }
  }
}

// The tables pb.decode answers for every record, written out as steps that rebuild them through
// the Lua C API from values taken out of the parsed records beforehand: what is left of a decode
// once the wire format is gone. Keys come interned from a key table, each table gets its type's
// metatable, as pb.decode's do.
class HandTables {
public:
  HandTables() {
    for (const Kind& kind : Data().kinds) {
      std::unique_ptr<pb::Message> record(kind.prototype->New());
      for (const std::string& bytes : kind.records) {
        record->ParsePartialFromString(bytes);
        recordStarts_.push_back(steps_.size());
        Emit(*record);
        steps_.push_back({Op::kDropRecord});
      }
    }
  }

  // Builds every table in L, dropping each record's once it is whole; keys and metas are the
  // stack slots of the tables PushLookups pushes.
  void Build(lua_State* L, int keys, int metas) const { Run(L, keys, metas, 0, steps_.size()); }

  // Pushes the table of the record `index` (in the order of Data().kinds and their records).
  void PushRecord(lua_State* L, int keys, int metas, std::size_t index) const {
    std::size_t end = recordStarts_[index];
    while (steps_[end].op != Op::kDropRecord) ++end;
    Run(L, keys, metas, recordStarts_[index], end);
  }

  // Interns every text value of the records and nothing else, each dropped at once.
  void PushTextsOnly(lua_State* L) const {
    for (const Step& s : steps_) {
      if (s.op == Op::kText) {
        lua_pushlstring(L, texts_.data() + s.offset, static_cast<std::size_t>(s.b));
        lua_pop(L, 1);
      }
    }
  }

  // Pushes the key table and the metatable table Build reads, in that order.
  void PushLookups(lua_State* L) const {
    lua_createtable(L, static_cast<int>(keyNames_.size()), 0);
    for (std::size_t i = 0; i < keyNames_.size(); ++i) {
      lua_pushlstring(L, keyNames_[i].data(), keyNames_[i].size());
      lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    lua_createtable(L, static_cast<int>(metaRows_.size()), 0);
    for (std::size_t i = 1; i <= metaRows_.size(); ++i) {
      lua_createtable(L, 0, 1);
      lua_rawseti(L, -2, static_cast<int>(i));
    }
  }

  std::size_t Records() const { return recordStarts_.size(); }
  std::size_t Texts() const {
    return static_cast<std::size_t>(std::count_if(steps_.begin(), steps_.end(), [](const Step& s) { return s.op == Op::kText; }));
  }
  std::size_t Tables() const {
    return static_cast<std::size_t>(std::count_if(steps_.begin(), steps_.end(), [](const Step& s) { return s.op == Op::kNewTable; }));
  }

private:
  enum class Op : std::uint8_t { kNewTable, kKey, kNumber, kBoolean, kText, kSetField, kSetElement, kMeta, kDropRecord };
  struct Step {
    Op op;
    int a = 0;
    int b = 0;
    std::size_t offset = 0;
    double number = 0;
  };

  void Run(lua_State* L, int keys, int metas, std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to; ++i) {
      const Step& s = steps_[i];
      switch (s.op) {
        case Op::kNewTable: lua_createtable(L, s.a, s.b); break;
        case Op::kKey: lua_rawgeti(L, keys, s.a); break;
        case Op::kNumber: lua_pushnumber(L, s.number); break;
        case Op::kBoolean: lua_pushboolean(L, s.a); break;
        case Op::kText: lua_pushlstring(L, texts_.data() + s.offset, static_cast<std::size_t>(s.b)); break;
        case Op::kSetField: lua_rawset(L, -3); break;
        case Op::kSetElement: lua_rawseti(L, -2, s.a); break;
        case Op::kMeta:
          lua_rawgeti(L, metas, s.a);
          lua_setmetatable(L, -2);
          break;
        case Op::kDropRecord: lua_pop(L, 1); break;
      }
    }
  }

  int KeyOf(const std::string& name) {
    const auto [it, added] = keyIds_.emplace(name, static_cast<int>(keyNames_.size()) + 1);
    if (added) keyNames_.push_back(name);
    return it->second;
  }

  void EmitValue(const pb::Message& m, const pb::FieldDescriptor* f, int index) {
    const pb::Reflection& r = *m.GetReflection();
    const bool rep = f->is_repeated();
    auto number = [this](double v) { steps_.push_back({Op::kNumber, 0, 0, 0, v}); };
    switch (f->cpp_type()) {
      case pb::FieldDescriptor::CPPTYPE_INT32: number(rep ? r.GetRepeatedInt32(m, f, index) : r.GetInt32(m, f)); break;
      case pb::FieldDescriptor::CPPTYPE_UINT32: number(rep ? r.GetRepeatedUInt32(m, f, index) : r.GetUInt32(m, f)); break;
      case pb::FieldDescriptor::CPPTYPE_INT64:
        number(static_cast<double>(rep ? r.GetRepeatedInt64(m, f, index) : r.GetInt64(m, f)));
        break;
      case pb::FieldDescriptor::CPPTYPE_UINT64:
        number(static_cast<double>(rep ? r.GetRepeatedUInt64(m, f, index) : r.GetUInt64(m, f)));
        break;
      case pb::FieldDescriptor::CPPTYPE_FLOAT: number(rep ? r.GetRepeatedFloat(m, f, index) : r.GetFloat(m, f)); break;
      case pb::FieldDescriptor::CPPTYPE_DOUBLE: number(rep ? r.GetRepeatedDouble(m, f, index) : r.GetDouble(m, f)); break;
      case pb::FieldDescriptor::CPPTYPE_ENUM: number(rep ? r.GetRepeatedEnumValue(m, f, index) : r.GetEnumValue(m, f)); break;
      case pb::FieldDescriptor::CPPTYPE_BOOL:
        steps_.push_back({Op::kBoolean, (rep ? r.GetRepeatedBool(m, f, index) : r.GetBool(m, f)) ? 1 : 0});
        break;
      case pb::FieldDescriptor::CPPTYPE_STRING: {
        const std::string text = rep ? r.GetRepeatedString(m, f, index) : r.GetString(m, f);
        steps_.push_back({Op::kText, 0, static_cast<int>(text.size()), texts_.size()});
        texts_ += text;
        break;
      }
      case pb::FieldDescriptor::CPPTYPE_MESSAGE: Emit(rep ? r.GetRepeatedMessage(m, f, index) : r.GetMessage(m, f)); break;
    }
  }

  void Emit(const pb::Message& m) {
    const pb::Reflection& r = *m.GetReflection();
    std::vector<const pb::FieldDescriptor*> fields;
    r.ListFields(m, &fields);
    steps_.push_back({Op::kNewTable, 0, static_cast<int>(fields.size())});
    for (const pb::FieldDescriptor* f : fields) {
      steps_.push_back({Op::kKey, KeyOf(f->name())});
      if (f->is_repeated()) {
        const int n = r.FieldSize(m, f);
        steps_.push_back({Op::kNewTable, n, 0});
        for (int i = 0; i < n; ++i) {
          EmitValue(m, f, i);
          steps_.push_back({Op::kSetElement, i + 1});
        }
      } else {
        EmitValue(m, f, 0);
      }
      steps_.push_back({Op::kSetField});
    }
    const auto [row, added] = metaRows_.emplace(m.GetDescriptor(), static_cast<int>(metaRows_.size()) + 1);
    steps_.push_back({Op::kMeta, row->second});
  }

  std::vector<Step> steps_;
  std::vector<std::size_t> recordStarts_;
  std::string texts_;
  std::vector<std::string> keyNames_;
  std::unordered_map<std::string, int> keyIds_;
  std::unordered_map<const pb::Descriptor*, int> metaRows_;
};

// Whether the hand-built tables of a spread of records hold what pb.decode answers for the same
// bytes, key for key and value for value, so the floor does the decode's table work and no less.
// L is the decode's state, with its input tables at slots 2 and 3; its stack is left as found.
bool HandTablesMatchDecode(lua_State* L, const HandTables& hand) {
  const int top = lua_gettop(L);
  luaL_dostring(L,
                "local function same(a, b)\n"
                "  if type(a) ~= 'table' or type(b) ~= 'table' then return a == b end\n"
                "  for k, v in pairs(a) do if not same(v, rawget(b, k)) then return false end end\n"
                "  for k in pairs(b) do if rawget(a, k) == nil then return false end end\n"
                "  return true\n"
                "end\n"
                "return function(a, types, records, i) return same(a, pb.decode(types[i], records[i])) end");
  const int compare = lua_gettop(L);
  hand.PushLookups(L);
  bool same = hand.Records() > 0;
  for (std::size_t i = 0; same && i < hand.Records(); i += 37) {
    lua_pushvalue(L, compare);
    hand.PushRecord(L, compare + 1, compare + 2, i);
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 3);
    lua_pushinteger(L, static_cast<lua_Integer>(i + 1));
    same = lua_pcall(L, 4, 1, 0) == 0 && lua_toboolean(L, -1) != 0;
    lua_settop(L, compare + 2);
  }
  lua_settop(L, top);
  return same;
}

// The scripts' way, against libprotobuf's generated parse of the same bytes:
//   fresh_parse  (the baseline) parses each record into a new message of its kind, destroyed
//                right after, as each pb.decode answers a new table that soon becomes garbage;
//   pb_decode    the pb module of a game Lua state, loaded with the layouts as a descriptor set,
//                decodes every record into a Lua table, from a Lua loop;
//   hand_tables  builds those same tables (same keys, values, sizes and metatables) through the
//                C API from values taken out of the parsed records beforehand: the table and
//                string making alone, the floor under any decoder that answers Lua tables;
//   texts_only   interns only the records' text values, each dropped at once: the share of the
//                floor that Lua's string interning takes.
// The aim is what the floor shows is reachable: "decode_over_hand", pb_decode's time over
// hand_tables', at most 1.2 over every kind.
// Each of the last three runs in a Lua state of its own that holds the same input tables, its
// collector's work counted in its time; every iteration runs all four, starting from a different one each time. The "_x"
// counters are each side's time over fresh_parse's.
void BM_LuaPbDecodeOfEveryRecord(benchmark::State& state) {
  lua_State* L = NewGameState();
  pb::FileDescriptorSet set;
  for (const pb::FileDescriptor* file : client::RecordLayouts::Files()) {
    file->CopyTo(set.add_file());
  }
  const std::string descriptors = set.SerializeAsString();
  lua_getglobal(L, "pb");
  lua_getfield(L, -1, "load");
  lua_pushlstring(L, descriptors.data(), descriptors.size());
  if (lua_pcall(L, 1, 1, 0) != 0 || lua_toboolean(L, -1) == 0) {
    state.SkipWithError("pb.load refused the layouts");
    CloseGameState(L);
    return;
  }
  lua_settop(L, 0);
  luaL_dostring(L,
                "return function(types, records)\n"
                "  local decode = pb.decode\n"
                "  for i = 1, #records do assert(decode(types[i], records[i])) end\n"
                "end");
  PushDecodeInput(L);
  bool failed = false;
  auto luaDecode = [&] {
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 3);
    if (lua_pcall(L, 2, 0, 0) != 0) {
      failed = true;
      lua_pop(L, 1);
    }
  };
  auto freshParse = [] {
    for (const Kind& kind : Data().kinds) {
      for (const std::string& bytes : kind.records) {
        const std::unique_ptr<pb::Message> record(kind.prototype->New());
        benchmark::DoNotOptimize(record->ParsePartialFromString(bytes));
      }
    }
  };
  const HandTables hand;
  lua_State* tablesState = NewGameState();
  PushDecodeInput(tablesState);
  hand.PushLookups(tablesState);
  lua_State* textsState = NewGameState();
  PushDecodeInput(textsState);
  luaDecode();  // untimed: the constructors and metatables are made on first use
  if (!HandTablesMatchDecode(L, hand)) {
    state.SkipWithError("the hand-built tables are not the ones pb.decode answers");
  } else {
    const int keys = lua_gettop(tablesState) - 1;
    bench::TimeInTurn<4>(state, 1, {{{"fresh_parse", freshParse},
                         {"pb_decode", luaDecode},
                         {"hand_tables", [&] { hand.Build(tablesState, keys, keys + 1); }},
                         {"texts_only", [&] { hand.PushTextsOnly(textsState); }}}});
    // The hand-built tables show what any decoder that answers tables can reach; pb.decode is
    // to stay within 1.2 times them over every kind.
    const double hand = state.counters["hand_tables_x"];
    if (hand > 0.0) state.counters["decode_over_hand"] = state.counters["pb_decode_x"] / hand;
    state.SetLabel("aim: decode_over_hand <= 1.2");
  }
  if (failed) {
    state.SkipWithError("pb.decode failed on a record");
  }
  state.counters["tables"] = static_cast<double>(hand.Tables());
  state.counters["texts"] = static_cast<double>(hand.Texts());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Data().totalBytes));
  CloseGameState(textsState);
  CloseGameState(tablesState);
  CloseGameState(L);
}

// Baselines first: each measured case reads its baseline's mean from the same run.
BENCHMARK(BM_LoadStoresOfAllKinds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashMapLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetTemplateData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReusedMessageParseOfEveryRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedDecodeOfEveryRecord)->Unit(benchmark::kMillisecond);
// One iteration per side, so that each side runs first once.
BENCHMARK(BM_LuaPbDecodeOfEveryRecord)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_PlainSerialiseOfEveryRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodecEncodeOfEveryRecord)->Unit(benchmark::kMillisecond);

}  // namespace
