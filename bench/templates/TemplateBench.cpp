// Template data at the scale of a full game data set (every kind, tens of MB), each measured
// against a plain baseline of the same work in the same run: loading every kind's store against
// reading the same files (both keep every file), record lookup against a bare hash map, the
// codec's decoding and encoding of every record against libprotobuf's parse and serialise of one
// reused message, and the Lua pb module's decoding against libprotobuf's parse into a new message
// per record. The load and the pb decode time both sides in every iteration and report "ratio";
// the others report "x_baseline", their time per iteration divided by their baseline's.
#include <benchmark/benchmark.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/message.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "nilo/LuaModules.h"
#include "nilo/LuaStateHelpers.h"
#include "nilo/Nilo.h"
#include "luadll/LuaDLL.h"
#include "RatioReporter.h"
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

void BM_PlainParseOfEveryRecord(benchmark::State& state) {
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

// The scripts' way: the pb module of the Lua state decodes every record into a Lua table, from a
// Lua loop, with the layouts loaded as a descriptor set. Each decode answers a new table, so the
// baseline parses each record into a new message (a reused one keeps its strings and nested
// records from the last parse and allocates nothing); both run in every iteration.
void BM_LuaPbDecodeOfEveryRecord(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  nilo::setup_luastate(L);
  nilo::luaopen_pb(L);
  lua_settop(L, 0);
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
    lua_close(L);
    return;
  }
  lua_settop(L, 0);
  luaL_dostring(L,
                "return function(types, records)\n"
                "  local decode = pb.decode\n"
                "  for i = 1, #records do assert(decode(types[i], records[i])) end\n"
                "end");
  lua_newtable(L);  // types
  lua_newtable(L);  // records
  int index = 0;
  for (const Kind& kind : Data().kinds) {
    const std::string type = "client.records." + kind.name;
    for (const std::string& bytes : kind.records) {
      ++index;
      lua_pushlstring(L, type.data(), type.size());
      lua_rawseti(L, 2, index);
      lua_pushlstring(L, bytes.data(), bytes.size());
      lua_rawseti(L, 3, index);
    }
  }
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
  luaDecode();  // untimed: the constructors and metatables are made on first use
  bench::TimeSideBySide(state, 1, "fresh_parse", "pb_decode", freshParse, luaDecode);
  if (failed) {
    state.SkipWithError("pb.decode failed on a record");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Data().totalBytes));
  nilo::clear_luastate(L);
  lua_close(L);
}

// Baselines first: each measured case reads its baseline's mean from the same run.
BENCHMARK(BM_LoadStoresOfAllKinds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashMapLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetTemplateData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainParseOfEveryRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedDecodeOfEveryRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaPbDecodeOfEveryRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSerialiseOfEveryRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodecEncodeOfEveryRecord)->Unit(benchmark::kMillisecond);

}  // namespace
