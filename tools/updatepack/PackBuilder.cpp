#include "updatepack/PackBuilder.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "nilo/PackFormat.h"
#include "nilo/UpdatePack.h"

namespace updatepack {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string Md5(const std::string& bytes) {
  return nilo::CalcMemMd5(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

// Relative '/'-names of the regular files below `root`, sorted.
std::vector<std::string> FilesBelow(const fs::path& root, std::error_code& ec) {
  std::vector<std::string> names;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) names.push_back(fs::relative(it->path(), root, ec).generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool AddMember(archive* a, const std::string& name, const std::string& bytes) {
  std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
  archive_entry_set_pathname(entry.get(), name.c_str());
  archive_entry_set_filetype(entry.get(), AE_IFREG);
  archive_entry_set_perm(entry.get(), 0644);
  archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
  if (archive_write_header(a, entry.get()) != ARCHIVE_OK) return false;
  return bytes.empty() || archive_write_data(a, bytes.data(), bytes.size()) == static_cast<la_ssize_t>(bytes.size());
}

}  // namespace

std::string FileMd5(const fs::path& file) { return nilo::CalcFileMd5(file.string()); }

std::optional<BuiltPack> DescribePack(const fs::path& file, std::string* error) {
  const std::string stem = file.stem().string();
  const std::size_t dash = stem.find('-');
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (dash == std::string::npos || stem.find('-', dash + 1) != std::string::npos || ec) {
    if (error) *error = "not a readable \"{from}-{to}.jup\": " + file.string();
    return std::nullopt;
  }
  BuiltPack pack;
  pack.file = file;
  pack.from = stem.substr(0, dash);
  pack.to = stem.substr(dash + 1);
  pack.md5 = FileMd5(file);
  pack.size = static_cast<std::int64_t>(size);
  return pack;
}

std::optional<BuiltPack> BuildPack(const fs::path& baseTree, const fs::path& changeTree, const std::string& from,
                                   const std::string& to, const fs::path& outDir, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<BuiltPack> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::error_code ec;
  const std::vector<std::string> names = FilesBelow(changeTree, ec);
  if (ec) return fail("cannot read the change tree " + changeTree.string() + ": " + ec.message());
  std::map<std::string, std::string> blobs;  // name -> stored member
  for (const std::string& name : names) {
    const auto changed = ReadAll(changeTree / name);
    if (!changed) return fail("cannot read " + (changeTree / name).string());
    if (!baseTree.empty()) {
      const auto before = ReadAll(baseTree / name);
      if (before && *before == *changed) continue;
    }
    const auto blob = nilo::EncodeBlob({reinterpret_cast<const std::uint8_t*>(changed->data()), changed->size()},
                                       nilo::PackMethod::Zstd);
    blobs.emplace(name, std::string(reinterpret_cast<const char*>(blob.data()), blob.size()));
  }
  std::string list = "# " + from + " " + to + " 0 0\n";
  for (const auto& [name, blob] : blobs) list += Md5(blob) + " " + name + "\n";

  fs::create_directories(outDir, ec);
  const fs::path file = outDir / (from + "-" + to + ".jup");
  const fs::path temp = file.string() + ".part";
  std::unique_ptr<archive, decltype(&archive_write_free)> a(archive_write_new(), archive_write_free);
  if (archive_write_set_format_7zip(a.get()) != ARCHIVE_OK ||
      archive_write_open_filename(a.get(), temp.c_str()) != ARCHIVE_OK)
    return fail("cannot write " + temp.string() + ": " + archive_error_string(a.get()));
  // The list first: the installer reads it before any member, in one forward pass.
  bool ok = AddMember(a.get(), "inc", list);
  for (const auto& [name, blob] : blobs) ok = ok && AddMember(a.get(), name, blob);
  ok = ok && archive_write_close(a.get()) == ARCHIVE_OK;
  if (!ok) {
    const std::string why = archive_error_string(a.get()) ? archive_error_string(a.get()) : "write failed";
    fs::remove(temp, ec);
    return fail("cannot write " + file.string() + ": " + why);
  }
  fs::rename(temp, file, ec);
  if (ec) return fail("cannot move " + file.string() + " into place: " + ec.message());
  auto pack = DescribePack(file, error);
  if (pack) pack->members = static_cast<int>(blobs.size());
  return pack;
}

std::string VersionListText(const std::string& latest, const std::string& base, const std::string& project,
                            const std::vector<BuiltPack>& packs) {
  std::string text = "Version: " + latest + "/" + base + "\nProject: " + project + "\n";
  for (const BuiltPack& p : packs) text += p.from + "-" + p.to + " " + p.md5 + " " + std::to_string(p.size) + "\n";
  return text;
}

}  // namespace updatepack
