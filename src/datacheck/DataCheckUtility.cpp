#include "datacheck/DataCheckUtility.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>

#include "datacheck/CultureOrder.h"

namespace client {

namespace fs = std::filesystem;

namespace {

std::vector<fs::directory_entry> SortedEntries(const fs::path& folder) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
    return a.path().filename().string() < b.path().filename().string();
  });
  return entries;
}

std::string ExtensionOf(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  return dot == std::string::npos ? std::string() : fileName.substr(dot);
}

void Walk(const fs::path& folder, std::string_view ext, std::vector<std::string>& list) {
  for (const fs::directory_entry& entry : SortedEntries(folder)) {
    std::error_code ec;
    if (entry.is_directory(ec)) {
      Walk(entry.path(), ext, list);
    } else if (ext == "*" || ExtensionOf(entry.path().filename().string()) == ext) {
      list.push_back(entry.path().generic_string());
    }
  }
}

bool IsInt32Text(std::string_view text) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::vector<CSimpleTextureInfo> DataCheckUtility::GetSimpleTextureList(
    const std::vector<CDetailTextureInfo>& textureInfoList) {
  std::vector<CSimpleTextureInfo> result;
  for (const CDetailTextureInfo& detail : textureInfoList) {
    const bool known = std::any_of(result.begin(), result.end(), [&](const CSimpleTextureInfo& s) {
      return s.textureName == detail.textureName && s.width == detail.width && s.height == detail.height &&
             s.format == detail.format;
    });
    if (!known) result.push_back({detail.textureName, detail.width, detail.height, detail.format});
  }
  return result;
}

void DataCheckUtility::AddToTextureInfoList(std::vector<CDetailTextureInfo>& textureList,
                                            const std::string& prefabName, const std::string& goName,
                                            const std::string& textureName, int32_t width, int32_t height,
                                            int32_t format) {
  for (const CDetailTextureInfo& t : textureList) {
    if (t.prefabName == prefabName && t.goName == goName && t.textureName == textureName && t.width == width &&
        t.height == height && t.format == format) {
      return;
    }
  }
  textureList.push_back({prefabName, goName, textureName, width, height, format});
}

void DataCheckUtility::SortListEntries(std::vector<CDetailTextureInfo>& list) {
  std::sort(list.begin(), list.end(), [](const CDetailTextureInfo& a, const CDetailTextureInfo& b) {
    if (const int c = CultureCompare(a.prefabName, b.prefabName); c != 0) return c < 0;
    if (const int c = CultureCompare(a.goName, b.goName); c != 0) return c < 0;
    if (const int c = CultureCompare(a.textureName, b.textureName); c != 0) return c < 0;
    if (a.width != b.width) return a.width < b.width;
    return a.height < b.height;
  });
}

void DataCheckUtility::SortListEntries(std::vector<CSimpleTextureInfo>& list) {
  std::sort(list.begin(), list.end(), [](const CSimpleTextureInfo& a, const CSimpleTextureInfo& b) {
    if (const int c = CultureCompare(a.textureName, b.textureName); c != 0) return c < 0;
    if (a.width != b.width) return a.width < b.width;
    if (a.height != b.height) return a.height < b.height;
    return a.format < b.format;
  });
}

void DataCheckUtility::ListFiles(const fs::path& folder, std::vector<std::string>& fileNameList) {
  Walk(folder, "*", fileNameList);
}

void DataCheckUtility::ListFiles(const fs::path& folder, std::string_view ext, std::vector<std::string>& fileNameList) {
  Walk(folder, ext, fileNameList);
}

void DataCheckUtility::ListNumberFiles(const fs::path& folder, std::string_view ext,
                                       std::vector<std::string>& fileNameList) {
  for (const fs::directory_entry& entry : SortedEntries(folder)) {
    std::error_code ec;
    if (entry.is_directory(ec)) continue;
    const std::string name = entry.path().filename().string();
    const std::string extension = ExtensionOf(name);
    if (ext != "*" && extension != ext) continue;
    if (IsInt32Text(std::string_view(name).substr(0, name.size() - extension.size()))) fileNameList.push_back(name);
  }
}

}  // namespace client
