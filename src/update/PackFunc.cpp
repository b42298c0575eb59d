/*
 * Forwards pack operations to the LuaDLL layer and holds the name rules the installer relies on.
 * Inited makes repeated opens and closes harmless, while the other forwarders never consult it.
 * The name helpers are plain string work and need no open pack.
 */
#include "update/PackFunc.h"

#include "luadll/LuaDLL.h"

namespace client {

namespace {
constexpr std::string_view kAssetBundles = "AssetBundles/";
}

bool PackFunc::PackInitialize(bool bCreate) {
  // While open, a further call answers true without looking at bCreate; a failed open leaves
  // Inited false and may be retried.
  if (Inited) return true;
  Inited = LuaDLL::PackInitialize(bCreate);
  return Inited;
}

void PackFunc::PackFinalize(bool bForce) {
  if (!Inited) return;
  LuaDLL::PackFinalize(bForce);
  Inited = false;
}

void PackFunc::FlushWritePack() { LuaDLL::FlushWritePack(); }

bool PackFunc::SaveAndOpenUpdatePack() { return LuaDLL::SaveAndOpenUpdatePack(); }

bool PackFunc::IsFileInPack(const std::string& filename) { return LuaDLL::IsFileInPack(filename); }

std::string PackFunc::CalcPackFileMd5(const std::string& filename) { return LuaDLL::CalcPackFileMd5(filename); }

bool PackFunc::AddCompressedDataToPack(const std::string& filename, const void* pData, std::int32_t dataSize) {
  return LuaDLL::AddCompressedDataToPack(filename, pData, dataSize);
}

bool PackFunc::UncompressToSepFile(const std::string& filename, const void* pData, std::int32_t dataSize) {
  return LuaDLL::UncompressToSepFile(filename, pData, dataSize);
}

bool PackFunc::IsFileInAssetBundles(const std::string& filename) { return filename.starts_with(kAssetBundles); }

std::string PackFunc::MakeShortAssetBundlesFileName(const std::string& filename) {
  if (!IsFileInAssetBundles(filename)) return filename;
  // AssetBundles/a/b/x becomes AssetBundles/x, so names differing just in folders fall together.
  return std::string(kAssetBundles) + filename.substr(filename.find_last_of('/') + 1);
}

bool PackFunc::IsSafeMemberName(std::string_view name) {
  // The explicit length 5 keeps the NUL in the set; without it the view would end after the
  // backslash.
  if (name.empty() || name.find_first_of(std::string_view("\\\0:\n\r", 5)) != std::string_view::npos) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // Leading, trailing and doubled slashes produce an empty part, so they are refused here too.
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace client
