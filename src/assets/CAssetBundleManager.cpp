// The asset bundle manager's folders, path map, dependency table, start-up and bundle registry.
// The load queue and the synchronous loads are in CAssetBundleManagerLoads.cpp.
#include "assets/CAssetBundleManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "AssetBundleManagerState.h"
#include "assets/BuildJob.h"
#include "assets/PathIdReader.h"
#include "core/NiloDebuger.h"
#include "core/TextLogger.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/bundles/AssetBundleRequest.h"

namespace client {
namespace {

// The bundle folder of each platform. The desktop player takes the Windows bundles.
constexpr std::array<std::pair<engine::RuntimePlatform, const char*>, 4> kPlatformFolders{{
    {engine::RuntimePlatform::Android, "Android"},
    {engine::RuntimePlatform::IPhonePlayer, "iOS"},
    {engine::RuntimePlatform::WindowsPlayer, "Windows"},
    {engine::RuntimePlatform::LinuxPlayer, "Windows"},
}};

constexpr int kPathIdLinesPerFrame = 400;

// Held by pointer, so that Reset can destroy the whole state and the next Get builds an empty one.
std::unique_ptr<AssetBundleManagerState>& StateSlot() {
  static std::unique_ptr<AssetBundleManagerState> state;
  return state;
}

// nullopt means the file could not be opened; an empty file gives an empty string.
std::optional<std::string> ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The error_code overload makes a missing path give false instead of throwing. A folder gives
// false too.
bool PlainFileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Stores a dependency list unless it is empty or its bundle has one already (the first wins).
void StoreDependencies(std::string_view bundleName, const std::vector<std::string>& list) {
  if (list.empty()) {
    return;
  }
  // Both the key and the names are lower-cased here, because the registry is keyed that way and
  // GetLoadedAssetBundle looks these names up without converting them again.
  std::vector<std::string> names;
  names.reserve(list.size());
  for (const std::string& name : list) {
    names.push_back(CAssetBundleManager::NormaliseBundleName(name));
  }
  AssetBundleManagerState::Get()._Dependencies.emplace(CAssetBundleManager::NormaliseBundleName(bundleName),
                                                       std::move(names));
}

}  // namespace

// Builds the state on first use and again after Reset. A reference kept across a wait or a
// completion may therefore dangle, and code that goes on after one has to call Get again.
AssetBundleManagerState& AssetBundleManagerState::Get() {
  std::unique_ptr<AssetBundleManagerState>& slot = StateSlot();
  if (!slot) {
    slot = std::make_unique<AssetBundleManagerState>();
  }
  return *slot;
}

void AssetBundleManagerState::Reset() {
  // Queued operations own completions that may hold anything; they go with the state.
  StateSlot().reset();
}

float GameTimeNow() {
  const engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? engine->GetTime().TimeSinceStart() : 0.0f;
}

// ---- Folders ----

std::string CAssetBundleManager::GetPlatformFolderForAssetBundles() {
  // The result is empty without an engine or on a platform the table does not list; a path built
  // from it then contains "/AssetBundles//".
  const engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr) {
    return std::string();
  }
  const engine::RuntimePlatform platform = engine->GetApplication().Platform();
  for (const auto& [p, folder] : kPlatformFolders) {
    if (p == platform) {
      return folder;
    }
  }
  return std::string();
}

const std::string& CAssetBundleManager::GameResBasePath() { return AssetBundleManagerState::Get().GameResBasePath; }
const std::string& CAssetBundleManager::BaseAssetBundleURL() {
  return AssetBundleManagerState::Get().BaseAssetBundleURL;
}
const std::string& CAssetBundleManager::UpdateAssetBundleURL() {
  return AssetBundleManagerState::Get().UpdateAssetBundleURL;
}

// False until Init has set the update folder. Without that check an empty folder would turn the
// name into a path at the root, "/name".
bool CAssetBundleManager::IsUpdateFileExist(std::string_view name) {
  const std::string& folder = UpdateAssetBundleURL();
  if (folder.empty()) {
    return false;
  }
  return PlainFileExists(folder + "/" + std::string(name));
}

// A file in the update folder replaces the one of the same name in the base folder, and this is
// looked up anew on each call. The name is appended directly because the folders end in a slash.
std::string CAssetBundleManager::GetBundleFilePath(std::string_view name) {
  const std::string& folder = IsUpdateFileExist(name) ? UpdateAssetBundleURL() : BaseAssetBundleURL();
  return folder + std::string(name);
}

// ---- Start-up ----

engine::Routine CAssetBundleManager::Init(std::string gameResPath, std::string assetBundlePath) {
  // Started as a routine of its own and not awaited: LoadTask loops for ever, so Init would never
  // get past it.
  StartRoutine(LoadTask());
  co_await engine::NextFrame{};

  AssetBundleManagerState& state = AssetBundleManagerState::Get();
  const std::string platform = GetPlatformFolderForAssetBundles();
  // For gameResPath "/data" on Android this gives "/data/AssetBundles/Android/". The closing slash
  // is needed, since file names are appended as they are.
  state.GameResBasePath = gameResPath + "/AssetBundles/" + platform + "/";
  state.BaseAssetBundleURL = assetBundlePath + "/AssetBundles/" + platform + "/";
  const engine::Engine* engine = engine::Engine::Current();
  const std::filesystem::path updateDir =
      engine != nullptr ? engine->GetApplication().PersistentDataPath() / "UpdateRes" : std::filesystem::path("UpdateRes");
  // The update folder has no platform part, and does not depend on the arguments.
  state.UpdateAssetBundleURL = updateDir.string() + "/AssetBundles/";
  co_await engine::NextFrame{};

  // The folders have to be set before this step and the next, because both build their file paths
  // from them.
  co_await ReadPathIdMap();
  co_await engine::NextFrame{};

  co_await InitDependencies();
}

// Starts all the file loads together, waits for the last one and then registers the results in the
// order of names. Only the bundles named are opened; their dependencies are not added.
engine::Routine CAssetBundleManager::PreloadBundles(std::vector<std::string> names) {
  if (names.empty()) {
    co_return;
  }
  std::vector<std::shared_ptr<engine::AssetBundleCreateRequest>> requests;
  requests.reserve(names.size());
  for (const std::string& name : names) {
    requests.push_back(GetAssetBundleCreateRequest(name));
  }
  for (;;) {
    // A null request counts as ready; otherwise the full count would never be reached and the loop
    // would not end.
    const auto ready = std::count_if(requests.begin(), requests.end(),
                                     [](const auto& request) { return request == nullptr || request->IsDone(); });
    if (static_cast<std::size_t>(ready) == requests.size()) {
      break;
    }
    co_await engine::NextFrame{};
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A load that failed is registered too, with a null bundle. LoadAssetBundleInternal then finds
    // the name and does not request the file again.
    if (requests[i] != nullptr) {
      AddLoadedAssetBundle(names[i], requests[i]->GetAssetBundle());
    }
  }
  co_await engine::NextFrame{};
}

// ---- The path map ----

void CAssetBundleManager::AddPathIdLine(std::string_view line) {
  // SplitLine gives the bundle name first and the asset path second; the map runs the other way,
  // from asset path to bundle.
  const auto fields = PathIdReader::SplitLine(line);
  if (!fields) {
    return;
  }
  // The first line of an asset path wins.
  _AssetPath2BundleMap.emplace(std::string(fields->second), std::string(fields->first));
}

// Returns the text of a map file only if PathIdReader finds no damage in it. An update copy that
// is damaged is logged and gives way to the shipped copy.
std::optional<std::string> CAssetBundleManager::ReadPathMapFile(const std::string& name) {
  const bool fromUpdate = IsUpdateFileExist(name);
  for (const std::string& folder : {fromUpdate ? UpdateAssetBundleURL() : GameResBasePath(), GameResBasePath()}) {
    const std::string path = folder + name;
    const std::optional<std::vector<std::uint8_t>> content = Util::ReadFile(path);
    if (!content || content->empty()) {
      return std::nullopt;
    }
    std::string text(content->begin(), content->end());
    const std::optional<std::string> damage = PathIdReader::FindDamage(text);
    if (!damage) {
      return text;
    }
    NiloDebuger::LogError(path + " is damaged (" + *damage + "); it is not read");
    // With no update file both entries of the list are the shipped folder, so stopping here keeps
    // one damaged file from being read and logged twice.
    if (folder == GameResBasePath()) {
      break;
    }
  }
  return std::nullopt;
}

engine::Routine CAssetBundleManager::ReadPathIdMap() {
  const std::optional<std::string> content = ReadPathMapFile("PATHID.dat");
  co_await engine::NextFrame{};
  if (!content) {
    co_return;
  }
  // content is a local of the coroutine, so the text outlives the waits in the loop below.
  const std::string& text = *content;
  PathIdReader reader(text);
  int lines = 0;
  while (const std::optional<std::string_view> line = reader.NextLine()) {
    AddPathIdLine(*line);
    if (++lines % kPathIdLinesPerFrame == 0) {
      co_await engine::NextFrame{};
    }
  }
}

void CAssetBundleManager::Switch2BackupPathID() {
  const std::optional<std::string> content = ReadPathMapFile("PATHIDBACKUP.dat");
  if (!content) {
    return;
  }
  // Cleared only after the backup has been read, so a missing or damaged backup leaves the current
  // map in use. The clearing itself is needed because AddPathIdLine keeps existing entries, and
  // the old ones would win.
  _AssetPath2BundleMap.clear();
  PathIdReader reader(*content);
  while (const std::optional<std::string_view> line = reader.NextLine()) {
    AddPathIdLine(*line);
  }
}

// Replaces an existing entry, unlike AddPathIdLine, which keeps the first.
void CAssetBundleManager::UpdatePathID(std::string_view assetName, std::string_view bundleName) {
  _AssetPath2BundleMap.insert_or_assign(std::string(assetName), std::string(bundleName));
}

std::optional<std::string> CAssetBundleManager::GetBundleName(std::string_view assetName) const {
  if (assetName.empty()) {
    return std::nullopt;
  }
  const auto it = _AssetPath2BundleMap.find(assetName);
  if (it == _AssetPath2BundleMap.end()) {
    return std::nullopt;
  }
  // The bundle name is returned as it was stored; the load functions lower-case it before they use
  // it.
  return it->second;
}

bool CAssetBundleManager::IsAssetExist(std::string_view assetName) const {
  return _AssetPath2BundleMap.find(assetName) != _AssetPath2BundleMap.end();
}

// ---- The dependency table ----

std::vector<std::string> CAssetBundleManager::GetDependencies(std::string_view bundleName) {
  const auto& table = AssetBundleManagerState::Get()._Dependencies;
  const auto it = table.find(NormaliseBundleName(bundleName));
  // An unknown bundle and one without dependencies both give an empty list. The list is a copy, so
  // it stays valid if the state is reset while a caller walks it.
  return it == table.end() ? std::vector<std::string>{} : it->second;
}

// Returns true once the document has been parsed, even if it lists no dependencies, and
// InitDependencies then tries no further source.
bool CAssetBundleManager::ReadJsonAndInitDependencies(const std::string& path) {
  // A file that cannot be opened is treated like an empty one and gives the same message.
  const std::string text = ReadTextFile(path).value_or(std::string());
  if (text.empty()) {
    TextLogger::Instance().WriteLine(path + "是空的文件!");
    NiloDebuger::LogError(path + "是空的文件!");
    return false;
  }
  std::string error;
  const std::optional<BuildJob> job = BuildJob::Parse(text, error);
  if (!job) {
    TextLogger::Instance().WriteLine(error);
    TextLogger::Instance().WriteLine("Json依赖文件转为BuildJob时失败，Job为空");
    NiloDebuger::LogError(path + ": Json依赖文件转为BuildJob时失败，Job为空: " + error);
    return false;
  }
  // Nothing is stored until the whole document has been parsed, so a broken file leaves no partial
  // table behind for the next source to mix with.
  for (const AssetBundleBuild& build : job->builds) {
    StoreDependencies(build.assetBundleName, build.dependency);
  }
  return true;
}

// Takes the dependencies from the manifest asset inside a bundle, over several frames. opened is
// written after the waits and only ever to true, so the caller has to set it to false first and
// keep it alive until the routine ends.
engine::Routine CAssetBundleManager::ReadManifestDependencies(std::string path, bool* opened) {
  const std::shared_ptr<engine::AssetBundleCreateRequest> request = engine::AssetBundle::LoadFromFileAsync(path);
  while (!request->IsDone()) {
    co_await engine::NextFrame{};
  }
  const std::shared_ptr<engine::AssetBundle> bundle = request->GetAssetBundle();
  if (!bundle) {
    co_return;
  }
  const std::shared_ptr<engine::AssetBundleRequest> load = bundle->LoadAssetAsync("AssetBundleManifest");
  while (!load->IsDone()) {
    co_await engine::NextFrame{};
  }
  // If the asset is absent or of another type the cast gives null, and opened stays as it was.
  if (const auto manifest = std::dynamic_pointer_cast<engine::AssetBundleManifest>(load->GetAsset())) {
    *opened = true;
    for (const std::string& name : manifest->GetAllAssetBundles()) {
      StoreDependencies(name, manifest->GetAllDependencies(name));
    }
  }
  // The names have been copied into the dependency table by now, so neither the bundle nor its
  // manifest is needed any more.
  bundle->Unload(true);
}

engine::Routine CAssetBundleManager::InitDependencies() {
  // The sources in order of preference. A source whose file exists but cannot be read gives way to
  // the next, so one broken update file does not switch every dependency off.
  const std::string platform = GetPlatformFolderForAssetBundles();
  const std::string updateJson = UpdateAssetBundleURL() + "/" + "result.json";
  if (IsUpdateFileExist("result.json") && ReadJsonAndInitDependencies(updateJson)) {
    co_return;
  }
  // The manifest bundle is named after the platform: on Android the update folder is searched for
  // "AndroidUpdate".
  const std::string updateManifest = platform + "Update";
  if (IsUpdateFileExist(updateManifest)) {
    // A local of this coroutine, so its address stays valid while the awaited routine runs.
    bool read = false;
    co_await ReadManifestDependencies(UpdateAssetBundleURL() + updateManifest, &read);
    if (read) {
      co_return;
    }
  }
  const std::string shippedJson = BaseAssetBundleURL() + "result.json";
  if (PlainFileExists(shippedJson) && ReadJsonAndInitDependencies(shippedJson)) {
    co_return;
  }
  // The last source: on Android this is the bundle "Android", from the update folder if it is
  // there and otherwise from the base folder. If it cannot be read either, nothing is stored, and
  // read is not looked at because there is no source left to try.
  bool read = false;
  co_await ReadManifestDependencies(GetBundleFilePath(platform), &read);
}

// ---- The bundle registry ----

std::string CAssetBundleManager::NormaliseBundleName(std::string_view name) {
  std::string lowered(name);
  // "UI/Main" becomes "ui/main". The lambda takes an unsigned char because std::tolower is
  // undefined for the negative values a plain char can hold.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

// The first registration of a name wins, and a later one is dropped along with its bundle. bundle
// may be null, which marks a file that failed.
void CAssetBundleManager::AddLoadedAssetBundle(std::string_view name, std::shared_ptr<engine::AssetBundle> bundle) {
  AssetBundleManagerState& state = AssetBundleManagerState::Get();
  std::string key = NormaliseBundleName(name);
  if (state._LoadedAssetBundles.find(key) != state._LoadedAssetBundles.end()) {
    return;
  }
  ObjectPool<LoadedAssetBundle>::Handle record = state._LoadedAssetBundlePool.GetObject();
  // Set has to come before the emplace below, which moves both the key and the record away.
  record->Set(std::move(bundle), key);
  state._LoadedAssetBundles.emplace(std::move(key), std::move(record));
}

// Starts a load that is entered neither in the registry nor in _ABLoadRequests, so the caller has
// to register the result, as PreloadBundles does.
std::shared_ptr<engine::AssetBundleCreateRequest> CAssetBundleManager::GetAssetBundleCreateRequest(
    std::string_view bundleName) {
  return engine::AssetBundle::LoadFromFileAsync(GetBundleFilePath(NormaliseBundleName(bundleName)));
}

// Returns the record in whatever condition it is: Bundle may be null and dependencies may be
// absent. The overload with an error parameter checks the dependencies.
LoadedAssetBundle* CAssetBundleManager::GetLoadedAssetBundle(std::string_view name) {
  const auto& registry = AssetBundleManagerState::Get()._LoadedAssetBundles;
  const auto it = registry.find(NormaliseBundleName(name));
  return it == registry.end() ? nullptr : it->second.get();
}

// Answers a load that is waiting for a bundle. A recorded failure sets error and returns null;
// null with error untouched means that the bundle or one of its dependencies is not registered
// yet, so the caller asks again. If a bundle needs two others and one of them is registered, the
// result stays null until the second is registered as well.
LoadedAssetBundle* CAssetBundleManager::GetLoadedAssetBundle(std::string_view assetBundleName,
                                                             std::optional<std::string>& error) {
  AssetBundleManagerState& state = AssetBundleManagerState::Get();
  // The load queue asks with names already lower-cased, every frame: no copy for those.
  const bool lowered = std::none_of(assetBundleName.begin(), assetBundleName.end(),
                                    [](unsigned char c) { return std::isupper(c) != 0; });
  // name may point into copy, so copy has to live as long as name is used.
  const std::string copy = lowered ? std::string() : NormaliseBundleName(assetBundleName);
  const std::string_view name = lowered ? assetBundleName : std::string_view(copy);
  // Failures are checked first, because a failed bundle can also be in the registry with a null
  // Bundle and would then be returned without its error.
  if (const auto failed = state._DownloadingErrors.find(name); failed != state._DownloadingErrors.end()) {
    error = failed->second;
    return nullptr;
  }
  const auto it = state._LoadedAssetBundles.find(name);
  if (it == state._LoadedAssetBundles.end()) {
    return nullptr;
  }
  if (const auto dependencies = state._Dependencies.find(name); dependencies != state._Dependencies.end()) {
    // Being registered is enough: a dependency whose file failed has a record with a null bundle
    // and so does not block the load for ever. Only this bundle's own list is checked, not the
    // lists of its dependencies.
    for (const std::string& dependency : dependencies->second) {
      if (state._LoadedAssetBundles.find(dependency) == state._LoadedAssetBundles.end()) {
        return nullptr;
      }
    }
  }
  return it->second.get();
}

void CAssetBundleManager::UnloadBundle(std::string_view bundleName) const {
  // Bundles stay open for the life of the process; scene blocks call this when they are cleared.
  (void)bundleName;
}

void CAssetBundleManager::UnloadBundleOfAsset(std::string_view assetName) const {
  // Only the lookup remains: bundles stay open for the life of the process.
  (void)GetBundleName(assetName);
}

std::optional<std::string> CAssetBundleManager::GetDownloadingError(std::string_view bundleName) {
  const auto& errors = AssetBundleManagerState::Get()._DownloadingErrors;
  const auto it = errors.find(NormaliseBundleName(bundleName));
  if (it == errors.end()) {
    return std::nullopt;
  }
  return it->second;
}

// The path map is not part of this state, so it keeps its entries.
void CAssetBundleManager::ResetState() { AssetBundleManagerState::Reset(); }

void CAssetBundleManager::Awake() {
  // Only a scene object without a parent is marked to outlive scene changes; one with a parent is
  // left as it is.
  if (GetSceneObject().ParentObject() == nullptr) {
    GetEngine().GetSceneManager().DontDestroyOnLoad(GetSceneObject());
  }
}

}  // namespace client
