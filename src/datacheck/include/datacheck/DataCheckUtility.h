// File listings and texture-list helpers shared by the data checks. Every listing walks each
// folder's entries sorted by name, so the reports do not depend on the file system's order.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "datacheck/TextureInfo.h"

namespace client {

class DataCheckUtility {
 public:
  // The distinct (name, width, height, format) textures of the list, in first-seen order.
  static std::vector<CSimpleTextureInfo> GetSimpleTextureList(const std::vector<CDetailTextureInfo>& textureInfoList);
  // Appends the record unless an equal one is listed already.
  static void AddToTextureInfoList(std::vector<CDetailTextureInfo>& textureList, const std::string& prefabName,
                                   const std::string& goName, const std::string& textureName, int32_t width,
                                   int32_t height, int32_t format);
  static void SortListEntries(std::vector<CDetailTextureInfo>& list);
  static void SortListEntries(std::vector<CSimpleTextureInfo>& list);

  // Full paths of every file below `folder`, depth first.
  static void ListFiles(const std::filesystem::path& folder, std::vector<std::string>& fileNameList);
  // The same, only files whose extension (dot included, case-sensitive) is `ext`; "*" takes all.
  static void ListFiles(const std::filesystem::path& folder, std::string_view ext,
                        std::vector<std::string>& fileNameList);
  // Bare names of the files directly in `folder` whose base name is a 32-bit decimal number
  // and whose extension is `ext` ("*" takes any). Sub-folders are not entered: the callers
  // open each entry as "<folder>/<name>".
  static void ListNumberFiles(const std::filesystem::path& folder, std::string_view ext,
                              std::vector<std::string>& fileNameList);
};

}  // namespace client
