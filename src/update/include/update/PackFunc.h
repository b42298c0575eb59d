// The updater's face on the packed resource files and the update pack written into them. Main
// thread only, except UncompressToSepFile, which the installer runs on a worker while the main
// thread waits; the installer never runs two pack operations at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace client {

class PackFunc {
 public:
  // Whether the packed resource files are open for update writing.
  static inline bool Inited = false;

  static bool PackInitialize(bool bCreate);
  static void PackFinalize(bool bForce);
  static void FlushWritePack();
  static bool SaveAndOpenUpdatePack();
  static bool IsFileInPack(const std::string& filename);
  // The stored entry's MD5 in the form of a pack's file list; "" when no pack holds it.
  static std::string CalcPackFileMd5(const std::string& filename);
  static bool AddCompressedDataToPack(const std::string& filename, const void* pData, std::int32_t dataSize);
  static bool UncompressToSepFile(const std::string& filename, const void* pData, std::int32_t dataSize);
  // Case-sensitive: "assetbundles/..." is not a bundle.
  static bool IsFileInAssetBundles(const std::string& filename);
  // "AssetBundles/Android/ui/login.bundle" -> "AssetBundles/login.bundle"; other names unchanged.
  static std::string MakeShortAssetBundlesFileName(const std::string& filename);
  // Whether a pack member's name may become a relative name below the update directory: no "..",
  // "." or empty part, no leading '/', drive, backslash, NUL or line break. Names come from a
  // download.
  static bool IsSafeMemberName(std::string_view name);
};

}  // namespace client
