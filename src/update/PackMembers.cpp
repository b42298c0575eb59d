/*
 * Walks an opened pack's members and returns a line for the first one that breaks a rule, or an
 * empty string. It writes nothing, so the caller can refuse the pack before installing.
 */
#include "update/PackMembers.h"

#include <unordered_map>

#include "core/NiloText.h"
#include "update/PackFunc.h"

namespace client {

std::string FindPackMemberFault(const SevenZReader& reader, const FileIncList& list, std::int64_t maxMemberBytes) {
  std::unordered_map<std::string, std::string> separateNames;  // separate name -> member name
  const std::int32_t count = reader.GetFileCount();
  for (std::int32_t i = 0; i < count; ++i) {
    if (reader.IsDir(i)) continue;
    const std::string name = reader.GetFileName(i);
    if (name.empty()) return NiloText::FormatLocal("Fail to get file name: {0}", i);
    if (name == "inc") continue;
    if (!PackFunc::IsSafeMemberName(name)) return NiloText::FormatLocal("Unsafe member name: {0} {1}", i, name);
    std::string md5;
    if (!list.GetFileMd5(name, md5)) return NiloText::FormatLocal("Fail to get file md5: {0} {1}", i, name);
    const std::int64_t size = reader.GetFileSize(i);
    if (size < 0 || size > maxMemberBytes)
      return NiloText::FormatLocal("Member too large: {0} {1} {2}", i, name, size);
    // Pack entries keep their full name, so they cannot collide through shortening.
    if (PackFunc::IsFileInPack(name)) continue;
    const std::string separate = PackFunc::MakeShortAssetBundlesFileName(name);
    const auto [it, added] = separateNames.emplace(separate, name);
    // emplace keeps the first owner: AssetBundles/a/x and AssetBundles/b/x both want
    // AssetBundles/x, and installing both would leave just one.
    if (!added)
      return NiloText::FormatLocal("Members share the file {0}: {1} {2}", separate, it->second, name);
  }
  return {};
}

}  // namespace client
