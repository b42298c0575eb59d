/*
 * Keeps track of the Wwise banks that are loaded, under lower-case names, and gives each a marker
 * object in the scene. Banks come in by file name through LoadBank, or from a memory image that
 * DoLoadBankFromImage prepares and Adopt then records. Both kinds leave through UnloadEntry, which
 * also looks after the image's memory. CacheUnload puts off unloading by queueing names and
 * releasing the oldest once the queue is too long.
 */
#include "sound/CWwiseBankMan.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/NiloDebuger.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "platform/SoundEngine.h"
#include "sound/WwiseSoundMan.h"

namespace client {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // Taking each character as unsigned char matters: std::tolower is undefined for negative values
  // other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

std::string ResultText(platform::AkResult result) { return std::to_string(static_cast<int>(result)); }

engine::SceneObject* MakeMarker(const std::string& name) {
  engine::Engine* engine = engine::Engine::Current();
  // Without a running engine there is no marker, yet the bank still loads and is tracked.
  if (engine == nullptr) return nullptr;
  engine::SceneObject& marker = engine->CreateObject(name);
  if (engine::Transform* banks = WwiseSoundMan::BanksRoot()) marker.GetTransform().SetParent(banks, false);
  return &marker;
}

}  // namespace

bool CWwiseBankMan::IsLoaded(std::string_view name) const { return _DicBankLoad.contains(Lower(name)); }

bool CWwiseBankMan::LoadBank(const std::string& inBankFileName, bool localized) {
  const std::string key = Lower(inBankFileName);
  // Loads are not counted: a second call succeeds without loading, and a single UnloadBank
  // releases the bank however often it was requested.
  if (_DicBankLoad.contains(key)) return true;
  platform::ISoundEngine& sound = platform::ISoundEngine::Current();
  // Only the path gets the language folder. With the language "French", "vo.bnk" loads from
  // "French/vo.bnk" but is tracked as "vo.bnk", so callers unload it by its plain name.
  const std::string path = localized ? sound.GetCurrentLanguage() + "/" + inBankFileName : inBankFileName;
  platform::AkBankID bankId = 0;
  // A failed load records nothing, so a later call tries again.
  if (sound.LoadBank(path, -1, bankId) != platform::AkResult::Success) {
    NiloDebuger::LogWarningFormat("LoadBank Failed: {0}", path);
    return false;
  }
  CBankEntry entry;
  entry.BankID = bankId;
  entry.BankObject = engine::Handle<engine::SceneObject>(MakeMarker(path));
  _DicBankLoad.emplace(key, std::move(entry));
  return true;
}

void CWwiseBankMan::UnloadEntry(const std::string& key, CBankEntry& entry) {
  platform::ISoundEngine& sound = platform::ISoundEngine::Current();
  // A bank loaded from memory must be unloaded with the same pointer it was loaded from, and its
  // image may be freed only after the engine has let go.
  if (entry.InMemoryBankPtr != nullptr) {
    const platform::AkResult result = sound.UnloadBank(entry.BankID, entry.InMemoryBankPtr);
    if (result == platform::AkResult::Success) {
      entry.PinnedArray.reset();
    } else {
      NiloDebuger::LogWarningFormat("UnloadBank Failed: {0} {1}", key, ResultText(result));
      // The engine refused to unload and may still read the image, so the buffer is kept alive
      // here instead of being freed with the entry.
      if (entry.PinnedArray) keptImages_.push_back(std::move(entry.PinnedArray));
    }
    entry.InMemoryBankPtr = nullptr;
  } else {
    sound.UnloadBank(entry.BankID, nullptr);
  }
  if (engine::SceneObject* marker = entry.BankObject.Get()) engine::Object::Destroy(marker);
}

void CWwiseBankMan::UnloadBank(const std::string& inBankFilename) {
  const auto found = _DicBankLoad.find(Lower(inBankFilename));
  if (found == _DicBankLoad.end()) return;
  UnloadEntry(inBankFilename, found->second);
  _DicBankLoad.erase(found);
}

void CWwiseBankMan::ClearAllBanks() {
  for (auto& [key, entry] : _DicBankLoad) UnloadEntry(key, entry);
  _DicBankLoad.clear();
}

// Fills bankEntry but does not track it; Adopt does that. On failure the entry holds no image.
bool CWwiseBankMan::DoLoadBankFromImage(const std::string& in_bankPath, CBankEntry& bankEntry) {
  std::optional<std::vector<std::uint8_t>> bytes = imageReader_ ? imageReader_(in_bankPath) : Util::ReadFile(in_bankPath);
  if (!bytes) {
    NiloDebuger::LogErrorFormat("DoLoadBankFromImage: no file {0}", in_bankPath);
    return false;
  }
  const std::size_t size = bytes->size();
  // The engine reads banks at a 16-byte boundary: the image goes into a buffer 16 bytes longer,
  // at its first aligned address.
  auto image = std::make_unique<std::uint8_t[]>(size + AK_BANK_PLATFORM_DATA_ALIGNMENT);
  const auto raw = reinterpret_cast<std::uintptr_t>(image.get());
  // Rounds up to the next boundary. An address ending in 0x08 moves on 8 bytes to 0x10, and an
  // aligned one stays put. The shift is at most 15, so the image fits within the 16 extra bytes.
  const std::uintptr_t aligned = (raw + AK_BANK_PLATFORM_DATA_ALIGNMENT_MASK) & ~AK_BANK_PLATFORM_DATA_ALIGNMENT_MASK;
  std::uint8_t* at = image.get() + (aligned - raw);
  if (size != 0) std::memcpy(at, bytes->data(), size);
  bankEntry.InMemoryBankSize = static_cast<std::uint32_t>(size);
  // Moving the unique_ptr does not move the buffer, so the aligned pointer stays valid while the
  // entry owns it.
  bankEntry.PinnedArray = std::move(image);
  bankEntry.InMemoryBankPtr = at;
  platform::AkBankID bankId = 0;
  const platform::AkResult result =
      platform::ISoundEngine::Current().LoadBankMemory(at, bankEntry.InMemoryBankSize, bankId);
  if (result != platform::AkResult::Success) {
    NiloDebuger::LogErrorFormat("DoLoadBankFromImage failed with result: {0} {1}", ResultText(result), in_bankPath);
    bankEntry.PinnedArray.reset();
    bankEntry.InMemoryBankPtr = nullptr;
    return false;
  }
  bankEntry.BankID = bankId;
  return true;
}

void CWwiseBankMan::Adopt(const std::string& name, CBankEntry entry) {
  if (!entry.BankObject.Get()) entry.BankObject = engine::Handle<engine::SceneObject>(MakeMarker(name));
  _DicBankLoad.insert_or_assign(Lower(name), std::move(entry));
}

// The bank stays loaded while its name waits in the queue. Names that are not loaded are ignored,
// and a repeated one keeps its old place.
void CWwiseBankMan::CacheUnload(const std::string& in_bankFileName) {
  const std::string key = Lower(in_bankFileName);
  if (!_DicBankLoad.contains(key)) return;
  if (std::find(_ListBankCached.begin(), _ListBankCached.end(), key) == _ListBankCached.end()) _ListBankCached.push_back(key);
  while (_ListBankCached.size() > MAX_BNK_CACHED) {
    // Copied because the erase below destroys the string. If the bank has been unloaded meanwhile,
    // UnloadBank finds nothing and returns.
    const std::string oldest = _ListBankCached.front();
    _ListBankCached.erase(_ListBankCached.begin());
    UnloadBank(oldest);
  }
}

}  // namespace client
