// Making update packs. A pack "{from}-{to}.jup" is a 7z archive whose first member "inc" lists
// the two versions and the MD5 of every other member; each member is a file of the change tree
// (under its relative name) that the base tree lacks or holds with other bytes, stored as a nilo
// blob, the form the packed resource files keep. "version.txt" names the latest and the base
// version, the project, and every pack with the MD5 and size of its file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace updatepack {

struct BuiltPack {
  std::filesystem::path file;
  std::string from, to;
  std::string md5;  // 32 lower-case digits of the whole file
  std::int64_t size = 0;
  int members = 0;  // without "inc"
};

// Writes `outDir`/"{from}-{to}.jup"; versions in five-part form. Nothing and `error` when a tree
// cannot be read or the archive cannot be written.
std::optional<BuiltPack> BuildPack(const std::filesystem::path& baseTree, const std::filesystem::path& changeTree,
                                   const std::string& from, const std::string& to,
                                   const std::filesystem::path& outDir, std::string* error);
// A pack made elsewhere: its versions from the file name, its MD5 and size from the bytes.
std::optional<BuiltPack> DescribePack(const std::filesystem::path& file, std::string* error);
std::string VersionListText(const std::string& latest, const std::string& base, const std::string& project,
                            const std::vector<BuiltPack>& packs);
std::string FileMd5(const std::filesystem::path& file);

}  // namespace updatepack
