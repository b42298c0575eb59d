// EntryPoint: the directory scheme, the packaged texts, the configuration files, the user language
// and the version texts.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "camera/CCamCtrlMan.h"
#include "assets/CAssetBundleManager.h"
#include "core/ListPool.h"
#include "core/DeviceLogger.h"
#include "core/NiloDebuger.h"
#include "core/Util.h"
#include "startup/CPlatformConfig.h"
#include "core/scene/ConfigValueParse.h"
#include "startup/EntryPoint.h"
#include "startup/StartupTrace.h"
#include "engine/Engine.h"
#include "session/sdk/AndroidBridge.h"
#include "session/sdk/LocalNotification.h"
#include "session/sdk/OSUtility.h"
#include "session/sdk/PVPlatformBase.h"
#include "session/sdk/PlatformControl.h"

namespace client {

namespace fs = std::filesystem;

namespace {

// The cast to unsigned char matters: std::toupper is undefined for negative values, which a plain
// char can hold for bytes above 127.
std::string Upper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

// Nothing comes back both when no engine is running and when LoadText finds no such text, so
// callers treat the two alike.
std::optional<std::string> PackagedText(std::string_view name) {
  engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr) return std::nullopt;
  return engine->GetResources().LoadText(name);
}

// An unreadable file gives nullopt, while an empty one gives an empty string; LoadVersionData
// relies on that difference.
std::optional<std::string> ReadPacked(const std::string& path) {
  const auto bytes = Util::ReadFile(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// The first line without its line end; nothing for a text with no line.
std::optional<std::string> FirstLine(std::string_view text) {
  // Example: "12\r\n34" gives "12", and "\n" gives an empty string rather than nullopt. Without a
  // line feed, find returns npos and the whole text is taken.
  if (text.empty()) return std::nullopt;
  std::string line(text.substr(0, text.find('\n')));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Without an engine the working directory stands in, so SetupPath then yields "./res_base".
std::string PersistentDataDirectory() {
  const engine::Engine* engine = engine::Engine::Current();
  return engine != nullptr ? engine->GetApplication().PersistentDataPath().string() : std::string(".");
}

}  // namespace

// ResPath has to be set first because the other three are built from it. CustomLoader,
// ReadConfigFile and GetFullResPath read these members on each call, so they need this to have
// run. LibPath and DocPath are not set here.
void EntryPoint::SetupPath() {
  ResPath = PersistentDataDirectory() + "/res_base";
  AssetBundlePath = ResPath;
  LuaPath = ResPath + "/Lua";
  ConfigPath = ResPath + "/Configs";
}

// Builds the same relative path under LibPath and ResPath and prefers LibPath when a regular file
// is there. The ResPath result is not checked, so the returned path may name no file. Example:
// base "Video", file "a.mp4", localized, language "TW" gives "Video/TW/a.mp4" under either root;
// for "CN" the language folder is left out. Both arguments must be relative, since std::filesystem
// drops the left side when an absolute path is appended.
std::string EntryPoint::GetFullResPath(std::string_view basePath, std::string_view fileName, bool isLocalized) {
  fs::path lib = fs::path(LibPath) / fs::path(basePath);
  fs::path res = fs::path(ResPath) / fs::path(basePath);
  if (isLocalized) {
    const std::string language = GetUserLanguageCode();
    if (language != "CN") {
      lib /= language;
      res /= language;
    }
  }
  lib /= fs::path(fileName);
  res /= fs::path(fileName);
  // With the error_code overload a failed lookup does not throw; it counts as "not a file" and the
  // ResPath form is returned.
  std::error_code error;
  return fs::is_regular_file(lib, error) ? lib.string() : res.string();
}

std::optional<std::string> EntryPoint::CustomLoader(std::string_view name) const {
  return ReadPacked(LuaPath + "/" + std::string(name));
}

// A file under DocPath overrides the one of the same name under ResPath. If it exists but cannot
// be read, the ResPath copy is still tried.
std::optional<std::string> EntryPoint::LoadFromAssetsPath(std::string_view name) const {
  std::error_code error;
  const std::string inDocuments = DocPath + "/" + std::string(name);
  if (fs::is_regular_file(inDocuments, error)) {
    if (auto bytes = ReadPacked(inDocuments)) return bytes;
  }
  return ReadPacked(ResPath + "/" + std::string(name));
}

// ---- packaged texts ----

void EntryPoint::ReadConfigTextFromResources() {
  // Reset before anything can fail, so a missing or broken list leaves a total of 0 and not the
  // one from an earlier read.
  TotalSizeToCopy = 0;
  try {
    // The text holds the total size on its first line and one file name on each later line.
    // Example: "1024\na.txt\nb.txt" gives TotalSizeToCopy 1024 and a list of two names.
    const std::optional<std::string> text = PackagedText("listfile");
    if (!text) {
      DeviceLog("listfile.txt missing in Resources!");
      return;
    }
    std::istringstream lines(*text);
    std::string line;
    bool first = true;
    // A list from an earlier call is emptied and reused; the pool is asked only when there is
    // none. This comes after the missing-text return, so in that case an existing list keeps its
    // contents.
    if (ListFilesToCopy) {
      ListFilesToCopy->clear();
    } else {
      ListFilesToCopy = ListPool<std::string>::Get();
    }
    while (std::getline(lines, line)) {
      // getline cuts at '\n' only, so a text with Windows line ends would otherwise leave '\r' on
      // each file name.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (first) {
        // A first line that is not a number counts as 0, and the names after it are still read.
        TotalSizeToCopy = ConfigValueParse::Int64(line).value_or(0);
        DeviceLog(NiloText::FormatLocal("listfile lTotalSizeToCopy: {0}", TotalSizeToCopy));
        first = false;
        continue;
      }
      // Blank lines are not filtered out; each one becomes an empty name in the list.
      ListFilesToCopy->push_back(line);
    }
  } catch (const std::ios_base::failure& error) {
    DeviceLog(NiloText::FormatLocal("IOException : {0}", error.what()));
  } catch (const std::exception& error) {
    DeviceLog(NiloText::FormatLocal("Exception {0}", error.what()));
  }
}

void EntryPoint::ReadConfigXmlFromResources() {
  try {
    // A "Locale" with no line reads as a missing one.
    const std::string locale = CPlatformConfig::GetLocale().value_or("cn");
    // The member has the same name as its type, so the type needs the client:: prefix here. A new
    // object is made on each call, and the defaults go in before the parse so that a missing text
    // still leaves a filled object for the URL getters.
    UpdateConfigParams = std::make_unique<client::UpdateConfigParams>();
    UpdateConfigParams->DefaultValue();
    if (const auto text = PackagedText("UpdateConfig")) UpdateConfigParams->ParseFromXmlString(*text, locale);
  } catch (const std::exception& error) {
    NiloDebuger::LogErrorFormat("Failed to Parse UpdateConfig:{0}", error.what());
  }
}

void EntryPoint::ReadUpdateStringXmlFromResources(std::string_view language) {
  try {
    // Unlike UpdateConfigParams, an existing object is kept and parsed into again, so a missing
    // text leaves the earlier strings in place.
    if (!UpdateStringConfigParams) UpdateStringConfigParams = std::make_unique<client::UpdateStringConfigParams>();
    // The language is part of the text's name: "TW" asks for "UpdateStringConfigTW".
    if (const auto text = PackagedText("UpdateStringConfig" + std::string(language))) {
      UpdateStringConfigParams->ParseFromXmlString(*text);
    }
  } catch (const std::exception& error) {
    NiloDebuger::LogErrorFormat("Failed to Parse UpdateStringXml:{0}", error.what());
  }
}

void EntryPoint::ReadUpdatePromotionXmlFromResources() {
  try {
    if (!UpdatePromotionParams) UpdatePromotionParams = std::make_unique<client::UpdatePromotionParams>();
    if (const auto text = PackagedText("UpdatePromotionConfig")) UpdatePromotionParams->ParseFromXmlString(*text);
  } catch (const std::exception& error) {
    NiloDebuger::LogErrorFormat("Failed to Parse UpdatePromotionXml:{0}", error.what());
  }
}

// ---- configuration files ----

std::optional<std::string> EntryPoint::ReadConfigFile(std::string_view fileName) const {
  return ReadPacked(ConfigPath + "/" + std::string(fileName));
}

// Shared by the readers below. Record needs DefaultValue and ParseFromXmlString. Defaults go in
// first, so a missing file, which is not logged, leaves exactly those. Only an exception is
// logged, with its text put into the {0} of the warning.
template <class Record>
void EntryPoint::ReadConfigRecord(std::string_view fileName, Record& record, std::string_view warning) {
  record.DefaultValue();
  try {
    if (const auto text = ReadConfigFile(fileName)) record.ParseFromXmlString(*text);
  } catch (const std::exception& error) {
    NiloDebuger::LogWarningFormat(warning, error.what());
  }
}

void EntryPoint::ReadGameCustomConfigParams() {
  ReadConfigRecord("GameCustomConfigParams.xml", GameCustomConfigParams,
                   "ReadGameCustomConfigParams raise an Exception, {0}");
}

void EntryPoint::ReadWwiseBankConfigParams() {
  ReadConfigRecord("WwiseBankConfig.xml", WwiseBankConfigParams, "ReadWwiseBankConfigParams raise an Exception, {0}");
}

void EntryPoint::ReadWwiseSoundConfigParams() {
  ReadConfigRecord("WwiseSoundConfig.xml", WwiseSoundConfigParams,
                   "ReadWwiseSoundConfigParams raise an Exception, {0}");
}

void EntryPoint::ReadPlayerFollowCameraConfig() {
  ReadConfigRecord("PlayerFollowCameraConfig.xml", PlayerFollowCameraConfig,
                   "ReadPlayerFollowCameraConfig raise an Exception, {0}");
  // Runs whether or not the file was found; without one the record holds its defaults. The camera
  // code gets a pointer to this member, not a copy made here.
  CCamCtrlMan::SetFollowConfig(&PlayerFollowCameraConfig);
}

// Returns true when the file was read and the parser did not throw; the parser's own result does
// not count. The defaults and the pointer are set before the first return, so the near camera has
// a configuration on the false paths too.
bool EntryPoint::ReadPlayerNearCameraConfig(int prof) {
  PlayerNearCameraConfig.DefaultValue(prof);
  CPlayerNearCam::SetNearConfig(&PlayerNearCameraConfig);
  try {
    const auto text = ReadConfigFile("PlayerNearCameraConfig.xml");
    if (!text) return false;
    // The parser logs what it could not read; the defaults under it are still a usable framing.
    PlayerNearCameraConfig.ParseFromXmlString(*text, prof);
    return true;
  } catch (const std::exception& error) {
    NiloDebuger::LogWarningFormat("ReadPlayerNearCameraConfig raise an Exception, {0}", error.what());
    return false;
  }
}

// ---- server configuration and update addresses ----

bool EntryPoint::ReadServerConfigXml(std::string_view fileName) {
  try {
    ServerConfigParams->DefaultValue();
    const auto text = ReadPacked(std::string(fileName));
    // Thrown so that an unreadable file takes the same route as a failed parse: one error log,
    // then false.
    if (!text) throw std::runtime_error("cannot read " + std::string(fileName));
    return ServerConfigParams->ParseFromXmlString(*text);
  } catch (const std::exception& error) {
    NiloDebuger::LogErrorFormat("Failed to Parse ServerConfigXml:{0}", error.what());
    return false;
  }
}

bool EntryPoint::ReadServerConfigFile(std::string_view fileName, std::string& dynamicServerUrl,
                                      std::string& dynamicAccountServerUrl, std::string& androidUrl,
                                      std::string& iosUrl) {
  // Cleared before the read, so after a false return the four addresses are empty and hold nothing
  // from an earlier configuration.
  dynamicServerUrl.clear();
  dynamicAccountServerUrl.clear();
  androidUrl.clear();
  iosUrl.clear();
  if (!ReadServerConfigXml(fileName)) {
    NiloDebuger::LogWarningFormat("Read ServerConfig Failed: {0}", fileName);
    return false;
  }
  dynamicServerUrl = ServerConfigParams->GetDynamicServerUrl();
  dynamicAccountServerUrl = ServerConfigParams->GetDynamicAccountRoleUrl();
  androidUrl = ServerConfigParams->GetAndroidUrl();
  iosUrl = ServerConfigParams->GetIOSUrl();
  PVPlatformBase& sdk = PVPlatformBase::ShareInstance();
  StartupTrace::Call("PVPlatformBase.InitPurchaseVerifyUrl");
  // The verify address and the post type are set before the purchase cache is processed, so
  // ProcessPurchaseCache runs with the values just read.
  sdk.InitPurchaseVerifyUrl(ServerConfigParams->GetPurchaseVerifyUrl());
  StartupTrace::Call("PVPlatformBase.SetPostType " + std::to_string(ServerConfigParams->GetPostType()));
  sdk.SetPostType(std::to_string(ServerConfigParams->GetPostType()));
  StartupTrace::Call("PVPlatformBase.ProcessPurchaseCache");
  sdk.ProcessPurchaseCache();
  return true;
}

// The two parts are joined with no separator, so the configured address must bring its own
// trailing slash if one is wanted. Without UpdateConfigParams only the platform part is returned.
std::string EntryPoint::GetUpdateServerUrl1() const {
  return (UpdateConfigParams ? UpdateConfigParams->GetUpdateServerUrl() : std::string()) + CPlatformConfig::GetPlatForm();
}

std::string EntryPoint::GetClientServerUrl() const {
  return (UpdateConfigParams ? UpdateConfigParams->GetClientServerUrl() : std::string()) + CPlatformConfig::GetPlatForm();
}

// ---- user language ----

std::string EntryPoint::GetUserLanguageCode() {
  // The first answer is kept in StrLanguageCode, so the file is read at most once while that
  // member stays filled.
  if (!StrLanguageCode.empty()) return StrLanguageCode;
  const std::optional<std::string> stored = ReadUserLanguageCode();
  // Only "CN" and "TW" are accepted. Another code, or no stored one, gives "TW"; an empty optional
  // compares unequal to both.
  StrLanguageCode = (stored == "CN" || stored == "TW") ? *stored : std::string("TW");
  return StrLanguageCode;
}

std::optional<std::string> EntryPoint::ReadUserLanguageCode() const {
  try {
    const fs::path file = fs::path(DocPath) / "userlanguage.txt";
    std::error_code error;
    if (!fs::exists(file, error)) return std::nullopt;
    // Binary mode, because the content is cipher data and newline translation on some platforms
    // would change its bytes.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().empty()) return std::nullopt;
    const std::string code = Util::Decrypt(text.str());
    if (code.empty()) return std::nullopt;
    return Upper(code);
  } catch (const std::exception& error) {
    NiloDebuger::LogErrorFormat("ReadUserLanguageCode raise an exception {0}", error.what());
    return std::nullopt;
  }
}

// Leaves the cached StrLanguageCode alone, so after a write GetUserLanguageCode goes on returning
// the cached value if there is one.
bool EntryPoint::WriteUserLanguageCode(std::string_view code) const {
  try {
    const std::string cipher = Util::Encrypt(Upper(code));
    // With nothing to store, the existing file is left untouched and the call reports success.
    if (cipher.empty()) return true;
    const fs::path file = fs::path(DocPath) / "userlanguage.txt";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << cipher;
    // Closed before the check because buffered bytes may reach the disk only now; a failure in
    // that last flush shows in the stream state afterwards.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return true;
  } catch (const std::exception& error) {
    NiloDebuger::LogErrorFormat("WriteUserLanguageCode Exception: {0}", error.what());
    return false;
  }
}

// ---- versions ----

void EntryPoint::LoadVersionData() {
  // The updated copy wins over the one in the base resources. An unreadable file sets the version
  // to "0", while an empty file has no first line and leaves ABVersion as it was.
  const std::string abFile = CAssetBundleManager::IsUpdateFileExist("abversion.txt")
                                 ? CAssetBundleManager::UpdateAssetBundleURL() + "abversion.txt"
                                 : CAssetBundleManager::GameResBasePath() + "abversion.txt";
  if (const auto text = ReadPacked(abFile)) {
    if (const auto line = FirstLine(*text)) ABVersion = *line;
  } else {
    ABVersion = "0";
  }

  std::optional<std::string> client;
  // Existence alone picks the source: an updated file that exists but cannot be read gives "0" and
  // does not fall back to the packaged text.
  if (CAssetBundleManager::IsUpdateFileExist("clientversion.txt")) {
    client = ReadPacked(CAssetBundleManager::UpdateAssetBundleURL() + "clientversion.txt");
  } else {
    client = PackagedText("clientversion");
  }
  if (client) {
    if (const auto line = FirstLine(*client)) ClientVersion = *line;
  } else {
    ClientVersion = "0";
  }
}

}  // namespace client
