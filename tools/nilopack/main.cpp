// nilopack: builds a pack of every file below a folder, lists a pack, or turns one file into a
// blob (the member form of update archives).
//
//   nilopack build <folder> <out.pack> [--method zstd|zlib|stored] [--level N]
//   nilopack list <pack>
//   nilopack blob <file> <out.blob> [--method zstd|zlib|stored]
//
// Files and folders whose names start with '.' are left out. The pack is written beside its
// target and renamed into place, so a failed build never leaves half a pack.
#include "nilo/PackReader.h"
#include "nilo/PackWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options {
  nilo::PackMethod method = nilo::PackMethod::Zstd;
  int level = 0;
};

std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Hidden(const fs::path& relative) {
  for (const auto& part : relative)
    if (!part.empty() && part.string()[0] == '.') return true;
  return false;
}

int Build(const fs::path& folder, const fs::path& out, const Options& options) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file() && !Hidden(fs::relative(it->path(), folder))) files.push_back(it->path());
  if (ec) {
    std::fprintf(stderr, "nilopack: cannot walk %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());
  const std::string temp = out.string() + ".tmp";
  std::string why;
  auto writer = nilo::PackWriter::Create(temp, &why);
  if (!writer) {
    std::fprintf(stderr, "nilopack: %s: %s\n", temp.c_str(), why.c_str());
    return 1;
  }
  for (const fs::path& file : files) {
    const std::string name = fs::relative(file, folder).generic_string();
    const auto bytes = ReadFile(file);
    if (!bytes || !writer->AddFile(name, *bytes, options.method, options.level)) {
      std::fprintf(stderr, "nilopack: cannot add %s: %s\n", name.c_str(), writer->LastError().c_str());
      return 1;
    }
  }
  if (!writer->Commit()) {
    std::fprintf(stderr, "nilopack: %s\n", writer->LastError().c_str());
    return 1;
  }
  writer.reset();
  fs::rename(temp, out, ec);
  if (ec) {
    std::fprintf(stderr, "nilopack: cannot move the pack into place: %s\n", ec.message().c_str());
    return 1;
  }
  std::printf("nilopack: %zu files into %s\n", files.size(), out.c_str());
  return 0;
}

int List(const fs::path& pack) {
  std::string why;
  const auto reader = nilo::PackReader::Open(pack.string(), &why);
  if (!reader) {
    std::fprintf(stderr, "nilopack: %s refused: %s\n", pack.c_str(), why.c_str());
    return 1;
  }
  for (const nilo::PackEntry& e : reader->Entries()) {
    const auto info = nilo::ReadBlobInfo(reader->Blob(e));
    std::printf("%10u %10u %d %s\n", info ? info->originalSize : 0u, e.blobSize, info ? static_cast<int>(info->method) : -1,
                e.name.c_str());
  }
  return 0;
}

int Blob(const fs::path& in, const fs::path& out, const Options& options) {
  const auto bytes = ReadFile(in);
  if (!bytes) {
    std::fprintf(stderr, "nilopack: cannot read %s\n", in.c_str());
    return 1;
  }
  const auto blob = nilo::EncodeBlob(*bytes, options.method, options.level);
  std::ofstream o(out, std::ios::binary | std::ios::trunc);
  o.write(reinterpret_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.size()));
  return o ? 0 : 1;
}

std::optional<Options> ParseOptions(int argc, char** argv, int from) {
  Options o;
  for (int i = from; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--method" && i + 1 < argc) {
      const std::string m = argv[++i];
      if (m == "zstd") o.method = nilo::PackMethod::Zstd;
      else if (m == "zlib") o.method = nilo::PackMethod::Zlib;
      else if (m == "stored") o.method = nilo::PackMethod::Stored;
      else return std::nullopt;
    } else if (arg == "--level" && i + 1 < argc) {
      o.level = std::atoi(argv[++i]);
    } else {
      return std::nullopt;
    }
  }
  return o;
}

int Usage() {
  std::fprintf(stderr,
               "usage: nilopack build <folder> <out.pack> [--method zstd|zlib|stored] [--level N]\n"
               "       nilopack list <pack>\n"
               "       nilopack blob <file> <out.blob> [--method zstd|zlib|stored]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  if (command == "list" && argc == 3) return List(argv[2]);
  if ((command == "build" || command == "blob") && argc >= 4) {
    const auto options = ParseOptions(argc, argv, 4);
    if (!options) return Usage();
    return command == "build" ? Build(argv[2], argv[3], *options) : Blob(argv[2], argv[3], *options);
  }
  return Usage();
}
