// Loads and unloads single sound-engine banks and remembers which are loaded, keyed by their
// lower-case name, each with a marker object under the sound manager's "Banks" object.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace client {

struct CBankEntry {
  std::uint32_t InMemoryBankSize = 0;
  // Owns the in-memory image; InMemoryBankPtr points into it, at a 16-byte boundary.
  std::unique_ptr<std::uint8_t[]> PinnedArray;
  const std::uint8_t* InMemoryBankPtr = nullptr;
  std::uint32_t BankID = 0;
  engine::Handle<engine::SceneObject> BankObject;
  bool IsValid() const { return BankID != 0; }
};

class CWwiseBankMan : public Singleton<CWwiseBankMan> {
 public:
  static constexpr std::size_t MAX_BNK_CACHED = 1;
  static constexpr std::uintptr_t AK_BANK_PLATFORM_DATA_ALIGNMENT = 16;
  static constexpr std::uintptr_t AK_BANK_PLATFORM_DATA_ALIGNMENT_MASK = 15;

  bool LoadBank(const std::string& inBankFileName, bool localized);
  void UnloadBank(const std::string& inBankFilename);
  void ClearAllBanks();
  bool DoLoadBankFromImage(const std::string& in_bankPath, CBankEntry& bankEntry);
  void CacheUnload(const std::string& in_bankFileName);

  bool IsLoaded(std::string_view name) const;
  const std::map<std::string, CBankEntry, std::less<>>& Loaded() const { return _DicBankLoad; }
  const std::vector<std::string>& Cached() const { return _ListBankCached; }
  // Where in-memory images are read from; the packed files by default.
  using ImageReader = std::optional<std::vector<std::uint8_t>> (*)(std::string_view path);
  void SetImageReader(ImageReader reader) { imageReader_ = reader; }
  // Adds a loaded entry under `name` (for the in-memory path, which no caller of the game takes).
  void Adopt(const std::string& name, CBankEntry entry);

 private:
  // Unloads one entry with the engine; false when an in-memory image had to be kept.
  void UnloadEntry(const std::string& key, CBankEntry& entry);

  std::map<std::string, CBankEntry, std::less<>> _DicBankLoad;
  std::vector<std::string> _ListBankCached;
  // Images the engine refused to let go of: never freed while it may still read them.
  std::vector<std::unique_ptr<std::uint8_t[]>> keptImages_;
  ImageReader imageReader_ = nullptr;
};

}  // namespace client
