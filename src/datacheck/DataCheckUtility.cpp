/*
 * Helpers for listing data files and for collecting, reducing and sorting texture findings. The
 * listing functions append to the caller's vector and visit folders in sorted order, so the same
 * tree gives the same list on every run. The texture functions keep rows unique and put them in a
 * reading order based on CultureCompare before they are written out.
 */
#include "datacheck/DataCheckUtility.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include <sys/stat.h>

#include "datacheck/CultureOrder.h"
#include "engine/Log.h"

namespace client {

namespace fs = std::filesystem;

namespace {

// A folder that is missing or cannot be read gives an empty list rather than an exception. If
// iteration fails midway, the entries read so far are kept.
std::vector<fs::directory_entry> SortedEntries(const fs::path& folder) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  // Directory iteration has no promised order, so names are sorted bytewise here.
  std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
    return a.path().filename().string() < b.path().filename().string();
  });
  return entries;
}

// The result includes the dot and starts at the last one: "a.b.txt" gives ".txt", and a name
// without a dot gives an empty string.
std::string ExtensionOf(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  return dot == std::string::npos ? std::string() : fileName.substr(dot);
}

// The device and inode of a folder, after links: two names of one folder give the same pair.
std::optional<std::pair<dev_t, ino_t>> FolderIdentity(const fs::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return std::nullopt;
  return std::make_pair(info.st_dev, info.st_ino);
}

// Every real folder is entered once: a link back into the tree (or a second link to a folder
// already listed) would otherwise list the same files again and again, without end for a loop.
void Walk(const fs::path& folder, std::string_view ext, std::vector<std::string>& list,
          std::set<std::pair<dev_t, ino_t>>& entered) {
  const std::optional<std::pair<dev_t, ino_t>> identity = FolderIdentity(folder);
  if (!identity) return;
  // The set is shared by the whole recursion, so a second way into a folder is caught at any
  // depth, not just on the current branch.
  if (!entered.insert(*identity).second) {
    engine::Log::Error("DataCheckUtility.ListFiles: " + folder.generic_string() +
                       " leads to a folder that is listed already (a link loop?); it is not entered again");
    return;
  }
  for (const fs::directory_entry& entry : SortedEntries(folder)) {
    std::error_code ec;
    // This follows links, so a link to a folder is entered like a folder; the identity check at
    // the top of Walk stops the repeats.
    if (entry.is_directory(ec)) {
      Walk(entry.path(), ext, list, entered);
    } else if (ext == "*" || ExtensionOf(entry.path().filename().string()) == ext) {
      list.push_back(entry.path().generic_string());
    }
  }
}

// Starts a walk with a fresh set of entered folders. A missing folder leaves the list untouched.
void Walk(const fs::path& folder, std::string_view ext, std::vector<std::string>& list) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  std::set<std::pair<dev_t, ino_t>> entered;
  Walk(folder, ext, list, entered);
}

// Accepts text that is one whole int32 after trimming: " +12 " passes, "12a" fails because parsing
// stops at the letter, and "2147483648" fails because it is out of range. The blanks and the plus
// sign are removed by hand since from_chars takes neither.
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

// Drops the template and object names and keeps the first row of each name, size and format. One
// texture found on five objects with the same values becomes a single row. Input order is kept, so
// callers sort afterwards.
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

// A row is a duplicate only when all six values match; the same texture on another object is a new
// row.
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
    // Case counts only after the folded names tie, so "apple" comes before "Banana", where a plain
    // byte comparison would reverse them.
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
    // Format is the last key, so rows that differ in nothing else still get a fixed order.
    return a.format < b.format;
  });
}

void DataCheckUtility::ListFiles(const fs::path& folder, std::vector<std::string>& fileNameList) {
  Walk(folder, "*", fileNameList);
}

void DataCheckUtility::ListFiles(const fs::path& folder, std::string_view ext, std::vector<std::string>& fileNameList) {
  Walk(folder, ext, fileNameList);
}

// Looks at the folder itself without its subfolders, and appends bare file names where ListFiles
// appends paths.
void DataCheckUtility::ListNumberFiles(const fs::path& folder, std::string_view ext,
                                       std::vector<std::string>& fileNameList) {
  for (const fs::directory_entry& entry : SortedEntries(folder)) {
    std::error_code ec;
    if (entry.is_directory(ec)) continue;
    const std::string name = entry.path().filename().string();
    const std::string extension = ExtensionOf(name);
    if (ext != "*" && extension != ext) continue;
    // The extension is cut off before the test: "101.txt" is judged by "101". Under "*" a name
    // without an extension is judged whole.
    if (IsInt32Text(std::string_view(name).substr(0, name.size() - extension.size()))) fileNameList.push_back(name);
  }
}

}  // namespace client
